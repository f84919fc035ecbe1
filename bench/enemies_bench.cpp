// One game frame of a fight, without drawing: a crowd of awake zombies chases and claws the
// player while the player's shots keep hitting them; in `Frame/Powers` the player also burns
// them with an aura, bursts the dead and has a gun drone, a saw drone and two sentry turrets
// out; in `Frame/Mixed300` the crowd is of every kind, the spitters, lobbers and throwers
// shooting, the bombers going off and every boss among it at its moves, while a cull runs on the
// player's tile.
#include "alloc_counter.h"

#include "account/storage/user_data.h"
#include "actors/core/actor.h"
#include "core/core_hooks.h"
#include "core/data/worlds.h"
#include "effects/actor_effect.h"
#include "enemies/boss_controller.h"
#include "enemies/crowd_control.h"
#include "enemies/drone_controller.h"
#include "enemies/events/event_kinds.h"
#include "enemies/zombie_controller.h"
#include "engine/base/log.h"
#include "engine/base/memory_settings_store.h"
#include "engine/base/random.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/manager/game_manager.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "player/projectiles/bullet_hell.h"
#include "player/props/gun_turret_prop.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace {

std::shared_ptr<game::WorldDescriptor> Graveyard() {
    auto world = std::make_shared<game::WorldDescriptor>();
    world->Tag = "graveyard";
    world->Kit = "templates/kits/graveyard";
    world->BaseStageCount = {5};
    world->StageGeneration = {"graphs/realistic-warped/stage.csv"};
    return world;
}

/// Stands in for the pre-start panel, hidden: the stage's components update.
class PastPreStart : public game::GameComponent {
public:
    bool SingleInstance() const override { return true; }
};

/// A playing scene with a generated stage, its manager and crowd, a player that cannot die and
/// `count` walkers around it, or zombies of every kind in turn when `mixed`.
struct Fight {
    explicit Fight(int count, bool powers = false, bool mixed = false) {
        game::InstallCoreHooks();
        game::UserData::Start(std::make_unique<engine::MemorySettingsStore>());
        app.AddScene(game::GameManager::GameplayScene, [](engine::Scene&) {});
        app.LoadScene(game::GameManager::GameplayScene);
        app.Step(1.0 / 60);
        auto& scene = app.ActiveScene();
        app.HoldCreation();
        manager = scene.CreateNode("GameManager")->AddComponent<game::GameManager>();
        manager->UseVitalKinds({});
        app.ReleaseCreation();
        manager->SetEnabled(false);
        // The fight is past its pre-start: a stand-in fills the pre-start panel's place.
        manager->SetWellKnown("PreStartPanel", scene.CreateNode("PreStart")->AddComponent<PastPreStart>());
        generator = scene.CreateNode("Room Generator")->AddComponent<game::RoomGenerator>();
        game::StageInputs inputs;
        inputs.SessionSeed = 4242;
        inputs.RootWorld = Graveyard();
        inputs.StageGraphOverrides = {{"stage_length", 8}, {"stage_width", 4}};
        // What the stage holds wakes once the whole stage is laid: a tile's props woken while their
        // tile is still being placed look for a tile object that is not there yet.
        app.HoldCreation();
        generator->Generate(inputs);
        app.ReleaseCreation();
        for (const auto& zombie : generator->GeneratedZombies) {
            if (!zombie) continue;
            if (game::LevelTile* tile = zombie->CurrentTile()) {
                std::erase(tile->Actors, engine::Ref<game::Actor>(zombie.Get()));
                for (auto& team : tile->Teams)
                    std::erase(team, engine::Ref<game::Actor>(zombie.Get()));
            }
            engine::Destroy(zombie->GetNode());
        }
        generator->GeneratedZombies.clear();
        app.Step(1.0 / 60);
        crowd = scene.CreateNode("Crowd")->AddComponent<game::CrowdControl>();
        const game::LevelTile& middle = *generator->TilePath[generator->TilePath.size() / 2];
        const glm::vec3 centre = middle.Center;
        app.HoldCreation();
        auto playerNode = engine::Instantiate(*engine::Content::LoadTemplate("templates/actors/actor"));
        playerNode->SetWorldPosition(centre);
        playerNode->AddComponent<engine::CharacterController>();
        player = playerNode->GetComponent<game::Actor>();
        player->baseStats.maxHealth = 1 << 30;
        player->baseStats.painChance = 0;
        app.ReleaseCreation();
        std::vector<std::shared_ptr<engine::Template>> kinds;
        for (const char* kind :
             mixed ? std::vector<const char*>{"walker", "runner", "brute", "spitter", "charger", "leaper",
                                              "caller", "lobber", "bloater", "digger", "thrower", "bomber",
                                              "boss", "gravekeeper", "lineman", "bellringer", "club_pro",
                                              "lumberjack", "prospector"}
                   : std::vector<const char*>{"walker"})
            kinds.push_back(engine::Content::LoadTemplate(std::string("templates/actors/zombie_") + kind));
        engine::Random random(7);
        // Apart, as a stage's spawner puts them: zombies begun inside each other stay pressed into
        // each other for the whole fight, each of their moves a push out of the rest. A crowd too
        // big for the ring spreads farther out.
        constexpr float apart = 0.85f;  // a walker's width and a little room
        std::vector<glm::vec2> taken;
        for (int i = 0; i < count; ++i) {
            glm::vec3 at;
            for (int tries = 1;; ++tries) {
                const float angle = random.Range(0.0f, 6.2832f);
                const float distance = random.Range(2.0f, spread);
                at = centre + glm::vec3(std::cos(angle) * distance, 0, std::sin(angle) * distance);
                if (tries % 50 == 0) spread += 0.5f;
                // On the stage: a zombie left outside it for long gives up and dies.
                if (generator->GetTile(at).Type == game::TileType::Void) continue;
                const glm::vec2 flat(at.x, at.z);
                if (std::none_of(taken.begin(), taken.end(),
                                 [&](glm::vec2 other) { return glm::distance(flat, other) < apart; }))
                    break;
            }
            taken.emplace_back(at.x, at.z);
            app.HoldCreation();
            auto node = engine::Instantiate(*kinds[static_cast<size_t>(i) % kinds.size()]);
            node->SetWorldPosition(at);
            auto zombie = node->GetComponent<game::ZombieController>();
            zombie->baseStats.maxHealth = 1 << 30;
            zombie->targetNoticeRange = 12;
            zombie->growlSounds.clips.clear();
            app.ReleaseCreation();
            zombies.push_back(zombie);
            if (node->GetComponent<game::BossController>()) bosses.push_back(zombies.size() - 1);
        }
        bossMove.assign(bosses.size(), nullptr);
        const glm::ivec2 at = generator->WorldToTile(centre);
        manager->TileBoundAA = at - glm::ivec2(2);
        manager->TileBoundBB = at + glm::ivec2(2);
        if (powers || mixed) AddSimulator();
        if (powers) AddPowers(centre);
        if (mixed) AddCull(*generator->TilePath[generator->TilePath.size() / 2]);
        frame = app.AddSystem(engine::FramePhase::Update, [this] { Update(); });
    }

