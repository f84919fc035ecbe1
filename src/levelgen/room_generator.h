#pragma once
#include "account/gifts/meta_chest.h"
#include "core/fast_random.h"
#include "core/graph.h"
#include "core/random/balancing_random_pool.h"
#include "flow/manager/game_component.h"
#include "levelgen/generation_task.h"
#include "levelgen/stage_map.h"

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Node;
class Template;
class Routine;
class Light;
class Model;
class AudioSource;
}  // namespace engine

namespace game {

class AStageEvent;
class AmmoChest;
class HealingTerminal;
class KitDescriptor;
class LootChest;
class PowerUpChest;
class WeaponChest;
class ScriptedGenerator;
class WorldDescriptor;
class ZombieController;
class BaseTileGroupsManager;
class BaseTileGroup;
class HomeBaseTile;
class PlaySession;
class PostProcessProfile;

/// What a stage is built from: the run's seed and place, and the world whose script and graphs
/// drive it. The generator takes it from the current run; tests and benchmarks give it directly.
struct StageInputs {
    int32_t SessionSeed = 0;
    int32_t Stage = 0;
    /// The run's world; the stage script and every graph come from it.
    std::shared_ptr<WorldDescriptor> RootWorld;
    int32_t WorldID = 0;
    bool IsEndBossStage = false;
    bool IsRerun = false;
    int32_t DifficultyID = 0;
    /// The onboarding variant that picks the world's graph and script files.
    int32_t Onboarding = 0;
    /// Warp worlds: the sub-worlds the run picked at its checkpoints.
    std::vector<std::string> WarpPoints;
    nlohmann::ordered_json StageDesignerData = nlohmann::ordered_json::object();
    /// Values fixed for this stage instead of drawn from its graph, as an enricher fixes them.
    std::map<std::string, int32_t> StageGraphOverrides;
};

/// Builds the stage when the playing scene starts, from the world's stage script, its generation
/// graphs and its tile kit, gives it the kit's look, and then answers the stage's questions about
/// tiles and walks (its map's) while it is played. Every random choice of a stage is drawn from one
/// generator seeded by the run's seed and the stage's number, in a fixed order, so a seed always
/// gives the same stage. Its map is a `StageMap`; its building (room_generator.cpp), the seeded
/// draws from its graphs (stage_draws.cpp), its tasks (stage_tasks.cpp) and its look
/// (stage_look.cpp) each have a source file of their own.
class RoomGenerator : public GameComponent, public StageMap {
public:
    static constexpr int Version = 2;

    static void Describe(engine::TypeInfo<RoomGenerator>& type);
    RoomGenerator();
    ~RoomGenerator() override;
    bool SingleInstance() const override { return true; }

    /// What the current run asks of this stage.
    static StageInputs InputsFromSession(const PlaySession& session);

    /// The stage event running in the level, set and cleared by the event; none when none runs.
    engine::Ref<AStageEvent> ActiveStageEvent;

    // Generation.

    /// Builds the whole stage at once, without waiting for frames. Returns false, with the fault
    /// logged, when a task failed.
    bool Generate(const StageInputs& inputs);
    /// The same spread over frames, as the playing scene runs it.
    engine::Routine RoomGenerationRoutine(StageInputs inputs);
    /// For tests of single tasks: the inputs, the level seed's random, an empty map and wall grid and
    /// the tile pool of `kit`, without a world, graphs or stage script; nothing is logged.
    void BeginBareStage(const StageInputs& inputs, engine::Ref<KitDescriptor> kit = {});
    /// The standard tasks of a generated stage, in their order of creation.
    void PrepareTasks();
    void PushTask(std::unique_ptr<IStageGenerationTask> task);
    static int32_t GetAdjustedPriority(const IStageGenerationTask& task);

    void RequestTile(std::shared_ptr<TileFilter> filter, int32_t quantity, TileRequestCallback callback);
    void RequestHub() { ++HubRequests; }
    void RequestSideRoom() { ++SideRoomRequests; }

    // Graphs. A track spanning exactly 0 to 1 is a chance, drawn against zeroOneChance; every other
    // track draws from its minimum up to, but not including, its maximum.

    static int32_t GetGraphValue(const Graph& graph, const std::string& key, int32_t stage, FastRandom& rnd,
                                 bool print, float zeroOneChance);
    int32_t GetStageGraphValue(const std::string& key, bool print = true, float zeroOneChance = 0.5f);
    int32_t GetStageGraphValueFor(int32_t stage, const std::string& key, bool print = true,
                                  float zeroOneChance = 0.5f);
    int32_t GetWeaponGraphValue(const std::string& key, bool print = true, float zeroOneChance = 0.5f);
    int32_t GetBossGraphValue(const std::string& key, bool print = true, float zeroOneChance = 0.5f);
    int32_t GetResourceGraphValue(const std::string& key, bool print = true, float zeroOneChance = 0.5f);
    int32_t GetLootGraphValue(const std::string& key, bool print = true, float zeroOneChance = 0.5f);
    const Graph& SpawningGraph() const;
    const Graph& SpawnersGraph() const;
    /// One fixed value per key, used instead of drawing it on this stage.
    void PutStageGraphOverride(const std::string& key, int32_t value);

