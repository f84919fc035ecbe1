/*
 * Runs the life of an action from start to end. Perform resets the copy's state, lets the subclass
 * do its work through InternalPerform, then plays the sound and the animation; Update counts the
 * time down; Complete or Interrupt ends the action, has the performer check its action and lets go
 * of it. Subclasses fill in the Internal hooks, which run while the performer is still set. The
 * index finds action assets by tag, and the listener passes animation events on to the actor.
 */
#include "actors/actions/actor_action.h"
#include "flow/feedback/feedback.h"

#include "actors/core/actor.h"
#include "engine/base/log.h"
#include "engine/camera/impulse.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/time.h"
#include "flow/manager/game_manager.h"

#include <algorithm>

namespace game {

// Only the settings of the asset are registered. Duration, TimeRemaining, TriggerID and the rest
// of the running state are left out, because Perform sets them anew.
void ActorAction::Describe(engine::TypeInfo<ActorAction>& type) {
    type.Field("Name", &ActorAction::Name);
    type.Field("Tag", &ActorAction::Tag);
    type.Field("PreventsMovement", &ActorAction::PreventsMovement);
    type.Field("StopOnDeath", &ActorAction::StopOnDeath);
    type.Field("NeedsTarget", &ActorAction::NeedsTarget);
    type.Field("DefaultDuration", &ActorAction::DefaultDuration);
    type.Field("AnimationName", &ActorAction::AnimationName);
    type.Field("UserInterruptable", &ActorAction::UserInterruptable);
    type.Field("UsingAimingLayer", &ActorAction::UsingAimingLayer);
    type.Field("SoundVolume", &ActorAction::SoundVolume);
    type.Field("cameraShakeDefinition", &ActorAction::cameraShakeDefinition);
    type.Field("UseCustomTiming", &ActorAction::UseCustomTiming);
    type.Field("PerformSound", &ActorAction::PerformSound);
    type.Field("CuspVolume", &ActorAction::CuspVolume);
    type.Field("CuspSound", &ActorAction::CuspSound);
}

// The durations are reset before InternalPerform, so that a subclass can replace them there with
// OverrideDuration. A missing target refuses the start before the action turns active.
bool ActorAction::Perform(const engine::Ref<GameManager>& gmgr, Actor& performer, float scale) {
    GMgr = gmgr;
    Performer = &performer;
    Scale = scale;
    Duration = DefaultDuration;
    TimeRemaining = DefaultDuration;
    TriggerID = -1;
    if (NeedsTarget && !performer.HasTarget()) return false;
    IsActive = true;
    // An instant action ends inside this call; its animation and stand-in cusp still need the
    // performer it started with.
    startingPerformer = &performer;
    const bool started = InternalPerform(scale);
    if (!started) {
        startingPerformer = nullptr;
        return false;
    }
    if (!PerformSound.clips.empty())
        Feedback::Of(GMgr).Play(&PerformSound, performer.GroundPosition(), SoundVolume);
    // Without a duration there is nothing for Update to count down, so the action ends here, and
    // Complete clears Performer before the animation is started.
    if (Duration <= 0) Complete();
    if (!AnimationName.empty()) {
        if (Actor* actor = startingPerformer.Get(); actor && !actor->PlayActionAnimation(AnimationName)) {
            // With no animation to send a cusp, one is raised by hand. An instant action has
            // already lost its Performer, so it is lent back for the cusp and taken away again
            // afterwards.
            const engine::Ref<Actor> held = Performer;
            if (!Performer) Performer = actor;
            TriggerID = 0;
            OnAnimationCusp();
            if (!IsActive) Performer = held;
        }
    }
    startingPerformer = nullptr;
    return true;
}

// An untimed action skips the countdown and runs until Complete or Interrupt is called. On the
// frame the time runs out, InternalUpdate is no longer called.
void ActorAction::Update() {
    if (!IsActive) return;
    if (Duration > 0) {
        TimeRemaining -= engine::Time::Delta();
        if (TimeRemaining <= 0) {
            Complete();
            return;
        }
    }
    InternalUpdate();
}

void ActorAction::Complete() {
    if (!IsActive) return;
    // Keeps this copy alive to the end of the method, even if CheckAction drops the last other
    // reference to it.
    const auto self = std::static_pointer_cast<ActorAction>(shared_from_this());
    // Runs with IsActive still true and Performer still set. An override must not call Complete or
    // Interrupt from here, since their guard would let it in again.
    InternalComplete();
    IsActive = false;
    if (Actor* performer = Performer.Get()) performer->CheckAction();
    Performer = nullptr;
}

// Follows the same order as Complete, with its own hook, so a subclass can tell being cut short
// from finishing.
void ActorAction::Interrupt() {
    if (!IsActive) return;
    const auto self = std::static_pointer_cast<ActorAction>(shared_from_this());
    InternalInterrupt();
    IsActive = false;
    if (Actor* performer = Performer.Get()) performer->CheckAction();
    Performer = nullptr;
}

// Restarts the countdown from the full time; time already spent is not subtracted.
void ActorAction::OverrideDuration(float time) {
    Duration = time;
    TimeRemaining = time;
}

std::shared_ptr<ActorAction> ActorAction::Copy() const {
    return std::static_pointer_cast<ActorAction>(Clone());
}

// Counts before anything else, so an override that calls the base first reads 0 on the first
// animation cusp and 1 on the second. The count goes up even when there is no sound or no
// performer.
void ActorAction::OnAnimationCusp() {
    ++TriggerID;
    if (CuspSound.clips.empty()) return;
    const Actor* performer = Performer.Get();
    if (performer) Feedback::Of(GMgr).Play(&CuspSound, performer->GroundPosition(), CuspVolume);
}

// The text is built once and kept. After a change to the values it describes, RegenerateInfoText
// has to be called.
const std::string& ActorAction::Info() {
    if (infoText.empty()) infoText = GenerateInfoText();
    return infoText;
}

void ActorActionIndex::Describe(engine::TypeInfo<ActorActionIndex>& type) {
    type.Field("ActorActions", &ActorActionIndex::ActorActions);
}

namespace {
constexpr const char* ActionsFile = "data/actor-actions";
// Read by the start and the check, before any run needs it.
[[maybe_unused]] const bool kReadActions = engine::FixedContent::Add<ActorActionIndex>(ActionsFile);
}  // namespace

ActorActionIndex& ActorActionIndex::Instance() {
    struct Slot {
        std::shared_ptr<ActorActionIndex> index;
    };
    Slot& slot = engine::AppStatic<Slot>();
    if (!slot.index) slot.index = engine::Content::Load<ActorActionIndex>(ActionsFile);
    return *slot.index;
}

std::shared_ptr<ActorAction> ActorActionIndex::GetAction(std::string_view tag) {
    if (!mapBuilt) {
        // Set before the loop, so the build runs once even when it stops early; later changes to
        // ActorActions are not picked up.
        mapBuilt = true;
        for (const auto& action : ActorActions) {
            if (!action) continue;
            const bool taken =
                std::ranges::any_of(map, [&](const auto& entry) { return entry.first == action->Tag; });
            // With the tags a, b, a, c the map holds a and b: the second a ends the build, and c
            // is not found.
            if (taken) {
                engine::LogError("[ACTION] Two actions share the tag '{}'; the index stops there.",
                                 action->Tag);
                break;
            }
            map.emplace_back(action->Tag, action);
        }
    }
    for (const auto& [key, action] : map)
        if (key == tag) return action;
    return nullptr;
}

void ActionTriggerListener::Describe(engine::TypeInfo<ActionTriggerListener>& type) {
    type.Field("target", &ActionTriggerListener::target).Required();
    type.Handler("ActionTrigger", &ActionTriggerListener::ActionTrigger);
    type.Handler("ActionCompleted", &ActionTriggerListener::ActionCompleted);
    type.Handler("AttackStartTrigger", &ActionTriggerListener::AttackStartTrigger);
    type.Handler("AttackEndTrigger", &ActionTriggerListener::AttackEndTrigger);
}

// An event that arrives when the target is gone is dropped, here and in the three handlers below.
void ActionTriggerListener::ActionTrigger() {
    if (Actor* actor = target.Get()) actor->ActionAnimationTrigger();
}

void ActionTriggerListener::ActionCompleted() {
    if (Actor* actor = target.Get()) actor->ActionCompletedTrigger();
}

void ActionTriggerListener::AttackStartTrigger() {
    if (Actor* actor = target.Get()) actor->AttackStartTrigger();
}

void ActionTriggerListener::AttackEndTrigger() {
    if (Actor* actor = target.Get()) actor->AttackEndTrigger();
}

ENGINE_REGISTER(ActorAction, engine::Asset);
ENGINE_REGISTER(ActorActionIndex, engine::Asset);
ENGINE_REGISTER(ActionTriggerListener, engine::Component);

}  // namespace game
