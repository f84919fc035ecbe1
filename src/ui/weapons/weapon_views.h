#pragma once
#include "core/data/sprite_collection.h"
#include "engine/base/event.h"
#include "ui/lists/scroll_list_item.h"

#include <glm/vec4.hpp>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class Node;
class RectTransform;
class Slider;
class Button;
class Template;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class Actor;
class EnhancedButton;
class EquipmentInventory;
class EquipmentItem;
class EquipmentTrait;
class MoneyAmountView;
struct OwnedEquipment;
class PerkDescriptor;
class SimpleGrid;
class ITalent;
class WeaponController;
struct DamageStat;
enum class WeaponState : int32_t;

/// A colour mixed a share of the way to white, alpha too.
glm::vec4 TowardsWhite(glm::vec4 color, float share);

/// A card of one piece of equipment in a list or grid of weapons.
class IWeaponView : public ScrollListItem<std::shared_ptr<EquipmentItem>> {
public:
    virtual void Init(const std::shared_ptr<EquipmentItem>& item) = 0;
    const std::shared_ptr<EquipmentItem>& Item() const { return item; }
    void SetItem(std::shared_ptr<EquipmentItem> shown) { item = std::move(shown); }
    /// The weapon that a weapon item holds; none for other items.
    engine::Ref<WeaponController> Weapon() const;

private:
    std::shared_ptr<EquipmentItem> item;
};

/// A weapon's card: its icon on a plate of its rarity, name, level, card progress and stars; a
/// lock and a grey tint while the player does not own it, an arrow when an upgrade is at hand, and
/// a glow while it is in the hand. A card without a weapon shows its empty face.
class WeaponView : public IWeaponView {
public:
    static void Describe(engine::TypeInfo<WeaponView>& type);
    WeaponView();
    static constexpr float NominalWideIconWidth = 512, NominalWideIconHeight = 256;
    static constexpr float NominalSquareIconWidth = 512, NominalSquareIconHeight = 512;

    engine::Ref<engine::UiImage> icon, background;
    engine::Ref<engine::UiText> nameLabel, levelLabel, rarityLabel, progressLabel;
    engine::Ref<engine::Slider> progressSlider;
    engine::Ref<engine::CanvasGroup> canvasGroup;
    engine::Ref<engine::Node> lockedObj, upgradeArrowObj, glowObject, weaponObject, buyMoreObject;
    std::vector<engine::Ref<engine::Node>> starLevels;
    glm::vec4 boughtColor{0.3f, 0.6f, 0.6f, 0.5f};
    glm::vec4 inactiveBackgroundColor{0.6f, 0.6f, 0.6f, 1};
    glm::vec4 nullColor{0, 0, 0, 0.72f};
    bool IsSelected = false, IsUnlocked = false;

    void Init(const std::shared_ptr<EquipmentItem>& item) override;
    void SetWeaponStats();
    void updateWeaponState();
    void SetInUse();
    void SetInPosession();
    void SetStars();
    void OnClick() {}
    WeaponState State() const { return state; }
    /// The uniform scale of an icon drawn for a nominal 512 x 256 (wide) or 512 x 512 (square)
    /// picture: the smaller of its width and height over the nominal ones.
    static float ComputeWeaponWideIconScale(glm::vec2 iconSize);
    static float ComputeWeaponSquareIconScale(glm::vec2 iconSize);

protected:
    void pullData() override { Init(MyItem()); }
    void OnDestroy() override;

private:
    void OnSelect();
    bool initialized = false;
    WeaponState state;
    engine::Subscriptions inventoryEvents;
};

/// A weapon's damage or fire rate: as a range over two sliders, or one weapon's value with what
/// its next level adds.
class StatView : public engine::Component {
public:
    static void Describe(engine::TypeInfo<StatView>& type);
    engine::Ref<engine::UiText> statValues;
    bool damageStat = true;
    engine::Ref<engine::Slider> sliderMin, sliderMax;
    bool noSliderForm = false;

    void SetInfo(float min, float max);
    void SetInfo(WeaponController& weapon);