    void AddZombie(engine::Ref<ZombieController> zombie, bool isBoss);
    /// A chest key of this stage, its contents made when it is opened: the run's, or without a run
    /// an untagged one.
    MetaChest GenerateStageChest(MetaChest::ChestType type) const;
    BaseTileGroup& GetTileGroup(const std::string& tag);

    /// Measures the walks between the tiles once they and their walls stand; the home base has
    /// no way toward an exit.
    void ProcessTileConnectivity();

    // Teams and the visible window of tiles, kept up to date each frame once the stage stands.

    /// The lowest and highest progression step holding actors of each team; the exit's step is
    /// not counted.
    void EnumerateTeams();
    void NotifyTeamsDirty() { teamsDirty = true; }
    bool AnyAlive(int team) const { return teamProgStepMax[static_cast<size_t>(team)] >= 0; }
    int32_t GetMinimumProgressionStepFor(int team) const {
        return teamProgStepMin[static_cast<size_t>(team)];
    }
    int32_t GetMaximumProgressionStepFor(int team) const {
        return teamProgStepMax[static_cast<size_t>(team)];
    }
    /// The tiles that the frame's visibility pass shows and updates: the camera's tile bounds
    /// widened by `updateRangeExtension`, kept off the map's outer ring.
    struct TileWindow {
        glm::ivec2 Min{0}, Max{-1};
        bool Contains(int x, int y) const { return Min.x <= x && x <= Max.x && Min.y <= y && y <= Max.y; }
    };
    /// The window for the camera's tile bounds `low` to `high`.
    TileWindow UpdateWindowFor(glm::ivec2 low, glm::ivec2 high) const;
    /// The window for the scene's camera as the game manager last measured it; empty without one.
    TileWindow UpdateWindow() const;
    /// Shows the tiles around the camera's tile bounds and updates their world components; hides
    /// the tiles that left the window. `initial` tests every tile of the map once.
    void UpdateVisibility(bool initial);
    void CheckTileVisibility(LevelTile& tile);

    // Set-up and finishing.

    engine::Ref<engine::Node> SetUpRoom();
    void ReadCustomRoom();
    void BakeAllTiles();
    void BakeTile(ATileDescriptor& tile);
    void FinishTilePropsGeneration(GenTileDescriptor& tile);

    // The look, which the kit gives the scene.

    /// The kit's sun, ambient light, fog and ground beyond the level; the showcase look in beauty
    /// mode.
    void SetupEnvironment();
    /// Starts the kit's ambience on the ambient source, somewhere into its loop.
    void SetupAudio();
    /// Bakes the light of the ground of every tile that has one (lantern pools and soft cloud
    /// shadows, by the kit's light, ambient and cloud scales) into the scene's light, where the
    /// renderer adds it to whatever lies on the ground. It draws nothing from the stage's random.
    void BakeLighting();
    /// The stage's colour grade: the root world's override for this stage, else the kit's; none
    /// keeps the scene's own.
    std::shared_ptr<PostProcessProfile> StagePostProcess() const;
    /// Stores the stage's colour grade with the game manager and blends it in.
    void DoPostProcess();
    /// The kit's showcase look: its sky, sky picture, hills and sun flare, and a far view.
    void EnableBeautyMode();
    /// Back to the playing look; the far view ends even when beauty mode never began.
    void DisableBeautyMode();
    static constexpr float BeautyFarClip = 500;
    static constexpr float PlayingFarClip = 150;

    // The stage.

    int32_t StageID() const { return inputs.Stage; }
    int32_t WorldID() const { return inputs.WorldID; }
    bool IsEndBossStage() const { return inputs.IsEndBossStage; }
    bool IsHomeBase() const;
    int32_t SessionSeed() const { return inputs.SessionSeed; }
    bool IsRerun() const { return inputs.IsRerun; }
    int32_t DifficultyID() const { return inputs.DifficultyID; }
    const StageInputs& Inputs() const { return inputs; }
    const std::shared_ptr<WorldDescriptor>& World() const { return world; }
    const std::shared_ptr<WorldDescriptor>& RootWorld() const { return rootWorld; }
    /// The kit on the root of the world's kit template; empty without one.
    engine::Ref<KitDescriptor> Kit() const { return kit; }
    BalancingRandomPool<engine::Ref<GenTileDescriptor>>& TilePool() { return *tilePool; }
    const nlohmann::ordered_json& StageScript() const { return stageScript; }
    /// Changes one member of the stage script for the tasks still to run ("disableSpawning").
    void SetStageScriptValue(const std::string& key, nlohmann::ordered_json value) {
        stageScript[key] = std::move(value);
    }
    const nlohmann::ordered_json& StageDesignerData() const { return inputs.StageDesignerData; }
    const std::string& CustomStageTitle() const { return customStageTitle; }
    ScriptedGenerator* Script() const { return scriptedGenerator.get(); }
    bool IsRoomGenerated() const { return isRoomGenerated; }
    const std::vector<std::unique_ptr<IStageGenerationTask>>& Tasks() const { return tasks; }

