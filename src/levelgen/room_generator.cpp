#include "levelgen/room_generator.h"
#include "levelgen/script/script_executors.h"
#include "levelgen/script/scripted_generator.h"

#include "account/account.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "actors/core/actor_index.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "core/util.h"
#include "enemies/boss_controller.h"
#include "enemies/boss_effects.h"
#include "enemies/boss_spawner_task.h"
#include "enemies/enemy_spawner_task.h"
#include "enemies/session_designer.h"
#include "enemies/spawning/spawner_filler_task.h"
#include "enemies/stage_director.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/model.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"
#include "flow/camera/camera_follower.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "levelgen/base_tile.h"
#include "levelgen/fillers.h"
#include "levelgen/kit_descriptor.h"
#include "levelgen/light_baker.h"
#include "levelgen/path_generators.h"
#include "levelgen/resource_spawners.h"
#include "levelgen/room_component.h"
#include "levelgen/tile_descriptor.h"
#include "levelgen/tile_postprocessors.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>

namespace game {
namespace {

/// The seed of the stage's random: the run's seed moved on by the stage's number.
int32_t LevelSeed(const StageInputs& stage) {
    return static_cast<int32_t>(static_cast<uint32_t>(stage.SessionSeed) +
                                static_cast<uint32_t>(stage.Stage) * 47u);
}

}  // namespace

void RoomGenerator::Describe(engine::TypeInfo<RoomGenerator>& type) {
    type.Field("blackTile", &RoomGenerator::blackTile);
    type.Field("sun", &RoomGenerator::sun);
    type.Field("ambientSource", &RoomGenerator::ambientSource);
    type.Field("updateRangeExtension", &RoomGenerator::updateRangeExtension);
    type.Field("exteriorPlane", &RoomGenerator::exteriorPlane);
    type.Field("hills", &RoomGenerator::hills);
}

RoomGenerator::RoomGenerator() = default;
RoomGenerator::~RoomGenerator() = default;

StageInputs RoomGenerator::InputsFromSession(const PlaySession& session) {
    StageInputs stage;
    stage.SessionSeed = session.SessionSeed;
    stage.Stage = session.Stage;
    if (auto found = DataManager::Instance().Worlds().AllWorlds().Find(session.WorldTag))
        stage.RootWorld = *found;
    stage.WorldID = session.WorldID;
    stage.IsEndBossStage = session.IsEndBossStage();
    stage.IsRerun = session.IsRerun;
    stage.DifficultyID = session.Difficulty.ID;
    stage.WarpPoints = session.WarpPoints();
    if (const Json* data = session.StageDesignerData())
        stage.StageDesignerData = nlohmann::ordered_json(*data);
    // The run's account keeps the onboarding variant it first read; it picks the graphs and script.
    if (session.Account) stage.Onboarding = session.Account->GetSavedInt("onboarding");
    return stage;
}

void RoomGenerator::InternalAwake() {
    GameComponent::InternalAwake();
    // A stage built by hand (tests, tools) is not built again; only a playing scene, whose
    // manager holds the run, builds one by itself.
    if (begun || !GMgr) return;
    const PlaySession* session = GameManager::Session();
    if (!session) {
        engine::LogInfo("[RGEN] There is no run to build a stage for");
        return;
    }
    StartRoutine(RoomGenerationRoutine(InputsFromSession(*session)));
}

void RoomGenerator::BeginBareStage(const StageInputs& stage, engine::Ref<KitDescriptor> withKit) {
    StopAllRoutines();
    begun = true;
    inputs = stage;
    kit = withKit;
    if (kit) tileSize = kit->tileSize;
    groupManager = std::make_unique<BaseTileGroupsManager>();
    levelSeed = LevelSeed(inputs);
    Randomizer = std::make_shared<FastRandom>(levelSeed);
    std::vector<engine::Ref<GenTileDescriptor>> regular;
    if (kit)
        for (const auto& tile : kit->AllGenericTiles())
            if (tile->allowRegularSelection) regular.push_back(tile);
    tilePool = std::make_unique<BalancingRandomPool<engine::Ref<GenTileDescriptor>>>(regular, 1.0f, 0.5f,
                                                                                     Randomizer);
    for (const auto& [key, value] : inputs.StageGraphOverrides)
        PutStageGraphOverride(key, value);
    CreateMap();
    engine::Scene& scene = OwnerOrNull() ? Owner().GetScene() : engine::Application::Current().ActiveScene();
    RoomRoot = scene.CreateNode("Room_0");
}

bool RoomGenerator::IsHomeBase() const {
    return world && world->HomeBase;
}

// Generation.

bool RoomGenerator::Generate(const StageInputs& stage) {
    // A stage that the scene's run began to build gives way to this one.
    StopAllRoutines();
    if (!BeginGeneration(stage)) return false;
    SetUpRoom();
    SortTasks();
    if (OnStepDone) OnStepDone(nullptr);
    for (size_t i = 0; i < tasks.size(); ++i)
        if (!RunTask(i)) return false;
    FinishGeneration();
    return true;
}

engine::Routine RoomGenerator::RoomGenerationRoutine(StageInputs stage) {
    if (!BeginGeneration(stage)) co_return;
    co_await engine::NextFrame();
    SetUpRoom();
    SortTasks();
    if (OnStepDone) OnStepDone(nullptr);
    // A task may push another; it runs after the sorted ones.
    for (size_t i = 0; i < tasks.size(); ++i) {
        if (tasks[i]->RequiresFramePause()) co_await engine::NextFrame();
        if (!RunTask(i)) co_return;
    }
    co_await engine::NextFrame();
    co_await engine::NextFrame();
    FinishGeneration();
    BakeLighting();
}

bool RoomGenerator::BeginGeneration(const StageInputs& stage) {
    begun = true;
    inputs = stage;
    rootWorld = inputs.RootWorld;
    world = ChooseWorld();
    kitTemplate = world && !world->Kit.empty() && engine::Content::Exists(world->Kit)
                      ? engine::Content::LoadTemplate(world->Kit)
                      : nullptr;
    kit = kitTemplate ? kitTemplate->root->GetComponent<KitDescriptor>() : engine::Ref<KitDescriptor>();
    groupManager = std::make_unique<BaseTileGroupsManager>();

    levelSeed = LevelSeed(inputs);
    engine::LogInfo("LEVEL SEED: {}", levelSeed);
    Randomizer = std::make_shared<FastRandom>(levelSeed);

    std::vector<engine::Ref<GenTileDescriptor>> regular;
    if (kit)
        for (const auto& tile : kit->AllGenericTiles())
            if (tile->allowRegularSelection) regular.push_back(tile);
    tilePool = std::make_unique<BalancingRandomPool<engine::Ref<GenTileDescriptor>>>(regular, 1.0f, 0.5f,
                                                                                     Randomizer);
    // The boss effects are reshuffled first, so that the bosses of a seed do not depend on the stages
    // played before it.
    BossEffectIndex::Instance().ShuffleWith(*Randomizer, true);

    if (!kit)
        engine::LogError("THERE IS NO KIT!");
    else if (kit->tiles.empty())
        engine::LogError("THERE ARE NO TILES IN THIS KIT! {}", kit->uiName);
    if (!Randomizer) engine::LogError("Randomizer is null!");
    if (kit) {
        tileSize = kit->tileSize;
        // One message for a kit that cannot build a stage, rather than a fault deep in a task.
        if (auto faults = kit->Faults(kitTemplate->contentPath + ".json"); !faults.empty()) {
            engine::LogError("[RGEN] {}", faults.front().Text());
            return false;
        }
    }
    for (const auto& [key, value] : inputs.StageGraphOverrides)
        PutStageGraphOverride(key, value);

    LoadGraphs();
    return ReadStageScript() && ApplyEnemyTest();
}

bool RoomGenerator::ApplyEnemyTest() {
    const std::string tag = UserData::GetString("cheat.zombieTest.actor", "");
    if (tag.empty()) return true;
    if (tag != "$MINIBOSS" && !ActorIndex::Instance().GetActor(tag)) {
        Util::Panic("There is no actor with tag '" + tag +
                    "' in the index, check the tag for 'cheat.zombieTest.actor'!");
        return true;
    }
    // The smallest open tile of the kit, where the zombies have room; "Empty" in any case, as our
    // tiles are named in snake case.
    std::string tileName;
    if (kit)
        for (const auto& descriptor : kit->AllInsideTiles()) {
            std::string name = descriptor->UniqueTag();
            std::string lower = name;
            std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
            if (lower.find("empty") == std::string::npos) continue;
            if (tileName.empty() || name.size() < tileName.size()) tileName = std::move(name);
        }
    std::ranges::replace(tileName, ' ', '_');
    if (tileName.empty()) tileName = "$ANY";
    const int32_t count = std::clamp(UserData::GetInt("cheat.zombieTest.count", 1), 1, 10);
    std::string appendix = UserData::GetString("cheat.zombieTest.appendix", "");
    if (!appendix.empty()) appendix.insert(0, " ");
    // Start, the open tile with the zombies, exit; nothing else spawns.
    const std::string spawn = "spawn " + tag + " " + std::to_string(count) + appendix;
    std::vector<std::string> lines{"zombies off",     "origin", "put $START", "up",
                                   "put " + tileName, spawn,    "up",         "put $END"};
    engine::LogInfo("[CHEAT] Doing a zombie test with '{}' x{}", tag, count);
    if (PlaySession* session = GameManager::Session()) session->TriggerCheats();
    try {
        scriptedGenerator = std::make_shared<ScriptedGenerator>(std::move(lines), this, "cheat.zombieTest");
    } catch (const ScriptedGeneratorParsingError& error) {
        engine::LogError("{}", error.what());
        return false;
    }
    return true;
}

std::shared_ptr<WorldDescriptor> RoomGenerator::ChooseWorld() const {
    if (!rootWorld) return nullptr;
    const auto& tags = rootWorld->SubworldTags;
    const auto n = static_cast<int32_t>(tags.size());
    auto byTag = [](const std::string& tag) -> std::shared_ptr<WorldDescriptor> {
        const auto& all = DataManager::Instance().Worlds().AllWorlds();
        auto found = all.Find(tag);
        return found ? *found : nullptr;
    };
    if (n == 0) return rootWorld;
    FastRandom pick(inputs.SessionSeed);
    if (rootWorld->Warp) {
        for (int32_t i = 0; i <= inputs.Stage; ++i)
            pick.Next();
        auto chosen = byTag(tags[static_cast<size_t>(pick.Next(n))]);
        return chosen ? chosen : rootWorld;
    }
    if (rootWorld->WarpExperimental) {
        std::string key = tags[0];
        const auto& checkpoints = rootWorld->WarpCheckpoints;
        for (size_t j = 0; j < checkpoints.size(); ++j) {
            const auto& checkpoint = checkpoints[j];
            const bool passed = checkpoint.StageID <= inputs.Stage + 1 ||
                                (checkpoint.JumpToNextStage && checkpoint.StageID <= inputs.Stage);
            if (!passed) break;
            if (rootWorld->FollowWorldOrder)
                key = static_cast<int32_t>(j) + 1 < n ? tags[j + 1]
                                                      : tags[static_cast<size_t>(pick.NextInt() % n)];
            else if (j + 1 < inputs.WarpPoints.size())
                key = inputs.WarpPoints[j + 1];
        }
        auto chosen = byTag(key);
        return chosen ? chosen : rootWorld;
    }
    return rootWorld;
}

void RoomGenerator::LoadGraphs() {
    if (!rootWorld) return;
    const int32_t v = inputs.Onboarding;
    auto optional = [v](const std::vector<std::string>& files) -> std::optional<Graph> {
        if (files.empty()) return std::nullopt;
        return WorldDescriptor::LoadGraph(files, v);
    };
    stageGraph = WorldDescriptor::LoadGraph(rootWorld->StageGeneration, v);
    weaponGraph = WorldDescriptor::LoadGraph(rootWorld->WeaponsGeneration, v);
    spawningGraph = WorldDescriptor::LoadGraph(rootWorld->EnemySpawning, v);
    spawnersGraph = WorldDescriptor::LoadGraph(rootWorld->EnemySpawners, v);
    bossGraph = WorldDescriptor::LoadGraph(rootWorld->BossSpawning, v);
    resourceGraph = WorldDescriptor::LoadGraph(rootWorld->CurrencyDrops, v);
    lootGraph = WorldDescriptor::LoadGraph(rootWorld->LootGeneration, v);
    EB_spawningGraph = optional(rootWorld->EndBossEnemySpawning);
    EB_spawnersGraph = WorldDescriptor::LoadGraph(rootWorld->EndBossEnemySpawners, v);
    EB_bossGraph = optional(rootWorld->EndBossBossSpawning);
    EB_resourceGraph = optional(rootWorld->EndBossCurrencyDrops);
    EB_lootGraph = optional(rootWorld->EndBossLootGeneration);
}

bool RoomGenerator::ReadStageScript() {
    stageScript = nlohmann::ordered_json::object();
    customStageTitle.clear();
    scriptedGenerator.reset();
    if (!rootWorld || rootWorld->StageDirections.empty()) return true;
    const auto v = static_cast<size_t>(std::max(inputs.Onboarding, 0));
    if (v >= rootWorld->StageDirections.size() || rootWorld->StageDirections[v].empty()) return true;
    const std::string& file = rootWorld->StageDirections[v];
    const auto script = engine::Content::ParseJson(engine::ReadContentText(file), file);
    const std::string key = inputs.IsEndBossStage ? "boss" : std::to_string(inputs.Stage);
    if (script.is_object() && script.contains(key) && script[key].is_object()) {
        engine::LogInfo("Special stage script present!");
        stageScript = script[key];
    }
    if (auto title = stageScript.find("custom-title"); title != stageScript.end() && title->is_string()) {
        const std::string text = title->get<std::string>();
        customStageTitle = text.size() > 2 && text.front() == '{' && text.back() == '}'
                               ? LocMan::Get(text.substr(1, text.size() - 2))
                               : text;
    }
    if (auto lines = stageScript.find("generator-script"); lines != stageScript.end() && lines->is_array()) {
        std::vector<std::string> source;
        for (const auto& line : *lines)
            source.push_back(line.is_string() ? line.get<std::string>() : line.dump());
        // One message names the file and the line; the stage is not built.
        try {
            scriptedGenerator = std::make_shared<ScriptedGenerator>(std::move(source), this, file);
        } catch (const ScriptedGeneratorParsingError& error) {
            engine::LogError("{}", error.what());
            return false;
        }
    }
    return true;
}

void RoomGenerator::PushTask(std::unique_ptr<IStageGenerationTask> task) {
    tasks.push_back(std::move(task));
}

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
        return GetAdjustedPriority(*a) > GetAdjustedPriority(*b);
    });
    engine::LogInfo("Running stage generation tasks for stage {} of {} in {}...", inputs.Stage + 1,
                    world ? world->StageCount() : 0, world ? world->Name : std::string());
}

