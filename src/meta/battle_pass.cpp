/*
 * Turns a date into a battle-pass season with its reward track and daily quests, and settles what
 * the account has reached and claimed. The generator maps time to a season ID and builds the nodes
 * from two reward tables; the season then makes a day's quests on first request. Nodes and quests
 * hold a raw pointer to the account and read its points and counters on demand, so the account
 * must outlive them. Claims are kept in the account as JSON signatures, and a signature already
 * there stops a second claim or completion.
 */
#include "meta/battle_pass.h"

#include "account/account.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "core/fast_random.h"
#include "core/json_read.h"
#include "engine/base/log.h"

#include <algorithm>

namespace game {
namespace {

/// What a quest of the day may ask. The counters are daily ones, so each quest starts from 0.
struct QuestTemplate {
    int kind;
    const char* title;
    const char* expression;
    int target;
    int points;
};

// Quests are drawn from this table by index, so adding, removing or reordering rows changes what a
// given season and day produce. Saved signatures hold the place in the day and not the row, so a
// completed place stays completed even if another quest now fills it.
constexpr QuestTemplate QuestPool[] = {
    {DailyQuest::Gameplay, "Kill {} zombies", "kills.*.*.*", 50, 40},
    {DailyQuest::Gameplay, "Kill {} zombies", "kills.*.*.*", 150, 60},
    {DailyQuest::Gameplay, "Kill {} zombies", "kills.*.*.*", 300, 80},
    {DailyQuest::Gameplay, "Play {} runs", "sessions.count", 2, 40},
    {DailyQuest::Metagame, "Upgrade a talent", "meta.talentUpgrades.*", 1, 40},
    {DailyQuest::Metagame, "Claim the daily reward", "meta.dailyRewards.claim", 1, 20},
    {DailyQuest::Metagame, "Spend {} dukats", "wallet.dukat.spent", 500, 50},
    {DailyQuest::Metagame, "Spend {} energy", "wallet.energy.spent", 30, 40},
};
constexpr int QuestPoolSize = static_cast<int>(std::size(QuestPool));

bool HasMember(const Json& json, const char* name) {
    return json.is_object() && json.contains(name) && json[name].is_number_integer();
}

/// One reward of a battle-pass node: "gem", "dukat", "energy", "card" or an item id, and its amount.
struct SeasonReward {
    std::string reward;
    int amount = 0;
};

/// The rows of a battle-pass table, one a node.
std::vector<SeasonReward> SeasonRewards(const char* tableName) {
    const auto& table = DataManager::GetTable(tableName);
    std::vector<SeasonReward> rewards;
    for (int32_t row = 0; row < table.RowCount(); ++row)
        rewards.push_back({table.GetString("Reward", row), table.GetInt("Amount", row)});
    return rewards;
}

/// The gift that a row of a battle-pass table gives.
std::optional<GiftItem> RewardGift(const UserAccount& account, const SeasonReward& reward) {
    auto& data = DataManager::Instance();
    if (reward.amount < 1) return std::nullopt;
    if (reward.reward == "gem") return GiftItem(GiftItem::Type::Gems, "battlepass", reward.amount);
    if (const auto* currency = Currency::GetByKey(reward.reward))
        return GiftItem(GiftItem::Type::Currency, currency->Key, reward.amount, engine::DateTime::MaxValue(),
                        "battlepass");
    if (reward.reward == "card") {
        // Cards of the weapon the account started with, which every account owns.
        if (!data.Equipment().Has(account.FirstWeaponKey)) return std::nullopt;
        return GiftItem(GiftItem::Type::EquipmentCard, account.FirstWeaponKey, reward.amount);
    }
    if (data.Items().ItemExists(reward.reward))
        return GiftItem(GiftItem::Type::Item, reward.reward, reward.amount);
    // An unknown reward costs the node this one gift and not the season: the side stays empty and
    // StateOf reports None for it.
    engine::LogWarning("[BPSeason] Unknown node reward '{}'", reward.reward);
    return std::nullopt;
}

}  // namespace

Json DQSignature::ToJson() const {
    return Json{{"Season", Season}, {"Day", Day}, {"Quest", Quest}};
}

std::optional<DQSignature> DQSignature::FromJson(const Json& json) {
    if (!HasMember(json, "Season") || !HasMember(json, "Day") || !HasMember(json, "Quest"))
        return std::nullopt;
    return DQSignature{ReadInt32(json["Season"]), ReadInt32(json["Day"]), ReadInt32(json["Quest"])};
}

Json BPNodeSignature::ToJson() const {
    return Json{{"Season", Season}, {"Node", Node}, {"Premium", Premium}};
}

std::optional<BPNodeSignature> BPNodeSignature::FromJson(const Json& json) {
    if (!HasMember(json, "Season") || !HasMember(json, "Node") || !json.contains("Premium") ||
        !json["Premium"].is_boolean())
        return std::nullopt;
    return BPNodeSignature{ReadInt32(json["Season"]), ReadInt32(json["Node"]), json["Premium"].get<bool>()};
}

int BPNode::CurrentPoints() const {
    // The bracket is the total at which this node begins. For the third node, 300 cumulative less
    // 100 relative gives 200, so 250 season points show 50 here, while 180 would give -20 and is
    // clamped to 0.
    int points = Account->SeasonPoints - (PointsRequiredCumulative - PointsRequiredRelative);
    return std::clamp(points, 0, PointsRequiredRelative);
}

bool BPNode::IsUnlocked() const {
    // Points count only for the season the account is in, so a node of another season stays locked
    // however many there are.
    return Account->SeasonID() == SeasonID && Account->SeasonPoints >= PointsRequiredCumulative;
}

BPRewardState BPNode::StateOf(const std::vector<GiftItem>& rewards, bool premium) const {
    // The order of the tests decides the answer: a side with nothing to give is None even when the
    // node is locked, and a premium side reads Locked before it reads Paywalled.
    if (rewards.empty()) return BPRewardState::None;
    if (!IsUnlocked()) return BPRewardState::Locked;
    if (premium && !Account->HasPremiumForSeason(SeasonID)) return BPRewardState::Paywalled;
    Json signature = BPNodeSignature{SeasonID, ID, premium}.ToJson();
    const auto& claimed = Account->ClaimedNodeRewards;
    return std::find(claimed.begin(), claimed.end(), signature) != claimed.end()
               ? BPRewardState::Claimed
               : BPRewardState::AvailableToClaim;
}

BPRewardState BPNode::BasicRewardState() const {
    return StateOf(BasicRewards, false);
}

BPRewardState BPNode::PremiumRewardState() const {
    return StateOf(PremiumRewards, true);
}

bool BPNode::Claim(bool premium) {
    const char* side = premium ? "PREMIUM" : "BASIC";
    if ((premium ? PremiumRewardState() : BasicRewardState()) != BPRewardState::AvailableToClaim) {
        engine::LogError("[BPNode] Can't claim {} rewards for node #{}!", side, ID);
        return false;
    }
    for (const auto& gift : premium ? PremiumRewards : BasicRewards)
        gift.ClaimWithNoExpiration(*Account);
    Account->ClaimedNodeRewards.push_back(BPNodeSignature{SeasonID, ID, premium}.ToJson());
    engine::LogInfo("[BPNode] Claimed {} rewards for node #{}!", side, ID);
    // Called once both the gifts and the signature are in place, so one save covers the two.
    // Before `::` only types and namespaces are looked up, so this names the class and not the
    // member Account.
    Account::SaveMyAccount();
    return true;
}

bool BPNode::ClaimBasicReward() {
    return Claim(false);
}

bool BPNode::ClaimPremiumReward() {
    return Claim(true);
}

bool DailyQuest::Check() {
    if (IsMarkedCompleted) return false;
    Json signature = Signature.ToJson();
    const auto& done = Account->CompletedQuests;
    // A quest generated anew starts unmarked, so the account's record is asked before the
    // counters. Answering false here keeps an old completion from being recorded again.
    if (std::find(done.begin(), done.end(), signature) != done.end()) {
        IsMarkedCompleted = true;
        return false;
    }
    if (Account->DailyCounters().EvaluateSum(CounterExpression) < Target) return false;
    IsMarkedCompleted = true;
    Account->MarkQuestCompleted(*this);
    return true;
}

bool DailyQuest::IsCompleted() {
    // Check's answer is dropped because false also stands for a quest completed earlier; the flag
    // covers both cases. The call may record a completion, so asking has a side effect.
    if (!IsMarkedCompleted) Check();
    return IsMarkedCompleted;
}

BPStatus BPSeason::Status() const {
    auto now = engine::DateTime::UtcNow();
    if (now < StartTime_UTC) return BPStatus::NotYet;
    if (now > EndTime_UTC) return BPStatus::Expired;
    return BPStatus::Active;
}

int BPSeason::CurrentDay() const {
    // Integer division drops the part day: 36 hours after the start is day 1. Nothing caps the
    // result, so after the season it reaches lengthDays or more, which GetQuestsFor turns down.
    return static_cast<int>((engine::DateTime::UtcNow() - StartTime_UTC).Ticks() /
                            engine::TimeSpan::TicksPerDay);
}

bool BPSeason::IsCompleted() const {
    return !Nodes.empty() && Nodes.back().IsUnlocked();
}

std::vector<DailyQuest>* BPSeason::GetQuestsFor(int day) {
    if (day < 0 || day >= lengthDays || !account) return nullptr;
    // Quests are kept once made, so their completed marks last as long as the season object. The
    // returned pointer stays valid when other days are added, because std::map does not move its
    // elements.
    auto found = quests.find(day);
    if (found == quests.end())
        found = quests.emplace(day, SeasonGeneratorV1::GenerateQuests(*account, ID, day)).first;
    return &found->second;
}

// A season lasts at least one day, since SeasonIDAt divides by seasonDays.
SeasonGeneratorV1::SeasonGeneratorV1(int generatorID, engine::DateTime rangeStart, engine::DateTime rangeEnd,
                                     engine::DateTime eraStart, int eraOffset, int seasonDays)
    : GeneratorID(generatorID),
      rangeStart(rangeStart),
      rangeEnd(rangeEnd),
      eraStart(eraStart),
      eraOffset(eraOffset),
      seasonDays(std::max(1, seasonDays)) {}

bool SeasonGeneratorV1::IsActiveNow() const {
    auto now = engine::DateTime::UtcNow();
    return now >= rangeStart && now < rangeEnd;
}

int SeasonGeneratorV1::SeasonIDAt(const engine::DateTime& utc) const {
    if (utc < rangeStart || utc >= rangeEnd || utc < eraStart) return -1;
    // With an offset of 10 and seasons of 30 days, a time 65 days into the era gives 10 + 65 / 30
    // = 12.
    return eraOffset + (utc.Date() - eraStart).Days() / seasonDays;
}

int SeasonGeneratorV1::CurrentSeasonID() const {
    return SeasonIDAt(engine::DateTime::UtcNow());
}

std::unique_ptr<BPSeason> SeasonGeneratorV1::GenerateSeason(UserAccount& account, int seasonID) const {
    if (seasonID < eraOffset) return nullptr;
    auto season = std::make_unique<BPSeason>();
    season->ID = seasonID;
    season->account = &account;
    season->lengthDays = seasonDays;
    // The reverse of SeasonIDAt: with that offset and length, season 12 starts 2 * 30 = 60 days
    // after the era start. Its end is the moment the next season starts.
    season->StartTime_UTC = eraStart.Date().AddDays(static_cast<double>(seasonID - eraOffset) * seasonDays);
    season->EndTime_UTC = season->StartTime_UTC.AddDays(seasonDays);

    auto freeRewards = SeasonRewards("v1_battlepass-rewards-free");
    auto paidRewards = SeasonRewards("v1_battlepass-rewards-paid");
    auto count = std::max(freeRewards.size(), paidRewards.size());
    for (std::size_t i = 0; i < count; ++i) {
        BPNode node;
        // The table row becomes the node's ID and goes into the claimed signatures, so moving rows
        // during a season would tie old claims to other rewards.
        node.ID = static_cast<int>(i);
        node.SeasonID = seasonID;
        node.Account = &account;
        node.PointsRequiredRelative = PointsPerNode;
        node.PointsRequiredCumulative = PointsPerNode * static_cast<int>(i + 1);
        if (i < freeRewards.size())
            if (auto gift = RewardGift(account, freeRewards[i])) node.BasicRewards.push_back(*gift);
        if (i < paidRewards.size())
            if (auto gift = RewardGift(account, paidRewards[i])) node.PremiumRewards.push_back(*gift);
        season->Nodes.push_back(std::move(node));
    }
    return season;
}

std::vector<DailyQuest> SeasonGeneratorV1::GenerateQuests(UserAccount& account, int seasonID, int day) {
    // Seeded by season and day only: the same quests on every launch, so only signatures are kept.
    FastRandom random(seasonID * 1000 + day);
    std::vector<bool> used(QuestPoolSize, false);
    std::vector<DailyQuest> quests;
    for (int q = 0; q < QuestsPerDay && q < QuestPoolSize; ++q) {
        int pick = random.Next(QuestPoolSize);
        // A taken row passes the pick on to the next one, wrapping at the end: after 7 comes 0.
        // With three quests a day at most two rows are taken here, so the search ends. Rows differ
        // but may share a counter, so the same kills can meet several quests.
        while (used[static_cast<std::size_t>(pick)])
            pick = (pick + 1) % QuestPoolSize;
        used[static_cast<std::size_t>(pick)] = true;
        const auto& source = QuestPool[pick];
        DailyQuest quest;
        quest.Account = &account;
        quest.Kind = source.kind;
        quest.Title = fmt::format(fmt::runtime(source.title), source.target);
        quest.Points = source.points;
        quest.Signature = {seasonID, day, q};
        quest.CounterExpression = source.expression;
        quest.Target = source.target;
        quests.push_back(std::move(quest));
    }
    return quests;
}

}  // namespace game
