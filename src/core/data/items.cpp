/*
 * Loads the belt items from data/items into the shared ItemIndex and answers lookups over them by
 * id, kind or rarity, or by random draw. ReadItems, which kRead registers during static
 * initialisation, fills the index through DataManager::Items. The list queries and the rarity
 * lists go through Filtered, and the random ids of GetItem draw from those same lists. The rarity
 * lists are kept after their first request, so the index has to be filled before then.
 */
#include "core/data/items.h"
#include "core/data/data_manager.h"
#include "core/data/data_reading.h"
#include "engine/content/asset.h"

#include "core/data/content_codecs.h"
#include "core/util.h"
#include "engine/base/errors.h"
#include "engine/base/number_format.h"
#include "engine/base/numeric.h"

#include <boost/describe/enum_to_string.hpp>

namespace game {
namespace {

/// A random element of a list for choices that need not reproduce; an empty list throws.
ItemIndex::Item RandomOf(const std::vector<ItemIndex::Item>& list) {
    if (list.empty()) throw engine::Error("List must be non empty");
    // The size is passed as the upper bound, so this relies on EngineRange leaving that bound out:
    // with three items the bounds are 0 and 3, but only 0 to 2 can be indexed.
    return list[static_cast<size_t>(Util::EngineRange(0, static_cast<int32_t>(list.size())))];
}

}  // namespace

// A template so that GameItem and TurretItem each bind the shared fields to their own TypeInfo.
// The body lives in this file, so a further item class needs its Describe here too, or an explicit
// instantiation.
template <typename T>
void GameItem::DescribeFields(engine::TypeInfo<T>& type) {
    GAME_FIELD(id).Required();
    GAME_FIELD(nameKey).TextKey();
    GAME_FIELD(descriptionKey).TextKey();
    GAME_FIELD(icon);
    GAME_FIELD(iconScale);
    GAME_FIELD(type);
    GAME_FIELD(actionPriority);
    GAME_FIELD(itemActions);
    GAME_FIELD(itemEffects);
    GAME_FIELD(rarity);
    GAME_FIELD(relativeFrequency);
    GAME_FIELD(showInShop);
    GAME_FIELD(price);
    GAME_FIELD(maxEquipedAmount);
    GAME_FIELD(useSound);
}

void GameItem::Describe(engine::TypeInfo<GameItem>& type) {
    DescribeFields(type);
}
void TurretItem::Describe(engine::TypeInfo<TurretItem>& type) {
    DescribeFields(type);
}

void QuestItem::Describe(engine::TypeInfo<QuestItem>& type) {
    type.Field("id", &QuestItem::id).Required();
    type.Field("type", &QuestItem::type);
    type.Field("countable", &QuestItem::countable);
    type.Field("icon", &QuestItem::icon);
}

std::string GameItem::Name() const {
    return Util::ToTitleCase(id);
}

MoneyAmount GameItem::ShopPrice(int32_t difficulty, int32_t world, int32_t stage, bool discounted) const {
    float f = static_cast<float>(difficulty) * 0.2f + 1.5f;
    f = f + static_cast<float>(world) * 0.05f;
    // The integer division comes before the cast, so stages 4 and 5 both add 1.0 and stage 1 adds
    // nothing.
    f = f + static_cast<float>(stage / 2) * 0.5f;
    f = f * static_cast<float>(price.Amount());
    f = f * (discounted ? 0.5f : 1.0f);
    return price.GetCurrency().ToMoney(engine::ToInt32(f));
}

const std::vector<std::string>& GameItem::ColumnTitles() {
    static const std::vector<std::string> titles{"Item name",       "Rarity",  "Relative frequency",
                                                 "Item slot limit", "Effects", "Actions",
                                                 "Price in GEMS"};
    return titles;
}

// The cells follow the order of ColumnTitles, so a column has to be added at the same position in
// both.
std::vector<std::string> GameItem::DataValues() const {
    auto join = [](const std::vector<std::string>& parts) {
        std::string text;
        for (size_t i = 0; i < parts.size(); ++i)
            text += (i ? ", " : "") + parts[i];
        return text;
    };
    // The empty string is the result for a value outside the described enumerators; a null pointer
    // could not be turned into a std::string below.
    const char* rarityName = boost::describe::enum_to_string(rarity, "");
    return {Name(),
            rarityName,
            engine::FormatFloat(relativeFrequency),
            std::to_string(maxEquipedAmount),
            join(itemEffects),
            join(itemActions),
            price.ToString()};
}

// Keeps the order of `items` and shares the stored objects, so a change made through a result
// shows in the index. Entries must not be null, as each is dereferenced.
std::vector<ItemIndex::Item> ItemIndex::Filtered(bool shop,
                                                 const std::function<bool(const GameItem&)>& keep) const {
    std::vector<Item> found;
    for (const auto& item : items)
        if ((!shop || item->showInShop) && keep(*item)) found.push_back(item);
    return found;
}

// The random ids are matched first, so a real item with such an id could not be reached. `shop`
// narrows only the random draws: an ordinary id also finds an item hidden from the shop. If two
// items share an id, the first one is returned.
ItemIndex::Item ItemIndex::GetItem(std::string_view id, bool shop) const {
    if (id == RANDOM_TAG) return RandomOf(AllItems(shop));
    if (id == RANDOM_CONSUMEABLE_TAG) return RandomOf(Consumeables(shop));
    if (id == RANDOM_TURRET_TAG) return RandomOf(TurretsAndDrones(shop));
    for (const auto& item : items)
        if (item->id == id) return item;
    return nullptr;
}

// Looks at stored ids only, so "random" does not exist here unless an item bears it, although
// GetItem accepts it.
bool ItemIndex::ItemExists(std::string_view id) const {
    return std::ranges::any_of(items, [&](const Item& item) { return item->id == id; });
}

std::vector<ItemIndex::Item> ItemIndex::AllItems(bool shop) const {
    return Filtered(shop, [](const GameItem&) { return true; });
}
std::vector<ItemIndex::Item> ItemIndex::Consumeables(bool shop) const {
    // Anything that is not a turret counts, so items of type OTHER are included along with food
    // and potions.
    return Filtered(shop, [](const GameItem& item) { return item.type != ItemType::TURRET; });
}
std::vector<ItemIndex::Item> ItemIndex::TurretsAndDrones(bool shop) const {
    return Filtered(shop, [](const GameItem& item) { return item.type == ItemType::TURRET; });
}
std::vector<ItemIndex::Item> ItemIndex::FoodItems(bool shop) const {
    return Filtered(shop, [](const GameItem& item) { return item.type == ItemType::FOOD; });
}
std::vector<ItemIndex::Item> ItemIndex::PotionItems(bool shop) const {
    return Filtered(shop, [](const GameItem& item) { return item.type == ItemType::POTION; });
}
std::vector<ItemIndex::Item> ItemIndex::NonTypeItems(bool shop) const {
    return Filtered(shop, [](const GameItem& item) { return item.type == ItemType::OTHER; });
}

const std::vector<ItemIndex::Item>& ItemIndex::GetItemsOfRarity(ItemRarity rarity) {
    // All the lists are built together on the first call. Later changes to `items` or to an item's
    // rarity do not reach them.
    if (!itemsByRarity) {
        itemsByRarity.emplace();
        // Runs in enum order so that a list's position equals its rarity's value. Unique has to
        // stay the last enumerator for this bound to cover them all.
        for (int32_t r = 0; r <= static_cast<int32_t>(ItemRarity::Unique); ++r)
            itemsByRarity->push_back(
                Filtered(true, [r](const GameItem& item) { return static_cast<int32_t>(item.rarity) == r; }));
    }
    auto slot = static_cast<int32_t>(rarity);
    if (slot < 0 || slot >= static_cast<int32_t>(itemsByRarity->size()))
        throw engine::IndexError("No item rarity of value " + std::to_string(slot));
    return (*itemsByRarity)[static_cast<size_t>(slot)];
}

glm::vec4 ItemRarityUtils::GetColor(ItemRarity rarity) {
    // Indexed by the enum's value, so the order must follow ItemRarity, and the bound of 4 below
    // must change with the table's length.
    static const glm::vec4 colors[] = {
        {1, 1, 1, 1}, {0.5f, 1, 0.5f, 1}, {1, 0.5f, 1, 1}, {1, 0.5f, 1, 1}, {1, 0.75f, 0.5f, 1}};
    auto slot = static_cast<int32_t>(rarity);
    if (slot < 0 || slot > 4) throw engine::IndexError("No item rarity of value " + std::to_string(slot));
    return colors[slot];
}

// Converts by number, which relies on both enums numbering their rarities alike from 0 to 4.
// Unlike GetColor, it answers a value outside that range with None and does not throw.
GeneralRarity ItemRarityUtils::ToGeneralRarity(ItemRarity rarity) {
    auto value = static_cast<int32_t>(rarity);
    return value >= 0 && value <= 4 ? static_cast<GeneralRarity>(value) : GeneralRarity::None;
}

// The index reads its own file of content/data at the start.

/// data/items: the belt items, the turrets and drones, the empty belt cell and the slot prices.
class ItemCatalogue : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<ItemCatalogue>& type);
    std::vector<GameItem> items;
    // Separate from `items` so that the entries are read as TurretItem and keep that type in the
    // index.
    std::vector<TurretItem> turrets;
    GameItem empty;
    int32_t fourthSlotPrice = 0;
    int32_t fifthSlotPrice = 0;
    int32_t sixthSlotPrice = 0;
    std::string equipItemSound;
    std::string unequipItemSound;
};