bool RoomGenerator::RunTask(size_t index) {
    IStageGenerationTask& task = *tasks[index];
    engine::LogInfo("[{}/{}] {}", index + 1, tasks.size(), task.Name());
    try {
        task.Perform(*this);
    } catch (const std::exception& error) {
        engine::LogError("[RGEN] Stage generation stopped in '{}': {}", task.Name(), error.what());
        return false;
    }
    if (OnStepDone) OnStepDone(&task);
    return true;
}

void RoomGenerator::FinishGeneration() {
    engine::LogInfo("Stage generation tasks done.");
    EnumerateTeams();
    BakeAllTiles();
    isRoomGenerated = true;
    if (OwnerOrNull()) Owner().AddComponent<RoomComponent>();
    auto manager = GameManager::GetInstance();
    if (manager) manager->ProcessSpecials();
    DoPostProcess();
    if (auto director = manager ? manager->Director<StageDirector>() : engine::Ref<StageDirector>())
        director->PrepareStage();
}

void RoomGenerator::RequestTile(std::shared_ptr<TileFilter> filter, int32_t quantity,
                                TileRequestCallback callback) {
    TileRequests.push_back({std::move(filter), quantity, std::move(callback)});
}

// Graphs.

int32_t RoomGenerator::GetGraphValue(const Graph& graph, const std::string& key, int32_t stage,
                                     FastRandom& rnd, bool print, float zeroOneChance) {
    const GraphTrack* track = graph.GetTrack(key);
    if (!track) {
        engine::LogWarning("[RGEN] The graph has no track '{}'", key);
        return 0;
    }
    const auto min = static_cast<int32_t>(track->GetMinAt(stage));
    const auto max = static_cast<int32_t>(track->GetMaxAt(stage));
    const int32_t value =
        min == 0 && max == 1 ? (zeroOneChance >= rnd.NextUnitFloat() ? 1 : 0) : rnd.Next(min, max);
    if (print) engine::LogInfo("{} = {} [{} - {}]", key, value, min, max);
    return value;
}

