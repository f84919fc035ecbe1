/*
 * Drives the moving and firing scenery of a tile: rails that rise and sink, a trap that raises
 * them around the player, doors that follow the zombie count next door, and a turret. The trap
 * never touches a rail itself; it asks its tile, which raises or lowers its barriers. The trap and
 * the door guards poll BadCount each update instead of waiting for an event, and remember what
 * they last did so that they act only on a change. Rails move in a routine over several frames,
 * while the turret counts down its own cooldown.
 */
#include "flow/level/tile_barriers.h"
#include "flow/feedback/feedback.h"

#include "core/random/util_random.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/graphics/particles.h"
#include "engine/scene/node.h"
#include "engine/scene/routine.h"
#include "engine/scene/time.h"
#include "flow/level/interactables/level_triggers.h"
#include "flow/level/level_ender.h"
#include "flow/manager/game_manager.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/sg_util.h"
#include "levelgen/tile_descriptor.h"
#include "player/projectiles/bullet_hell.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {

ENGINE_REGISTER(TileBarrier, WorldComponent);
ENGINE_REGISTER(BarrierTrapEvent, WorldComponent);
ENGINE_REGISTER(SafeTileGuards, WorldComponent);
ENGINE_REGISTER(AutoTurret, WorldComponent);

namespace {

bool IsPlayer(const engine::Collider& other) {
    // Without a game manager no collider counts as the player, so the triggers stay inert.
    auto manager = GameManager::GetInstance();
    return manager && IsPlayerCharacterCollider(*manager, other);
}

}  // namespace

// Tile barrier.

void TileBarrier::Describe(engine::TypeInfo<TileBarrier>& type) {
    type.Field("RailObject", &TileBarrier::RailObject);
    type.Field("DownPosition", &TileBarrier::DownPosition);
    type.Field("DisableWhenLowered", &TileBarrier::DisableWhenLowered);
    type.Field("RaiseAnimation", &TileBarrier::RaiseAnimation);
    type.Field("RaiseTime", &TileBarrier::RaiseTime);
    type.Field("LowerAnimation", &TileBarrier::LowerAnimation);
    type.Field("LowerTime", &TileBarrier::LowerTime);
    type.Field("DustParticles", &TileBarrier::DustParticles);
    type.Field("RaiseSound", &TileBarrier::RaiseSound);
    type.Field("LowerSound", &TileBarrier::LowerSound);
}

TileBarrier::TileBarrier()
    : RaiseAnimation(engine::Curve::EaseInOut(0, 0, 1, 1)),
      LowerAnimation(engine::Curve::EaseInOut(0, 0, 1, 1)) {}

void TileBarrier::InternalAwake() {
    WorldComponent::InternalAwake();
    // A rail that isn't hidden when lowered keeps the position and active state it was placed
    // with.
    if (!DisableWhenLowered) return;
    if (RailObject) {
        RailObject->SetLocalPosition(DownPosition);
        RailObject->SetActive(false);
    }
    if (DustParticles) DustParticles->Owner().SetActive(false);
}

void TileBarrier::Raise() {
    if (!Owner().ActiveSelf()) Owner().SetActive(true);
    // The awake step sinks and hides the rail, so it has to come before the raise, or it would
    // undo it.
    TriggerAwake();
    // An unfinished move would go on writing the rail's position each frame against the new one.
    StopAllRoutines();
    raised = true;
    // Awake may have switched the dust's node off, so it is switched on before the particles
    // restart.
    if (DustParticles) DustParticles->Owner().SetActive(true);
    RestartDust();
    PlaySound(RaiseSound);
    if (!RailObject) return;
    RailObject->SetActive(true);
    StartRoutine(MoveRail(glm::vec3(0), RaiseTime, &RaiseAnimation, false));
}

void TileBarrier::Lower() {
    TriggerAwake();
    StopAllRoutines();
    raised = false;
    RestartDust();
    PlaySound(LowerSound);
    if (RailObject) StartRoutine(MoveRail(DownPosition, LowerTime, &LowerAnimation, DisableWhenLowered));
}

// Callers check RailObject before starting this. The curve is passed by address and belongs to the
// barrier, so it must outlive the move.
engine::Routine TileBarrier::MoveRail(glm::vec3 to, float time, const engine::Curve* curve, bool hideAtEnd) {
    // Starting from the present position lets a reversed move go on from where the rail is:
    // lowered while at half height, it sinks from there without a jump, though still over the full
    // time.
    const glm::vec3 from = RailObject->LocalPosition();
    // With a time of 0 or less the loop is skipped and the rail goes straight to its target.
    for (float t = 0; t < time;) {
        co_await engine::NextFrame();
        t += engine::Time::Delta();
        // The rail may have been destroyed while the routine waited for the frame, so it is
        // checked again after each wait.
        if (!RailObject) co_return;
        // The clamp keeps a long last frame inside the curve: with time 0.5, t going from 0.4 to
        // 0.6 is evaluated at 1, not 1.2.
        const float weight = curve->Evaluate(std::clamp(t / time, 0.0f, 1.0f));
        RailObject->SetLocalPosition(glm::mix(from, to, weight));
    }
    if (!RailObject) co_return;
    // Lands exactly on the target even if the curve doesn't end at 1.
    RailObject->SetLocalPosition(to);
    if (hideAtEnd) {
        RailObject->SetActive(false);
        if (DustParticles) DustParticles->Owner().SetActive(true);
    }
}

