/*
 * Answers lookups over the account's tables of worlds, equipment, items and rewards, and holds the
 * one set in use. `Current` hands out that set and builds the built-in one when none is held;
 * `SetCurrent` replaces it and the registered reset drops it, so references and record pointers
 * taken earlier end with the old set. Lookups scan from the front and mostly return pointers into
 * the data's own vectors. The two flat progression conversions both rest on the order of
 * `RequiredProgressionWorlds`, so changing that order changes the meaning of stored numbers.
 */
#include "account/account_game_data.h"
#include "core/game_statics.h"
#include "core/random/util_random.h"

#include <algorithm>
#include <memory>

namespace game {
namespace {

/// The first record whose key is `wanted`, or none.
template <typename Record>
const Record* FindBy(const std::vector<Record>& records, std::string Record::* key, std::string_view wanted) {
    for (const auto& record : records)
        if (record.*key == wanted) return &record;
    return nullptr;
}

}  // namespace

// With the counts {5, 4}, variant 0 gives 5 and variant 1 gives 4; variant 7 is clamped to index 1
// and gives 4, and a negative variant gives 5.
int AccountWorld::StageCount(int onboardingVariant) const {
    if (warp) return 2;
    // Must come before the clamp: an empty list would make the upper bound -1, below the lower
    // bound, which `std::clamp` does not allow.
    if (stageCounts.empty()) return 0;
    auto index =
        static_cast<std::size_t>(std::clamp(onboardingVariant, 0, static_cast<int>(stageCounts.size()) - 1));
    return stageCounts[index];
}

const AccountWorld* AccountGameData::FindWorld(std::string_view tag) const {
    for (const auto& world : worlds)
        if (world.tag == tag) return &world;
    return nullptr;
}

// A tag is known when either list has it; the built-in set fills only the plain tag list.
bool AccountGameData::HasEquipment(std::string_view tag) const {
    if (std::any_of(equipmentDefinitions.begin(), equipmentDefinitions.end(),
                    [&](const auto& item) { return item.tag == tag; }))
        return true;
    return std::find(equipment.begin(), equipment.end(), tag) != equipment.end();
}

std::optional<AccountEquipment> AccountGameData::FindEquipment(std::string_view tag) const {
    for (const auto& definition : equipmentDefinitions)
        if (definition.tag == tag) return definition;
    // A tag known only by name gets a default record: main weapon, maximum level 10 and empty
    // tables, so each requirement reads 0. That record is made here, which is why the method
    // returns a copy and not a pointer.
    if (!HasEquipment(tag)) return std::nullopt;
    AccountEquipment weapon;
    weapon.tag = std::string(tag);
    return weapon;
}

const AccountItem* AccountGameData::FindItem(std::string_view id) const {
    return FindBy(items, &AccountItem::id, id);
}

const AccountCharacter* AccountGameData::FindCharacter(std::string_view tag) const {
    return FindBy(characters, &AccountCharacter::tag, tag);
}

const AccountItem* AccountGameData::PickItem(std::string_view id) const {
    // Three states: unset accepts both kinds, false only items that are not turrets, true only
    // turrets. An id that is none of the three random ones is looked up directly, whether or not
    // the shop sells it.
    std::optional<bool> turrets;
    if (id == "random-consumeable")
        turrets = false;
    else if (id == "random-turret")
        turrets = true;
    else if (id != "random")
        return FindItem(id);
    std::vector<const AccountItem*> candidates;
    for (const auto& item : items)
        if (item.shop && (!turrets || item.turret == *turrets)) candidates.push_back(&item);
    // Keeps the draw below from indexing an empty list.
    if (candidates.empty()) return nullptr;
    return candidates[static_cast<std::size_t>(
        Util::EngineRange(0, static_cast<int32_t>(candidates.size())))];
}

const AccountTimedProduct* AccountGameData::FindTimedProduct(std::string_view id) const {
    return FindBy(timedProducts, &AccountTimedProduct::id, id);
}

const AccountSkin* AccountGameData::FindSkin(std::string_view tag) const {
    return FindBy(skins, &AccountSkin::tag, tag);
}

std::vector<const AccountWorld*> AccountGameData::ProgressionWorlds() const {
    std::vector<const AccountWorld*> found;
    for (const auto& world : worlds)
        if (world.progression) found.push_back(&world);
    return found;
}

std::vector<const AccountWorld*> AccountGameData::RequiredProgressionWorlds() const {
    std::vector<const AccountWorld*> found;
    for (const auto& world : worlds)
        if (world.progression && world.required) found.push_back(&world);
    return found;
}

// With the six required built-in worlds, "camp" is at position 2, so on difficulty 1 its number is
// 1 * 6 + 2 = 8.
int AccountGameData::FlatProgressionID(std::string_view worldTag, int difficulty) const {
    auto required = RequiredProgressionWorlds();
    for (std::size_t i = 0; i < required.size(); ++i)
        if (required[i]->tag == worldTag)
            return difficulty * static_cast<int>(required.size()) + static_cast<int>(i);
    return -1;
}

// The remainder gives back the world and drops the difficulty: with six worlds, 8 % 6 = 2 is
// "camp". With three difficulties the valid numbers are 0 to 17, and 18 gives "".
std::string AccountGameData::WorldFromFlatProgressionID(int flatId) const {
    auto required = RequiredProgressionWorlds();
    // The empty check also protects the remainder below from dividing by zero.
    if (flatId < 0 || required.empty()) return "";
    auto count = static_cast<int>(required.size());
    if (flatId >= count * static_cast<int>(difficulties.size())) return "";
    return required[static_cast<std::size_t>(flatId % count)]->tag;
}

namespace {

// A static inside a function is built at the first call, so the holder is ready whichever file's
// start-up code asks first.
std::unique_ptr<AccountGameData>& CurrentData() {
    static std::unique_ptr<AccountGameData> data;
    return data;
}

}  // namespace

const AccountGameData& AccountGameData::Current() {
    auto& data = CurrentData();
    if (!data) data = std::make_unique<AccountGameData>(BuiltIn());
    return *data;
}

void AccountGameData::SetCurrent(AccountGameData data) {
    CurrentData() = std::make_unique<AccountGameData>(std::move(data));
}

namespace {
/// Back to the built-in data, which `Current` builds when it is next asked.
[[maybe_unused]] const bool kGameDataReset =
    GameStatics::Add(GameStatics::Layer::Account, [] { CurrentData().reset(); });
}  // namespace

AccountGameData AccountGameData::BuiltIn() {
    AccountGameData data;
    // One flag sets both `progression` and `required`, so "intro" and "warp", which pass false,
    // stay out of the flat sequence.
    auto world = [](std::string tag, std::string name, std::vector<int> stages, bool progression = true) {
        AccountWorld w;
        w.tag = std::move(tag);
        w.name = std::move(name);
        w.stageCounts = std::move(stages);
        w.progression = progression;
        w.required = progression;
        return w;
    };
    data.worlds = {world("intro", "Intro", {1}, false), world("graveyard", "Graveyard", {5, 4}),
                   world("desert", "Desert", {6}),      world("camp", "Camp", {6}),
                   world("rooftops", "Rooftops", {7}),  world("spooky-graveyard", "Spooky Graveyard", {7}),
                   world("golf", "Golf", {8})};
    auto warp = world("warp", "Warp", {2}, false);
    warp.warp = true;
    data.worlds.push_back(warp);
    data.equipment = {"pistol", "magnum", "shotgun",        "shotgun-seawed", "shotgun-super", "machineGun",
                      "uzi",    "tesla",  "old-machineGun", "shotgun-bane",   "martin-pajamas"};
    data.characters = {{"player_martin", {0}, 10}};
    data.upgradePerks = {{"upgrade_startingPerks", 5, 1, 1},
                         {"upgrade_maxHealth", 10, 0, 10},
                         {"upgrade_damage", 10, 0, 5},
                         {"upgrade_dukats", 10, 0, 5},
                         {"upgrade_critChance", 5, 0, 2}};
    // Both items keep the defaults of being sold and not being turrets, so "random-turret" finds
    // nothing in this set.
    data.items = {{"medkit", 3}, {"grenade", 5}};
    data.skins = {
        {"martin-pajamas", "player_martin"}, {"martin-suit", "player_martin"}, {"rosa-default", "rosa"}};
    // Even nodes give gems: node 0 is 10 gems free and 20 gems paid, node 1 is 11 dukats free and
    // 21 medkits paid.
    for (int node = 0; node < 10; ++node) {
        data.seasonFreeRewards.push_back({node % 2 ? "dukat" : "gem", 10 + node});
        data.seasonPaidRewards.push_back({node % 2 ? "medkit" : "gem", 20 + node});
    }
    AccountChestDrops gold;
    gold.cards = {{{3, 5}, {1, 2}, {0, 1}, {0, 1}}};
    gold.consumables = {1, 2};
    gold.consumablesChance = 0.5f;
    gold.softCurrency = {100, 200};
    gold.softCurrencyChance = 0.75f;
    data.goldChestDrops = {gold};
    // Copied from gold, so only the cards differ; the consumables, dukats and their chances stay
    // the same.
    auto obsidian = gold;
    obsidian.cards = {{{6, 10}, {2, 4}, {0, 1}, {0, 1}}};
    data.obsidianChestDrops = {obsidian};
    data.adWatchLimits = {{"dukatspack", 3}, {"gempack", 3}, {"convertcoins", 5}, {"dailyreward", 1}};
    data.timedProducts = {{"dukat_pack1", 72, 48, 0.25, 100, 1000}, {"weekend_boost", 48, 24, 0.5, 0, 0}};
    return data;
}

}  // namespace game
