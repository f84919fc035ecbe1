#pragma once
#include "engine/base/date_time.h"

#include <string>

namespace game {

class UserAccount;

/// The account's advertisement rule, kept in its stored form under "UserAdRule": the products
/// that switched interstitials ("interstitialBlockers") and rewarded advertisements
/// ("rewardedBlockers") off. A kind is shown only while no blocker holds it.
namespace AdRules {
void SetInterstitialOff(UserAccount& account, const std::string& source);
void SetRewardedOff(UserAccount& account, const std::string& source);
bool ShowInterstitial(const UserAccount& account);
bool ShowRewarded(const UserAccount& account);
}  // namespace AdRules

/// The daily limits of advertisement watches, kept under "UserAdWatchLimiters" as
/// id -> {"count", "lastWatch"}. An id without a limit is never limited.
namespace AdWatchLimits {
bool CanWatchAd(const UserAccount& account, const std::string& id);
/// Counts one watch, stamped with the UTC time.
void AdWatched(UserAccount& account, const std::string& id);
/// The time until the count of a limited id starts again; zero without a limit or a record.
engine::TimeSpan TimeTillNextAdReset(const UserAccount& account, const std::string& id);
/// Starts again every count whose last watch lies before today.
void CheckForResets(UserAccount& account);
}  // namespace AdWatchLimits

/// The game's own products, kept under "GameProductManager": "ownedProducts" (ids) and
/// "purchaseCounts" (id -> times bought).
namespace GameProducts {
bool IsOwned(const UserAccount& account, const std::string& id);
void MarkPurchased(UserAccount& account, const std::string& id);
}  // namespace GameProducts

}  // namespace game
