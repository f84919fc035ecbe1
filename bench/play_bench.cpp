// The real game drawn offscreen at 540 x 960 in a fight: the first stage of a run with 60 walkers
// closing in on the player's character, who shoots back, at the settings a fresh install plays
// with. Each iteration is one frame (rules, interface and picture); the counters give the median
// and the 99th percentile of the frame time, the median of the CPU time that the game's own
// thread spends on a frame, and that of the whole process, the driver's drawing threads with it:
// unlike the wall time, the CPU times hardly change with the load of a shared machine.
#include "account/account.h"
#include "account/user_account.h"
#include "actors/core/actor.h"
#include "app/game_app.h"
#include "app/options.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "enemies/zombie_controller.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "flow/manager/game_manager.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "flow/session/session_tracker.h"
#include "flow/startup/game_constants.h"
#include "flow/startup/lifecycle.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"

#include <GLES3/gl3.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <limits>
#include <memory>
#include <vector>

namespace {

constexpr double kStep = 1.0 / 60;
constexpr int kZombies = 60;
constexpr int kFrames = 600;

/// The game as `deadacre` runs it, but offscreen, on a fresh data folder and the game's clock
/// following the steps.
struct Game {
    std::string dataDir = (std::filesystem::temp_directory_path() / "deadacre-bench-play").string();
    std::unique_ptr<app::GameApp> game;
    double clock = 0;

