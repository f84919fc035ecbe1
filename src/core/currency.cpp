/*
 * Builds the fixed currency table and does the arithmetic on amounts. The table is created on
 * first use and lives until the program ends, which lets MoneyAmount keep a plain pointer to its
 * currency. The named accessors and the lookup by id both index the table by position, so its
 * order and the values of CurrencyID have to agree. Arithmetic keeps the left operand's currency
 * and returns a new amount.
 */
#include "core/currency.h"

#include "engine/base/errors.h"

namespace game {
namespace {

Currency Make(std::string key, std::string name, std::string sign, CurrencyID id, std::int32_t limit,
              bool isMoney, bool isSoft) {
    Currency currency;
    // Both tags are built before key is moved from below; "gem" gives "wallet.gem.spent" and
    // "wallet.gem.earned".
    currency.CounterSpentTag = "wallet." + key + ".spent";
    currency.CounterEarnedTag = "wallet." + key + ".earned";
    currency.Key = std::move(key);
    currency.Name = std::move(name);
    currency.Sign = std::move(sign);
    currency.ID = id;
    // A limit of 0 means unlimited, so only energy and the three stocks are limited.
    currency.IsLimited = limit > 0;
    currency.BaseLimit = limit;
    currency.IsMoney = isMoney;
    currency.IsSoft = isSoft;
    return currency;
}

}  // namespace

const std::array<Currency, Currency::Count>& Currency::AllCurrencies() {
    // Each entry must stand at the position its id names: Energy is 2 and comes third. A new
    // currency needs a matching CurrencyID value and a larger Count, and one put in the middle
    // would shift the accessors below.
    static const std::array<Currency, Count> all = {
        Make("dukat", "Dukat", "D", CurrencyID::Dukat, 0, true, true),
        Make("gem", "Gem", "G", CurrencyID::Gem, 0, true, false),
        Make("energy", "Energy", "E", CurrencyID::Energy, 50, false, false),
        Make("corn", "Corn", "C", CurrencyID::Crops_corn, 0, false, true),
        Make("tomato", "Tomato", "T", CurrencyID::Crops_tomato, 0, false, true),
        Make("pumpkin", "Pumpkin", "P", CurrencyID::Crops_pumkin, 0, false, true),
        Make("egg", "Egg", "EG", CurrencyID::Crops_egg, 0, false, true),
        Make("cornStock", "CornStock", "CS", CurrencyID::Crops_corn_stock, 200, false, true),
        Make("tomatoStock", "TomatoStock", "TS", CurrencyID::Crops_tomato_stock, 200, false, true),
        Make("pumpkinStock", "PumpkinStock", "PS", CurrencyID::Crops_pumkin_stock, 200, false, true),
        Make("zbd", "Zebedee", "Z", CurrencyID::ZDB, 0, true, true),
    };
    return all;
}

const Currency& Currency::Dukat() {
    return AllCurrencies()[0];
}
const Currency& Currency::Gem() {
    return AllCurrencies()[1];
}
const Currency& Currency::Energy() {
    return AllCurrencies()[2];
}
const Currency& Currency::CropsCorn() {
    return AllCurrencies()[3];
}
const Currency& Currency::CropsTomato() {
    return AllCurrencies()[4];
}
const Currency& Currency::CropsPumpkin() {
    return AllCurrencies()[5];
}
const Currency& Currency::CropsEgg() {
    return AllCurrencies()[6];
}
const Currency& Currency::CropsStockCorn() {
    return AllCurrencies()[7];
}
const Currency& Currency::CropsStockTomato() {
    return AllCurrencies()[8];
}
const Currency& Currency::CropsStockPumpkin() {
    return AllCurrencies()[9];
}
const Currency& Currency::ZBD() {
    return AllCurrencies()[10];
}

// The comparison is exact, so "Gem" does not find "gem".
const Currency* Currency::GetByKey(std::string_view key) {
    for (const auto& currency : AllCurrencies())
        if (currency.Key == key) return &currency;
    return nullptr;
}

const Currency* Currency::GetByKey(CurrencyID id) {
    auto index = static_cast<int>(id);
    // An enum can hold a value cast from any number, so the range is tested before indexing: 11
    // gives nullptr.
    if (index < 0 || index >= Count) return nullptr;
    return &AllCurrencies()[static_cast<std::size_t>(index)];
}

MoneyAmount Currency::ToMoney(std::int32_t amount) const {
    return MoneyAmount::For(amount, *this);
}

MoneyAmount MoneyAmount::For(std::int32_t amount, CurrencyID id) {
    const auto* currency = Currency::GetByKey(id);
    if (!currency) throw engine::IndexError("No currency has the id " + std::to_string(static_cast<int>(id)));
    return {amount, *currency};
}

// Amounts wrap as 32-bit integers do (the build wraps signed arithmetic).
MoneyAmount MoneyAmount::operator-() const {
    // Unsigned arithmetic keeps the lowest value defined: negating -2147483648 gives -2147483648
    // again.
    return {static_cast<std::int32_t>(0u - static_cast<std::uint32_t>(amount)), GetCurrency()};
}
MoneyAmount MoneyAmount::operator+(std::int32_t n) const {
    // Goes past the top without undefined behaviour: 2147483647 + 1 becomes -2147483648.
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(amount) + static_cast<std::uint32_t>(n)),
            GetCurrency()};
}
MoneyAmount MoneyAmount::operator-(std::int32_t n) const {
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(amount) - static_cast<std::uint32_t>(n)),
            GetCurrency()};
}
MoneyAmount MoneyAmount::operator*(std::int32_t n) const {
    return {static_cast<std::int32_t>(static_cast<std::uint32_t>(amount) * static_cast<std::uint32_t>(n)),
            GetCurrency()};
}
MoneyAmount MoneyAmount::operator/(std::int32_t n) const {
    if (n == 0) throw engine::Error("Attempted to divide by zero.");
    // Dividing the lowest value by -1 would overflow, so this case goes through the wrapping
    // negation. Other quotients are cut towards zero: -7 / 2 is -3.
    if (n == -1) return -*this;
    return {amount / n, GetCurrency()};
}

// Throws for mixed currencies, and so do < and >, whereas == simply answers false. The values are
// compared rather than subtracted, as a difference could overflow.
int MoneyAmount::CompareTo(const MoneyAmount& other) const {
    if (!(GetCurrency() == other.GetCurrency())) throw engine::Error("Can't comare two different currencies");
    return amount < other.amount ? -1 : amount > other.amount ? 1 : 0;
}

}  // namespace game
