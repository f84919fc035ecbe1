/*
 * Applies an ability's hit to the actors that enter a trigger box. SetDamageStat must run first,
 * as it stores what a hit does and sizes the box; OnTriggerEnter then uses those values for each
 * actor that comes in. The hit list and the camera flag carry over from one entry to the next, so
 * an actor is hurt once and the camera shakes once for the life of the component.
 */
#include "actors/abilities/collider_checker.h"
#include "flow/feedback/feedback.h"

#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "flow/feedback/pooled_particle_effect.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace game {

namespace {

/// Where a slash shows on the actor it cuts.
constexpr glm::vec3 SlashOffset{0, 2, 0};
/// The area box's depth, whatever its ability's width and height.
constexpr float BoxDepth = 3;

}  // namespace

void ColliderChecker::Describe(engine::TypeInfo<ColliderChecker>& type) {
    type.Field("damage", &ColliderChecker::damage);
    type.Field("originPos", &ColliderChecker::originPos);
    type.Field("shooter", &ColliderChecker::shooter);
    type.Field("exception", &ColliderChecker::exception);
    type.Field("sourceTeam", &ColliderChecker::sourceTeam);
    type.Field("damageType", &ColliderChecker::damageType);
    type.Field("damageOrigin", &ColliderChecker::damageOrigin);
    type.Field("damageTag", &ColliderChecker::damageTag);
    type.Field("pushForce", &ColliderChecker::pushForce);
}

void ColliderChecker::SetDamageStat(glm::vec3 position, glm::vec3, float width, float height,
                                    DamageType damageType, int32_t damageMin, int32_t, DamageOrigin origin,
                                    const std::string& pdamageTag, float ppushForce, float, Team psourceTeam,
                                    Actor* pshooter, Actor* pexception, bool, bool, bool,
                                    const std::vector<EffectCapability<IAE_AbilityEffect>>* pabilityEffects,
                                    engine::Node*,
                                    const std::shared_ptr<engine::ImpulseDefinition>& impulseDefinition) {
    originPos = position;
    this->damageType = damageType;
    // The maximum is not used, so each hit passes on this same number.
    damage = damageMin;
    damageOrigin = origin;
    damageTag = pdamageTag;
    pushForce = ppushForce;
    sourceTeam = psourceTeam;
    shooter = pshooter;
    exception = pexception;
    // The effects are copied, so the caller's list need not outlive this call. Without a list,
    // those of an earlier call are dropped.
    if (pabilityEffects)
        abilityEffects = *pabilityEffects;
    else
        abilityEffects.clear();
    this->impulseDefinition = impulseDefinition;
    if (auto box = Owner().GetComponent<engine::BoxCollider>()) box->SetSize({width, height, BoxDepth});
}

bool ColliderChecker::AlreadyHit(const Actor& actor) const {
    return std::ranges::any_of(collideList, [&](const auto& hit) { return hit.Get() == &actor; });
}

void ColliderChecker::OnTriggerEnter(engine::Collider& other) {
    Actor* actor = other.Owner().GetComponent<Actor>().Get();
    // An actor turned away here is not put on the list, so one that was frozen can still be hit if
    // it enters again after thawing.
    if (!actor || AlreadyHit(*actor) || !actor->Alive() || actor->IsFrozen() || actor == exception.Get())
        return;
    // Listed before the damage is dealt, so an entry that the damage itself sets off for this
    // actor finds it already hit.
    collideList.emplace_back(actor);
    engine::LogInfo("Damage {} / {}", damage, actor->Owner().name);
    const glm::vec3 toward = actor->TargetingCenter - originPos;
    const float length = glm::length(toward);
    // An actor right at the origin gets a zero direction, where dividing by the length would give
    // NaN.
    const glm::vec3 direction = length > 0.00001f ? toward / length : glm::vec3(0);
    actor->Damage(actor->TargetingCenter, direction, shooter.Get(), nullptr, sourceTeam, damage, false,
                  damageType, DamageSource::Explosion, damageOrigin, damageTag, pushForce);
    if (GMgr && GMgr->slashEffect) GMgr->slashEffect->SpawnAt(actor->GetNode(), SlashOffset, true);
    // Damage is called for members of the source team too, with the team passed along, but the
    // effects go to other teams only.
    if (actor->team != sourceTeam)
        for (const auto& effect : abilityEffects)
            if (effect.capability) effect->TriggerEffect(*actor);
    if (!cameraEffectUsed) {
        // The flag is set even without a game manager, so a later hit does not make up for the
        // missed shake.
        cameraEffectUsed = true;
        if (GMgr) Feedback::Of(GMgr).Shake(impulseDefinition);
    }
}

ENGINE_REGISTER(ColliderChecker, GameComponent);

}  // namespace game