int32_t RoomGenerator::GetStageGraphValue(const std::string& key, bool print, float zeroOneChance) {
    if (auto found = stageGraphOverrides.find(key); found != stageGraphOverrides.end()) return found->second;
    return GetGraphValue(stageGraph, key, inputs.Stage, *Randomizer, print, zeroOneChance);
}

int32_t RoomGenerator::GetStageGraphValueFor(int32_t stage, const std::string& key, bool print,
                                             float zeroOneChance) {
    if (stage == inputs.Stage)
        if (auto found = stageGraphOverrides.find(key); found != stageGraphOverrides.end())
            return found->second;
    return GetGraphValue(stageGraph, key, stage, *Randomizer, print, zeroOneChance);
}

int32_t RoomGenerator::GetWeaponGraphValue(const std::string& key, bool print, float zeroOneChance) {
    return GetGraphValue(weaponGraph, key, inputs.Stage, *Randomizer, print, zeroOneChance);
}

const Graph* RoomGenerator::EndBossOr(const std::optional<Graph>& endBoss, const Graph& regular) const {
    if (inputs.IsEndBossStage && endBoss) return &*endBoss;
    return &regular;
}

int32_t RoomGenerator::GetBossGraphValue(const std::string& key, bool print, float zeroOneChance) {
    const bool endBoss = inputs.IsEndBossStage && EB_bossGraph;
    return GetGraphValue(*EndBossOr(EB_bossGraph, bossGraph), key, endBoss ? 0 : inputs.Stage, *Randomizer,
                         print, zeroOneChance);
}

