/*
 * Runs a level object's actions at set moments of a stage event's objectives. After waking, the
 * helper stays disabled until NotifyEventStarted binds it to an event; from then on InternalUpdate
 * compares each action that has not fired with the state or time of its objective. Fire marks the
 * action and starts a routine that waits out the delay and makes the calls. The flags in triggered
 * run parallel to actions.
 */
#include "enemies/events/event_helper.h"

#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/scene/routine.h"
#include "flow/level/stage_event.h"

namespace game {

void EventAction::Describe(engine::TypeInfo<EventAction>& type) {
    type.Field("objectiveTag", &EventAction::objectiveTag);
    type.Field("relation", &EventAction::relation);
    type.Field("seconds", &EventAction::seconds);
    type.Field("eventTrigger", &EventAction::eventTrigger);
}

void EventHelper::Describe(engine::TypeInfo<EventHelper>& type) {
    type.Field("helperTag", &EventHelper::helperTag);
    type.Field("actions", &EventHelper::actions);
}

void EventHelper::InternalAwake() {
    WorldComponent::InternalAwake();
    triggered.assign(actions.size(), false);
    SetEnabled(false);
}

void EventHelper::NotifyEventStarted(AStageEvent& ev) {
    myEvent = engine::Ref<AStageEvent>(&ev);
    SetEnabled(true);
    // Resizing keeps the flags already set, so an action that has fired is not fired again by
    // another start.
    triggered.resize(actions.size(), false);
    for (size_t i = 0; i < actions.size(); ++i) {
        if (triggered[i]) continue;
        const StageObjective* objective = ev.FindObjective(actions[i].objectiveTag);
        // An objective that is already ongoing is handled at once; one that is missing or not yet
        // ongoing is looked at again in InternalUpdate.
        if (objective && actions[i].relation == EventRelation::AfterStart &&
            objective->CurrentState == StageObjective::State::Ongoing)
            Fire(i, actions[i].seconds);
    }
}

void EventHelper::InternalUpdate() {
    WorldComponent::InternalUpdate();
    if (!myEvent) return;
    triggered.resize(actions.size(), false);
    for (size_t i = 0; i < actions.size(); ++i) {
        if (triggered[i]) continue;
        const StageObjective* objective = myEvent->FindObjective(actions[i].objectiveTag);
        if (!objective) continue;
        const auto state = objective->CurrentState;
        switch (actions[i].relation) {
            case EventRelation::AfterStart:
                if (state == StageObjective::State::Ongoing) Fire(i, actions[i].seconds);
                break;
            case EventRelation::BeforeEnd:
                // Here seconds is a threshold and not a delay: with 10, the action fires without
                // further waiting once 10 or less remain.
                if (objective->TimeRemaining <= actions[i].seconds) Fire(i, 0);
                break;
            case EventRelation::OnSuccess:
                if (state == StageObjective::State::Success) Fire(i, actions[i].seconds);
                break;
            case EventRelation::OnFail:
                if (state == StageObjective::State::Fail) Fire(i, actions[i].seconds);
                break;
        }
    }
}

void EventHelper::Fire(size_t index, float delay) {
    // Marked before the wait begins, because updates go on during the delay and would otherwise
    // start the routine again each time.
    triggered[index] = true;
    StartRoutine(WaitAndActivate(delay, index));
}

engine::Routine EventHelper::WaitAndActivate(float delay, size_t index) {
    if (delay > 0) co_await engine::Seconds(delay);
    // The index is tested after the wait, as actions is a public list and may have become shorter
    // meanwhile.
    if (index < actions.size() && !actions[index].eventTrigger.Empty()) actions[index].eventTrigger.Invoke();
}

ENGINE_REGISTER(EventHelper, WorldComponent);
ENGINE_NOT_IN_THIS_GAME(EventHelper,
                        "the stage events do their own work on their tiles (railings, spawners, gates, "
                        "rewards): no level object waits on the moments of an event's objectives");

}  // namespace game
