// The home screens' guides after the first runs: which guide each onboarding variant runs, the
// forced chest claim that may be declined, the top-up for the first upgrade, the belt offered once,
// the shop's weapons announced one at a time, the timed offer, and an account from an old store
// whose guides are done.
#include "frontend/events/onboarding_events.h"
#include "account/account.h"
#include "account/gifts/meta_chest.h"
#include "account/inventories/equipment_inventory.h"
#include "account/inventories/item_inventory.h"
#include "account/inventories/talents.h"
#include "account/monetisation/timed_products.h"
#include "account/progress/counters.h"
#include "account/progress/user_history.h"
#include "account/progress/world_progress.h"
#include "account/storage/old_accounts.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "core/data/shop_indices.h"
#include "core/data/worlds.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "flow/session/session_tracker.h"
#include "frontend/belt/belt_panels.h"
#include "frontend/chests/chest_claim_dialog.h"
#include "frontend/events/prompt_events.h"
#include "frontend/home_base/character_switch.h"
#include "frontend/home_base/character_upgrade_panel.h"
#include "frontend/home_events_fixture.h"
#include "frontend/main_panel.h"
#include "frontend/onboarding/home_base_tutorial.h"
#include "frontend/onboarding/onboarding_dialogs.h"
#include "meta/achievements.h"
#include "ui/dynamic_ui.h"
#include "ui/layout/layout_helpers.h"
#include "ui/panels/tab_switcher.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Puts the shared account into a known state, asks an event's InternalCheck whether it should run,
// then in some tests calls Execute and lets time pass with Seconds or Frames until dialogs come up
// or go. The helpers all work on the one account behind Me(), so a test that loops over cases must
// undo what the last case left: talents, chests, money and variant carry over otherwise. Dialogs
// and panels are held through references that turn false once the object is gone, which is how the
// tests tell closed from merely hidden.
class OnboardingEventsTest : public test::HomeEventsTest {
protected:
    static UserAccount& Me() { return Account::MyAccount(); }
    static void SetVariant(int variant) { Me().SavedConfig["onboarding"] = variant; }
    static void AddChest() { Me().ChestInbox.push_back(MetaChest{}.ToJson()); }
    // Brings the balance to exactly the given number, whatever was held: it pays everything out
    // and then adds the target. With 120 held and 50 asked for, it pays 120 and adds 50. Zero
    // amounts are skipped on both sides, so the wallet is not asked to pay or add nothing.
    static void SetDukats(int dukats) {
        Wallet& wallet = *Me().Wallet;
        const int held = wallet[Currency::Dukat()];
        if (held > 0) wallet.PayAmount(Currency::Dukat(), held, "test");
        if (dukats > 0) wallet.AddAmount(Currency::Dukat(), dukats, "test");
    }
    // Needs at least one talent in the data, as front() of an empty list is undefined.
    static void UpgradeATalent() { Me().Talents->Talents().front()->Upgrade(); }
    static void ResetTalents() {
        for (const auto& talent : Me().Talents->Talents())
            talent->DEV_Reset();
    }
    /// A finished run, in the introduction or in the first world.
    static std::shared_ptr<SessionTracker> RunIn(bool intro) {
        // With intro set, a world marked as the introduction matches; otherwise only
        // "realistic-warped" does. The loop does not stop at a match, so the last one wins. The
        // check below does not end the test: if nothing matched, the caller still gets a tracker,
        // without a world.
        auto tracker = std::make_shared<SessionTracker>();
        for (const auto& world : DataManager::Instance().AllWorlds())
            if (world->IntroWorld == intro && (intro || world->UniqueTag() == "realistic-warped"))
                tracker->World = world.get();
        EXPECT_TRUE(tracker->World);
        return tracker;
    }
    // ASSERT_TRUE leaves only this helper, not the test that called it. A missing helmet is
    // reported as a failure, but the test goes on without it.
    static void OwnTheFirstHelmet() {
        auto helmet = DataManager::Instance().Equipment().Get("head-resistance-common");
        ASSERT_TRUE(helmet);
        Me().EquipmentInventory->AddEquipment(*helmet, false);
    }
    /// Runs the event while the base's guide leads the player through a merchant's screen: its
    /// first dialog waits for the guide to let go, and then comes up.
    void ExpectTheDialogWaitsForTheBaseGuide(FrontEndEvent& event, std::shared_ptr<SessionTracker> run) {
        // The chest goes in before InternalCheck, as the callers' events are checked here with
        // something to claim.
        AddChest();
        // The guide is a bare component hung under the main panel, and the test plays its part by
        // setting its showing flag by hand. Nothing else of the guide has to run for the event to
        // wait on it.
        auto guide =
            TabSwitcher::GetPanel<MainPanel>()->GetNode()->AddChild("guide")->AddComponent<HomeBaseGuide>();
        guide->showing = true;
        ASSERT_TRUE(event.InternalCheck(Me(), run));
        event.Execute(Me(), run);
        // Three seconds is far more than an unhindered event needs: the declined-claim test finds
        // its dialog after half a second. No dialog by now therefore means waiting, not slowness.
        Seconds(3);
        EXPECT_TRUE(event.IsRunning());
        EXPECT_FALSE(TopDialog()) << "a dialog over the guide's cut-outs";
        guide->showing = false;
        Seconds(1);
        EXPECT_TRUE(TopDialog()) << "the guide has let go";
    }
};

