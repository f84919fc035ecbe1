#include "core/data/data_manager.h"

#include "core/data/content_codecs.h"
#include "core/game_statics.h"
#include "engine/base/errors.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/scene/application.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {

using Json = nlohmann::ordered_json;

struct DataManagerSlot {
    std::unique_ptr<DataManager> manager;
};

std::unique_ptr<DataManager>& Slot() {
    if (engine::Application::Exists()) return engine::AppStatic<DataManagerSlot>().manager;
    static DataManagerSlot outside;
    return outside.manager;
}

/// Reads one file of content/data as its catalogue. Faults go to `issues`, or throw without it.
template <typename Catalogue>
std::shared_ptr<Catalogue> ReadCatalogue(const std::string& path, std::vector<engine::ContentIssue>* issues) {
    auto made = std::make_shared<Catalogue>();
    const engine::TypeRecord& type = engine::Types::Of<Catalogue>();
    engine::ReadContext context;
    context.file = path + ".json";
    context.issues = issues;
    Json json;
    try {
        json = engine::Content::ParseJson(engine::ReadContentText(context.file), context.file);
    } catch (const engine::ContentError& error) {
        if (!issues) throw;
        issues->push_back({error.file, error.path, error.what()});
        return made;
    }
    if (!json.is_object()) {
        context.Fail("expected an object");
        return made;
    }
    auto kind = json.find("type");
    if (kind == json.end() || !kind->is_string() || kind->get<std::string>() != type.name) {
        engine::ReadContext::Scope scope(context, "type");
        context.Fail("expected \"" + type.name + "\"");
    }
    engine::ReadFields(type, made.get(), json, context, {"type"});
    return made;
}

/// Faults for required fields that a list's records leave empty.
template <typename T>
void RequireFields(const std::vector<T>& list, const std::string& file, const std::string& key,
                   std::vector<engine::ContentIssue>* issues) {
    engine::ReadContext context;
    context.file = file + ".json";
    context.issues = issues;
    for (size_t i = 0; i < list.size(); ++i)
        for (const auto& field : engine::RecordType<T>().fields)
            if (field.required && field.isSet && !field.isSet(&list[i]))
                context.Fail({key, std::to_string(i), field.name}, "is required");
}

template <typename T>
std::vector<std::shared_ptr<T>> Shared(const std::vector<T>& values) {
    std::vector<std::shared_ptr<T>> shared;
    for (const auto& value : values)
        shared.push_back(std::make_shared<T>(value));
    return shared;
}

template <typename T>
std::vector<T> Values(const std::vector<std::shared_ptr<T>>& shared) {
    std::vector<T> values;
    for (const auto& item : shared)
        values.push_back(*item);
    return values;
}

}  // namespace

void DataManager::ReadTables(std::vector<engine::ContentIssue>* issues) const {
    for (const auto& table : tables) {
        try {
            for (const auto& [line, fault] : table.Table().Faults()) {
                engine::ContentIssue issue{table.file, "/line " + std::to_string(line), fault};
                if (!issues) throw engine::ContentError(issue.file, issue.path, issue.message);
                issues->push_back(std::move(issue));
            }
        } catch (const engine::ContentError& error) {
            if (!issues) throw;
            issues->push_back({error.file, error.path, error.message});
        } catch (const engine::Error& error) {
            if (!issues) throw engine::ContentError(table.file, "", error.what());
            issues->push_back({table.file, "", error.what()});
        }
    }
}

DataManager& DataManager::Instance() {
    auto& slot = Slot();
    if (!slot) slot = LoadFromContent();
    return *slot;
}

void DataManager::Install(std::unique_ptr<DataManager> manager) {
    Slot() = std::move(manager);
}
void DataManager::Reset() {
    Slot().reset();
}

namespace {
[[maybe_unused]] const bool kDataReset = GameStatics::Add(GameStatics::Layer::Core, &DataManager::Reset);
}  // namespace

