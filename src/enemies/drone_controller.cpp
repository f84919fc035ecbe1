// The player's drone: its wake-up, its frame update with the AI's think and its three ways of
// keeping with the player, the weapons on its model, its muzzle flash and its death explosion.
#include "enemies/drone_controller.h"

#include "effects/actor_effect.h"
#include "enemies/zombie_action.h"
#include "engine/content/type_info.h"
#include "engine/physics/collider.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/feedback/pooled_particle_effect.h"
#include "flow/manager/game_registry.h"

#include <cmath>

namespace game {
namespace {

constexpr float TwoPi = 6.2831855f;
/// Farther than this from its wanted point, a drone that keeps its offset is put there at once.
constexpr float FixedJumpDistance = 7;

}  // namespace

DroneAI::DroneAI(DroneController& owner, engine::Ref<GameManager> gameManager)
    : ZombieAI(owner, std::move(gameManager)) {}

// The weapons on the model.

void DroneWeapon::Describe(engine::TypeInfo<DroneWeapon>& type) {
    type.Field("orbitDamage", &DroneWeapon::orbitDamage);
    type.Field("pushForce", &DroneWeapon::pushForce);
    type.Field("showSlash", &DroneWeapon::showSlash);
}
ENGINE_REGISTER(DroneWeapon, GameComponent);

// Until this has run, OnTriggerEnter finds no owner and lets every contact pass without damage.
// DroneController::InternalAwake calls it for each weapon on the model.
void DroneWeapon::LoadWeapon(DroneController& owner) {
    drone = engine::Ref<DroneController>(&owner);
}

// Hurts an actor of the bad team once per trigger entry; colliders without an actor and actors of
// other teams are ignored. Damage and effects are credited to the drone, not to the weapon part.
void DroneWeapon::OnTriggerEnter(engine::Collider& other) {
    DroneController* owner = drone.Get();
    Actor* enemy = other.Owner().GetComponent<Actor>().Get();
    if (!owner || !enemy || enemy->team != Team::Bad) return;
    const glm::vec3 ground = enemy->GroundPosition();
    // The hit point takes x and z from the enemy and the height from the weapon: an enemy at (4,
    // 0, 2) touched by a blade at height 1.5 is hit at (4, 1.5, 2).
    const glm::vec3 point(ground.x, Owner().WorldPosition().y, ground.z);
    const glm::vec3 up(0, 1, 0);
    enemy->Damage(point, up, owner, nullptr, Team::Good, orbitDamage, false, DamageSource::Melee,
                  DamageOrigin::PetMelee, owner->BaseTag, pushForce);
    for (const auto& effect : owner->onHitEffects)
        if (effect) enemy->ApplyEffect(effect, 0, true, owner, up, 1, 1);
    if (showSlash && GMgr && GMgr->slashEffect)
        GMgr->slashEffect->SpawnAt(enemy->GetNode(), glm::vec3(0, 2, 0), true);
}

// The body.

void DroneController::Describe(engine::TypeInfo<DroneController>& type) {
    type.Field("availableActions", &DroneController::availableActions);
    type.Field("droneWeapons", &DroneController::droneWeapons);
    type.Field("onHitEffects", &DroneController::onHitEffects);
    type.Field("movementType", &DroneController::movementType);
    type.Field("positionOffset", &DroneController::positionOffset);
    type.Field("orbitRadius", &DroneController::orbitRadius);
    type.Field("deathExplosionTeam", &DroneController::deathExplosionTeam);
    type.Field("muzzleFlash", &DroneController::muzzleFlash);
    type.Field("muzzleFlashFrames", &DroneController::muzzleFlashFrames);
}
ENGINE_REGISTER(DroneController, SteeredActor);

DroneController::DroneController() {
    actionTimeoutMin = 1;
    actionTimeoutMax = 1;
}

DroneController::~DroneController() = default;

// The index must be below the size of availableActions, as it is not checked here. An empty slot
// comes back as null.
const ActionRule* DroneController::ActionAt(std::size_t index) const {
    return availableActions[index].get();
}

void DroneController::InternalAwake() {
    Actor::InternalAwake();
    // Effect pools are filled at wake-up for each prepared effect of each action; empty slots in
    // either list are skipped.
    if (GMgr)
        if (auto effects = GMgr->GetGameComponent<EffectsContainer>())
            for (const auto& action : availableActions)
                if (action)
                    for (const auto& effect : action->PreparedEffects)
                        if (effect) effects->PreparePool(effect);
    for (const auto& part : droneWeapons)
        if (DroneWeapon* weapon = part.Get()) weapon->LoadWeapon(*this);
    lastPosition = Owner().WorldPosition();
    ai = std::make_unique<DroneAI>(*this, Manager());
}

// Writes `ground` only when it returns true, so a caller must set a value beforehand or test the
// result.
bool DroneController::PlayerGround(glm::vec3& ground) const {
    if (!GMgr) return false;
    auto player = GMgr->PlayerCharacter<Actor>();
    if (!player) return false;
    ground = player->GroundPosition();
    return true;
}

// At a fixed offset the move target is the player's offset point, which Navigate renews each
// frame, so requests to clear it are ignored.
void DroneController::ClearMoveTarget() {
    if (movementType == MovementType::FixedPosition) return;
    SteeredActor::ClearMoveTarget();
}

void DroneController::Navigate() {
    switch (movementType) {
        case MovementType::FixedPosition: {
            glm::vec3 ground;
            if (PlayerGround(ground)) SetCurrentMoveTarget(ground + positionOffset, 0.2f);
            UpdateNavigation();
            break;
        }
        case MovementType::Orbiting:
            // An orbiting drone is placed directly by InternalUpdate, so it gets no steering
            // course.
            currentMovementCourse = glm::vec3(0);
            UpdateTargetClearance();
            break;
        case MovementType::TargetChasing:
            UpdateNavigation();
            break;
    }
}

// The order matters: Navigate sets the course, Think may still act on it, and only then is it
// turned into a movement delta. The delta is zeroed first, so a frame without an AI or without
// control asks for no movement.
void DroneController::InternalUpdate() {
    Actor::InternalUpdate();
    const float dt = engine::Time::Delta();
    targetMovementDelta = glm::vec3(0);
    if (ai) {
        Navigate();
        ai->Think();
        if (IsControlAllowed) targetMovementDelta = currentMovementCourse * Speed() * speedMultiplier;
    }
    if (IsControlAllowed) {
        glm::vec3 ground{0};
        const bool player = PlayerGround(ground);
        switch (movementType) {
            case MovementType::TargetChasing:
                SmoothMovement(0.4f, dt);
                UpdateMovement();
                break;
            case MovementType::Orbiting:
                // Speed counts as radians per second here, so the orbit radius does not change the
                // time of a lap. The phase runs on even without a player to circle.
                orbitPhase += Speed() * dt;
                // Keeps the phase within one turn: 6.2 plus a step of 0.2 gives 6.4, which wraps
                // to about 0.117. One subtraction is enough while a step is shorter than a full
                // turn.
                if (orbitPhase > TwoPi) orbitPhase -= TwoPi;
                if (player)
                    Owner().SetWorldPosition(ground + glm::vec3(std::cos(orbitPhase) * orbitRadius, 0,
                                                                std::sin(orbitPhase) * orbitRadius));
                break;
            case MovementType::FixedPosition: {
                const glm::vec3 wanted = ground + positionOffset;
                const glm::vec3 gap = wanted - GroundPosition();
                // Compares squares to spare a root: a gap of (5, 0, 5) gives 50, over 49, and
                // jumps, while (4, 0, 5) gives 41 and is steered. Without a player `ground` is
                // still zero, so the test for one keeps the drone from jumping to a point near the
                // world origin.
                if (player && glm::dot(gap, gap) > FixedJumpDistance * FixedJumpDistance) {
                    Owner().SetWorldPosition(wanted);
                } else {
                    SmoothMovement(0.1f, dt);
                    UpdateMovement();
                }
                break;
            }
        }
    }
    // Counts frames, not seconds, and runs even while control is not allowed, so a flash still
    // ends then. A count of 3 hides it on the third update.
    if (muzzleCooldown > 0 && --muzzleCooldown == 0 && muzzleFlash) muzzleFlash->SetActive(false);
    lastPosition = Owner().WorldPosition();
}

void DroneController::ActivateMuzzleFlash() {
    if (!muzzleFlash) return;
    muzzleFlash->SetActive(true);
    // Firing again while the flash is showing restarts the full count. The count must be at least
    // 1 for InternalUpdate to hide the flash again.
    muzzleCooldown = muzzleFlashFrames;
}

void DroneController::HandleDeath() {
    Actor::HandleDeath();
    // Arming comes before the countdown is read below, since that value decides whether the
    // routine starts.
    ArmDeathExplosion();
    // A dead body leaves the stage's updates; the blast's countdown goes on by itself.
    if (ExplosionCountdown() > 0) StartRoutine(BlastCountdown());
    if (!animHasDead) PlayDeathAnimation();
}

engine::Routine DroneController::BlastCountdown() {
    for (;;) {
        // Waiting first means that the countdown loses no time in the frame of the death itself.
        co_await engine::NextFrame();
        if (UpdateExplosionCountdown(engine::Time::Delta())) co_return;
    }
}

void DroneController::Explode() {
    ExplodeHere(deathExplosionTeam);
}

}  // namespace game
