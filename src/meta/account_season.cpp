// The account's battle-pass season: which calendar runs, the season generated for this account,
// its nodes, points and daily quests.
#include "account/account.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/util.h"
#include "engine/base/log.h"
#include "meta/battle_pass.h"
#include "services/analytics.h"

#include <algorithm>

namespace game {
namespace {

// Price in gems of one node, whatever the points still missing to reach it.
constexpr int SeasonNodePurchasePrice = 100;

// Holds a 64-bit sum within the range of int, so that a huge total stops at the limit instead of
// wrapping round.
int Clamp32(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

// The list is built on the first call and then shared by all accounts. Its first entry has two
// duties: it is the fallback of ActiveSeasonGenerator, and CurrentSeasonID casts it to
// SeasonGeneratorV1. Keep an entry of that type in front when adding others.
const std::vector<std::unique_ptr<IBPSeasonGenerator>>& UserAccount::SeasonGenerators() {
    static const auto generators = [] {
        engine::DateTime start(2021, 4, 5, engine::DateTimeKind::Utc);
        std::vector<std::unique_ptr<IBPSeasonGenerator>> list;
        list.push_back(
            std::make_unique<SeasonGeneratorV1>(0, start, engine::DateTime::MaxValue(), start, 0, 14));
        return list;
    }();
    return generators;
}

// Searches from the back, so a later entry wins over an earlier one. The first entry is returned
// without being asked whether it is active, which is why CheckSeason asks again.
const IBPSeasonGenerator& UserAccount::ActiveSeasonGenerator() {
    const auto& generators = SeasonGenerators();
    // The test runs before the decrement, so three generators are visited as 2, then 1, and index
    // 0 is left to the fallback. With a single generator the loop does not run.
    for (std::size_t i = generators.size(); i-- > 1;)
        if (generators[i]->IsActiveNow()) return *generators[i];
    return *generators.front();
}

int UserAccount::CurrentSeasonID(const engine::DateTime& utc) {
    // The cast is unchecked and holds only while the first generator is a SeasonGeneratorV1.
    return static_cast<const SeasonGeneratorV1&>(*SeasonGenerators().front()).SeasonIDAt(utc);
}

// Generates a season when none is held or the held one is no longer active, so even a plain read
// can replace it. Do not keep the returned pointer, or pointers into its nodes and quests, across
// a replacement.
BPSeason* UserAccount::CurrentSeason() {
    if (!generatedSeason || generatedSeason->Status() != BPStatus::Active) {
        const auto& generator = ActiveSeasonGenerator();
        generatedSeason = generator.GenerateSeason(*this, generator.CurrentSeasonID());
        // A new season has new nodes: without this there is no next node to buy after a new day,
        // and the old nodes would still be pointed at.
        RecheckSeasonNodes();
    }
    return generatedSeason.get();
}

// Answers -1 when there is no season.
int UserAccount::SeasonDay() {
    auto* season = CurrentSeason();
    return season ? season->CurrentDay() : -1;
}

int UserAccount::SeasonID() const {
    // The season that `CurrentSeason` holds or would generate now.
    return ActiveSeasonGenerator().CurrentSeasonID();
}

std::vector<DailyQuest>* UserAccount::DailyQuests() {
    auto* season = CurrentSeason();
    return season ? season->GetQuestsFor(season->CurrentDay()) : nullptr;
}

// Records the premium pass for the running season and saves the account at once. It takes no
// payment itself, and a refused call changes neither the flag nor the season ID.
bool UserAccount::MarkPremiumPurchased() {
    if (!SeasonActive()) {
        engine::LogError("[UDATA] No season active, can't buy premium!");
        return false;
    }
    if (HasPremiumForCurrentSeason()) {
        engine::LogError("[UDATA] Premium already purchased for this season!");
        return false;
    }
    PremiumSeasonPurchased = true;
    LastPremiumSeasonID = CurrentSeason()->ID;
    engine::LogInfo("[UDATA] Premium purchased for season #{}", LastPremiumSeasonID);
    Account::SaveMyAccount();
    return true;
}

// Works out the previous and next node from the season points. Run it after the points or the
// season change: the two node pointers point into the season's own node list and go stale with it.
void UserAccount::RecheckSeasonNodes() {
    if (!generatedSeason) {
        PreviousSeasonNode = nullptr;
        NextSeasonNode = nullptr;
        NextSeasonNodeID = -1;
        IsSeasonCompleted = false;
        return;
    }
    int current = ActiveSeasonGenerator().CurrentSeasonID();
    // Points earned in another season are dropped before the search, so they cannot unlock nodes
    // of this one.
    if (SeasonPointsID != current) {
        SeasonPoints = 0;
        SeasonPointsID = current;
    }
    auto& nodes = generatedSeason->Nodes;
    // Finds the first node that costs more than the points held, which relies on the nodes being
    // in ascending order. A node whose cost is met exactly counts as reached: with nodes at 100,
    // 250 and 450 and 250 points, the next node is the third.
    auto next = std::find_if(nodes.begin(), nodes.end(), [&](const BPNode& node) {
        return node.PointsRequiredCumulative > SeasonPoints;
    });
    // No node is left to reach. The previous pointer stays on the last node for display or
    // progress, while both IDs become -1; an empty node list also ends here, with a null pointer.
    if (next == nodes.end()) {
        PreviousSeasonNode = nodes.empty() ? nullptr : &nodes.back();
        NextSeasonNode = nullptr;
        NextSeasonNodeID = PreviousSeasonNodeID = -1;
        IsSeasonCompleted = true;
        return;
    }
    int k = static_cast<int>(next - nodes.begin());
    PreviousSeasonNode = k > 0 ? &nodes[static_cast<std::size_t>(k - 1)] : nullptr;
    // Before the first node is reached k is 0, which gives a null previous node and the ID -1.
    PreviousSeasonNodeID = k - 1;
    NextSeasonNode = &*next;
    NextSeasonNodeID = k;
    IsSeasonCompleted = false;
}

// Buys the next node with gems. Payment is the last condition, so a refusal for another reason
// costs nothing.
bool UserAccount::PurchaseSeasonNode() {
    if (!SeasonActive() || IsSeasonCompleted) return false;
    if ((*Wallet)[Currency::Gem()] < SeasonNodePurchasePrice || !NextSeasonNode) return false;
    if (SeasonPoints >= NextSeasonNode->PointsRequiredCumulative) return false;
    if (!Wallet->PayAmount(Currency::Gem(), SeasonNodePurchasePrice, "seasonNodePurchase")) return false;
    // Lifts the points to the node's threshold instead of adding to them: 180 points with the next
    // node at 250 become 250. This must precede the recheck, which moves NextSeasonNode on.
    SeasonPoints = NextSeasonNode->PointsRequiredCumulative;
    RecheckSeasonNodes();
    engine::LogInfo("[UDATA] Season node purchased, now at #{}", NextSeasonNodeID);
    return true;
}

// The share of the way from the previous node to the next, 0 until the first node is reached and 1
// once none is left. With the previous node at 250, 200 more required and 300 points, it is 50 /
// 200 = 0.25.
double UserAccount::CurrentNodeProgression() const {
    if (!PreviousSeasonNode) return 0;
    if (!NextSeasonNode) return 1;
    if (NextSeasonNode->PointsRequiredRelative == 0) return 1;
    return static_cast<double>(SeasonPoints - PreviousSeasonNode->PointsRequiredCumulative) /
           NextSeasonNode->PointsRequiredRelative;
}

// Expects one call per completion: the points are added on each call, while the signature is
// stored once.
void UserAccount::MarkQuestCompleted(const DailyQuest& quest) {
    int current = ActiveSeasonGenerator().CurrentSeasonID();
    if (SeasonPointsID != current) {
        SeasonPoints = 0;
        SeasonPointsID = current;
        engine::LogInfo("[PCHECK] Season points are stale, resetting");
    }
    // The sum is widened to 64 bits first, so it cannot overflow before it is clamped.
    SeasonPoints = Clamp32(static_cast<std::int64_t>(SeasonPoints) + quest.Points);
    auto signature = quest.Signature.ToJson();
    if (std::find(CompletedQuests.begin(), CompletedQuests.end(), signature) == CompletedQuests.end())
        CompletedQuests.push_back(std::move(signature));
    RecheckSeasonNodes();
}

// Looks at one quest a call and answers it only on the call that completes it; otherwise the
// answer is null.
DailyQuest* UserAccount::CheckOneDailyQuest(int kind) {
    if (!SeasonActive()) return nullptr;
    CheckForUpdates();
    auto* season = CurrentSeason();
    if (!season) return nullptr;
    auto* quests = season->GetQuestsFor(season->CurrentDay());
    if (!quests || quests->empty()) return nullptr;
    auto n = static_cast<int>(quests->size());
    // The round robin belongs to one day's list: a new season, day or list starts it afresh.
    if (dqSeason != season->ID || dqDay != season->CurrentDay() || static_cast<int>(dqState.size()) != n) {
        dqState.assign(static_cast<std::size_t>(n), false);
        dqRobin = 0;
        dqSeason = season->ID;
        dqDay = season->CurrentDay();
    }
    int q = dqRobin;
    // The turn moves on before the quest is judged, so one that is skipped cannot hold up the
    // others. Three quests are visited as 0, 1, 2, 0.
    dqRobin = (q + 1) % n;
    auto& quest = (*quests)[static_cast<std::size_t>(q)];
    // The quest must carry all the bits of the requested kind: a quest of kind 1 is skipped for a
    // request of 3, but a quest of kind 3 passes for 1.
    if (dqState[static_cast<std::size_t>(q)] || (quest.Kind & kind) != kind || quest.IsMarkedCompleted)
        return nullptr;
    quest.Check();
    // Quests already marked were dropped above, so a mark seen here was set during this check.
    if (!quest.IsMarkedCompleted) return nullptr;
    engine::LogInfo("[QUEST] COMPLETED: {}", quest.Title);
    dqState[static_cast<std::size_t>(q)] = true;
    if (season->IsCompleted()) AnalyticsManager::EV_SeasonCompleted(*season);
    AnalyticsManager::EV_GameplayQuestCompleted(quest);
    return &quest;
}

// Brings the held season and the points in line with the calendar: drops both when no season runs,
// replaces a season with another ID, then resets points left from another season.
void UserAccount::CheckSeason() {
    const auto& generator = ActiveSeasonGenerator();
    if (!generator.IsActiveNow()) {
        if (generatedSeason) {
            engine::LogInfo("[PCHECK] Season over! No new ones at this moment");
            generatedSeason.reset();
        }
        SeasonPoints = 0;
        SeasonPointsID = -1;
        // Clears the node pointers into the season just dropped. Without a season the recheck
        // returns early, so the -1 above stays.
        RecheckSeasonNodes();
        return;
    }
    int current = generator.CurrentSeasonID();
    if (!generatedSeason || generatedSeason->ID != current) {
        if (generatedSeason)
            engine::LogInfo("[PCHECK] Season changed! Generating season #{}", current);
        else
            engine::LogInfo("[PCHECK] Season wasn't present. Generating season #{}", current);
        generatedSeason = generator.GenerateSeason(*this, current);
        RecheckSeasonNodes();
    }
    // After a new season the recheck has already updated this ID, so the branch serves the case
    // where the season was right but the points were old.
    if (SeasonPointsID != current) {
        SeasonPoints = 0;
        SeasonPointsID = current;
        RecheckSeasonNodes();
        engine::LogInfo("[PCHECK] Season points are stale, resetting");
    }
}

void AnalyticsManager::EV_SeasonCompleted(const BPSeason& season) {
    Report("SeasonCompleted", {{"season", season.ID}});
}

// The session field is null when no SessionFields callback is set, so the event can also be
// reported without one.
void AnalyticsManager::EV_GameplayQuestCompleted(const DailyQuest& quest) {
    Report("GameplayQuestCompleted",
           {{"quest", quest.Title},
            {"season", quest.Signature.Season},
            {"day", quest.Signature.Day},
            {"points", quest.Points},
            {"session", SessionFields ? SessionFields(SessionOf::Played) : nullptr}});
}

}  // namespace game