int32_t RoomGenerator::GetResourceGraphValue(const std::string& key, bool print, float zeroOneChance) {
    const bool endBoss = inputs.IsEndBossStage && EB_resourceGraph;
    return GetGraphValue(*EndBossOr(EB_resourceGraph, resourceGraph), key, endBoss ? 0 : inputs.Stage,
                         *Randomizer, print, zeroOneChance);
}

int32_t RoomGenerator::GetLootGraphValue(const std::string& key, bool print, float zeroOneChance) {
    const bool endBoss = inputs.IsEndBossStage && EB_lootGraph;
    return GetGraphValue(*EndBossOr(EB_lootGraph, lootGraph), key, endBoss ? 0 : inputs.Stage, *Randomizer,
                         print, zeroOneChance);
}

const Graph& RoomGenerator::SpawningGraph() const {
    return *EndBossOr(EB_spawningGraph, spawningGraph);
}

const Graph& RoomGenerator::SpawnersGraph() const {
    return inputs.IsEndBossStage ? EB_spawnersGraph : spawnersGraph;
}

void RoomGenerator::PutStageGraphOverride(const std::string& key, int32_t value) {
    if (!stageGraphOverrides.emplace(key, value).second)
        throw engine::Error("The stage graph value '" + key + "' is already overridden");
}

// The map.

void RoomGenerator::CreateMap() {
    MapWidth = MapSize;
    MapHeight = MapSize;
    offset = glm::vec3(tileSize * -50, 0, tileSize * -50);
    map.clear();
    map.reserve(static_cast<size_t>(MapWidth) * MapHeight);
    for (int x = 0; x < MapWidth; ++x)
        for (int y = 0; y < MapHeight; ++y) {
            auto tile = std::make_unique<LevelTile>(this);
            tile->Size = tileSize;
            tile->Center = TileToLocal(x, y);
            tile->SetTileX(x);
            tile->SetTileY(y);
            map.push_back(std::move(tile));
        }
    walls.assign(static_cast<size_t>(MapWidth) * MapHeight * 4, WallDef{});
}

