// The zombie body: its wake-up, its frame update with the AI's think, steering along the six
// probes, the reaction to hits, catching up with the player and the rise from the grave.
#include "enemies/zombie_controller.h"
#include "flow/feedback/feedback.h"

#include "core/data/content_codecs.h"
#include "core/physics_layers.h"
#include "core/random/util_random.h"
#include "effects/actor_effect.h"
#include "enemies/crowd_control.h"
#include "enemies/zombie_action.h"
#include "enemies/zombie_ai.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_system.h"
#include "engine/base/maths.h"
#include "engine/content/type_info.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/feedback/pooled_particle_effect.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "flow/session/play_session.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/sg_util.h"
#include "levelgen/tile_descriptor.h"
#include "player/weapons/weapon_controller.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace game {
namespace {

float SmoothStep01(float p) {
    p = std::clamp(p, 0.0f, 1.0f);
    return 3 * p * p - 2 * p * p * p;
}

}  // namespace

namespace {
/// When the crowd last growled and last made a powerup: they start again with the application, so
/// that a relaunched game plays as the first one did.
struct CrowdMoments {
    float lastGrowl = 0;
    double dbg_lastGeneratedPowerup = -1000;
};
// Without an application the moments live in a plain static, so the accessors below have something
// to refer to at any time.
CrowdMoments& Moments() {
    if (engine::Application::Exists()) return engine::AppStatic<CrowdMoments>();
    static CrowdMoments outside;
    return outside;
}
}  // namespace

// Hands out a reference because the frame update also writes the next allowed moment through it.
float& ZombieController::LastGrowl() {
    return Moments().lastGrowl;
}

double& ZombieController::dbg_lastGeneratedPowerup() {
    return Moments().dbg_lastGeneratedPowerup;
}

// The strings are the names under which content sets the fields, so renaming one means changing
// the content with it. The chest keys are left out, so a template cannot set them.
void ZombieController::Describe(engine::TypeInfo<ZombieController>& type) {
    type.Field("speedStagger", &ZombieController::speedStagger);
    type.Field("customPierceEffect", &ZombieController::customPierceEffect);
    type.Field("runAwayRange", &ZombieController::runAwayRange);
    type.Field("availableActions", &ZombieController::availableActions);
    type.Field("statFuzzing", &ZombieController::statFuzzing);
    type.Field("growlSounds", &ZombieController::growlSounds);
    type.Field("startingEffects", &ZombieController::startingEffects);
    type.Field("startingEffectChance", &ZombieController::startingEffectChance);
    type.Field("needsSpawningVisibility", &ZombieController::needsSpawningVisibility);
    type.Field("xpReward", &ZombieController::xpReward);
    type.Field("weaponXPReward", &ZombieController::weaponXPReward);
    type.Field("dukatsFixedReward", &ZombieController::dukatsFixedReward);
    type.Field("dukatsChance", &ZombieController::dukatsChance);
    type.Field("dukatsMin", &ZombieController::dukatsMin);
    type.Field("dukatsMax", &ZombieController::dukatsMax);
    type.Field("dukatsScale", &ZombieController::dukatsScale);
    type.Field("zbdFixedReward", &ZombieController::zbdFixedReward);
    type.Field("zbdScale", &ZombieController::zbdScale);
    type.Field("gemsFixedReward", &ZombieController::gemsFixedReward);
    type.Field("gemsScale", &ZombieController::gemsScale);
    type.Field("itemFixedReward", &ZombieController::itemFixedReward);
    type.Field("characterShardsFixedReward", &ZombieController::characterShardsFixedReward);
    type.Field("cardFixedReward", &ZombieController::cardFixedReward);
    type.Field("gifts", &ZombieController::gifts);
    type.Field("powerupsReward", &ZombieController::powerupsReward);
    type.Field("variationRenderer", &ZombieController::variationRenderer);
    type.Field("textureVariations", &ZombieController::textureVariations);
    type.Field("variationAtlas", &ZombieController::variationAtlas);
}
ENGINE_REGISTER(ZombieController, SteeredActor);

