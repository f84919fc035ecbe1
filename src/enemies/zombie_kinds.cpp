/*
 * Gives several kinds of zombie their special traits as they wake, mostly by overwriting inherited
 * fields. The thrower and the barrel carrier each draw one definition at random and copy its
 * values into the base controller; the barrel carrier also remembers the drawn index, which its
 * explosion reads later. The animal replaces the inherited mind with one that rests and strolls
 * about its tile. Values set after the base class's InternalAwake have the last word over it, so
 * the order of those calls matters. A separate component varies the start of an idle animation.
 */
#include "enemies/zombie_kinds.h"
#include "flow/feedback/feedback.h"

#include "core/random/util_random.h"
#include "enemies/zombie_ai.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/random.h"
#include "engine/content/type_info.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/feedback/pooled_particle_effect.h"
#include "flow/manager/game_manager.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "levelgen/level_tile.h"
#include "player/projectiles/bullet_hell.h"

#include <algorithm>
#include <cmath>

namespace game {

void ZombieProjectileDefinition::Describe(engine::TypeInfo<ZombieProjectileDefinition>& type) {
    type.Field("projectileDescriptor", &ZombieProjectileDefinition::projectileDescriptor);
    type.Field("rangedProjectileSpeed", &ZombieProjectileDefinition::rangedProjectileSpeed);
    type.Field("rangedDamage", &ZombieProjectileDefinition::rangedDamage);
    type.Field("projectileOvershot", &ZombieProjectileDefinition::projectileOvershot);
    type.Field("projectileAimAtFeet", &ZombieProjectileDefinition::projectileAimAtFeet);
    type.Field("baseMaterialOverrides", &ZombieProjectileDefinition::baseMaterialOverrides);
}

void ThrowerZombieController::Describe(engine::TypeInfo<ThrowerZombieController>& type) {
    type.Field("projectileDefinition", &ThrowerZombieController::projectileDefinition);
    type.Field("baseRenderers", &ThrowerZombieController::baseRenderers);
}
ENGINE_REGISTER(ThrowerZombieController, ZombieController);

void ThrowerZombieController::InternalAwake() {
    // With an empty list currentDefinition keeps its defaults, and the copies below still run:
    // speed 5, no overshoot, no material overrides.
    if (!projectileDefinition.empty()) currentDefinition = Util::PickAtRandom(projectileDefinition);
    const auto& overrides = currentDefinition.baseMaterialOverrides;
    // Overrides pair with renderers by index and the longer list's surplus is ignored: three
    // overrides and two renderers dress two. A null on either side leaves that pair alone. The
    // clone gives each renderer a material of its own, apart from the shared asset.
    const std::size_t count = std::min(overrides.size(), baseRenderers.size());
    for (std::size_t i = 0; i < count; ++i)
        if (baseRenderers[i] && overrides[i]) baseRenderers[i]->material = overrides[i]->Clone();
    ZombieController::InternalAwake();
    // Written after the base awake, so that nothing it puts into these fields can replace the
    // drawn kit.
    nativeRangedProjectileSpeed = currentDefinition.rangedProjectileSpeed;
    nativeRanged.damage = currentDefinition.rangedDamage;
    nativeRangedProjectile = currentDefinition.projectileDescriptor;
    nativeProjectileOvershot = currentDefinition.projectileOvershot;
    nativeProjectileAimAtFeet = currentDefinition.projectileAimAtFeet;
}

void BarrelDefinition::Describe(engine::TypeInfo<BarrelDefinition>& type) {
    type.Field("barrel", &BarrelDefinition::barrel);
    type.Field("explosionEffect", &BarrelDefinition::explosionEffect);
    type.Field("spill", &BarrelDefinition::spill);
    type.Field("explosionDamageType", &BarrelDefinition::explosionDamageType);
    type.Field("explosionDamageMin", &BarrelDefinition::explosionDamageMin);
    type.Field("explosionDamageMax", &BarrelDefinition::explosionDamageMax);
    type.Field("explosionRadius", &BarrelDefinition::explosionRadius);
    type.Field("explosionSounds", &BarrelDefinition::explosionSounds);
    type.Field("explosionSoundVolume", &BarrelDefinition::explosionSoundVolume);
    type.Field("pushForce", &BarrelDefinition::pushForce);
}

void BarrelZombieController::Describe(engine::TypeInfo<BarrelZombieController>& type) {
    type.Field("explosionPoint", &BarrelZombieController::explosionPoint);
    type.Field("explosionDefinitions", &BarrelZombieController::explosionDefinitions);
}
ENGINE_REGISTER(BarrelZombieController, ZombieController);

void BarrelZombieController::InternalAwake() {
    ZombieController::InternalAwake();
    // Without definitions currentBarrel stays -1, which Explode checks before it indexes the list.
    if (explosionDefinitions.empty()) return;
    // The result is used as an index, so the upper bound must stay outside the draw: three
    // definitions give 0, 1 or 2. The list must not shrink afterwards, because Explode uses the
    // same number again.
    currentBarrel = Util::EngineRange(0, static_cast<int32_t>(explosionDefinitions.size()));
    for (std::size_t i = 0; i < explosionDefinitions.size(); ++i)
        if (auto barrel = explosionDefinitions[i].barrel)
            barrel->SetActive(static_cast<int32_t>(i) == currentBarrel);
    const BarrelDefinition& chosen = explosionDefinitions[static_cast<std::size_t>(currentBarrel)];
    suicideOnContact = true;
    explosionSpill = chosen.spill;
    deathExplosionType = chosen.explosionDamageType;
    deathExplosionMin = chosen.explosionDamageMin;
    deathExplosionMax = chosen.explosionDamageMax;
    deathExplosionRadius = chosen.explosionRadius;
    deathExplosionForce = chosen.pushForce;
}

void BarrelZombieController::Explode() {
    // Without an explosion point the blast is centred on the zombie's targeting centre.
    const glm::vec3 epicenter = explosionPoint ? explosionPoint->WorldPosition() : TargetingCenter;
    ExplodeAt(epicenter);
    // A zombie that drew no barrel still explodes through ExplodeAt, but has no effect, spill,
    // sound or shake of its own.
    if (currentBarrel < 0) return;
    const BarrelDefinition& chosen = explosionDefinitions[static_cast<std::size_t>(currentBarrel)];
    if (chosen.explosionEffect && GMgr)
        if (auto effects = GMgr->GetGameComponent<EffectsContainer>())
            effects->Spawn(chosen.explosionEffect, epicenter, false);
    SpillAt(epicenter, chosen.spill);
    if (!chosen.explosionSounds.empty() && GMgr)
        GMgr->View().Play(chosen.explosionSounds, epicenter, chosen.explosionSoundVolume);
    if (GMgr) GMgr->View().Shake(0.3f);
    // Hides the barrel's node alone; the zombie's own node is not touched here.
    if (chosen.barrel) chosen.barrel->SetActive(false);
}

void AnimalController::Describe(engine::TypeInfo<AnimalController>&) {}
ENGINE_REGISTER(AnimalController, ZombieController);

// Does nothing for an animal without a model animator.
void AnimalController::SetBoolWalk(const std::string& animName, bool active) {
    if (modelAnimator) modelAnimator->SetBool(animName, active);
}

glm::vec3 AnimalController::WanderPoint(glm::vec3 center, float halfSize, float u, float v) {
    // A negative half-width counts as 0, so a yard smaller than its margins yields its centre.
    const float half = std::max(halfSize, 0.0f);
    // Maps a draw of 0..1 onto -half..+half: with centre x 10, half 3 and u 0.75 the offset is 0.5
    // * 3, giving 11.5. Height is 0 whatever the centre's height.
    return {center.x + (2 * std::clamp(u, 0.0f, 1.0f) - 1) * half, 0,
            center.z + (2 * std::clamp(v, 0.0f, 1.0f) - 1) * half};
}

namespace {

/// A farm animal's mind: no side and no target. It rests a few seconds, then walks to another spot
/// of its yard, and walks elsewhere in the yard when its way is blocked. It draws from a generator
/// of its own, seeded by where the animal woke, so that the game's random runs as it would without
/// the animals.
class AnimalAI final : public ZombieAI {
public:
    AnimalAI(AnimalController& animal, engine::Ref<GameManager> manager)
        : ZombieAI(animal, std::move(manager)),
          animal(animal),
          random(SeedAt(animal.Owner().WorldPosition())) {
        rest = random.Range(0.5f, 3.0f);
    }

