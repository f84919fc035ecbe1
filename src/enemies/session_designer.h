#pragma once
#include "engine/content/asset.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Template;
template <typename T>
class TypeInfo;
}  // namespace engine

namespace game {

class AStageEvent;
class GameManager;
class LevelTile;
class PlaySession;
class RoomGenerator;
class WorldDescriptor;

/// Something a stage gains while it is generated: a stage event on a fitting tile, a key and gate,
/// a trapped hub with a boss, props, changed generation values. It runs only while the run's event
/// keys allow it, so an earlier stage's outcome can switch it on or off.
class AStageEnricher : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<AStageEnricher>& type);

    /// The enricher's data for one planned stage.
    virtual nlohmann::ordered_json PlanData(PlaySession& session, int32_t stage) = 0;
    virtual void StageGenerationHook(RoomGenerator& gen, PlaySession& session,
                                     const nlohmann::ordered_json& data) = 0;
    virtual void StageStartHook(GameManager& gmgr, PlaySession& session,
                                const nlohmann::ordered_json& data) = 0;

    /// Every needed key is set in the run and no blocking key is.
    bool CheckAgainstSession(const PlaySession& session) const;
    /// A hub tile that no stage event holds, found in a seeded shuffle of the stage's tiles.
    LevelTile* FindUnlockedHub(RoomGenerator& gen) const;
    /// The member name of the enricher in a stage's plan: "LAYER_" and the asset's name.
    std::string LayerName() const;
    /// The stage event that `Event` holds, or none.
    engine::Ref<AStageEvent> StageEvent() const;

    std::vector<std::string> NeededKeys;
    std::vector<std::string> BlockingKeys;
    /// The stage event it places; the plan leaves the enricher out once the account has seen the
    /// event as often, or as lately, as the event allows.
    std::shared_ptr<engine::Template> Event;
};

/// Where and how often one enricher may go in a run.
struct EnrichmentDefinition {
    static void Describe(engine::TypeInfo<EnrichmentDefinition>& type);

    std::shared_ptr<AStageEnricher> Enricher;
    int32_t MinStage = 0;
    int32_t MaxStage = 1000;
    int32_t MinCount = 0;
    /// Not reached: the number of attempts is drawn below it.
    int32_t MaxCount = 5;
    int32_t MinDifficultyLevel = 0;
    int32_t MaxDifficultyLevel = 100;
    /// 1 or more: always, without a draw.
    float Chance = 1;
};

/// A world's plan of which enrichers go into which stages of a run. It is made once, when the run
/// begins, from the run's seed, and saved with the run; each stage's part is handed back when the
/// stage is generated.
class SessionDesigner : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<SessionDesigner>& type);
    /// The designer the world names by its content path, or none.
    static std::shared_ptr<SessionDesigner> ForWorld(const WorldDescriptor& world);

    /// One object a stage, each with a member per enricher planned there; the run keeps it and
    /// this designer.
    virtual nlohmann::ordered_json Plan(PlaySession& session);
    /// The random part of the plan: the enrichers of each stage.
    virtual std::vector<std::vector<std::shared_ptr<AStageEnricher>>> DistributeEnrichers(
        PlaySession& session, int32_t stageCount);
    virtual void StageGenerationPhase(RoomGenerator& gen, PlaySession& session,
                                      const nlohmann::ordered_json& data) {}
    virtual void StageStart(GameManager& gmgr, RoomGenerator& gen, PlaySession& session,
                            const nlohmann::ordered_json& data) {}

    void PlanEnricherData(const std::vector<std::vector<std::shared_ptr<AStageEnricher>>>& enrichersPerStage,
                          nlohmann::ordered_json& stageList, PlaySession& session);
    /// Runs the planned enrichers of the stage whose keys hold now, in definition order.
    void StageGenerationHook(RoomGenerator& gen, PlaySession& session, const nlohmann::ordered_json& data);
    /// The same selection when the stage starts, with the generator's game manager.
    void StageStartHook(RoomGenerator& gen, PlaySession& session, const nlohmann::ordered_json& data);

    std::vector<EnrichmentDefinition> enrichers;
};

}  // namespace game
