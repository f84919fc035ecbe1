/*
 * Leads a new player through the home screens: chests, equipping, upgrading, the belt and the
 * first weapon they can afford. A saved number, onboarding, selects a full guide, a short one or
 * none for the first two events; the belt and weapon events do not read it. Checks store the
 * variant and their findings in the event, and the routines act on them, testing again what the
 * player may have changed in the meantime. The waiting helpers hold each step back until the
 * dialog or panel before it is finished.
 */
#include "frontend/events/onboarding_events.h"

#include "account/account.h"
#include "account/inventories/equipment_inventory.h"
#include "account/inventories/item_inventory.h"
#include "account/progress/counters.h"
#include "account/progress/user_history.h"
#include "account/progress/world_progress.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "core/data/shop_indices.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "core/scene_util.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/session/session_tracker.h"
#include "frontend/belt/belt_panels.h"
#include "frontend/home_base/character_upgrade_panel.h"
#include "frontend/main_panel.h"
#include "frontend/onboarding/home_base_tutorial.h"
#include "frontend/onboarding/onboarding_dialogs.h"
#include "meta/achievements.h"
#include "player/weapons/weapon_controller.h"
#include "services/analytics.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/panels/tab_switcher.h"
#include "ui/shop/shop_panel.h"
#include "ui/tooltips/tooltips.h"
#include "ui/tutorial/tutorial_cutout.h"
#include "ui/widgets/enhanced_button.h"

#include <memory>

