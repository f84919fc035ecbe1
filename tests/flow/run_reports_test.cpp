/*
 * Checks which analytics reports a run and the screens around it send, and what those reports
 * hold. The tests go through Sent, which empties the static report list of AnalyticsManager, runs
 * one send and returns what the list holds afterwards, so an asserted count covers that send
 * alone. The fixture gives each test a run warped to stage 2 and a tracker started on it. Consent
 * and the report list outlive a test, so SetUp and TearDown both reset them; the last test relies
 * on this because it switches consent off and on.
 */
#include "account/account.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/items.h"
#include "flow/flow_fixture.h"
#include "services/analytics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace game {
namespace {

using Report = nlohmann::ordered_json;

class RunReportsTest : public test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        AnalyticsManager::SetFolder({});
        // Consent has to be on before a test sends anything, since nothing is recorded without it.
        AnalyticsManager::SetConsent(true);
        AnalyticsManager::Clear();
        run = WarpedRun(2);
        // The tracker is started on the run, so the run has to exist first.
        tracker = SessionTracker::Start(*run);
    }
    // GoogleTest also calls this after a failed ASSERT, so a test that stops while consent is
    // refused does not silence the tests that follow. The base is torn down last, the reverse of
    // SetUp.
    void TearDown() override {
        AnalyticsManager::SetConsent(true);
        AnalyticsManager::Clear();
        FlowTest::TearDown();
    }
    // Clearing first drops whatever SetUp or an earlier send reported. One call may bring several
    // reports, and they come back in the order they were made: a revive for 30 gems gives the
    // revive at index 0 and the spending at index 1.
    std::vector<Report> Sent(const std::function<void()>& send) {
        AnalyticsManager::Clear();
        send();
        return AnalyticsManager::RecentReports();
    }

    std::shared_ptr<PlaySession> run;
    std::shared_ptr<SessionTracker> tracker;
};

struct Case {
    const char* event;
    // Gets the tracker as a raw pointer because the session start needs one; the other rows ignore
    // it.
    std::function<void(PlaySession&, SessionTracker*)> send;
    Report fields;  // what the report holds besides the run's fields
    // True when the event must send nothing while the run's IsCheating is set. GameOver and
    // PauseMenu have false here and must report in both passes.
    bool honestOnly;
};

