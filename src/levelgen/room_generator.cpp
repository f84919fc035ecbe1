/*
 * Builds a stage from a StageInputs: it picks world and kit, seeds the random, reads the stage's
 * script, runs the tasks and hands the result to the director. Generate does so in one go and
 * RoomGenerationRoutine over several frames; both go through BeginGeneration, SetUpRoom,
 * SortTasks, RunTask and FinishGeneration in that order. BeginGeneration has to come first, as it
 * drops the last stage's state and makes the Randomizer, tile pool and groups that later steps
 * use. If it or a task fails, the build ends there and isRoomGenerated stays false.
 */
#include "levelgen/room_generator.h"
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
#include "enemies/session_designer.h"
#include "enemies/stage_director.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/content/type_info.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "levelgen/base_tile.h"
#include "levelgen/kit_descriptor.h"
#include "levelgen/room_component.h"
#include "levelgen/tile_descriptor.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>

namespace game {
namespace {

/// The seed of the stage's random: the run's seed moved on by the stage's number.
int32_t LevelSeed(const StageInputs& stage) {
    // Computed unsigned because a large run seed may overflow, which wraps here but would be
    // undefined for signed numbers. A run seed of 1000 gives 1141 for stage 3; stage 0 keeps the
    // run's seed.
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
    type.Field("bossEnemies", &RoomGenerator::bossEnemies);
}

RoomGenerator::RoomGenerator() = default;
RoomGenerator::~RoomGenerator() = default;

// Copies what a build needs from the run, so that Generate can be fed the same structure by hand.
// A world tag that is not found leaves RootWorld null, and the build then has no world and no kit.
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
    // Only starts the build; the stage does not stand yet when this returns.
    StartRoutine(RoomGenerationRoutine(InputsFromSession(*session)));
}

// Lays out an empty map and a bare Room_0 for the caller to fill. It takes the kit as given, picks
// no world, reads no graphs or script, runs no tasks and does not clear the lists of an earlier
// stage. Without a kit the tile pool is empty.
void RoomGenerator::BeginBareStage(const StageInputs& stage, engine::Ref<KitDescriptor> withKit) {
    StopAllRoutines();
    // Keeps InternalAwake from starting a build of its own over this one.
    begun = true;
    inputs = stage;
    kit = withKit;
    groupManager = std::make_unique<BaseTileGroupsManager>();
    levelSeed = LevelSeed(inputs);
    Randomizer = std::make_shared<FastRandom>(levelSeed);
    std::vector<engine::Ref<GenTileDescriptor>> regular;
    if (kit)
        for (const auto& tile : kit->AllGenericTiles())
            if (tile->allowRegularSelection) regular.push_back(tile);
    // The pool shares the stage's Randomizer, so each tile drawn from it also moves the stream for
    // everyone else.
    tilePool = std::make_unique<BalancingRandomPool<engine::Ref<GenTileDescriptor>>>(regular, 1.0f, 0.5f,
                                                                                     Randomizer);
    for (const auto& [key, value] : inputs.StageGraphOverrides)
        PutStageGraphOverride(key, value);
    CreateMap();
    // A generator that sits on no node builds into the active scene.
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
    // Goes by index and reads the size anew each time, since a running task may push another and
    // so move the list's storage.
    for (size_t i = 0; i < tasks.size(); ++i)
        if (!RunTask(i)) return false;
    FinishGeneration();
    return true;
}

// Takes the inputs by value because the routine outlives the call that starts it; a reference to
// the caller's temporary would dangle after the first pause. Failures end it quietly, as there is
// no caller left to tell.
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
    // Only this way of building bakes the lighting; Generate does not call it.
    BakeLighting();
}

// Returns false for a kit with faults, a generator script that does not parse or an enemy test
// that cannot be set up. A world without a kit is only logged and the build goes on. The steps
// depend on each other: the root world comes before ChooseWorld, the kit and the Randomizer before
// the tile pool.
bool RoomGenerator::BeginGeneration(const StageInputs& stage) {
    ForgetLastStage();
    begun = true;
    inputs = stage;
    rootWorld = inputs.RootWorld;
    world = ChooseWorld();
    kitTemplate = world && !world->Kit.empty() && engine::Content::Exists(world->Kit)
                      ? engine::Content::LoadTemplate(world->Kit)
                      : nullptr;
    // This is the component inside the loaded template itself, not a copy, so changing it would
    // change the template for later stages too.
    kit = kitTemplate ? kitTemplate->root->GetComponent<KitDescriptor>() : engine::Ref<KitDescriptor>();
    groupManager = std::make_unique<BaseTileGroupsManager>();

    levelSeed = LevelSeed(inputs);
    engine::LogInfo("LEVEL SEED: {}", levelSeed);
    // A new random for each build: the same inputs start from the same point, whatever was built
    // before.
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
    // The kit was taken from kitTemplate above, so the template is not null here. Only the first
    // fault is logged.
    if (kit) {
        // One message for a kit that cannot build a stage, rather than a fault deep in a task.
        if (auto faults = kit->Faults(kitTemplate->contentPath + ".json"); !faults.empty()) {
            engine::LogError("[RGEN] {}", faults.front().Text());
            return false;
        }
    }
    // ForgetLastStage emptied the overrides, so they have to be put in again for each build.
    for (const auto& [key, value] : inputs.StageGraphOverrides)
        PutStageGraphOverride(key, value);

    LoadGraphs();
    // The enemy test goes second because it replaces the scripted generator; ReadStageScript
    // resets that pointer and would wipe the test if it ran later. A script that fails skips the
    // test.
    return ReadStageScript() && ApplyEnemyTest();
}

