/*
 * Checks the season pass and what runs on the same clock: daily quests, energy, the daily chest
 * and the premium side. Counters complete quests, a round robin finds the completed ones and turns
 * them into season points, and the points decide which nodes are reached and claimable. Seasons
 * and quests follow from the date, so tests move the fixture's clock and then ask the account
 * again. Relaunching shows what survives in the saved account.
 */
#include "meta/battle_pass.h"
#include "../account/account_fixture.h"
#include "core/data/data_manager.h"
#include "services/analytics.h"

namespace {

using game::Account;
using game::DailyQuest;

/// An account in the season of the fixture's day, with the built-in ten nodes of 100 points.
class SeasonPass : public test::AccountTest {
protected:
    // Looked up on each call, so that after a relaunch a test gets the account now loaded instead
    // of holding on to the earlier one.
    game::UserAccount& Player() { return Account::MyAccount(); }

    /// Meets the condition of every quest in the pool, through the lifetime counters.
    void MeetEveryQuest() {
        // The amounts are added to the counters. They have to cover the goal of each quest that
        // the pool can draw, since the tests don't know which three the day brings; a new quest
        // kind needs its counter here.
        auto& counters = Player().Counters();
        counters.IncrementIntCounter("kills.normal.graveyard.zombie", 300);
        counters.IncrementIntCounter("sessions.count", 2);
        counters.IncrementIntCounter("meta.talentUpgrades.upgrade_damage", 1);
        counters.IncrementIntCounter("meta.dailyRewards.claim", 1);
        counters.IncrementIntCounter("wallet.dukat.spent", 500);
        counters.IncrementIntCounter("wallet.energy.spent", 30);
    }

