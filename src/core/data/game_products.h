#pragma once
#include "core/currency.h"
#include "core/data/gift_item.h"
#include "core/localization/loc_man.h"
#include "engine/content/type_info.h"

#include <boost/describe/enum.hpp>

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// The store products that the game knows by name. Each one's store id is `ProductId`.
enum class EIAPProducts {
    NONE,
    BOW,
    BOW_PACK,
    COIN_BIG,
    COIN_MEDIUM,
    COIN_SMALL,
    CROSSBOW,
    HUNTER_PACK,
    MAX_PACK,
    MEDIUM_PACK,
    PREDATOR_PACK,
    NO_INTERSTITIALS,
    PREMIUM_PASS,
    SMALL_PACK,
    STARTER_PACK,
    HUNTER_JILL,
    SUBSCRIPTION
};
BOOST_DESCRIBE_ENUM(EIAPProducts, NONE, BOW, BOW_PACK, COIN_BIG, COIN_MEDIUM, COIN_SMALL, CROSSBOW,
                    HUNTER_PACK, MAX_PACK, MEDIUM_PACK, PREDATOR_PACK, NO_INTERSTITIALS, PREMIUM_PASS,
                    SMALL_PACK, STARTER_PACK, HUNTER_JILL, SUBSCRIPTION)

/// The store id of a product, as saved records and the store name it.
std::string_view ProductId(EIAPProducts product);

/// A thing the game sells: for real money when it has a store id, otherwise for its first price in
/// the game's own money. A skin's product has the skin's tag as its id, and its metadata names the
/// belt items that come with it (key an item's tag, text the count).
class GameProduct : public LocalizedData {
public:
    enum class Category { IAPProduct = 0, CoinPack = 1 };
    BOOST_DESCRIBE_NESTED_ENUM(Category, IAPProduct, CoinPack)

    struct Price {
        static void Describe(engine::TypeInfo<Price>& type);
        std::string key;
        int32_t amount = 0;
    };
    struct Metadata {
        static void Describe(engine::TypeInfo<Metadata>& type);
        std::string key;
        std::string text;
    };

    static void Describe(engine::TypeInfo<GameProduct>& type);

    std::string id;
    Category category = Category::IAPProduct;
    std::string iapId;
    std::vector<Price> inGamePrices;
    std::vector<Metadata> metadata;
    std::vector<GiftItem> buyRewards;
    std::string name, description, icon;

    const std::string& LocName() { return Loc().Name(); }
    const std::string& LocDescription() { return Loc().Description(); }
    bool SoldInStore() const { return !iapId.empty(); }
    /// The first in-game price when it is in gems or dukats; none otherwise, so that nothing is
    /// shown or charged for a price the wallet does not know.
    std::optional<MoneyAmount> WalletPrice() const;
    /// The count that the metadata gives a belt item that comes with the product, or none.
    std::optional<int32_t> BonusCount(const Metadata& entry) const;

private:
    std::string LocTag() const override { return id; }
    std::string LocPrefix() const override { return "PRODUCT"; }
    std::string OwnName() const override { return name; }
    std::string OwnDescription() const override { return description; }
};

/// The game's products, read from data/products.
class GameProductsIndex {
public:
    /// The product with that id, or nullptr.
    std::shared_ptr<GameProduct> GetProduct(std::string_view productId) const;
    std::vector<std::shared_ptr<GameProduct>> ProductList;
};

}  // namespace game
