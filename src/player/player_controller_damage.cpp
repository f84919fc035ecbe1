// What the player's character does when it is hit, dies, comes back or gains a level: the camera
// shakes, the run counts the damage, and a level-up flashes, pops up and rings.
#include "flow/feedback/feedback.h"
#include "player/player_controller.h"

#include "core/util.h"
#include "engine/base/numeric.h"
#include "flow/feedback/pooled_particle_effect.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "flow/session/play_session.h"

#include <algorithm>

namespace game {

// Hits, death and resurrection.

int32_t PlayerController::PostprocessDamage(int32_t pts, Actor*, Actor*, Team, bool, DamageSource,
                                            DamageOrigin, const std::string&) {
    // The softening below holds only for a session with IsTooYoungToDie set; otherwise the points
    // pass unchanged.
    if (!Session() || !Session()->IsTooYoungToDie) return pts;
    // A hit that leaves health above the threshold taken from the current Health, not the maximum,
    // costs its full points.
    if (Health - pts > Util::CeilPercent(Health, 70)) return pts;
    if (pts >= Health) return 0;
    // The lower the health, the less a hit costs: at half health, with Health 50, 40 points become
    // 20. The cap of Health - 1 leaves at least one point.
    return std::min(engine::ToInt32(HealthFraction() * static_cast<float>(pts)), Health - 1);
}

void PlayerController::HandleHit(glm::vec3 position, glm::vec3 direction, Actor* shooter, Actor* target,
                                 int32_t damage, DamageType type, DamageSource source, DamageOrigin origin) {
    Actor::HandleHit(position, direction, shooter, target, damage, type, source, origin);
    if (shooter && GMgr) GMgr->View().Shake(shooter->cameraShakeDefinition);
    // Without a shooter, the damage is booked under the name of its origin, so it still reaches
    // the stage's count.
    if (Session())
        Session()->RegisterStageDamageDealt(
            shooter ? shooter->BaseTag : std::string(DamageOriginName(origin)), damage);
}

void PlayerController::HandleDeath() {
    ClearHealthQueues();
    PlayDeathAnimation();
    aimingWeight = 0;
    SetTarget(nullptr);
    HideAbilityTip();
}

void PlayerController::InternalResurrect() {
    // UpdateTargeting counts this delay down: the revive burst goes off once 0.75 is left, and
    // targets are sought again at zero.
    targetingDelay = 1.5f;
    resurrectionDelay = true;
    _countAbility = 0;
}

void PlayerController::NotifyLevelUp() {
    FlashColor({1, 235.0f / 255, 4.0f / 255, 1}, 2);
    if (GMgr) {
        GMgr->View().ShowPopup(PopupKind::LevelUp, TargetingCenter, 0);
        if (auto effects = GMgr->GetGameComponent<EffectsContainer>())
            effects->SpawnAt("LevelUpEffect", GetNode(), glm::vec3(0), false);
        GMgr->View().Shake(0.3f);
        if (!levelUpSound.clips.empty()) GMgr->View().Play(&levelUpSound, GroundPosition(), 1);
    }
}

}  // namespace game
