/*
 * Heals the performer as the action starts and leaves only the camera shake to the cusp.
 */
#include "actors/actions/heal_action.h"
#include "flow/feedback/feedback.h"

#include "actors/core/actor.h"
#include "engine/base/numeric.h"
#include "engine/content/type_info.h"
#include "flow/manager/game_manager.h"

namespace game {

void HealAction::Describe(engine::TypeInfo<HealAction>& type) {
    type.Field("health", &HealAction::health);
    type.Field("overtime", &HealAction::overtime);
    type.Field("screenShake", &HealAction::screenShake);
}

std::string HealAction::GenerateInfoText() {
    return "Heals " + std::to_string(health) + " HP";
}

// Refusing makes Perform return before the sound and the animation. At scale 1.5 a health of 20
// heals 30.
bool HealAction::InternalPerform(float scale) {
    Actor* performer = Performer.Get();
    if (!performer || performer->Health >= performer->MaxHealth()) return false;
    performer->Heal(engine::RoundToInt(static_cast<float>(health) * scale), overtime, true);
    return true;
}

// Needs GMgr but not Performer, which an instant action has already let go of.
void HealAction::OnAnimationCusp() {
    ActorAction::OnAnimationCusp();
    if (Tag != "medkit" || !GMgr) return;
    Feedback::Of(GMgr).Shake(screenShake);
}

ENGINE_REGISTER(HealAction, ActorAction);

}  // namespace game
