#pragma once
#include "engine/scene/routine.h"
#include "ui/dialogs/generic_dialog.h"
#include "ui/lists/scroll_list_container.h"
#include "ui/panels/panel_switcher.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class Node;
class RectTransform;
class Template;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class DynamicUI;
class EquipmentItem;
class IWeaponView;
class MoneyAmountView;
class SpriteParticleManager;
class StatView;
class TabSwitcher;
class WeaponController;

/// The weapons of the weapon screen's grid: one card an item, and an empty card (no item) that
/// leads to the shop.
class WeaponList : public ScrollListContainer<std::shared_ptr<EquipmentItem>> {
public:
    static void Describe(engine::TypeInfo<WeaponList>& type) { DescribeList(type); }
};

/// What the weapon screen says of a weapon of a class that has no description of its own.
struct WeaponClassDescription {
    static void Describe(engine::TypeInfo<WeaponClassDescription>& type);
    int Class = 0;
    std::string Description;
};

/// The perk rows of a weapon, rebuilt from a template under a container: the weapon's own perks,
/// or a sign that it has none.
struct UniquePerkRows {
    std::shared_ptr<engine::Template> uniquePerkTemp;
    engine::Ref<engine::RectTransform> uniquePerksContainer;
    engine::Ref<engine::Node> uniquePerksEmpty;
    std::vector<engine::Ref<engine::Node>> uniquePerkObjects;

    void SetUniquePerks(const WeaponController* weapon);
    void Clear();
};

/// The weapon screen of the home base: the player's weapons in a grid, the one shown turning in
/// its preview with its damage, fire rate, own perks and level; equip it, or raise its level for
/// dukats and cards, with a short celebration. Cards of a weapon not yet owned show it greyed.
class WeaponPanel : public APanel {
public:
    static void Describe(engine::TypeInfo<WeaponPanel>& type);
    static constexpr float CelebrationSeconds = 1.5f;
    static constexpr float SpinSpeed = 45;

    engine::Ref<TabSwitcher> tabSwitcher;
    engine::Ref<WeaponList> weaponGrid;
    engine::Ref<engine::UiText> labelWeaponName, labelWeaponDescription, labelWeaponLevel;
    engine::Ref<engine::UiImage> weaponImage;
    engine::Ref<StatView> damageStat, fireRateView;
    UniquePerkRows perks;
    engine::Ref<engine::Button> equipButton, upgradeButton;
    engine::Ref<engine::UiText> upgradeButtonLabel;
    engine::Ref<DynamicUI> upgradedWeaponTextObj, upgradeParticlesObj;
    engine::Ref<engine::Node> equippedLabel;
    engine::Ref<MoneyAmountView> labelPrice;
    std::shared_ptr<engine::Template> weaponInfoDialog;
    engine::Ref<engine::Node> noGemsUpgradeObj;
    std::shared_ptr<engine::Template> notEnoughGemsDialog;
    engine::Ref<engine::Node> subscene;
    engine::Ref<engine::Node> weaponContainer;
    std::vector<WeaponClassDescription> fallbackDescriptions;
    engine::Ref<DynamicUI> onboardingUI;
    /// The card progress of the shown weapon beside what its next level takes.
    engine::Ref<engine::UiText> cardsLabel;
    float containerSpin = -90;

    bool OnboardinInProcess() const { return onboarding; }
    bool Animating() const { return animating; }
    const std::shared_ptr<EquipmentItem>& ShownItem() const { return item; }
    engine::Ref<WeaponController> Weapon() const { return weapon; }

    void OnWeaponClick(const engine::Ref<IWeaponView>& weaponView);
    void OnWeaponSelect();
    void OnUpgrade();
    void OnNoGemsUpgrade();
    void OnWeaponInfo();
    void OnBack();
    void GoToWeaponShop();
    void SetWeapon(const std::shared_ptr<EquipmentItem>& shown);
    void BeginOnboarding() { onboarding = true; }
    void DEV_ResetWeapon() {}
    /// Opens the screen, from the home base's button.
    void Open();
    UIDisplayState FooterState() const override { return UIDisplayState::Hidden; }
    /// The grid's entries: owned weapons, weapons with cards, then the empty card.
    static std::vector<std::shared_ptr<EquipmentItem>> GridEntries();

    void BeforeActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) override;
    void AfterActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) override;
    void BeforeDeactivation(const engine::Ref<APanel>& nextPanel, PanelSwitchMode mode) override;
    void AfterDeactivation(const engine::Ref<APanel>& nextPanel, PanelSwitchMode mode) override;

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void SetWeaponInfo();
    void SetUpgradeState();
    void BindCards();
    void TurnPreview();
    engine::Routine Celebrate();
    std::string Description(const WeaponController& shown) const;

    bool animating = false;
    bool onboarding = false;
    bool previewGathered = false;
    std::map<std::string, engine::Ref<WeaponController>> previewControllers;
    std::vector<engine::Ref<WeaponController>> previewWeapons;
    std::shared_ptr<EquipmentItem> item;
    engine::Ref<WeaponController> weapon;
    engine::RoutineHandle celebration;
    std::vector<engine::Subscription> cardClicks;
};

/// A weapon's level beside its next: damage, fire rate and its own perks. The custom data is the
/// weapon's equipment item, the forward data whether the onboarding runs.
class UpgradeWeaponDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<UpgradeWeaponDialog>& type);

    engine::Ref<engine::UiText> labelName, labelDescription, labelLevel;
    engine::Ref<engine::UiImage> imageWeapon;
    engine::Ref<StatView> damageStatView, fireRateStatView;
    UniquePerkRows perks;
    engine::Ref<DynamicUI> glowUI, arrowUI;
    engine::Ref<engine::Node> pointer, closeButton;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnClose() { Close(true); }
    int WeaponLevel() const { return weaponLevel; }

protected:
    void OnDestroy() override { perks.Clear(); }

private:
    bool onboarding = false;
    engine::Ref<WeaponController> weapon;
    int weaponLevel = -1;
};

/// Sells a weapon for gems: its picture, stats and own perks, its price, and a sold stamp once
/// it is the player's. The custom data is the weapon's equipment item.
class BuyWeaponDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<BuyWeaponDialog>& type);

    engine::Ref<engine::UiImage> weaponImage;
    engine::Ref<engine::UiText> weaponName, price, description;
    engine::Ref<DynamicUI> objSold;
    engine::Ref<engine::Button> buyButton;
    engine::Ref<StatView> damageStatView, fireRateStatView;
    std::shared_ptr<engine::Template> notEnoughGemsDialog;
    UniquePerkRows perks;
    engine::Ref<engine::Node> closeButton, pointer;
    float animationTime = 1;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnWeaponBuy();
    void OnClose();

protected:
    void OnDestroy() override { perks.Clear(); }

private:
    engine::Routine Sold();
    bool onboarding = false;
    std::shared_ptr<EquipmentItem> item;
    engine::Ref<WeaponController> weapon;
};

}  // namespace game