TEST_F(OnboardingEventsTest, TheVariantPicksTheGuideAfterTheIntroduction) {
    auto event = Load<OnboardingAfterIntroEvent>("onboarding_after_intro");
    // The price comes from the game data, so the rows at price and price - 1 stay on the two sides
    // of the limit when the data is rebalanced.
    const int price = DataManager::Instance().GetTalentUpgradePriceFor(0);
    struct Case {
        int variant;
        bool intro, chest, talent;
        int dukats;
        bool queued;
    };
    // Variant 0 wants an introduction run and either a chest or no upgraded talent yet; money does
    // not matter. Variants 1 and 2 want the full upgrade price, and variant 1 also an untouched
    // talent, after the introduction and after the first world respectively. Variants 3 and 4 stay
    // off even with a chest and the money at hand.
    const Case cases[] = {
        {0, true, false, false, 0, true},       {0, true, true, true, 0, true},
        {0, true, false, true, 0, false},       {0, false, true, false, 0, false},
        {1, true, false, false, price, true},   {1, true, false, false, price - 1, false},
        {1, false, false, false, price, false}, {1, true, false, true, price, false},
        {2, false, false, false, price, true},  {2, true, false, false, price, false},
        {3, true, true, false, price, false},   {4, true, true, false, price, false},
    };
    for (const Case& c : cases) {
        // Start the row clean, since the account outlives it. Without the reset, the talent
        // upgraded in the second row would still count in later rows that expect none.
        ResetTalents();
        Me().ChestInbox = Json::array();
        SetVariant(c.variant);
        if (c.chest) AddChest();
        if (c.talent) UpgradeATalent();
        // The money is set last, after the talent upgrade, so the row's balance holds even if
        // upgrading touches the wallet.
        SetDukats(c.dukats);
        EXPECT_EQ(event->InternalCheck(Me(), RunIn(c.intro)), c.queued)
            << "variant " << c.variant << (c.intro ? ", intro" : ", first world")
            << (c.chest ? ", chest" : "") << (c.talent ? ", talent" : "") << ", " << c.dukats << " dukats";
    }
    // The last row left variant 4, which refuses by itself. Back on variant 0, with that row's
    // chest still in the inbox, the missing run is the only reason left to refuse.
    SetVariant(0);
    EXPECT_FALSE(event->InternalCheck(Me(), nullptr)) << "no finished run";
}

