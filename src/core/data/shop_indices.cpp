/*
 * Looks up shop goods and weapons by id, tag or hash, and fills the shop lists from one content
 * file. A static initializer registers ReadShop with DataManager; when run, it reads data/shop
 * into a ShopCatalogue and copies the rows into the chest, gem pack, dukat pack, daily reward and
 * update gift indices, which the accessors at the end hand out. The chest and pack lookups return
 * pointers into the indices' vectors, so a result holds until its vector changes. WeaponIndex
 * works apart from this and builds a hash map over its own ItemList.
 */
#include "core/data/shop_indices.h"
#include "core/data/data_reading.h"
#include "engine/content/asset.h"

#include "core/data/content_codecs.h"
#include "core/data/data_manager.h"
#include "core/localization/loc_man.h"
#include "core/util.h"
#include "engine/base/log.h"

#include <fmt/format.h>

namespace game {
namespace {

// Uppercases the ASCII letters by their distance from 'a': 'r' lies 17 after 'a' and becomes 'R',
// 17 after 'A'. Other bytes, such as digits or UTF-8 sequences, pass through, and the locale has
// no influence. Localization keys and chest matching both rely on this.
std::string Upper(std::string_view text) {
    std::string result(text);
    for (char& c : result)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return result;
}

/// The meta chest types whose names shop chests carry.
constexpr std::string_view chestTypes[] = {"Common", "Rare", "Epic", "Legendary"};

}  // namespace

void ChestIndex::ChestShopDescriptor::Describe(engine::TypeInfo<ChestShopDescriptor>& type) {
    using T = ChestShopDescriptor;
    GAME_FIELD(chestSprite);
    GAME_FIELD(keyInSprite);
    GAME_FIELD(keyOutSprite);
    GAME_FIELD(bgdSprite);
    GAME_FIELD(priceTagSprite);
    GAME_FIELD(outlineColor);
    GAME_FIELD(price);
    GAME_FIELD(id).Required();
    GAME_FIELD(uiName);
    GAME_FIELD(uiDescription);
}

// An id of "rare" or "Rare" gives the same key, META_CHEST_RARE.
std::string ChestIndex::ChestShopDescriptor::LocName() const {
    return LocMan::Get("META_CHEST_" + Upper(id));
}
std::string ChestIndex::ChestShopDescriptor::LocDescription() const {
    return LocMan::Get("SHOP_CHEST_" + Upper(id) + "_DESC");
}
// Pairs the keys that LocName and LocDescription look up with the texts of the row. The prefixes
// and suffixes are spelled out in both places, so change them together or the lookups ask for keys
// that are not generated.
std::map<std::string, std::string> ChestIndex::ChestShopDescriptor::GenerateLocalizationEntries() const {
    return {{"META_CHEST_" + Upper(id), uiName}, {"SHOP_CHEST_" + Upper(id) + "_DESC", uiDescription}};
}

// Both sides are uppercased, so "rare" finds a chest with the id "Rare". An id outside chestTypes,
// say "Golden", is passed over even when exactly that is asked for, and the result is then
// nullptr.
const ChestIndex::ChestShopDescriptor* ChestIndex::GetChest(std::string_view chestType) const {
    for (const auto& chest : shopChests) {
        std::string id = Upper(chest.id);
        bool named =
            std::ranges::any_of(chestTypes, [&](std::string_view type) { return Upper(type) == id; });
        if (named && id == Upper(chestType)) return &chest;
    }
    return nullptr;
}

void GemPackIndex::GemPackDescriptor::Describe(engine::TypeInfo<GemPackDescriptor>& type) {
    using T = GemPackDescriptor;
    GAME_FIELD(packId).Required();
    GAME_FIELD(packSprite);
    GAME_FIELD(uiName);
    GAME_FIELD(saveAmount);
    GAME_FIELD(adPrice);
    GAME_FIELD(amount);
}
std::string GemPackIndex::GemPackDescriptor::LocName() const {
    return LocMan::Get("GEMPACK_" + Upper(packId) + "_NAME");
}
// The key has to stay equal to the one in LocName: packId "small" gives GEMPACK_SMALL_NAME in
// both.
std::map<std::string, std::string> GemPackIndex::GemPackDescriptor::GenerateLocalizationEntries() const {
    return {{"GEMPACK_" + Upper(packId) + "_NAME", uiName}};
}
// Compares ids exactly, letter case included, unlike GetChest. With duplicate ids the first pack
// wins; an unknown id gives nullptr.
const GemPackIndex::GemPackDescriptor* GemPackIndex::GemPackById(std::string_view packId) const {
    for (const auto& pack : gemPacks)
        if (pack.packId == packId) return &pack;
    return nullptr;
}

void DukatPackIndex::DukatPackDescriptor::Describe(engine::TypeInfo<DukatPackDescriptor>& type) {
    using T = DukatPackDescriptor;
    GAME_FIELD(packId).Required();
    GAME_FIELD(packSprite);
    GAME_FIELD(uiName);
    GAME_FIELD(saveAmount);
    GAME_FIELD(adPrice);
    GAME_FIELD(price);
    GAME_FIELD(amount);
}
std::string DukatPackIndex::DukatPackDescriptor::LocName() const {
    return LocMan::Get("DUKATPACK_" + Upper(packId) + "_NAME");
}
// The prefix keeps a dukat pack and a gem pack of the same packId apart, since their names would
// otherwise share one key.
std::map<std::string, std::string> DukatPackIndex::DukatPackDescriptor::GenerateLocalizationEntries() const {
    return {{"DUKATPACK_" + Upper(packId) + "_NAME", uiName}};
}
// As with gem packs, letter case counts, the first match wins and nullptr means no such pack.
const DukatPackIndex::DukatPackDescriptor* DukatPackIndex::DukatPackById(std::string_view packId) const {
    for (const auto& pack : dukatPacks)
        if (pack.packId == packId) return &pack;
    return nullptr;
}

void DailyRewardsIndex::RewardIndex::Describe(engine::TypeInfo<RewardIndex>& type) {
    type.Field("key", &RewardIndex::key).Required();
    type.Field("amount", &RewardIndex::amount);
}

void DailyUpdateReward::Describe(engine::TypeInfo<DailyUpdateReward>& type) {
    type.Field("dailyGifts", &DailyUpdateReward::dailyGifts);
    type.Field("uniqueTag", &DailyUpdateReward::uniqueTag).Required();
    // While this is false, IsAvailableWith lets the gifts through whether or not a product is
    // owned.
    type.Field("filterByGameProduct", &DailyUpdateReward::filterByGameProduct);
    type.Field("gameProductId", &DailyUpdateReward::gameProductId);
}

void WeaponEntry::Describe(engine::TypeInfo<WeaponEntry>& type) {
    type.Field("uniqueTag", &WeaponEntry::uniqueTag).Required();
    type.Field("weaponTemplate", &WeaponEntry::weaponTemplate);
    type.Field("showInStore", &WeaponEntry::showInStore);
}

// Builds the reverse map from tag hash to weapon. It starts from an empty map, so running it again
// leaves no entries of an earlier list behind.
void WeaponIndex::InitializeData() {
    hashMap.clear();
    for (const auto& weapon : ItemList) {
        // A 16-bit hash has just 65536 values, so two different tags can meet at one number; that
        // is why each insertion is checked.
        uint16_t hash = Util::GetShortStringHash(weapon->uniqueTag);
        // emplace does not overwrite: on a collision the earlier weapon keeps the slot, and
        // `found` points at it, which lets the message name both tags.
        auto [found, added] = hashMap.emplace(hash, weapon);
        if (!added) {
            Util::Panic(fmt::format("Weapons '{}' and '{}' are hash-colliding at {}, change one of the tags!",
                                    found->second->uniqueTag, weapon->uniqueTag, hash));
            continue;
        }
        engine::LogInfo("Weapon hash '{}' -> {}", weapon->uniqueTag, hash);
    }
}

// CheckInit comes before the lookup because hashMap is filled nowhere but in InitializeData.
std::shared_ptr<WeaponEntry> WeaponIndex::GetWeaponByHash(uint16_t hash) {
    CheckInit();
    auto found = hashMap.find(hash);
    return found == hashMap.end() ? nullptr : found->second;
}

// Keeps the order of ItemList. The result is a new vector, but it shares the weapon entries with
// the index.
std::vector<std::shared_ptr<WeaponEntry>> WeaponIndex::ShopWeapons() {
    CheckInit();
    std::vector<std::shared_ptr<WeaponEntry>> shop;
    for (const auto& weapon : ItemList)
        if (weapon->showInStore) shop.push_back(weapon);
    return shop;
}

// The index reads its own file of content/data at the start.

/// data/shop: shop chests, gem and dukat packs, the daily rewards and the update gifts.
class ShopCatalogue : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<ShopCatalogue>& type);
    std::vector<ChestIndex::ChestShopDescriptor> chests;
    std::vector<GemPackIndex::GemPackDescriptor> gemPacks;
    std::vector<DukatPackIndex::DukatPackDescriptor> dukatPacks;
    std::vector<DailyRewardsIndex::RewardIndex> dailyRewards;
    std::vector<DailyUpdateReward> updateRewards;
};