    /// The projectile simulator, which flies the player's and the spitters' shots alike.
    void AddSimulator() {
        app.HoldCreation();
        auto simulatorNode = engine::Instantiate(*engine::Content::LoadTemplate("templates/run/bullet_hell"));
        app.ReleaseCreation();
        simulator = simulatorNode->GetComponent<game::BulletHell>();
        manager->SetWellKnown("BulletHell", simulator);
    }

    /// A cull running on the player's tile for as long as the fight lasts: its spawner adds to the
    /// crowd and its kill count is checked every frame.
    void AddCull(game::LevelTile& tile) {
        app.HoldCreation();
        auto node = engine::Instantiate(*engine::Content::LoadTemplate("templates/events/cull"), tile.Center,
                                        glm::quat(1, 0, 0, 0));
        app.ReleaseCreation();
        cull = node->GetComponent<game::SpawnerKillsEvent>();
        cull->eventLength = 0;
        cull->killsNeeded = 1 << 20;
        cull->Launch(manager.Get(), &tile, player);
    }

    /// A drone and two turrets of the player's around it.
    void AddPowers(glm::vec3 centre) {
        const glm::vec3 sides[] = {{1, 0, 0}, {-1, 0, 0}, {0, 0, 1}};
        const char* names[] = {"sentry-turret", "sentry-turret", "gun-drone"};
        for (int i = 0; i < 3; ++i) {
            app.HoldCreation();
            auto node = engine::Instantiate(
                *engine::Content::LoadTemplate(std::string("templates/props/") + names[i]), centre,
                glm::quat(1, 0, 0, 0));
            app.ReleaseCreation();
            auto prop = node->GetComponent<game::GunTurretProp>();
            prop->AnimateSpawn(player.Get(), centre, sides[i], 0, false, false, true);
            props.push_back(prop);
        }
        // The saw drone that circles the player, cutting and shelling the crowd.
        manager->SetWellKnown("PlayerController", player);
        app.HoldCreation();
        auto drone = engine::Instantiate(*engine::Content::LoadTemplate("templates/actors/saw_drone"),
                                         centre + glm::vec3(2.5f, 0, 0), glm::quat(1, 0, 0, 0));
        app.ReleaseCreation();
        drones.push_back(drone->GetComponent<game::DroneController>());
    }

    void Update() {
        crowd->ForceUpdate();
        player->ForceUpdate();
        for (const auto& zombie : zombies)
            zombie->ForceUpdate();
        for (const auto& prop : props)
            prop->ForceUpdate();
        for (const auto& drone : drones)
            if (drone) drone->ForceUpdate();
        if (simulator) {
            simulator->ForceUpdate();
            inFlight += simulator->AliveCount();
        }
        // Each move a boss starts: a new action in its hands.
        for (std::size_t i = 0; i < bosses.size(); ++i) {
            const game::ActorAction* action = zombies[bosses[i]]->CurrentAction.get();
            if (action && action != bossMove[i]) ++bossMoves;
            bossMove[i] = action;
        }
        // The player's gun: a hit on the next zombie every frame.
        game::ZombieController& hit = *zombies[next++ % zombies.size()];
        hit.Damage(hit.TargetingCenter, {0, 0, 1}, player.Get(), &hit, game::Team::Good, 3, false,
                   game::DamageType::Piercing, game::DamageSource::Projectile,
                   game::DamageOrigin::WeaponDirect, "pistol", 0);
    }

