#pragma once
#include "levelgen/shops/world_shop.h"

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class Node;
class RectTransform;
class Slider;
class Template;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class DynamicUI;
class MoneyAmountView;
struct OwnedEquipment;
class WeaponUpgradeOverlay;

/// One weapon of the dealer's list: its picture on a plate of its rarity, its name, level and
/// mastery, a badge once it may be raised, and a row per stat.
class WeaponUpgradeTile : public engine::Component {
public:
    static void Describe(engine::TypeInfo<WeaponUpgradeTile>& type);

    engine::Ref<engine::UiImage> plate;
    engine::Ref<engine::Node> readyBadge;
    engine::Ref<engine::UiText> nameLabel;
    engine::Ref<engine::UiImage> image;
    engine::Ref<engine::UiText> levelLabel;
    engine::Ref<engine::Slider> mastery;
    engine::Ref<engine::UiText> masteryLabel;
    engine::Ref<engine::RectTransform> infoContainer;

    engine::Ref<WeaponUpgradeOverlay> overlay;
    std::shared_ptr<OwnedEquipment> entry;
    void OnClick();
};

/// One stat of a weapon: its icon, its name and value, and how far its level has come.
class WeaponStatRow : public engine::Component {
public:
    static void Describe(engine::TypeInfo<WeaponStatRow>& type);

    engine::Ref<engine::UiImage> icon;
    engine::Ref<engine::UiText> title;
    engine::Ref<engine::UiText> value;
    engine::Ref<engine::Slider> level;
    void Set(const std::string& iconName, const std::string& titleText, const std::string& valueText);
};

/// The weapon dealer's screen in the home base: the account's main weapons as tiles, and for the
/// tapped one its stats, its mastery and the price of its next level. A weapon is raised for
/// dukats once its mastery reaches what the next level asks; the account is saved at once.
class WeaponUpgradeOverlay : public ShopPicker<WeaponShop::Item> {
public:
    static constexpr int MaxMasteryLevel = 4;
    static constexpr std::size_t TileStats = 3;
    static void Describe(engine::TypeInfo<WeaponUpgradeOverlay>& type);

    engine::Ref<DynamicUI> MainUI, StatUI;
    std::shared_ptr<engine::Template> tileTemplate, tileInfoTemplate, detailRowTemplate;
    engine::Ref<engine::RectTransform> WeaponUpgradeContainer;
    engine::Ref<engine::UiImage> WeaponDescRarity, WeaponDescIcon;
    engine::Ref<engine::Button> closeButton, closeDescButton;
    engine::Ref<engine::UiText> WeaponDescTitle, WeaponDescLevel;
    engine::Ref<engine::Slider> WeaponMasteryLevel;
    engine::Ref<engine::UiText> WeaponMasteryLabel;
    engine::Ref<engine::RectTransform> WeaponDescAttributeContainer;
    engine::Ref<engine::RectTransform> infoButtonRect;
    engine::Ref<engine::Button> UpgradeButton;
    engine::Ref<DynamicUI> UpgradeButtonUI;
    engine::Ref<engine::Node> NotEnoughMasteryInfoObj;
    engine::Ref<engine::UiText> NotEnoughMasteryText;
    engine::Ref<MoneyAmountView> UpgradeMoney;
    /// The cards held beside those the next level takes.
    engine::Ref<engine::UiText> cardsLabel;
    /// Said when the mastery and cards would do but the wallet lacks the price.
    std::shared_ptr<engine::Template> notEnoughDukatsDialog;
    std::string RangeIcon;

    bool Show(PlaySession& session, WorldShop<WeaponShop::Item>& shop) override;
    const std::vector<std::shared_ptr<EquipmentItem>>& WeaponsList() const { return weaponsList; }
    const std::shared_ptr<OwnedEquipment>& CurrentEquipment() const { return currentEquipment; }

    void GenerateUI();
    void Select(const std::shared_ptr<OwnedEquipment>& entry);
    void SetStatUI(const std::shared_ptr<OwnedEquipment>& entry);
    void OnClickUpgrade();
    void OnClickClose();
    void OnClickCloseStatUI();
    void OnMasteryInfo();
    void ShowUpgradeButtonIfEnabled();
    void DEV_RAISE_MASTERY_LEVEL();

private:
    void FillMastery(engine::Slider& slider, engine::UiText* label, const EquipmentItem& item) const;

    std::shared_ptr<OwnedEquipment> currentEquipment;
    engine::Ref<WorldShop<WeaponShop::Item>> myShop;
    std::vector<std::shared_ptr<EquipmentItem>> weaponsList;
    std::vector<engine::Ref<engine::Node>> tiles;
};

}  // namespace game
