#pragma once
#include "account/storage/storage_provider.h"
#include "core/currency.h"
#include "engine/base/event.h"

#include <array>
#include <functional>
#include <memory>

namespace game {

class UserAccount;

/// The account's amount of each currency. Every change keeps the amounts between 0 and the
/// currency's limit, counts what was earned and spent, and tells the subscribers. Sums are done in
/// 64 bits, and an unlimited currency stops at the largest 32-bit amount.
class Wallet {
public:
    static constexpr std::int64_t UnlimitedTop = 2147483647;

    std::int32_t operator[](const Currency& currency) const { return amounts[Slot(currency)]; }
    std::int32_t operator[](CurrencyID id) const;

    MoneyAmount GetAmountOf(const Currency& currency) const { return {(*this)[currency], currency}; }
    static std::int64_t GetCurrentLimitFor(const Currency* currency);
    bool IsCurrencyAtLimit(const Currency* currency) const;
    bool HasAmount(const MoneyAmount& price) const { return HasAmount(price.GetCurrency(), price.Amount()); }
    bool HasAmount(const Currency& currency, std::int32_t amount) const {
        return (*this)[currency] >= amount;
    }
    bool PayAmount(const MoneyAmount& price, const std::string& source = "") {
        return PayAmount(price.GetCurrency(), price.Amount(), source);
    }
    bool PayAmount(const Currency& currency, std::int32_t amount, const std::string& source = "");
    void AddAmount(const MoneyAmount& amount, const std::string& source = "") {
        AddAmount(amount.GetCurrency(), amount.Amount(), source);
    }
    void AddAmount(const Currency& currency, std::int32_t amount, const std::string& source = "");
    void RemoveAmount(const MoneyAmount& amount, const std::string& source = "") {
        RemoveAmount(amount.GetCurrency(), amount.Amount(), source);
    }
    void RemoveAmount(const Currency& currency, std::int32_t amount, const std::string& source = "");
    void UpdateAmount(const MoneyAmount& amount, bool track) {
        UpdateAmount(amount.GetCurrency(), amount.Amount(), track);
    }
    void UpdateAmount(const Currency& currency, std::int32_t newAmount, bool track);

    /// The same amounts, without accounts or subscribers.
    std::shared_ptr<Wallet> Clone() const;
    void SetUserAccount(UserAccount* account) { userAccount = account; }

    Json ToJson() const;
    /// Reads the stored form; members that are missing leave 0. Throws for a value that is not an object.
    static std::shared_ptr<Wallet> FromJson(const Json& json);

    /// Plays the money-spent sound; the interface sets it.
    static inline std::function<void()> PlaySpentMoney;

    UserAccount* ParentAccount = nullptr;
    engine::Event<const Currency&, std::int32_t> OnAmountChange;

private:
    static std::size_t Slot(const Currency& currency) { return static_cast<std::size_t>(currency.Index()); }
    void CountEarned(const Currency& currency, std::int64_t amount);
    void CountSpent(const Currency& currency, std::int64_t amount);
    void ReportCashflow(std::int64_t amount, const Currency& currency, const std::string& source);

    std::array<std::int32_t, Currency::Count> amounts{};
    UserAccount* userAccount = nullptr;
};

}  // namespace game
