#pragma once
#include "engine/scene/object.h"

#include <memory>
#include <vector>

namespace engine {

class Node;
class Routine;
class RoutineHandle;
template <typename T>
class TypeInfo;

/// A behaviour on a node. The engine calls its hooks, catching and logging whatever they throw:
/// `OnCreate` once, when it first stands on an active node; `OnEnable` and `OnDisable` as it
/// becomes active and enabled or stops being so; `OnStart` before its first update; `OnUpdate` and
/// `OnLateUpdate` each frame while active and enabled; `OnDestroy` when it is freed.
class Component : public Object {
public:
    ~Component() override;
    static void Describe(TypeInfo<Component>& type);

    Ref<Node> GetNode() const;
    Node& Owner() const;
    /// The node it stands on, or null: for the engine's loops over many components.
    Node* OwnerOrNull() const { return node; }
    bool Enabled() const { return enabled; }
    void SetEnabled(bool enable);
    bool IsActiveAndEnabled() const;
    bool IsCreated() const { return created; }
    bool IsStarted() const { return started; }

    /// Starts a routine owned by this component: it runs at once up to its first wait, goes on
    /// while the component is disabled, and ends with the component.
    RoutineHandle StartRoutine(Routine routine);
    /// Stops every routine of this component, also from inside one of them.
    void StopAllRoutines();

protected:
    virtual void OnCreate() {}
    virtual void OnEnable() {}
    virtual void OnDisable() {}
    virtual void OnStart() {}
    /// The base does nothing and tells the frame to stop calling it.
    virtual void OnUpdate() { updates = false; }
    virtual void OnLateUpdate() { lateUpdates = false; }
    virtual void OnDestroy() {}

private:
    friend class Node;
    friend class Application;
    friend class TemplateCopier;
    void Create();
    void Enable();
    void Disable();
    void Start();
    void Update();
    void LateUpdate();
    void Free();

    Node* node = nullptr;
    bool enabled = true;
    bool created = false;
    bool live = false;  ///< OnEnable ran and OnDisable did not since
    bool started = false;
    bool updates = true;
    bool lateUpdates = true;
    bool freed = false;
    bool listedUpdate = false;
    bool listedLateUpdate = false;
    bool queuedStart = false;
};

}  // namespace engine
