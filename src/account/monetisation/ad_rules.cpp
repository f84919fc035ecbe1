/*
 * Applies the advertisement rules, the daily watch limits and the ownership of products straight
 * to JSON members of the account. The reading functions take a missing member, or one of the wrong
 * kind, as holding nothing, while the writing ones replace it with an empty object or array before
 * they add to it. Days are UTC days, and a count belongs to the day of its last watch. The rule
 * for rewarded advertisements is handed to the ad manager during static initialization, but it is
 * evaluated only when asked.
 */
#include "account/monetisation/ad_rules.h"

#include "account/account.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/json_dates.h"
#include "core/json_read.h"
#include "engine/base/errors.h"
#include "services/ad_manager.h"

#include <algorithm>

namespace game {
namespace {

bool Contains(const Json& list, const std::string& text) {
    return list.is_array() && std::find(list.begin(), list.end(), Json(text)) != list.end();
}

// A rule that is missing, malformed or without entries counts as having no blocker, so the
// advertisement is shown.
bool Empty(const Json& record, const char* list) {
    if (!record.is_object() || !record.contains(list)) return true;
    const auto& entries = record[list];
    return !entries.is_array() || entries.empty();
}

void AddBlocker(Json& rule, const char* list, const std::string& source) {
    if (!rule.is_object()) rule = Json::object();
    // A missing list is inserted here as null, which the next line turns into an array.
    auto& blockers = rule[list];
    if (!blockers.is_array()) blockers = Json::array();
    // Switching off twice from the same source leaves one entry.
    if (!Contains(blockers, source)) blockers.push_back(source);
}

std::optional<int> LimitOf(const std::string& id) {
    const auto& limits = DataManager::GetTable("ad-watch-limits");
    for (int32_t row = 0; row < limits.RowCount(); ++row)
        if (limits.GetString("id", row) == id) return limits.GetInt("daily_limit", row);
    return std::nullopt;
}

/// The stored count and last watch of an id, or none for a missing or unreadable record.
std::optional<std::pair<int, engine::DateTime>> RecordOf(const UserAccount& account, const std::string& id) {
    const auto& records = account.UserAdWatchLimiters;
    if (!records.is_object() || !records.contains(id)) return std::nullopt;
    // An engine error while reading either member makes the whole record count as missing.
    // CanWatchAd then allows the watch, and AdWatched starts again from 1.
    try {
        const auto& record = records[id];
        if (!record.is_object()) return std::nullopt;
        return std::pair{ReadMember(record, "count", ReadInt32, 0),
                         ReadMember(record, "lastWatch", ReadDate, engine::DateTime())};
    } catch (const engine::Error&) {
        return std::nullopt;
    }
}

}  // namespace

void AdRules::SetInterstitialOff(UserAccount& account, const std::string& source) {
    AddBlocker(account.UserAdRule, "interstitialBlockers", source);
}

void AdRules::SetRewardedOff(UserAccount& account, const std::string& source) {
    AddBlocker(account.UserAdRule, "rewardedBlockers", source);
}

bool AdRules::ShowInterstitial(const UserAccount& account) {
    return Empty(account.UserAdRule, "interstitialBlockers");
}

bool AdRules::ShowRewarded(const UserAccount& account) {
    return Empty(account.UserAdRule, "rewardedBlockers");
}

namespace {

// The advertisements ask the player's account whether a rewarded one is due.
[[maybe_unused]] const bool kRewardedRule = [] {
    // Until the account is initialized the answer is yes, and the short circuit keeps MyAccount
    // from being called that early.
    AdManager::SetRuleSource(
        [] { return !Account::IsAccountInitialized() || AdRules::ShowRewarded(Account::MyAccount()); });
    return true;
}();

}  // namespace

bool AdWatchLimits::CanWatchAd(const UserAccount& account, const std::string& id) {
    auto limit = LimitOf(id);
    auto record = RecordOf(account, id);
    if (!limit || !record) return true;
    // A count from an earlier day no longer holds, even before the next reset has run.
    if (record->second.Date() < engine::DateTime::UtcNow().Date()) return true;
    // With a limit of 3, the counts 0, 1 and 2 allow another watch and 3 refuses it.
    return record->first < *limit;
}

void AdWatchLimits::AdWatched(UserAccount& account, const std::string& id) {
    auto record = RecordOf(account, id);
    // A count of 4 last stamped yesterday starts again from 0 and is stored as 1, while one
    // stamped today becomes 5. A stamp that lies ahead of today keeps its count too.
    int count = record && record->second.Date() >= engine::DateTime::UtcNow().Date() ? record->first : 0;
    if (!account.UserAdWatchLimiters.is_object()) account.UserAdWatchLimiters = Json::object();
    // Capping before the addition keeps a count at INT32_MAX from overflowing; it stays there.
    account.UserAdWatchLimiters[id] = Json{{"count", std::min(count, INT32_MAX - 1) + 1},
                                           {"lastWatch", DateText(engine::DateTime::UtcNow())}};
}

engine::TimeSpan AdWatchLimits::TimeTillNextAdReset(const UserAccount& account, const std::string& id) {
    if (!LimitOf(id) || !RecordOf(account, id)) return engine::TimeSpan();
    auto now = engine::DateTime::UtcNow();
    // The limit ends at the next UTC midnight, so at 21:30 UTC this gives two and a half hours.
    return now.Date().AddDays(1) - now;
}

void AdWatchLimits::CheckForResets(UserAccount& account) {
    auto& records = account.UserAdWatchLimiters;
    if (!records.is_object()) return;
    auto today = engine::DateTime::UtcNow().Date();
    for (auto& [id, stored] : records.items()) {
        auto record = RecordOf(account, id);
        // Only the count is cleared. The last watch stays, so the entry is still a readable record
        // and is merely zeroed again on a later run.
        if (record && record->second.Date() < today) stored["count"] = 0;
    }
}

bool GameProducts::IsOwned(const UserAccount& account, const std::string& id) {
    const auto& record = account.GameProductManager;
    if (!record.is_object()) return false;
    if (record.contains("ownedProducts") && Contains(record["ownedProducts"], id)) return true;
    // A product that is not in the owned list still counts as owned when it has a positive
    // purchase count.
    if (!record.contains("purchaseCounts") || !record["purchaseCounts"].is_object()) return false;
    const auto& counts = record["purchaseCounts"];
    return counts.contains(id) && counts[id].is_number() && counts[id].get<double>() > 0;
}

void GameProducts::MarkPurchased(UserAccount& account, const std::string& id) {
    auto& record = account.GameProductManager;
    if (!record.is_object()) record = Json::object();
    auto& owned = record["ownedProducts"];
    if (!owned.is_array()) owned = Json::array();
    if (!Contains(owned, id)) owned.push_back(id);
    // Adding this member can move the others, since Json objects keep their members in a vector.
    // The reference to the owned list must not be used after this line.
    auto& counts = record["purchaseCounts"];
    if (!counts.is_object()) counts = Json::object();
    // A count that is missing or not an integer starts from 0, so this purchase makes it 1.
    int bought = counts.contains(id) && counts[id].is_number_integer() ? ReadInt32(counts[id]) : 0;
    counts[id] = std::min(bought, INT32_MAX - 1) + 1;
}

}  // namespace game
