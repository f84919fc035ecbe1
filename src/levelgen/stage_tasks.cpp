/*
 * Builds, orders and runs the list of tasks that generate a stage. PrepareTasks chooses the tasks
 * by the kind of stage, SortTasks orders them by band and priority, and RunTask performs one of
 * them by its index. Tasks work on the generator itself, so a later one builds on what earlier
 * ones left there. The order of creation counts too, since it settles ties in the sort.
 */
#include "levelgen/room_generator.h"
#include "levelgen/script/script_executors.h"

#include "account/user_account.h"
#include "core/data/special_events.h"
#include "enemies/boss_spawner_task.h"
#include "enemies/enemy_spawner_task.h"
#include "enemies/spawning/spawner_filler_task.h"
#include "engine/base/log.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "flow/session/play_session.h"
#include "levelgen/fillers.h"
#include "levelgen/path_generators.h"
#include "levelgen/resource_spawners.h"
#include "levelgen/tile_postprocessors.h"

#include <algorithm>

namespace game {

// Only appends to the list. The order here is not yet the running order: SortTasks moves tasks
// between bands, and the order below holds among tasks of equal standing.
void RoomGenerator::PrepareTasks() {
    const bool scripted = scriptedGenerator != nullptr;
    const bool homeBase = IsHomeBase();
    // The first match wins: a scripted stage gets its map from the script even when it is an end
    // boss stage. Neither of these two gets the side room, shop and vending machine tasks of the
    // default path.
    if (scripted) {
        PushTask(std::make_unique<MapScriptExecutor>());
    } else if (inputs.IsEndBossStage) {
        PushTask(std::make_unique<EndBossHubGenerator>());
    } else {
        PushTask(std::make_unique<DefaultPathGenerator>());
        PushTask(std::make_unique<BlockHubsPostprocessor>());
        PushTask(std::make_unique<SideRoomsPostprocessor>());
        PushTask(std::make_unique<TileEnumerationPostprocessor>());
        PushTask(std::make_unique<ShopTilePickerPostprocessor>());
        PushTask(std::make_unique<VendingMachineTilePickerPostProcessor>());
    }
    if (scripted) PushTask(std::make_unique<TileScriptExecutor>());
    if (homeBase)
        PushTask(std::make_unique<BaseFiller>());
    else
        PushTask(std::make_unique<PathFiller>());
    PushTask(std::make_unique<VoidFiller>());
    if (homeBase)
        PushTask(std::make_unique<BaseTileWallsPostprocessor>());
    else
        PushTask(std::make_unique<TileWallsPostprocessor>());
    PushTask(std::make_unique<TileDoorwaysPostprocessor>());
    PushTask(std::make_unique<TileTowersPostprocessor>());
    PushTask(std::make_unique<ConnectivityPostprocessor>());
    PushTask(std::make_unique<TileComponentSwitcher>());
    PushTask(std::make_unique<CollisionMatricesCalculation>());
    // The home base gets no cabinets, chests or crates.
    if (!homeBase) {
        PushTask(std::make_unique<MedCabinetGenerator>());
        PushTask(std::make_unique<PowerUpChestGenerator>());
        PushTask(std::make_unique<WeaponCrateGenerator>());
        PushTask(std::make_unique<AmmoChestGenerator>());
    }
    if (scripted) PushTask(std::make_unique<SpawningScriptExecutor>());
    // A missing flag counts as false, so spawning stays on unless the script turns it off. The
    // script's own spawning task is pushed before this check and runs either way; resources below
    // work the same.
    if (!stageScript.value("disableSpawning", false)) {
        PushTask(std::make_unique<BossSpawnerTask>());
        PushTask(std::make_unique<EnemySpawnerTask>());
        PushTask(std::make_unique<SpawnerFillerTask>());
    }
    if (scripted) PushTask(std::make_unique<ResourceScriptExecutor>());
    if (!stageScript.value("disableResources", false)) {
        PushTask(std::make_unique<EnemyResourceDropsGenerator>());
        PushTask(std::make_unique<LootGenerator>());
        PushTask(std::make_unique<MetaChestGenerator>());
    }
    // The ongoing special events of the run's world add tasks of their own.
    PlaySession* session = CurrentRun::Get();
    // Events need a run with an account and a root world; without them the list is complete as it
    // stands.
    if (!session || !session->Account || !rootWorld) return;
    for (SpecialEventInstance* instance : session->Account->UserEvents.GetEventsForWorld(rootWorld->Tag))
        if (auto event = instance->EventTemplate())
            event->OnStageGeneration(*instance, *session->Account, *session, *this);
}

// Takes ownership and puts the task at the end; it gets its proper place only when SortTasks runs.
void RoomGenerator::PushTask(std::unique_ptr<IStageGenerationTask> task) {
    tasks.push_back(std::move(task));
}

// Adds the task's own priority to the band of its kind, so that paths come before fillers, fillers
// before tile postprocessors, then monsters and resources. A filler with priority 5 gets 16005 and
// runs before a tile postprocessor with priority 100, which gets 14100. Bands lie 2000 apart, so a
// larger priority can carry a task into the next one. A task of several kinds takes the first that
// matches; one of no kind stays at its bare priority.
int32_t RoomGenerator::GetAdjustedPriority(const IStageGenerationTask& task) {
    int32_t band = 0;
    if (dynamic_cast<const IPathGenerator*>(&task))
        band = 20000;
    else if (dynamic_cast<const IPathPostProcessor*>(&task))
        band = 18000;
    else if (dynamic_cast<const ITileFiller*>(&task))
        band = 16000;
    else if (dynamic_cast<const ITilePostprocessor*>(&task))
        band = 14000;
    else if (dynamic_cast<const IMonsterSpawner*>(&task))
        band = 12000;
    else if (dynamic_cast<const IResourceSpawner*>(&task))
        band = 10000;
    return band + task.Priority();
}

void RoomGenerator::SortTasks() {
    // Stable: tasks of equal standing keep their order of creation, which the seeded draws follow.
    std::stable_sort(tasks.begin(), tasks.end(), [](const auto& a, const auto& b) {
        // The highest value runs first.
        return GetAdjustedPriority(*a) > GetAdjustedPriority(*b);
    });
    // Stages count from 0, so the log adds one: stage 0 is written as stage 1.
    engine::LogInfo("Running stage generation tasks for stage {} of {} in {}...", inputs.Stage + 1,
                    world ? world->StageCount() : 0, world ? world->Name : std::string());
}

// The index must lie within the list. False means that the task threw and the stage is unfinished:
// what it had already changed stays, and OnStepDone is not called.
bool RoomGenerator::RunTask(size_t index) {
    // The reference is to the task, not to its slot in the list, so it stays valid if the list
    // grows while the task runs.
    IStageGenerationTask& task = *tasks[index];
    engine::LogInfo("[{}/{}] {}", index + 1, tasks.size(), task.Name());
    try {
        task.Perform(*this);
    } catch (const std::exception& error) {
        engine::LogError("[RGEN] Stage generation stopped in '{}': {}", task.Name(), error.what());
        return false;
    }
    // Called outside the try block, so an exception from the listener reaches the caller instead
    // of counting as a failed task.
    if (OnStepDone) OnStepDone(&task);
    return true;
}

void RoomGenerator::RequestTile(std::shared_ptr<TileFilter> filter, int32_t quantity,
                                TileRequestCallback callback) {
    // Only queues the request, after the earlier ones; neither the filter nor the callback is
    // called here.
    TileRequests.push_back({std::move(filter), quantity, std::move(callback)});
}

}  // namespace game
