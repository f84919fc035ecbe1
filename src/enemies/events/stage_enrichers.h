#pragma once
#include "core/data/items.h"
#include "enemies/session_designer.h"
#include "levelgen/generation_task.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

class GateKeyUnlockEvent;
class InteractiveGate;

/// A generation value fixed for one stage, or drawn from a range (both ends included).
struct StageGraphOverride {
    static void Describe(engine::TypeInfo<StageGraphOverride>& type);
    std::string Key;
    bool UseRange = false;
    int32_t Value = 0;
    glm::ivec2 Range{0};
};

/// Puts its event on a requested tile, with optional rail traps, props along the path, fixed
/// generation values, no generated zombies and a forced checkpoint.
class GenericEventEnricher : public AStageEnricher {
public:
    static void Describe(engine::TypeInfo<GenericEventEnricher>& type);
    nlohmann::ordered_json PlanData(PlaySession&, int32_t) override {
        return nlohmann::ordered_json::object();
    }
    void StageGenerationHook(RoomGenerator& gen, PlaySession& session,
                             const nlohmann::ordered_json& data) override;
    void StageStartHook(GameManager&, PlaySession&, const nlohmann::ordered_json&) override {}
    /// Keeps the first tile granted for `RequiredTile`, or none.
    void TilePickCallback(RoomGenerator& rgen, const std::vector<LevelTile*>& results);

    std::optional<TileFilter> RequiredTile;
    std::vector<TileFilter> AdditionalTiles;
    bool GenerateRailTraps = false;
    bool DisableZombieGeneration = false;
    bool ForceCheckpoint = false;
    std::vector<StageGraphOverride> StageGraphOverrides;
    std::shared_ptr<engine::Template> TileProp;
    bool LimitTileMin = false;
    int32_t TileMin = 0;
    bool LimitTileMax = false;
    int32_t TileMax = 0;

    LevelTile* foundTile = nullptr;
    engine::Ref<AStageEvent> GeneratedEvent;
};

/// A gate across the path, the keys to it hidden in chests before it, and the event that asks for
/// both.
class KeyGateEventEnricher : public AStageEnricher {
public:
    static void Describe(engine::TypeInfo<KeyGateEventEnricher>& type);
    nlohmann::ordered_json PlanData(PlaySession&, int32_t) override {
        return nlohmann::ordered_json::object();
    }
    void StageGenerationHook(RoomGenerator& gen, PlaySession& session,
                             const nlohmann::ordered_json& data) override;
    void StageStartHook(GameManager&, PlaySession&, const nlohmann::ordered_json&) override {}
    /// Keeps the first tile granted for `RequiredTile`, or none.
    void TilePickCallback(RoomGenerator& rgen, const std::vector<LevelTile*>& results);

    std::optional<TileFilter> gateTile;
    std::vector<std::shared_ptr<engine::Template>> generatedKeyChestTemplates;
    QuestItem keyItem;
    int32_t chestCount = 10;
    /// At most `chestCount`: the content check refuses more keys than chests.
    int32_t keyCount = 1;
    bool takeBigSpots = true;
    std::optional<TileFilter> RequiredTile;
    std::vector<TileFilter> AdditionalTiles;
    std::vector<StageGraphOverride> StageGraphOverrides;

    LevelTile* foundTile = nullptr;
    /// This stage's copy of `gateTile`, in which the generator records the tile it granted.
    std::shared_ptr<TileFilter> grantedGate;
    engine::Ref<InteractiveGate> gate;
    engine::Ref<GateKeyUnlockEvent> generatedEvent;
};

/// Its event on a trapped hub, and a powerup boost for one zombie near it.
class SpikeHubEnricher : public AStageEnricher {
public:
    static void Describe(engine::TypeInfo<SpikeHubEnricher>& type);
    nlohmann::ordered_json PlanData(PlaySession&, int32_t) override {
        return nlohmann::ordered_json::object();
    }
    void StageGenerationHook(RoomGenerator& gen, PlaySession& session,
                             const nlohmann::ordered_json& data) override;
    void StageStartHook(GameManager&, PlaySession&, const nlohmann::ordered_json&) override {}

    bool SpawnBoss = false;
    std::shared_ptr<engine::Template> SpecificBoss;
    std::string SpecificItem;
    float BossObjectiveTime = 15;
    LevelTile* firstTile = nullptr;
    LevelTile* lastTile = nullptr;
};

/// The home base's events add nothing to a stage.
class HomeBaseEventEnricher : public AStageEnricher {
public:
    static void Describe(engine::TypeInfo<HomeBaseEventEnricher>& type) {}
    nlohmann::ordered_json PlanData(PlaySession&, int32_t) override {
        return nlohmann::ordered_json::object();
    }
    void StageGenerationHook(RoomGenerator&, PlaySession&, const nlohmann::ordered_json&) override {}
    void StageStartHook(GameManager&, PlaySession&, const nlohmann::ordered_json&) override {}
};

}  // namespace game
