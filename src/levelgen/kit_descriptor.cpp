/*
 * Describes a kit's fields to the engine, turns its template lists into tile descriptors and
 * checks the kits among the content. DescriptorOf leads from a template to its descriptor; ByTag
 * sends a whole list through it, and the list getters keep the answer from their first call, so
 * the template lists must be complete by then. CheckKits gathers each kit's Faults and builds its
 * Templates, then turns to the worlds and has CheckStageScript parse their scripts. Problems go
 * into the report, so that one bad kit or script does not hide the next.
 */
#include "levelgen/kit_descriptor.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "engine/base/errors.h"

#include "engine/audio/audio_clip.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "levelgen/room_generator.h"
#include "levelgen/script/scripted_generator.h"
#include "levelgen/tile_descriptor.h"

#include <algorithm>

#include <limits>
#include <set>
#include <unordered_map>

namespace game {

void KitKeyframe::Describe(engine::TypeInfo<KitKeyframe>& type) {
    type.Field("position", &KitKeyframe::position);
    type.Field("rotation", &KitKeyframe::rotation);
}

// The quoted names need not match the members: "Frequency" stands for `frequency`. Renaming a
// member leaves the described name alone, while changing the string changes it.
void KitHubDescriptor::Describe(engine::TypeInfo<KitHubDescriptor>& type) {
    type.Field("Frequency", &KitHubDescriptor::frequency);
    type.Field("AllowRotation", &KitHubDescriptor::AllowRotation);
    type.Field("UpperLeft", &KitHubDescriptor::UpperLeft);
    type.Field("UpperRight", &KitHubDescriptor::UpperRight);
    type.Field("LowerLeft", &KitHubDescriptor::LowerLeft);
    type.Field("LowerRight", &KitHubDescriptor::LowerRight);
}

void PostProcessProfile::Describe(engine::TypeInfo<PostProcessProfile>& type) {
    type.Field("profile", &PostProcessProfile::profile);
}

void KitDescriptor::Describe(engine::TypeInfo<KitDescriptor>& type) {
    type.Field("uiName", &KitDescriptor::uiName);
    // The only field here with a constraint: a tile size of zero is not accepted.
    type.Field("tileSize", &KitDescriptor::tileSize).NonZero();
    type.Field("customRoom", &KitDescriptor::customRoom);
    type.Field("regularStageDirector", &KitDescriptor::regularStageDirector);
    type.Field("endBossDirector", &KitDescriptor::endBossDirector);
    type.Field("bosses", &KitDescriptor::bosses);
    type.Field("tiles", &KitDescriptor::tiles);
    type.Field("shopTiles", &KitDescriptor::shopTiles);
    type.Field("vendingMachineTiles", &KitDescriptor::vendingMachineTiles);
    type.Field("outsideTiles", &KitDescriptor::outsideTiles);
    type.Field("hubs", &KitDescriptor::hubs);
    type.Field("outsideTileSpawning", &KitDescriptor::outsideTileSpawning);
    type.Field("spreadOutSpawning", &KitDescriptor::spreadOutSpawning);
    type.Field("customHubChance", &KitDescriptor::customHubChance);
    type.Field("trees", &KitDescriptor::trees);
    type.Field("treeKillChance", &KitDescriptor::treeKillChance);
    type.Field("voidBorderWidth", &KitDescriptor::voidBorderWidth);
    type.Field("foliage", &KitDescriptor::foliage);
    type.Field("foliageKillChance", &KitDescriptor::foliageKillChance);
    type.Field("tileBarriers", &KitDescriptor::tileBarriers);
    type.Field("sideRoomNorth", &KitDescriptor::sideRoomNorth);
    type.Field("sideRoomSouth", &KitDescriptor::sideRoomSouth);
    type.Field("sideRoomWest", &KitDescriptor::sideRoomWest);
    type.Field("sideRoomEast", &KitDescriptor::sideRoomEast);
    type.Field("endBossHub", &KitDescriptor::endBossHub);
    type.Field("endBossEntryTile", &KitDescriptor::endBossEntryTile);
    type.Field("endBossExitTile", &KitDescriptor::endBossExitTile);
    type.Field("lightColor", &KitDescriptor::lightColor);
    type.Field("lightIntensity", &KitDescriptor::lightIntensity);
    type.Field("shadowStrength", &KitDescriptor::shadowStrength);
    type.Field("lightRotation", &KitDescriptor::lightRotation);
    type.Field("ambientColor", &KitDescriptor::ambientColor);
    type.Field("postProcessData", &KitDescriptor::postProcessData);
    type.Field("ambientSound", &KitDescriptor::ambientSound);
    type.Field("exteriorSurface", &KitDescriptor::exteriorSurface);
    type.Field("exteriorPlaneEnabled", &KitDescriptor::exteriorPlaneEnabled);
    type.Field("exteriorPlaneOffset", &KitDescriptor::exteriorPlaneOffset);
    type.Field("skybox", &KitDescriptor::skybox);
    type.Field("skyboxSprite", &KitDescriptor::skyboxSprite);
    type.Field("skyboxSpriteRotation", &KitDescriptor::skyboxSpriteRotation);
    type.Field("skyboxSpriteScale", &KitDescriptor::skyboxSpriteScale);
    type.Field("hillSurface", &KitDescriptor::hillSurface);
    type.Field("hillScale", &KitDescriptor::hillScale);
    type.Field("introKeyframes", &KitDescriptor::introKeyframes);
    type.Field("useLensFlare", &KitDescriptor::useLensFlare);
    type.Field("lensFlareBrightness", &KitDescriptor::lensFlareBrightness);
    type.Field("lensFlareRotation", &KitDescriptor::lensFlareRotation);
    type.Field("lightMultiplier", &KitDescriptor::lightMultiplier);
    type.Field("ambientMultiplier", &KitDescriptor::ambientMultiplier);
    type.Field("cloudIntensity", &KitDescriptor::cloudIntensity);
    type.Field("fogEnabled", &KitDescriptor::fogEnabled);
    type.Field("fogMode", &KitDescriptor::fogMode);
    type.Field("fogColor", &KitDescriptor::fogColor);
    type.Field("fogNear", &KitDescriptor::fogNear);
    type.Field("fogFar", &KitDescriptor::fogFar);
    type.Field("fogDensity", &KitDescriptor::fogDensity);
}

// The first template asked about becomes the descriptor's source, and later calls leave it in
// place. The result is empty for a null template, one without a root, or a root without a tile
// descriptor, so callers test it before use.
engine::Ref<ATileDescriptor> KitDescriptor::DescriptorOf(const std::shared_ptr<engine::Template>& tile) {
    if (!tile || !tile->root) return {};
    auto descriptor = tile->root->GetComponent<ATileDescriptor>();
    if (descriptor && !descriptor->SourceTemplate()) descriptor->SetSourceTemplate(tile);
    return descriptor;
}

namespace {
/// One entry per unique tag, a later one in the earlier one's place.
KitDescriptor::Tiles ByTag(const std::vector<std::shared_ptr<engine::Template>>& templates,
                           bool regularOnly) {
    KitDescriptor::Tiles list;
    std::unordered_map<std::string, size_t> at;
    for (const auto& tile : templates) {
        auto descriptor = KitDescriptor::DescriptorOf(tile);
        // The regular filter comes before the tag lookup, so a tile barred from regular selection
        // never takes the place of a regular one with the same tag.
        if (!descriptor || (regularOnly && !descriptor->allowRegularSelection)) continue;
        // `at` holds each tag's index in `list`; the size read here is the index a new entry is
        // about to get. Tags A, B, A give two entries: the second A replaces the first at index 0
        // and B stays at 1.
        auto [found, added] = at.emplace(descriptor->UniqueTag(), list.size());
        if (added)
            list.push_back(descriptor);
        else
            list[found->second] = descriptor;
    }
    return list;
}
}  // namespace

const KitDescriptor::Tiles& KitDescriptor::AllInsideTiles() const {
    // Built on the first call only, even though the method is const. Templates added to `tiles`
    // afterwards do not appear in it.
    if (!allInside) allInside = ByTag(tiles, false);
    return *allInside;
}

const KitDescriptor::GenTiles& KitDescriptor::AllGenericTiles() const {
    if (!allGeneric) {
        // The list exists from here on even if no tile turns out to be generic, so an empty answer
        // is kept too and not worked out again at each call.
        allGeneric.emplace();
        for (const auto& tile : ByTag(tiles, false))
            if (auto generic = tile.As<GenTileDescriptor>()) allGeneric->push_back(generic);
    }
    return *allGeneric;
}

const KitDescriptor::Tiles& KitDescriptor::RegularInsideTiles() const {
    // May hold another descriptor for a tag than AllInsideTiles does: for a regular A followed by
    // an A barred from regular selection, this list keeps the first and that one the second.
    if (!regularInside) regularInside = ByTag(tiles, true);
    return *regularInside;
}

const KitDescriptor::Tiles& KitDescriptor::AllOutsideTiles() const {
    if (!allOutside) allOutside = ByTag(outsideTiles, false);
    return *allOutside;
}

const KitDescriptor::Tiles& KitDescriptor::RegularOutsideTiles() const {
    // Faults measures the border with this list, so an outside tile barred from regular selection
    // closes no gap there.
    if (!regularOutside) regularOutside = ByTag(outsideTiles, true);
    return *regularOutside;
}

// Unlike AllGenericTiles, this merges no tags and keeps no result: two templates of one tag give
// two entries, in the order passed in, and the list is made anew at each call.
KitDescriptor::GenTiles KitDescriptor::GenericOf(
    const std::vector<std::shared_ptr<engine::Template>>& templates) {
    GenTiles list;
    for (const auto& tile : templates)
        if (auto generic = DescriptorOf(tile).As<GenTileDescriptor>()) list.push_back(generic);
    return list;
}

// Collects every broken rule instead of stopping at the first; an empty result means that none of
// the rules below is broken. `file` serves only to label the issues.
std::vector<engine::ContentIssue> KitDescriptor::Faults(const std::string& file) const {
    std::vector<engine::ContentIssue> faults;
    auto fault = [&](const std::string& field, const std::string& message) {
        // A fault on "tiles" is reported at "/KitDescriptor/tiles".
        faults.push_back({file, "/KitDescriptor/" + field, message});
    };
    const auto& generic = AllGenericTiles();
    bool start = false, end = false, middle = false;
    // Starts at the highest value so that the first inside tile lowers it. Without inside tiles it
    // stays there.
    int32_t insidePriority = std::numeric_limits<int32_t>::max();
    for (const auto& tile : generic) {
        // An ending tile never counts as a start, whatever its startingTile says.
        start = start || (tile->startingTile != Ternary::No && !tile->endingTile);
        end = end || tile->endingTile;
        // Only a plain No makes a middle tile. One marked Optional counts as a start but not as a
        // middle, so a kit needs a separate tile for the stretch between.
        middle =
            middle || (tile->startingTile == Ternary::No && !tile->endingTile && tile->allowRegularSelection);
        insidePriority = std::min(insidePriority, tile->outerWallPriority);
    }
    if (AllInsideTiles().empty()) fault("tiles", "the kit has no tiles");
    // A kit of hand-placed tiles (the home base) lays no path of its own.
    if (!generic.empty()) {
        if (!start) fault("tiles", "the kit has no start tile: no tile has startingTile Yes or Optional");
        if (!end) fault("tiles", "the kit has no exit tile: no tile has endingTile");
        if (!middle)
            fault("tiles", "no tile may stand between the start and the exit: none has startingTile No");
    }
    // The loop above saw generic tiles only; this one takes in the other inside tiles as well, so
    // that the lowest priority holds for the whole kit.
    for (const auto& tile : AllInsideTiles())
        insidePriority = std::min(insidePriority, tile->outerWallPriority);
    // Indexed by distance from the level, with index 0 unused, hence the extra place. A negative
    // border width is taken as 0, which keeps the size valid.
    std::vector<bool> covered(static_cast<size_t>(std::max(voidBorderWidth, 0)) + 1, false);
    for (const auto& tile : RegularOutsideTiles()) {
        // Equal priorities are a fault too: with inside tiles at 5 and 8, an outside tile at 5 is
        // reported and one at 4 passes.
        if (tile->outerWallPriority >= insidePriority)
            fault("outsideTiles",
                  "the outside tile " + tile->UniqueTag() +
                      " needs a lower outerWallPriority than every inside tile, or walls go missing");
        // The tile's range is cut to 1 up to the border width, which keeps the index within
        // `covered`. With a border of 3, a tile for distances 0 to 2 marks 1 and 2, and distance 3
        // is reported below unless another tile reaches it.
        for (int32_t d = std::max(tile->outsideMinDistance, 1);
             d <= std::min(tile->outsideMaxDistance, voidBorderWidth); ++d)
            covered[static_cast<size_t>(d)] = true;
    }
    // A kit without outside tiles is not asked to fill its border. If it lists some but none is
    // regular, each distance is reported.
    if (!outsideTiles.empty())
        for (int32_t d = 1; d <= voidBorderWidth; ++d)
            if (!covered[static_cast<size_t>(d)])
                fault("outsideTiles",
                      "no regular outside tile stands " + std::to_string(d) + " tiles from the level");
    return faults;
}

// Gathers the templates for CheckKits to build. One that stands in several lists appears several
// times here; the caller sorts out the repeats.
std::vector<std::shared_ptr<engine::Template>> KitDescriptor::Templates() const {
    std::vector<std::shared_ptr<engine::Template>> all;
    for (const auto* list :
         {&bosses, &tiles, &shopTiles, &vendingMachineTiles, &outsideTiles, &trees, &foliage})
        all.insert(all.end(), list->begin(), list->end());
    for (const auto& hub : hubs)
        if (hub)
            for (const auto* corner : {&hub->UpperLeft, &hub->UpperRight, &hub->LowerLeft, &hub->LowerRight})
                all.insert(all.end(), corner->begin(), corner->end());
    for (const auto& one :
         {customRoom, regularStageDirector, endBossDirector, tileBarriers, endBossEntryTile, endBossExitTile})
        all.push_back(one);
    // Removes empty list entries and unset single fields in one go, so CheckKits can dereference
    // each pointer without a test.
    std::erase(all, nullptr);
    return all;
}

namespace {
/// A stage script holds, by stage number or "boss", what that stage does its own way; its generator
/// script is parsed here against the world's kit, as the stage would parse it.
void CheckStageScript(const std::string& file, engine::Ref<KitDescriptor> kit,
                      engine::ContentReport& report) {
    // An exception from reading or parsing the file leaves this function; CheckKits catches the
    // content errors and reports them.
    const auto script = engine::Content::ParseJson(engine::ReadContentText(file), file);
    if (!script.is_object()) return report.Error(file, "", "expected an object of stages");
    for (const auto& [key, stage] : script.items()) {
        // The test for an empty key is needed because all_of is true for an empty string. "12" and
        // "boss" pass; "" and "1a" do not.
        const bool named =
            key == "boss" ||
            (!key.empty() && std::ranges::all_of(key, [](char c) { return c >= '0' && c <= '9'; }));
        // No `continue` here: a misnamed stage still has its script parsed, so both mistakes show
        // in one run.
        if (!named) report.Error(file, "/" + key, "a stage is named by its number or \"boss\"");
        if (!stage.is_object()) {
            report.Error(file, "/" + key, "expected an object");
            continue;
        }
        const auto lines = stage.find("generator-script");
        // A stage need not have a generator script, so its absence is no error.
        if (lines == stage.end()) continue;
        if (!lines->is_array()) {
            report.Error(file, "/" + key + "/generator-script", "expected a list of lines");
            continue;
        }
        // A line that is not a string is passed on as its JSON text, so the number 5 becomes "5"
        // and the script parser judges it.
        std::vector<std::string> source;
        for (const auto& line : *lines)
            source.push_back(line.is_string() ? line.get<std::string>() : line.dump());
        // The generator is a component and needs a node to live on, so each script gets a
        // temporary one in the active scene.
        auto node = engine::Application::Current().ActiveScene().CreateNode("stage script check");
        try {
            auto generator = node->AddComponent<RoomGenerator>();
            generator->BeginBareStage({}, kit);
            // Only the construction matters: it parses the lines, and a mistake arrives as an
            // exception. The parsed script is dropped at once and never run.
            ScriptedGenerator parsed(std::move(source), generator.Get(), file);
        } catch (const std::exception& error) {
            report.Error(file, "/" + key + "/generator-script", error.what());
        }
        // Stands after the try block so that a failed parse gets here as well; otherwise each bad
        // script would leave its node in the scene.
        engine::Destroy(engine::Ref<engine::Object>(node.Get()));
    }
}

/// Every kit below templates/kits must be able to build a stage, and each of its tiles and props
/// is built once, as a stage builds it.
void CheckKits(engine::ContentReport& report) {
    // Shared by all kits, so a template that several of them use is built, and its problems
    // reported, only once.
    std::set<const engine::Template*> built;
    for (const auto& file : engine::ListContentFiles("templates/kits", ".json")) {
        // Cuts the five characters of ".json", as templates are loaded by their path without the
        // extension.
        const std::string path = file.substr(0, file.size() - 5);
        engine::Ref<KitDescriptor> kit;
        try {
            kit = engine::Content::LoadTemplate(path)->root->GetComponent<KitDescriptor>();
        } catch (const engine::ContentError& error) {
            // A kit that cannot be read keeps the others from none of their checks.
            report.Error(error.file, error.path, error.message);
            continue;
        }
        // The file could be read but its root lacks the component, so Faults and Templates have
        // nothing to be called on.
        if (!kit) {
            report.Error(file, "", "a kit template needs a KitDescriptor");
            continue;
        }
        for (auto& fault : kit->Faults(file))
            report.issues.push_back(std::move(fault));
        // insert answers true only for a pointer not seen before, which also skips repeats within
        // one kit's own list.
        for (const auto& tile : kit->Templates())
            if (built.insert(tile.get()).second) engine::Content::CheckBuild(*tile, report);
    }
    // A world whose kit is missing cannot start a run: the player who opens it is stuck.
    std::unique_ptr<DataManager> data;
    try {
        // `data` is declared outside the try block because `worlds` below refers into it until the
        // function ends.
        data = DataManager::LoadFromContent();
    } catch (const engine::Error&) {
        return;  // The data check reports why the worlds cannot be read.
    }
    const auto& worlds = data->Worlds().worlds;
    // Holds script and kit as one key: worlds that share both have the script parsed once, while
    // the same script under another kit is parsed again, since the kit's tiles can decide whether
    // it is valid.
    std::set<std::string> checked;
    for (size_t i = 0; i < worlds.size(); ++i) {
        const std::string& kit = worlds[i]->Kit;
        // The prefix is tested apart from existence, so a template that exists elsewhere is still
        // refused as a kit.
        const bool found = !kit.empty() && kit.starts_with("templates/kits/") && engine::Content::Exists(kit);
        if (!found)
            report.Error("data/worlds.json", "/worlds/" + std::to_string(i) + "/Kit",
                         "the world '" + worlds[i]->Tag + "' names the kit '" + kit +
                             "', which is no file below templates/kits");
        // Its stage scripts are read as each stage begins.
        for (size_t v = 0; v < worlds[i]->StageDirections.size(); ++v)
            if (const std::string& script = worlds[i]->StageDirections[v]; !script.empty()) {
                // The script's existence is checked even if the world's kit was not found; parsing
                // has to wait for a kit.
                if (!engine::ContentFileExists(script))
                    report.Error("data/worlds.json",
                                 "/worlds/" + std::to_string(i) + "/StageDirections/" + std::to_string(v),
                                 "the world '" + worlds[i]->Tag + "' names the stage script '" + script +
                                     "', which cannot be read");
                else if (checked.insert(script + " " + kit).second && found)
                    try {
                        // The kit's path has passed the test above, so loading it here gives the
                        // script the tiles it would meet in that world.
                        CheckStageScript(
                            script, engine::Content::LoadTemplate(kit)->root->GetComponent<KitDescriptor>(),
                            report);
                    } catch (const engine::ContentError& error) {
                        // Covers an unreadable script and a kit that fails to load; the loop then
                        // goes on to the next script.
                        report.Error(error.file, error.path, error.message);
                    }
            }
    }
}
// Constructed at static initialisation, which hands CheckKits over under the name "kits"; no code
// in this namespace calls the function directly.
const engine::ContentCheck kitsCheck("kits", CheckKits);
}  // namespace

ENGINE_REGISTER(PostProcessProfile, engine::Asset);
ENGINE_REGISTER(KitHubDescriptor, engine::Asset);
ENGINE_REGISTER(KitKeyframe, engine::Asset);
ENGINE_NOT_IN_THIS_GAME(KitKeyframe,
                        "a kit's authored camera keyframes, which no step of the game reads: a stage's "
                        "introduction flies its own camera path");
ENGINE_REGISTER(KitDescriptor, engine::Component);

}  // namespace game