ZombieController::ZombieController() = default;

// Defined here and not in the header, where ZombieAI is only declared: destroying the unique_ptr
// to it needs the complete type.
ZombieController::~ZombieController() = default;

// Wake-up.

void ZombieController::InternalAwake() {
    Actor::InternalAwake();
    // With a fuzzing of 0.1, f is 1.1 and each factor lies between about 0.91 and 1.1. Speed and
    // attack speed are drawn separately, so a fast walker may strike slowly. The stats must be
    // recalculated afterwards, since only the base values were changed. Other actor types keep
    // their template's numbers.
    if (statFuzzing > 0 && type == ActorType::BasicEnemy) {
        const float f = statFuzzing + 1;
        baseStats.speed *= Util::EngineRange(1 / f, f);
        baseStats.attackSpeedMultiplier *= Util::EngineRange(1 / f, f);
        RecalculateStats(true);
    }
    apAttack = engine::Animator::StringToHash("Attack");
    apAttackSpeed = engine::Animator::StringToHash("AttackSpeed");
    growlCooldown = engine::AudioSystem::Get().SoundRandom().Range(0.5f, 3.0f);
    // Starting the walk at a random point of the clip keeps zombies that wake together from
    // stepping in unison.
    if (modelAnimator && modelAnimator->Controller() && modelAnimator->HasState(0, "Walk"))
        modelAnimator->Play("Walk", 0, Util::EngineRange(0.0f, 1.0f));
    // Pools for the effects of this body's actions and for its pierce effect are prepared at
    // wake-up, ahead of the first hit or action that needs them. Both lists may hold null entries,
    // which are skipped.
    if (GMgr)
        if (auto effects = GMgr->GetGameComponent<EffectsContainer>()) {
            for (const auto& action : availableActions)
                if (action)
                    for (const auto& effect : action->PreparedEffects)
                        if (effect) effects->PreparePool(effect);
            if (customPierceEffect) effects->PreparePool(customPierceEffect);
        }
    // A chance of exactly 1 applies an effect without using up a random draw; a chance of 0 or
    // less never does. One effect of the list is picked, not all of them.
    if (!startingEffects.empty() && startingEffectChance > 0 &&
        (startingEffectChance == 1 || Util::EngineRandom().Value() <= startingEffectChance))
        ApplyEffect(Util::PickAtRandom(startingEffects), 0, true, nullptr, glm::vec3(0), 1, 1);
    ApplyTextureVariation();
    // The AI is made last, so that it is constructed on a body whose stats, starting effect and
    // last position are already set.
    lastPosition = Owner().WorldPosition();
    ai = std::make_unique<ZombieAI>(*this, Manager());
}

// The new AI starts from nothing: target cooldowns, action timestamps and any rally of the old one
// are gone, so a rally must be set again. The old object is destroyed here, which makes pointers
// obtained from AI() stale and rules out a call from within the AI's own think.
void ZombieController::ResetAI() {
    ai = std::make_unique<ZombieAI>(*this, Manager());
}