LevelTile& RoomGenerator::GetTile(int x, int y) {
    return Map(std::clamp(x, 0, MapWidth - 1), std::clamp(y, 0, MapHeight - 1));
}

glm::ivec2 RoomGenerator::WorldToTile(const glm::vec3& worldPos) const {
    return {static_cast<int>((worldPos.x - offset.x + tileSize / 2) / tileSize),
            static_cast<int>((worldPos.z - offset.z + tileSize / 2) / tileSize)};
}

LevelTile& RoomGenerator::GetTile(const glm::vec3& worldPos) {
    return GetTile(WorldToTile(worldPos));
}

glm::vec3 RoomGenerator::TileToLocal(int x, int y) const {
    return offset + glm::vec3(static_cast<float>(x) * tileSize, 0, static_cast<float>(y) * tileSize);
}

int32_t RoomGenerator::HasNonVoidNeighbours(int x, int y, int range) const {
    int32_t best = std::numeric_limits<int32_t>::max();
    const int x0 = std::max(x - range, 0), x1 = std::min(x + range, MapWidth - 1);
    const int y0 = std::max(y - range, 0), y1 = std::min(y + range, MapHeight - 1);
    for (int i = x0; i <= x1; ++i)
        for (int j = y0; j <= y1; ++j)
            if (Map(i, j).Type != TileType::Void)
                best = std::min(best, std::max(std::abs(i - x), std::abs(j - y)));
    return best;
}

MetaChest RoomGenerator::GenerateStageChest(MetaChest::ChestType type) const {
    if (const PlaySession* session = GameManager::Session()) return session->GenerateStageChest(type);
    MetaChest chest;
    chest.Type = type;
    chest.Defered = true;
    chest.SpecialTag = "STAGE_";
    return chest;
}

void RoomGenerator::AddZombie(engine::Ref<ZombieController> zombie, bool isBoss) {
    GeneratedZombies.push_back(zombie);
    if (!isBoss) return;
    if (PlaySession* session = GameManager::Session())
        session->StageBossGenerated(dynamic_cast<BossController*>(zombie.Get()));
}

BaseTileGroup& RoomGenerator::GetTileGroup(const std::string& tag) {
    return groupManager->GetOrAdd(tag);
}

// Set-up and finishing.

namespace {

/// The stage's director: the playing scene holds one, which gives way to a copy of the kit's own
/// director for the stage when the kit brings one.
engine::Ref<StageDirector> SetUpDirector(const engine::Ref<KitDescriptor>& kit, bool endBossStage) {
    auto manager = GameManager::GetInstance();
    if (!manager) return {};
    auto director = manager->Director<StageDirector>();
    auto chosen = kit ? kit->DirectorFor(endBossStage) : nullptr;
    if (!chosen) return director;
    if (director) {
        GameComponent& scenes = *director;
        manager->RemoveSingleInstance(typeid(scenes));
        engine::Destroy(director);
    }
    auto node = engine::Instantiate(*chosen, glm::vec3(0), glm::quat(1, 0, 0, 0));
    node->SetLocalScale(glm::vec3(1));
    director = node->GetComponentInChildren<StageDirector>(true);
    if (!director)
        engine::LogError("[RGEN] The director template {} holds no StageDirector", chosen->contentPath);
    return director;
}

}  // namespace

engine::Ref<engine::Node> RoomGenerator::SetUpRoom() {
    SetupEnvironment();
    SetupAudio();
    CreateMap();
    PowerupVendors = GetStageGraphValue("powerup_vendors", true, 0.65f);
    SafeTiles = GetStageGraphValue("safe_tiles", true, 0.5f);
    if (auto director = SetUpDirector(kit, inputs.IsEndBossStage)) {
        director->Initialize(*this);
        director->PreGeneration();
    }
    // The run's planned enrichers add their tasks and tile requests before the tasks are sorted.
    // TODO(GenericEventEnricher): its StageGraphOverrideSetter, SpawningDisabler, EventPlacer,
    // PropPlacer and StageCheckpointOverrideSetter tasks.
    // TODO(KeyGateEventEnricher): its KeyGateEventPlacer and KeyChestPlacer tasks.
    // TODO(SpikeHubEnricher): its SpikeHubEventPlacer and PowerupSpawner tasks, and the
    // SingleBossSpawner that the placer pushes while the tasks run.
    if (PlaySession* session = GameManager::Session(); session && session->Designer)
        session->Designer->StageGenerationHook(*this, *session, inputs.StageDesignerData);
    engine::Scene& scene = OwnerOrNull() ? Owner().GetScene() : engine::Application::Current().ActiveScene();
    if (kit && kit->customRoom) {
        RoomRoot = engine::Instantiate(*kit->customRoom, GetNode());
        ReadCustomRoom();
    } else {
        RoomRoot = scene.CreateNode("Room_0");
        if (OwnerOrNull()) RoomRoot->SetParent(GetNode(), true);
        PrepareTasks();
    }
    return RoomRoot;
}

