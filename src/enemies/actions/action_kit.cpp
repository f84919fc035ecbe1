/*
 * Gives the enemies' actions their shared vector steps, random draws, sounds, shakes, spawn test
 * and hand lightning. The functions keep no state, so they can be called in any order. Directions
 * too short to normalise come back as zero, and feedback calls with no manager do nothing, so
 * callers need not test for either first.
 */
#include "enemies/actions/action_kit.h"

#include "actors/core/actor.h"
#include "core/physics_layers.h"
#include "core/random/util_random.h"
#include "engine/base/random.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "flow/feedback/feedback.h"
#include "flow/manager/game_manager.h"

namespace game::action_kit {

glm::vec3 NormalizedOrZero(glm::vec3 direction) {
    const float length = glm::length(direction);
    return length <= 1e-5f ? glm::vec3(0) : direction / length;
}

glm::vec3 Flat(glm::vec3 direction) {
    direction.y = 0;
    return NormalizedOrZero(direction);
}

glm::vec3 GroundDirection(const Actor& from, const Actor& to) {
    return Flat(to.GroundPosition() - from.GroundPosition());
}

glm::vec3 InOwnAxes(const Actor& actor, glm::vec3 local) {
    // Only the axes are used, not the node's position, so this suits directions and offsets alike:
    // local (1, 0, 2) gives right plus twice forward.
    const engine::Node& node = actor.Owner();
    return node.Right() * local.x + node.Up() * local.y + node.Forward() * local.z;
}

glm::vec3 InsideUnitSphere() {
    auto& random = Util::EngineRandom();
    // Draws from the cube around the sphere until a point falls inside, which keeps the spread
    // even. About half the draws pass, so the number of random values used varies.
    for (;;) {
        const glm::vec3 point(random.Range(-1.0f, 1.0f), random.Range(-1.0f, 1.0f),
                              random.Range(-1.0f, 1.0f));
        if (glm::dot(point, point) <= 1) return point;
    }
}

void Play(const engine::Ref<GameManager>& gmgr, const SoundGroup& sound, glm::vec3 at, float volume) {
    if (sound.clips.empty() || !gmgr) return;
    Feedback::Of(gmgr).Play(&sound, at, volume);
}

void Play(const engine::Ref<GameManager>& gmgr, const std::vector<std::shared_ptr<engine::AudioClip>>& clips,
          glm::vec3 at, float volume) {
    if (clips.empty() || !gmgr) return;
    Feedback::Of(gmgr).Play(clips, at, volume);
}

void Shake(const engine::Ref<GameManager>& gmgr, float amount) {
    if (amount > 0 && gmgr) Feedback::Of(gmgr).Shake(amount);
}

bool IsFreeSpot(glm::vec3 spot) {
    // The sphere spans 0.1 to 0.9 above the spot, so a floor at the spot's own height does not
    // count as a blocker.
    return !engine::Physics::CheckSphere(spot + glm::vec3(0, 0.5f, 0), 0.4f,
                                         RuntimeConstants::Layers().ActorSpawnCheck);
}

void ChargeLightning(const engine::Ref<GameManager>& gmgr, Actor& performer, float seconds) {
    if (!gmgr || !gmgr->ArcPool) return;
    const glm::vec3 ground = performer.GroundPosition();
    const glm::vec3 right = performer.Owner().Right();
    if (const auto hand = performer.GetMarker(Actor::AttachmentMarker::LeftHand))
        for (int32_t i = Util::EngineRange(1, 4); i > 0; --i) {
            const glm::vec3 w = action_kit::InsideUnitSphere();
            gmgr->ArcPool->Bolt(hand,
                                glm::vec3(ground.x - 2 * right.x + w.x, 0.2f, ground.z - 2 * right.z + w.z),
                                seconds, false, true);
        }
    if (const auto hand = performer.GetMarker(Actor::AttachmentMarker::RightHand))
        for (int32_t i = Util::EngineRange(1, 4); i > 0; --i) {
            const glm::vec3 w = action_kit::InsideUnitSphere();
            // The scatter on this side is twice as wide as on the left.
            gmgr->ArcPool->Bolt(
                hand, glm::vec3(ground.x + 2 * right.x + 2 * w.x, 0.2f, ground.z + 2 * right.z + 2 * w.z),
                seconds, true, true);
        }
}

}  // namespace game::action_kit