void TileBarrier::PlaySound(const std::shared_ptr<engine::AudioClip>& clip) const {
    if (!clip || !GMgr) return;
    GMgr->View().Play(clip, Owner().WorldPosition(), 1);
}

void TileBarrier::RestartDust() const {
    if (!DustParticles) return;
    DustParticles->Stop(true);
    DustParticles->Play();
}

// Barrier trap.

void BarrierTrapEvent::Describe(engine::TypeInfo<BarrierTrapEvent>&) {}

void BarrierTrapEvent::SetBarriers(bool raise) {
    LevelTile* tile = CurrentTile();
    // On a hub the trap's flags still change as usual; only the barriers are left alone.
    if (!tile || tile->IsHub) return;
    if (raise)
        tile->RaiseAllBarriers();
    else
        tile->LowerAllBarriers();
}

void BarrierTrapEvent::OnTriggerEnter(engine::Collider& other) {
    // While the player is in, further player colliders are ignored, so the trap is set off once
    // per visit.
    if (playerIn || !IsPlayer(other)) return;
    engine::LogInfo("PLAYER STEPPED IN!");
    playerIn = true;
    if (barriersRaised) return;
    barriersRaised = true;
    // Without this minimum a tile with no zombies at the moment of entry would drop its barriers
    // on the next update.
    minimalCooldown = 3;
    SetBarriers(true);
}

void BarrierTrapEvent::OnTriggerExit(engine::Collider& other) {
    if (!playerIn || !IsPlayer(other)) return;
    engine::LogInfo("PLAYER STEPPED OUT!");
    playerIn = false;
    if (!barriersRaised) return;
    // Leaving lowers the barriers at once, whatever is left of the cooldown or of the zombies.
    SetBarriers(false);
    barriersRaised = false;
}

void BarrierTrapEvent::InternalUpdate() {
    if (!barriersRaised) return;
    minimalCooldown -= engine::Time::Delta();
    LevelTile* tile = CurrentTile();
    // Both conditions must hold: a tile cleared after 2 seconds stays shut until 3, one cleared
    // after 8 opens at 8. A missing tile counts as cleared.
    if (minimalCooldown > 0 || (tile && tile->BadCount() > 0)) return;
    engine::LogInfo("TILE CLEARED!");
    // playerIn stays true here, so the trap doesn't close again until the player has left and come
    // back.
    barriersRaised = false;
    SetBarriers(false);
}

// Safe-tile guards.

void SafeTileGuards::Describe(engine::TypeInfo<SafeTileGuards>& type) {
    type.Field("doors", &SafeTileGuards::doors);
    type.Field("preventBacktracking", &SafeTileGuards::preventBacktracking);
}

void SafeTileGuards::InternalAwake() {
    WorldComponent::InternalAwake();
    LevelTile* own = CurrentTile();
    RoomGenerator* rgen = own ? own->RGen() : nullptr;
    connectionCount = nonBackwardsCount = 0;
    for (int dir = 0; dir < 4; ++dir) {
        const auto d = static_cast<size_t>(dir);
        auto door = d < doors.size() ? doors[d] : engine::Ref<TileDoorController>();
        // Starts as locked to match the doors closed below, so the first update that finds a
        // neighbour without zombies opens its door.
        locked[d] = true;
        neighbors[d] =
            rgen ? &rgen->GetTile(TileX() + SGUtil::DirectionX[d], TileY() + SGUtil::DirectionY[d]) : nullptr;
        const ATileDescriptor* other = neighbors[d] ? neighbors[d]->TileObject.Get() : nullptr;
        // A side is connected when no wall stands there and the neighbour has a tile object that
        // isn't a safe tile itself. Without an own tile no side is, and the doors are switched
        // off.
        connections[d] = own && !own->HasWallToward(dir) && other && !other->safeTile;
        if (!connections[d]) {
            if (door) door->Owner().SetActive(false);
            continue;
        }
        // The way back is the side whose progression number is the greater one.
        backwards[d] = neighbors[d]->ProgressionID > own->ProgressionID;
        if (!backwards[d]) ++nonBackwardsCount;
        if (door) {
            door->Owner().SetActive(true);
            door->Close(false);
        }
        ++connectionCount;
    }
    // Doors are matched to sides by index, so the guards must not turn with their tile.
    Owner().SetWorldRotation(glm::quat(1, 0, 0, 0));
}