namespace {

/// How fast a zombie on a safe tile is pushed out, in metres a second, and how far beyond the
/// tile's edge it is set down, clear of a gate there.
constexpr float kSafeTilePushSpeed = 4.0f;
constexpr float kSafeTileClearance = 0.6f;

void PushOffSafeTile(Actor& body, float dt) {
    // On a safe tile a zombie can neither be shot nor look for anyone, and the stage would never
    // be cleared: one that slipped in (on a player's heels through a gate, or shoved) is pushed
    // out by the nearest side the walk joins, shut gate or not, to a spot clear of that side.
    LevelTile* tile = body.CurrentTile();
    if (!tile || !tile->TileObject || !tile->TileObject->safeTile) return;
    RoomGenerator* rgen = tile->RGen();
    if (!rgen) return;
    const glm::vec3 at = body.GroundPosition();
    float best = std::numeric_limits<float>::max();
    std::optional<glm::vec3> goal;
    for (int d = 0; d < 4; ++d) {
        const auto i = static_cast<std::size_t>(d);
        // A side counts only if it has no wall, leads to a tile on the map that is not void and
        // has a descriptor, and that tile is not a safe one itself, since the body would then have
        // to be pushed again.
        if (tile->HasWallToward(d)) continue;
        const int x = tile->TileX() + SGUtil::DirectionX[i];
        const int y = tile->TileY() + SGUtil::DirectionY[i];
        if (!rgen->OnMap(x, y)) continue;
        const LevelTile& beside = rgen->Map(x, y);
        if (beside.Type == TileType::Void || !beside.TileObject || beside.TileObject->safeTile) continue;
        const glm::vec3 out(static_cast<float>(SGUtil::DirectionX[i]), 0,
                            static_cast<float>(SGUtil::DirectionY[i]));
        // On a tile 10 metres wide the spot lies 5 + 0.6 = 5.6 metres from the centre, in the
        // middle of that side.
        const glm::vec3 spot = tile->Center + out * (tile->Size * 0.5f + kSafeTileClearance);
        const glm::vec3 offset(spot.x - at.x, 0, spot.z - at.z);
        // The squared distance is enough to compare the sides and saves a root for each.
        const float distance = glm::dot(offset, offset);
        if (distance < best) {
            best = distance;
            goal = glm::vec3(spot.x, 0, spot.z);
        }
    }
    // With no usable side the body stays where it is and is tried again in the next update.
    if (!goal) return;
    const glm::vec3 offset(goal->x - at.x, 0, goal->z - at.z);
    const float distance = glm::length(offset);
    const float step = kSafeTilePushSpeed * dt;
    // At 0.02 seconds a frame the step is 0.08 metres. The comparison also covers a distance of 0,
    // which would otherwise be divided by.
    glm::vec3 next = distance <= step ? *goal : at + offset * (step / distance);
    // At the edge it goes the rest of the way at once, so that it stands clear of the gate there
    // (a body on the edge itself already counts as on the tile beyond).
    const glm::vec3 local = next - tile->Center;
    // The larger of the two axis offsets tells how near the square's edge the body is: on a tile
    // 10 metres wide, anything from 4.9 metres on jumps straight to the spot at 5.6.
    if (std::max(std::abs(local.x), std::abs(local.z)) >= tile->Size * 0.5f - 0.1f) next = *goal;
    body.TeleportTo(next);
}

}  // namespace

// Frame update.

void ZombieController::InternalUpdate() {
    Actor::InternalUpdate();
    const float dt = engine::Time::Delta();
    // Once the countdown reports true the frame ends here, without a think, a step or a new last
    // position.
    if (UpdateExplosionCountdown(dt)) return;
    // Cleared in every update, so a body without an AI or without control asks for no movement
    // instead of repeating the last frame's.
    targetMovementDelta = glm::vec3(0);
    if (ai) {
        // Bodies marked this way refresh their navigation themselves before each think; the others
        // wait for their turn from crowd control.
        if (AlwaysUpdate) UpdateNavigation();
        ai->Think();
        // Read after the think, so a change the think makes to the course or the speed counts in
        // this same frame. The stagger factor is still last frame's, as it recovers further down.
        if (IsControlAllowed) targetMovementDelta = currentMovementCourse * Speed() * speedMultiplier;
    }
    // Counts the time spent without a tile or on a void one. A single frame on a real tile sets it
    // back to 0, and more than 10 seconds in a row kill the body, so that a lost zombie does not
    // linger. The good team is exempt.
    if (Alive() && team != Team::Good) {
        LevelTile* tile = CurrentTile();
        if (tile && tile->Type != TileType::Void) {
            outsideTime = 0;
        } else {
            outsideTime += dt;
            if (outsideTime > 10) Suicide();
        }
    }
    if (IsControlAllowed) SmoothMovement(0.4f, dt);
    if (Alive() && team != Team::Good) PushOffSafeTile(*this, dt);
    // A body without a game manager counts as having its regular AI on.
    const bool regularAI = !GMgr || GMgr->RegularAI();
    // The stagger wears off for every mobile zombie; the growl is its own matter.
    if (IsMobile() && regularAI) {
        // Recovers by 1 a second: a body staggered to 0.4 is back at full speed after 0.6 seconds.
        speedMultiplier = std::clamp(speedMultiplier + dt, 0.0f, 1.0f);
        if (!growlSounds.clips.empty()) {
            growlCooldown -= dt;
            if (growlCooldown <= 0) {
                const float now = static_cast<float>(engine::Time::Now());
                // While the crowd must stay quiet, the body draws a new wait of its own instead of
                // trying again in every frame, which would make many growl the moment the silence
                // ends.
                if (now < LastGrowl()) {
                    growlCooldown = engine::AudioSystem::Get().SoundRandom().Range(0.5f, 3.0f);
                } else {
                    // The shared moment is set ahead of now, so it is the end of a silence of 0.25
                    // to 0.5 seconds. The body's own cooldown is left at or below 0; its next
                    // update normally falls within that silence and draws the new wait there.
                    LastGrowl() = now + engine::AudioSystem::Get().SoundRandom().Range(0.25f, 0.5f);
                    Feedback::Of(GMgr).Play(&growlSounds, TargetingCenter, 0.5f);
                }
            }
        }
    }
    UpdateMovement();
    UpdateGroundContact(dt);
    // Taken after movement and ground contact, so the next frame compares with where the body
    // really ended up.
    lastPosition = Owner().WorldPosition();
}