    /// Runs the round robin as the game does, gameplay and metagame checks in turn, and answers
    /// the titles completed.
    std::vector<std::string> CheckRounds(int calls) {
        std::vector<std::string> completed;
        // Even calls check gameplay and odd ones metagame, so 12 calls make six of each, enough to
        // find all three quests of a day.
        for (int i = 0; i < calls; ++i) {
            int kind = i % 2 ? DailyQuest::Metagame : DailyQuest::Gameplay;
            if (auto* quest = Player().CheckOneDailyQuest(kind)) completed.push_back(quest->Title);
        }
        return completed;
    }
};

TEST_F(SeasonPass, ASeasonAlwaysRunsWithNodesFromTheTables) {
    auto& account = Player();
    auto* season = account.CurrentSeason();
    ASSERT_TRUE(season);
    EXPECT_EQ(season->ID, game::UserAccount::CurrentSeasonID(engine::DateTime::UtcNow()));
    EXPECT_EQ(account.SeasonPointsID, season->ID);
    EXPECT_EQ(season->Status(), game::BPStatus::Active);
    // The number of nodes comes from the rewards table, so adding a row there changes this count
    // and the totals used below.
    EXPECT_EQ(season->NodeCount(), game::DataManager::GetTable("v1_battlepass-rewards-free").RowCount());
    EXPECT_EQ(season->NodeCount(), 30);
    // Node indices start at zero and each node takes 100 points, so node 3 is reached at (3 + 1) *
    // 100 = 400.
    EXPECT_EQ(season->Nodes[3].PointsRequiredCumulative, 400);
    ASSERT_EQ(season->Nodes[1].BasicRewards.size(), 1u);
    EXPECT_EQ(season->Nodes[1].BasicRewards[0].GiftType, game::GiftItem::Type::Currency);
    EXPECT_EQ(season->Nodes[1].PremiumRewards[0].GiftType, game::GiftItem::Type::Currency);
    // Node 2 gives medkits, and cards of the weapon that the account started with.
    EXPECT_EQ(season->Nodes[2].BasicRewards[0].GiftType, game::GiftItem::Type::Item);
    EXPECT_EQ(season->Nodes[2].PremiumRewards[0].GiftType, game::GiftItem::Type::EquipmentCard);
    EXPECT_EQ(season->Nodes[2].PremiumRewards[0].TagData, account.FirstWeaponKey);
    EXPECT_EQ(account.NextSeasonNodeID, 0);
    EXPECT_GE(account.SeasonDay(), 0);
    // A season lasts 14 days, numbered 0 to 13.
    EXPECT_LT(account.SeasonDay(), 14);
}

TEST_F(SeasonPass, NodesFollowThePoints) {
    // Progression is the share of the way from the previous node to the next: at 150 points it is
    // (150 - 100) / 100 = 0.5. Before the first node it stays at 0, even with 99 points. From
    // 3000, the last of 30 nodes, both indices are -1 and the progression is 1.
    const struct {
        int points;
        int previous, next;
        bool completed;
        double progression;
    } cases[] = {{0, -1, 0, false, 0},    {99, -1, 0, false, 0},       {100, 0, 1, false, 0},
                 {150, 0, 1, false, 0.5}, {2999, 28, 29, false, 0.99}, {3000, -1, -1, true, 1},
                 {5000, -1, -1, true, 1}};
    auto& account = Player();
    for (const auto& c : cases) {
        account.SeasonPoints = c.points;
        // Writing the points doesn't move the node indices; the recheck derives them.
        account.RecheckSeasonNodes();
        EXPECT_EQ(account.PreviousSeasonNodeID, c.previous) << c.points;
        EXPECT_EQ(account.NextSeasonNodeID, c.next) << c.points;
        EXPECT_EQ(account.IsSeasonCompleted, c.completed) << c.points;
        EXPECT_NEAR(account.CurrentNodeProgression(), c.progression, 1e-9) << c.points;
    }
    EXPECT_TRUE(account.CurrentSeason()->IsCompleted());
}

TEST_F(SeasonPass, ANodeIsBoughtForOneHundredGems) {
    auto& account = Player();
    account.Wallet->UpdateAmount(game::Currency::Gem(), 99, false);
    account.SeasonPoints = 30;
    // With 99 gems the purchase is refused and must leave the points as they were.
    EXPECT_FALSE(account.PurchaseSeasonNode());
    EXPECT_EQ(account.SeasonPoints, 30);
    account.Wallet->AddAmount(game::Currency::Gem(), 1, "test");
    ASSERT_TRUE(account.PurchaseSeasonNode());
    // A purchase lifts the points to the next node's threshold instead of adding a full node: 30
    // becomes 100, not 130. The price is the same 100 gems however close the node was.
    EXPECT_EQ(account.SeasonPoints, 100);
    // The purchase updates the node indices itself, with no recheck by the caller.
    EXPECT_EQ(account.NextSeasonNodeID, 1);
    EXPECT_EQ((*account.Wallet)[game::Currency::Gem()], 0);
}

TEST_F(SeasonPass, ANewSeasonStartsFromZeroAndCanBeBoughtInAtOnce) {
    auto& account = Player();
    // Kept before the clock moves, because asking for the season afterwards replaces it.
    int first = account.CurrentSeason()->ID;
    account.SeasonPoints = 450;
    account.RecheckSeasonNodes();
    // Fourteen days is a whole season, so this lands in the very next one from whichever day the
    // fixture starts on.
    Advance(engine::TimeSpan(14, 0, 0, 0));
    // The held season is over: asking for the season makes the next one, with its nodes known.
    ASSERT_EQ(account.CurrentSeason()->ID, first + 1);
    // Points belong to their season, and the 450 are not carried over.
    EXPECT_EQ(account.SeasonPoints, 0);
    EXPECT_EQ(account.NextSeasonNodeID, 0);
    account.Wallet->AddAmount(game::Currency::Gem(), 100, "test");
    EXPECT_TRUE(account.PurchaseSeasonNode());
}

TEST_F(SeasonPass, NodeRewardsAreClaimedOnceAndThePremiumSideNeedsThePass) {
    auto& account = Player();
    auto& node = account.CurrentSeason()->Nodes[0];
    using State = game::BPRewardState;
    EXPECT_EQ(node.BasicRewardState(), State::Locked);
    // No recheck is needed here: a reward's state is worked out from the current points.
    account.SeasonPoints = 100;
    EXPECT_EQ(node.BasicRewardState(), State::AvailableToClaim);
    // The points suffice for the premium side too, but without the pass it is paywalled instead of
    // locked.
    EXPECT_EQ(node.PremiumRewardState(), State::Paywalled);
    int gems = (*account.Wallet)[game::Currency::Gem()];
    ASSERT_TRUE(node.ClaimBasicReward());
    EXPECT_EQ((*account.Wallet)[game::Currency::Gem()], gems + node.BasicRewards[0].Quantity);
    EXPECT_EQ(node.BasicRewardState(), State::Claimed);
    {
        // The first claim is refused because the reward is taken, the second because the pass is
        // missing. The block ends this guard before the next one, which expects a different
        // message.
        test::ExpectLoggedError refused("Can't claim");
        EXPECT_FALSE(node.ClaimBasicReward());
        EXPECT_FALSE(node.ClaimPremiumReward());
    }
    ASSERT_TRUE(account.MarkPremiumPurchased());
    // Buying the pass opens premium rewards of nodes already reached, without earning the points
    // again.
    EXPECT_EQ(node.PremiumRewardState(), State::AvailableToClaim);
    test::ExpectLoggedError twice("Premium already purchased");
    EXPECT_FALSE(account.MarkPremiumPurchased());
}

TEST_F(SeasonPass, TheQuestsOfADayFollowFromSeasonAndDayAlone) {
    // Takes a pointer so that it serves both the account's list and one generated locally. The
    // signature's quest number is added because a title alone might not tell two quests apart.
    auto titles = [](std::vector<DailyQuest>* quests) {
        std::vector<std::string> list;
        for (const auto& quest : *quests)
            list.push_back(quest.Title + "/" + std::to_string(quest.Signature.Quest));
        return list;
    };
    auto today = titles(Player().DailyQuests());
    EXPECT_EQ(today.size(), 3u);
    // The list must come out the same after a reload, or a player could change the day's quests by
    // restarting.
    Relaunch();
    EXPECT_EQ(titles(Player().DailyQuests()), today);
    // Calls the generator directly with the same season and day, so equality here doesn't depend
    // on a list the account holds.
    auto other = game::SeasonGeneratorV1::GenerateQuests(Player(), Player().SeasonID(), Player().SeasonDay());
    EXPECT_EQ(titles(&other), today);
}

TEST_F(SeasonPass, ACompletedQuestPaysOnceAndStaysCompletedAfterARelaunch) {
    MeetEveryQuest();
    auto completed = CheckRounds(12);
    EXPECT_EQ(completed.size(), 3u);
    auto& account = Player();
    int points = 0;
    for (const auto& quest : *account.DailyQuests())
        points += quest.Points;
    // The points start at zero, so they equal the sum of the three quests only if each was paid
    // once.
    EXPECT_EQ(account.SeasonPoints, points);
    EXPECT_EQ(account.CompletedQuests.size(), 3u);
    // Saved so that the relaunched account has the points and the completed signatures to load.
    ASSERT_TRUE(Account::SaveMyAccount());

    Relaunch();
    // Recognised by signature: shown as completed again, but paid and recorded only once.
    CheckRounds(12);
    // The lifetime counters still meet the conditions after loading, so only the stored signatures
    // keep the quests from paying again.
    EXPECT_EQ(Player().SeasonPoints, points);
    EXPECT_EQ(Player().CompletedQuests.size(), 3u);
    for (auto& quest : *Player().DailyQuests())
        EXPECT_TRUE(quest.IsCompleted()) << quest.Title;
}

TEST_F(SeasonPass, AMetagameCheckSkipsGameplayQuestsAndMovesOn) {
    MeetEveryQuest();
    auto& quests = *Player().DailyQuests();
    std::vector<std::string> metagame;
    // The kind is a set of bits, so it is tested with a mask and not for equality.
    for (const auto& quest : quests)
        if (quest.Kind & DailyQuest::Metagame) metagame.push_back(quest.Title);
    std::vector<std::string> completed;
    // One call per quest must be enough: a gameplay quest passed over may not hold up the
    // position, and the metagame ones come in list order.
    for (std::size_t i = 0; i < quests.size(); ++i)
        if (auto* quest = Player().CheckOneDailyQuest(DailyQuest::Metagame))
            completed.push_back(quest->Title);
    EXPECT_EQ(completed, metagame);
}

TEST_F(SeasonPass, TheQuestThatCompletesTheSeasonReportsBothAndNamesNoRunOutsideOne) {
    auto& account = Player();
    // One point short of the last node, so whichever quest completes first also completes the
    // season.
    account.SeasonPoints = account.CurrentSeason()->Nodes.back().PointsRequiredCumulative - 1;
    account.RecheckSeasonNodes();
    ASSERT_FALSE(account.CurrentSeason()->IsCompleted());
    // Drops earlier reports, so those read below come from the quests completed next.
    game::AnalyticsManager::Clear();
    MeetEveryQuest();
    const auto completed = CheckRounds(12);
    ASSERT_EQ(completed.size(), 3u);
    EXPECT_TRUE(account.CurrentSeason()->IsCompleted());
    std::vector<std::string> reported;
    int seasons = 0;
    for (const auto& report : game::AnalyticsManager::RecentReports()) {
        if (report["event"] == "GameplayQuestCompleted") {
            reported.push_back(report["quest"]);
            // The key must be present and hold null; a missing key is not accepted as meaning no
            // run.
            EXPECT_TRUE(report.contains("session") && report["session"].is_null()) << report;
            EXPECT_EQ(report["season"], account.CurrentSeason()->ID);
        }
        if (report["event"] == "SeasonCompleted") {
            EXPECT_EQ(report["season"], account.CurrentSeason()->ID);
            // The first quest reaches the last node, and reports it before itself.
            if (seasons++ == 0) EXPECT_TRUE(reported.empty());
        }
    }
    // The order matters as well: the reports have to follow the order in which the round robin
    // completed the quests.
    EXPECT_EQ(reported, completed);
    // Later quests may report the finished season again, so one report is the minimum and not the
    // exact number.
    EXPECT_GE(seasons, 1);
}

TEST_F(SeasonPass, TheRoundRobinStartsAfreshOnANewDay) {
    MeetEveryQuest();
    ASSERT_EQ(CheckRounds(12).size(), 3u);
    Advance(engine::TimeSpan(1, 0, 0, 0));
    Player().CheckForUpdates();
    // The day's counters start again; yesterday's positions must not block today's quests.
    MeetEveryQuest();
    // Three completions again show that both the quests and the round robin's memory belong to the
    // day.
    EXPECT_EQ(CheckRounds(12).size(), 3u);
}

TEST_F(SeasonPass, TheClockCountsEnergyAndTheDailyChest) {
    auto& account = Player();
    // Zero or less means the daily chest can be opened already.
    EXPECT_LE(account.GetDailyTimeLeft().Ticks(), 0);
    // With energy full there is nothing to wait for, which is told by the minimum value and not by
    // zero.
    EXPECT_EQ(account.GetTimeLeft(0), engine::TimeSpan::MinValue());
    ASSERT_TRUE(account.Wallet->PayAmount(game::Currency::Energy(), 10, "test"));
    // Ten missing energy take 50 minutes, so one comes back every five.
    EXPECT_EQ(account.GetTimeLeft(0), engine::TimeSpan::FromMinutes(50));
    Advance(engine::TimeSpan::FromMinutes(12));
    account.CheckForUpdates();
    // Only whole units are added: 12 minutes bring two, and 40 + 2 = 42.
    EXPECT_EQ((*account.Wallet)[game::Currency::Energy()], 42);
    EXPECT_EQ(account.GetTimeLeft(10), engine::TimeSpan::FromMinutes(50));
    account.ResetDailyChestInterval();
    EXPECT_EQ(account.GetDailyTimeLeft(), engine::TimeSpan::FromMinutes(1440));
}

}  // namespace

