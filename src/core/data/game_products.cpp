/*
 * Loads the product catalogue into the data manager's index and answers questions about single
 * products: their store ids, their price in the game's own money and the bonus items that come
 * with them. A reader registered during static initialisation fills the index from data/products,
 * and lookups by id then search that list. The Describe functions tie the data's field names to
 * the members.
 */
#include "core/data/game_products.h"

#include "core/data/content_codecs.h"
#include "core/data/data_manager.h"
#include "core/data/data_reading.h"
#include "core/data/items.h"
#include "engine/content/asset.h"

#include <charconv>

namespace game {

// Some ids differ from their enumerator, such as "product4" for MAX_PACK, so an id cannot be
// derived from the name. Without a default case, a compiler can warn about an enumerator that has
// no id.
std::string_view ProductId(EIAPProducts product) {
    switch (product) {
        case EIAPProducts::NONE:
            return "";
        case EIAPProducts::BOW:
            return "bow";
        case EIAPProducts::BOW_PACK:
            return "product6";
        case EIAPProducts::COIN_BIG:
            return "coin_big";
        case EIAPProducts::COIN_MEDIUM:
            return "coin_medium";
        case EIAPProducts::COIN_SMALL:
            return "coin_small";
        case EIAPProducts::CROSSBOW:
            return "crossbow";
        case EIAPProducts::HUNTER_PACK:
            return "hunter_pack";
        case EIAPProducts::MAX_PACK:
            return "product4";
        case EIAPProducts::MEDIUM_PACK:
            return "product2";
        case EIAPProducts::PREDATOR_PACK:
            return "product3";
        case EIAPProducts::NO_INTERSTITIALS:
            return "no_interstitials";
        case EIAPProducts::PREMIUM_PASS:
            return "premium_pass";
        case EIAPProducts::SMALL_PACK:
            return "product1";
        case EIAPProducts::STARTER_PACK:
            return "dukat_pack1";
        case EIAPProducts::HUNTER_JILL:
            return "hunter_jill";
        case EIAPProducts::SUBSCRIPTION:
            return "subscription_weekly";
    }
    // Reached only by a value outside the enumeration, which then reads like NONE.
    return "";
}

void GameProduct::Price::Describe(engine::TypeInfo<Price>& type) {
    using T = Price;
    GAME_FIELD(key).Required();
    GAME_FIELD(amount);
}

void GameProduct::Metadata::Describe(engine::TypeInfo<Metadata>& type) {
    using T = Metadata;
    GAME_FIELD(key).Required();
    GAME_FIELD(text);
}

void GameProduct::Describe(engine::TypeInfo<GameProduct>& type) {
    using T = GameProduct;
    // The id is both the key that GetProduct searches for and the tag for localised texts.
    GAME_FIELD(id).Required();
    GAME_FIELD(category);
    GAME_FIELD(iapId);
    GAME_FIELD(inGamePrices);
    GAME_FIELD(metadata);
    GAME_FIELD(buyRewards);
    GAME_FIELD(name);
    GAME_FIELD(description);
    GAME_FIELD(icon);
}

// Only the first price counts: a product priced first in another currency gives none, even when a
// gem price follows.
std::optional<MoneyAmount> GameProduct::WalletPrice() const {
    if (inGamePrices.empty()) return std::nullopt;
    const auto& first = inGamePrices.front();
    if (first.key == Currency::Gem().Key) return MoneyAmount(first.amount, Currency::Gem());
    if (first.key == Currency::Dukat().Key) return MoneyAmount(first.amount, Currency::Dukat());
    return std::nullopt;
}

// A key that names no item gives none. The whole text must also be a positive number that fits 32
// bits: "3" gives 3, while "3x", "+3", "0", an empty text and an overflowing number give none.
std::optional<int32_t> GameProduct::BonusCount(const Metadata& entry) const {
    if (!DataManager::Instance().Items().GetItem(entry.key, true)) return std::nullopt;
    int32_t count = 0;
    const auto* end = entry.text.data() + entry.text.size();
    const auto [stop, error] = std::from_chars(entry.text.data(), end, count);
    if (error != std::errc() || stop != end || count <= 0) return std::nullopt;
    return count;
}

// With duplicate ids the earliest entry wins. The caller shares ownership, so the product stays
// alive if the list is replaced later.
std::shared_ptr<GameProduct> GameProductsIndex::GetProduct(std::string_view productId) const {
    for (const auto& product : ProductList)
        if (product->id == productId) return product;
    return nullptr;
}

/// data/products: the game's own products and the store's.
class ProductCatalogue : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<ProductCatalogue>& type) {
        type.Field("products", &ProductCatalogue::products);
    }
    std::vector<GameProduct> products;
};

namespace {

void ReadProducts(DataManager& data, std::vector<engine::ContentIssue>* issues) {
    using namespace DataReading;
    auto catalogue = ReadCatalogue<ProductCatalogue>("data/products", issues);
    // Assigning replaces the whole list, so reading again does not append the products a second
    // time.
    data.Products().ProductList = Shared(catalogue->products);
}

// The initialiser runs for its registration; the flag itself is not read.
[[maybe_unused]] const bool kRead = DataManager::AddIndex(7, &ReadProducts);

}  // namespace

ENGINE_REGISTER(ProductCatalogue, engine::Asset);

GameProductsIndex& DataManager::Products() {
    return GetIndex<GameProductsIndex>();
}

}  // namespace game