// Brings the body back to the ground, which is the plane y = 0, and keeps the mid-air state in
// step with it. Dead bodies and those whose position an effect controls are not pulled down.
void ZombieController::UpdateGroundContact(float dt) {
    engine::Node& node = Owner();
    glm::vec3 position = node.WorldPosition();
    if (position.y != 0 && Alive() && !IsPositionControlledByEffects) {
        // Above 5 centimetres an active character controller sinks at a steady 15 metres a second,
        // 0.3 metres in a frame of 0.02 seconds, and collides on the way. Lower down, below the
        // ground or without such a controller, the height is simply set to 0.
        if (position.y > 0.05f && characterController && characterController->IsActiveAndEnabled()) {
            const auto flags = characterController->Move(glm::vec3(0, -15 * dt, 0));
            const bool grounded = engine::Has(flags, engine::CollisionFlags::Below);
            // Equal values mean the stored state is out of date: on the ground but still marked
            // mid-air, or the reverse. SetMidair is thus called only on a change.
            if (grounded == isMidair) SetMidair(!grounded);
        } else {
            position.y = 0;
            node.SetWorldPosition(position);
            if (isMidair) SetMidair(false);
        }
    } else if (position.y == 0 && isMidair) {
        // A body exactly on the ground loses its mid-air mark even when it is dead or held by an
        // effect.
        SetMidair(false);
    }
}

// The index must be below ActionCount, as it is not checked. The list keeps ownership, and its
// entries may be null.
const ActionRule* ZombieController::ActionAt(std::size_t index) const {
    return availableActions[index].get();
}

// Hits, attacks and animation.