    void Think() override {
        // While regular AI is off the walk is cancelled and the rest timer stands still.
        if (GMgr && !GMgr->RegularAI()) {
            if (State != AIMoveState::NotMoving) CancelMovement();
        } else {
            const bool blocked = animal.MovementFailureCount() >= 10;
            // The count is cleared at once, or the next frame would still see the way as blocked
            // and draw yet another spot.
            if (blocked) animal.ResetMovementFailure();
            // Rest runs down only while standing, so the time drawn below is spent after the walk
            // and not during it.
            if (!AIMoveStateUtil::IsMoving(State)) rest -= engine::Time::Delta();
            if (blocked || (!AIMoveStateUtil::IsMoving(State) && rest <= 0)) {
                if (LevelTile* yard = animal.CurrentTile()) {
                    // A tile of size 10 leaves 5 - 1.5 = 3.5 to either side of its centre.
                    const float half = 0.5f * yard->Size - AnimalController::YardMargin;
                    MoveTo(AnimalController::WanderPoint(yard->Center, half, random.Value(), random.Value()),
                           AIMoveState::IdleMoving, 0.3f, 6, true);
                }
                // Drawn anew even when the animal stands on no tile, so that the search for a yard
                // is retried after a rest and not every frame.
                rest = random.Range(1.5f, 5.0f);
            }
            UpdateMovement();
        }
        animal.SetBoolWalk(AnimalController::WalkParameter, AIMoveStateUtil::IsMoving(State));
    }

private:
    // Positions are cut into cells of an eighth of a unit, so animals waking in the same cell get
    // the same seed; height plays no part. The step through int32_t matters for negative
    // coordinates: -0.1 becomes -1 and then wraps, whereas a negative float cast straight to
    // unsigned is undefined.
    static uint32_t SeedAt(glm::vec3 at) {
        const auto cell = [](float v) {
            return static_cast<uint32_t>(static_cast<int32_t>(std::floor(v * 8)));
        };
        return cell(at.x) * 73856093u ^ cell(at.z) * 19349663u;
    }

    AnimalController& animal;
    engine::Random random;
    float rest = 0;
};

}  // namespace

void AnimalController::InternalAwake() {
    ZombieController::InternalAwake();
    // Side and mind are set after the base awake, so they replace what it chose. The mind takes
    // its seed from the node's position at this moment.
    team = Team::Neutral;
    nonViolent = true;
    ai = std::make_unique<AnimalAI>(*this, Manager());
}

void ZombieBackgroundOffseter::Describe(engine::TypeInfo<ZombieBackgroundOffseter>& type) {
    type.Field("animator", &ZombieBackgroundOffseter::animator);
}
ENGINE_REGISTER(ZombieBackgroundOffseter, engine::Component);

void ZombieBackgroundOffseter::OnStart() {
    // The value lasts until the animator is reset, which both SetController and Rebind do.
    if (animator) animator->SetFloat("IdleLoop", Util::EngineRange(0.0f, 1.0f));
}

}  // namespace game
