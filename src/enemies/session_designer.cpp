/*
 * Decides from a session's seed which enrichers go into which stages, and later runs them when
 * those stages are generated and started. Plan draws the distribution, asks the enrichers for
 * their data and stores the result in the session as one JSON object per stage. The two hooks then
 * receive a stage's object and find their enrichers in it by LayerName, so that name is the link
 * between planning and running. Event keys are tested only in the hooks, which lets the outcome of
 * one stage affect the next. A content check for the worlds' designers is included as well.
 */
#include "enemies/session_designer.h"

#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "core/fast_random.h"
#include "core/random/util_random.h"
#include "engine/base/errors.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/content/type_info.h"
#include "engine/scene/node.h"
#include "flow/level/stage_event.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "levelgen/room_generator.h"

#include <algorithm>

namespace game {
namespace {

/// A world's designer is a session designer that loads.
void CheckDesigners(engine::ContentReport& report) {
    std::unique_ptr<DataManager> data;
    try {
        data = DataManager::LoadFromContent();
    } catch (const engine::Error&) {
        return;  // the data check reports it
    }
    const auto& worlds = data->Worlds().worlds;
    for (size_t i = 0; i < worlds.size(); ++i) {
        const std::string& path = worlds[i]->Designer;
        // A world may go without a designer; ForWorld returns null for the same empty path.
        if (path.empty()) continue;
        std::string at = "/worlds/" + std::to_string(i) + "/Designer";
        if (!engine::Content::Exists(path)) {
            report.Error("data/worlds.json", at, "no session designer at '" + path + "'");
            continue;
        }
        // The exception is caught inside the loop, so one broken designer is reported and the
        // remaining worlds are still checked.
        try {
            engine::Content::Load<SessionDesigner>(path);
        } catch (const std::exception& error) {
            report.Error("data/worlds.json", at, "'" + path + "' is no session designer: " + error.what());
        }
    }
}
// CheckDesigners is local to this file and reached only through this object; without it the check
// would not run.
const engine::ContentCheck designersCheck("designers", CheckDesigners);

}  // namespace

void AStageEnricher::Describe(engine::TypeInfo<AStageEnricher>& type) {
    type.Field("NeededKeys", &AStageEnricher::NeededKeys);
    type.Field("BlockingKeys", &AStageEnricher::BlockingKeys);
    type.Field("Event", &AStageEnricher::Event).Required();
}
ENGINE_REGISTER(AStageEnricher, engine::Asset);

// Empty lists pass both tests, so an enricher without keys is allowed in every session. A key that
// stands in both lists blocks its enricher for good.
bool AStageEnricher::CheckAgainstSession(const PlaySession& session) const {
    return std::ranges::all_of(NeededKeys,
                               [&](const std::string& key) { return session.IsEventKeySet(key); }) &&
           std::ranges::none_of(BlockingKeys,
                                [&](const std::string& key) { return session.IsEventKeySet(key); });
}

LevelTile* AStageEnricher::FindUnlockedHub(RoomGenerator& gen) const {
    // The shuffle works on a copy, so the generator's own tile order stays as it is.
    std::vector<LevelTile*> tiles = gen.AllTiles;
    Util::Shuffle(tiles, *gen.Randomizer);
    auto free = std::ranges::find_if(
        tiles, [](const LevelTile* tile) { return tile->IsHub && !tile->EventExclusive; });
    // The tile isn't reserved here: until EventExclusive is set on it, a later call may return the
    // same one. Callers must expect null when no hub is free.
    return free == tiles.end() ? nullptr : *free;
}

// Only the part after the last slash counts: "stages/gates/KeyGate" gives "LAYER_KeyGate".
// Enrichers that share a stage therefore need different last parts, or they would write to the
// same member. Renaming an asset cuts it off from plans stored under the old name.
std::string AStageEnricher::LayerName() const {
    size_t slash = contentPath.find_last_of('/');
    return "LAYER_" + (slash == std::string::npos ? contentPath : contentPath.substr(slash + 1));
}

engine::Ref<AStageEvent> AStageEnricher::StageEvent() const {
    return Event && Event->root ? Event->root->GetComponentInChildren<AStageEvent>(true)
                                : engine::Ref<AStageEvent>();
}

void EnrichmentDefinition::Describe(engine::TypeInfo<EnrichmentDefinition>& type) {
    type.Field("Enricher", &EnrichmentDefinition::Enricher).Required();
    type.Field("MinStage", &EnrichmentDefinition::MinStage);
    type.Field("MaxStage", &EnrichmentDefinition::MaxStage);
    type.Field("MinCount", &EnrichmentDefinition::MinCount);
    type.Field("MaxCount", &EnrichmentDefinition::MaxCount);
    type.Field("MinDifficultyLevel", &EnrichmentDefinition::MinDifficultyLevel);
    type.Field("MaxDifficultyLevel", &EnrichmentDefinition::MaxDifficultyLevel);
    type.Field("Chance", &EnrichmentDefinition::Chance);
}

void SessionDesigner::Describe(engine::TypeInfo<SessionDesigner>& type) {
    type.Field("enrichers", &SessionDesigner::enrichers);
}
ENGINE_REGISTER(SessionDesigner, engine::Asset);

std::shared_ptr<SessionDesigner> SessionDesigner::ForWorld(const WorldDescriptor& world) {
    if (world.Designer.empty()) return nullptr;
    return engine::Content::Load<SessionDesigner>(world.Designer);
}

nlohmann::ordered_json SessionDesigner::Plan(PlaySession& session) {
    int32_t stageCount = session.World ? session.World->StageCount() : 0;
    nlohmann::ordered_json stageList = nlohmann::ordered_json::array();
    // Stages without enrichers get an empty object too, so that the array index equals the stage
    // number.
    for (int32_t stage = 0; stage < stageCount; ++stage)
        stageList.push_back(nlohmann::ordered_json::object());
    PlanEnricherData(DistributeEnrichers(session, stageCount), stageList, session);
    // Locking the weak pointer yields null, not an exception, if no shared pointer owns this
    // designer.
    session.Designer = std::static_pointer_cast<SessionDesigner>(weak_from_this().lock());
    session.DesignerData = stageList;
    return stageList;
}

// Every draw comes from the run's seed, so one seed gives one plan; skipped definitions draw nothing.
std::vector<std::vector<std::shared_ptr<AStageEnricher>>> SessionDesigner::DistributeEnrichers(
    PlaySession& session, int32_t stageCount) {
    // The sum is made in unsigned arithmetic, where overflow wraps instead of being undefined.
    // Seed 1000 at stage 2 gives 1094.
    FastRandom rnd(static_cast<int32_t>(static_cast<uint32_t>(session.SessionSeed) +
                                        47u * static_cast<uint32_t>(session.Stage)));
    std::vector<std::vector<std::shared_ptr<AStageEnricher>>> perStage(
        static_cast<size_t>(std::max(stageCount, 0)));
    bool endBoss = session.World && session.World->HasEndBoss;
    // This is the last stage index open to enrichers, and an end boss keeps the final stage free
    // of them. Ten stages give a cap of 9, or 8 with an end boss.
    int32_t cap = stageCount - (endBoss ? 2 : 1);
    int32_t difficulty = session.Difficulty.ID;
    for (const auto& definition : enrichers) {
        if (!definition.Enricher) continue;
        // The limits are tested only when the enricher has an event and the session an account;
        // otherwise the definition goes on to the next test.
        if (auto event = definition.Enricher->StageEvent();
            event && session.Account && !event->CheckLimitations(*session.Account))
            continue;
        if (difficulty < definition.MinDifficultyLevel || difficulty > definition.MaxDifficultyLevel)
            continue;
        // A chance below 1 costs one draw whether it passes or not: at 0.25 a draw of 0.1 passes
        // and 0.6 doesn't. Changing a definition's chance to or from 1 thus shifts the draws of
        // those after it.
        if (definition.Chance < 1 && !(rnd.NextDouble() < definition.Chance)) continue;
        // The upper bound is excluded, so counts of 1 and 3 give one or two attempts.
        int32_t attempts = rnd.Range(definition.MinCount, definition.MaxCount);
        for (int32_t i = 0; i < attempts; ++i) {
            int32_t high = std::min(definition.MaxStage, cap);
            // The attempt is dropped without a draw when no stage fits. With MinStage 3, MaxStage
            // 1000 and a cap of 8, the draw below covers stages 3 to 8; with a cap of 2 there is
            // none.
            if (high < definition.MinStage) continue;
            auto& stage = perStage[static_cast<size_t>(rnd.Range(definition.MinStage, high + 1))];
            // An attempt that hits a stage already holding this enricher is lost, not drawn again,
            // so fewer stages than attempts may be filled.
            if (std::ranges::find(stage, definition.Enricher) == stage.end())
                stage.push_back(definition.Enricher);
        }
    }
    return perStage;
}

void SessionDesigner::PlanEnricherData(
    const std::vector<std::vector<std::shared_ptr<AStageEnricher>>>& enrichersPerStage,
    nlohmann::ordered_json& stageList, PlaySession& session) {
    // Both lengths bound the loop because DistributeEnrichers is virtual and an override may
    // return another number of stages.
    for (size_t stage = 0; stage < enrichersPerStage.size() && stage < stageList.size(); ++stage)
        for (const auto& enricher : enrichersPerStage[stage])
            stageList[stage][enricher->LayerName()] =
                enricher->PlanData(session, static_cast<int32_t>(stage));
}

void SessionDesigner::StageGenerationHook(RoomGenerator& gen, PlaySession& session,
                                          const nlohmann::ordered_json& data) {
    // The designer's own phase runs before the enrichers, and does so even when the data isn't an
    // object.
    StageGenerationPhase(gen, session, data);
    for (const auto& definition : enrichers) {
        if (!definition.Enricher || !data.is_object()) continue;
        auto member = data.find(definition.Enricher->LayerName());
        // The keys are tested at this moment, so a planned enricher may be skipped, and a key set
        // by one hook already counts for the definitions after it.
        if (member != data.end() && definition.Enricher->CheckAgainstSession(session))
            definition.Enricher->StageGenerationHook(gen, session, *member);
    }
}

void SessionDesigner::StageStartHook(RoomGenerator& gen, PlaySession& session,
                                     const nlohmann::ordered_json& data) {
    engine::Ref<GameManager> gmgr = gen.Manager();
    // Without a manager neither StageStart nor the enrichers' start hooks run.
    if (!gmgr) return;
    StageStart(*gmgr, gen, session, data);
    for (const auto& definition : enrichers) {
        if (!definition.Enricher || !data.is_object()) continue;
        auto member = data.find(definition.Enricher->LayerName());
        // The keys are tested anew, so if they changed since generation, an enricher may run in
        // one of the two hooks and not in the other.
        if (member != data.end() && definition.Enricher->CheckAgainstSession(session))
            definition.Enricher->StageStartHook(*gmgr, session, *member);
    }
}

}  // namespace game
