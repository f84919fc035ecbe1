#pragma once
#include <boost/describe/enum.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace game {

class MoneyAmount;

/// A currency's index in the currency table and in every wallet.
enum class CurrencyID {
    Dukat = 0,
    Gem = 1,
    Energy = 2,
    Crops_corn = 3,
    Crops_tomato = 4,
    Crops_pumkin = 5,
    Crops_egg = 6,
    Crops_corn_stock = 7,
    Crops_tomato_stock = 8,
    Crops_pumkin_stock = 9,
    ZDB = 10,
};
BOOST_DESCRIBE_ENUM(CurrencyID, Dukat, Gem, Energy, Crops_corn, Crops_tomato, Crops_pumkin, Crops_egg,
                    Crops_corn_stock, Crops_tomato_stock, Crops_pumkin_stock, ZDB)

/// One of the eleven currencies: run money, premium money, the satoshi reward, energy, the farm's
/// crops and eggs and the barn's crop stocks. The table is fixed; every price, reward and wallet
/// entry names its currency through it.
class Currency {
public:
    static constexpr int Count = 11;
    static constexpr int MinZBDCurrency = 30;
    static constexpr int MaxZBDClaimCurrency = 60;

    std::string Key;
    std::string Name;
    std::string Sign;
    CurrencyID ID{};
    bool IsLimited = false;
    std::int32_t BaseLimit = 0;
    std::string CounterSpentTag;
    std::string CounterEarnedTag;
    bool IsMoney = false;
    bool IsSoft = false;
    bool IsHard() const { return !IsSoft; }
    int Index() const { return static_cast<int>(ID); }

    static const Currency& Dukat();
    static const Currency& ZBD();
    static const Currency& Gem();
    static const Currency& Energy();
    static const Currency& CropsCorn();
    static const Currency& CropsTomato();
    static const Currency& CropsPumpkin();
    static const Currency& CropsEgg();
    static const Currency& CropsStockCorn();
    static const Currency& CropsStockTomato();
    static const Currency& CropsStockPumpkin();

    /// The eleven currencies in `ID` order.
    static const std::array<Currency, Count>& AllCurrencies();
    /// The currency whose key is exactly this text, or none.
    static const Currency* GetByKey(std::string_view key);
    /// The currency of this id, or none for a value outside the table.
    static const Currency* GetByKey(CurrencyID id);

    /// An amount of this currency.
    MoneyAmount ToMoney(std::int32_t amount) const;

    bool operator==(const Currency& other) const { return Key == other.Key; }
    const std::string& ToString() const { return Name; }
};

/// An amount of one currency. Arithmetic gives new amounts; a division by zero throws.
class MoneyAmount {
public:
    MoneyAmount() = default;
    MoneyAmount(std::int32_t amount, const Currency& currency) : amount(amount), currency(&currency) {}
    static MoneyAmount For(std::int32_t amount, const Currency& currency) { return {amount, currency}; }
    static MoneyAmount For(std::int32_t amount, CurrencyID id);

    std::int32_t Amount() const { return amount; }
    /// The currency; an amount read without a key is in dukats.
    const Currency& GetCurrency() const { return currency ? *currency : Currency::Dukat(); }
    const std::string& CurrencyKey() const { return GetCurrency().Key; }

    MoneyAmount operator-() const;
    MoneyAmount operator+(std::int32_t n) const;
    MoneyAmount operator-(std::int32_t n) const;
    MoneyAmount operator*(std::int32_t n) const;
    MoneyAmount operator/(std::int32_t n) const;
    MoneyAmount operator+(const MoneyAmount& b) const { return *this + b.amount; }
    MoneyAmount operator-(const MoneyAmount& b) const { return *this - b.amount; }
    /// Throws for amounts of two different currencies.
    int CompareTo(const MoneyAmount& other) const;
    bool operator<(const MoneyAmount& other) const { return CompareTo(other) < 0; }
    bool operator>(const MoneyAmount& other) const { return CompareTo(other) > 0; }
    bool operator==(const MoneyAmount& other) const {
        return amount == other.amount && GetCurrency() == other.GetCurrency();
    }
    std::string ToString() const { return std::to_string(amount); }

private:
    std::int32_t amount = 0;
    const Currency* currency = nullptr;
};

}  // namespace game
