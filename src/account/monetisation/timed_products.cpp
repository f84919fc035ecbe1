/*
 * Keeps the account's timed products as JSON entries that move from the offered to the activated
 * list, and works out their state from the stored start date and the product's row in the table.
 * Running out is not written back: an entry stays in its list, and IsProductActive and
 * OfferTimeLeft decide at each call whether its time still holds. A product has to be offered
 * before it can be activated, unless the caller forces it. Changes are made in the account's
 * memory only, so saving is left to the caller.
 */
#include "account/monetisation/timed_products.h"

#include "account/user_account.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/json_dates.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"

namespace game {
namespace {

constexpr const char* Offered = "offeredProducts";
constexpr const char* Activated = "activatedProducts";

// The pointer leads into the account's own record, so it must not be kept across a call that
// changes the lists.
const Json* Find(const Json& record, const char* list, const std::string& id) {
    if (!record.is_object()) return nullptr;
    auto found = record.find(list);
    if (found == record.end() || !found->is_array()) return nullptr;
    for (const auto& product : *found)
        if (product.is_object() && product.contains("id") && product["id"] == id) return &product;
    return nullptr;
}

/// The list, made an empty one when it is missing or of the wrong kind.
Json& List(UserAccount& account, const char* list) {
    auto& record = account.TimedProductManager;
    if (!record.is_object()) record = Json::object();
    // A missing list is inserted as null first and becomes an array on the next line.
    auto& entries = record[list];
    if (!entries.is_array()) entries = Json::array();
    return entries;
}

// Takes out duplicates of the id as well. Erasing returns the entry that follows, so the loop
// steps forward itself only when it keeps an entry.
void Remove(Json& list, const std::string& id) {
    for (auto entry = list.begin(); entry != list.end();)
        entry = entry->is_object() && entry->contains("id") && (*entry)["id"] == id ? list.erase(entry)
                                                                                    : entry + 1;
}

}  // namespace

// Finds the entry whether or not its time has run out; IsProductActive tells that.
const Json* TimedProducts::GetActiveProduct(const UserAccount& account, const std::string& id) {
    return Find(account.TimedProductManager, Activated, id);
}

const Json* TimedProducts::GetOfferedProduct(const UserAccount& account, const std::string& id) {
    return Find(account.TimedProductManager, Offered, id);
}

namespace {

/// A product of the table "timed-products": active for `durationHours` once bought, with a dukat
/// bonus while active and gems and dukats at once.
struct TimedProduct {
    double durationHours = 0;
    double offerHours = 0;
    double dukatsPercentageBonus = 0;
    int gems = 0;
    int dukats = 0;
};

std::optional<TimedProduct> FindTimedProduct(const std::string& id) {
    const auto& table = DataManager::GetTable("timed-products");
    // The table is searched again at each call, and the first row with the id wins.
    for (int32_t row = 0; row < table.RowCount(); ++row)
        if (table.GetString("id", row) == id)
            return TimedProduct{table.GetDouble("duration_hours", row), table.GetDouble("offer_hours", row),
                                table.GetDouble("dukats_bonus", row), table.GetInt("gems", row),
                                table.GetInt("dukats", row)};
    return std::nullopt;
}

}  // namespace

bool TimedProducts::IsKnownProduct(const std::string& id) {
    return FindTimedProduct(id).has_value();
}

bool TimedProducts::IsProductActive(const Json& product) {
    // The kind of the id is checked before it is read, because a JSON type error would not be
    // caught as an engine error below.
    if (!product.is_object() || !product.contains("id") || !product["id"].is_string()) return false;
    auto descriptor = FindTimedProduct(product["id"].get<std::string>());
    auto started = product.find("activationDate");
    if (!descriptor || started == product.end()) return false;
    try {
        auto elapsed = engine::DateTime::Now() - ReadDate(*started);
        // With a duration of 24 hours the product is active from the moment of activation up to
        // exactly 24 hours later. An activation date in the future, as after the clock was set
        // back, counts as inactive.
        return elapsed.Ticks() >= 0 && elapsed <= engine::TimeSpan::FromHours(descriptor->durationHours);
    } catch (const engine::Error&) {
        return false;
    }
}

engine::TimeSpan TimedProducts::OfferTimeLeft(const Json& offered) {
    if (!offered.is_object() || !offered.contains("id") || !offered["id"].is_string()) return {};
    auto descriptor = FindTimedProduct(offered["id"].get<std::string>());
    auto started = offered.find("offerStartDate");
    if (!descriptor || started == offered.end()) return {};
    try {
        // An offer of 48 hours that started at 10:00 has 24 hours left at 10:00 the next day.
        auto left = ReadDate(*started) + engine::TimeSpan::FromHours(descriptor->offerHours) -
                    engine::DateTime::Now();
        return left.Ticks() > 0 ? left : engine::TimeSpan{};
    } catch (const engine::Error&) {
        return {};
    }
}

bool TimedProducts::AnyOfferAvailable(const UserAccount& account) {
    const auto& record = account.TimedProductManager;
    if (!record.is_object() || !record.contains(Offered) || !record[Offered].is_array()) return false;
    for (const auto& product : record[Offered])
        if (OfferTimeLeft(product).Ticks() > 0) return true;
    return false;
}

void TimedProducts::OfferProduct(UserAccount& account, const std::string& id) {
    // An entry that has run out also counts as offered here, so its start date is kept and the
    // offer does not begin anew.
    if (GetOfferedProduct(account, id)) return;
    List(account, Offered).push_back(Json{{"id", id}, {"offerStartDate", DateText(engine::DateTime::Now())}});
}

bool TimedProducts::ActivateProduct(UserAccount& account, const std::string& id, bool forceGiveRewards) {
    auto descriptor = FindTimedProduct(id);
    if (!descriptor) return false;
    // Both refusals come before the first change, so a false answer leaves the lists and the
    // wallet as they were.
    if (!GetOfferedProduct(account, id) && !forceGiveRewards) return false;
    Remove(List(account, Offered), id);
    // Taken only after the offered list is in place, since adding that list to the record could
    // move this one and leave the reference dangling.
    auto& activated = List(account, Activated);
    // An older activation is replaced, not joined: the duration starts again and the bonus is not
    // counted twice.
    Remove(activated, id);
    activated.push_back(Json{{"id", id}, {"activationDate", DateText(engine::DateTime::Now())}});
    if (descriptor->gems > 0) account.Wallet->AddAmount(Currency::Gem(), descriptor->gems, "timed_product");
    if (descriptor->dukats > 0)
        account.Wallet->AddAmount(Currency::Dukat(), descriptor->dukats, "timed_product");
    engine::LogInfo("[TIMED] Activated product '{}'", id);
    return true;
}

double TimedProducts::DukatsPercentageBonus(const UserAccount& account) {
    const auto& record = account.TimedProductManager;
    if (!record.is_object() || !record.contains(Activated) || !record[Activated].is_array()) return 0;
    double bonus = 0;
    // An active product has a string id and a row in the table, both checked by IsProductActive,
    // so the lookup below can be dereferenced. Bonuses of 10 and 15 add up to 25.
    for (const auto& product : record[Activated])
        if (IsProductActive(product))
            bonus += FindTimedProduct(product["id"].get<std::string>())->dukatsPercentageBonus;
    return bonus;
}

}  // namespace game
