/*
 * Decides when the daily reward and the free chests can be claimed, grants the daily reward, and
 * turns both records into JSON and back. The daily reward follows UTC calendar dates, while the
 * chests count whole seconds of the local clock. A claim runs check, grant, record, counter,
 * analytics and save in that order, so a refused claim leaves the record untouched.
 */
#include "account/progress/daily_rewards.h"

#include "account/account.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/shop_indices.h"
#include "core/json_dates.h"
#include "core/json_read.h"
#include "engine/base/errors.h"
#include "services/analytics.h"

namespace game {

bool DailyRewardsAccount::CanClaimReward() const {
    // Compares dates, not elapsed time: a claim at 23:59 UTC allows the next one a minute later. A
    // last claim dated in the future blocks claiming until the day after that date.
    return lastClaimTime.Date() < engine::DateTime::UtcNow().Date();
}

engine::TimeSpan DailyRewardsAccount::TimeLeftToNextClaim() const {
    if (CanClaimReward()) return engine::TimeSpan::Zero();
    auto now = engine::DateTime::UtcNow();
    return now.Date().AddDays(1) - now;
}

bool DailyRewardsAccount::ClaimDailyReward(UserAccount& account, int times) {
    if (!CanClaimReward()) return false;
    int index = NextClaimIndex();
    const auto& rewards = DataManager::Instance().DailyRewards();
    if (!rewards.ClaimReward(index, times)) return false;
    lastClaimedIndex = index;
    lastClaimTime = engine::DateTime::UtcNow();
    account.Counters().IncrementIntCounter("meta.dailyRewards.claim");
    // The reward is already granted here; the range check only guards the row lookup for
    // analytics.
    if (index >= 0 && static_cast<std::size_t>(index) < rewards.DailyRewards().size()) {
        const auto& row = rewards.DailyRewards()[static_cast<std::size_t>(index)];
        AnalyticsManager::EV_DailyRewardClaimed(row.key, row.amount);
    }
    // Runs last, after the claim record and the counter have changed.
    Account::SaveMyAccount();
    return true;
}

std::int64_t FreeChestsAccount::Seconds(const engine::DateTime& time) {
    auto ticks = time.Ticks() - engine::DateTime::UnixEpochTicks;
    return ticks / engine::TimeSpan::TicksPerSecond;
}

engine::TimeSpan FreeChestsAccount::TimeLeftForClaim(std::int64_t nextClaim) {
    auto now = Seconds(engine::DateTime::Now());
    if (now >= nextClaim) return engine::TimeSpan::Zero();
    // Caps the seconds before multiplying, since a far-off nextClaim would otherwise overflow the
    // 64-bit tick count.
    return engine::TimeSpan(
        std::min<std::int64_t>(nextClaim - now, INT64_MAX / engine::TimeSpan::TicksPerSecond) *
        engine::TimeSpan::TicksPerSecond);
}

Json DailyRewardsAccount::ToJson() const {
    return Json{{"lastClaimedIndex", lastClaimedIndex}, {"lastClaimTime", DateText(lastClaimTime)}};
}

DailyRewardsAccount DailyRewardsAccount::FromJson(const Json& json) {
    DailyRewardsAccount record;
    // Null gives a fresh record, whose index of -1 makes the next claim start at reward 0; another
    // non-object throws.
    if (json.is_null()) return record;
    if (!json.is_object()) throw engine::FormatError("A daily-reward record must be a JSON object");
    record.lastClaimedIndex = ReadMember(json, "lastClaimedIndex", ReadInt32, -1);
    record.lastClaimTime = ReadMember(json, "lastClaimTime", ReadDate, engine::DateTime());
    return record;
}

Json FreeChestsAccount::ToJson() const {
    return Json{{"GoldChestLastClaimTime", DateText(GoldChestLastClaimTime)},
                {"SilverChestLastClaimTime", DateText(SilverChestLastClaimTime)}};
}

FreeChestsAccount FreeChestsAccount::FromJson(const Json& json) {
    FreeChestsAccount record;
    if (json.is_null()) return record;
    if (!json.is_object()) throw engine::FormatError("A free-chest record must be a JSON object");
    record.GoldChestLastClaimTime = ReadMember(json, "GoldChestLastClaimTime", ReadDate, engine::DateTime());
    record.SilverChestLastClaimTime =
        ReadMember(json, "SilverChestLastClaimTime", ReadDate, engine::DateTime());
    return record;
}

}  // namespace game
