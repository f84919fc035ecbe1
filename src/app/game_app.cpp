#include "app/game_app.h"

#include "account/account.h"
#include "account/progress/user_history.h"
#include "account/settings_manager.h"
#include "account/user_account.h"
#include "app/demo_scene.h"
#include "app/sampler_screen.h"
#include "core/core_hooks.h"
#include "core/data/data_manager.h"
#include "core/game_statics.h"
#include "core/localization/loc_man.h"
#include "core/random/util_random.h"
#include "core/util_time.h"
#include "engine/audio/audio_system.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/gui/theme.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/manager/game_manager.h"
#include "flow/startup/clapperboard.h"
#include "flow/startup/game_constants.h"
#include "flow/startup/game_scenes.h"
#include "flow/startup/lifecycle.h"
#include "frontend/front_end.h"
#include "platform/audio/audio_startup.h"
#include "platform/gui/interface.h"
#include "platform/picture.h"
#include "platform/store/sqlite_settings_store.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/generic_dialog.h"
#include "ui/widgets/ui_sounds.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <thread>

namespace app {

namespace {

std::atomic<bool> signalled{false};

void OnSignal(int) {
    signalled = true;
}

/// Ctrl+C, SIGTERM and closing the terminal (SIGHUP) quit the game as closing its window does.
void CatchSignals() {
    for (int signal : {SIGINT, SIGTERM, SIGHUP})
        std::signal(signal, OnSignal);
}

/// The log of a development run, in the data folder, and the one of the run before it.
constexpr const char* logFile = "deadacre.log";
constexpr const char* lastLogFile = "deadacre.last.log";

/// Tells the player that the progress is not being saved, in a dialog over a scene that stands,
/// while the game waits. A dialog opened as the scene changes would go with it unseen, so the
/// notice waits for the curtain to open and is opened again until the player has closed it.
class SaveFailureNotice {
public:
    void Failed(std::string what) { *problem = std::move(what); }

