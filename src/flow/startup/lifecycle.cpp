/*
 * Keeps one application-wide record of focus, pause, quitting, scene mode and the latest session
 * tracker. Engine events write the flags through subscriptions made in OnCreate, and the static
 * queries read them from the instance held in the application's statics. Without an application or
 * an instance, each query falls back to a default, the statics or the active scene's name. Scene
 * mode is derived from the scene name alone, in ReadScene.
 */
#include "flow/startup/lifecycle.h"

#include "core/util_time.h"
#include "engine/base/log.h"
#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/session/play_session.h"
#include "flow/session/session_tracker.h"
#include "services/crash_reporter.h"

namespace game {

namespace {

// State that does not depend on a live component. A tracker set before the first Lifecycle exists
// waits in latest until OnCreate copies it, and quitting still answers after the instance is gone.
struct LifecycleStatics {
    engine::Ref<Lifecycle> instance;
    bool quitting = false;
    std::shared_ptr<SessionTracker> latest;
};

LifecycleStatics& Statics() {
    return engine::AppStatic<LifecycleStatics>();
}

std::string ActiveSceneName() {
    if (!engine::Application::Exists()) return {};
    return engine::Application::Current().ActiveScene().Name();
}

}  // namespace

void Lifecycle::Describe(engine::TypeInfo<Lifecycle>&) {}

// Generates a query that returns the fallback when there is no application or no live instance:
// IsFocused then answers true, the others false.
#define LIFECYCLE_FLAG(Name, field, fallback)                          \
    bool Lifecycle::Name() {                                           \
        if (!engine::Application::Exists()) return fallback;           \
        if (auto* self = Statics().instance.Get()) return self->field; \
        return fallback;                                               \
    }
LIFECYCLE_FLAG(IsStarting, appStarting, false)
LIFECYCLE_FLAG(IsResuming, appResuming, false)
LIFECYCLE_FLAG(IsPausing, appPausing, false)
LIFECYCLE_FLAG(IsPaused, appPaused, false)
LIFECYCLE_FLAG(IsFocused, appFocused, true)
LIFECYCLE_FLAG(IsFocusing, appFocusing, false)
LIFECYCLE_FLAG(IsDefocusing, appDefocusing, false)
#undef LIFECYCLE_FLAG

bool Lifecycle::IsQutting() {
    if (!engine::Application::Exists()) return false;
    if (auto* self = Statics().instance.Get()) return self->appQuitting || Statics().quitting;
    return Statics().quitting;
}

bool Lifecycle::IsGameplay() {
    if (!engine::Application::Exists()) return false;
    if (auto* self = Statics().instance.Get()) {
        // Refreshing first keeps the answer right for callers that ask while a new scene is still
        // being built, before OnSceneChanged has run.
        self->Refresh();
        return self->gameplayMode;
    }
    return ActiveSceneName() == GameplaySceneName;
}

bool Lifecycle::IsHomeBase() {
    if (!engine::Application::Exists()) return false;
    if (auto* self = Statics().instance.Get()) {
        self->Refresh();
        return self->homeBaseMode;
    }
    return ActiveSceneName() == "HomebaseScene";
}

bool Lifecycle::WasInGameplay() {
    if (!engine::Application::Exists()) return false;
    if (auto* self = Statics().instance.Get()) return self->wasInGameplay;
    // With no instance there is no history, so only the present scene can be judged.
    return IsGameplay();
}

std::shared_ptr<SessionTracker> Lifecycle::LatestSessionTracker() {
    if (!engine::Application::Exists()) return nullptr;
    if (auto* self = Statics().instance.Get()) return self->currentSession;
    return Statics().latest;
}

void Lifecycle::SetSessionTracker(std::shared_ptr<SessionTracker> tracker) {
    if (!engine::Application::Exists()) return;
    // The statics take their copy before the next line moves the tracker away; in the reverse
    // order they could store null.
    Statics().latest = tracker;
    if (auto* self = Statics().instance.Get()) self->currentSession = std::move(tracker);
}

void Lifecycle::SetCrashReportProperty(const std::string& key, const std::string& value) {
    try {
        CrashReporter::SetProperty(key, value);
    } catch (const std::exception& error) {
        engine::LogError("Crash report property {} = {} failed: {}", key, value, error.what());
    }
}

void Lifecycle::CheckSceneChanges() {
    if (!engine::Application::Exists()) return;
    if (auto* self = Statics().instance.Get()) self->ReadScene(ActiveSceneName());
}

void Lifecycle::NotifyQuitting() {
    if (!engine::Application::Exists()) return;
    Statics().quitting = true;
    if (auto* self = Statics().instance.Get()) self->appQuitting = true;
}

void Lifecycle::Refresh() {
    // A scene being built is already the active one before its change is announced; its
    // components ask for the mode while they are created.
    std::string name = ActiveSceneName();
    if (name != sceneName) ReadScene(name);
}

void Lifecycle::ReadScene(const std::string& name) {
    sceneName = name;
    gameplayMode = name == GameplaySceneName;
    homeBaseMode = name == "HomebaseScene";
    // Sticky: going from GameplayScene to HomebaseScene leaves gameplayMode false, homeBaseMode
    // true and wasInGameplay still true.
    wasInGameplay = wasInGameplay || gameplayMode;
}

void Lifecycle::OnCreate() {
    auto& statics = Statics();
    // A second copy has the first instance reread the scene, then destroys its own whole node. It
    // returns before subscribing, so events are handled once.
    if (statics.instance && statics.instance.Get() != this) {
        CheckSceneChanges();
        engine::Destroy(GetNode());
        return;
    }
    statics.instance = engine::Ref<Lifecycle>(this);
    auto& app = engine::Application::Current();
    // Only a node without a parent is kept across loads here.
    if (OwnerOrNull() && !Owner().Parent()) app.KeepAcrossLoads(GetNode());
    engine::LogInfo("LIFECYCLE: Starting");
    ReadScene(ActiveSceneName());
    currentSession = statics.latest;
    sceneChanged = app.onSceneChanged.Subscribe([this](const std::string& name) { OnSceneChanged(name); });
    focus = app.onFocus.Subscribe([this](bool focused) {
        engine::LogInfo("{}", focused ? "LIFECYCLE: Focusing" : "LIFECYCLE: Defocusing");
        // appFocusing and appDefocusing mark the change and last until the next OnUpdate, while
        // appFocused holds the lasting state.
        appFocusing = focused;
        appDefocusing = !focused;
        appFocused = focused;
    });
    pause = app.onPause.Subscribe([this](bool paused) {
        if (paused) {
            engine::LogInfo("LIFECYCLE: Pausing");
            appResuming = false;
            appPaused = appPausing = true;
        } else {
            engine::LogInfo("LIFECYCLE: Resuming");
            appResuming = true;
            appPaused = appPausing = false;
            Util::OnApplicationResume();
        }
    });
    quit = app.onQuitRequested.Subscribe([this] {
        engine::LogInfo("LIFECYCLE: Quitting");
        appQuitting = true;
    });
    // The game writes and reads numbers and dates one way on every device: US English and the
    // Gregorian calendar.
    const std::string culture = "en-US";
    const std::string calendar = "GregorianCalendar";
    engine::LogInfo("CULTURE: {}", culture);
    SetCrashReportProperty("culture", culture);
    engine::LogInfo("CALENDAR: {}", calendar);
    SetCrashReportProperty("calendar", calendar);
}

void Lifecycle::OnUpdate() {
    // Ends the short-lived flags, including appStarting, which is true from construction.
    // appPausing is not among them: it stays set until the resume event clears it.
    appResuming = appStarting = appFocusing = appDefocusing = false;
}

void Lifecycle::OnDestroy() {
    if (!engine::Application::Exists()) return;
    // A duplicate destroyed by OnCreate stops here; otherwise its removal would mark the whole
    // application as quitting.
    if (Statics().instance.Get() != this) return;
    engine::LogInfo("LIFECYCLE: Quitting (by destruction)");
    appQuitting = true;
    Statics().quitting = true;
}

void Lifecycle::OnSceneChanged(const std::string& name) {
    // Must come first, because the choice below uses the gameplayMode it sets: GameplayScene
    // empties the panel key, any other scene calls ClearCrashReporter.
    ReadScene(name);
    engine::LogInfo("LIFECYCLE: Scene change to {}", name);
    SetCrashReportProperty("scene", name);
    if (gameplayMode)
        SetCrashReportProperty("panel", "");
    else
        PlaySession::ClearCrashReporter();
}

ENGINE_REGISTER(Lifecycle, engine::Component);
ENGINE_MADE_IN_CODE(Lifecycle, "the start-up scene adds it");

}  // namespace game