namespace {

void ReadItems(DataManager& data, std::vector<engine::ContentIssue>* issues) {
    using namespace DataReading;
    auto items = ReadCatalogue<ItemCatalogue>("data/items", issues);
    RequireFields(items->items, "data/items", "items", issues);
    RequireFields(items->turrets, "data/items", "turrets", issues);
    auto& index = data.Items();
    // This assignment replaces the whole list, so it has to come before the turrets are appended.
    index.items = Shared(items->items);
    // Each turret is created as a TurretItem; copying it into a GameItem would slice it, and a
    // later cast to TurretItem would fail.
    for (const auto& turret : items->turrets)
        index.items.push_back(std::make_shared<TurretItem>(turret));
    // Held outside `index.items`, so neither an id lookup nor a random draw can return the empty
    // cell.
    index.empty = std::make_shared<GameItem>(items->empty);
    index.fourthSlotPrice = items->fourthSlotPrice;
    index.fifthSlotPrice = items->fifthSlotPrice;
    index.sixthSlotPrice = items->sixthSlotPrice;
    index.EquipItemSound = items->equipItemSound;
    index.UneqipItemSound = items->unequipItemSound;
}

// Exists for its initialiser, which registers the reader; nothing reads the value, hence the
// attribute.
[[maybe_unused]] const bool kRead = DataManager::AddIndex(2, &ReadItems);

}  // namespace

ENGINE_REGISTER(ItemCatalogue, engine::Asset);

void ItemCatalogue::Describe(engine::TypeInfo<ItemCatalogue>& type) {
    type.Field("items", &ItemCatalogue::items);
    type.Field("turrets", &ItemCatalogue::turrets);
    type.Field("empty", &ItemCatalogue::empty);
    type.Field("fourthSlotPrice", &ItemCatalogue::fourthSlotPrice);
    type.Field("fifthSlotPrice", &ItemCatalogue::fifthSlotPrice);
    type.Field("sixthSlotPrice", &ItemCatalogue::sixthSlotPrice);
    type.Field("equipItemSound", &ItemCatalogue::equipItemSound).NamesFile("sounds/");
    type.Field("unequipItemSound", &ItemCatalogue::unequipItemSound).NamesFile("sounds/");
}

ItemIndex& DataManager::Items() {
    return GetIndex<ItemIndex>();
}

}  // namespace game
