/*
 * Drives the engine frame by frame: Step advances the scaled and unscaled times, then runs the
 * phases' systems around component starts, updates, routines, tweens, destruction and scene
 * loading, in a fixed order. Register and Listen bring components in and fill the lists that
 * StartNewcomers and UpdateComponents walk. Destroy marks an object and queues it;
 * FlushDestruction frees it later through Free. Free functions and the Time accessors reach the
 * running application through the `current` pointer.
 */
#include "engine/scene/application.h"

#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/scene/component.h"
#include "engine/scene/node.h"
#include "engine/scene/routine.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"

#include "engine/scene/tween.h"

#include <algorithm>
#include <chrono>

namespace engine {

namespace {
Application* current = nullptr;

double SteadySeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

/// Walks a list that may grow while it is walked; entries that are gone are dropped afterwards.
template <typename F>
void WalkComponents(std::vector<Ref<Component>>& list, F&& visit) {
    // Entries added by a visit lie past this count and wait for the next pass. The visitor's
    // argument refers into the vector, so it must read the component out before calling code that
    // may grow the list.
    std::size_t count = list.size();
    for (std::size_t i = 0; i < count && i < list.size(); ++i)
        visit(list[i]);
}
}  // namespace

// `phases` is sized by Draw, so Draw must stay the last FramePhase. Applications nest: the one
// before comes back on destruction, so they must be destroyed in reverse order of creation.
Application::Application()
    : clock(SteadySeconds),
      persistent(std::make_unique<Scene>("persistent")),
      active(std::make_unique<Scene>("empty")),
      phases(static_cast<std::size_t>(FramePhase::Draw) + 1),
      routines(std::make_unique<RoutineRunner>()) {
    tweens = std::make_unique<TweenManager>();
    previous = current;
    current = this;
    clockStart = clock();
}

// Routines stop before the scenes are cleared, but their runner outlives the statics. `current`
// names this application until the last line, so code run by the teardown can still call
// Current().
Application::~Application() {
    routines->StopAll();
    active->Clear();
    persistent->Clear();
    FlushDestruction();
    // State that outlives scenes goes next, newest first; it may still stop routines.
    statics.clear();
    while (!staticOrder.empty())
        staticOrder.pop_back();
    FlushDestruction();
    routines.reset();
    if (tweens) tweens->Clear();
    tweens.reset();
    phases.clear();
    current = previous;
}

Application& Application::Current() {
    if (!current) throw Error("no application is running");
    return *current;
}

bool Application::Exists() {
    return current != nullptr;
}

void Application::SetFramePacing(int targetFrameRate, int vSyncCount) {
    pacing = {std::max(1, targetFrameRate), std::max(0, vSyncCount)};
}

void Application::SetScreenRefreshRate(int hertz) {
    refreshRate = hertz > 0 ? hertz : 60;
}

// Realtime carries on without a jump: if it stands at 12 and the new clock reads 100, clockStart
// becomes 88 and Realtime still gives 12.
void Application::SetClock(std::function<double()> newClock) {
    double elapsed = Realtime();
    clock = std::move(newClock);
    clockStart = clock() - elapsed;
}

double Application::Realtime() const {
    return clock() - clockStart;
}

// A stall longer than maxStep is cut, so the game slows instead of leaping. With timeScale 0.5, a
// step of 0.02 within that limit adds 0.01 to `now` and 0.02 to `unscaledNow`.
void Application::Step(double realSeconds) {
    double step = std::clamp(realSeconds, 0.0, maxStep);
    if (!(step == step)) step = 0;  // NaN
    unscaledDelta = static_cast<float>(step);
    delta = unscaledDelta * timeScale;
    now += delta;
    unscaledNow += step;
    ++frame;

    RunPhase(FramePhase::Input);
    RunPhase(FramePhase::Triggers);
    // Must precede the updates, which skip whatever has not started: a component queued by now
    // gets Start and its first Update in one frame.
    StartNewcomers();
    RunPhase(FramePhase::Start);
    UpdateComponents(false);
    RunPhase(FramePhase::Update);
    routines->Step(now, unscaledNow);
    RunPhase(FramePhase::Routines);
    tweens->Step(delta, unscaledDelta);
    RunPhase(FramePhase::Tweens);
    RunPhase(FramePhase::Animation);
    RunPhase(FramePhase::CameraRig);
    UpdateComponents(true);
    RunPhase(FramePhase::LateUpdate);
    RunPhase(FramePhase::Layout);
    // Due objects join the doomed list before the flush and so go this frame; what is destroyed
    // after the flush waits for the next one.
    RunTimedDestruction();
    FlushDestruction();
    RunPhase(FramePhase::Destruction);
    ActivatePendingLoad();
    if (hasPicture) RunPhase(FramePhase::Draw);
}

Subscription Application::AddSystem(FramePhase phase, std::function<void()> system) {
    auto index = static_cast<std::size_t>(phase);
    return phases[index].Subscribe([system = std::move(system), index] {
        // Catching here lets the other systems of the phase, and the rest of the frame, still run.
        try {
            system();
        } catch (const std::exception& error) {
            LogException(error, fmt::format("a system of frame phase {}", index));
        }
    });
}

void Application::RunPhase(FramePhase phase) {
    phases[static_cast<std::size_t>(phase)].Raise();
}

// While creation is held, the node and scene checks wait too, so they see the state at release.
// `enabled` is read after Create, so a change made there counts.
void Application::Register(Component& component) {
    if (creationHolds > 0) {
        heldCreation.emplace_back(&component);
        return;
    }
    if (!component.node || component.node->scene->dormant || !component.node->ActiveInHierarchy()) return;
    component.Create();
    if (component.enabled) component.Enable();
}

// The flags mirror membership of each list, so repeated calls add no duplicates. Code that takes
// an entry out must clear its flag, or the component cannot be listed again.
void Application::Listen(Component& component) {
    Ref<Component> ref(&component);
    if (!component.started && !component.queuedStart) {
        component.queuedStart = true;
        newcomers.push_back(ref);
    }
    if (component.updates && !component.listedUpdate) {
        component.listedUpdate = true;
        updating.push_back(ref);
    }
    if (component.lateUpdates && !component.listedLateUpdate) {
        component.listedLateUpdate = true;
        lateUpdating.push_back(ref);
    }
}

void Application::StartNewcomers() {
    // Components that start others start them in the same pass.
    while (!newcomers.empty()) {
        auto batch = std::move(newcomers);
        newcomers.clear();
        for (auto& ref : batch) {
            Component* component = ref.Get();
            if (!component) continue;
            // Cleared even if the component is inactive and gets no Start now, so a later Listen
            // can queue it again.
            component->queuedStart = false;
            if (component->IsActiveAndEnabled()) component->Start();
        }
    }
}

void Application::UpdateComponents(bool late) {
    auto& list = late ? lateUpdating : updating;
    WalkComponents(list, [late](Ref<Component>& ref) {
        Component* component = ref.Get();
        if (!component || !component->started || !component->IsActiveAndEnabled()) return;
        if (late) {
            if (component->lateUpdates) component->LateUpdate();
        } else if (component->updates) {
            component->Update();
        }
    });
    // Components that are gone, disabled or idle leave the list; enabling one lists it again.
    std::erase_if(list, [late](const Ref<Component>& ref) {
        Component* component = ref.Get();
        if (!component) return true;
        bool wanted = late ? component->lateUpdates : component->updates;
        if (component->IsActiveAndEnabled() && wanted) return false;
        (late ? component->listedLateUpdate : component->listedUpdate) = false;
        return true;
    });
}

void Application::HoldCreation() {
    ++creationHolds;
}

// Holds nest: after two holds, the first release only lowers the count to 1; the second registers
// the held components in order.
void Application::ReleaseCreation() {
    if (creationHolds == 0 || --creationHolds > 0) return;
    auto held = std::move(heldCreation);
    heldCreation.clear();
    for (auto& ref : held) {
        Component* component = ref.Get();
        if (component && !component->IsDestroying()) Register(*component);
    }
}

// A node leaves its siblings at once, but `doomed` owns it until the flush. Already marked objects
// return early, so a child of a doomed node is not queued a second time.
void Application::Destroy(Object& object) {
    if (object.IsDestroying()) return;
    if (auto* node = dynamic_cast<Node*>(&object)) {
        auto& siblings = node->Siblings();
        auto found = std::find_if(siblings.begin(), siblings.end(),
                                  [node](const auto& own) { return own.get() == node; });
        if (found != siblings.end()) {
            doomed.push_back(*found);
            siblings.erase(found);
        } else {
            doomed.push_back(node->shared_from_this());
        }
    } else {
        doomed.push_back(object.shared_from_this());
    }
    MarkDestroying(object);
}

void Application::MarkDestroying(Object& object) {
    object.destroying = true;
    if (auto* node = dynamic_cast<Node*>(&object)) {
        for (const auto& component : node->components)
            component->destroying = true;
        for (const auto& child : node->children)
            MarkDestroying(*child);
    }
}

// Counts scaled time: at `now` 10, a delay of 2.5 falls due in the first frame whose `now` reaches
// 12.5. Zero or less destroys at once.
void Application::DestroyAfter(const Ref<Object>& object, float seconds) {
    if (!object) return;
    if (seconds <= 0) return Destroy(*object);
    timedDestruction.emplace_back(now + seconds, object);
}

void Application::RunTimedDestruction() {
    if (timedDestruction.empty()) return;
    std::vector<Ref<Object>> ready;
    std::erase_if(timedDestruction, [&](const auto& entry) {
        if (entry.first > now) return false;
        ready.push_back(entry.second);
        return true;
    });
    for (auto& ref : ready)
        if (Object* object = ref.Get()) Destroy(*object);
}

// A nested call returns at once and leaves its objects to the outer loop. The batch owns its
// objects until all are freed, so none is deleted while another is being torn down.
void Application::FlushDestruction() {
    if (inDestruction) return;
    inDestruction = true;
    // OnDestroy may destroy more; those go in the same pass.
    while (!doomed.empty()) {
        auto batch = std::move(doomed);
        doomed.clear();
        for (auto& object : batch)
            Free(*object);
    }
    inDestruction = false;
}

void Application::Free(Object& object) {
    if (auto* node = dynamic_cast<Node*>(&object)) {
        // A copy, since tearing down a component may change the node's own list.
        auto ownComponents = node->components;
        for (const auto& component : ownComponents)
            component->Free();
        auto ownChildren = node->children;
        for (const auto& child : ownChildren)
            Free(*child);
        for (const auto& component : ownComponents) {
            component->ReleaseSlot();
            // A pinned component outlives its node: it must not point at freed memory.
            component->node = nullptr;
        }
        node->ReleaseSlot();
        // A pinned node outlives its parent and scene; it keeps its last world pose.
        node->WorldMatrix();
        // Cut only after the children were freed above, so their world poses were taken while this
        // node still had its parent.
        node->parent = nullptr;
        node->scene = nullptr;
    } else if (auto* component = dynamic_cast<Component*>(&object)) {
        component->Free();
        if (component->node) component->node->Detach(*component);
        component->ReleaseSlot();
    } else {
        object.ReleaseSlot();
    }
}

void Application::AddScene(std::string name, SceneBuilder builder) {
    sceneBuilders[std::move(name)] = std::move(builder);
}

bool Application::HasScene(std::string_view name) const {
    return sceneBuilders.contains(std::string(name));
}

// A new request replaces one still waiting, whose handle is then not marked done. An unknown name
// throws before that request is touched.
std::shared_ptr<SceneLoad> Application::LoadScene(std::string name) {
    if (!HasScene(name)) throw Error(fmt::format("no scene '{}'", name));
    pendingLoad = std::make_shared<SceneLoad>();
    pendingLoad->name = std::move(name);
    return pendingLoad;
}

void Application::ActivatePendingLoad() {
    if (!pendingLoad || !pendingLoad->allowActivation) return;
    // Taken out first, so a LoadScene call from the builder or a scene-changed handler becomes a
    // new request for a later frame.
    auto load = std::move(pendingLoad);
    pendingLoad.reset();
    active->Clear();
    active = std::make_unique<Scene>(load->name);
    try {
        // The scene is already active, so FindNode searches it during building. If the builder
        // throws, what it built stays and the load still counts as done.
        sceneBuilders.at(load->name)(*active);
    } catch (const std::exception& error) {
        LogException(error, fmt::format("building scene '{}'", load->name));
    }
    load->isDone = true;
    onSceneChanged.Raise(load->name);
}

void Application::KeepAcrossLoads(const Ref<Node>& nodeRef) {
    Node& node = *nodeRef;
    if (node.parent)
        throw Error(fmt::format("only a root node can be kept across loads, not '{}'", node.Path()));
    if (node.scene == persistent.get()) return;
    auto& roots = node.scene->roots;
    auto found =
        std::find_if(roots.begin(), roots.end(), [&](const auto& own) { return own.get() == &node; });
    if (found == roots.end()) return;
    auto held = *found;
    roots.erase(found);
    node.MoveToScene(*persistent);
    persistent->roots.push_back(std::move(held));
}

// Both scenes' direct lookups come before either deep one, so a direct match in the persistent
// scene beats a deep one in the active scene.
Ref<Node> Application::FindNode(std::string_view pathOrName) const {
    if (auto found = active->Find(pathOrName)) return found;
    if (auto found = persistent->Find(pathOrName)) return found;
    if (pathOrName.find('/') != std::string_view::npos) return {};
    if (auto found = active->FindDeep(pathOrName)) return found;
    return persistent->FindDeep(pathOrName);
}

void Application::RequestQuit() {
    if (quitRequested) return;
    // Set before raising, so a handler that asks to quit again does not raise the event twice.
    quitRequested = true;
    onQuitRequested.Raise();
}

void Destroy(const Ref<Object>& object) {
    if (Object* found = object.Get()) Application::Current().Destroy(*found);
}

void Destroy(const Ref<Object>& object, float seconds) {
    Application::Current().DestroyAfter(object, seconds);
}

// The clock, as game code reads it.
float Time::Delta() {
    return Application::Exists() ? Application::Current().delta : 0;
}
float Time::UnscaledDelta() {
    return Application::Exists() ? Application::Current().unscaledDelta : 0;
}
double Time::Now() {
    return Application::Exists() ? Application::Current().now : 0;
}
double Time::UnscaledNow() {
    return Application::Exists() ? Application::Current().unscaledNow : 0;
}
float Time::Scale() {
    return Application::Exists() ? Application::Current().timeScale : 1;
}
// Zero, negative and NaN scales become 0, which stops scaled time. Step computes the delta at its
// start, so a change shows from the next frame.
void Time::SetScale(float scale) {
    Application::Current().timeScale = scale > 0 && scale == scale ? scale : 0;
}
std::int64_t Time::Frame() {
    return Application::Exists() ? Application::Current().frame : 0;
}
double Time::Realtime() {
    return Application::Exists() ? Application::Current().Realtime() : 0;
}

}  // namespace engine