void SafeTileGuards::InternalUpdate() {
    const glm::quat upright(1, 0, 0, 0);
    // The absolute value treats q and -q as the same rotation. The dot is the cosine of half the
    // angle, so a turn of more than about 0.16 degrees is set back.
    if (std::abs(glm::dot(Owner().WorldRotation(), upright)) <= 0.999999f) Owner().SetWorldRotation(upright);
    for (size_t d = 0; d < 4; ++d) {
        if (!connections[d] || !neighbors[d]) continue;
        auto door = d < doors.size() ? doors[d] : engine::Ref<TileDoorController>();
        const bool zombies = neighbors[d]->BadCount() > 0;
        if (zombies && !locked[d]) {
            if (door) door->Close(true);
            locked[d] = true;
        } else if (!zombies && locked[d]) {
            // The way back stays shut even when it is clear, as long as another side leads on.
            // With one side back and one onward only the onward door opens; if the way back is the
            // sole connection, it opens too.
            if (preventBacktracking && backwards[d] && nonBackwardsCount >= 1) continue;
            if (door) door->Open(true);
            locked[d] = false;
        }
    }
}

// Auto turret.

void AutoTurret::Describe(engine::TypeInfo<AutoTurret>& type) {
    type.Field("uniqueTag", &AutoTurret::uniqueTag);
    type.Field("projectileOrigin", &AutoTurret::projectileOrigin);
    type.Field("damage", &AutoTurret::damage);
    type.Field("projectileDescriptor", &AutoTurret::projectileDescriptor);
    type.Field("gravity", &AutoTurret::gravity);
    type.Field("piercingChance", &AutoTurret::piercingChance);
    type.Field("bounce", &AutoTurret::bounce);
    type.Field("firingEnabled", &AutoTurret::firingEnabled);
    type.Field("firingSpeedMultiplier", &AutoTurret::firingSpeedMultiplier);
    type.Field("cooldownMin", &AutoTurret::cooldownMin);
    type.Field("cooldownMax", &AutoTurret::cooldownMax);
    type.Field("speedMin", &AutoTurret::speedMin);
    type.Field("speedMax", &AutoTurret::speedMax);
    type.Field("spinningEnabled", &AutoTurret::spinningEnabled);
    type.Field("spinnerObject", &AutoTurret::spinnerObject);
    type.Field("spinSpeed", &AutoTurret::spinSpeed);
    type.Field("spinAxis", &AutoTurret::spinAxis);
    type.Field("soundSource", &AutoTurret::soundSource);
    type.Field("team", &AutoTurret::team);
}

void AutoTurret::InternalAwake() {
    WorldComponent::InternalAwake();
    cooldown = Util::EngineRange(cooldownMin, cooldownMax);
}

void AutoTurret::InternalUpdate() {
    // Multiplying on the right turns the spinner about its own axis: at spinSpeed 20, a frame of
    // 0.05 seconds adds 1 degree. spinAxis must not be zero, since it is normalized.
    if (spinningEnabled && spinnerObject)
        spinnerObject->SetLocalRotation(
            spinnerObject->LocalRotation() *
            glm::angleAxis(glm::radians(spinSpeed * engine::Time::Delta()), glm::normalize(spinAxis)));
    if (!firingEnabled) return;
    // The multiplier shortens the wait: a cooldown of 1.5 at multiplier 2 lasts 0.75 seconds.
    // While firing is disabled the countdown stands still and later resumes where it stopped.
    cooldown -= engine::Time::Delta() * firingSpeedMultiplier;
    if (cooldown > 0) return;
    Volley();
    // Time overshot past zero is dropped, so at most one volley is fired per update.
    cooldown = Util::EngineRange(cooldownMin, cooldownMax);
}

void AutoTurret::Volley() {
    if (!scaledDamage) {
        // The run's difficulty at the first volley holds for the turret's whole life.
        scaledDamage = damage;
        // Without a session at the first volley the damage stays unscaled from then on.
        if (const PlaySession* session = GameManager::Session())
            scaledDamage->Scale(DifficultyScaling::GetDamageMultiplier(session->DifficultyScale()));
    }
    engine::Node& origin = projectileOrigin ? *projectileOrigin : Owner();
    const glm::quat rotation = origin.WorldRotation();
    // Forward, right, back and left of the origin, so the cross of shots turns with it.
    const glm::vec3 axes[] = {rotation * glm::vec3(0, 0, 1), rotation * glm::vec3(1, 0, 0),
                              rotation * glm::vec3(0, 0, -1), rotation * glm::vec3(-1, 0, 0)};
    auto simulator = GMgr ? GMgr->BulletHellComponent<BulletHell>() : engine::Ref<BulletHell>();
    for (const glm::vec3& axis : axes) {
        // Each shot draws its own speed, so the four of one volley may fly at different speeds.
        const glm::vec3 velocity = axis * Util::EngineRange(speedMin, speedMax);
        if (simulator && projectileDescriptor)
            simulator->Fire(nullptr, DamageOrigin::Environment, uniqueTag, *projectileDescriptor,
                            *scaledDamage, false, origin.WorldPosition(), velocity, gravity, piercingChance,
                            bounce, true, true, 1, nullptr, nullptr, nullptr, 0, nullptr);
    }
    // Plays once per volley, even when no simulator or descriptor let a shot be fired.
    if (soundSource) soundSource->Play();
}

}  // namespace game
