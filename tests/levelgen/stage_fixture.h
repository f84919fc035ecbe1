#pragma once
#include "core/core_hooks.h"
#include "core/data/worlds.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "levelgen/room_generator.h"

#include <cmath>
#include <functional>
#include <memory>
#include <string>

namespace test {

/// A graveyard world with the first world's graphs: what the generator needs to build a stage.
inline std::shared_ptr<game::WorldDescriptor> GraveyardWorld(std::string kit = "templates/kits/graveyard") {
    auto world = std::make_shared<game::WorldDescriptor>();
    world->Tag = "graveyard";
    world->Name = "Graveyard";
    world->Kit = std::move(kit);
    world->BaseStageCount = {5};
    world->StageGeneration = {"graphs/realistic-warped/stage.csv"};
    world->WeaponsGeneration = {"graphs/realistic-warped/weapons.csv"};
    world->EnemySpawning = {"graphs/realistic-warped/spawning.csv"};
    world->EnemySpawners = {"graphs/realistic-warped/spawners.csv"};
    world->BossSpawning = {"graphs/realistic-warped/boss.csv"};
    world->CurrencyDrops = {"graphs/realistic-warped/currency.csv"};
    world->LootGeneration = {"graphs/realistic-warped/loot.csv"};
    return world;
}

/// Every placed object by name, place and turn, folded into one number.
inline size_t StageHash(const game::RoomGenerator& gen) {
    size_t hash = 0;
    auto mix = [&](size_t value) { hash = hash * 1000003u ^ value; };
    std::function<void(const engine::Node&)> visit = [&](const engine::Node& node) {
        mix(std::hash<std::string>()(node.name));
        mix(static_cast<size_t>(node.ActiveSelf()));
        const glm::vec3 p = node.WorldPosition();
        const glm::quat q = node.WorldRotation();
        for (float v : {p.x, p.y, p.z, q.x, q.y, q.z, q.w})
            mix(std::hash<float>()(std::round(v * 1000.0f)));
        for (size_t i = 0; i < node.ChildCount(); ++i)
            visit(*node.Child(i));
    };
    visit(*gen.RoomRoot);
    for (const game::LevelTile* tile : gen.AllTiles)
        mix(static_cast<size_t>(tile->Coord.Hash()) ^ (static_cast<size_t>(tile->PathStepID) << 16));
    return hash;
}

/// One stage built in a scene of its own.
struct GeneratedStage {
    engine::Application app;
    engine::Ref<game::RoomGenerator> gen;
    bool built = false;

    /// A length above 0 fixes the main path's length, in a window wide enough to walk it.
    explicit GeneratedStage(int32_t seed, int32_t stage = 0, int32_t length = 0,
                            std::shared_ptr<game::WorldDescriptor> world = GraveyardWorld())
        : GeneratedStage(Inputs(seed, stage, length, std::move(world))) {}

    /// The stage of these inputs; a graveyard world when they name none.
    explicit GeneratedStage(game::StageInputs inputs) {
        game::InstallCoreHooks();
        auto node = app.ActiveScene().CreateNode("Room Generator");
        gen = node->AddComponent<game::RoomGenerator>();
        if (!inputs.RootWorld) inputs.RootWorld = GraveyardWorld();
        built = gen->Generate(inputs);
    }

    static game::StageInputs Inputs(int32_t seed, int32_t stage = 0, int32_t length = 0,
                                    std::shared_ptr<game::WorldDescriptor> world = nullptr) {
        game::StageInputs inputs;
        inputs.SessionSeed = seed;
        inputs.Stage = stage;
        inputs.RootWorld = std::move(world);
        if (length > 0) {
            inputs.StageGraphOverrides["stage_length"] = length;
            inputs.StageGraphOverrides["stage_width"] = 4;
        }
        return inputs;
    }
};

}  // namespace test
