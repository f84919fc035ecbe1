#include "levelgen/kit_descriptor.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "engine/base/errors.h"

#include "engine/audio/audio_clip.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/content/type_info.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/node.h"
#include "levelgen/tile_descriptor.h"

#include <limits>
#include <unordered_map>

namespace game {

void KitKeyframe::Describe(engine::TypeInfo<KitKeyframe>& type) {
    type.Field("position", &KitKeyframe::position);
    type.Field("rotation", &KitKeyframe::rotation);
}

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
        if (!descriptor || (regularOnly && !descriptor->allowRegularSelection)) continue;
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
    if (!allInside) allInside = ByTag(tiles, false);
    return *allInside;
}

const KitDescriptor::GenTiles& KitDescriptor::AllGenericTiles() const {
    if (!allGeneric) {
        allGeneric.emplace();
        for (const auto& tile : ByTag(tiles, false))
            if (auto generic = tile.As<GenTileDescriptor>()) allGeneric->push_back(generic);
    }
    return *allGeneric;
}

const KitDescriptor::Tiles& KitDescriptor::RegularInsideTiles() const {
    if (!regularInside) regularInside = ByTag(tiles, true);
    return *regularInside;
}

const KitDescriptor::Tiles& KitDescriptor::AllOutsideTiles() const {
    if (!allOutside) allOutside = ByTag(outsideTiles, false);
    return *allOutside;
}

const KitDescriptor::Tiles& KitDescriptor::RegularOutsideTiles() const {
    if (!regularOutside) regularOutside = ByTag(outsideTiles, true);
    return *regularOutside;
}

KitDescriptor::GenTiles KitDescriptor::GenericOf(
    const std::vector<std::shared_ptr<engine::Template>>& templates) {
    GenTiles list;
    for (const auto& tile : templates)
        if (auto generic = DescriptorOf(tile).As<GenTileDescriptor>()) list.push_back(generic);
    return list;
}

std::vector<engine::ContentIssue> KitDescriptor::Faults(const std::string& file) const {
    std::vector<engine::ContentIssue> faults;
    auto fault = [&](const std::string& field, const std::string& message) {
        faults.push_back({file, "/KitDescriptor/" + field, message});
    };
    const auto& generic = AllGenericTiles();
    bool start = false, end = false, middle = false;
    int32_t insidePriority = std::numeric_limits<int32_t>::max();
    for (const auto& tile : generic) {
        start = start || (tile->startingTile != Ternary::No && !tile->endingTile);
        end = end || tile->endingTile;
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
    for (const auto& tile : AllInsideTiles())
        insidePriority = std::min(insidePriority, tile->outerWallPriority);
    std::vector<bool> covered(static_cast<size_t>(std::max(voidBorderWidth, 0)) + 1, false);
    for (const auto& tile : RegularOutsideTiles()) {
        if (tile->outerWallPriority >= insidePriority)
            fault("outsideTiles",
                  "the outside tile " + tile->UniqueTag() +
                      " needs a lower outerWallPriority than every inside tile, or walls go missing");
        for (int32_t d = std::max(tile->outsideMinDistance, 1);
             d <= std::min(tile->outsideMaxDistance, voidBorderWidth); ++d)
            covered[static_cast<size_t>(d)] = true;
    }
    if (!outsideTiles.empty())
        for (int32_t d = 1; d <= voidBorderWidth; ++d)
            if (!covered[static_cast<size_t>(d)])
                fault("outsideTiles",
                      "no regular outside tile stands " + std::to_string(d) + " tiles from the level");
    return faults;
}

namespace {
/// Every kit below templates/kits must be able to build a stage.
void CheckKits(engine::ContentReport& report) {
    for (const auto& file : engine::ListContentFiles("templates/kits", ".json")) {
        const std::string path = file.substr(0, file.size() - 5);
        auto kit = engine::Content::LoadTemplate(path)->root->GetComponent<KitDescriptor>();
        if (!kit) {
            report.Error(file, "", "a kit template needs a KitDescriptor");
            continue;
        }
        for (auto& fault : kit->Faults(file))
            report.issues.push_back(std::move(fault));
    }
    // A world whose kit is missing cannot start a run: the player who opens it is stuck.
    std::unique_ptr<DataManager> data;
    try {
        data = DataManager::LoadFromContent();
    } catch (const engine::Error&) {
        return;  // The data check reports why the worlds cannot be read.
    }
    const auto& worlds = data->Worlds().worlds;
    for (size_t i = 0; i < worlds.size(); ++i) {
        const std::string& kit = worlds[i]->Kit;
        const bool found = !kit.empty() && kit.starts_with("templates/kits/") && engine::Content::Exists(kit);
        if (!found)
            report.Error("data/worlds.json", "/worlds/" + std::to_string(i) + "/Kit",
                         "the world '" + worlds[i]->Tag + "' names the kit '" + kit +
                             "', which is no file below templates/kits");
        // Its stage scripts are read as each stage begins.
        for (size_t v = 0; v < worlds[i]->StageDirections.size(); ++v)
            if (const std::string& script = worlds[i]->StageDirections[v];
                !script.empty() && !engine::ContentFileExists(script))
                report.Error("data/worlds.json",
                             "/worlds/" + std::to_string(i) + "/StageDirections/" + std::to_string(v),
                             "the world '" + worlds[i]->Tag + "' names the stage script '" + script +
                                 "', which cannot be read");
    }
}
const engine::ContentCheck kitsCheck("kits", CheckKits);
}  // namespace

ENGINE_REGISTER(PostProcessProfile, engine::Asset);
ENGINE_REGISTER(KitHubDescriptor, engine::Asset);
ENGINE_REGISTER(KitKeyframe, engine::Asset);
ENGINE_REGISTER(KitDescriptor, engine::Component);

}  // namespace game
