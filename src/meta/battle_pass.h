#pragma once
#include "account/storage/storage_provider.h"
#include "core/data/gift_item.h"
#include "engine/base/date_time.h"
#include "meta/conditions.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class UserAccount;

/// The identity of a daily quest: its season, its day in the season and its place in the day.
/// The account keeps only these, since the quests themselves follow from season and day.
struct DQSignature {
    int Season = 0;
    int Day = 0;
    int Quest = 0;

    Json ToJson() const;
    /// None for anything that is not a signature.
    static std::optional<DQSignature> FromJson(const Json& json);
    bool operator==(const DQSignature&) const = default;
};

/// The identity of a claimed battle-pass reward: season, node, and the free or premium side.
struct BPNodeSignature {
    int Season = 0;
    int Node = 0;
    bool Premium = false;

    Json ToJson() const;
    static std::optional<BPNodeSignature> FromJson(const Json& json);
    bool operator==(const BPNodeSignature&) const = default;
};

/// Where one of a node's two rewards stands. Paywalled: the node is reached but the premium pass
/// of its season is not owned.
enum class BPRewardState { None = 0, Locked = 1, Paywalled = 2, AvailableToClaim = 3, Claimed = 4 };

/// One step of a season's track: reached with enough season points, it offers a free reward and
/// one for holders of the premium pass.
class BPNode {
public:
    int ID = 0;
    int SeasonID = 0;
    UserAccount* Account = nullptr;
    int PointsRequiredRelative = 0;
    int PointsRequiredCumulative = 0;
    std::vector<GiftItem> BasicRewards;
    std::vector<GiftItem> PremiumRewards;

    /// The season points earned inside this node, from 0 to its relative requirement.
    int CurrentPoints() const;
    bool IsUnlocked() const;
    BPRewardState BasicRewardState() const;
    BPRewardState PremiumRewardState() const;
    bool ClaimBasicReward();
    bool ClaimPremiumReward();

private:
    BPRewardState StateOf(const std::vector<GiftItem>& rewards, bool premium) const;
    bool Claim(bool premium);
};

/// A task of one season day, met when a daily counter reaches its target. It gives season points.
class DailyQuest {
public:
    enum Category { Gameplay = 1, Metagame = 2 };

    UserAccount* Account = nullptr;
    int Kind = Gameplay;
    std::string Title;
    int Points = 0;
    DQSignature Signature;
    bool IsMarkedCompleted = false;
    /// The daily counter sum that the quest reads, and the value it must reach.
    std::string CounterExpression;
    int Target = 1;

    /// Marks the quest when it has been completed before, or when its condition is met now; only
    /// the latter answers true and records the completion with the account.
    bool Check();
    bool IsCompleted();
    /// What the quest waits on, for its row's progress: its one counter of today.
    ConditionList Conditions() const {
        return {std::make_shared<CounterCondition>(CounterExpression, Target, true)};
    }
};

enum class BPStatus { Active = 0, Expired = 1, NotYet = 2 };

class SeasonGeneratorV1;

/// One battle-pass season of an account: its dates, its track of nodes and its daily quests,
/// which are made the first time a day is asked for.
class BPSeason {
public:
    int ID = 0;
    engine::DateTime StartTime_UTC;
    engine::DateTime EndTime_UTC;
    std::vector<BPNode> Nodes;

    BPStatus Status() const;
    /// Whole days from the season's start to now.
    int CurrentDay() const;
    int NodeCount() const { return static_cast<int>(Nodes.size()); }
    bool IsCompleted() const;
    /// The quests of a day of the season, or none for a day outside it.
    std::vector<DailyQuest>* GetQuestsFor(int day);

private:
    friend class SeasonGeneratorV1;
    UserAccount* account = nullptr;
    int lengthDays = 0;
    std::map<int, std::vector<DailyQuest>> quests;
};

/// A calendar of seasons: a range of dates in which it runs, and seasons of a fixed length
/// counted from an era start.
class IBPSeasonGenerator {
public:
    virtual ~IBPSeasonGenerator() = default;
    virtual bool IsActiveNow() const = 0;
    /// The ID of the season running now, or -1 when the calendar does not run.
    virtual int CurrentSeasonID() const = 0;
    /// The season of this ID for the account, or none for a negative ID.
    virtual std::unique_ptr<BPSeason> GenerateSeason(UserAccount& account, int seasonID) const = 0;
};

/// The calendar in use. Nodes come from the battle-pass reward tables; the quests of a day follow
/// from the season and the day alone.
class SeasonGeneratorV1 : public IBPSeasonGenerator {
public:
    /// The season points that each node asks for beyond the previous one.
    static constexpr int PointsPerNode = 100;
    static constexpr int QuestsPerDay = 3;

    SeasonGeneratorV1(int generatorID, engine::DateTime rangeStart, engine::DateTime rangeEnd,
                      engine::DateTime eraStart, int eraOffset, int seasonDays);

    bool IsActiveNow() const override;
    int CurrentSeasonID() const override;
    /// The season ID at this UTC time, or -1 outside the range.
    int SeasonIDAt(const engine::DateTime& utc) const;
    std::unique_ptr<BPSeason> GenerateSeason(UserAccount& account, int seasonID) const override;
    /// The quests of a season day, the same for every account on every device.
    static std::vector<DailyQuest> GenerateQuests(UserAccount& account, int seasonID, int day);

    int GeneratorID;

private:
    engine::DateTime rangeStart, rangeEnd, eraStart;
    int eraOffset;
    int seasonDays;
};

}  // namespace game
