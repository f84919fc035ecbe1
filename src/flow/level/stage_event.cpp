/*
 * Decides from the account's stored record whether a stage event may be shown again, and passes
 * the player's leaving on to the event's kind.
 */
#include "flow/level/stage_event.h"

#include "account/progress/user_events.h"
#include "account/user_account.h"
#include "engine/base/date_time.h"
#include "engine/base/log.h"
#include "engine/content/type_info.h"

namespace game {

void AStageEvent::Describe(engine::TypeInfo<AStageEvent>& type) {
    type.Field("uniqueTag", &AStageEvent::uniqueTag);
    type.Field("maxShowings", &AStageEvent::maxShowings);
    type.Field("showDelay", &AStageEvent::showDelay);
}

bool AStageEvent::CheckLimitations(UserAccount& account) const {
    const UserLimitedEvent* record = account.GetLimitedEvent(uniqueTag);
    // No record under this tag leaves nothing to count against, so neither limit applies.
    if (!record) return true;
    if (maxShowings > 0 && record->showings >= maxShowings) {
        engine::LogInfo("GAME EVENT: Max showings reached");
        return false;
    }
    // The comparison is strict: with showDelay 30, an event shown 12 minutes ago is refused and
    // one shown exactly 30 minutes ago passes.
    if (showDelay > 0 && (engine::DateTime::UtcNow() - record->lastTimeShown).TotalMinutes() < showDelay) {
        engine::LogInfo("GAME EVENT: Under show delay");
        return false;
    }
    return true;
}

void AStageEvent::NotifyStageExit() {
    InternalStageExit();
    if (!IsRunning) return;
    for (const auto& objective : Objectives)
        if (objective && objective->CurrentState != StageObjective::State::Success)
            objective->NotifyStageExit();
    IsRunning = false;
}

ENGINE_REGISTER(AStageEvent, engine::Component);

}  // namespace game