TEST_F(OnboardingEventsTest, VariantsThreeAndFourSwitchTheAchievementGuideOff) {
    auto event = Load<AchievementOnboardingEvent>("achievement_onboarding");
    // With a chest waiting and a first-world run, variant 0 is queued, so in the loop only the
    // variant can cause a refusal.
    AddChest();
    for (int variant : {0, 3, 4}) {
        SetVariant(variant);
        EXPECT_EQ(event->InternalCheck(Me(), RunIn(false)), variant == 0) << "variant " << variant;
    }
    // The loop ends on variant 4; without this the refusal below would say nothing about the
    // introduction run.
    SetVariant(0);
    EXPECT_FALSE(event->InternalCheck(Me(), RunIn(true))) << "not after the introduction";
}

TEST_F(OnboardingEventsTest, DecliningTheForcedChestClaimGoesStraightToTheHelmet) {
    auto event = Load<OnboardingAfterIntroEvent>("onboarding_after_intro");
    SetVariant(0);
    AddChest();
    // The helmet is owned beforehand, so the equip step does not depend on the chest being opened.
    OwnTheFirstHelmet();
    auto run = RunIn(true);
    ASSERT_TRUE(event->InternalCheck(Me(), run));
    event->Execute(Me(), run);
    Seconds(0.5);
    auto claim = TopDialog().As<ChestClaimDialog>();
    ASSERT_TRUE(claim);
    EXPECT_EQ(claim->onboarding, 1);
    // Closing the claim unanswered is the declined path: the event must move on to the equip
    // dialog within the second that follows.
    claim->Close(true);
    Seconds(1);
    auto equip = TopDialog().As<OnboardingWeaponPanelDialog>();
    ASSERT_TRUE(equip) << "no wait on the shop after a declined claim";
    EXPECT_EQ(equip->descriptionLabel->text, UpperCase(LocMan::Get("ONBOARDING_EQUIP_DIALOG_DESC")));
    auto tab = TabSwitcher::GetPanel<EquipmentPanel>();
    ASSERT_TRUE(tab);
    auto character = tab->characterUpgradePanel;
    ASSERT_TRUE(character);
    // The character panel is already marked for equipping while the dialog is still up, before the
    // player has been taken to its tab.
    EXPECT_TRUE(character->onboardingEquiping);
    Tap(equip->GetNode()->FindDeep("go"));
    Seconds(1);
    EXPECT_FALSE(equip);
    EXPECT_EQ(TabSwitcher::Instance()->Switcher()->ActivePanel(), tab.As<APanel>());
    EXPECT_TRUE(event->IsRunning()) << "it waits for the character screen's guide";
    // The event lasts as long as the character screen's guide, and switching to another tab is
    // what ends that guide here. No helmet has to be put on for the event to finish.
    ASSERT_TRUE(TabSwitcher::Switch<MainPanel>(0));
    Seconds(1);
    EXPECT_FALSE(event->IsRunning()) << "leaving the character screen ends its guide";
}

TEST_F(OnboardingEventsTest, TheTopUpMakesUpOnlyWhatTheFirstUpgradeLacks) {
    const std::string weapon = Me().FirstWeaponKey;
    auto definition = DataManager::Instance().Equipment().Get(weapon);
    ASSERT_TRUE(definition);
    // The first upgrade's price is read from the weapon the account started with, so the table
    // below follows the data.
    const int price = definition->GetMoneyRequiredFor(1).Amount();
    struct Case {
        bool talent;
        int held, after;
    };
    // The wallet is raised to a target and never lowered: price + 50 without an upgraded talent,
    // the bare price with one. At a price of 200, holding 0 or 200 gives 250 and holding 700 stays
    // 700; with a talent, 10 becomes 200 and 201 stays 201.
    const Case cases[] = {
        {false, 0, price + 50}, {false, price, price + 50},   {false, price + 500, price + 500},
        {true, 10, price},      {true, price + 1, price + 1},
    };
    for (const Case& c : cases) {
        ResetTalents();
        // The talent is upgraded before the balance is set, so the top-up starts from exactly the
        // held amount of the row.
        if (c.talent) UpgradeATalent();
        SetDukats(c.held);
        AchievementOnboardingEvent::TopUpForFirstUpgrade(Me(), weapon);
        EXPECT_EQ((*Me().Wallet)[Currency::Dukat()], c.after)
            << "held " << c.held << (c.talent ? ", a talent" : "");
    }
}

