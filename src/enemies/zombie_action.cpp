/*
 * Decides whether a body may perform a special action and starts it. An AI asks IsEligibleFor
 * first and calls PerformBy on the rule it picks; the rules hold no per-body state, so both
 * methods are const and work on the body passed in. ZombieAction wraps both steps of the base
 * rule, testing health before eligibility and telling the stage director after a successful start.
 */
#include "enemies/zombie_action.h"

#include "actors/actions/actor_action.h"
#include "enemies/stage_director.h"
#include "enemies/zombie_controller.h"
#include "engine/content/type_info.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"

namespace game {

void ActionRule::Describe(engine::TypeInfo<ActionRule>& type) {
    type.Field("UniqueTag", &ActionRule::UniqueTag);
    type.Field("Action", &ActionRule::Action);
    type.Field("AllowQueuing", &ActionRule::AllowQueuing);
    type.Field("MaxRepeats", &ActionRule::MaxRepeats);
    type.Field("frequency", &ActionRule::frequency);
    type.Field("needsVisibility", &ActionRule::needsVisibility);
    type.Field("NotifyStageDirector", &ActionRule::NotifyStageDirector);
    type.Field("TimeoutMin", &ActionRule::TimeoutMin);
    type.Field("RequiresMobility", &ActionRule::RequiresMobility);
    type.Field("RequiresTarget", &ActionRule::RequiresTarget);
    type.Field("RequiresTargetInRange", &ActionRule::RequiresTargetInRange);
    type.Field("RequiredRangeMin", &ActionRule::RequiredRangeMin);
    type.Field("RequiredRangeMax", &ActionRule::RequiredRangeMax);
    type.Field("PreparedEffects", &ActionRule::PreparedEffects);
}
ENGINE_REGISTER(ActionRule, engine::Asset);

void ZombieAction::Describe(engine::TypeInfo<ZombieAction>& type) {
    type.Field("RequiresHealthInRange", &ZombieAction::RequiresHealthInRange);
    type.Field("RequiredHealthPercentageMin", &ZombieAction::RequiredHealthPercentageMin);
    type.Field("RequiredHealthPercentageMax", &ZombieAction::RequiredHealthPercentageMax);
}
ENGINE_REGISTER(ZombieAction, ActionRule);
ENGINE_REGISTER(DroneAction, ActionRule);

// The tests are joined by "and", and the first failure ends them. Optional passes either way
// because it matches neither the Yes nor the No comparison. CustomCheck runs last, so an override
// can count on the other conditions already holding.
bool ActionRule::IsEligibleFor(const SteeredActor& body) const {
    if (RequiresMobility == RequirementMode::Yes && !body.IsMobile()) return false;
    if (RequiresMobility == RequirementMode::No && body.IsMobile()) return false;
    if (RequiresTarget == RequirementMode::No && body.HasTarget()) return false;
    if (RequiresTarget == RequirementMode::Yes) {
        const Actor* target = body.CurrentTarget.Get();
        if (!target) return false;
        // The range counts only when a target is required; under No or Optional it is ignored.
        // Both ends are included: with the default range of 0 to 5, a target 5 units away passes
        // and one at 5.1 fails.
        if (RequiresTargetInRange) {
            const float distance = glm::length(body.GroundPosition() - target->GroundPosition());
            if (distance < RequiredRangeMin || distance > RequiredRangeMax) return false;
        }
    }
    if (needsVisibility && !body.IsVisible()) return false;
    return CustomCheck(body);
}

// A null result means that nothing was started or queued. Callers depend on this: the AI counts a
// repeat and stamps the time only on true.
bool ActionRule::PerformBy(SteeredActor& body) const {
    return body.PerformAction(Action, false, true, AllowQueuing, true, 1) != nullptr;
}

bool ZombieAction::IsEligibleFor(const SteeredActor& body) const {
    if (RequiresHealthInRange) {
        const float health = body.HealthFraction();
        if (health < RequiredHealthPercentageMin || health > RequiredHealthPercentageMax) return false;
    }
    return ActionRule::IsEligibleFor(body);
}

// The director hears of an action only once it has started, so a refused one leaves no trace
// there. A body that is no ZombieController, or a game without a director, skips the notice but
// still returns true, since the action is running.
bool ZombieAction::PerformBy(SteeredActor& body) const {
    if (!ActionRule::PerformBy(body)) return false;
    auto* zombie = dynamic_cast<ZombieController*>(&body);
    if (NotifyStageDirector && zombie && zombie->GMgr)
        if (auto director = zombie->GMgr->Director())
            director->ZombieAction(UniqueTag, engine::Ref<ZombieController>(zombie));
    return true;
}

}  // namespace game
