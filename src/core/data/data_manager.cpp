/*
 * Finds, loads and holds the game's data manager, then answers lookups on ranks, tables and icons.
 * Instance loads through LoadFromContent on first use. That checks and reads the manager's own
 * file, copies its settings over, and runs the index readers gathered by AddIndex in ascending
 * order. Functions that take an `issues` list collect faults in it and carry on; with a null list
 * the first fault throws. ReadTables is a separate pass over the table contents, which loading
 * does not call.
 */
#include "core/data/data_manager.h"

#include "core/data/content_codecs.h"
#include "core/data/data_reading.h"
#include "core/data/special_events.h"
#include "core/game_statics.h"

#include <algorithm>
#include "engine/base/errors.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/scene/application.h"

#include <nlohmann/json.hpp>

namespace game {
namespace {

struct DataManagerSlot {
    std::unique_ptr<DataManager> manager;
};

// While an application exists the manager sits in that application's slot, otherwise in a static
// one. A manager installed before the application exists is therefore not the one found
// afterwards.
std::unique_ptr<DataManager>& Slot() {
    if (engine::Application::Exists()) return engine::AppStatic<DataManagerSlot>().manager;
    static DataManagerSlot outside;
    return outside.manager;
}

constexpr const char* ManagerFile = "data/manager.json";

/// Whether the manager's own file, from which the rest of the data hangs, is there and is the
/// manager's. A fault goes to `issues`, or throws when it is null; a file that does not parse is
/// left to the reading, which names the place.
bool ManagerFileFound(std::vector<engine::ContentIssue>* issues) {
    const char* fault = nullptr;
    if (!engine::ContentFileExists(ManagerFile)) {
        fault = "DataManager object not found!";
    } else {
        try {
            const auto json = engine::Content::ParseJson(engine::ReadContentText(ManagerFile), ManagerFile);
            const auto kind = json.is_object() ? json.find("type") : json.end();
            if (!json.is_object() || kind == json.end() || *kind != "GameDataSettings")
                fault = "DataManager component not found!";
        } catch (const engine::ContentError&) {
            // Answering true sends the caller on to ReadCatalogue, which parses the file again and
            // reports the same fault once, with its place.
            return true;
        }
    }
    if (!fault) return true;
    if (!issues) throw engine::ContentError(ManagerFile, "", fault);
    issues->push_back({ManagerFile, "", fault});
    return false;
}

/// The readers of the data indices, by their order.
std::vector<std::pair<int, DataManager::IndexReader>>& Readers() {
    // A static inside the function is built on first call, so AddIndex can run from the
    // initializer of a constant in another source file, whatever order those initializers take.
    static std::vector<std::pair<int, DataManager::IndexReader>> readers;
    return readers;
}

}  // namespace

void DataManager::ReadTables(std::vector<engine::ContentIssue>* issues) const {
    for (const auto& table : tables) {
        // The try sits inside the loop, so when faults are collected a table that cannot be parsed
        // does not stop the ones after it.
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
            // Other engine errors carry no file, so the table's file is added here.
            if (!issues) throw engine::ContentError(table.file, "", error.what());
            issues->push_back({table.file, "", error.what()});
        }
    }
}

DataManager& DataManager::Instance() {
    auto& slot = Slot();
    // The slot stays empty until loading returns, so a load that throws is tried again by the next
    // call. An index reader must use the manager it is handed: calling Instance from a reader
    // would start another load.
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

bool DataManager::AddIndex(int order, IndexReader read) {
    auto& readers = Readers();
    readers.emplace_back(order, read);
    // The sort is stable, so readers of equal order run in the order they were added.
    std::ranges::stable_sort(readers, {}, [](const auto& reader) { return reader.first; });
    return true;
}

SpecialEventIndex& DataManager::EventIndex() {
    return GetIndex<SpecialEventIndex>();
}

std::unique_ptr<DataManager> DataManager::LoadFromContent(std::vector<engine::ContentIssue>* issues) {
    auto data = std::make_unique<DataManager>();
    if (ManagerFileFound(issues)) {
        auto settings = DataReading::ReadCatalogue<GameDataSettings>("data/manager", issues);
        DataReading::RequireFields(settings->tables, "data/manager", "tables", issues);
        data->dataVersion = settings->dataVersion;
        for (size_t i = 0; i < settings->tables.size(); ++i) {
            const auto& entry = settings->tables[i];
            // The descriptor takes a single character, and `separator[0]` below relies on this
            // check. When faults are collected, the entry is left out and the other tables are
            // still added.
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
    }
    // The readers run even when the manager's file was at fault, so one pass with `issues` also
    // collects the faults of the indices.
    for (const auto& [order, read] : Readers())
        read(*data, issues);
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
    // Searching from the end finds the highest rank reached, which needs the ranks in ascending
    // order of medals. With limits 0, 10 and 50, 12 medals give the rank at 10. A count below
    // every limit falls through to the first rank.
    for (auto rank = ranks.rbegin(); rank != ranks.rend(); ++rank)
        if (rank->MedalsRequired <= medals) return *rank;
    return ranks.front();
}

int32_t DataManager::NextLimitForMedals(int32_t medals) const {
    // Level + 1 is used as a position in `ranks`, so each rank's Level has to equal its own
    // position. With limits 0, 10 and 50, 12 medals give level 1, position 2 and the limit 50. At
    // the last rank the clamp returns that rank's own limit.
    int32_t next = RankForMedals(medals).Level + 1;
    next = std::clamp(next, 0, MaxRank());
    return ranks[static_cast<size_t>(next)].MedalsRequired;
}

std::string DataManager::GetDamageTypeIcon(int32_t damageType) const {
    // With an empty list `last` would be -1, and std::clamp requires its lower bound not to exceed
    // the upper.
    if (damageTypeIcons.empty()) return {};
    auto last = static_cast<int32_t>(damageTypeIcons.size()) - 1;
    return damageTypeIcons[static_cast<size_t>(std::clamp(damageType, 0, last))];
}

}  // namespace game
