// The account's clock: the periodic update in fixed steps, the daily reset, the daily-chest
// timer, the season of the moment with its nodes and premium pass, and the daily quests.
#include "account/account.h"
#include "account/monetisation/ad_rules.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/gift_item.h"
#include "core/data/shop_indices.h"
#include "core/util.h"
#include "engine/base/log.h"
#include "services/analytics.h"
#include "services/outside_services.h"

#include <boost/describe/enum_to_string.hpp>

namespace game {
namespace {

int Clamp32(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

constexpr const char* SubscriptionProduct = "subscription";
/// A day this far before the latest one seen is the clock put right after it ran ahead, not a
/// clock set back: the latest day is taken back to it, without a reset.
constexpr double ClockPutRightDays = 30;

}  // namespace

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

namespace {

bool InfoFlag(Json& info, const char* key) {
    auto found = info.find(key);
    if (found == info.end() || !found->is_string()) {
        info[key] = "false";
        Account::SaveMyAccount();
        return false;
    }
    return Util::ParseBool(found->get_ref<const std::string&>());
}

}  // namespace

bool UserAccount::HasFinishedBaseFTUE() {
    return InfoFlag(UserInfoData, "BaseFTUE");
}

bool UserAccount::HasFinishedZBDFTUE() {
    return InfoFlag(UserInfoData, "ZBDFTUE");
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
        CheckDailyRewards();
        CheckSubDailyRewards();
        SubscriptionOfferAvailabe = true;
        if (SeasonActive()) engine::LogInfo("[PCHECK] Season day: {}", SeasonDay());
        Counters().IncrementIntCounter("meta.account.dailyLogins");
        Account::SaveMyAccount();
        return;
    }
    // The checkpoint is the latest day the account has seen: a clock set back to an earlier day and
    // forward again pays the day's gifts and clears its counters only once.
    const auto today = localNow.Date();
    const auto latestDay = LastDailyCounterCheckpoint.Date();
    if (today > latestDay) {
        engine::LogInfo("[PCHECK] Daily counter reset! {} vs {}", localNow, LastDailyCounterCheckpoint);
        DailyReset();
        LastDailyCounterCheckpoint = localNow;
    } else if (latestDay - today > engine::TimeSpan::FromDays(ClockPutRightDays)) {
        engine::LogInfo("[PCHECK] The clock was ahead until now ({} vs {}); the days go on from today",
                        localNow, LastDailyCounterCheckpoint);
        LastDailyCounterCheckpoint = localNow;
    }
    // A check in the future was made while the clock was ahead: the steps count from now.
    if (LastCheck > utcNow) LastCheck = utcNow;
    std::int64_t minutes = (utcNow - LastCheck).Ticks() / engine::TimeSpan::TicksPerMinute;
    if (minutes >= CheckInterval) {
        LastCheck = utcNow;
        PerformedFixedStepUpdate(minutes / CheckInterval);
        AdWatchLimits::CheckForResets(*this);
        Account::SaveMyAccount();
    }
    CheckSeason();
}

void UserAccount::CheckDailyRewards() {
    for (const auto& reward : DataManager::Instance().DailyUpdateRewards().ItemList) {
        if (!reward || !reward->IsAvailable(*this)) continue;
        for (const auto& gift : reward->dailyGifts) {
            const auto status = gift.ClaimWithNoExpiration(*this);
            engine::LogInfo("Daily update reward {} of type {} was {}", reward->uniqueTag,
                            boost::describe::enum_to_string(gift.GiftType, "?"),
                            boost::describe::enum_to_string(status, "?"));
        }
    }
}

void UserAccount::CheckSubDailyRewards() {
    if (OutsideServices::Current().store->IsSubscribed(SubscriptionProduct))
        SubscriptionDailyRewardReady = true;
}

void UserAccount::DailyReset() {
    dailyCounters->Clear();
    CheckDailyRewards();
    CheckSubDailyRewards();
    if (SeasonActive()) {
        DailyQuests();
        engine::LogInfo("[PCHECK] Season day: {}", SeasonDay());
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