namespace game {

ENGINE_REGISTER(OnboardingAfterIntroEvent, FrontEndEvent);
ENGINE_REGISTER(AchievementOnboardingEvent, FrontEndEvent);
ENGINE_REGISTER(ItemOnboardingEvent, FrontEndEvent);
ENGINE_REGISTER(TooltipsEvent, FrontEndEvent);

namespace {

// Used in two places: owning it opens the equip guide after the introduction, and it takes the
// first weapon's place as the piece to upgrade once that weapon is at its highest level.
constexpr const char* kFirstHelmet = "head-resistance-common";
/// The tab of the chests' opening, where the shop's chest guide leads.
constexpr int kChestOpeningPanelIndex = 5;

// Variants 1 and 2 get the short guide, 3 and 4 get none. Any other number, 0 included, falls
// through both tests and gets the full guide.
bool IsShort(int variant) {
    return variant == 1 || variant == 2;
}
bool IsOff(int variant) {
    return variant == 3 || variant == 4;
}
bool InIntro(const SessionTracker& tracker) {
    return tracker.World && tracker.World->IntroWorld;
}

/// Shows the template with the custom data, once the base's guide lets go of a merchant's screen,
/// and lasts until it has closed; the result, when asked for, is the one the dialog closed with.
engine::Routine ShowAndWait(const std::shared_ptr<engine::Template>& dialogTemplate, DialogValue customData,
                            std::shared_ptr<DialogResult> result = nullptr) {
    // The template is a reference held across the waits, so it must outlive this routine; the
    // callers pass fields of events that Runner keeps alive. Without a template the result keeps
    // the None its caller gave it, and the caller goes on as if nothing had been accepted.
    if (!dialogTemplate) co_return;
    co_await HomeBaseGuide::UntilItLetsGo();
    auto dialog =
        DialogManager::ShowDialog(*dialogTemplate, "", "", false, std::move(customData), {},
                                  [result](DialogResult given, const DialogValue&, const DialogValue&) {
                                      // The callback holds its own share of the result, so writing
                                      // it is valid even if the waiting routine has already been
                                      // destroyed.
                                      if (result) *result = given;
                                  });
    co_await WaitForDialog(dialog);
}

/// After the forced chest claim was accepted: the shop's own chest guide, then the chests'
/// opening, entered and left.
engine::Routine WaitThroughTheChestOpening() {
    // Three waits in a fixed order: the shop's guide ends, the chest tab becomes active, the chest
    // tab is left. Without the second, the third would pass at once, because the tab is not active
    // before the player gets there. A missing shop ends the first wait and a missing tab switcher
    // ends the other two.
    co_await engine::Until([] {
        auto shop = TabSwitcher::GetPanel<ShopPanel>();
        return !shop || !shop->OnboardingInProcess();
    });
    co_await engine::Until([] {
        TabSwitcher* tabs = TabSwitcher::Instance();
        return !tabs || tabs->ActivePanelIndex() == kChestOpeningPanelIndex;
    });
    co_await engine::Until([] {
        TabSwitcher* tabs = TabSwitcher::Instance();
        return !tabs || tabs->ActivePanelIndex() != kChestOpeningPanelIndex;
    });
}

/// The character screen, the first panel of the equipment tab.
engine::Ref<CharacterUpgradePanel> CharacterScreen() {
    auto tab = TabSwitcher::GetPanel<EquipmentPanel>();
    return tab ? tab->characterUpgradePanel : engine::Ref<CharacterUpgradePanel>();
}

engine::Routine WhileCharacterOnboarding() {
    // The panel is looked up again at each poll instead of being captured once, so a screen that
    // has gone ends the wait.
    co_await engine::Until([] {
        auto panel = CharacterScreen();
        return !panel || !panel->OnboardingInProcess();
    });
}

engine::Ref<engine::Button> PlayButton() {
    auto main = TabSwitcher::GetPanel<MainPanel>();
    return main && main->playButton ? main->playButton.As<engine::Button>() : engine::Ref<engine::Button>();
}

bool AchievementWaits(UserAccount& account, const char* tag) {
    // A tag with no achievement counts as not waiting. Otherwise an achievement waits from its
    // completion until its reward is claimed.
    const Achievement* achievement = account.Achievements().Get(tag);
    return achievement && achievement->IsCompleted() && !achievement->IsRewardClaimed();
}

/// Where the shop's weapons are reached: the shop's tab button (its background), or, in a footer
/// without one, the main panel's weapons button.
engine::Ref<engine::RectTransform> ShopTabRect(const engine::Ref<ShopPanel>& shop) {
    TabSwitcher* tabs = TabSwitcher::Instance();
    if (!tabs) return {};
    // The shop's entry is found by comparing panel nodes, and the first match with a button
    // decides. With no shop every entry is skipped and the search goes on to the weapons button
    // below. The result can be empty, so the caller must test it before pointing at it.
    for (const auto& each : tabs->Tabs) {
        if (!shop || !each.Panel || each.Panel != shop->GetNode() || !each.TabButton) continue;
        if (each.TabButton->BackgroundTemplate)
            return each.TabButton->BackgroundTemplate->Owner().GetComponent<engine::RectTransform>();
        return each.TabButton->Owner().GetComponent<engine::RectTransform>();
    }
    auto main = TabSwitcher::GetPanel<MainPanel>();
    auto weapons = main ? Util::FindInDescendants(main->GetNode(), "weapons") : engine::Ref<engine::Node>();
    return weapons ? weapons->GetComponent<engine::RectTransform>() : engine::Ref<engine::RectTransform>();
}

}  // namespace

// --- After the introduction -------------------------------------------------------------------

void OnboardingAfterIntroEvent::Describe(engine::TypeInfo<OnboardingAfterIntroEvent>& type) {
    type.Field("chestClaimDialog", &OnboardingAfterIntroEvent::chestClaimDialog).Required();
    type.Field("onboardingEquipDialog", &OnboardingAfterIntroEvent::onboardingEquipDialog).Required();
}

bool OnboardingAfterIntroEvent::InternalCheck(UserAccount& account, std::shared_ptr<SessionTracker> session) {
    // Stored in the event so that InternalRun follows the same variant that was checked here.
    onboarding = account.GetSavedInt("onboarding");
    if (IsOff(onboarding) || !session) return false;
    const bool intro = InIntro(*session);
    // Variant 1 applies only after the introduction and variant 2 only after an ordinary run, so
    // one session can never satisfy both.
    if (onboarding == 1 && !intro) return false;
    if (onboarding == 2 && intro) return false;
    // The full guide needs the introduction and something to teach: a chest to claim or a player
    // who has no upgrade yet.
    if (!IsShort(onboarding))
        return intro && (!account.ChestInbox.empty() || account.PlayerUpgradeLevel() == 0);
    if (account.PlayerUpgradeLevel() != 0) return false;
    // Only variants 1 and 2 get here. The price is asked for index 0, which matches the upgrade
    // level of 0 just tested, so the player can pay for the first upgrade.
    return account.Wallet->HasAmount(Currency::Dukat(), DataManager::Instance().GetTalentUpgradePriceFor(0));
}

engine::Routine OnboardingAfterIntroEvent::InternalRun(UserAccount& account,
                                                       std::shared_ptr<SessionTracker>) {
    if (!IsShort(onboarding)) {
        if (account.ChestInbox.empty()) {
            co_await engine::Seconds(0.1);
        } else {
            auto result = std::make_shared<DialogResult>(DialogResult::None);
            AnalyticsManager::EV_OnboardingStep(account, "first_force_claim_chest");
            co_await ShowAndWait(chestClaimDialog, std::int32_t{1}, result);
            // Waited for only after a Yes. A player who declined is not led to the chest tab, and
            // the waits for entering and leaving it could then last indefinitely.
            if (*result == DialogResult::Yes) co_await WaitThroughTheChestOpening();
            co_await engine::Seconds(0.1);
        }
        // Ownership is read after the chest step, so a helmet gained there counts. Without the
        // helmet the full guide ends here.
        if (account.EquipmentInventory && account.EquipmentInventory->IsOwned(kFirstHelmet)) {
            // The flag is set before the dialog leads to the character screen and matches the
            // value the dialog is given: true for equipping here, false for upgrading in
            // AchievementOnboardingEvent.
            if (auto panel = CharacterScreen()) panel->SetOnboaring(true);
            AnalyticsManager::EV_OnboardingStep(account, "go_to_equip");
            co_await ShowAndWait(onboardingEquipDialog, true);
            co_await WhileCharacterOnboarding();
        }
        co_return;
    }
    TabSwitcher::Switch<MainPanel>();
    // Variant 2 is only brought back to the main panel. Variant 1 goes on to have the play button
    // pointed out.
    if (onboarding == 2) co_return;
    co_await engine::Seconds(0.3);
    AnalyticsManager::EV_OnboardingStep(account, "go_to_play");
    TutorialCutout::Step step;
    step.tooltipMessage = LocMan::Get("TUT_PLAY_01");
    co_await TutorialCutout::ShowAndWait(PlayButton(), step);
}

// --- The first achievement and the first upgrade ------------------------------------------------

void AchievementOnboardingEvent::Describe(engine::TypeInfo<AchievementOnboardingEvent>& type) {
    type.Field("achievementOnboardingDialog", &AchievementOnboardingEvent::achievementOnboardingDialog)
        .Required();
    type.Field("achievementsDialog", &AchievementOnboardingEvent::achievementsDialog).Required();
    type.Field("onboardingWeaponPanelDialog", &AchievementOnboardingEvent::onboardingWeaponPanelDialog)
        .Required();
    type.Field("chestClaimDialog", &AchievementOnboardingEvent::chestClaimDialog).Required();
}

std::string AchievementOnboardingEvent::FirstWeaponKeyFor(UserAccount& account) {
    // A first weapon that is owned and at its highest level has no upgrade left to teach, so the
    // guide turns to the helmet.
    if (account.EquipmentInventory && account.EquipmentInventory->IsOwned(account.FirstWeaponKey) &&
        account.EquipmentInventory->IsMaxLevel(account.FirstWeaponKey))
        return kFirstHelmet;
    return account.FirstWeaponKey;
}

bool AchievementOnboardingEvent::CanUpgradeNow(UserAccount& account, const std::string& key) {
    // A missing inventory gives false, so a true result also tells the caller that the inventory
    // may be dereferenced. A key without a definition gives false as well.
    if (!account.EquipmentInventory) return false;
    auto definition = DataManager::Instance().Equipment().Get(key);
    return definition && account.EquipmentInventory->CanUpgradeEquipment(*definition, true);
}

void AchievementOnboardingEvent::TopUpForFirstUpgrade(UserAccount& account, const std::string& weaponKey) {
    auto definition = DataManager::Instance().Equipment().Get(weaponKey);
    if (!definition) return;
    const MoneyAmount price = definition->GetMoneyRequiredFor(1);
    // Fills the wallet up to a target instead of adding a fixed sum, so a repeated call gives
    // nothing more while the money is still held. A player with no upgrade gets 50 on top of the
    // price: with a price of 100 and 30 held, the target is 150 and 120 are added. With 150 or
    // more held, nothing is.
    const int target = price.Amount() + (account.PlayerUpgradeLevel() == 0 ? 50 : 0);
    const int held = account.Wallet->GetAmountOf(price.GetCurrency()).Amount();
    if (held >= target) return;
    account.Wallet->AddAmount(price.GetCurrency(), target - held, "fill_to_min_amount_upgrade_onboarding");
}

bool AchievementOnboardingEvent::InternalCheck(UserAccount& account,
                                               std::shared_ptr<SessionTracker> session) {
    onboarding = account.GetSavedInt("onboarding");
    if (IsOff(onboarding)) return false;
    const bool upgraded = account.EquipmentInventory && account.EquipmentInventory->HasUpgradedAnyEquipment();
    // The key and the flags are worked out before the session is tested, so they are stored even
    // when the check then fails. InternalRun reuses the key and the achievement flags but works
    // out weaponCheck again.
    firstWeaponKey = FirstWeaponKeyFor(account);
    weaponCheck = !upgraded && CanUpgradeNow(account, firstWeaponKey);
    if (!IsShort(onboarding)) {
        firstDeathAchCheck = AchievementWaits(account, "death-1");
        worldOneDoneAchCheck = AchievementWaits(account, "world1-normal-completed");
    }
    if (!session || InIntro(*session)) return false;
    // Any one of these is enough, whatever the player has claimed before: an upgrade that is
    // possible now, a chest while nothing is upgraded, or, in the full guide, the waiting reward
    // for the first death.
    if (weaponCheck || (!account.ChestInbox.empty() && !upgraded) ||
        (!IsShort(onboarding) && firstDeathAchCheck))
        return true;
    // For the full guide only the first world's reward is left to decide here, and it counts only
    // while no achievement has been claimed yet.
    if (!account.ClaimedAchievements.empty()) return false;
    return firstDeathAchCheck || worldOneDoneAchCheck;
}

engine::Routine AchievementOnboardingEvent::InternalRun(UserAccount& account,
                                                        std::shared_ptr<SessionTracker>) {
    // The achievement step comes first and belongs to the full guide alone. When both rewards
    // wait, the one for the first death is shown.
    if (!IsShort(onboarding) && (firstDeathAchCheck || worldOneDoneAchCheck)) {
        AnalyticsManager::EV_OnboardingStep(account, "go_to_achievements");
        Achievement* shown =
            account.Achievements().Get(firstDeathAchCheck ? "death-1" : "world1-normal-completed");
        co_await ShowAndWait(achievementOnboardingDialog, std::any(shown));
        AnalyticsManager::EV_OnboardingStep(account, "claim_achievemnt");
        co_await ShowAndWait(achievementsDialog, true);
    }
    // Read again because the dialogs above may have stayed open for a long time, and an upgrade
    // made meanwhile removes the need for the chest step.
    const bool upgraded = account.EquipmentInventory && account.EquipmentInventory->HasUpgradedAnyEquipment();
    if (!account.ChestInbox.empty() && !upgraded) {
        auto result = std::make_shared<DialogResult>(DialogResult::None);
        AnalyticsManager::EV_OnboardingStep(account, "second_force_claim_chest");
        co_await ShowAndWait(chestClaimDialog, std::int32_t{IsShort(onboarding) ? 1 : 2}, result);
        if (*result == DialogResult::Yes) co_await WaitThroughTheChestOpening();
    }
    // The money is topped up only if the upgrade is not possible as things stand. The chest just
    // opened may have changed that, so the test comes after it.
    if (!CanUpgradeNow(account, firstWeaponKey)) TopUpForFirstUpgrade(account, firstWeaponKey);
    // The value from the check may be out of date: an event that was let in by a chest or an
    // achievement can have started with false, and the chest or the added money can turn it to
    // true.
    weaponCheck = !(account.EquipmentInventory && account.EquipmentInventory->HasUpgradedAnyEquipment()) &&
                  CanUpgradeNow(account, firstWeaponKey);
    co_await engine::Seconds(0.5);
    if (weaponCheck) {
        // The inventory needs no test of its own, because weaponCheck is true only if
        // CanUpgradeNow found one. The piece is put on before the guide opens the character
        // screen.
        if (account.EquipmentInventory->IsOwned(firstWeaponKey))
            account.EquipmentInventory->EquipItem(firstWeaponKey, false);
        if (auto panel = CharacterScreen()) panel->SetOnboaring(false);
        AnalyticsManager::EV_OnboardingStep(account, "go_to_upgrade");
        co_await ShowAndWait(onboardingWeaponPanelDialog, false);
        co_await WhileCharacterOnboarding();
    }
    // The full guide ends here. The short variants go back to the main panel, where a tooltip
    // points at the play button.
    if (!IsShort(onboarding)) co_return;
    TabSwitcher::Switch<MainPanel>();
    co_await engine::Seconds(0.3);
    AnalyticsManager::EV_OnboardingStep(account, "try_out_your_upgrades");
    if (auto play = PlayButton())
        if (auto rect = play->Owner().GetComponent<engine::RectTransform>())
            TooltipManager::ShowIngameTooltip(*rect,
                                              LocMan::Get(onboarding == 1 ? "TUT_PLAY_02" : "TUT_PLAY_01"),
                                              PointyPanel::Orientation::Top, false, true);
}

// --- The belt --------------------------------------------------------------------------------------

void ItemOnboardingEvent::Describe(engine::TypeInfo<ItemOnboardingEvent>& type) {
    type.Field("onboardingEquipmentDialog", &ItemOnboardingEvent::onboardingEquipmentDialog).Required();
}

bool ItemOnboardingEvent::InternalCheck(UserAccount& account, std::shared_ptr<SessionTracker>) {
    if (!account.UserHistory || account.UserHistory->EquipmentOnboardingDone || !account.ItemInventory)
        return false;
    // One owned item from the list is enough, and null entries are skipped.
    bool ownsBeltItem = false;
    for (const auto& item : DataManager::Instance().Items().AllItems(false))
        if (item && account.ItemInventory->Owns(*item)) ownsBeltItem = true;
    if (!ownsBeltItem) return false;
    // A missing itemUse counter means no use yet and lets the check go on. Up to two uses still
    // allow the explanation; a third shows that the player knows the belt.
    if (const StatCounter* used = account.Counters().GetCounter("itemUse"); used && used->IntValue() > 2)
        return false;
    // Here a missing counter fails the check, unlike itemUse above: at least one item must have
    // been picked up.
    const StatCounter* picked = account.Counters().GetCounter("itemPickup");
    if (!picked || picked->IntValue() <= 0) return false;
    const auto& required = DataManager::Instance().RequiredProgressionWorlds();
    if (required.Count() == 0 || account.WorldProgress.empty()) return false;
    // Only the first WorldProgress entry is consulted, and only for the first required world. Both
    // lists were tested for being empty just above, which front and the index 0 rely on.
    return account.WorldProgress.front()->GetProgress(required[0]->UniqueTag()) > 0;
}

engine::Routine ItemOnboardingEvent::InternalRun(UserAccount& account, std::shared_ptr<SessionTracker>) {
    // Set before anything is shown, so a check made while the dialog is open, or after the routine
    // was stopped, already fails.
    account.UserHistory->EquipmentOnboardingDone = true;
    co_await ShowAndWait(onboardingEquipmentDialog, {});
    double waited = 0;
    // Leaves at least half a second for the next screen to appear. The wait below ends at the
    // first look that finds neither explanation visible, so starting it at once could end it
    // before one has opened.
    while (waited < 0.5) {
        co_await engine::NextFrame();
        waited += engine::Time::Delta();
    }
    // The explanation of either screen that the belt's way leads through.
    co_await engine::Until([] {
        auto showing = [](const engine::Ref<EquipmentOnboarding>& pages) {
            return pages && pages->IsVisible();
        };
        auto character = TabSwitcher::GetPanel<EquipmentPanel>();
        auto belt = TabSwitcher::GetPanel<UtilityBeltPanel>();
        return !(character && character->characterUpgradePanel &&
                 showing(character->characterUpgradePanel->equipmentOnboarding)) &&
               !(belt && showing(belt->equipmentOnboarding));
    });
    // Saved once the explanations are closed, which also stores the flag set at the start.
    Account::SaveMyAccount();
}

// --- A weapon the player can now buy ------------------------------------------------------------

std::string TooltipsEvent::NextAffordableWeapon(UserAccount& account) {
    // Returns the first weapon in shop order that has not been announced, is not bought and can be
    // paid for in gems. One that is too dear is passed over, not waited for: with 150 gems and
    // prices of 300 and 120, the second is returned. An empty string means there is none.
    for (const auto& entry : DataManager::Instance().Weapons().ShopWeapons()) {
        if (!entry || UserData::GetBool(FlagFor(entry->uniqueTag), false)) continue;
        auto weapon = WeaponTemplateFor(entry->uniqueTag);
        if (!weapon || weapon->GetWeaponState(account) != WeaponState::NOT_BOUGHT) continue;
        if (account.Wallet->HasAmount(Currency::Gem(), weapon->price)) return entry->uniqueTag;
    }
    return "";
}

bool TooltipsEvent::InternalCheck(UserAccount&, std::shared_ptr<SessionTracker>) {
    // Passes each time, because whether there is a weapon to announce is decided in the routine,
    // after its waits.
    return true;
}

engine::Routine TooltipsEvent::InternalRun(UserAccount& account, std::shared_ptr<SessionTracker>) {
    auto shop = TabSwitcher::GetPanel<ShopPanel>();
    // Looked up once, before the waits, and tested for being empty only when the tooltip is due.
    engine::Ref<engine::RectTransform> tab = ShopTabRect(shop);
    engine::LogInfo("ShowTooltips() started waiting... timescale = {}", engine::Time::Scale());
    // Counted in real time, so a changed time scale does not stretch the pause.
    co_await engine::RealSeconds(0.5);
    engine::LogInfo("ShowTooltips() midpoint...");
    // The note points at the shop's tab: not through a dialog, nor over a merchant's screen that
    // the base's guide has led the player into.
    co_await engine::Until([] {
        return (!DialogManager::Exists() || !DialogManager::AnyVisible()) && !HomeBaseGuide::LeadsNow();
    });
    co_await engine::RealSeconds(0.5);
    engine::LogInfo("ShowTooltips() now doing its thing!");
    // Asked only now, so purchases made and gems gained during the waits are taken into account.
    const std::string tag = NextAffordableWeapon(account);
    if (tag.empty()) co_return;
    auto weapon = WeaponTemplateFor(tag);
    // Without a tab to point at, the weapon waits for a pass that can show it.
    if (!tab || !weapon) co_return;
    engine::LogInfo("Weapon '{}' is now available for purchase!", weapon->UIName());
    TooltipManager::ShowTitleTooltip(*tab, LocMan::Get("TOOLTIP_NEW_WEAPON_TITLE"),
                                     LocMan::Format("TOOLTIP_NEW_WEAPON_TEXT", weapon->UIName()),
                                     PointyPanel::Orientation::Top);
    // Set only after the tooltip was shown, so a weapon that could not be pointed at stays
    // unannounced. Saving at once keeps the same note from coming back after a restart.
    UserData::SetBool(FlagFor(tag), true);
    UserData::Save();
    // The tooltip can point at the main panel's weapons button with no shop present, so the badge
    // needs its own test.
    if (shop) shop->EnableBadge();
}

}  // namespace game
