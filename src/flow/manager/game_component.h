#pragma once
#include "engine/scene/component.h"

#include <initializer_list>
#include <string>
#include <typeindex>
#include <vector>

namespace engine {
template <typename T>
class TypeInfo;
}

namespace game {

class GameManager;
class GameRegistry;
class IUIElement;

/// The base of every behaviour of a playing scene. Its life is tied to the scene's
/// `GameManager` instead of to the engine's own hooks: it registers itself when it is created
/// (and stays disabled until then), gets its one-time set-up (`InternalAwake`) when the manager
/// decides, is updated each frame by the manager or the room generator (`InternalUpdate`) and is
/// torn down (`InternalDestroy`) when destroyed. Subclasses override the three `Internal`
/// operations, never the engine's `OnCreate`, `OnUpdate` or `OnDestroy`.
///
/// A class is registered with `ENGINE_REGISTER(Class, Base)` as every component; the component
/// kinds it needs before its set-up (only vital kinds wait for them) are declared in its .cpp with
/// `GAME_REQUIRES(Class, "CrowdControl", "RoomComponent")`: class names, inherited by subclasses.
class GameComponent : public engine::Component {
public:
    static void Describe(engine::TypeInfo<GameComponent>& type);

    /// True when the scene holds at most one component of this exact class; the manager then
    /// files it in its single-instance table. Every concrete class answers it.
    virtual bool SingleInstance() const = 0;
    /// Empty hooks that nothing invokes (kept from the original model).
    virtual void OnStageStart() {}
    virtual void OnStageEnd() {}
    virtual void OnGameOver() {}

    /// Runs the set-up unless it ran: an exception from `InternalAwake` is logged, and in every
    /// case the set-up counts as done and the enabled state is restored.
    void TriggerAwake();
    /// The per-frame entry of the manager and the room generator: awakes first when needed, then
    /// `InternalUpdate` unless the game is in its pre-start phase.
    void ForceUpdate();
    /// The destruction step, unless it ran (the manager's scene shutdown).
    void GMgr_TriggerDestroy();

    bool IsInternalAwakeDone() const { return internalAwakeDone; }
    bool IsDestroyDone() const { return destroyDone; }

private:
    // The flags first, beside the component's own: the manager's reference then starts a cache
    // line instead of straddling two.
    bool destroyDone = false;
    bool nativeAwakeDone = false;
    bool wasEnabled = true;
    bool internalAwakeDone = false;

public:
    /// The scene's manager found at creation, seen as the scene's registry; or empty.
    engine::Ref<GameRegistry> GMgr;
    /// The same manager whole, for its stage flow, run life and frame loop (game_manager.h).
    engine::Ref<GameManager> Manager() const;
    /// The component's animated interface element: on its own node, else on its first child.
    engine::Ref<engine::Component> UIComponent;
    /// `UIComponent` seen as an interface element, or nullptr.
    IUIElement* UI() const;

    /// The class names that this component's class and its bases require, without repeats.
    std::vector<std::string> RequiredGameComponents() const;
    /// Declares the requirements of one class (see GAME_REQUIRES).
    static void DeclareRequirements(std::type_index type, std::initializer_list<const char*> names);

protected:
    virtual void InternalAwake() {}
    virtual void InternalDestroy() {}
    virtual void InternalUpdate() {}

    /// Engine hooks: the creation and destruction steps. Subclasses do not override them.
    void OnCreate() override;
    void OnDestroy() override;

private:
    void NativeAwake();
    void DestroyStep();
};

/// Registers the requirements of a class at start-up; in the class's .cpp.
struct GameRequirements {
    GameRequirements(std::type_index type, std::initializer_list<const char*> names) {
        GameComponent::DeclareRequirements(type, names);
    }
};

}  // namespace game

#define GAME_REQUIRES_CONCAT_INNER(a, b) a##b
#define GAME_REQUIRES_CONCAT(a, b) GAME_REQUIRES_CONCAT_INNER(a, b)
/// In a class's .cpp: `GAME_REQUIRES(PlayerController, "RoomComponent", "BulletHell")`.
#define GAME_REQUIRES(T, ...)                                                             \
    static const ::game::GameRequirements GAME_REQUIRES_CONCAT(requirements_, __LINE__) { \
        typeid(T), {                                                                      \
            __VA_ARGS__                                                                   \
        }                                                                                 \
    }
