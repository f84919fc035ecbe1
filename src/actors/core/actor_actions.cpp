// The performer's side of actions: starting, queueing and animating them, and passing the
// model's clip events on.
#include "actors/actions/actor_action.h"
#include "actors/core/actor.h"
#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/physics/layers.h"
#include "engine/scene/node.h"
#include "engine/scene/routine.h"
#include "player/weapons/weapon_controller.h"

namespace game {

namespace {

// Starts, queues and ends the actor's actions through one shared slot, CurrentAction.
// PerformAction fills the slot or queues the request, CheckAction empties it once the action goes
// inactive, and the trigger methods pass clip events to whatever holds it, or to the weapon.
// LayerAfter, started by ChangeTempLayer, tests its node only after the wait, since the node may
// be gone by then.
engine::Routine LayerAfter(engine::Ref<engine::Node> node, int layer, float seconds) {
    co_await engine::Seconds(seconds);
    if (node) node->layer = layer;
}

}  // namespace

// The name is resolved at once but the layer is set once, after the delay. An unknown name gives a
// negative index and starts no routine.
void Actor::ChangeTempLayer(const std::string& layerName, float seconds) {
    const int layer = engine::PhysicsLayers::Table().IndexOf(layerName);
    if (layer < 0) return;
    StartRoutine(LayerAfter(GetNode(), layer, seconds));
}

// A non-null result means started or queued, so callers can't take it as proof that the action is
// running. Null means refused, or that Perform failed.
std::shared_ptr<ActorAction> Actor::PerformAction(const std::shared_ptr<ActorAction>& action,
                                                  bool userInitiated, bool allowCancelling,
                                                  bool allowQueueing, bool instantiate, float scale) {
    if (!action) {
        engine::LogError("Attempting to perform a null action!");
        return nullptr;
    }
    // The actor's own three attacks are performed as the shared instance even when instantiate is
    // set.
    const bool own = action == natUnarmedMelee || action == natUnarmedRanged || action == natWeaponFire;
    const std::shared_ptr<ActorAction> chosen = instantiate && !own ? action->Copy() : action;
    auto queueOrRefuse = [&]() -> std::shared_ptr<ActorAction> {
        if (!allowQueueing) return nullptr;
        // The two queues are parallel: entry i of one belongs to entry i of the other, so they
        // must grow and shrink together.
        actionQueue.push_back(chosen);
        actionScaleQueue.push_back(scale);
        return chosen;
    };
    if (!effectsAllowActions) return queueOrRefuse();
    if (CurrentAction) {
        // A user request needs both allowCancelling and a UserInterruptable action; other requests
        // need only allowCancelling.
        const bool cancel = allowCancelling && (!userInitiated || CurrentAction->UserInterruptable);
        if (!cancel) return queueOrRefuse();
        // The local pointer keeps the action alive if Interrupt leads to CurrentAction being
        // cleared.
        const std::shared_ptr<ActorAction> running = CurrentAction;
        running->Interrupt();
        CurrentAction = nullptr;
    }
    // Set before Perform, so code that Perform reaches already sees this action as the current
    // one.
    CurrentAction = chosen;
    if (chosen->Perform(Manager(), *this, scale)) {
        actionlessTime = 0;
        lastPerformedAction = chosen;
        return chosen;
    }
    // Clears the slot only if it still holds this action; Perform may have put another one there.
    if (CurrentAction == chosen) CurrentAction = nullptr;
    return nullptr;
}

bool Actor::PlayActionAnimation(const std::string& animationName) {
    const std::string state = "ACTION_" + animationName;
    if (modelAnimator && modelAnimator->HasState(0, state)) {
        modelAnimator->Rebind();
        // Comes after Rebind so that the stats go to the freshly bound animator.
        UpdateAnimatorStats();
        modelAnimator->CrossFade(state, animationName == "Ability" ? 0.0f : 0.1f, 0, 0);
        return true;
    }
    engine::LogError("[ACTION] There's no animation named 'ACTION_{}' for character {}!", animationName,
                     Owner().name);
    return false;
}

void Actor::CheckAction() {
    if (CurrentAction && !CurrentAction->IsActive) CurrentAction = nullptr;
}

void Actor::ActionAnimationTrigger() {
    // The copied pointer holds the action through the call, even if the handler empties
    // CurrentAction.
    if (const std::shared_ptr<ActorAction> action = CurrentAction) action->OnAnimationCusp();
}

void Actor::ActionCompletedTrigger() {
    if (const std::shared_ptr<ActorAction> action = CurrentAction) action->SignalCompleted();
}

void Actor::AttackStartTrigger() {
    if (weapon) weapon->OnAnimationStartTrigger();
}

void Actor::AttackEndTrigger() {
    if (weapon) weapon->OnAnimationEndTrigger();
}

}  // namespace game
