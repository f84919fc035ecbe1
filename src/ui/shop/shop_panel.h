#pragma once
#include "engine/base/event.h"
#include "engine/scene/routine.h"
#include "ui/panels/panel_switcher.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class RectTransform;
class ScrollRect;
class Template;
}  // namespace engine

namespace game {

class CharacterSkinList;
class ChestShopList;
class DukatPackList;
class GemPackList;
class HumblePackView;
class ItemsGrid;
class MiniTabSwitcher;
class ShopKeyView;
class StarterPackView;
class WeaponGrid;
class WeeklyPassView;

/// The shop, a panel of the main tabs: the offers (gem and dukat packs, chests and their keys,
/// the passes, the starter packs) and the equipment (skins, belt items, turrets and drones), one
/// at a time under two mini-tabs. Other screens send the player to a place of it by a forced
/// switch, held until the shop next comes in unless it shows already. Its first visit with a
/// chest key points at the chest that the key opens.
class ShopPanel : public APanel {
public:
    static void Describe(engine::TypeInfo<ShopPanel>& type);
    /// Tells the chest screen the onboarding step that the shop hands on; the chest screen sets it.
    static inline std::function<void(int step)> HandChestOnboarding;

    engine::Ref<engine::ScrollRect> scroller;
    engine::Ref<engine::RectTransform> offersContent, tabbedContent;
    engine::Ref<engine::RectTransform> IAPContent, equipmentContent;
    engine::Ref<ShopKeyView> silverKeyAmount, goldKeyAmount;
    engine::Ref<MiniTabSwitcher> topTabSwitcher;
    engine::Ref<engine::RectTransform> titleGems, titleChests, titleDrones, titleItems, titleSubs, titleSkins,
        titleDukats;
    engine::Ref<CharacterSkinList> characterSkinList;
    engine::Ref<StarterPackView> starterPackView;
    engine::Ref<HumblePackView> humblePackView;
    engine::Ref<GemPackList> gemPacks;
    engine::Ref<DukatPackList> dukatPacks;
    engine::Ref<ChestShopList> chestList;
    engine::Ref<WeeklyPassView> vipPass, silverPass;
    std::shared_ptr<engine::Template> claimedFreeStarterPackDialog, chestChancesInfoDialog;
    engine::Ref<ItemsGrid> itemsGrid, turretsGrid;
    engine::Ref<WeaponGrid> weaponGrid;
    bool badgeState = false;
    engine::Ref<engine::RectTransform> equipmentBookmark;
    bool forceSwitchEquipment = false, forceSwitchOffers = false;
    bool itemCompensation = false;
    engine::Ref<engine::RectTransform> offersBookmark;
    int onboarding = 0;
    float switchTime = 0;

    bool ShowBadge() const override { return badgeState; }
    bool OnboardingInProcess() const { return onboarding > 0; }

    void ForceSwitchToOffers(engine::Ref<engine::RectTransform> bookmark, float offset, float time, int step);
    void ForceSwitchToGems(engine::Ref<engine::RectTransform> bookmark, float offset, float time);
    void ForceSwitchToEquipment(engine::Ref<engine::RectTransform> bookmark, float offset);
    void GoToGems();
    void GoToDukats();
    void GoToFreebiez();
    void EnableBadge() { badgeState = true; }
    engine::Routine StartOnboardingForWeapons(std::shared_ptr<engine::Template> dialog);

    void OnSwitchToGems();
    void OnSwitchToEquipment();
    void OnSwitchShop();
    void OnChestChancesInfo();
    void OnTermsAndConditions();
    void OnPrivacyPolicy();
    void OnRestorePurchases();
    /// Back to the main panel.
    void OnBack();
    void OnProductPurchased(const std::string& productId, bool success);

    void Instantiate() override;
    void BeforeActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) override;
    void AfterActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) override;
    void BeforeDeactivation(const engine::Ref<APanel>& nextPanel, PanelSwitchMode mode) override;
    void AfterDeactivation(const engine::Ref<APanel>& nextPanel, PanelSwitchMode mode) override;

protected:
    void OnDestroy() override;

private:
    void DoForceSwitchToGems(float time);
    void DoForceSwitchToEquipment(float time);
    void ShowSection(bool offers);
    /// Brings the bookmark to the top of the view: at once with a time of 0 or less, else sliding
    /// there evenly over the time.
    void SnapTo(const engine::Ref<engine::RectTransform>& bookmark, float time);
    engine::Routine Slide(float from, float to, float time);
    engine::Routine ChestOnboarding();
    void CheckBadgeState();
    void SetShopBeltItems();
    /// One card for each weapon the shop sells, two to a row.
    void SetShopWeapons();
    void CountKeys();

    engine::Subscription slotIncreases, purchases;
    engine::RoutineHandle slide;
};

}  // namespace game