TEST_F(RunReportsTest, EachReportOfARunCarriesItsFieldsAndCheatingRunsSendOnlyTheirOwn) {
    // Has to outlive the table, since the Kiosk and PerkPick rows capture it by reference and run
    // later, inside the loop. The reports join its entries with a comma and no space:
    // "regen_1,scavenger".
    const std::vector<std::string> offer{"regen_1", "scavenger"};
    const Case cases[] = {
        {"GameSessionStart", [](auto& s, auto* t) { AnalyticsManager::EV_GameSessionStart(s, t); }, {}, true},
        {"StageStart", [](auto& s, auto*) { AnalyticsManager::EV_StageStart(nullptr, s); }, {}, true},
        {"StageComplete",
         [](auto& s, auto*) { AnalyticsManager::EV_StageComplete(nullptr, s, false); },
         {{"completed", false}},
         true},
        {"Revive",
         [](auto& s, auto*) { AnalyticsManager::EV_Revive(nullptr, s, 0, ReviveType::INJECTION); },
         {{"gemPrice", 0}, {"type", "INJECTION"}},
         true},
        {"Kiosk",
         [&](auto& s, auto*) {
             // The single true among the flags is the one expected back as via_ad. The 12.5 is not
             // checked by this row.
             AnalyticsManager::EV_Kiosk(nullptr, s, "perk_shop", {"regen_1"}, offer, true, false, false,
                                        12.5f, false);
         },
         {{"type", "perk_shop"}, {"purchased", "regen_1"}, {"items", "regen_1,scavenger"}, {"via_ad", true}},
         true},
        {"PerkPick",
         [&](auto& s, auto*) {
             // The whole offer is passed as the declined perks, and the report repeats it as
             // given: the chosen regen_1 is expected under "declined" too, not filtered out.
             AnalyticsManager::EV_PerkPick(nullptr, s, "regen_1", &offer, nullptr, false, "free", false);
         },
         {{"chosen", "regen_1"},
          {"declined", "regen_1,scavenger"},
          {"rerolled", ""},
          {"transaction", "free"}},
         true},
        {"PowerupUse",
         [](auto& s, auto*) { AnalyticsManager::EV_PowerupUse(nullptr, s, "frag-grenade", "chest", 2); },
         {{"powerup", "frag-grenade"}, {"source", "chest"}, {"usages_left", 2}},
         true},
        {"PlayerPickup",
         [](auto& s, auto*) { AnalyticsManager::EV_PlayerPickup(nullptr, s, "chest_key", "gold"); },
         {{"kind", "chest_key"}, {"id", "gold"}},
         true},
        {"GameDrop",
         [](auto& s, auto*) { AnalyticsManager::EV_GameDrop(nullptr, s, "health", "25"); },
         {{"drop_type", "health"}, {"drop_id", "25"}},
         true},
        {"GameOver", [](auto& s, auto*) { AnalyticsManager::EV_GameOver(nullptr, s); }, {}, false},
        {"PauseMenu",
         [](auto& s, auto*) { AnalyticsManager::EV_PauseMenu(nullptr, s, "then"); },
         {{"menu_shown", "then"}},
         false},
    };
    // The same run serves both passes, the honest one first, so a row that sends nothing when
    // cheating has already been seen to send its report when honest.
    for (const bool cheating : {false, true}) {
        run->IsCheating = cheating;
        for (const auto& each : cases) {
            const auto reports = Sent([&] { each.send(*run, tracker.get()); });
            // An EXPECT and a continue, so that one wrongly sent event does not hide the results
            // of the rows after it.
            if (cheating && each.honestOnly) {
                EXPECT_TRUE(reports.empty()) << each.event << " of a cheating run";
                continue;
            }
            // This must be an ASSERT, because reports[0] is read next and an empty list has no
            // first element.
            ASSERT_EQ(reports.size(), 1u) << each.event << (cheating ? " of a cheating run" : "");
            const Report& report = reports[0];
            EXPECT_EQ(report["event"], each.event);
            EXPECT_EQ(report["signature"], run->Signature()) << each.event;
            // World and stage follow from WarpedRun(2) in SetUp; changing the warp there means
            // changing these two values.
            EXPECT_EQ(report["world"], "realistic-warped") << each.event;
            EXPECT_EQ(report["stage"], 2) << each.event;
            // Only the listed fields are compared, so a report may hold more without failing. A
            // row with {} holds a null JSON value, whose items() yields nothing, and so checks
            // just the event, signature, world and stage.
            for (const auto& [key, value] : each.fields.items())
                EXPECT_EQ(report[key], value) << each.event << "." << key;
        }
    }
}

TEST_F(RunReportsTest, TheRunsStartAndEndNeedATrackerAndTheEndReportsTheInventory) {
    // Without a tracker both the start and the end of a run are dropped whole, with no partial
    // report.
    EXPECT_TRUE(Sent([&] { AnalyticsManager::EV_GameSessionStart(*run, nullptr); }).empty());
    EXPECT_TRUE(Sent([&] { AnalyticsManager::EV_GameSessionEnd(*run, nullptr); }).empty());
    // Set before the end is sent, because the inventory report lists the perks the run holds at
    // that moment.
    run->ActivePerks = {"regen_1"};
    const auto ended = Sent([&] { AnalyticsManager::EV_GameSessionEnd(*run, tracker.get()); });
    // The end of a run makes two reports in a fixed order, the end itself and then the inventory.
    ASSERT_EQ(ended.size(), 2u);
    EXPECT_EQ(ended[0]["event"], "GameSessionEnd");
    EXPECT_EQ(ended[1]["event"], "Inventory");
    EXPECT_EQ(ended[1]["perks"], Report::array({"regen_1"}));
}

