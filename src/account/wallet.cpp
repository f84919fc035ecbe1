/*
 * Holds and changes a player's amounts of each currency, stored in one array with a slot per
 * currency. AddAmount, RemoveAmount and UpdateAmount first work out in 64 bits what the limits let
 * through and then write the slot. After that the counters, analytics and subscribers hear of the
 * change that really happened, not the one asked for. A request that changes nothing returns
 * before any of this. FromJson rebuilds a wallet through UpdateAmount, so stored values pass the
 * same bounds as changes made in play.
 */
#include "account/wallet.h"

#include "account/user_account.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "services/analytics.h"

#include <cmath>

namespace game {
namespace {

std::int32_t ClampTo32(std::int64_t value) {
    return static_cast<std::int32_t>(std::clamp<std::int64_t>(value, INT32_MIN, INT32_MAX));
}

}  // namespace

std::int32_t Wallet::operator[](CurrencyID id) const {
    const auto* currency = Currency::GetByKey(id);
    if (!currency) throw engine::IndexError("No currency has the id " + std::to_string(static_cast<int>(id)));
    return (*this)[*currency];
}

std::int64_t Wallet::GetCurrentLimitFor(const Currency* currency) {
    if (!currency) return 0;
    // An unlimited currency still gets a number, the largest 32-bit amount, so callers can compare
    // sums with it without a special case and the cast back to 32 bits fits.
    return currency->IsLimited ? currency->BaseLimit : UnlimitedTop;
}

bool Wallet::IsCurrencyAtLimit(const Currency* currency) const {
    return currency && currency->IsLimited && (*this)[*currency] >= currency->BaseLimit;
}

bool Wallet::PayAmount(const Currency& currency, std::int32_t amount, const std::string& source) {
    // RemoveAmount alone would take whatever is there, so this test makes a payment all or
    // nothing: with 30 held, a price of 50 returns false and leaves the 30.
    if (!HasAmount(currency, amount)) return false;
    RemoveAmount(currency, amount, source);
    return true;
}

void Wallet::CountEarned(const Currency& currency, std::int64_t amount) {
    if (ParentAccount && amount > 0)
        ParentAccount->Counters().IncrementIntCounter(currency.CounterEarnedTag, ClampTo32(amount));
}

void Wallet::CountSpent(const Currency& currency, std::int64_t amount) {
    if (!ParentAccount || amount <= 0) return;
    ParentAccount->Counters().IncrementIntCounter(currency.CounterSpentTag, ClampTo32(amount));
    if (currency.ID == CurrencyID::Energy) ParentAccount->AddEnergySpentInSession(ClampTo32(amount));
}

void Wallet::ReportCashflow(std::int64_t amount, const Currency& currency, const std::string& source) {
    if (source.empty()) return;
    AnalyticsManager::EV_WalletCashflow(ClampTo32(amount), currency, source);
}

// Sets an absolute amount, bounded by the limit and then by 0. With `track` false the counters
// stay as they are, which FromJson needs so that loading does not count as earning; subscribers
// are told either way.
void Wallet::UpdateAmount(const Currency& currency, std::int32_t newAmount, bool track) {
    std::int64_t target = newAmount;
    if (currency.IsLimited) target = std::min<std::int64_t>(target, currency.BaseLimit);
    target = std::max<std::int64_t>(target, 0);
    auto& held = amounts[Slot(currency)];
    if (target == held) return;
    if (track) {
        std::int64_t difference = target - held;
        if (difference > 0) CountEarned(currency, difference);
        if (difference < 0) CountSpent(currency, -difference);
    }
    held = static_cast<std::int32_t>(target);
    OnAmountChange(currency, held);
}

void Wallet::AddAmount(const Currency& currency, std::int32_t amount, const std::string& source) {
    auto& held = amounts[Slot(currency)];
    std::int64_t added = amount;
    // Taking more than is held stops at 0: with 30 held, adding -50 becomes -30.
    if (added < -static_cast<std::int64_t>(held)) added = -static_cast<std::int64_t>(held);
    if (added == 0) return;
    if (added > 0 && currency.ID == CurrencyID::Dukat) {
        // The owner's own products: asking for the held account here would load it again while
        // it is still being built.
        double bonus = ParentAccount ? ParentAccount->DukatsPercentageBonus() : 0.0;
        if (bonus != 0) {
            // In the default rounding mode ties go to the even number: a bonus of 0.25 on 10 gives
            // 2.5, so 2 extra and 12 in all.
            double extra = std::nearbyint(bonus * static_cast<double>(added));
            // The clamp keeps the conversion, and the later sum with `held`, inside 64 bits.
            if (std::isfinite(extra)) added += static_cast<std::int64_t>(std::clamp(extra, -4e18, 4e18));
        }
    }
    std::int64_t limit = GetCurrentLimitFor(&currency);
    if (static_cast<std::int64_t>(held) + added > limit) {
        // Only the part that fits is added, counted and reported: at 95 of 100, adding 20 becomes
        // 5. At the limit nothing is left and the call ends silently.
        added = limit - held;
        if (added < 1) return;
    }
    held = static_cast<std::int32_t>(held + added);
    if (added < 0) {
        CountSpent(currency, -added);
        if (PlaySpentMoney) PlaySpentMoney();
    } else {
        CountEarned(currency, added);
    }
    ReportCashflow(added, currency, source);
    OnAmountChange(currency, held);
}

void Wallet::RemoveAmount(const Currency& currency, std::int32_t amount, const std::string& source) {
    auto& held = amounts[Slot(currency)];
    // Takes at most what is held. A negative amount stays negative and so gives currency, without
    // the Dukat bonus of AddAmount.
    std::int64_t removed = std::min<std::int64_t>(amount, held);
    if (removed == 0) return;
    std::int64_t limit = GetCurrentLimitFor(&currency);
    // Only a negative removal can pass the limit from below: at 95 of 100, removing -20 raises the
    // amount by 5.
    if (static_cast<std::int64_t>(held) - removed > limit) {
        if (held >= limit) return;
        std::int64_t increase = limit - held;
        held = static_cast<std::int32_t>(limit);
        CountEarned(currency, increase);
        ReportCashflow(increase, currency, source);
        OnAmountChange(currency, held);
        return;
    }
    held = static_cast<std::int32_t>(held - removed);
    if (removed >= 1) {
        CountSpent(currency, removed);
        if (PlaySpentMoney) PlaySpentMoney();
    } else {
        CountEarned(currency, -removed);
    }
    ReportCashflow(-removed, currency, source);
    OnAmountChange(currency, held);
}

std::shared_ptr<Wallet> Wallet::Clone() const {
    // The copy has no ParentAccount, so its changes reach no counters, but PlaySpentMoney is
    // shared by all wallets and still plays.
    auto copy = std::make_shared<Wallet>();
    copy->amounts = amounts;
    return copy;
}

Json Wallet::ToJson() const {
    Json json = Json::object();
    for (const auto& currency : Currency::AllCurrencies())
        json[currency.Key] = amounts[Slot(currency)];
    return json;
}

std::shared_ptr<Wallet> Wallet::FromJson(const Json& json) {
    if (!json.is_object()) throw engine::FormatError("A wallet must be a JSON object");
    auto wallet = std::make_shared<Wallet>();
    for (const auto& currency : Currency::AllCurrencies()) {
        auto found = json.find(currency.Key);
        if (found == json.end()) continue;
        if (!found->is_number())
            throw engine::FormatError("Wallet amount of '" + currency.Key + "' is not a number");
        double value = found->get<double>();
        // NaN goes first, since clamping would let it through and its conversion to an integer is
        // undefined. The bounds of 3e9 lie just outside 32 bits, so ClampTo32 still saturates
        // larger values.
        if (std::isnan(value)) value = 0;
        wallet->UpdateAmount(currency, ClampTo32(static_cast<std::int64_t>(std::clamp(value, -3e9, 3e9))),
                             false);
    }
    return wallet;
}

}  // namespace game