void RoomGenerator::SetupEnvironment() {
    engine::Environment& environment = engine::SceneEnvironment();
    // The last stage's ground light goes with it.
    environment.bakedLight.reset();
    if (!kit) return;
    if (sun) {
        sun->color = kit->lightColor;
        sun->intensity = kit->lightIntensity;
        sun->shadowStrength = kit->shadowStrength;
        sun->Owner().SetWorldRotation(engine::EulerDegrees(kit->lightRotation));
    }
    environment.skyLight = kit->ambientColor;
    environment.fog = kit->fogEnabled;
    if (kit->fogEnabled) {
        environment.fogColor = kit->fogColor;
        environment.fogMode = kit->fogMode;
        if (kit->fogMode == engine::FogMode::Linear) {
            environment.fogStart = kit->fogNear;
            environment.fogEnd = kit->fogFar;
        } else {
            environment.fogDensity = kit->fogDensity;
        }
    }
    if (kit->exteriorSurface && exteriorPlane) {
        // An inactive plane builds its model on its first activation: shown first, then dressed.
        exteriorPlane->Owner().SetActive(true);
        for (const auto& renderer : exteriorPlane->Renderers())
            renderer->material = kit->exteriorSurface;
        exteriorPlane->Owner().SetActive(kit->exteriorPlaneEnabled);
        exteriorPlane->Owner().SetWorldPosition({0, kit->exteriorPlaneOffset - 0.1f, 0});
    }
    if (auto manager = GameManager::GetInstance(); manager && manager->beautyShotMode) EnableBeautyMode();
}

void RoomGenerator::SetupAudio() {
    if (!kit || !kit->ambientSound || !ambientSource) return;
    ambientSource->clip = kit->ambientSound;
    ambientSource->loop = true;
    // Every stage hears the loop from another point. The point has a random of its own: the
    // stage's draws stay as they are, and so does the game's shared sequence, which the fight
    // draws from.
    engine::Random loopPoint(static_cast<uint32_t>(levelSeed) ^ 0x9e3779b9u);
    ambientSource->SetTime(loopPoint.Range(0.0f, kit->ambientSound->Length()));
    ambientSource->Play();
}

void RoomGenerator::EnableBeautyMode() {
    GameManager* manager = GameManager::GetInstance().Get();
    CameraFollower* camera = manager ? manager->CameraController().Get() : nullptr;
    if (kit && kit->skybox) {
        engine::Environment& environment = engine::SceneEnvironment();
        if (!usualSky) usualSky.emplace(environment.skyTop, environment.skyHorizon);
        environment.skyTop = kit->skybox->GetColor("skyTop", environment.skyTop);
        environment.skyHorizon = kit->skybox->GetColor("skyHorizon", environment.skyHorizon);
    }
    if (kit && !kit->skyboxSprite.empty() && camera) {
        const auto picture = engine::Models::Get(kit->skyboxSprite);
        for (const auto& mesh : picture->meshes)
            if (mesh) {
                const glm::vec3& turn = kit->skyboxSpriteRotation;
                camera->SetAttachment(mesh, turn.x, turn.y, turn.z, kit->skyboxSpriteScale);
                camera->ShowAttachment();
                break;
            }
    }
    if (kit && kit->hillScale > 0 && kit->hillSurface && hills) {
        // Round the middle of the map, raised to the kit's height.
        hills->SetActive(true);
        const glm::vec3 middle =
            map.empty() ? glm::vec3(0) : (Map(0, 0).Center + Map(MapWidth - 1, MapHeight - 1).Center) * 0.5f;
        hills->SetWorldPosition({middle.x, 0, middle.z});
        glm::vec3 scale = hills->LocalScale();
        scale.y = kit->hillScale;
        hills->SetLocalScale(scale);
        for (const auto& hill : hills->GetComponentsInChildren<engine::Model>(true))
            for (const auto& renderer : hill->Renderers()) {
                renderer->material = kit->hillSurface;
                renderer->SetEnabled(true);
            }
    }
    if (manager && manager->lensFlare) {
        if (kit && kit->useLensFlare) {
            manager->lensFlare->SetLocalRotation(engine::EulerDegrees(kit->lensFlareRotation));
            manager->lensFlare->SetLocalScale(glm::vec3(kit->lensFlareBrightness));
            manager->lensFlare->SetActive(true);
        } else {
            manager->lensFlare->SetActive(false);
        }
    }
    if (manager && manager->MainCamera) manager->MainCamera->farClip = BeautyFarClip;
}

void RoomGenerator::DisableBeautyMode() {
    GameManager* manager = GameManager::GetInstance().Get();
    CameraFollower* camera = manager ? manager->CameraController().Get() : nullptr;
    if (kit && kit->skybox && usualSky) {
        engine::Environment& environment = engine::SceneEnvironment();
        environment.skyTop = usualSky->first;
        environment.skyHorizon = usualSky->second;
        usualSky.reset();
    }
    if (kit && !kit->skyboxSprite.empty() && camera) camera->HideAttachment();
    if (kit && kit->hillScale > 0 && kit->hillSurface && hills) {
        for (const auto& hill : hills->GetComponentsInChildren<engine::Model>(true))
            for (const auto& renderer : hill->Renderers())
                renderer->SetEnabled(false);
        hills->SetActive(false);
    }
    if (manager && manager->lensFlare) manager->lensFlare->SetActive(false);
    if (manager && manager->MainCamera) manager->MainCamera->farClip = PlayingFarClip;
}