TEST_F(OnboardingEventsTest, TheBeltIsOfferedOnceAndNotAfterThreeUses) {
    auto event = Load<ItemOnboardingEvent>("item_onboarding");
    auto item = DataManager::Instance().Items().GetItem("frag-grenade", false);
    ASSERT_TRUE(item);
    // The conditions are met one at a time, in the order owned, picked up, world begun. Since the
    // check passes once the last is met, each refusal on the way shows that what is still lacking
    // matters.
    EXPECT_FALSE(event->InternalCheck(Me(), nullptr)) << "no belt item owned";
    Me().ItemInventory->AddItem(*item, 2);
    EXPECT_FALSE(event->InternalCheck(Me(), nullptr)) << "none picked up in a run";
    Me().Counters().IncrementIntCounter("itemPickup", 1);
    EXPECT_FALSE(event->InternalCheck(Me(), nullptr)) << "the first world not begun";
    const std::string first = DataManager::Instance().RequiredProgressionWorlds()[0]->UniqueTag();
    Me().WorldProgress.front()->UpdateWorldProgress(first, 1, false, true);
    EXPECT_TRUE(event->InternalCheck(Me(), nullptr));
    // The counter adds up: two uses still allow the offer, and the one added next makes three,
    // which ends it.
    Me().Counters().IncrementIntCounter("itemUse", 2);
    EXPECT_TRUE(event->InternalCheck(Me(), nullptr)) << "two uses";
    Me().Counters().IncrementIntCounter("itemUse", 1);
    EXPECT_FALSE(event->InternalCheck(Me(), nullptr)) << "three uses";

    // Execute does not ask InternalCheck again. Three uses are counted by now and the check
    // refuses, yet the dialog still comes up, so the caller has to do the asking.
    event->Execute(Me(), nullptr);
    // Read before any time has passed: the offer counts as made when the event starts, not when
    // the player answers the dialog.
    EXPECT_TRUE(Me().UserHistory->EquipmentOnboardingDone);
    Seconds(0.5);
    auto dialog = TopDialog().As<OnboardingEquipmentDialog>();
    ASSERT_TRUE(dialog);
    Tap(dialog->GetNode()->FindDeep("go"));
    Seconds(1);
    auto belt = TabSwitcher::GetPanel<UtilityBeltPanel>();
    ASSERT_TRUE(belt);
    EXPECT_EQ(TabSwitcher::Instance()->Switcher()->ActivePanel(), belt.As<APanel>());
    Seconds(2);
    EXPECT_FALSE(event->IsRunning());
    EXPECT_FALSE(event->InternalCheck(Me(), nullptr)) << "offered once";
}

TEST_F(OnboardingEventsTest, EachPassAnnouncesOneNewAffordableWeaponAndNeverTheSameTwice) {
    auto event = Load<TooltipsEvent>("tooltips");
    // Plenty of gems, so that the price is not what decides which weapon comes next.
    Me().Wallet->AddAmount(Currency::Gem(), 100000, "test");
    const std::string first = TooltipsEvent::NextAffordableWeapon(Me());
    ASSERT_FALSE(first.empty());
    event->Execute(Me(), nullptr);
    Seconds(1.5);
    EXPECT_FALSE(event->IsRunning());
    // The flag is kept in the user data under a key made from the weapon's tag. It is what makes
    // NextAffordableWeapon move on to another weapon.
    EXPECT_TRUE(UserData::GetBool(TooltipsEvent::FlagFor(first), false));
    const std::string second = TooltipsEvent::NextAffordableWeapon(Me());
    EXPECT_NE(second, first);
    // An empty name means nothing is left to announce, which is fine if the shop has just one
    // weapon within reach. The comparison above still holds then, as the first name was not empty.
    if (!second.empty()) {
        event->Execute(Me(), nullptr);
        Seconds(1.5);
        EXPECT_TRUE(UserData::GetBool(TooltipsEvent::FlagFor(second), false)) << "one a pass";
        EXPECT_NE(TooltipsEvent::NextAffordableWeapon(Me()), first);
    }
}