TEST_F(RunReportsTest, PaidRevivesAndTheWorldEndExchangeAlsoReportTheirGems) {
    // The price of 30 must turn up as the amount of a second report. The ad revive further down
    // has price 0 and makes one report. Both the price and the type differ between the two calls,
    // so this test does not tell which of them decides on the second report.
    const auto revived = Sent([&] { AnalyticsManager::EV_Revive(nullptr, *run, 30, ReviveType::GEM); });
    ASSERT_EQ(revived.size(), 2u);
    EXPECT_EQ(revived[0]["type"], "GEM");
    EXPECT_EQ(revived[1]["event"], "SpendCurrency");
    EXPECT_EQ(revived[1]["amount"], 30);
    EXPECT_EQ(revived[1]["currency"], Currency::Gem().Key);
    EXPECT_EQ(revived[1]["placement"], "Gameplay");
    const auto watched = Sent([&] { AnalyticsManager::EV_Revive(nullptr, *run, 0, ReviveType::AD); });
    ASSERT_EQ(watched.size(), 1u);
    EXPECT_EQ(watched[0]["type"], "AD");

    // The 400 belongs to the exchange's own report as dukats, and the 12 to the EarnCurrency
    // report as its amount, so swapping the two arguments would fail here.
    const auto exchanged = Sent([&] { AnalyticsManager::EV_WorldEndExchange(nullptr, *run, 400, 12); });
    ASSERT_EQ(exchanged.size(), 2u);
    EXPECT_EQ(exchanged[0]["dukats"], 400);
    EXPECT_EQ(exchanged[1]["event"], "EarnCurrency");
    EXPECT_EQ(exchanged[1]["item"], "END_CONVERSION");
    EXPECT_EQ(exchanged[1]["placement"], "WorldEnd");
    EXPECT_EQ(exchanged[1]["amount"], 12);
}

TEST_F(RunReportsTest, GemsPaidBesideAShopOrForAWeaponAreAlsoReportedAsSpent) {
    struct Spending {
        const char* event;
        std::function<void()> send;
        const char* placement;
        const char* item;
    };
    // For the exchange the item is the shop's name and the gem price joined: "perk_shop" and 5
    // give "perk_shop_5". Both rows cost 5 gems, which lets the loop check one amount for both.
    // The weapon is bought without a run, hence the lambda that captures nothing and a placement
    // other than "Gameplay".
    const Spending spendings[] = {
        {"ShopSideExchange",
         [&] { AnalyticsManager::EV_ShopSideExchange(nullptr, *run, "perk_shop", 5, 250); }, "Gameplay",
         "perk_shop_5"},
        {"WeaponBuy", [] { AnalyticsManager::EV_WeaponBuy("tesla", 5); }, "EquipmentShop", "tesla"},
    };
    for (const auto& each : spendings) {
        const auto reports = Sent(each.send);
        ASSERT_EQ(reports.size(), 2u) << each.event;
        EXPECT_EQ(reports[0]["event"], each.event);
        EXPECT_EQ(reports[1]["event"], "SpendCurrency") << each.event;
        EXPECT_EQ(reports[1]["currency"], Currency::Gem().Key) << each.event;
        EXPECT_EQ(reports[1]["amount"], 5) << each.event;
        EXPECT_EQ(reports[1]["placement"], each.placement) << each.event;
        EXPECT_EQ(reports[1]["item"], each.item) << each.event;
    }
    // A cheating run reports no exchange.
    run->IsCheating = true;
    EXPECT_TRUE(
        Sent([&] { AnalyticsManager::EV_ShopSideExchange(nullptr, *run, "perk_shop", 5, 250); }).empty());
}

TEST_F(RunReportsTest, ABeltItemUseCarriesThePlayersHealthAndWhenTheBeltLastOpenedAndClosed) {
    GameItem item;
    item.id = "medkit";
    const auto reports = Sent([&] { AnalyticsManager::EV_ItemUse(item, *run, 0.25f, 12.5f, -1); });
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0]["event"], "ItemUse");
    EXPECT_EQ(reports[0]["item"], "medkit");
    EXPECT_EQ(reports[0]["signature"], run->Signature());
    // 0.25 and 12.5 have exact binary forms, so the floats passed in equal these double literals.
    // A value such as 0.1f would not equal 0.1 once widened.
    EXPECT_EQ(reports[0]["health"], 0.25);
    EXPECT_EQ(reports[0]["belt_opened_time"], 12.5);
    EXPECT_EQ(reports[0]["belt_closed_time"], -1);
}