namespace {

TEST_F(SeasonPass, ASeasonPassGiftBuysThePremiumSideOnce) {
    game::GiftItem pass(game::GiftItem::Type::SeasonPass, "", 1);
    // The check only asks whether the claim would work; the next line shows that it grants
    // nothing.
    EXPECT_EQ(pass.CheckWith(Player()), game::GiftItem::ClaimStatus::OK);
    EXPECT_FALSE(Player().HasPremiumForCurrentSeason());
    EXPECT_EQ(pass.ClaimTo(Player()), game::GiftItem::ClaimStatus::OK);
    EXPECT_TRUE(Player().HasPremiumForCurrentSeason());
    // Owning the pass closes the purchase, so it can't be bought a second time in the season.
    EXPECT_FALSE(Player().CanPurchasePremiumSeason());
    Relaunch();
    EXPECT_TRUE(Player().HasPremiumForCurrentSeason()) << "the claim saves";
    Advance(engine::TimeSpan(14, 0, 0, 0));
    EXPECT_FALSE(Player().HasPremiumForCurrentSeason());
    // Premium is tied to a season's ID. The new season has none, while the past one still answers
    // yes.
    EXPECT_TRUE(Player().HasPremiumForSeason(Player().LastPremiumSeasonID));
}

TEST_F(SeasonPass, TheSubscriptionOfferWaitsForTheHomeBaseTutorial) {
    auto& account = Player();
    EXPECT_TRUE(account.SubscriptionOfferAvailabe);
    // The offer being available is not enough; the tutorial flag holds it back.
    EXPECT_FALSE(account.CheckForSubscriptionOffer());
    EXPECT_EQ(account.UserInfoData["BaseFTUE"], "false");
    // The flag is kept as text, and the capital letter is accepted although the stored default is
    // in lower case.
    account.UserInfoData["BaseFTUE"] = "True";
    EXPECT_TRUE(account.CheckForSubscriptionOffer());
}

}  // namespace
