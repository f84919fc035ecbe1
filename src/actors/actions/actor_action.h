#pragma once
#include "engine/content/asset.h"
#include "engine/scene/component.h"
#include "engine/scene/object.h"
#include "flow/feedback/sound_effect.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class ImpulseDefinition;
template <typename T>
class TypeInfo;
}  // namespace engine

namespace game {

class Actor;
class EffectsContainer;
class GameManager;

/// Everything an actor does beyond walking and firing a held weapon: an unarmed blow, a dash, a
/// boss's slam. An action is an asset; an actor performs a private copy of it as its current
/// action, plays its animation state "ACTION_" + `AnimationName`, and hands it the cusps of that
/// animation, on which its hits land. A copy ends once, by running out its time, by completing
/// or by being interrupted, and lets go of its performer then.
class ActorAction : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<ActorAction>& type);

    /// Starts the action on its performer; only `Actor::PerformAction` calls it.
    bool Perform(const engine::Ref<GameManager>& gmgr, Actor& performer, float scale);
    /// One frame of a running action.
    void Update();
    void Complete();
    /// The animation's completion event.
    void SignalCompleted() { Complete(); }
    void Interrupt();
    void OverrideDuration(float time);

    /// A private copy of this asset, ready to perform.
    std::shared_ptr<ActorAction> Copy() const;

    virtual bool CanBeInterruptedByPerformer() const { return UserInterruptable; }
    virtual bool CanBeInterruptedByDamage() const { return true; }
    virtual bool AimingLayerActive() const { return UsingAimingLayer; }
    /// A cusp of the action's animation; overrides call the base first.
    virtual void OnAnimationCusp();
    virtual std::string GenerateInfoText() = 0;
    /// Prepares the particle pools the action will need.
    virtual void PrewarmEffects(EffectsContainer* effects) {}

    const std::string& Info();
    void RegenerateInfoText() { infoText = GenerateInfoText(); }
    bool IsTimed() const { return Duration > 0; }
    bool HasAnimation() const { return !AnimationName.empty(); }

    std::string Name;
    std::string Tag;
    bool PreventsMovement = false;
    bool StopOnDeath = true;
    bool NeedsTarget = false;
    float DefaultDuration = 0;
    std::string AnimationName;
    bool UserInterruptable = false;
    bool UsingAimingLayer = false;
    float SoundVolume = 1;
    std::shared_ptr<engine::ImpulseDefinition> cameraShakeDefinition;
    bool UseCustomTiming = false;
    SoundGroup PerformSound;
    float CuspVolume = 1;
    SoundGroup CuspSound;

    // The performed copy's state.
    float Duration = 0;
    float TimeRemaining = 0;
    bool IsActive = false;
    engine::Ref<Actor> Performer;
    engine::Ref<GameManager> GMgr;
    float Scale = 1;
    /// Cusps seen minus one: -1 after the start, 0 after the first cusp.
    int32_t TriggerID = -1;

protected:
    /// A preparation hook that the protocol never calls.
    virtual void InternalPrepare() {}
    /// The action's work at its start; false refuses the start.
    virtual bool InternalPerform(float scale) = 0;
    virtual void InternalInterrupt() {}
    virtual void InternalComplete() {}
    virtual void InternalUpdate() {}

    std::string infoText;

private:
    /// The performer of an instant action, kept for its animation start and stand-in cusp.
    engine::Ref<Actor> startingPerformer;
    friend class Actor;
};

/// Every action asset by its unique tag.
class ActorActionIndex : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<ActorActionIndex>& type);
    /// The index of the game's content ("data/actor-actions"), loaded on first use.
    static ActorActionIndex& Instance();

    /// The asset with that tag, or null. The map is built once; a repeated tag stops the build.
    std::shared_ptr<ActorAction> GetAction(std::string_view tag);

    std::vector<std::shared_ptr<ActorAction>> ActorActions;

private:
    bool mapBuilt = false;
    std::vector<std::pair<std::string, std::shared_ptr<ActorAction>>> map;
};

/// On an actor's animated model: its clips' events reach the actor through these handlers.
class ActionTriggerListener : public engine::Component {
public:
    static void Describe(engine::TypeInfo<ActionTriggerListener>& type);

    void ActionTrigger();
    void ActionCompleted();
    void AttackStartTrigger();
    void AttackEndTrigger();

    engine::Ref<Actor> target;
};

}  // namespace game
