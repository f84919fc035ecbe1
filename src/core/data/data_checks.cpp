// What `--check-content` finds in the data tables, the language files and the data definitions.
#include "core/csv_table.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "core/data/named_tags.h"
#include "core/data/perks.h"
#include "core/data/shop_indices.h"
#include "core/data/worlds.h"
#include "core/graph.h"
#include "core/localization/loc_man.h"
#include "core/util.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <set>

namespace game {
namespace {

std::string LinePath(int32_t line) {
    return "/line " + std::to_string(line);
}

/// A table line that begins with its separator loses its first cell: a reader would shift every
/// value of the line one column to the left.
void CheckTableText(const DataTableDescriptor& table, const std::string& text,
                    engine::ContentReport& report) {
    // Counts every line, empty ones too, so that a reported number matches the line in a text
    // editor.
    int32_t lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        std::string_view line =
            std::string_view(text).substr(start, end == std::string::npos ? std::string::npos : end - start);
        ++lineNumber;
        // Moves on before the skip of empty lines below, or an empty line would be read forever.
        // With "a,b\nc" the first pass finds the break at 3 and sets the start to 4; the second
        // finds none and sets it to 5, the text's size, which ends the loop.
        start = end == std::string::npos ? text.size() : end + 1;
        // A file with Windows line ends leaves a carriage return here. It has to go before the
        // test for an empty line, which would otherwise miss a blank one, and before the split,
        // where it would stick to the last cell.
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (line.empty()) continue;
        if (line.front() == table.separator)
            report.Error(table.file, LinePath(lineNumber), "a line may not begin with an empty cell");
        try {
            // Called only for the error it throws on a line it cannot split; the cells are
            // dropped. It takes a row counted from 0, while the report counts from 1.
            Util::FancySplit(line, table.separator, lineNumber - 1);
        } catch (const engine::Error& error) {
            report.Error(table.file, LinePath(lineNumber), error.what());
        }
    }
}

// Loads the data, checks the raw text of each listed table, then applies the rules of ReadTables
// and last looks for the tables and columns read by name. The issues that the load collects are
// not passed on here, because CheckData makes the same load and reports them.
void CheckTables(engine::ContentReport& report) {
    std::vector<engine::ContentIssue> issues;
    std::unique_ptr<DataManager> data;
    try {
        data = DataManager::LoadFromContent(&issues);
    } catch (const engine::Error& error) {
        // A failed load ends the check: the pointer is still null, and every later step reads
        // through it.
        report.Error("data/manager.json", "", error.what());
        return;
    }
    for (const auto& table : data->tables) {
        std::string text;
        try {
            text = engine::ReadContentText(table.file);
        } catch (const engine::ContentError& error) {
            // One unreadable file does not stop the check; the error is noted against it and the
            // next table follows.
            report.Error(table.file, "", "cannot be read, although the table '" + table.name + "' names it");
            continue;
        }
        CheckTableText(table, text, report);
        try {
            const CSVTable& parsed = table.Table();
            // Only a table with a header is held to having rows; one without a header may be
            // empty.
            if (table.hasHeader && parsed.RowCount() == 0)
                report.Error(table.file, "", "the table has no rows");
        } catch (const engine::Error&) {
            // Reported by the rules below.
        }
    }
    // The rules that the start holds the tables to.
    data->ReadTables(&report.issues);
    // The columns that the game reads by name.
    const struct {
        const char* table;
        // An empty list asks only that the table be listed in the manager file, whatever its
        // columns.
        std::vector<std::string> columns;
    } expected[] = {
        {"equipment-cards", {"Common", "Rare", "Epic", "Legendary"}},
        {"equipment-mastery", {"Common", "Rare", "Epic", "Legendary", "None"}},
        {"equipment-price", {"Common", "Rare", "Epic", "Legendary", "None"}},
        {"character-price", {"Common", "Rare", "Epic", "Legendary"}},
        {"character-shards", {"Common", "Rare", "Epic", "Legendary"}},
        {"talents", {"Cost of talent upgrade"}},
        {"sc-gameplay", {"Total_SC_from_World"}},
        {"hc-gameplay", {"Total_HC_from_World"}},
        {"zbd-gameplay", {"Total_ZBD_from_World"}},
        {"home-tile-price", {"tile price"}},
        {"base-hc-rewards", {"x", "y", "hc_reward"}},
        {"base-progression", {}},
        {"chest-drops-gold", {"n_common_min", "n_common_max", "n_rare_min", "n_rare_max"}},
        {"chest-drops-obsidian", {"n_common_min", "n_common_max", "n_rare_min", "n_rare_max"}},
        {"chest-drops-gold-other2", {"consumables_drop_min", "consumables_drop_max", "consumables_%_drop"}},
        {"chest-drops-obsidian-other2",
         {"soft_currency_drop_min", "soft_currency_drop_max", "soft_currency_%_drop"}},
        {"v1_battlepass-rewards-free", {}},
        {"v1_battlepass-rewards-paid", {}},
    };
    for (const auto& [name, columns] : expected) {
        // The lookup gives null for a name that the manager file does not list. That is reported
        // against the manager file, since there is no table file to point at.
        const DataTableDescriptor* table = data->tables.Find(name);
        if (!table) {
            report.Error("data/manager.json", "/tables",
                         std::string("the game reads the table '") + name + "'");
            continue;
        }
        try {
            // Each missing column gets an error of its own. If the table cannot be parsed, the
            // first call throws and the rest of its columns are passed over.
            for (const auto& column : columns)
                if (!table->Table().HasColumn(column))
                    report.Error(table->file, "/line 1", "the game reads the column '" + column + "'");
        } catch (const engine::Error&) {
            // Reported above.
        }
    }
}

// Reads the list of languages, then every file it names. A broken list ends the check, while a
// broken entry or an unreadable file is reported and skipped, so the other languages are still
// checked.
void CheckLanguages(engine::ContentReport& report) {
    nlohmann::json languages;
    try {
        // The last two arguments make the parser throw on malformed JSON and accept comments in
        // the file. The handler takes std::exception because the JSON library's errors do not
        // derive from the engine's.
        languages =
            nlohmann::json::parse(engine::ReadContentText("texts/languages.json"), nullptr, true, true);
    } catch (const std::exception& error) {
        report.Error("texts/languages.json", "", error.what());
        return;
    }
    // The test for the key comes first and is also false when the root is not an object. Indexing
    // such a root by name would throw, outside the handler above.
    if (!languages.contains("languages") || !languages["languages"].is_array()) {
        report.Error("texts/languages.json", "/languages", "expected a list of languages");
        return;
    }
    for (size_t i = 0; i < languages["languages"].size(); ++i) {
        const auto& entry = languages["languages"][i];
        std::string at = "/languages/" + std::to_string(i);
        // The order of the tests matters: the entry must be an object, and each key must be
        // present before it is indexed, because indexing a constant JSON object by a missing key
        // is undefined.
        if (!entry.is_object() || !entry.contains("file") || !entry["file"].is_string() ||
            !entry.contains("tag") || !entry.contains("pluralRules") ||
            !entry["pluralRules"].is_number_integer()) {
            report.Error("texts/languages.json", at,
                         "expected \"tag\", \"name\", \"pluralRules\" and \"file\"");
            continue;
        }
        std::string file = entry["file"].get<std::string>();
        auto family = static_cast<PluralForm>(entry["pluralRules"].get<int32_t>());
        std::string text;
        try {
            text = engine::ReadContentText(file);
        } catch (const engine::Error& error) {
            report.Error(file, "", error.what());
            continue;
        }
        std::vector<LanguageFileIssue> issues;
        // The parser returns the usable lines as a map from key to text and puts its complaints in
        // the list instead of stopping at the first.
        auto table = ParseLanguageFile(text, file, &issues);
        for (const auto& issue : issues) {
            // Only issues marked as errors enter the report; the others go to the log as warnings.
            if (issue.error)
                report.Error(file, LinePath(issue.line), issue.message);
            else
                engine::LogWarning("{}", issue.message);
        }
        if (table.empty()) report.Error(file, "", "no usable line");
        // Every nested key and plural key of an expression must exist with the family's form count.
        for (const auto& [key, value] : table) {
            // The search resumes just after the opening mark, not after the closing brace, so an
            // expression inside another one is visited too.
            for (size_t open = value.find("${"); open != std::string::npos;
                 open = value.find("${", open + 2)) {
                size_t close = value.find('}', open);
                // With no closing brace after this point, no later expression in the text can have
                // one either, so the scan of this value ends.
                if (close == std::string::npos) break;
                // Skips the two opening characters and leaves out the brace. In "${FOES|0}" the
                // mark is at 0 and the brace at 8, so six characters from 2 on give "FOES|0".
                std::string inner = value.substr(open + 2, close - open - 2);
                // Takes the part before the bar, "FOES" in "FOES|0". Without a bar the search
                // gives npos and the whole text is taken.
                std::string nested = inner.substr(0, inner.find('|'));
                // Only a name made of capitals, digits and underscores counts as a text key.
                // Anything else, such as a lower-case name, is passed over without an error.
                if (nested.empty() || !std::ranges::all_of(nested, [](char c) {
                        return (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
                    }))
                    continue;
                auto found = table.find(nested);
                if (found == table.end()) {
                    report.Error(file, "/" + key, "the expression names the missing key '" + nested + "'");
                    continue;
                }
                if (inner.find('|') != std::string::npos) {
                    // A bar in the expression asks for a plural, so the text of the named key must
                    // hold one form for each plural form of the language. Forms are split by bars:
                    // "foe|foes" has one bar and therefore two forms.
                    auto forms = std::ranges::count(found->second, '|') + 1;
                    if (forms != PluralFormsCountFor(family))
                        report.Error(file, "/" + nested,
                                     fmt::format("a plural key of {} needs {} forms, not {}",
                                                 PluralFormName(family), PluralFormsCountFor(family), forms));
                }
            }
        }
    }
}

bool HasForbiddenTagCharacter(const std::string& tag) {
    return tag.find_first_of(".|") != std::string::npos;
}

// Loads all data definitions and checks them section by section, reporting every fault it finds
// instead of stopping at the first. The order counts: the tag lists gathered for perks,
// characters, skins and weapons are looked up again by later steps.
void CheckData(engine::ContentReport& report) {
    std::vector<engine::ContentIssue> issues;
    std::unique_ptr<DataManager> data;
    try {
        data = DataManager::LoadFromContent(&issues);
    } catch (const engine::Error& error) {
        report.Error("data", "", error.what());
        // Nothing below can run without the loaded data, so this one error is all that is
        // reported.
        return;
    }
    for (auto& issue : issues)
        report.issues.push_back(std::move(issue));
    for (const auto& missing : NamedDataTag::MissingFrom(*data))
        report.Error("data", "", missing);

    // An empty tag breaks only the first rule, since it holds no forbidden character.
    auto tagRule = [&](const std::string& file, const std::string& at, const std::string& tag) {
        if (tag.empty()) report.Error(file, at, "the unique tag is empty");
        if (HasForbiddenTagCharacter(tag)) report.Error(file, at, "a tag holds no '.' or '|': '" + tag + "'");
    };
    // Applies the tag rule to each tag and reports every repeat at its later place: "a", "b", "a"
    // gives one error, at index 2. The path comes from the position in the list, so a caller must
    // pass one tag per entry, in order, and leave none out.
    auto unique = [&](const std::string& file, const std::string& list,
                      const std::vector<std::string>& tags) {
        std::set<std::string> seen;
        for (size_t i = 0; i < tags.size(); ++i) {
            std::string at = "/" + list + "/" + std::to_string(i);
            tagRule(file, at, tags[i]);
            if (!seen.insert(tags[i]).second)
                report.Error(file, at, "the tag '" + tags[i] + "' is used twice");
        }
    };

    // Worlds: required progression worlds, then the other progression worlds, then hidden ones.
    const std::string worldsFile = "data/worlds.json";
    std::vector<std::string> worldTags;
    // The highest kind met so far.
    int32_t phase = 0;
    const auto& worlds = data->Worlds().worlds;
    std::set<std::string> enemyTags;
    for (size_t i = 0; i < worlds.size(); ++i) {
        const auto& world = *worlds[i];
        std::string at = "/worlds/" + std::to_string(i);
        worldTags.push_back(world.Tag);
        // 0 is a required progression world, 1 another progression world and 2 a hidden one. Being
        // hidden decides first, so a hidden world is of kind 2 even when it is marked as required.
        int32_t kind = !world.ShowInProgression ? 2 : (world.IsRequired ? 0 : 1);
        // With kinds 0, 1, 0 the third world is reported, because 0 is below the phase 1 reached
        // before it.
        if (kind < phase)
            report.Error(worldsFile, at,
                         "worlds go required progression worlds first, then other progression worlds, then "
                         "hidden ones");
        // The phase never falls back, so after a hidden world every progression world that follows
        // is reported, not just the first.
        phase = std::max(phase, kind);
        if (!world.ShowInProgression && world.ProgressionIndex != -1)
            report.Error(worldsFile, at + "/ProgressionIndex",
                         "a world outside the progression has the index -1");
        // The list is indexed by onboarding variant, so variant 0 lacks a count only when the list
        // is empty.
        if (world.BaseStageCount.empty())
            report.Error(worldsFile, at + "/BaseStageCount", "onboarding variant 0 needs a stage count");
        if (world.LimitedDaily && world.DailyLimit < 1)
            report.Error(worldsFile, at + "/DailyLimit", "a daily limit of at least 1");
        const struct {
            // The name is used for more than the report path. The rules below choose by its text,
            // by the prefix "EndBoss" and by whether it holds "Spawn" or "Boss", so a renamed
            // entry can fall under different rules.
            const char* field;
            const std::vector<std::string>* files;
            // Tracks that each graph of the field must have, tested only where the field is
            // required.
            std::vector<const char*> tracks;
        } graphs[] = {
            {"StageGeneration", &world.StageGeneration, {"powerups", "stage_length"}},
            {"EnemySpawning", &world.EnemySpawning, {}},
            {"EnemySpawners", &world.EnemySpawners, {}},
            {"BossSpawning", &world.BossSpawning, {"count"}},
            {"CurrencyDrops", &world.CurrencyDrops, {"dukats", "gems"}},
            {"LootGeneration",
             &world.LootGeneration,
             {"chest_count", "common_count", "rare_count", "legendary_count", "meta_common"}},
            {"WeaponsGeneration", &world.WeaponsGeneration, {}},
            {"EndBossEnemySpawning", &world.EndBossEnemySpawning, {}},
            {"EndBossBossSpawning", &world.EndBossBossSpawning, {"count"}},
            {"EndBossCurrencyDrops", &world.EndBossCurrencyDrops, {"dukats", "gems"}},
            {"EndBossLootGeneration", &world.EndBossLootGeneration, {"meta_common"}},
        };
        for (const auto& graph : graphs) {
            // The home base is laid by hand: what graphs it has are read, and none is needed.
            bool required = !world.HomeBase && (std::string_view(graph.field).starts_with("EndBoss")
                                                    ? world.HasEndBoss
                                                    : std::string_view(graph.field) != "EnemySpawners");
            // An empty list is an error only for a required field. End boss graphs are required in
            // worlds with an end boss, EnemySpawners never, and the rest in every world but the
            // home base.
            if (graph.files->empty()) {
                if (required)
                    report.Error(worldsFile, at + "/" + graph.field, "onboarding variant 0 needs a graph");
                continue;
            }
            // The index is the onboarding variant, and it ends the path reported when the file
            // cannot be read.
            for (size_t v = 0; v < graph.files->size(); ++v) {
                const std::string& file = (*graph.files)[v];
                try {
                    Graph parsed(engine::ReadContentText(file));
                    for (const char* track : graph.tracks)
                        if (required && !parsed.GetTrack(track))
                            report.Error(file, "/line 1", std::string("needs the track '") + track + "'");
                    // Of the names above this picks EnemySpawning and EnemySpawners, whose tracks
                    // are named by enemy tags. EndBossEnemySpawning also holds "Spawn" but is left
                    // out because it holds "Boss".
                    if (std::string_view(graph.field).find("Spawn") != std::string_view::npos &&
                        std::string_view(graph.field).find("Boss") == std::string_view::npos)
                        for (const auto& track : parsed.Tracks) {
                            if (track->Name.find('-') != std::string::npos)
                                report.Error(file, "/line 1",
                                             "an enemy tag holds no hyphen: '" + track->Name + "'");
                            enemyTags.insert(track->Name);
                        }
                } catch (const engine::ContentError& error) {
                    // A file that cannot be read is reported at the world's entry that names it;
                    // other errors, such as those from parsing the graph, are reported against the
                    // graph file.
                    report.Error(worldsFile, at + "/" + graph.field + "/" + std::to_string(v), error.what());
                } catch (const engine::Error& error) {
                    report.Error(file, "", error.what());
                }
            }
        }
        // The tags gathered so far reach only up to this world, so the second search goes through
        // the whole list. A world may therefore name a subworld that comes later in the file.
        for (const auto& sub : world.SubworldTags)
            if (std::ranges::find(worldTags, sub) == worldTags.end() &&
                std::ranges::none_of(worlds, [&](const auto& other) { return other->Tag == sub; }))
                report.Error(worldsFile, at + "/SubworldTags", "no world '" + sub + "'");
    }
    // Runs after the loop because the loop fills the list.
    unique(worldsFile, "worlds", worldTags);

    // Belt items.
    std::vector<std::string> itemTags;
    for (size_t i = 0; i < data->Items().items.size(); ++i) {
        const auto& item = *data->Items().items[i];
        // An item's id is its unique tag and is held to the same rules.
        itemTags.push_back(item.id);
        if (item.maxEquipedAmount < 1)
            report.Error("data/items.json", "/items/" + std::to_string(i) + "/maxEquipedAmount",
                         "at least 1");
    }
    unique("data/items.json", "items", itemTags);

    // Perks and talents.
    std::vector<std::string> perkTags;
    for (const auto& perk : data->Perks().perks)
        perkTags.push_back(perk->uniqueTag);
    unique("data/perks.json", "perks", perkTags);
    std::vector<std::string> upgradeTags;
    for (const auto& upgrade : data->Perks().upgrades)
        upgradeTags.push_back(upgrade->uniqueTag);
    // Upgrades are compared only with each other, so an upgrade may carry the same tag as a perk.
    unique("data/perks.json", "upgrades", upgradeTags);
    // Runs once all perk tags are gathered, so a perk may require one that stands later in the
    // file.
    for (size_t i = 0; i < data->Perks().perks.size(); ++i)
        for (const auto& required : data->Perks().perks[i]->requirements)
            if (std::ranges::find(perkTags, required) == perkTags.end())
                report.Error("data/perks.json", "/perks/" + std::to_string(i) + "/requirements",
                             "no perk '" + required + "'");

    // Characters and skins.
    std::vector<std::string> characterTags, skinTags;
    // Both lists are filled before either is searched, because the references run both ways: a
    // skin names its character, and a character names its default skin.
    for (const auto& character : data->Characters().ItemList)
        characterTags.push_back(character->uniqueTag);
    for (const auto& skin : data->CharacterSkins().ItemList)
        skinTags.push_back(skin->SkinTag);
    unique("data/characters.json", "characters", characterTags);
    unique("data/characters.json", "skins", skinTags);
    for (size_t i = 0; i < data->CharacterSkins().ItemList.size(); ++i)
        if (std::ranges::find(characterTags, data->CharacterSkins().ItemList[i]->TargetCharacter) ==
            characterTags.end())
            report.Error("data/characters.json", "/skins/" + std::to_string(i) + "/TargetCharacter",
                         "no such character");
    for (size_t i = 0; i < data->Characters().ItemList.size(); ++i) {
        const auto& character = *data->Characters().ItemList[i];
        if (std::ranges::find(skinTags, character.defaultSkin) == skinTags.end())
            report.Error("data/characters.json", "/characters/" + std::to_string(i) + "/defaultSkin",
                         "no such skin");
    }

    // Equipment and weapons: a weapon's template and its equipment item share a tag.
    std::vector<std::string> weaponTags;
    // This list serves three later steps: the match with the equipment items, the characters'
    // default weapons and the hash test.
    for (const auto& weapon : data->Weapons().ItemList)
        weaponTags.push_back(weapon->uniqueTag);
    unique("data/equipment.json", "weaponTemplates", weaponTags);
    // The stored path is relative to the templates folder, so the prefix is added for the lookup
    // and in the message.
    for (size_t i = 0; i < data->Weapons().ItemList.size(); ++i)
        if (const auto& path = data->Weapons().ItemList[i]->weaponTemplate;
            !engine::Content::Exists("templates/" + path))
            report.Error("data/equipment.json", "/weaponTemplates/" + std::to_string(i) + "/weaponTemplate",
                         "no template 'templates/" + path + "'");
    // One set covers weapons, passives and pets, so a pet may not share a tag with a weapon
    // either. The helper for unique tags does not fit here, as it numbers all entries under one
    // list name.
    std::set<std::string> equipmentTags;
    int32_t counts[3] = {0, 0, 0};
    for (const auto& item : data->Equipment().ItemList) {
        const auto* weapon = dynamic_cast<const WeaponEquipment*>(item.get());
        // An item that is neither a weapon nor a passive is counted as a pet.
        int kind = weapon ? 0 : dynamic_cast<const PassiveEquipment*>(item.get()) ? 1 : 2;
        static constexpr const char* lists[] = {"/weapons/", "/passives/", "/pets/"};
        // Turns the place in the mixed list into a path within the item's own list: weapon, pet,
        // weapon give /weapons/0, /pets/0 and /weapons/1. The count must go up for every item, so
        // this stands before the skip of non-weapons below.
        std::string at = lists[kind] + std::to_string(counts[kind]++);
        tagRule("data/equipment.json", at, item->uniqueTag);
        if (!equipmentTags.insert(item->uniqueTag).second)
            report.Error("data/equipment.json", at, "the tag '" + item->uniqueTag + "' is used twice");
        if (item->icon.empty()) report.Error("data/equipment.json", at + "/icon", "every item needs an icon");
        // The cast gives null for other kinds of item, and the test of the pointer comes first so
        // that its template is read only for a pet.
        if (const auto* pet = dynamic_cast<const PetEquipment*>(item.get());
            pet && !engine::Content::Exists("templates/" + pet->petTemplate))
            report.Error("data/equipment.json", at + "/petTemplate",
                         "no companion template 'templates/" + pet->petTemplate + "'");
        // The remaining rules concern weapons only.
        if (!weapon) continue;
        if (weapon->weaponTemplate != weapon->uniqueTag)
            report.Error("data/equipment.json", at + "/weaponTemplate",
                         "a weapon's template shares its item's tag");
        // Looking up the item's own tag is enough, since the rule above demands that the
        // template's name be the same.
        if (std::ranges::find(weaponTags, weapon->uniqueTag) == weaponTags.end())
            report.Error("data/equipment.json", at, "no weapon template '" + weapon->uniqueTag + "'");
    }
    for (const auto& character : data->Characters().ItemList)
        if (std::ranges::find(weaponTags, character->defaultWeapon) == weaponTags.end())
            report.Error("data/characters.json", "/characters",
                         "no weapon '" + character->defaultWeapon + "'");
    // The hash has 16 bits, so at most 65536 values, and two different tags can share one even
    // though both passed the test for repeats. A tag that is used twice is reported here as well.
    std::set<uint16_t> hashes;
    for (size_t i = 0; i < weaponTags.size(); ++i)
        if (!hashes.insert(Util::GetShortStringHash(weaponTags[i])).second)
            report.Error("data/equipment.json", "/weaponTemplates/" + std::to_string(i),
                         "the tag's hash collides with another");

    // Text keys named by the data exist in the fall-back language.
    std::unordered_map<std::string, std::string> english;
    // If the file cannot be read, the map stays empty and every non-empty key checked below is
    // reported as missing too.
    try {
        // Complaints about single lines are dropped here, because this step needs only the keys;
        // CheckLanguages reports them for the languages it lists.
        std::vector<LanguageFileIssue> ignored;
        english =
            ParseLanguageFile(engine::ReadContentText("texts/english.csv"), "texts/english.csv", &ignored);
    } catch (const engine::Error& error) {
        report.Error("texts/english.csv", "", error.what());
    }
    auto textKey = [&](const std::string& file, const std::string& at, const std::string& key) {
        // An empty key passes, so a text may be left out, but a key that is given must exist.
        if (!key.empty() && !english.contains(key)) report.Error(file, at, "no text '" + key + "'");
    };
    for (size_t i = 0; i < data->Items().items.size(); ++i) {
        std::string at = "/items/" + std::to_string(i);
        textKey("data/items.json", at + "/nameKey", data->Items().items[i]->nameKey);
        textKey("data/items.json", at + "/descriptionKey", data->Items().items[i]->descriptionKey);
    }
    for (size_t i = 0; i < data->ranks.size(); ++i)
        textKey("data/manager.json", "/ranks/" + std::to_string(i) + "/LocKey", data->ranks[i].LocKey);

    // Shop and daily rewards.
    const auto& rewards = data->DailyRewards().dailyRewards;
    if (rewards.size() != DailyRewardsIndex::RewardCount)
        report.Error(
            "data/shop.json", "/dailyRewards",
            fmt::format("exactly {} daily rewards, not {}", DailyRewardsIndex::RewardCount, rewards.size()));
    // Goes by the actual number of rewards, so the keys are checked even when the count is wrong.
    for (size_t i = 0; i < rewards.size(); ++i) {
        const auto& key = rewards[i].key;
        // A reward names the gem currency, one of the three random picks or an existing item.
        bool known = key == "gem" || key == ItemIndex::RANDOM_TAG ||
                     key == ItemIndex::RANDOM_CONSUMEABLE_TAG || key == ItemIndex::RANDOM_TURRET_TAG ||
                     data->Items().ItemExists(key);
        if (!known)
            report.Error("data/shop.json", "/dailyRewards/" + std::to_string(i) + "/key",
                         "no item '" + key + "'");
    }
    if (data->rarityMasteries.size() != 6)
        report.Error("data/manager.json", "/rarityMasteries", "one record for each of the six rarities");
    // Starts at 1 because each rank is compared with the one before it; a list that is empty or
    // has one rank passes. With medals 0, 10, 5 the rank at index 2 is reported, as 5 is below 10.
    // Each level must also equal its index.
    for (size_t i = 1; i < data->ranks.size(); ++i)
        if (data->ranks[i].MedalsRequired < data->ranks[i - 1].MedalsRequired ||
            data->ranks[i].Level != static_cast<int32_t>(i))
            report.Error("data/manager.json", "/ranks/" + std::to_string(i),
                         "ranks go by level, needing more medals each");
}

// These objects are constructed during static initialisation and hand each function to the engine
// under its name. The three checks share no state and each loads what it needs, so none relies on
// another having run.
const engine::ContentCheck tablesCheck("tables", CheckTables);
const engine::ContentCheck textsCheck("texts", CheckLanguages);
const engine::ContentCheck dataCheck("data", CheckData);

}  // namespace
}  // namespace game