TEST_F(OnboardingEventsTest, TheNewWeaponNoteWaitsForTheBaseGuideToLetGo) {
    auto event = Load<TooltipsEvent>("tooltips");
    Me().Wallet->AddAmount(Currency::Gem(), 100000, "test");
    const std::string weapon = TooltipsEvent::NextAffordableWeapon(Me());
    ASSERT_FALSE(weapon.empty());
    auto guide =
        TabSwitcher::GetPanel<MainPanel>()->GetNode()->AddChild("guide")->AddComponent<HomeBaseGuide>();
    guide->showing = true;
    event->Execute(Me(), nullptr);
    Seconds(3);
    EXPECT_TRUE(event->IsRunning());
    // The flag must not be set while the note is held back; otherwise the weapon would count as
    // announced without the player having seen it.
    EXPECT_FALSE(UserData::GetBool(TooltipsEvent::FlagFor(weapon), false));
    guide->showing = false;
    Seconds(1.5);
    EXPECT_FALSE(event->IsRunning());
    EXPECT_TRUE(UserData::GetBool(TooltipsEvent::FlagFor(weapon), false));
}

TEST_F(OnboardingEventsTest, TheForcedChestClaimAfterTheIntroductionWaitsForTheBaseGuide) {
    SetVariant(0);
    // What Load returns is a temporary that lives until the end of this full expression, so it is
    // there through all the waiting inside the helper.
    ExpectTheDialogWaitsForTheBaseGuide(*Load<OnboardingAfterIntroEvent>("onboarding_after_intro"),
                                        RunIn(true));
}

TEST_F(OnboardingEventsTest, TheAchievementGuideWaitsForTheBaseGuide) {
    // Both the variant and the first-world run are needed: variants 3 and 4 switch this guide off,
    // and so does an introduction run.
    SetVariant(0);
    ExpectTheDialogWaitsForTheBaseGuide(*Load<AchievementOnboardingEvent>("achievement_onboarding"),
                                        RunIn(false));
}

TEST_F(OnboardingEventsTest, TheChestReminderWaitsForTheBaseGuide) {
    // The reminder needs no finished run, so it gets none; the chest that the helper adds is
    // enough.
    ExpectTheDialogWaitsForTheBaseGuide(*Load<ChestClaimEvent>("chest_claim"), nullptr);
}

TEST_F(OnboardingEventsTest, TheTimedOfferIsShownWhileItsOfferIsOpen) {
    auto event = Load<TimedProductEvent>("timed_product");
    EXPECT_FALSE(event->InternalCheck(Me(), nullptr)) << "nothing offered";
    TimedProducts::OfferProduct(Me(), "dukat_pack1");
    EXPECT_TRUE(event->InternalCheck(Me(), nullptr));
    // The steps add up: 47.9 hours is just inside the 48, and 0.2 more makes 48.1, just past the
    // end.
    Advance(engine::TimeSpan::FromHours(47.9));
    EXPECT_TRUE(event->InternalCheck(Me(), nullptr));
    Advance(engine::TimeSpan::FromHours(0.2));
    EXPECT_FALSE(event->InternalCheck(Me(), nullptr)) << "the offer's 48 hours are over";
}

