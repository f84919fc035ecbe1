#pragma once
#include "engine/base/event.h"
#include "flow/manager/game_component.h"
#include "flow/session/session_weapon.h"

#include <glm/glm.hpp>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Node;
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class EquipmentItem;
class PlaySession;

/// The weapon offer: the weapon in hand beside an offered one, two cards of which the player
/// keeps one. It opens at a regular stage start and when a weapon chest opens, and the game stands
/// still until a card is chosen.
///
/// A card is laid out by position: its own image takes the rarity's colour; child 0 the name,
/// child 1 the weapon's picture, child 2 the level, child 3's child 0 the ammunition, and the
/// second-to-last child holds the info rows (a row's child 0 its icon, child 1 its value).
class WeaponPicker : public GameComponent {
public:
    static void Describe(engine::TypeInfo<WeaponPicker>& type);
    bool SingleInstance() const override { return true; }

    engine::Ref<engine::RectTransform> CurrentWeapon, NewWeapon;
    std::string RangeIcon = "bullseye";
    engine::Ref<engine::Node> infoRowTemplate;
    engine::Ref<engine::Node> FX;

    /// Offers a weapon drawn with the rarity table of (`GeneralRarity` number, weight) pairs.
    virtual void WeaponOffer(const std::vector<std::pair<int, int>>& drops);
    /// Shows the two cards; with no weapon to offer the overlay stays closed and counts as picked.
    void ShowUI(const EquipmentItem* currentWeapon, const EquipmentItem* weaponChoice,
                std::optional<SessionWeapon> sessionWeaponChoice);
    /// A card was chosen: 0 the current weapon, 1 the offered one.
    void OnViewClick(int index);
    void OnCurrentClick() { OnViewClick(0); }
    void OnNewClick() { OnViewClick(1); }

    bool IsPicked() const { return picked; }
    /// The weapon taken, or null.
    const EquipmentItem* PickedItem = nullptr;

protected:
    bool picked = true;

private:
    void FillCard(const engine::Ref<engine::RectTransform>& card, const EquipmentItem& item, int level,
                  bool active);

    std::vector<std::pair<std::shared_ptr<EquipmentItem>, int>> weaponData;
    const EquipmentItem* currentWeapon = nullptr;
    std::optional<SessionWeapon> newSessionWeapon;
    /// Where the designer put the offered card; it moves to the middle while it shows alone.
    std::optional<float> offeredX;
};

/// One weapon button of the switcher strip: its picture, magazine and reserve, and the frame of
/// the weapon in hand; the button grows while it is the equipped one.
class SwitcherWeaponController : public engine::Component {
public:
    static void Describe(engine::TypeInfo<SwitcherWeaponController>& type);

    engine::Ref<engine::UiImage> weaponIcon;
    engine::Ref<engine::UiText> magAmmoLabel, totalAmmoLabel;
    engine::Ref<engine::Node> equippedObj;
    engine::Ref<engine::RectTransform> rt;
    glm::vec2 defaultSize{0};
    /// The size of the button of the weapon in hand.
    glm::vec2 equippedSize{288.4f, 195};
    /// The button's and the frame's corners are drawn for the small button at `defaultPixelsPerUnit`;
    /// the button in hand draws them at `equippedPixelsPerUnit`, thicker, to keep them in proportion.
    float defaultPixelsPerUnit = 6.84f;
    float equippedPixelsPerUnit = 5.15f;
    std::string WeaponTag;
    std::shared_ptr<EquipmentItem> EqWeapon;

    std::string UniqueTag() const { return WeaponTag; }
    void SetData(const SessionWeapon* sessionWeapon, std::shared_ptr<EquipmentItem> eqWeapon,
                 bool isEquipped);
    void UpdateAmmo(const SessionWeapon* sessionWeapon);
    void SelectionChange(bool equipped);
    void OnClick();
};

/// The HUD strip with one button per weapon the run carries: it shows their ammunition, marks the
/// one in hand and switches weapons on a tap.
class WeaponSwitcher : public GameComponent {
public:
    static void Describe(engine::TypeInfo<WeaponSwitcher>& type);
    bool SingleInstance() const override { return true; }

    engine::Ref<SwitcherWeaponController> buttonTemplate;
    engine::Ref<engine::RectTransform> Container;
    engine::Ref<SwitcherWeaponController> currentWeapon;
    /// Set by the in-run tutorial: taps do not switch.
    bool ForceBlockSwitching = false;
    engine::Event<> OnWeaponUpdate;

    void AddWeapon(const SessionWeapon& sessionWeapon);
    void AddNewWeapon(const SessionWeapon& sessionWeapon) { AddWeapon(sessionWeapon); }
    void RemoveWeapon(const std::string& weaponTag);
    /// An empty tag means the equipped main weapon.
    void UpdateSelection(const std::string& selectedTag);
    void ChangeToDefault();
    void UpdateAllWeapons();
    void UpdateWeaponStat();
    void ResetListeners();
    void SwitchWeapons(const engine::Ref<SwitcherWeaponController>& view, bool ignoreBlock);
    void OnViewClick(const engine::Ref<SwitcherWeaponController>& view) { SwitchWeapons(view, false); }

    engine::Ref<SwitcherWeaponController> ViewFor(const std::string& tag) const;
    std::size_t Count() const { return weaponViews.size(); }

protected:
    void InternalAwake() override;

private:
    void Show();
    static std::string EquippedTag();

    bool built = false;
    std::vector<engine::Ref<SwitcherWeaponController>> weaponViews;
    /// The player's shots and reloads refresh the button in hand.
    engine::Subscriptions playerSubscriptions;
};

}  // namespace game