// Replaces the stage's script by a small one around a single actor when the user data names a tag.
// Without a tag it changes nothing and returns true.
bool RoomGenerator::ApplyEnemyTest() {
    const std::string tag = UserData::GetString("cheat.zombieTest.actor", "");
    if (tag.empty()) return true;
    // "$MINIBOSS" is let through without a lookup in the actor index.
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
            // The cast to unsigned char matters: tolower is undefined for negative values, which
            // plain char can hold.
            std::ranges::transform(lower, lower.begin(), [](unsigned char c) { return std::tolower(c); });
            if (lower.find("empty") == std::string::npos) continue;
            // Goes by the length of the name, not the size of the tile: of "Big Empty Hall" and
            // "Empty A" the second wins. Among names of equal length the first stays.
            if (tileName.empty() || name.size() < tileName.size()) tileName = std::move(name);
        }
    // The name becomes one word of a script line, so it must not hold spaces. Without a kit or a
    // matching tile "$ANY" stands in.
    std::ranges::replace(tileName, ' ', '_');
    if (tileName.empty()) tileName = "$ANY";
    // Held to 1 to 10: a setting of 0 spawns one zombie, 25 spawns ten.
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

// Uses a random of its own, seeded with the run's seed alone, so the choice takes no draws from
// the stage's Randomizer and can be repeated for any stage by itself. Whenever a tag names no
// known world, the root world is the answer.
std::shared_ptr<WorldDescriptor> RoomGenerator::ChooseWorld() const {
    if (!rootWorld) return nullptr;
    const auto& tags = rootWorld->SubworldTags;
    const auto n = static_cast<int32_t>(tags.size());
    auto byTag = [](const std::string& tag) -> std::shared_ptr<WorldDescriptor> {
        const auto& all = DataManager::Instance().Worlds().AllWorlds();
        auto found = all.Find(tag);
        return found ? *found : nullptr;
    };
    // Past this line there is at least one tag, which the lookups below rely on.
    if (n == 0) return rootWorld;
    FastRandom pick(inputs.SessionSeed);
    if (rootWorld->Warp) {
        // Throws away one draw for each stage up to this one, so that each stage reads its own
        // place in the stream. Stage 2 discards three and picks with the fourth.
        for (int32_t i = 0; i <= inputs.Stage; ++i)
            pick.Next();
        auto chosen = byTag(tags[static_cast<size_t>(pick.Next(n))]);
        return chosen ? chosen : rootWorld;
    }
    if (rootWorld->WarpExperimental) {
        // The first subworld holds until a checkpoint is passed.
        std::string key = tags[0];
        const auto& checkpoints = rootWorld->WarpCheckpoints;
        // Stops at the first checkpoint not yet reached, so they have to be in ascending order.
        // With checkpoints at 5 and 9, stage 6 passes the first, as 5 <= 7, and stops at the
        // second, which in world order gives tags[1].
        for (size_t j = 0; j < checkpoints.size(); ++j) {
            const auto& checkpoint = checkpoints[j];
            const bool passed = checkpoint.StageID <= inputs.Stage + 1 ||
                                (checkpoint.JumpToNextStage && checkpoint.StageID <= inputs.Stage);
            if (!passed) break;
            // In world order each checkpoint moves on to the next tag, and past the last tag one
            // is drawn at random. Otherwise the run's own warp points decide; if they run out, the
            // last world found stays.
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

// Clears what the previous stage left before anything can return. Having no script is normal and
// returns true; only a generator script that does not parse returns false.
bool RoomGenerator::ReadStageScript() {
    stageScript = nlohmann::ordered_json::object();
    customStageTitle.clear();
    scriptedGenerator.reset();
    if (!rootWorld || rootWorld->StageDirections.empty()) return true;
    // A negative variant counts as 0. One past the end is not pulled back to the last script but
    // means that the stage has none.
    const auto v = static_cast<size_t>(std::max(inputs.Onboarding, 0));
    if (v >= rootWorld->StageDirections.size() || rootWorld->StageDirections[v].empty()) return true;
    const std::string& file = rootWorld->StageDirections[v];
    const auto script = engine::Content::ParseJson(engine::ReadContentText(file), file);
    // The script file is keyed by stage: "boss" for an end-boss stage, otherwise the number as
    // text, such as "3".
    const std::string key = inputs.IsEndBossStage ? "boss" : std::to_string(inputs.Stage);
    if (script.is_object() && script.contains(key) && script[key].is_object()) {
        engine::LogInfo("Special stage script present!");
        stageScript = script[key];
    }
    // A title in braces is a localisation key: "{stage_title}" looks up "stage_title". A bare "{}"
    // is too short for that and is shown as it stands.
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

// Runs once the tasks are done. The manager and the director are optional, so a stage built by a
// tool still gets its teams, baked tiles and post-processing.
void RoomGenerator::FinishGeneration() {
    engine::LogInfo("Stage generation tasks done.");
    EnumerateTeams();
    BakeAllTiles();
    // Set before the component is added, so that whatever reacts to its arrival already finds the
    // room marked as generated.
    isRoomGenerated = true;
    // A stage built again where one stood finds it there already.
    if (OwnerOrNull() && !Owner().GetComponent<RoomComponent>()) Owner().AddComponent<RoomComponent>();
    auto manager = GameManager::GetInstance();
    if (manager) manager->ProcessSpecials();
    DoPostProcess();
    if (auto director = manager ? manager->Director<StageDirector>() : engine::Ref<StageDirector>())
        director->PrepareStage();
}

// Resets what a build collects, so that a second one does not add to the lists of the first. A new
// list that tasks fill belongs here too. It only drops the entries and destroys no nodes.
void RoomGenerator::ForgetLastStage() {
    isRoomGenerated = false;
    tasks.clear();
    stageGraphOverrides.clear();
    TileRequests.clear();
    HubRequests = 0;
    SideRoomRequests = 0;
    AutoInnerWalls = true;
    ShopTiles.clear();
    VendingMachineTiles.clear();
    Chests.clear();
    MedCabinets.clear();
    PowerUpChests.clear();
    WeaponChests.clear();
    AmmoChests.clear();
    EnemyFillQueue.clear();
    VisibleEnemyFillQueue.clear();
    GeneratedZombies.clear();
}

// The visible tiles belong to the map that was just replaced, so they go with it. Without a kit
// the tile size in use is kept.
void RoomGenerator::CreateMap() {
    Rebuild(*this, kit ? kit->tileSize : TileSize());
    visibleTiles.clear();
}

void RoomGenerator::ProcessTileConnectivity() {
    MeasureWalks(!IsHomeBase());
}

// Without a run it makes a deferred chest with the bare "STAGE_" tag, so MetaChestGenerator also
// works in stages built by tests and tools.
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
    // The cast gives null if the zombie marked as boss is not a BossController, and the session is
    // then told with null.
    if (PlaySession* session = GameManager::Session())
        session->StageBossGenerated(dynamic_cast<BossController*>(zombie.Get()));
}

// Makes the group on the first request for a tag. The group manager exists only after
// BeginGeneration or BeginBareStage.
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
        // The reference is there for typeid, which on a polymorphic object gives its real class,
        // so a derived director is removed under its own type. The old one goes before the new one
        // is made, as the manager keeps a single instance.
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

// Prepares everything the tasks need. The map and the two vendor and tile amounts are set before
// the director is initialised, since it receives this generator and may read them.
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
    // The run's planned enrichers add their tasks and tile requests before the tasks are sorted:
    // the events' placers, their key chests, a hub's traps and powerup, and a hub's boss.
    if (PlaySession* session = GameManager::Session(); session && session->Designer)
        session->Designer->StageGenerationHook(*this, *session, inputs.StageDesignerData);
    engine::Scene& scene = OwnerOrNull() ? Owner().GetScene() : engine::Application::Current().ActiveScene();
    // A kit with a room of its own skips PrepareTasks; its path is read from the tiles placed in
    // it, and only tasks that were already added by then will run.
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

// Rebuilds the main path from tiles placed by hand, taking each one's step from its node's name.
// It needs a starting tile, an ending tile and steps that touch; otherwise it logs the reason and
// returns early, without refilling the enemy queues.
void RoomGenerator::ReadCustomRoom() {
    std::vector<engine::Ref<GenTileDescriptor>> descriptors =
        RoomRoot->GetComponentsInChildren<GenTileDescriptor>();
    engine::LogInfo("Tiles in custom room: {}", descriptors.size());
    TilePath.clear();
    if (descriptors.empty()) {
        engine::LogError("No starting tile in custom room!");
        return;
    }
    for (const auto& descriptor : descriptors) {
        LevelTile& tile = GetTile(NearestTile(descriptor->Owner().LocalPosition()));
        tile.TileObject = descriptor;
        // Map tile and descriptor point at each other, so either can be reached from the other.
        descriptor->RuntimeTile = &tile;
        tile.Type = TileType::Main;
        tile.Center = descriptor->Owner().WorldPosition();
        // atoi reads the leading digits: "12_hall" gives 12, and a name without a leading number
        // gives 0.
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
    // The highest number comes first: 30, 20, 10 runs from 30 to 10. Tiles with equal numbers keep
    // the order in which they were found.
    std::stable_sort(TilePath.begin(), TilePath.end(),
                     [](const LevelTile* a, const LevelTile* b) { return a->PathStepID > b->PathStepID; });
    for (size_t i = 0; i + 1 < TilePath.size(); ++i) {
        LevelTile& a = *TilePath[i];
        LevelTile& b = *TilePath[i + 1];
        // The distance is counted along both axes, so a diagonal neighbour gives 2 and is refused,
        // as are two entries on one tile, which give 0.
        if (std::abs(a.TileX() - b.TileX()) + std::abs(a.TileY() - b.TileY()) != 1) {
            engine::LogError("Spacing between tiles #{} and #{} is not exactly 1.", i, i + 1);
            return;
        }
        const int d = SGUtil::DirectionFrom(a.TileX(), a.TileY(), b.TileX(), b.TileY());
        a.OutflowDirection = d;
        b.InflowDirection = d;
        // The first tile has none before it, so it takes its own outflow as inflow; the last one's
        // outflow is 0. With three tiles, i = 0 sets the first case and i = 1, where 1 + 2 is 3,
        // the second.
        if (i == 0) a.InflowDirection = d;
        if (i + 2 == TilePath.size()) b.OutflowDirection = 0;
        a.Next = &b;
        b.Previous = &a;
        a.OutPoint =
            a.Center + SGUtil::UnitDirections[static_cast<size_t>(a.OutflowDirection)] * TileSize() * 0.5f;
        b.InPoint =
            b.Center + SGUtil::UnitDirections[static_cast<size_t>(b.InflowDirection)] * TileSize() * 0.5f;
    }
    EnemyFillQueue.clear();
    VisibleEnemyFillQueue.clear();
    for (LevelTile* tile : TilePath) {
        EnemyFillQueue.push_back(tile);
        // Only tiles that the path enters heading north go into the visible queue; the other queue
        // takes the whole path in order.
        if (tile->InflowDirection == SGUtil::NORTH) VisibleEnemyFillQueue.push_back(tile);
    }
}

// Walks the whole map, not just the path, so tiles off the path are finished too. Baking hands the
// Randomizer to the props, so the order of the two loops is part of a seed's result.
void RoomGenerator::BakeAllTiles() {
    for (int x = 0; x < MapWidth; ++x)
        for (int y = 0; y < MapHeight; ++y)
            if (auto descriptor = Map(x, y).TileObject) BakeTile(*descriptor);
}

void RoomGenerator::BakeTile(ATileDescriptor& tile) {
    auto* generic = dynamic_cast<GenTileDescriptor*>(&tile);
    if (!generic) return;
    // One tile that fails is logged and the others still get baked.
    try {
        FinishTilePropsGeneration(*generic);
    } catch (const std::exception& error) {
        engine::LogInfo("[RGEN] Error finalizing tile {} in kit {} : {}", tile.Owner().name,
                        kit ? kit->uiName : "", error.what());
    }
}

// Either root may be absent. Static props take their turn with the random before dynamic ones.
void RoomGenerator::FinishTilePropsGeneration(GenTileDescriptor& tile) {
    for (const auto& root : {tile.staticRoot, tile.dynamicRoot}) {
        if (!root) continue;
        for (const auto& prop : root->GetComponentsInChildren<GeneratedProp>(true))
            if (prop) prop->Perform(Randomizer.get());
    }
}

// Null when the account holds no home base progress, so callers have to test the result.
std::shared_ptr<HomeBaseTile> RoomGenerator::HomeBaseRecord(int x, int y) const {
    // The run's own account; a stage built without a run reads the signed-in one.
    const PlaySession* session = GameManager::Session();
    UserAccount& account = session && session->Account ? *session->Account : Account::MyAccount();
    return account.HomeBaseProgress ? account.HomeBaseProgress->GetTile(x, y) : nullptr;
}

ENGINE_REGISTER(RoomGenerator, GameComponent);

}  // namespace game
