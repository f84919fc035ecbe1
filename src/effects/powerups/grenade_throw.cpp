/*
 * Throws a grenade along an arc and deals area damage where it comes down. InternalPerform fixes
 * the landing point and stretches the action to the fuse time; completion and interruption both
 * lead to Burst, which works from that stored point. The burst flag lets only the first of those
 * endings take effect.
 */
#include "effects/powerups/grenade_throw.h"
#include "flow/feedback/feedback.h"

#include "actors/core/actor.h"
#include "enemies/crowd_control.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/tween.h"
#include "flow/manager/game_manager.h"

#include <fmt/format.h>

namespace game {

void GrenadeThrow::Describe(engine::TypeInfo<GrenadeThrow>& type) {
    type.Field("damage", &GrenadeThrow::damage);
    type.Field("radius", &GrenadeThrow::radius).NonZero();
    type.Field("throwRange", &GrenadeThrow::throwRange);
    type.Field("blindRange", &GrenadeThrow::blindRange);
    type.Field("fuseSeconds", &GrenadeThrow::fuseSeconds).NonZero();
    type.Field("arcHeight", &GrenadeThrow::arcHeight);
    type.Field("pushForce", &GrenadeThrow::pushForce);
    type.Field("falloff", &GrenadeThrow::falloff);
    type.Field("grenade", &GrenadeThrow::grenade);
    type.Field("burstSound", &GrenadeThrow::burstSound);
}

std::string GrenadeThrow::GenerateInfoText() {
    return fmt::format("Throws a grenade that deals {} in {} m", damage.ToString(), radius);
}

bool GrenadeThrow::InternalPerform(float scale) {
    Actor* performer = Performer.Get();
    if (!performer) return false;
    // This alters the member itself, so Burst later hands on the already scaled block.
    damage.Scale(scale);
    const glm::vec3 from = performer->GroundPosition();
    Actor* target = performer->CurrentTarget.Get();
    // The limit is inclusive: with a throwRange of 9, a target at exactly 9 is hit, while one at
    // 9.1 makes the throw fall back to blindRange ahead. The point is copied now, so a target that
    // moves during the flight is not followed.
    if (target && glm::distance(target->GroundPosition(), from) <= throwRange) {
        landing = target->GroundPosition();
    } else {
        glm::vec3 forward = performer->Owner().Forward();
        // Dropping the height keeps the throw level. A performer facing straight up or down leaves
        // a zero vector, which cannot be normalized, so +Z stands in for it.
        forward.y = 0;
        landing = from + (glm::dot(forward, forward) > 0 ? glm::normalize(forward) : glm::vec3(0, 0, 1)) *
                             blindRange;
    }
    OverrideDuration(fuseSeconds);
    if (grenade) {
        flying = engine::Instantiate(*grenade, from + glm::vec3(0, 1.2f, 0), glm::quat(1, 0, 0, 0));
        // The jump lasts as long as the action, so an uninterrupted grenade comes down as Burst
        // runs.
        engine::Tweens::LocalJump(flying, landing, arcHeight, 1, fuseSeconds);
    }
    return true;
}

void GrenadeThrow::Burst() {
    if (burst) return;
    burst = true;
    if (flying) engine::Destroy(flying);
    Actor* thrower = Performer.Get();
    GameManager* manager = GMgr.Get();
    CrowdControl* crowd = manager ? manager->Crowd<CrowdControl>().Get() : nullptr;
    // The show comes before the crowd check, so a lacking CrowdControl costs only the damage. With
    // a radius of 3.5 the scorch gets 1.75 and the chunks about 1.17.
    if (manager) {
        Feedback& view = manager->View();
        view.Play(&burstSound, landing, 1);
        view.Scorch(landing, radius / 2);
        view.Chunks(landing, radius / 3, 14);
    }
    if (!crowd) return;
    // The thrower may be gone by now; the explosion then counts for Team::Good and has no source
    // actor.
    crowd->Explosion(landing, radius, damage, DamageOrigin::Powerup, Tag, pushForce, falloff,
                     thrower ? thrower->GetTeam() : Team::Good, thrower, nullptr, true, false,
                     cameraShakeDefinition);
}

ENGINE_REGISTER(GrenadeThrow, ActorAction);

}  // namespace game