    /// A damage range in whole points ("7 - 12") or a fire rate per second ("1.4 - 2.1 / s"), one
    /// value where both ends read the same.
    static std::string RangeText(float min, float max, bool damage);
};

/// One damage entry: its type's icon and its range in the type's colour.
class DamageStatView : public engine::Component {
public:
    static void Describe(engine::TypeInfo<DamageStatView>& type);
    engine::Ref<engine::UiImage> icon;
    engine::Ref<engine::UiText> damageLabel;
    /// Named "dmg-" + the type in lower case + "-outline".
    std::vector<SpriteCollection::TaggedSprite> icons;
    std::string defaultIcon;

    void Set(const DamageStat& damageStat);
};

/// The preview character's health and speed, kept current through talents and equipment.
class PlayerStats : public engine::Component {
public:
    static void Describe(engine::TypeInfo<PlayerStats>& type);
    engine::Ref<engine::UiText> MaxHP, Speed;
    engine::Ref<Actor> PlayerController;

    void SetValues();

protected:
    void OnStart() override;
    void OnDestroy() override { subscriptions.Clear(); }

private:
    engine::Subscriptions subscriptions;
};

/// One trait row of a piece of equipment, with a tooltip when the trait has more to say.
class EquipmentTraitDisplay : public ScrollListItem<std::shared_ptr<EquipmentTrait>> {
public:
    static void Describe(engine::TypeInfo<EquipmentTraitDisplay>& type);
    engine::Ref<engine::UiImage> mainIcon, iconShadow, iconBackground, badge, boxBackground;
    engine::Ref<engine::UiText> label, title;
    engine::Ref<engine::Node> moreInfoBadge;
    engine::Ref<engine::Button> moreInfoButton;

    bool HasMoreInfo() const;
    void OnClick();

protected:
    void pullData() override;
};

/// A weapon's own perk: its icon and name, its description in a tooltip.
class UniquePerkView : public engine::Component {
public:
    static void Describe(engine::TypeInfo<UniquePerkView>& type);
    engine::Ref<engine::UiImage> perkImage;
    engine::Ref<engine::UiText> labelName;

    void SetView(const std::shared_ptr<PerkDescriptor>& perk);
    void ShowDescription();
    const std::shared_ptr<PerkDescriptor>& Perk() const { return perkDescriptor; }

private:
    std::shared_ptr<PerkDescriptor> perkDescriptor;
};

/// The talent upgrade button: the next upgrade's dukat price, pressable while the wallet holds it.
class UpgradeButton : public engine::Component {
public:
    static void Describe(engine::TypeInfo<UpgradeButton>& type);
    engine::Ref<EnhancedButton> enhancedButton;
    engine::Ref<MoneyAmountView> priceView;

    void UpdateButton();

protected:
    void OnStart() override;
    void OnDestroy() override { talentUpgrades.Reset(); }

private:
    engine::Subscription talentUpgrades;
};

/// Weapons' cards in a grid, the locked places after them; a weapon's card is found by its tag.
class WeaponGrid : public engine::Component {
public:
    static void Describe(engine::TypeInfo<WeaponGrid>& type);
    std::shared_ptr<engine::Template> weaponViewTemplate;
    engine::Ref<SimpleGrid> simpleGrid;

    void Init(const std::vector<engine::Ref<WeaponController>>& weaponList, int columnCount,
              int lockedWeapons, float spacing);
    /// The card of that weapon; a tag not in the grid throws.
    engine::Ref<engine::RectTransform> GetWeaponCell(const std::string& weaponTag) const;
    const std::vector<engine::Ref<WeaponController>>& Weapons() const { return weapons; }
    const std::vector<engine::Ref<IWeaponView>>& Views() const { return views; }

private:
    std::map<std::string, engine::Ref<engine::RectTransform>> weaponCells;
    std::vector<engine::Ref<WeaponController>> weapons;
    std::vector<engine::Ref<IWeaponView>> views;
};

/// The largest damage and fire rate among the weapons of the weapon index.
int MaxWeaponDamage();
float MaxFireRate();

}  // namespace game