TEST_F(OnboardingEventsTest, AnOldStoreWithItsGuidesDoneMeetsNoneOfThemAgain) {
    Json old = test::AccountOfVersion(8);
    // These flags are written as the text "true" rather than as JSON booleans, and the launch has
    // to read them as done all the same.
    old["UserInfoData"] = {{"CharFTUE", "true"}, {"CharFTUE2", "true"}, {"BaseFTUE", "true"}};
    old["UserHistory"]["equipmentOnboardingDone"] = true;
    old["UserHistory"]["itemsOnboardingCleared"] = true;
    old["UserHistory"]["welcomeGiftCollected"] = true;
    // The announcements are seeded as 32-bit integers for all shop weapons, under the same keys
    // that TooltipsEvent uses. If the key format of FlagFor changed in the game, this test would
    // change with it and not notice that old stores no longer match.
    std::map<std::string, engine::StoredValue> announced;
    for (const auto& weapon : DataManager::Instance().Weapons().ShopWeapons())
        announced[TooltipsEvent::FlagFor(weapon->uniqueTag)] = std::int32_t{1};
    LaunchOn(8, old, announced);
    // Taken only after the launch, so that it refers to the account made from the old store and
    // not to one from before.
    UserAccount& account = Account::MyAccount();
    EXPECT_TRUE(CharacterSwitchDialog::HasFinishedFTUE());
    EXPECT_TRUE(CharacterSwitchDialog::HasFinishedFTUE2());
    EXPECT_TRUE(account.HasFinishedBaseFTUE());
    EXPECT_TRUE(account.UserHistory->ItemsOnboardingCleared);
    // Everything the belt's offer waits for is there, but it was made before.
    if (auto item = DataManager::Instance().Items().GetItem("frag-grenade", false))
        account.ItemInventory->AddItem(*item, 2);
    account.Counters().IncrementIntCounter("itemPickup", 1);
    EXPECT_FALSE(Load<ItemOnboardingEvent>("item_onboarding")->InternalCheck(account, nullptr));
    EXPECT_FALSE(Load<WelcomeGiftEvent>("welcome_gift")->InternalCheck(account, nullptr));
    // The gems rule out an empty answer for lack of money; only the announced flags can explain
    // it.
    account.Wallet->AddAmount(Currency::Gem(), 100000, "test");
    EXPECT_EQ(TooltipsEvent::NextAffordableWeapon(account), "") << "every weapon was announced before";
}

// --- The dialogs ---------------------------------------------------------------------------------

TEST_F(OnboardingEventsTest, TheCharacterScreenDialogSaysWhatToDoInCapitals) {
    auto dialogTemplate = engine::Content::LoadTemplate("ui/onboarding/weapon_panel");
    for (bool equip : {true, false}) {
        // The bool handed over as the dialog's value is what picks the text: true for equipping,
        // false for upgrading the weapon.
        auto dialog = DialogManager::ShowDialog(*dialogTemplate, "", "", false, equip, {}, {})
                          .As<OnboardingWeaponPanelDialog>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->descriptionLabel->text,
                  UpperCase(LocMan::Get(equip ? "ONBOARDING_EQUIP_DIALOG_DESC"
                                              : "ONBOARDING_WEAPON_UPGRADE_DIALOG_TEXT")));
        dialog->Close(true);
        // Gives the closed dialog time to go before the next one of the loop opens.
        Seconds(1);
    }
}

TEST_F(OnboardingEventsTest, TheAchievementDialogShowsItsPanelAMomentAfterItHasShownAndClosesOnTheReward) {
    Achievement* death = Me().Achievements().Get("death-1");
    ASSERT_TRUE(death);
    // Shared with the callback by value, so the result is still there if the dialog closes after
    // the test body has returned early on a failed assertion.
    auto result = std::make_shared<DialogResult>(DialogResult::None);
    auto dialog =
        DialogManager::ShowDialog(
            *engine::Content::LoadTemplate("ui/onboarding/achievement"), "", "", false, std::any(death), {},
            [result](DialogResult given, const DialogValue&, const DialogValue&) { *result = given; })
            .As<OnboardingAchievementDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->achievement, death);
    // Two frames are enough for the dialog to exist but not for its panel, which comes up later by
    // itself.
    Frames(2);
    EXPECT_FALSE(dialog->panelUI->IsVisible());
    Seconds(1.5);
    EXPECT_TRUE(dialog->panelUI->IsShowingOrShown());
    // An ordinary dismissal has to be ignored, so the reward button stays the only way out. The
    // reference is tested before use below, because it would be false had the dialog gone.
    dialog->CloseDismiss();
    Frames(2);
    EXPECT_TRUE(dialog && dialog->IsVisible()) << "only its button closes it";
    Tap(dialog->GetNode()->FindDeep("reward"));
    Seconds(1);
    EXPECT_FALSE(dialog);
    EXPECT_EQ(*result, DialogResult::Close);
}