    std::set<int32_t> ShopTiles;
    std::set<int32_t> VendingMachineTiles;
    /// The containers of the placed tiles, in placement order; the loot steps shuffle them.
    std::vector<engine::Ref<LootChest>> Chests;
    std::vector<engine::Ref<HealingTerminal>> MedCabinets;
    std::vector<engine::Ref<PowerUpChest>> PowerUpChests;
    std::vector<engine::Ref<WeaponChest>> WeaponChests;
    std::vector<engine::Ref<AmmoChest>> AmmoChests;
    std::vector<LevelTile*> EnemyFillQueue;
    std::vector<LevelTile*> VisibleEnemyFillQueue;
    std::vector<engine::Ref<ZombieController>> GeneratedZombies;
    std::vector<TileRequest> TileRequests;

    std::shared_ptr<FastRandom> Randomizer;
    engine::Ref<engine::Node> RoomRoot;
    bool AutoInnerWalls = true;
    int32_t HubRequests = 0;
    int32_t SideRoomRequests = 0;
    int32_t PowerupVendors = 0;
    int32_t SafeTiles = 0;

    /// The template that a void tile gets where the kit offers no outside tile.
    std::shared_ptr<engine::Template> blackTile;
    /// Tiles shown beyond the camera's tile bounds on every side.
    int32_t updateRangeExtension = 2;
    /// Hears the end of the set-up (with no task) and of every task: for following the draws.
    std::function<void(const IStageGenerationTask*)> OnStepDone;
    /// The scene's sun, which the kit lights.
    engine::Ref<engine::Light> sun;
    /// The scene's source for the kit's looping ambience.
    engine::Ref<engine::AudioSource> ambientSource;
    /// The ground plane beyond the level, which takes the kit's exterior surface.
    engine::Ref<engine::Model> exteriorPlane;
    /// The hills round the level, shown in beauty mode: the models under this node, which is
    /// inactive until then.
    engine::Ref<engine::Node> hills;
    /// The bosses a stage draws from when its kit names none.
    std::vector<std::shared_ptr<engine::Template>> bossEnemies;
    /// The sky's colours before beauty mode changed them.
    std::optional<std::pair<glm::vec4, glm::vec4>> usualSky;

    /// The run's account's record of the home-base cell, or none where the base has no tile.
    std::shared_ptr<HomeBaseTile> HomeBaseRecord(int x, int y) const;

protected:
    /// Starts building the current run's stage.
    void InternalAwake() override;
    /// The frame's update: the teams, then the visible tiles once the stage stands.
    void InternalUpdate() override;

private:
    /// False, with the fault logged, when the stage cannot be built.
    bool BeginGeneration(const StageInputs& stage);
    /// A stage built where one stood keeps none of the last one's tasks, requests and lists: they
    /// point into the old map.
    void ForgetLastStage();
    std::shared_ptr<WorldDescriptor> ChooseWorld() const;
    void LoadGraphs();
    /// False, with the fault logged, when the stage's generator script does not parse.
    bool ReadStageScript();
    /// The developer's enemy test ("cheat.zombieTest.actor"): a stage of three tiles, the zombies
    /// asked for standing on the middle one. False when its script does not parse.
    bool ApplyEnemyTest();
    /// A new empty map of the kit's tile size; the tiles shown before went with the old one.
    void CreateMap();
    void SortTasks();
    bool RunTask(size_t index);
    void FinishGeneration();
    const Graph* EndBossOr(const std::optional<Graph>& endBoss, const Graph& regular) const;

    StageInputs inputs;
    std::shared_ptr<WorldDescriptor> rootWorld;
    std::shared_ptr<WorldDescriptor> world;
    std::shared_ptr<engine::Template> kitTemplate;
    engine::Ref<KitDescriptor> kit;
    int32_t levelSeed = 0;
    std::unique_ptr<BalancingRandomPool<engine::Ref<GenTileDescriptor>>> tilePool;
    nlohmann::ordered_json stageScript = nlohmann::ordered_json::object();
    std::string customStageTitle;
    std::shared_ptr<ScriptedGenerator> scriptedGenerator;
    Graph stageGraph, weaponGraph, spawningGraph, spawnersGraph, bossGraph, resourceGraph, lootGraph;
    std::optional<Graph> EB_spawningGraph, EB_bossGraph, EB_resourceGraph, EB_lootGraph;
    Graph EB_spawnersGraph;
    std::map<std::string, int32_t> stageGraphOverrides;
    std::vector<std::unique_ptr<IStageGenerationTask>> tasks;
    bool isRoomGenerated = false;
    bool begun = false;
    std::array<int32_t, kTeamCount> teamProgStepMin{1, 1, 1};
    std::array<int32_t, kTeamCount> teamProgStepMax{-1, -1, -1};
    bool teamsDirty = false;
    std::vector<LevelTile*> visibleTiles;
    std::unique_ptr<BaseTileGroupsManager> groupManager;
};

}  // namespace game