void ZombieController::HandleHit(glm::vec3 position, glm::vec3 direction, Actor* shooter, Actor*,
                                 int32_t damage, DamageType damageType, DamageSource source,
                                 DamageOrigin origin) {
    // Sets the factor instead of multiplying it, so repeated hits restart the recovery and do not
    // add up. With a stagger of 0 the body stops and needs a full second to regain its speed.
    if (source != DamageSource::Self && source != DamageSource::GroundHazard) speedMultiplier = speedStagger;
    if (damageType == DamageType::Piercing && GMgr) {
        if (customPierceEffect) {
            if (auto effects = GMgr->GetGameComponent<EffectsContainer>()) {
                auto spawned = effects->Spawn(customPierceEffect, position, false);
                // A zero direction cannot be normalised, so the effect then keeps the rotation it
                // was spawned with.
                if (spawned && direction != glm::vec3(0))
                    spawned->Owner().SetWorldRotation(
                        glm::quatLookAt(glm::normalize(direction), glm::vec3(0, 1, 0)));
            }
        } else {
            // Only half of the size's excess goes into the splatter: a height scale of 2 gives
            // 1.5, a scale of 1 stays 1.
            GMgr->View().Splatter(position, 0, (ActorSizeUtils::HeightScale(sizeClass) - 1) * 0.5f + 1);
        }
    }
    if (source != DamageSource::GroundHazard && GMgr) GMgr->View().Stain(position, 1);
    if (damageType == DamageType::Piercing && GMgr)
        GMgr->View().PlayVaried(StockSound::FleshHit, position, 0.2f, 0.5f);
    // Only direct and ricochet hits by the player's own character are added to the session's
    // damage, under the tag of the weapon held at the moment of the hit.
    if (GMgr && shooter && (origin == DamageOrigin::WeaponDirect || origin == DamageOrigin::WeaponRicochet)) {
        auto player = GMgr->PlayerCharacter<Actor>();
        PlaySession* session = RunSession();
        // A player who holds no weapon (any more) has no weapon to count the damage for.
        if (player && player.Get() == shooter && session && shooter->HasWeapon())
            session->DamageDealt(damage, shooter->Weapon()->uniqueTag);
    }
    // The AI hears of every hit, whatever its source, and the shooter passed on may be null.
    if (ai) ai->NotifyHit(position, shooter, damage);
}

void ZombieController::UpdateAnimatorStats() {
    Actor::UpdateAnimatorStats();
    // A swung or thrown weapon sets the pace of the attack clip.
    const WeaponController* held = weapon.Get();
    if (!modelAnimator || !animHasAttackSpeed || !HasParameter(apAttackSpeed) || !held ||
        !(held->melee || held->throwable) || !CurrentStats)
        return;
    // With a multiplier of 1.2 and a base rate of 2 the parameter becomes 2.4, so the clip follows
    // changes to either.
    modelAnimator->SetFloat(apAttackSpeed, CurrentStats->attackSpeedMultiplier * held->BaseAvgFireRate());
}

bool ZombieController::CanBeInterrupted() const {
    return !specialMovementBlock;
}

// Narrows the base rule: a body in mid-air, on a void tile or on no tile cannot be targeted.
bool ZombieController::InternalTargetable() const {
    if (!Actor::InternalTargetable()) return false;
    LevelTile* tile = CurrentTile();
    return tile && tile->Type != TileType::Void && !isMidair;
}

// Effects and events.

void ZombieController::SetRunAwayDistanceOverride(float distance) {
    // A flag of its own marks the override, so that a distance of 0 is a valid one.
    runAwayOverridden = true;
    runAwayOverride = distance;
}

void ZombieController::ClearRunAwayDistanceOverride() {
    runAwayOverridden = false;
}

void ZombieController::SetRally(engine::Ref<engine::Node> rallyTarget, float rallyDistance,
                                float teleportDistance) {
    if (ai) ai->RallyTo(std::move(rallyTarget), rallyDistance, teleportDistance);
}

void ZombieController::ClearRally() {
    if (ai) ai->ClearRally();
}

// Catching up.

bool ZombieController::IsTargetAhead(const Actor& target) const {
    // False when either of the two stands on no tile, and for two on the same progression step.
    LevelTile* mine = CurrentTile();
    LevelTile* theirs = target.CurrentTile();
    return mine && theirs && mine->ProgressionID < theirs->ProgressionID;
}

// True for a bad-team body on an inactive tile whose step is below the lowest one the generator
// reports for the good team: with a lowest step of 5, a body on step 3 qualifies and one on step 5
// does not.
bool ZombieController::ShouldCatchUp() const {
    LevelTile* tile = CurrentTile();
    if (!tile || tile->Active || team != Team::Bad) return false;
    RoomGenerator* generator = tile->RGen();
    if (!generator) return false;
    return tile->ProgressionID < generator->GetMinimumProgressionStepFor(static_cast<int>(Team::Good));
}