    bool Start() {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        std::filesystem::remove_all(dataDir);
        app::Options options;
        options.contentDir = DEADACRE_SOURCE_CONTENT;
        options.dataDir = dataDir;
        options.seed = 1;
        game = std::make_unique<app::GameApp>(options);
        if (!game->Start()) return false;
        game->App().SetClock([this] { return clock; });
        // The question a fresh install asks first, answered before the start-up gets to it.
        game::Account::MyAccount().GDPRConsentAnswer = game::UserAccount::GDPRConsent::APPROVED;
        return true;
    }
    ~Game() {
        game.reset();
        std::filesystem::remove_all(dataDir);
    }
    void Step(bool draw) {
        clock += kStep;
        game->Step(kStep, draw);
    }
    /// Steps without drawing until `met` holds; false after a minute of game time.
    bool Until(const std::function<bool()>& met) {
        for (int i = 0; i < 3600; ++i) {
            if (met()) return true;
            Step(false);
        }
        return met();
    }
};

engine::Ref<game::GameManager> ReadyManager() {
    auto manager = game::GameManager::GetInstance();
    if (!manager || (!manager->AreVitalsInitialized() && manager->VitalInitCountdown() > 0)) return {};
    return manager;
}

/// A run of the first progression world from its first stage, as the world choice starts one.
bool StartRun(Game& play) {
    if (!play.Until([] { return static_cast<bool>(ReadyManager()); })) return false;
    const auto& world = *game::DataManager::Instance().AllWorlds().At("realistic-warped");
    auto& random = play.game->App().GetRandom();
    const int seed = random.Range(std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
    auto session = std::make_shared<game::PlaySession>(
        world.Tag, game::DifficultyScaling::Normal(), 0, 100, false, seed, game::Account::MyAccount(),
        nullptr, world.IntroWorld, game::GameConstants::StartingPowerup);
    game::SessionTracker::Start(*session);
    game::Lifecycle::SetSessionTracker(game::SessionTracker::Current());
    game::GameManager::SetSession(session, false);
    session->ConfirmedStart();
    const auto previous = game::GameManager::GetInstance();
    previous->LoadScene(game::GameManager::GameplayScene);
    return play.Until([&] {
        auto manager = ReadyManager();
        if (!manager || manager == previous || game::GameManager::Session() != session.get()) return false;
        auto generator = manager->Generator<game::RoomGenerator>();
        // Past the stage's opening too: the first stage plays its introduction before the fight.
        return generator && generator->IsRoomGenerated() && manager->PlayerCharacter<game::Actor>() &&
               !manager->CutscenePlaying() && manager->HUDVisible;
    });
}

/// Walkers all round the player's character, on the stage, awake and set on it; they and the
/// character last the whole benchmark.
std::vector<engine::Ref<game::ZombieController>> Surround(engine::Application& app,
                                                          game::GameManager& manager) {
    std::vector<engine::Ref<game::ZombieController>> zombies;
    auto player = manager.PlayerCharacter<game::Actor>();
    auto generator = manager.Generator<game::RoomGenerator>();
    const glm::vec3 centre = player->Owner().WorldPosition();
    const auto walker = engine::Content::LoadTemplate("templates/actors/zombie_walker");
    engine::Random random(7);
    for (int i = 0; i < kZombies; ++i) {
        glm::vec3 at;
        int tries = 0;
        do {
            const float angle = random.Range(0.0f, 6.2832f);
            const float distance = random.Range(3.0f, 10.0f);
            at = centre + glm::vec3(std::cos(angle) * distance, 0, std::sin(angle) * distance);
        } while (generator->GetTile(at).Type == game::TileType::Void && ++tries < 100);
        app.HoldCreation();
        auto node = engine::Instantiate(*walker);
        node->SetWorldPosition(at);
        auto zombie = node->GetComponent<game::ZombieController>();
        zombie->baseStats.maxHealth = 1 << 30;
        zombie->targetNoticeRange = 30;
        app.ReleaseCreation();
        zombies.push_back(zombie);
    }
    return zombies;
}

void KeepAlive(game::GameManager& manager) {
    if (auto player = manager.PlayerCharacter<game::Actor>()) {
        player->invulnerable = true;
        if (player->Alive() && player->Health < player->MaxHealth()) player->SetHealthFraction(1);
    }
}

double Percentile(std::vector<double> samples, double share) {
    if (samples.empty()) return 0;
    std::sort(samples.begin(), samples.end());
    const auto at = static_cast<std::size_t>(std::ceil(share * static_cast<double>(samples.size()))) - 1;
    return samples[std::min(at, samples.size() - 1)];
}

/// The CPU time this thread or the whole process has used, in milliseconds.
double CpuMs(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) * 1e-6;
}

void PlayFight(benchmark::State& state) {
    engine::Log::SetThreshold(engine::LogLevel::Error);
    {
        Game play;
        if (!play.Start()) {
            state.SkipWithError("the game did not start");
            return;
        }
        if (!StartRun(play)) {
            state.SkipWithError("the run's first stage did not start");
            return;
        }
        auto manager = ReadyManager();
        const auto zombies = Surround(play.game->App(), *manager);
        // Two seconds for the crowd to close in, the shaders to build and the pools to fill.
        for (int i = 0; i < 120; ++i) {
            KeepAlive(*manager);
            play.Step(true);
        }
        glFinish();
        std::vector<double> frames, cpu, all;
        frames.reserve(kFrames);
        cpu.reserve(kFrames);
        all.reserve(kFrames);
        for (auto _ : state) {
            KeepAlive(*manager);
            const auto start = std::chrono::steady_clock::now();
            const double cpuStart = CpuMs(CLOCK_THREAD_CPUTIME_ID);
            const double allStart = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
            play.Step(true);
            glFinish();
            cpu.push_back(CpuMs(CLOCK_THREAD_CPUTIME_ID) - cpuStart);
            all.push_back(CpuMs(CLOCK_PROCESS_CPUTIME_ID) - allStart);
            const double seconds =
                std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
            state.SetIterationTime(seconds);
            frames.push_back(seconds * 1000);
        }
        // DEADACRE_BENCH_SHOT=fight.png keeps a picture of the last frame, to judge the look by.
        if (const char* shot = std::getenv("DEADACRE_BENCH_SHOT")) play.game->SaveFrame(shot);
        state.counters["median_ms"] = Percentile(frames, 0.5);
        state.counters["p99_ms"] = Percentile(frames, 0.99);
        state.counters["main_cpu_ms"] = Percentile(cpu, 0.5);
        state.counters["all_cpu_ms"] = Percentile(all, 0.5);
        const engine::RenderStats drawn = play.game->LastRenderStats();
        state.counters["draw_calls"] = drawn.drawCalls;
        state.counters["triangles"] = drawn.triangles;
        int fighting = 0;
        for (const auto& zombie : zombies)
            fighting += zombie && zombie->Alive() ? 1 : 0;
        state.counters["zombies"] = fighting;
    }
    engine::Log::SetThreshold(engine::LogLevel::Info);
}
BENCHMARK(PlayFight)->Name("Play/Fight")->Iterations(kFrames)->UseManualTime()->Unit(benchmark::kMillisecond);

}  // namespace
