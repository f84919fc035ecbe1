#pragma once
#include "account/storage/storage_provider.h"
#include "engine/base/date_time.h"

namespace game {

class UserAccount;

/// Which daily reward the player claimed last, and when: once per UTC day the next reward of a
/// track of fifteen, starting again after the last.
struct DailyRewardsAccount {
    static constexpr int MaxRewardIndex = 14;

    bool CanClaimReward() const;
    engine::TimeSpan TimeLeftToNextClaim() const;
    int NextClaimIndex() const {
        return lastClaimedIndex >= 0 && lastClaimedIndex < MaxRewardIndex ? lastClaimedIndex + 1 : 0;
    }
    /// Grants the next reward `times` times into the account; false when it cannot be claimed now
    /// or the reward does not exist.
    bool ClaimDailyReward(UserAccount& account, int times = 1);

    int lastClaimedIndex = -1;
    engine::DateTime lastClaimTime;

    Json ToJson() const;
    /// Reads both properties by name, whatever their order; missing ones keep the defaults.
    static DailyRewardsAccount FromJson(const Json& json);
};

/// When the gold and the silver free chests were last claimed, as readings of the local clock:
/// the gold chest comes back after 7 days, the silver one after 24 hours.
struct FreeChestsAccount {
    static constexpr std::int64_t GoldInterval = 604800;
    static constexpr std::int64_t SilverInterval = 86400;
    /// Seconds of a clock reading since 1970.
    static std::int64_t Seconds(const engine::DateTime& time);
    std::int64_t GetGoldChestNextClaimTime() const { return Seconds(GoldChestLastClaimTime) + GoldInterval; }
    std::int64_t GetSilverChestNextClaimTime() const {
        return Seconds(SilverChestLastClaimTime) + SilverInterval;
    }
    bool CanClaimGold() const { return Seconds(engine::DateTime::Now()) >= GetGoldChestNextClaimTime(); }
    bool CanClaimSilver() const { return Seconds(engine::DateTime::Now()) >= GetSilverChestNextClaimTime(); }
    static engine::TimeSpan TimeLeftForClaim(std::int64_t nextClaim);

    engine::DateTime GoldChestLastClaimTime;
    engine::DateTime SilverChestLastClaimTime;

    Json ToJson() const;
    static FreeChestsAccount FromJson(const Json& json);
};

}  // namespace game