void ZombieController::CatchUpToTarget() {
    Actor* target = CurrentTarget.Get();
    if (!target && Crowd) target = Crowd->GetRandomFromTeam(TeamUtil::Opposite(team));
    if (!target) return;
    LevelTile* own = CurrentTile();
    LevelTile* targetTile = target->CurrentTile();
    if (!own || !targetTile) return;
    LevelTile* candidate = nullptr;
    // Walks from the target's tile back towards the start and takes the first tile that is
    // inactive, not a safe one and not over its zombie cap, counting this body's team alone. The
    // nearest fitting tile behind the target therefore wins.
    for (LevelTile* tile = targetTile; tile; tile = tile->TowardStart) {
        if (tile->Active) continue;
        ATileDescriptor* descriptor = tile->TileObject.Get();
        if (descriptor && descriptor->safeTile) continue;
        // A tile without a descriptor has a cap of 0 and is taken only while nobody of this team
        // is on it.
        const int cap = descriptor ? descriptor->zombieCap : 0;
        if (static_cast<int>(tile->Teams[static_cast<std::size_t>(team)].size()) > cap) continue;
        candidate = tile;
        break;
    }
    // Catching up only ever moves a body forward: from step 4, a candidate on step 4 or lower is
    // refused.
    if (!candidate || candidate == own || candidate->ProgressionID <= own->ProgressionID) return;
    const float size = targetTile->Size;
    for (int attempt = 0; attempt < 5; ++attempt) {
        const glm::vec3 point = candidate->Center + glm::vec3(Util::EngineRange(-0.4f * size, 0.4f * size), 0,
                                                              Util::EngineRange(-0.4f * size, 0.4f * size));
        if (!engine::Physics::CheckSphere(point + glm::vec3(0, 0.5f, 0), 0.4f,
                                          RuntimeConstants::Layers().ActorSpawnCheck,
                                          engine::QueryTriggers::Ignore))
            TeleportTo(point);
    }
}

// The rise from the grave.

void ZombieController::RiseFromGrave(glm::vec3 targetPosition, glm::quat targetRotation, bool jumpOut) {
    // Until the routine ends the body can be neither hurt nor targeted nor interrupted. Its
    // character controller is off because the routine sets the node's position directly, starting
    // below the ground.
    invulnerable = true;
    IsValidTarget = false;
    if (characterController) characterController->SetEnabled(false);
    specialMovementBlock = true;
    StartRoutine(RiseRoutine(targetPosition, targetRotation, jumpOut));
}

engine::Routine ZombieController::RiseRoutine(glm::vec3 targetPosition, glm::quat targetRotation,
                                              bool jumpOut) {
    engine::Node& node = Owner();
    const glm::quat startRotation = node.WorldRotation();
    // The way begins 2 metres below where the body stands now, not below the target position.
    const glm::vec3 start = node.WorldPosition() - glm::vec3(0, 2, 0);
    float phase = 0;
    while (phase <= 1) {
        const float s = SmoothStep01(phase);
        node.SetWorldRotation(glm::slerp(startRotation, targetRotation, s));
        const float p = std::clamp(phase, 0.0f, 1.0f);
        // The jump is quick at first and slows towards the end: at half time it has covered 1 -
        // 0.5^1.5, about 0.65 of the way, where the plain rise has covered 0.5. The clamp on the
        // phase only guards the ends.
        const float along = jumpOut ? std::clamp(1 - std::pow(1 - phase, 1.5f), 0.0f, 1.0f) : p;
        node.SetWorldPosition(start + (targetPosition - start) * along);
        co_await engine::NextFrame();
        phase += 3 * engine::Time::Delta();
    }
    if (jumpOut) node.SetWorldPosition(targetPosition);
    // Undoes what RiseFromGrave switched off; anything added there must be restored here too.
    invulnerable = false;
    IsValidTarget = true;
    if (characterController) characterController->SetEnabled(true);
    specialMovementBlock = false;
}

}  // namespace game
