#include "enemies/zombie_action.h"

#include "actors/actions/actor_action.h"
#include "enemies/stage_director.h"
#include "enemies/zombie_controller.h"
#include "engine/content/type_info.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"

namespace game {

void ZombieAction::Describe(engine::TypeInfo<ZombieAction>& type) {
    type.Field("UniqueTag", &ZombieAction::UniqueTag);
    type.Field("Action", &ZombieAction::Action);
    type.Field("AllowQueuing", &ZombieAction::AllowQueuing);
    type.Field("MaxRepeats", &ZombieAction::MaxRepeats);
    type.Field("frequency", &ZombieAction::frequency);
    type.Field("needsVisibility", &ZombieAction::needsVisibility);
    type.Field("NotifyStageDirector", &ZombieAction::NotifyStageDirector);
    type.Field("TimeoutMin", &ZombieAction::TimeoutMin);
    type.Field("RequiresMobility", &ZombieAction::RequiresMobility);
    type.Field("RequiresTarget", &ZombieAction::RequiresTarget);
    type.Field("RequiresTargetInRange", &ZombieAction::RequiresTargetInRange);
    type.Field("RequiredRangeMin", &ZombieAction::RequiredRangeMin);
    type.Field("RequiredRangeMax", &ZombieAction::RequiredRangeMax);
    type.Field("RequiresHealthInRange", &ZombieAction::RequiresHealthInRange);
    type.Field("RequiredHealthPercentageMin", &ZombieAction::RequiredHealthPercentageMin);
    type.Field("RequiredHealthPercentageMax", &ZombieAction::RequiredHealthPercentageMax);
    type.Field("PreparedEffects", &ZombieAction::PreparedEffects);
}
ENGINE_REGISTER(ZombieAction, engine::Asset);

bool ZombieAction::IsEligibleFor(const ZombieController& zombie) const {
    if (RequiresMobility == RequirementMode::Yes && !zombie.IsMobile()) return false;
    if (RequiresMobility == RequirementMode::No && zombie.IsMobile()) return false;
    if (RequiresTarget == RequirementMode::No && zombie.HasTarget()) return false;
    if (RequiresTarget == RequirementMode::Yes) {
        const Actor* target = zombie.CurrentTarget.Get();
        if (!target) return false;
        if (RequiresTargetInRange) {
            const float distance = glm::length(zombie.GroundPosition() - target->GroundPosition());
            if (distance < RequiredRangeMin || distance > RequiredRangeMax) return false;
        }
    }
    if (RequiresHealthInRange) {
        const float health = zombie.HealthFraction();
        if (health < RequiredHealthPercentageMin || health > RequiredHealthPercentageMax) return false;
    }
    if (needsVisibility && !zombie.IsVisible()) return false;
    return CustomCheck(zombie);
}

bool ZombieAction::PerformBy(ZombieController& zombie) const {
    if (!zombie.PerformAction(Action, false, true, AllowQueuing, true, 1)) return false;
    if (NotifyStageDirector && zombie.GMgr)
        if (auto director = zombie.GMgr->Director())
            director->ZombieAction(UniqueTag, engine::Ref<ZombieController>(&zombie));
    return true;
}

}  // namespace game