namespace {

// Spreads one catalogue over five indices. Each assignment replaces the whole list of its index,
// so a second run would not double the rows. Problems go to `issues`.
void ReadShop(DataManager& data, std::vector<engine::ContentIssue>* issues) {
    using namespace DataReading;
    auto shop = ReadCatalogue<ShopCatalogue>("data/shop", issues);
    RequireFields(shop->chests, "data/shop", "chests", issues);
    RequireFields(shop->dailyRewards, "data/shop", "dailyRewards", issues);
    // The rows are copied, so the index does not depend on the catalogue staying alive.
    data.Chests().shopChests = shop->chests;
    data.GemPacks().gemPacks = shop->gemPacks;
    data.DukatPacks().dukatPacks = shop->dukatPacks;
    data.DailyRewards().dailyRewards = shop->dailyRewards;
    // This index holds shared pointers where the others hold plain rows, hence the conversion.
    data.DailyUpdateRewards().ItemList = Shared(shop->updateRewards);
}

// The constant exists for its initializer, which registers ReadShop during static initialization;
// nothing reads its value.
[[maybe_unused]] const bool kRead = DataManager::AddIndex(6, &ReadShop);

}  // namespace

ENGINE_REGISTER(ShopCatalogue, engine::Asset);

void ShopCatalogue::Describe(engine::TypeInfo<ShopCatalogue>& type) {
    type.Field("chests", &ShopCatalogue::chests);
    type.Field("gemPacks", &ShopCatalogue::gemPacks);
    type.Field("dukatPacks", &ShopCatalogue::dukatPacks);
    type.Field("dailyRewards", &ShopCatalogue::dailyRewards);
    type.Field("updateRewards", &ShopCatalogue::updateRewards);
}

ChestIndex& DataManager::Chests() {
    return GetIndex<ChestIndex>();
}
GemPackIndex& DataManager::GemPacks() {
    return GetIndex<GemPackIndex>();
}
DukatPackIndex& DataManager::DukatPacks() {
    return GetIndex<DukatPackIndex>();
}
DailyRewardsIndex& DataManager::DailyRewards() {
    return GetIndex<DailyRewardsIndex>();
}
DailyUpdateRewardsIndex& DataManager::DailyUpdateRewards() {
    return GetIndex<DailyUpdateRewardsIndex>();
}
WeaponIndex& DataManager::Weapons() {
    return GetIndex<WeaponIndex>();
}

}  // namespace game