TEST_F(RunReportsTest, TheHomeScreensAndTheWorldsEndsReportWhatTheyWereAsked) {
    struct Screen {
        const char* event;
        std::function<void()> send;
        Report fields;
    };
    // World ids count from zero, so the first, fourth and sixth worlds are 0, 3 and 5. The
    // WeaponEquip row reads the account's gems, signature and level while the table is being
    // built, before any send, so a row that changed the account would make those expectations
    // stale.
    const Screen screens[] = {
        {"daily_reward_claimed",
         [] { AnalyticsManager::EV_DailyRewardClaimed("gems", 30); },
         {{"item", "gems"}, {"amount", 30}}},
        {"CharacterUpgrade",
         [] { AnalyticsManager::EV_CharacterUpgrade("blade", 2, 7); },
         {{"equipment", "blade"}, {"equipment_level", 2}, {"leftover_equipment_cards", 7}}},
        {"BeltPanel",
         [] { AnalyticsManager::EV_BeltPanel("then", "medkit", "1"); },
         {{"arrivalTime", "then"}, {"firstEquippedItem", "medkit"}, {"boughtSlots", "1"}}},
        {"talent_reroll",
         [] { AnalyticsManager::EV_TalentReroll("toughness", 0, true); },
         {{"talent", "toughness"}, {"price", 0}, {"ad", true}}},
        {"WeaponEquip",
         [] { AnalyticsManager::EV_WeaponEquip("tesla"); },
         {{"weapon", "tesla"},
          {"gems", (*Account::MyAccount().Wallet)[Currency::Gem()]},
          {"signature", Account::MyAccount().ProgressionSignature()},
          {"talent_level", Account::MyAccount().PlayerUpgradeLevel()}}},
        {"FirstWorldCompleted", [] { AnalyticsManager::EV_FirstWorldCompleted(); }, {{"worldID", 0}}},
        {"FourthWorldCompleted", [] { AnalyticsManager::EV_FourthWorldCompleted(); }, {{"worldID", 3}}},
        {"SixthWorldCompleted", [] { AnalyticsManager::EV_SixthWorldCompleted(); }, {{"worldID", 5}}},
    };
    for (const auto& each : screens) {
        const auto reports = Sent(each.send);
        ASSERT_EQ(reports.size(), 1u) << each.event;
        EXPECT_EQ(reports[0]["event"], each.event);
        for (const auto& [key, value] : each.fields.items())
            EXPECT_EQ(reports[0][key], value) << each.event << "." << key;
    }
}

TEST_F(RunReportsTest, NothingIsWrittenAfterTheConsentIsRefused) {
    // A mix of calls with and without a run or an account, so that the refusal is seen to hold for
    // more than the reports of a run.
    const std::function<void()> sends[] = {
        [&] { AnalyticsManager::EV_StageStart(nullptr, *run); },
        [] { AnalyticsManager::EV_LoadingScreen("loading_screen"); },
        [] { AnalyticsManager::EV_SixthWorldCompleted(); },
        [] { AnalyticsManager::EV_SpinWheel("", true, 3, ""); },
        [] { AnalyticsManager::EV_HomebaseLeft(&Account::MyAccount(), 12); },
    };
    // Shows first that each call makes exactly one report under consent; otherwise the empty
    // results after the refusal would prove nothing.
    for (const auto& send : sends)
        EXPECT_EQ(Sent(send).size(), 1u);
    AnalyticsManager::EV_GDPRValidated(false);
    for (const auto& send : sends)
        EXPECT_TRUE(Sent(send).empty());
    EXPECT_EQ(Sent([] { AnalyticsManager::EV_LoadingScreen("lock_and_loading"); }).size(), 0u);
    AnalyticsManager::EV_GDPRValidated(true);
    // Just one report comes back after consent returns, so those attempted in between are dropped
    // rather than kept and delivered late.
    const auto again = Sent([] { AnalyticsManager::EV_LoadingScreen("lock_and_loading"); });
    ASSERT_EQ(again.size(), 1u);
    EXPECT_EQ(again[0]["Type"], "lock_and_loading");
}

}  // namespace
}  // namespace game