std::unique_ptr<DataManager> DataManager::LoadFromContent(std::vector<engine::ContentIssue>* issues) {
    auto data = std::make_unique<DataManager>();
    auto settings = ReadCatalogue<GameDataSettings>("data/manager", issues);
    RequireFields(settings->tables, "data/manager", "tables", issues);
    data->dataVersion = settings->dataVersion;
    for (size_t i = 0; i < settings->tables.size(); ++i) {
        const auto& entry = settings->tables[i];
        if (entry.separator.size() != 1) {
            engine::ReadContext context;
            context.file = "data/manager.json";
            context.issues = issues;
            context.Fail({"tables", std::to_string(i), "separator"}, "expected one character");
            continue;
        }
        data->tables.Add(
            {entry.name, entry.file, entry.hasHeader, entry.separator[0], std::nullopt, nullptr});
    }
    data->ranks = settings->ranks;
    data->rarityMasteries = settings->rarityMasteries;
    data->damageTypeIcons = settings->damageTypeIcons;
    data->generalIcons.sprites = settings->sprites.icons;
    data->achievementIcons.sprites = settings->sprites.achievements;
    data->currencyIcons.sprites = settings->sprites.currencies;
    data->uiElements.sprites = settings->sprites.uiElements;
    data->cards.sprites = settings->sprites.cards;

    auto worlds = ReadCatalogue<WorldCatalogue>("data/worlds", issues);
    RequireFields(worlds->worlds, "data/worlds", "worlds", issues);
    data->worldIndex.worlds = Shared(worlds->worlds);

    auto items = ReadCatalogue<ItemCatalogue>("data/items", issues);
    RequireFields(items->items, "data/items", "items", issues);
    RequireFields(items->turrets, "data/items", "turrets", issues);
    data->itemIndex.items = Shared(items->items);
    for (const auto& turret : items->turrets)
        data->itemIndex.items.push_back(std::make_shared<TurretItem>(turret));
    data->itemIndex.empty = std::make_shared<GameItem>(items->empty);
    data->itemIndex.fourthSlotPrice = items->fourthSlotPrice;
    data->itemIndex.fifthSlotPrice = items->fifthSlotPrice;
    data->itemIndex.sixthSlotPrice = items->sixthSlotPrice;
    data->itemIndex.EquipItemSound = items->equipItemSound;
    data->itemIndex.UneqipItemSound = items->unequipItemSound;

    auto perks = ReadCatalogue<PerkCatalogue>("data/perks", issues);
    RequireFields(perks->perks, "data/perks", "perks", issues);
    RequireFields(perks->upgrades, "data/perks", "upgrades", issues);
    data->perkIndex.perks = Shared(perks->perks);
    data->perkIndex.upgrades = Shared(perks->upgrades);

    auto characters = ReadCatalogue<CharacterCatalogue>("data/characters", issues);
    RequireFields(characters->characters, "data/characters", "characters", issues);
    RequireFields(characters->skins, "data/characters", "skins", issues);
    data->characterIndex.ItemList = Shared(characters->characters);
    data->characterSkinIndex.ItemList = Shared(characters->skins);

    auto equipment = ReadCatalogue<EquipmentCatalogue>("data/equipment", issues);
    RequireFields(equipment->weapons, "data/equipment", "weapons", issues);
    RequireFields(equipment->passives, "data/equipment", "passives", issues);
    RequireFields(equipment->pets, "data/equipment", "pets", issues);
    RequireFields(equipment->weaponTemplates, "data/equipment", "weaponTemplates", issues);
    for (const auto& weapon : equipment->weapons)
        data->equipmentIndex.ItemList.push_back(std::make_shared<WeaponEquipment>(weapon));
    for (const auto& passive : equipment->passives)
        data->equipmentIndex.ItemList.push_back(std::make_shared<PassiveEquipment>(passive));
    for (const auto& pet : equipment->pets)
        data->equipmentIndex.ItemList.push_back(std::make_shared<PetEquipment>(pet));
    data->weaponIndex.ItemList = Shared(equipment->weaponTemplates);

    auto shop = ReadCatalogue<ShopCatalogue>("data/shop", issues);
    RequireFields(shop->chests, "data/shop", "chests", issues);
    RequireFields(shop->dailyRewards, "data/shop", "dailyRewards", issues);
    data->chestIndex.shopChests = shop->chests;
    data->gemPackIndex.gemPacks = shop->gemPacks;
    data->dukatPackIndex.dukatPacks = shop->dukatPacks;
    data->dailyRewardsIndex.dailyRewards = shop->dailyRewards;
    data->dailyUpdateRewardsIndex.ItemList = Shared(shop->updateRewards);
    return data;
}

const CSVTable& DataManager::GetTable(std::string_view tableName) {
    return Instance().tables.At(tableName).Table();
}

int32_t DataManager::GetTalentUpgradePriceFor(int32_t level) {
    return tables.At("talents").Table().GetInt("Cost of talent upgrade", level);
}

const MedalRank& DataManager::RankForMedals(int32_t medals) const {
    if (ranks.empty()) throw engine::IndexError("There are no medal ranks");
    for (auto rank = ranks.rbegin(); rank != ranks.rend(); ++rank)
        if (rank->MedalsRequired <= medals) return *rank;
    return ranks.front();
}

int32_t DataManager::NextLimitForMedals(int32_t medals) const {
    int32_t next = RankForMedals(medals).Level + 1;
    next = std::clamp(next, 0, MaxRank());
    return ranks[static_cast<size_t>(next)].MedalsRequired;
}

std::string DataManager::GetDamageTypeIcon(int32_t damageType) const {
    if (damageTypeIcons.empty()) return {};
    auto last = static_cast<int32_t>(damageTypeIcons.size()) - 1;
    return damageTypeIcons[static_cast<size_t>(std::clamp(damageType, 0, last))];
}

WorldIndex::World DataManager::GetWorldFromFlatProgressionID(int32_t flatID, int32_t& difficulty,
                                                             int32_t difficultyCount) {
    const auto& required = worldIndex.RequiredProgressionWorlds();
    int32_t count = required.Count();
    if (flatID < 0 || count == 0) {
        difficulty = 0;
        return nullptr;
    }
    int32_t d = flatID / count;
    if (d < difficultyCount) {
        difficulty = d;
        return required[flatID % count];
    }
    difficulty = difficultyCount - 1;
    return nullptr;
}

}  // namespace game
