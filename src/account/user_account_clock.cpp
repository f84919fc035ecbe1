// The account's clock: the periodic update in fixed steps, the daily reset, the daily-chest
// timer, the season of the moment with its nodes and premium pass, and the daily quests.
#include "account/account.h"
#include "account/ad_rules.h"
#include "account/user_account.h"
#include "core/util.h"
#include "engine/base/log.h"
#include "meta/battle_pass.h"
#include "services/analytics.h"
#include "services/outside_services.h"

namespace game {
namespace {

int Clamp32(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

constexpr int SeasonNodePurchasePrice = 100;
constexpr const char* SubscriptionProduct = "subscription";

}  // namespace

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

const IBPSeasonGenerator& UserAccount::ActiveSeasonGenerator() {
    const auto& generators = SeasonGenerators();
    for (std::size_t i = generators.size(); i-- > 1;)
        if (generators[i]->IsActiveNow()) return *generators[i];
    return *generators.front();
}

int UserAccount::CurrentSeasonID(const engine::DateTime& utc) {
    return static_cast<const SeasonGeneratorV1&>(*SeasonGenerators().front()).SeasonIDAt(utc);
}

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

void UserAccount::RecheckSeasonNodes() {
    if (!generatedSeason) {
        PreviousSeasonNode = nullptr;
        NextSeasonNode = nullptr;
        NextSeasonNodeID = -1;
        IsSeasonCompleted = false;
        return;
    }
    int current = ActiveSeasonGenerator().CurrentSeasonID();
    if (SeasonPointsID != current) {
        SeasonPoints = 0;
        SeasonPointsID = current;
    }
    auto& nodes = generatedSeason->Nodes;
    auto next = std::find_if(nodes.begin(), nodes.end(), [&](const BPNode& node) {
        return node.PointsRequiredCumulative > SeasonPoints;
    });
    if (next == nodes.end()) {
        PreviousSeasonNode = nodes.empty() ? nullptr : &nodes.back();
        NextSeasonNode = nullptr;
        NextSeasonNodeID = PreviousSeasonNodeID = -1;
        IsSeasonCompleted = true;
        return;
    }
    int k = static_cast<int>(next - nodes.begin());
    PreviousSeasonNode = k > 0 ? &nodes[static_cast<std::size_t>(k - 1)] : nullptr;
    PreviousSeasonNodeID = k - 1;
    NextSeasonNode = &*next;
    NextSeasonNodeID = k;
    IsSeasonCompleted = false;
}

bool UserAccount::PurchaseSeasonNode() {
    if (!SeasonActive() || IsSeasonCompleted) return false;
    if ((*Wallet)[Currency::Gem()] < SeasonNodePurchasePrice || !NextSeasonNode) return false;
    if (SeasonPoints >= NextSeasonNode->PointsRequiredCumulative) return false;
    if (!Wallet->PayAmount(Currency::Gem(), SeasonNodePurchasePrice, "seasonNodePurchase")) return false;
    SeasonPoints = NextSeasonNode->PointsRequiredCumulative;
    RecheckSeasonNodes();
    engine::LogInfo("[UDATA] Season node purchased, now at #{}", NextSeasonNodeID);
    return true;
}

double UserAccount::CurrentNodeProgression() const {
    if (!PreviousSeasonNode) return 0;
    if (!NextSeasonNode) return 1;
    if (NextSeasonNode->PointsRequiredRelative == 0) return 1;
    return static_cast<double>(SeasonPoints - PreviousSeasonNode->PointsRequiredCumulative) /
           NextSeasonNode->PointsRequiredRelative;
}

void UserAccount::MarkQuestCompleted(const DailyQuest& quest) {
    int current = ActiveSeasonGenerator().CurrentSeasonID();
    if (SeasonPointsID != current) {
        SeasonPoints = 0;
        SeasonPointsID = current;
        engine::LogInfo("[PCHECK] Season points are stale, resetting");
    }
    SeasonPoints = Clamp32(static_cast<std::int64_t>(SeasonPoints) + quest.Points);
    auto signature = quest.Signature.ToJson();
    if (std::find(CompletedQuests.begin(), CompletedQuests.end(), signature) == CompletedQuests.end())
        CompletedQuests.push_back(std::move(signature));
    RecheckSeasonNodes();
}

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
    dqRobin = (q + 1) % n;
    auto& quest = (*quests)[static_cast<std::size_t>(q)];
    if (dqState[static_cast<std::size_t>(q)] || (quest.Kind & kind) != kind || quest.IsMarkedCompleted)
        return nullptr;
    quest.Check();
    if (!quest.IsMarkedCompleted) return nullptr;
    engine::LogInfo("[QUEST] COMPLETED: {}", quest.Title);
    dqState[static_cast<std::size_t>(q)] = true;
    if (season->IsCompleted()) AnalyticsManager::Report("SeasonCompleted", {{"season", season->ID}});
    AnalyticsManager::Report("GameplayQuestCompleted", {{"quest", quest.Title},
                                                        {"season", quest.Signature.Season},
                                                        {"day", quest.Signature.Day},
                                                        {"points", quest.Points}});
    return &quest;
}

engine::TimeSpan UserAccount::GetTimeLeft(int energy) const {
    auto elapsed = engine::DateTime::UtcNow() - LastCheck;
    const auto& currency = Currency::Energy();
    int have = (*Wallet)[currency];
    if (energy <= 0 && have >= currency.BaseLimit) return engine::TimeSpan::MinValue();
    int units = energy != 0 ? energy : currency.BaseLimit - have;
    return engine::TimeSpan::FromMinutes(static_cast<double>(units) * CheckInterval) - elapsed;
}

engine::TimeSpan UserAccount::GetDailyTimeLeft() const {
    return engine::TimeSpan::FromMinutes(CheckDailyChestInterval) -
           (engine::DateTime::UtcNow() - LastDailyChestCheck);
}

bool UserAccount::HasFinishedBaseFTUE() {
    auto found = UserInfoData.find("BaseFTUE");
    if (found == UserInfoData.end() || !found->is_string()) {
        UserInfoData["BaseFTUE"] = "false";
        Account::SaveMyAccount();
        return false;
    }
    return Util::ParseBool(found->get_ref<const std::string&>());
}

void UserAccount::ResetDailyChestInterval() {
    LastDailyChestCheck = engine::DateTime::UtcNow();
    DailyChestAvailableCount = 3;
    Account::SaveMyAccount();
}

void UserAccount::CheckForUpdates() {
    auto utcNow = engine::DateTime::UtcNow();
    auto localNow = engine::DateTime::Now();
    if (LastCheck == engine::DateTime()) {
        engine::LogInfo("[PCHECK] First check, initializing!");
        LastCheck = utcNow;
        LastDailyChestCheck = utcNow.AddMinutes(-CheckDailyChestInterval);
        LastDailyCounterCheckpoint = localNow;
        DailyChestAvailableCount = 3;
        dailyCounters->Clear();
        CheckSubDailyRewards();
        SubscriptionOfferAvailabe = true;
        if (auto* season = CurrentSeason()) engine::LogInfo("[PCHECK] Season day: {}", season->CurrentDay());
        Counters().IncrementIntCounter("meta.account.dailyLogins");
        Account::SaveMyAccount();
        return;
    }
    if (localNow.Date() != LastDailyCounterCheckpoint.Date()) {
        engine::LogInfo("[PCHECK] Daily counter reset! {} vs {}", localNow, LastDailyCounterCheckpoint);
        DailyReset();
        LastDailyCounterCheckpoint = localNow;
    }
    std::int64_t minutes = (utcNow - LastCheck).Ticks() / engine::TimeSpan::TicksPerMinute;
    if (minutes >= CheckInterval) {
        LastCheck = utcNow;
        PerformedFixedStepUpdate(minutes / CheckInterval);
        AdWatchLimits::CheckForResets(*this);
        Account::SaveMyAccount();
    }
    CheckSeason();
}

void UserAccount::CheckSeason() {
    const auto& generator = ActiveSeasonGenerator();
    if (!generator.IsActiveNow()) {
        if (generatedSeason) {
            engine::LogInfo("[PCHECK] Season over! No new ones at this moment");
            generatedSeason.reset();
        }
        SeasonPoints = 0;
        SeasonPointsID = -1;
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
    if (SeasonPointsID != current) {
        SeasonPoints = 0;
        SeasonPointsID = current;
        RecheckSeasonNodes();
        engine::LogInfo("[PCHECK] Season points are stale, resetting");
    }
}

// TODO(DailyUpdateRewardsIndex): CheckDailyRewards, which claims the available daily update rewards
// at the first check and at each daily reset, once the data manager has their index.
void UserAccount::CheckSubDailyRewards() {
    if (OutsideServices::Current().store->IsSubscribed(SubscriptionProduct))
        SubscriptionDailyRewardReady = true;
}

void UserAccount::DailyReset() {
    dailyCounters->Clear();
    CheckSubDailyRewards();
    if (auto* season = CurrentSeason()) {
        season->GetQuestsFor(season->CurrentDay());
        engine::LogInfo("[PCHECK] Season day: {}", season->CurrentDay());
    }
    SubscriptionOfferAvailabe = true;
    Counters().IncrementIntCounter("meta.account.dailyLogins");
    if (OnDailyReset) OnDailyReset(*this);
}

void UserAccount::PerformedFixedStepUpdate(std::int64_t steps) {
    auto& energy = Currency::Energy();
    if ((*Wallet)[energy] < energy.BaseLimit) Wallet->AddAmount(energy, Clamp32(steps), "free_energy_refill");
    const struct {
        const Currency& stock;
        int income;
        const char* source;
    } crops[] = {{Currency::CropsStockCorn(), IncomeCorn, "barn_npc_corn_refill"},
                 {Currency::CropsStockTomato(), IncomeTomato, "barn_npc_tomato_refill"},
                 {Currency::CropsStockPumpkin(), IncomePumpkin, "barn_npc_pumpkin_refill"}};
    for (const auto& [stock, income, source] : crops) {
        if ((*Wallet)[stock] >= stock.BaseLimit) continue;
        // Wide enough for any absence; the sum then stops at the largest 32-bit amount.
        __int128 wide = static_cast<__int128>(steps) * income * CropMultiplier;
        auto amount = static_cast<std::int32_t>(std::clamp<__int128>(wide, INT32_MIN, INT32_MAX));
        Wallet->AddAmount(stock, amount, source);
    }
}

}  // namespace game
