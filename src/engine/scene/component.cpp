/*
 * Takes a component through its life, using a few flags so that repeated or misplaced transitions
 * do nothing. Create must come before Enable, which marks the component live and passes it to the
 * application for starting and updating; Disable ends the live state and Free ends the rest. Hooks
 * run through one guard that logs a standard exception, and the flags are set before the call, so
 * a throwing hook is not run again by the same transition.
 */
#include "engine/scene/component.h"

#include <fmt/format.h>
#include "engine/base/errors.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/routine.h"

namespace engine {

namespace {
/// Calls one hook of a component, logging what it throws.
template <typename F>
void Guarded(const Component& component, const char* hook, F&& call) {
    try {
        call();
    } catch (const std::exception& error) {
        LogException(error, fmt::format("{} of {}", hook, component.ClassName()));
    }
}
}  // namespace

Component::~Component() = default;

void Component::Describe(TypeInfo<Component>&) {}

Ref<Node> Component::GetNode() const {
    return Ref<Node>(node);
}

Node& Component::Owner() const {
    if (!node) throw NullReferenceError("the component stands on no node");
    return *node;
}

void Component::SetEnabled(bool enable) {
    if (enabled == enable) return;
    enabled = enable;
    if (!node || IsDestroying() || !node->ActiveInHierarchy()) return;
    // While creation is held only the flag changes; no hook runs from here.
    if (Application::Exists() && Application::Current().creationHolds > 0) return;
    if (enable) {
        Create();
        Enable();
    } else if (live) {
        Disable();
    }
}

bool Component::IsActiveAndEnabled() const {
    return live && !IsDestroying() && node && !node->IsDestroying();
}

RoutineHandle Component::StartRoutine(Routine routine) {
    return Application::Current().Routines().Start(std::move(routine), Ref<Component>(this));
}

void Component::StopAllRoutines() {
    if (Application::Exists()) Application::Current().Routines().StopOwnedBy(*this);
}

void Component::Create() {
    if (created || freed) return;
    created = true;
    Guarded(*this, "OnCreate", [this] { OnCreate(); });
}

void Component::Enable() {
    if (live || freed || IsDestroying() || !created) return;
    live = true;
    Guarded(*this, "OnEnable", [this] { OnEnable(); });
    // OnEnable may have disabled the component again, so live is tested once more before it is
    // listed.
    if (live && Application::Exists()) Application::Current().Listen(*this);
}

void Component::Disable() {
    if (!live) return;
    // Cleared before the hook, so a nested Disable returns at once and IsActiveAndEnabled is
    // already false inside OnDisable.
    live = false;
    Guarded(*this, "OnDisable", [this] { OnDisable(); });
}

void Component::Start() {
    if (started) return;
    started = true;
    Guarded(*this, "OnStart", [this] { OnStart(); });
}

void Component::Update() {
    Guarded(*this, "OnUpdate", [this] { OnUpdate(); });
}

void Component::LateUpdate() {
    Guarded(*this, "OnLateUpdate", [this] { OnLateUpdate(); });
}

void Component::Free() {
    if (freed) return;
    if (live) Disable();
    // From here Create and Enable refuse, so OnDestroy cannot revive the component.
    freed = true;
    // A component that never got OnCreate gets no OnDestroy either.
    if (created) Guarded(*this, "OnDestroy", [this] { OnDestroy(); });
    // Comes last, so that routines started by OnDisable or OnDestroy end too.
    StopAllRoutines();
}

ENGINE_REGISTER(Component, void);

}  // namespace engine