    void Step() {
        // A dialog that told the problem is let go: a later problem gets a dialog of its own.
        if (!*problem) dialog = {};
        if (!*problem || dialog || !game::DialogManager::Exists() || !game::Clapperboard::IsFullyOpen())
            return;
        dialog = game::DialogManager::ShowMessage(
            game::LocMan::Get("SAVE_FAILED_TITLE"), game::LocMan::Get("SAVE_FAILED") + "\n\n" + **problem,
            true, {}, {}, [problem = problem, told = *problem](game::DialogResult, const auto&, const auto&) {
                if (*problem == told) problem->reset();
            });
        if (auto manager = game::GameManager::GetInstance(); manager && dialog)
            manager->PauseForDialog(engine::Ref<engine::Component>(dialog.Get()));
    }

private:
    /// What went wrong, until the player has closed the dialog that tells it.
    std::shared_ptr<std::optional<std::string>> problem = std::make_shared<std::optional<std::string>>();
    engine::Ref<game::GenericDialog> dialog;
};

/// A seed that differs from launch to launch.
std::uint32_t ClockSeed() {
    const auto ticks = std::chrono::steady_clock::now().time_since_epoch().count() ^
                       std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<std::uint32_t>(ticks ^ (ticks >> 32));
}

void StartLogFile(const std::filesystem::path& folder) {
    std::error_code ignored;
    std::filesystem::rename(folder / logFile, folder / lastLogFile, ignored);
    if (!engine::Log::SetFile((folder / logFile).string()))
        engine::LogWarning("deadacre: cannot write the log into {}", (folder / logFile).string());
}

}  // namespace

struct GameApp::Parts {
    std::unique_ptr<engine::Application> app;
    std::unique_ptr<platform::Picture> picture;
    std::unique_ptr<platform::Interface> interface;
    bool audio = false;
    bool account = false;
    bool drawn = false;  ///< the last step drew its frame
    std::shared_ptr<SaveFailureNotice> saveFailure = std::make_shared<SaveFailureNotice>();
    engine::Subscription resumed;
    engine::Subscription focus;
};

GameApp::GameApp(Options options) : options(std::move(options)), parts(std::make_unique<Parts>()) {}

namespace {

/// The desktop's game ends without going to the background first, so the player's application
/// session ends here, as a pause would end it: a launch soon after goes on with it, and a launch
/// on the same day counts no new day.
void EndTheApplicationSession() {
    if (!game::Account::IsAccountInitialized() || game::Lifecycle::IsPaused()) return;
    auto& history = game::Account::MyAccount().UserHistory;
    if (history && history->SessionStarted()) history->SessionEnd();
}

}  // namespace

GameApp::~GameApp() {
    if (parts->app) engine::LogInfo("deadacre: the game ends after {} frames", parts->app->frame);
    if (parts->account) EndTheApplicationSession();
    if (parts->account && !game::Account::SaveAtQuit())
        engine::LogError("deadacre: the account could not be saved at the end");
    if (parts->audio) platform::StopAudio();
    parts->interface.reset();
    parts->app.reset();
    parts->picture.reset();
    engine::Log::SetFile({});
    engine::Log::SetOutput(true);
    game::GameStatics::ResetAll();
}

bool GameApp::Start() {
    try {
        return Open();
    } catch (const std::exception& error) {
        // Broken content or a store that cannot be read: one line that names the file and place.
        std::fprintf(stderr, "deadacre: %s\n", error.what());
        return false;
    }
}

bool GameApp::Open() {
    if (!std::filesystem::is_directory(options.contentDir)) {
        std::fprintf(stderr,
                     "deadacre: there is no content folder at %s; set DEADACRE_CONTENT to the game's\n",
                     options.contentDir.c_str());
        return false;
    }
    std::error_code error;
    std::filesystem::create_directories(options.dataDir, error);
    if (error) {
        std::fprintf(stderr, "deadacre: cannot create the data folder %s: %s\n", options.dataDir.c_str(),
                     error.message().c_str());
        return false;
    }
    // The log is written out in development only, then also into the data folder; whoever listens
    // to it hears every line either way.
    engine::Log::SetOutput(options.development);
    if (options.development) StartLogFile(options.dataDir);
    engine::SetContentRoot(options.contentDir);
    std::string why;
    parts->picture = platform::Picture::Open(options.width, options.height, true, why);
    if (!parts->picture) {
        std::fprintf(stderr, "deadacre: %s\n", why.c_str());
        return false;
    }
    parts->app = std::make_unique<engine::Application>();
    parts->app->SetHasPicture(true);
    parts->app->SetScreenRefreshRate(parts->picture->RefreshRate());
    const std::uint32_t seed = options.seed ? *options.seed : ClockSeed();
    parts->app->GetRandom().Seed(seed);
    game::Util::SeedRunSeeds(seed);
    engine::AudioSystem::Get().SeedSounds(seed);
    game::InstallCoreHooks();
    game::InstallInterfaceHooks();
    parts->interface = std::make_unique<platform::Interface>(options.contentDir);
    parts->interface->AttachTo(*parts->picture);
    parts->resumed = parts->app->onPause.Subscribe([](bool paused) {
        if (paused)
            game::SettingsManager::Instance().OnPause();
        else
            game::Util::OnApplicationResume();
    });
    parts->focus = parts->app->onFocus.Subscribe([](bool focused) {
        if (!focused) game::SettingsManager::Instance().OnFocusLost();
    });
    // The interface's test screen stays over every scene, for the interface's play scripts; built
    // from the content before the account, as the designers' data is.
    if (options.sampler) {
        auto& scene = parts->app->ActiveScene();
        std::size_t before = scene.RootCount();
        BuildSamplerScreen(scene);
        std::vector<engine::Ref<engine::Node>> screen;
        for (std::size_t i = before; i < scene.RootCount(); ++i)
            screen.push_back(scene.Root(i));
        for (const auto& root : screen)
            parts->app->KeepAcrossLoads(root);
    }
    // The loading screen is the first picture, drawn before the heavy loads below; the loader
    // scene shows the same one until the start-up is done.
    engine::Theme::Current();
    if (!options.sampler) {
        engine::Instantiate(*engine::Content::LoadTemplate(game::LoadingScreenTemplate));
        parts->picture->Draw(*parts->app);
    }
    // The interface every scene shows its dialogs on, read before the account: broken content
    // stops the start here rather than in the first scene.
    engine::Content::LoadTemplate(game::FrontEndInterface);
    game::InstallFrontEnd();
    // The designers' data is read whole before the account: broken content stops the start here,
    // before an account read against it could be saved back.
    game::DataManager::Instance().ReadTables();
    engine::FixedContent::LoadAll();
    // Until the game's own start-up exists, the account is loaded here and saved at the end. A
    // save that fails later is told to the player once in a dialog; each later save point retries.
    auto store = std::make_unique<platform::SqliteSettingsStore>(options.dataDir);
    store->onSavesFailing = [notice = parts->saveFailure](const std::string& what) { notice->Failed(what); };
    game::Account::LoadAtStart(std::move(store), options.dataDir);
    parts->account = true;
    engine::LogInfo("deadacre: content from {}, data in {}", options.contentDir, options.dataDir);
    platform::StartAudio(*parts->app);
    parts->audio = true;
    // The game's own start-up: the loader scene waits for the services, chooses the run and loads
    // the gameplay scene, whose stage the level generator builds. The test scenery stands in for
    // it only under the sampler.
    game::SceneDressing dressing;
    dressing.loadingScreen = !options.sampler;
    if (options.sampler) dressing.gameplay = [](engine::Scene& stage) { BuildDemoScene(stage); };
    game::RegisterGameScenes(*parts->app, dressing);
    parts->app->LoadScene(game::GameConstants::LoaderSceneName);
    return true;
}

void GameApp::Step(double seconds, bool draw) {
    if (signalled.exchange(false)) parts->app->RequestQuit();
    if (!parts->picture->PumpEvents(*parts->app)) parts->app->RequestQuit();
    parts->app->SetHasPicture(draw);
    parts->app->Step(seconds);
    parts->saveFailure->Step();
    if (draw) parts->picture->Draw(*parts->app);
    parts->drawn = draw;
}

bool GameApp::QuitRequested() const {
    return parts->app && parts->app->QuitRequested();
}

bool GameApp::SaveFrame(const std::string& path) {
    if (!parts->picture || !parts->app) return false;
    if (!parts->drawn) parts->picture->Draw(*parts->app);
    parts->drawn = true;
    return parts->picture->SaveFramePng(path);
}

engine::Application& GameApp::App() {
    return *parts->app;
}

engine::RenderStats GameApp::LastRenderStats() const {
    return parts->picture ? parts->picture->Stats() : engine::RenderStats{};
}

int GameApp::Run() {
    using Clock = std::chrono::steady_clock;
    auto last = Clock::now();
    while (!QuitRequested()) {
        auto now = Clock::now();
        Step(std::chrono::duration<double>(now - last).count());
        last = now;
        // The game sets its pace (the screen's rate, or half of it): the loop waits out the rest of
        // the frame. The display's own sync stays off, so that a frame's cost shows in the timings.
        const auto frame = std::chrono::duration<double>(1.0 / parts->app->Pacing().targetFrameRate);
        std::this_thread::sleep_until(now + std::chrono::duration_cast<Clock::duration>(frame));
    }
    return 0;
}

int Run(const Options& options) {
    if (options.checkContent) return CheckContent(options);
    // From the first moment, so that a signal during the start quits as cleanly as one later.
    CatchSignals();
    GameApp game(options);
    if (!game.Start()) return 1;
    return game.Run();
}

}  // namespace app