void RoomGenerator::PrepareTasks() {
    const bool scripted = scriptedGenerator != nullptr;
    const bool homeBase = IsHomeBase();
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
    if (!homeBase) {
        PushTask(std::make_unique<MedCabinetGenerator>());
        PushTask(std::make_unique<PowerUpChestGenerator>());
        PushTask(std::make_unique<WeaponCrateGenerator>());
        PushTask(std::make_unique<AmmoChestGenerator>());
    }
    if (scripted) PushTask(std::make_unique<SpawningScriptExecutor>());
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
    // TODO(UniqueBossEvent): the event's BossGeneratorTask.
    PlaySession* session = GameManager::Session();
    if (!session || !session->Account || !rootWorld) return;
    for (SpecialEventInstance* instance : session->Account->UserEvents.GetEventsForWorld(rootWorld->Tag))
        if (auto event = instance->EventTemplate())
            event->OnStageGeneration(*instance, *session->Account, *session, *this);
}

void RoomGenerator::ReadCustomRoom() {
    std::vector<engine::Ref<GenTileDescriptor>> descriptors =
        RoomRoot->GetComponentsInChildren<GenTileDescriptor>();
    engine::LogInfo("Tiles in custom room: {}", descriptors.size());
    offset =
        glm::vec3(tileSize * (-0.5f - (MapWidth - 1) * 0.5f), 0, tileSize * (-0.5f - (MapHeight - 1) * 0.5f));
    TilePath.clear();
    if (descriptors.empty()) {
        engine::LogError("No starting tile in custom room!");
        return;
    }
    for (const auto& descriptor : descriptors) {
        const glm::vec3 local = descriptor->Owner().LocalPosition();
        const int x = static_cast<int>(std::nearbyint((local.x - offset.x) / tileSize));
        const int y = static_cast<int>(std::nearbyint((local.z - offset.z) / tileSize));
        LevelTile& tile = GetTile(x, y);
        tile.TileObject = descriptor;
        descriptor->RuntimeTile = &tile;
        tile.Type = TileType::Main;
        tile.Center = descriptor->Owner().WorldPosition();
        tile.PathStepID = std::atoi(descriptor->Owner().name.c_str());
        if (descriptor->startingTile == Ternary::Yes)
            StartTile = &tile;
        else if (descriptor->endingTile)
            EndTile = &tile;
        TilePath.push_back(&tile);
    }
    if (!StartTile) {
        engine::LogError("No starting tile in custom room!");
        return;
    }
    if (!EndTile) {
        engine::LogError("No ending tile in custom room!");
        return;
    }
    std::stable_sort(TilePath.begin(), TilePath.end(),
                     [](const LevelTile* a, const LevelTile* b) { return a->PathStepID > b->PathStepID; });
    for (size_t i = 0; i + 1 < TilePath.size(); ++i) {
        LevelTile& a = *TilePath[i];
        LevelTile& b = *TilePath[i + 1];
        if (std::abs(a.TileX() - b.TileX()) + std::abs(a.TileY() - b.TileY()) != 1) {
            engine::LogError("Spacing between tiles #{} and #{} is not exactly 1.", i, i + 1);
            return;
        }
        const int d = SGUtil::DirectionFrom(a.TileX(), a.TileY(), b.TileX(), b.TileY());
        a.OutflowDirection = d;
        b.InflowDirection = d;
        if (i == 0) a.InflowDirection = d;
        if (i + 2 == TilePath.size()) b.OutflowDirection = 0;
        a.Next = &b;
        b.Previous = &a;
        a.OutPoint =
            a.Center + SGUtil::UnitDirections[static_cast<size_t>(a.OutflowDirection)] * tileSize * 0.5f;
        b.InPoint =
            b.Center + SGUtil::UnitDirections[static_cast<size_t>(b.InflowDirection)] * tileSize * 0.5f;
    }
    EnemyFillQueue.clear();
    VisibleEnemyFillQueue.clear();
    for (LevelTile* tile : TilePath) {
        EnemyFillQueue.push_back(tile);
        if (tile->InflowDirection == SGUtil::NORTH) VisibleEnemyFillQueue.push_back(tile);
    }
}

void RoomGenerator::BakeLighting() {
    engine::Environment& environment = engine::SceneEnvironment();
    environment.bakedLight.reset();
    if (!kit) return;
    constexpr int32_t kResolution = 64;
    LightBaker::Ground ground =
        LightBaker::BakeGround(*this, environment.skyLight, kResolution, kit->lightMultiplier,
                               kit->ambientMultiplier, kit->cloudIntensity);
    environment.bakedLight = std::move(ground.picture);
    environment.bakedArea = ground.area;
    environment.bakedHeight = ground.height;
}

void RoomGenerator::BakeAllTiles() {
    for (int x = 0; x < MapWidth; ++x)
        for (int y = 0; y < MapHeight; ++y)
            if (auto descriptor = Map(x, y).TileObject) BakeTile(*descriptor);
}

