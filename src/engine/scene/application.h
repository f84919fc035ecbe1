#pragma once
#include "engine/base/event.h"
#include "engine/base/random.h"
#include "engine/scene/object.h"

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace engine {

class Component;
class Node;
class Scene;
class RoutineRunner;
class TweenManager;

/// The parts of a frame, in the order they run.
enum class FramePhase {
    Input,
    Triggers,
    Start,
    Update,
    Routines,
    Tweens,
    Animation,
    CameraRig,
    LateUpdate,
    Layout,
    Destruction,
    Draw
};

/// A scene load in progress. Activation can be held, so that a loading curtain can close first.
struct SceneLoad {
    std::string name;
    bool allowActivation = true;
    bool isDone = false;
    float Progress() const { return isDone ? 1.0f : 0.9f; }
};

/// The running game: its scenes, clock, random source and frame. Only one exists at a time; it is
/// reached with `Application::Current()`. State that outlives scenes lives in `AppStatic` slots and
/// is dropped with the application, so that a test or a relaunch starts clean.
class Application {
public:
    using SceneBuilder = std::function<void(Scene&)>;

    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application& Current();
    static bool Exists();

    /// Runs one frame that follows `realSeconds` of real time; a long stall counts as at most
    /// `maxStep` seconds.
    void Step(double realSeconds);
    /// Real seconds since start come from this clock; by default the steady clock.
    void SetClock(std::function<double()> clock);
    double Realtime() const;
    /// Whether frames draw; without a picture only drawing (and mixing) is skipped.
    bool HasPicture() const { return hasPicture; }
    void SetHasPicture(bool picture) { hasPicture = picture; }
    static constexpr double maxStep = 0.1;

    /// How the frame loop paces frames: the frames a second it aims at, and after how many of the
    /// screen's refreshes a frame is shown (0: at once).
    struct FramePacing {
        int targetFrameRate = 60;
        int vSyncCount = 1;
    };
    const FramePacing& Pacing() const { return pacing; }
    /// A rate below 1 counts as 1; a negative sync count as 0.
    void SetFramePacing(int targetFrameRate, int vSyncCount);
    /// The screen's refresh rate in hertz, as the platform tells it; 60 without a screen.
    int ScreenRefreshRate() const { return refreshRate; }
    /// A rate the platform cannot tell (0 or less) counts as 60.
    void SetScreenRefreshRate(int hertz);

    // Time as the frame sees it.
    float delta = 0, unscaledDelta = 0, timeScale = 1;
    double now = 0, unscaledNow = 0;
    std::int64_t frame = 0;

    Random& GetRandom() { return random; }

    // Scenes.
    Scene& ActiveScene() { return *active; }
    Scene& PersistentScene() { return *persistent; }
    /// Registers how a scene of this name is built.
    void AddScene(std::string name, SceneBuilder builder);
    bool HasScene(std::string_view name) const;
    /// Loads a scene at the end of the frame: the active one is unloaded, the persistent one stays.
    std::shared_ptr<SceneLoad> LoadScene(std::string name);
    /// Moves a root node into the persistent scene, so that it survives scene loads.
    void KeepAcrossLoads(const Ref<Node>& node);
    /// A node by path or name in the active scene, then in the persistent one.
    Ref<Node> FindNode(std::string_view pathOrName) const;

    // Destruction.
    void Destroy(Object& object);
    void DestroyAfter(const Ref<Object>& object, float seconds);
    /// Frees now everything destroyed so far (the frame does this at its end).
    void FlushDestruction();

    /// While held, new components wait for their `OnCreate` until the hold is released, so that a
    /// copy can link its references first.
    void HoldCreation();
    void ReleaseCreation();

    // Systems that run in a phase of every frame, in the order added.
    Subscription AddSystem(FramePhase phase, std::function<void()> system);

    RoutineRunner& Routines() { return *routines; }
    TweenManager& Tweens() { return *tweens; }

    // Application events.
    Event<bool> onFocus;      ///< the window gained (true) or lost focus
    Event<bool> onPause;      ///< minimised or hidden (true), shown again (false)
    Event<> onQuitRequested;  ///< the player or the system asked to quit
    Event<const std::string&> onSceneChanged;
    void RequestQuit();
    bool QuitRequested() const { return quitRequested; }

    /// One slot of state that lives as long as the application.
    template <typename T>
    T& Static() {
        auto found = statics.find(typeid(T));
        if (found == statics.end()) {
            auto made =
                std::shared_ptr<void>(new T(), [](void* pointer) { delete static_cast<T*>(pointer); });
            found = statics.emplace(typeid(T), std::move(made)).first;
            staticOrder.push_back(found->second);
        }
        return *static_cast<T*>(found->second.get());
    }

private:
    friend class Component;
    friend class Node;
    friend class TemplateCopier;
    /// A component was attached: it is created now, or when its node is activated or the
    /// creation hold ends.
    void Register(Component& component);
    /// A component became live: it is started before its first update and then updated.
    void Listen(Component& component);
    void MarkDestroying(Object& object);
    void Free(Object& object);
    void RunPhase(FramePhase phase);
    void StartNewcomers();
    void UpdateComponents(bool late);
    void ActivatePendingLoad();
    void RunTimedDestruction();

    std::function<double()> clock;
    double clockStart = 0;
    bool hasPicture = false;
    FramePacing pacing;
    int refreshRate = 60;
    bool quitRequested = false;
    Random random;
    std::unique_ptr<Scene> persistent;
    std::unique_ptr<Scene> active;
    std::unordered_map<std::string, SceneBuilder> sceneBuilders;
    std::shared_ptr<SceneLoad> pendingLoad;
    std::vector<Ref<Component>> updating;
    std::vector<Ref<Component>> lateUpdating;
    std::vector<Ref<Component>> newcomers;
    std::vector<Ref<Component>> heldCreation;
    int creationHolds = 0;
    std::vector<std::shared_ptr<Object>> doomed;  ///< freed at the end of the frame, in order
    std::vector<std::pair<double, Ref<Object>>> timedDestruction;
    std::vector<Event<>> phases;
    bool inDestruction = false;
    std::unique_ptr<RoutineRunner> routines;
    std::unique_ptr<TweenManager> tweens;
    std::unordered_map<std::type_index, std::shared_ptr<void>> statics;
    std::vector<std::shared_ptr<void>> staticOrder;
    Application* previous = nullptr;
};

/// State that outlives scenes: built on first use, dropped with the application.
template <typename T>
T& AppStatic() {
    return Application::Current().Static<T>();
}

/// Destroys a node, component or other object at the end of the frame.
void Destroy(const Ref<Object>& object);
void Destroy(const Ref<Object>& object, float seconds);

}  // namespace engine