TEST_F(OnboardingEventsTest, TheEquipmentExplanationTurnsOnePageAndThenHidesForGood) {
    auto explanation = Instantiate("ui/onboarding/equipment_explained")->GetComponent<EquipmentOnboarding>();
    ASSERT_TRUE(explanation);
    EXPECT_FALSE(explanation->IsVisible()) << "hidden until the screen starts it";
    // The two page nodes are looked up once and reused after hiding and restarting, as the pages
    // are only switched on and off and stay the same objects.
    const auto slots = explanation->slotsOnboardingObj;
    const auto items = explanation->allItemsOnboardingObj;
    explanation->StartOnboaring();
    Seconds(1);
    EXPECT_TRUE(explanation->IsVisible());
    EXPECT_TRUE(slots->ActiveSelf());
    EXPECT_FALSE(items->ActiveSelf());
    explanation->OnContinue();
    Seconds(1);
    EXPECT_TRUE(explanation->IsVisible());
    EXPECT_FALSE(slots->ActiveSelf());
    EXPECT_TRUE(items->ActiveSelf());
    explanation->OnContinue();
    Seconds(1);
    EXPECT_FALSE(explanation->IsVisible());
    // Pressing on after the last page must neither bring the explanation back nor switch its first
    // page on; only a new start does that.
    explanation->OnContinue();
    Seconds(1);
    EXPECT_FALSE(explanation->IsVisible()) << "a third press shows nothing again";
    EXPECT_FALSE(slots->ActiveSelf());
    // Started again, it opens on its first page.
    explanation->StartOnboaring();
    Seconds(1);
    EXPECT_TRUE(explanation->IsVisible());
    EXPECT_TRUE(slots->ActiveSelf());
    EXPECT_FALSE(items->ActiveSelf());
}

TEST_F(OnboardingEventsTest, TheBeltAndCharacterScreensHoldTheirExplanationsWhichTheirHelpStarts) {
    const auto belt = Instantiate("ui/frontend/belt");
    const auto character = Instantiate("ui/equipment/character_upgrade");
    const struct {
        engine::Ref<EquipmentOnboarding> held;
        engine::Ref<engine::Node> help;
        std::string text;
    } screens[] = {
        {belt->GetComponent<UtilityBeltPanel>()->equipmentOnboarding, belt->FindDeep("help"),
         "Items you pick up in a run can go into your belt. Fill it before you set out!"},
        {character->GetComponent<CharacterUpgradePanel>()->equipmentOnboarding, character->FindDeep("help"),
         "Each slot holds one piece: a weapon, a helmet, a vest, boots, a pet and an aura."},
    };
    for (const auto& [held, help, text] : screens) {
        // The copy of the screen holds its own copy of the pages, and the pages their own animator.
        ASSERT_TRUE(held) << text;
        EXPECT_EQ(held->Owner().name, "explained");
        ASSERT_TRUE(held->UI) << text;
        // Compares addresses, not names: the animator must sit on the very node that holds the
        // pages. A reference still pointing into another copy would have the same name but fail
        // here.
        EXPECT_EQ(&held->UI->Owner(), &held->Owner());
        EXPECT_FALSE(held->IsVisible());
        ASSERT_TRUE(help) << text;
        // The button's handler is called directly, so the test does not depend on where the button
        // lies on a screen that was merely instantiated.
        help->GetComponent<engine::Button>()->onClick.Invoke();
        Seconds(1);
        EXPECT_TRUE(held->IsVisible()) << text;
        auto label = held->slotsOnboardingObj->GetComponent<engine::UiText>();
        ASSERT_TRUE(label);
        EXPECT_EQ(label->text, text);
        // Two presses in the same frame, with no wait between them, must still go through the
        // second page and hide the explanation.
        held->OnContinue();
        held->OnContinue();
        Seconds(1);
        EXPECT_FALSE(held->IsVisible()) << text;
    }
}

}  // namespace
}  // namespace game