void RoomGenerator::BakeTile(ATileDescriptor& tile) {
    auto* generic = dynamic_cast<GenTileDescriptor*>(&tile);
    if (!generic) return;
    try {
        FinishTilePropsGeneration(*generic);
    } catch (const std::exception& error) {
        engine::LogInfo("[RGEN] Error finalizing tile {} in kit {} : {}", tile.Owner().name,
                        kit ? kit->uiName : "", error.what());
    }
}

void RoomGenerator::FinishTilePropsGeneration(GenTileDescriptor& tile) {
    for (const auto& root : {tile.staticRoot, tile.dynamicRoot}) {
        if (!root) continue;
        for (const auto& prop : root->GetComponentsInChildren<GeneratedProp>(true))
            if (prop) prop->Perform(Randomizer.get());
    }
}

std::shared_ptr<PostProcessProfile> RoomGenerator::StagePostProcess() const {
    std::shared_ptr<PostProcessProfile> profile = kit ? kit->postProcessData : nullptr;
    engine::LogInfo("Trying to apply post process forroot  World :{}", rootWorld ? rootWorld->Tag : "");
    engine::LogInfo("Trying to apply post process for World :{}", kit ? kit->uiName : "");
    if (!rootWorld || rootWorld->PostProcessForStage.empty()) return profile;
    engine::LogInfo("rootWorld.PostProcessForStage!=null ");
    for (const auto& stageOverride : rootWorld->PostProcessForStage) {
        if (stageOverride.StageID != inputs.Stage) continue;
        engine::LogInfo("Trying to apply post process for StageID :{}", inputs.Stage);
        engine::LogInfo("Has level override");
        auto found = engine::Content::Exists(stageOverride.Profile)
                         ? engine::Content::Load<PostProcessProfile>(stageOverride.Profile)
                         : nullptr;
        if (!found)
            engine::LogError("[RGEN] The world {} names no colour grade at '{}' for stage {}", rootWorld->Tag,
                             stageOverride.Profile, inputs.Stage);
        else
            profile = found;
        break;
    }
    return profile;
}

void RoomGenerator::DoPostProcess() {
    const auto chosen = StagePostProcess();
    auto manager = GameManager::GetInstance();
    if (!manager) return;
    manager->SetProcessProfile(chosen ? std::make_shared<engine::PostProfile>(chosen->profile) : nullptr);
    manager->ApplyProcessProfile(nullptr);
}

std::shared_ptr<HomeBaseTile> RoomGenerator::HomeBaseRecord(int x, int y) const {
    // The run's own account; a stage built without a run reads the signed-in one.
    const PlaySession* session = GameManager::Session();
    UserAccount& account = session && session->Account ? *session->Account : Account::MyAccount();
    return account.HomeBaseProgress ? account.HomeBaseProgress->GetTile(x, y) : nullptr;
}

// Tile requests.

void TileFilter::Describe(engine::TypeInfo<TileFilter>& type) {
    type.Field("SpecificTag", &TileFilter::SpecificTag);
    type.Field("Traits", &TileFilter::Traits);
    type.Field("MainPath", &TileFilter::MainPath);
    type.Field("SideTile", &TileFilter::SideTile);
    type.Field("HubTile", &TileFilter::HubTile);
    type.Field("SafeTile", &TileFilter::SafeTile);
    type.Field("LimitPathMin", &TileFilter::LimitPathMin);
    type.Field("PathMin", &TileFilter::PathMin);
    type.Field("LimitPathMax", &TileFilter::LimitPathMax);
    type.Field("PathMax", &TileFilter::PathMax);
    type.Field("ChestNeeded", &TileFilter::ChestNeeded);
    type.Field("NorthPassable", &TileFilter::NorthPassable);
    type.Field("SouthPassable", &TileFilter::SouthPassable);
    type.Field("EastPassable", &TileFilter::EastPassable);
    type.Field("WestPassable", &TileFilter::WestPassable);
    type.Field("NoOverlaps", &TileFilter::NoOverlaps);
}

bool TileFilter::Fits(const GenTileDescriptor& tile, bool checkSpecificTag) const {
    if (checkSpecificTag && !SpecificTag.empty() && SpecificTag != tile.UniqueTag()) return false;
    for (const auto& trait : Traits)
        if (std::find(tile.traits.begin(), tile.traits.end(), trait) == tile.traits.end()) return false;
    if (ChestNeeded && tile.chests.empty()) return false;
    return TernaryUtils::Check(SafeTile, tile.safeTile);
}

bool TileFilter::Fits(const RoomGenerator& rgen, const LevelTile& tile) const {
    if (!TernaryUtils::Check(MainPath, tile.Type == TileType::Main) ||
        !TernaryUtils::Check(SideTile, tile.Type == TileType::Side) ||
        !TernaryUtils::Check(HubTile, tile.HubRoot != nullptr))
        return false;
    // The lower bound looks at the sign of the tile's own step, the upper at that of the bound.
    if (LimitPathMin && tile.PathStepID < (tile.PathStepID >= 0 ? PathMin : rgen.PathLength() + PathMin))
        return false;
    if (LimitPathMax && tile.PathStepID > (PathMax >= 0 ? PathMax : rgen.PathLength() + PathMax))
        return false;
    return true;
}

ENGINE_REGISTER(RoomGenerator, GameComponent);

}  // namespace game
