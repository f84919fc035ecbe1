#pragma once
#include "engine/base/event.h"
#include "engine/scene/component.h"

#include <memory>
#include <string>

namespace engine {
template <typename T>
class TypeInfo;
}

namespace game {

class SessionTracker;

/// The application-lifetime record: focus, pause, resume and quit, the current scene
/// mode and the latest run tracker; it also sets the crash reporter's custom keys. The first one
/// created is kept across scene loads; later copies destroy themselves. Without an instance the
/// scene modes are read from the active scene's name.
class Lifecycle : public engine::Component {
public:
    static void Describe(engine::TypeInfo<Lifecycle>& type);
    static constexpr const char* GameplaySceneName = "GameplayScene";

    static bool IsStarting();
    static bool IsQutting();
    static bool IsResuming();
    static bool IsPausing();
    static bool IsPaused();
    static bool IsFocused();
    static bool IsFocusing();
    static bool IsDefocusing();
    static bool IsGameplay();
    static bool IsFrontEnd() { return !IsGameplay(); }
    static bool IsHomeBase();
    static bool WasInGameplay();
    static std::shared_ptr<SessionTracker> LatestSessionTracker();

    static void SetSessionTracker(std::shared_ptr<SessionTracker> tracker);
    static void SetCrashReportProperty(const std::string& key, const std::string& value);
    static void CheckSceneChanges();
    /// Marks the application as quitting (the quit request, and tests).
    static void NotifyQuitting();

protected:
    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void OnSceneChanged(const std::string& name);
    void ReadScene(const std::string& name);
    void Refresh();
    std::string sceneName;
    bool appStarting = true, appFocused = true, appFocusing = false, appDefocusing = false;
    bool appPaused = false, appPausing = false, appResuming = false, appQuitting = false;
    bool gameplayMode = false, homeBaseMode = false, wasInGameplay = false;
    std::shared_ptr<SessionTracker> currentSession;
    engine::Subscription sceneChanged, focus, pause, quit;
};

}  // namespace game