    engine::Application app;
    engine::Ref<game::GameManager> manager;
    engine::Ref<game::RoomGenerator> generator;
    engine::Ref<game::CrowdControl> crowd;
    engine::Ref<game::Actor> player;
    std::vector<engine::Ref<game::ZombieController>> zombies;
    /// Which of the zombies are bosses, the action each was last seen in, and the moves they began.
    std::vector<std::size_t> bosses;
    std::vector<const game::ActorAction*> bossMove;
    std::int64_t bossMoves = 0;
    /// The shots in the air, summed over the frames.
    std::int64_t inFlight = 0;
    engine::Ref<game::BulletHell> simulator;
    engine::Ref<game::SpawnerKillsEvent> cull;
    std::vector<engine::Ref<game::GunTurretProp>> props;
    std::vector<engine::Ref<game::DroneController>> drones;
    engine::Subscription frame;
    std::size_t next = 0;
    /// How far from the player the crowd was spread.
    float spread = 9.0f;
};

/// The effects a run's powers put on the player: a ring of fire and bursting corpses.
void GivePowers(Fight& fight) {
    for (const char* path : {"data/effects/perk-burn_aura-2", "data/effects/perk-corpse_blast-3"})
        fight.player->ApplyEffect(engine::Content::Load<game::ActorEffect>(path));
    // The aura flares only while its carrier fights someone.
    if (!fight.zombies.empty()) fight.player->SetTarget(fight.zombies.front().Get());
}

/// One frame with `count` zombies fighting, with the powers when asked; counts the heap
/// allocations a frame makes.
void RunFight(benchmark::State& state, int count, bool powers, bool mixed = false) {
    engine::SetContentRoot(DEADACRE_SOURCE_CONTENT);
    engine::Log::SetThreshold(engine::LogLevel::Error);
    {
        Fight fight(count, powers, mixed);
        if (powers) GivePowers(fight);
        // Two seconds for the crowd to close in and start clawing.
        for (int i = 0; i < 120; ++i)
            fight.app.Step(1.0 / 60);
        // DEADACRE_ALLOC_TRACE=1 prints where the measured frames allocate.
        const bool trace = std::getenv("DEADACRE_ALLOC_TRACE") != nullptr;
        bench::TraceAllocations(trace);
        fight.bossMoves = 0;
        fight.inFlight = 0;
        const std::uint64_t before = bench::AllocationCount();
        std::int64_t frames = 0;
        for (auto _ : state) {
            fight.app.Step(1.0 / 60);
            ++frames;
        }
        const std::uint64_t made = bench::AllocationCount() - before;
        bench::TraceAllocations(false);
        if (trace) bench::ReportAllocationStacks();
        state.counters["allocs/frame"] = frames ? static_cast<double>(made) / static_cast<double>(frames) : 0;
        std::int64_t clawing = 0;
        for (const auto& zombie : fight.zombies)
            clawing += zombie->CurrentTarget == fight.player ? 1 : 0;
        state.counters["chasing"] = static_cast<double>(clawing);
        state.counters["spread"] = fight.spread;
        state.counters["playerHurt"] = static_cast<double>((1 << 30) - fight.player->Health);
        if (fight.cull) state.counters["eventRunning"] = fight.cull->IsRunning() ? 1 : 0;
        if (!fight.bosses.empty())
            state.counters["bossMoves/s"] =
                frames ? 60.0 * static_cast<double>(fight.bossMoves) / static_cast<double>(frames) : 0;
        if (fight.simulator)
            state.counters["inFlight"] =
                frames ? static_cast<double>(fight.inFlight) / static_cast<double>(frames) : 0;
    }
    engine::Log::SetThreshold(engine::LogLevel::Info);
}

void Frame(benchmark::State& state) {
    RunFight(state, static_cast<int>(state.range(0)), false);
}
BENCHMARK(Frame)->Arg(100)->Arg(300)->Unit(benchmark::kMillisecond);

/// The fight of Frame/100 with the player's powers at work: a burning aura, a perk that bursts
/// the dead, and a drone and two turrets shooting into the crowd.
void FramePowers(benchmark::State& state) {
    RunFight(state, 100, true);
}
BENCHMARK(FramePowers)->Name("Frame/Powers")->Unit(benchmark::kMillisecond);

/// Frame/300 with a crowd of every kind of zombie, every boss among them, spitting and lobbing, and
/// a cull running on the player's tile.
void FrameMixed(benchmark::State& state) {
    RunFight(state, 300, false, true);
}
BENCHMARK(FrameMixed)->Name("Frame/Mixed300")->Unit(benchmark::kMillisecond);

}  // namespace
