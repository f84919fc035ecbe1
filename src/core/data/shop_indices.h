#pragma once
#include "core/currency.h"
#include "core/data/gift_item.h"
#include "core/data/sprite_collection.h"
#include "core/hash_list.h"
#include "engine/content/type_info.h"

#include <glm/vec4.hpp>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace game {

class UserAccount;

/// The meta chests sold in the shop.
class ChestIndex {
public:
    struct ChestShopDescriptor {
        static void Describe(engine::TypeInfo<ChestShopDescriptor>& type);
        std::string chestSprite, keyInSprite, keyOutSprite, bgdSprite, priceTagSprite;
        glm::vec4 outlineColor{1, 1, 1, 1};
        MoneyAmount price;
        /// The name of a chest type, in any letter case.
        std::string id;
        std::string uiName;
        std::string uiDescription;
        std::string LocName() const;
        std::string LocDescription() const;
        std::map<std::string, std::string> GenerateLocalizationEntries() const;
        bool operator==(const ChestShopDescriptor&) const = default;
    };
    /// The first descriptor whose id names the chest type, ignoring case; ids that name no chest
    /// type are passed over.
    const ChestShopDescriptor* GetChest(std::string_view chestType) const;

    std::vector<ChestShopDescriptor> shopChests;
};

/// The gem packs of the shop.
class GemPackIndex {
public:
    struct GemPackDescriptor {
        static void Describe(engine::TypeInfo<GemPackDescriptor>& type);
        std::string packId;
        std::string packSprite;
        std::string uiName;
        float saveAmount = 0;
        bool adPrice = false;
        int32_t amount = 0;
        std::string LocName() const;
        std::map<std::string, std::string> GenerateLocalizationEntries() const;
        bool operator==(const GemPackDescriptor&) const = default;
    };
    const GemPackDescriptor* GemPackById(std::string_view packId) const;
    std::vector<GemPackDescriptor> gemPacks;
};

/// The dukat packs of the shop.
class DukatPackIndex {
public:
    struct DukatPackDescriptor {
        static void Describe(engine::TypeInfo<DukatPackDescriptor>& type);
        std::string packId;
        std::string packSprite;
        std::string uiName;
        float saveAmount = 0;
        bool adPrice = false;
        MoneyAmount price;
        int32_t amount = 0;
        std::string LocName() const;
        std::map<std::string, std::string> GenerateLocalizationEntries() const;
        bool operator==(const DukatPackDescriptor&) const = default;
    };
    const DukatPackDescriptor* DukatPackById(std::string_view packId) const;
    std::vector<DukatPackDescriptor> dukatPacks;
};

/// The fifteen daily reward rows: "gem" or a belt item id, and an amount.
class DailyRewardsIndex {
public:
    static constexpr int32_t RewardCount = 15;
    struct RewardIndex {
        static void Describe(engine::TypeInfo<RewardIndex>& type);
        std::string key;
        int32_t amount = 0;
        static std::vector<std::string> ColumnTitles() { return {"Reward (Item/Gem) Tag", "Amount"}; }
        std::vector<std::string> DataValues() const { return {key, std::to_string(amount)}; }
    };
    /// Grants the row `count` times into the current account; false, granting nothing, for a key
    /// that is neither "gem" nor a known belt item.
    bool ClaimReward(int32_t index, int32_t count) const;
    const std::vector<RewardIndex>& DailyRewards() const { return dailyRewards; }

    std::vector<RewardIndex> dailyRewards;
};

/// Gifts that the account receives once in its daily check after an update.
class DailyUpdateReward : public IUniqueTag {
public:
    static void Describe(engine::TypeInfo<DailyUpdateReward>& type);
    std::string UniqueTag() const override { return uniqueTag; }
    /// Without a product filter always; otherwise when the account owns the product.
    bool IsAvailable(const UserAccount& account) const;
    bool IsAvailableWith(bool productOwned) const { return !filterByGameProduct || productOwned; }

    std::vector<GiftItem> dailyGifts;
    std::string uniqueTag;
    bool filterByGameProduct = false;
    std::string gameProductId;
};

class DailyUpdateRewardsIndex : public GenericDataIndex<std::shared_ptr<DailyUpdateReward>> {};

/// One weapon of the weapon index; `weaponTemplate` is the content path of its weapon template.
struct WeaponEntry {
    static void Describe(engine::TypeInfo<WeaponEntry>& type);
    std::string uniqueTag;
    std::string weaponTemplate;
    bool showInStore = true;
    std::string UniqueTag() const { return uniqueTag; }
};

/// The weapons by tag and by the 16-bit hash of their tags, which compact score records store.
class WeaponIndex : public GenericDataIndex<std::shared_ptr<WeaponEntry>> {
public:
    /// The weapon whose tag hashes to `hash`, or nullptr.
    std::shared_ptr<WeaponEntry> GetWeaponByHash(uint16_t hash);
    std::vector<std::shared_ptr<WeaponEntry>> ShopWeapons();

protected:
    void InitializeData() override;

private:
    std::unordered_map<uint16_t, std::shared_ptr<WeaponEntry>> hashMap;
};

}  // namespace game
