/*
 * Drives the bosses' special moves: lines of bolts, a burning leap, a slam, a howl, healing from a
 * converter, a taunt and a teleport. InternalPerform checks whether the move can start, stores
 * what later steps need and often draws red warning rings on the ground. The animation cusp then
 * delivers the blow or, for the bolt line, starts a sequence that InternalUpdate carries on. The
 * leap has no cusp work and runs on its own timer. Moves that force the boss's heading or switch
 * off its controller must undo that when they end, however they end.
 */
#include "enemies/actions/boss_moves.h"

#include "actors/core/actor.h"
#include "actors/core/boss_power_converter_node.h"
#include "core/physics_layers.h"
#include "core/random/util_random.h"
#include "core/scene_util.h"
#include "enemies/actions/action_kit.h"
#include "enemies/crowd_control.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/graphics/particles.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/feedback/feedback.h"
#include "flow/feedback/pooled_particle_effect.h"
#include "flow/manager/game_manager.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {
namespace {

// A boss without a controller is left as it is. The leap switches it off to set positions
// directly, and each way out of the leap must switch it on again.
void SetController(Actor& actor, bool enabled) {
    if (auto controller = actor.CharacterController()) controller->SetEnabled(enabled);
}

/// The actor a collider belongs to, on its node or above it; null for walls and props.
Actor* ActorOf(const engine::Collider& collider) {
    // Climbs from the collider's own node towards the root and stops at the first actor, so a
    // collider deep in a body's tree still finds its owner.
    for (engine::Ref<engine::Node> node(&collider.Owner()); node; node = node->Parent())
        if (auto actor = node->GetComponent<Actor>()) return actor.Get();
    return nullptr;
}

void SpawnOn(const engine::Ref<GameManager>& gmgr, const std::shared_ptr<engine::Template>& effect,
             Actor& boss, glm::vec3 offset) {
    if (!effect || !gmgr) return;
    if (auto effects = gmgr->VFX())
        effects->SpawnAt(effect, engine::Ref<engine::Node>(&boss.Owner()), offset, true);
}

glm::vec4 Glow(glm::vec4 color, float phase, float rimScale, float& rimFactor) {
    rimFactor = std::clamp(rimScale * phase, 0.0f, 1.0f);
    return glm::vec4(glm::vec3(color), std::clamp(phase, 0.0f, 1.0f));
}

}  // namespace

void BoltLineAction::Describe(engine::TypeInfo<BoltLineAction>& type) {
    type.Field("Damage", &BoltLineAction::Damage);
    type.Field("SplashRadius", &BoltLineAction::SplashRadius);
    type.Field("Length", &BoltLineAction::Length);
    type.Field("Falloff", &BoltLineAction::Falloff);
    type.Field("WarningTime", &BoltLineAction::WarningTime);
}

// Prepares the line but drops nothing: started stays false until the cusp, so InternalUpdate idles
// through the wind-up.
bool BoltLineAction::InternalPerform(float scale) {
    Actor* boss = Performer.Get();
    if (!boss) return false;
    started = false;
    bolts = 0;
    scaledDamage.CopyFrom(Damage, boss->DamageScale() * scale);
    // Decides where the line comes from for the whole action. When laid now, origin and direction
    // are fixed so that the bolts follow the rings. Otherwise the direction is taken at the cusp
    // and each bolt is measured from where the boss stands at that moment.
    laidAtStart = WarningTime > 0 && boss->HasTarget();
    if (!laidAtStart) return true;
    // From above, the raised arms hide in the boss's own outline: the roof shows where the bolts
    // will fall, one ring for each.
    origin = boss->GroundPosition();
    direction = action_kit::GroundDirection(*boss, *boss->CurrentTarget);
    // GroundDirection gives length 1 or 0, so 0.5 tells them apart. A target on the same spot
    // gives 0, and the boss's own facing is used instead.
    if (glm::dot(direction, direction) < 0.5f) direction = action_kit::Flat(boss->Owner().Forward());
    boss->ForceOrientation(direction);
    if (boss->Crowd && boss->Crowd->explosionMarkers) {
        // StartingBolts is asked again at the cusp; rings and bolts match as long as it answers
        // the same both times.
        const int32_t count = StartingBolts();
        for (int32_t left = count; left > 0; --left) {
            // Must stay the same formula as in Strike, or the rings would mark the wrong places.
            // For 5 bolts the shares of Length are 0, 1/8, 2/8, 3/8 and 4/8, so the line ends
            // halfway along it.
            const float along = Length * (1 - static_cast<float>(left + 3) / static_cast<float>(count + 3));
            boss->Crowd->explosionMarkers->ShowBlast(origin + direction * along, SplashRadius,
                                                     glm::vec4(1, 0, 0, 1), WarningTime);
        }
    }
    return true;
}

void BoltLineAction::InternalInterrupt() {
    // The heading was forced only when the line was laid at the start, so only then is it
    // released.
    if (Actor* boss = Performer.Get(); boss && laidAtStart) boss->UnforceOrientation();
}

void BoltLineAction::InternalComplete() {
    InternalInterrupt();
}

// Starts the sequence. A pause of 0 lets the first bolt fall on the next update. The count is kept
// twice: startingBolts fixes the spacing while bolts runs down.
void BoltLineAction::OnAnimationCusp() {
    ActorAction::OnAnimationCusp();
    Actor* boss = Performer.Get();
    if (!boss) return;
    if (!laidAtStart) direction = action_kit::Flat(boss->Owner().Forward());
    started = true;
    startingBolts = StartingBolts();
    bolts = startingBolts;
    pause = 0;
    OnLineStart(*boss);
}

void BoltLineAction::InternalUpdate() {
    const engine::Ref<Actor> bossRef = Performer;
    Actor* boss = bossRef.Get();
    // The test on bolts also protects Strike, which divides by startingBolts: a line of no bolts
    // never gets that far.
    if (!started || !boss || !boss->Alive() || bolts <= 0) return;
    pause -= engine::Time::Delta();
    if (pause > 0) return;
    Strike(*boss);
}

void BoltLineAction::Strike(Actor& boss) {
    const float spacing = 0.5f / static_cast<float>(startingBolts);
    pause = Util::EngineRange(0.8f * spacing, 1.2f * spacing);
    action_kit::Shake(GMgr, 0.2f);
    const float along = Length * (1 - static_cast<float>(bolts + 3) / static_cast<float>(startingBolts + 3));
    const glm::vec3 w = action_kit::InsideUnitSphere();
    // The landing point is the bolt's place on the line plus a random scatter of up to one unit,
    // so it may lie slightly off its ring.
    glm::vec3 point =
        (laidAtStart ? origin : boss.GroundPosition()) + direction * along + glm::vec3(w.x, w.y, 0);
    RoomGenerator* generator = GMgr ? GMgr->Generator().Get() : nullptr;
    const bool overVoid = generator && generator->GetTile(point).Type == TileType::Void;
    if (!overVoid) {
        // Follows the bolt from the boss's centre towards the point and on past it, up to one and
        // a half times Length. Anything in the way takes the strike instead. With nothing hit, the
        // scattered point stands.
        const glm::vec3 toward = action_kit::NormalizedOrZero(point - boss.TargetingCenter);
        std::array<engine::RaycastHit, 8> hits;
        const std::size_t count = engine::Physics::RaycastAll(boss.TargetingCenter, toward, Length * 1.5f,
                                                              hits, RuntimeConstants::Layers().MagicCheck);
        if (count > 0) {
            // The nearest hit is searched for, so the result does not depend on the order in which
            // the hits are returned.
            const auto nearest =
                std::min_element(hits.begin(), hits.begin() + static_cast<std::ptrdiff_t>(count),
                                 [](const auto& a, const auto& b) { return a.distance < b.distance; });
            point = nearest->point;
            point.y = 0;
        }
        OnStrike(boss, point);
        if (boss.Crowd)
            boss.Crowd->Explosion(point, SplashRadius, scaledDamage, DamageOrigin::SpecialProjectile,
                                  BoltTag(), 0, Falloff, Team::Bad, &boss, &boss, true, false,
                                  cameraShakeDefinition);
        if (GMgr) {
            Feedback& view = Feedback::Of(GMgr);
            const glm::vec3 ground(point.x, 0.01f, point.z);
            view.Dust(ground, 2.5f, DustColorOf());
            view.Chunks(ground + glm::vec3(0, 0.1f, 0), 0.1f, Util::EngineRange(2, 4));
            view.Scorch(ground, ScorchScale());
        }
    }
    // A bolt over the void is counted as well, so a gap in the roof leaves a gap in the line
    // instead of lengthening it.
    if (--bolts <= 0) started = false;
}

void GolfFireBurst::Describe(engine::TypeInfo<GolfFireBurst>& type) {
    type.Field("dustColor", &GolfFireBurst::dustColor);
    type.Field("HitSounds", &GolfFireBurst::HitSounds);
    type.Field("HitSoundVolume", &GolfFireBurst::HitSoundVolume);
}

bool GolfFireBurst::InternalPerform(float scale) {
    engine::LogInfo("FIRE BURST!");
    return BoltLineAction::InternalPerform(scale);
}

// Plays at the scattered or blocked point that Strike settled on, just above the ground, not at
// the ring.
void GolfFireBurst::OnStrike(Actor&, glm::vec3 point) {
    action_kit::Play(GMgr, HitSounds, glm::vec3(point.x, 0.01f, point.z), HitSoundVolume);
}

void RooftopBossBurstAttack::Describe(engine::TypeInfo<RooftopBossBurstAttack>& type) {
    type.Field("dustColor", &RooftopBossBurstAttack::dustColor);
    type.Field("HandName", &RooftopBossBurstAttack::HandName);
    type.Field("SwingEffect", &RooftopBossBurstAttack::SwingEffect);
    type.Field("SwingOffset", &RooftopBossBurstAttack::SwingOffset);
    type.Field("GroundSlamEffect", &RooftopBossBurstAttack::GroundSlamEffect);
    type.Field("GroundOffset", &RooftopBossBurstAttack::GroundOffset);
}

// The base goes first because it refuses a missing performer, which the dereference below relies
// on. The swing effect belongs to the wind-up; the ground slam waits for OnLineStart at the cusp.
bool RooftopBossBurstAttack::InternalPerform(float scale) {
    if (!BoltLineAction::InternalPerform(scale)) return false;
    Actor& boss = *Performer;
    hand = Util::FindInDescendants(engine::Ref<engine::Node>(&boss.Owner()), HandName);
    SpawnOn(GMgr, SwingEffect, boss, SwingOffset);
    return true;
}

void RooftopBossBurstAttack::OnLineStart(Actor& boss) {
    SpawnOn(GMgr, GroundSlamEffect, boss, GroundOffset);
}

void RooftopBossBurstAttack::OnStrike(Actor& boss, glm::vec3 point) {
    if (!GMgr || !GMgr->ArcPool) return;
    // A boss without the hand its data names strikes from its chest.
    if (hand)
        GMgr->ArcPool->Bolt(hand, point, 0.5f, true, true);
    else
        GMgr->ArcPool->Bolt(boss.TargetingCenter, point, 0.5f, true, true);
}

void GolfFireSpin::Describe(engine::TypeInfo<GolfFireSpin>& type) {
    type.Field("MaxDistance", &GolfFireSpin::MaxDistance);
    type.Field("MinDistance", &GolfFireSpin::MinDistance);
    type.Field("CastRadius", &GolfFireSpin::CastRadius);
    type.Field("SplashRadius", &GolfFireSpin::SplashRadius);
    type.Field("SplashDamage", &GolfFireSpin::SplashDamage);
    type.Field("DamageCooldown", &GolfFireSpin::DamageCooldown);
    type.Field("PushForce", &GolfFireSpin::PushForce);
    type.Field("Falloff", &GolfFireSpin::Falloff);
    type.Field("LeapStartTime", &GolfFireSpin::LeapStartTime);
    type.Field("LeapEndTime", &GolfFireSpin::LeapEndTime);
    type.Field("WarningTime", &GolfFireSpin::WarningTime);
}

// Plans the leap and takes control of the boss. Each refusal comes before the controller is
// switched off and the heading forced, so a failed start has neither to undo.
bool GolfFireSpin::InternalPerform(float scale) {
    Actor* boss = Performer.Get();
    if (!boss || !boss->IsMobile() || !boss->HasTarget()) return false;
    // Saved before it is overwritten with 100 below. Restore puts it back; the landing in
    // InternalUpdate does not.
    spinSmoothing = boss->externalOrientationSmoothingFactor;
    takeoffPosition = boss->GroundPosition();
    landingPosition = boss->CurrentTarget->GroundPosition();
    const glm::vec3 toward = action_kit::NormalizedOrZero(landingPosition - takeoffPosition);
    float distance = glm::distance(takeoffPosition, landingPosition);
    // Shortens the leap without changing its line: with a MaxDistance of 8 and a target 12 away,
    // the boss lands 8 along the way.
    if (distance > MaxDistance) {
        landingPosition = takeoffPosition + toward * MaxDistance;
        distance = MaxDistance;
    }
    // The path must be clear for a body of CastRadius. Raising the centre by 1.1 radii leaves a
    // tenth of a radius between sphere and ground, so level ground does not block the leap.
    if (engine::Physics::SphereCast(takeoffPosition + glm::vec3(0, 1.1f * CastRadius, 0), CastRadius, toward,
                                    distance, RuntimeConstants::Layers().ActorMoveCheck))
        return false;
    // From above, the crouch is over before it reads: the ground shows the whole burning leap, a
    // ring a reach apart from the take-off to the landing.
    if (WarningTime > 0 && SplashRadius > 0 && boss->Crowd && boss->Crowd->explosionMarkers) {
        // Rounding up keeps the rings no more than a SplashRadius apart: a leap of 7 with a radius
        // of 2 gives 4 gaps and 5 rings, 1.75 apart. The minimum of 1 avoids dividing by zero when
        // the boss is already on its target.
        const int32_t gaps = std::max(1, static_cast<int32_t>(std::ceil(distance / SplashRadius)));
        for (int32_t ring = 0; ring <= gaps; ++ring)
            boss->Crowd->explosionMarkers->ShowBlast(
                takeoffPosition + (landingPosition - takeoffPosition) * (float(ring) / float(gaps)),
                SplashRadius, glm::vec4(1, 0, 0, 1), WarningTime);
    }
    boss->externalOrientationSmoothingFactor = 100;
    leapTime = 0;
    leaping = true;
    SetController(*boss, false);
    scaledDamage.CopyFrom(SplashDamage, boss->DamageScale() * scale);
    boss->ForceOrientation(toward);
    return true;
}

// Moves the boss by time alone: it waits until LeapStartTime, crosses in a straight line until
// LeapEndTime, then gets its controller and free heading back. The position is set directly, so
// nothing met on the way stops it; the sweep at the start is what cleared the path.
void GolfFireSpin::InternalUpdate() {
    const engine::Ref<Actor> bossRef = Performer;
    Actor* boss = bossRef.Get();
    if (!leaping || !boss) return;
    const float delta = engine::Time::Delta();
    leapTime += delta;
    if (leapTime < LeapStartTime) return;
    if (leapTime >= LeapEndTime) {
        leaping = false;
        SetController(*boss, true);
        boss->UnforceOrientation();
        return;
    }
    // Reached only between the two times, so the divisor is above 0. With a start of 0.5 and an
    // end of 1.5, a leapTime of 1 puts the boss halfway.
    const float f = std::clamp((leapTime - LeapStartTime) / (LeapEndTime - LeapStartTime), 0.0f, 1.0f);
    boss->Owner().SetWorldPosition(takeoffPosition + (landingPosition - takeoffPosition) * f);
    spinAngle += 720 * delta;
    // Replaces the heading towards the landing point that was forced at the start.
    boss->ForceOrientation(glm::vec3(std::cos(spinAngle), 0, std::sin(spinAngle)));
    cooldown -= delta;
    if (cooldown >= 0) return;
    // Set anew, so a long frame brings one pulse, not several. Each pulse bursts where the boss is
    // now, which lays the damage along the path.
    cooldown = DamageCooldown;
    if (boss->Crowd)
        boss->Crowd->Explosion(boss->GroundPosition(), SplashRadius, scaledDamage, DamageOrigin::Aura,
                               "golf-boss-fire-spin", PushForce, Falloff, boss->team, boss, boss, false,
                               false, cameraShakeDefinition);
}

// Undoes what the start changed, even when the leap is cut short in the air; otherwise the boss
// would keep its controller off. After a normal landing it repeats two of those steps and adds the
// smoothing factor.
void GolfFireSpin::Restore() {
    leaping = false;
    Actor* boss = Performer.Get();
    if (!boss) return;
    SetController(*boss, true);
    boss->UnforceOrientation();
    boss->externalOrientationSmoothingFactor = spinSmoothing;
}

void SlamAction::Describe(engine::TypeInfo<SlamAction>& type) {
    type.Field("ForwardDistance", &SlamAction::ForwardDistance);
    type.Field("RightDistance", &SlamAction::RightDistance);
    type.Field("SplashRadius", &SlamAction::SplashRadius);
    type.Field("PushForce", &SlamAction::PushForce);
    type.Field("Falloff", &SlamAction::Falloff);
    type.Field("InflictedEffect", &SlamAction::InflictedEffect);
    type.Field("DamageDealt", &SlamAction::DamageDealt);
    type.Field("DamageTag", &SlamAction::DamageTag);
    type.Field("ScreenShake", &SlamAction::ScreenShake);
    type.Field("ShowDust", &SlamAction::ShowDust);
    type.Field("DustSize", &SlamAction::DustSize);
    type.Field("DustColor", &SlamAction::DustColor);
    type.Field("ShowDebris", &SlamAction::ShowDebris);
    type.Field("WarningTime", &SlamAction::WarningTime);
}

// Measured from the boss's current place and facing. It is asked once for the warning ring and
// again at the cusp, so ring and blow coincide as long as the boss neither moves nor turns in
// between.
glm::vec3 SlamAction::Epicenter(const Actor& boss) const {
    return boss.GroundPosition() + boss.Owner().Forward() * ForwardDistance +
           boss.Owner().Right() * RightDistance;
}

bool SlamAction::InternalPerform(float scale) {
    Actor* boss = Performer.Get();
    if (!boss) return false;
    scaledDamage.CopyFrom(DamageDealt, boss->DamageScale() * scale);
    if (!boss->Alive()) return false;
    // From above, the raised arms hide in the boss's own outline: the ground shows the blow coming.
    if (WarningTime > 0 && boss->Crowd && boss->Crowd->explosionMarkers)
        boss->Crowd->explosionMarkers->ShowBlast(Epicenter(*boss), SplashRadius, glm::vec4(1, 0, 0, 1),
                                                 WarningTime);
    return true;
}

void SlamAction::OnAnimationCusp() {
    ActorAction::OnAnimationCusp();
    const engine::Ref<Actor> bossRef = Performer;
    Actor* boss = bossRef.Get();
    if (!boss) return;
    const glm::vec3 at = Epicenter(*boss);
    if (boss->Crowd) {
        boss->Crowd->Explosion(at, SplashRadius, scaledDamage, DamageOrigin::NativeEffect, DamageTag,
                               PushForce, Falloff, boss->team, boss, nullptr, true, false,
                               cameraShakeDefinition);
        // Applied after the explosion and over the same radius, but only when the boss has a
        // crowd. The shake and dust below do not depend on one.
        if (InflictedEffect)
            boss->Crowd->SplashEffect(at, SplashRadius, InflictedEffect, 1, 0, 8, boss, false, false, true,
                                      true, cameraShakeDefinition);
    }
    action_kit::Shake(GMgr, ScreenShake);
    if (!GMgr) return;
    Feedback& view = Feedback::Of(GMgr);
    if (ShowDust) view.Dust(at + glm::vec3(0, 0.2f, 0), DustSize, DustColor);
    if (ShowDebris) view.Chunks(at + glm::vec3(0, 0.1f, 0), 0.5f, Util::EngineRange(5, 10));
}

void SonicHowlAction::Describe(engine::TypeInfo<SonicHowlAction>& type) {
    type.Field("Radius", &SonicHowlAction::Radius);
    type.Field("Length", &SonicHowlAction::Length);
    type.Field("EffectName", &SonicHowlAction::EffectName);
    type.Field("ScreenShake", &SonicHowlAction::ScreenShake);
    type.Field("Damages", &SonicHowlAction::Damages);
    type.Field("InflictedEffect", &SonicHowlAction::InflictedEffect);
    type.Field("PushForce", &SonicHowlAction::PushForce);
    type.Field("WarningTime", &SonicHowlAction::WarningTime);
}

// Aims once: direction is stored here and used again for the sweep at the cusp, so a target that
// steps aside during the wind-up can escape.
bool SonicHowlAction::InternalPerform(float scale) {
    Actor* boss = Performer.Get();
    if (!boss || !boss->Alive() || !boss->HasTarget()) return false;
    scaledDamage.CopyFrom(Damages, boss->DamageScale() * scale);
    direction = action_kit::GroundDirection(*boss, *boss->CurrentTarget);
    boss->ForceOrientation(direction);
    // The boss keeps this heading until it howls, so the lane on the ground shows the reach truly:
    // one ring of the howl's width every width along it.
    if (WarningTime > 0 && Radius > 0 && boss->Crowd && boss->Crowd->explosionMarkers)
        for (float along = Radius; along <= Length + 0.01f; along += Radius)
            boss->Crowd->explosionMarkers->ShowBlast(boss->GroundPosition() + direction * along, Radius,
                                                     glm::vec4(1, 0, 0, 1), WarningTime);
    // Cleared first so that an effect found in an earlier howl is not shown again when the name no
    // longer finds one.
    effectsObject = {};
    particles.clear();
    if (!EffectName.empty()) {
        effectsObject = Util::FindInDescendants(engine::Ref<engine::Node>(&boss->Owner()), EffectName);
        if (effectsObject) particles = effectsObject->GetComponentsInChildren<engine::ParticleSystem>(true);
    }
    return true;
}

void SonicHowlAction::OnAnimationCusp() {
    ActorAction::OnAnimationCusp();
    const engine::Ref<Actor> bossRef = Performer;
    Actor* boss = bossRef.Get();
    if (!boss) return;
    if (effectsObject) {
        effectsObject->SetActive(true);
        for (const auto& system : particles)
            if (system) {
                // Stopping first makes a system that is still playing from an earlier howl start
                // over.
                system->Stop();
                system->Play();
            }
    }
    action_kit::Shake(GMgr, ScreenShake);
    std::array<engine::RaycastHit, 16> hits;
    // Sweeps a sphere of the rings' radius along the stored direction. The array has room for 16
    // hits, walls and props included.
    const std::size_t count = engine::Physics::SphereCastAll(boss->TargetingCenter, Radius, direction, Length,
                                                             hits, RuntimeConstants::Layers().ActorsScan);
    for (std::size_t i = 0; i < count; ++i) {
        // The sweep also meets walls and props, which belong to no actor.
        Actor* actor = hits[i].collider ? ActorOf(*hits[i].collider) : nullptr;
        if (!actor || actor->team == boss->team) continue;
        actor->Damage(hits[i].point, action_kit::NormalizedOrZero(hits[i].point - boss->TargetingCenter),
                      boss, boss->CurrentTarget.Get(), boss->team, scaledDamage, false, DamageSource::Channel,
                      DamageOrigin::SpecialProjectile, Tag, PushForce);
        // Asked after the damage, which may have taken the actor out of play; such an actor gets
        // no effect.
        if (InflictedEffect && !actor->IsUnregistered())
            actor->ApplyEffect(InflictedEffect, 0, true, boss, direction, 1, 1);
    }
}

// An interrupted howl hides its effect at once, whereas InternalComplete leaves it active so the
// particles can play out.
void SonicHowlAction::InternalInterrupt() {
    if (Actor* boss = Performer.Get()) boss->UnforceOrientation();
    if (effectsObject) effectsObject->SetActive(false);
}

void SonicHowlAction::InternalComplete() {
    if (Actor* boss = Performer.Get()) boss->UnforceOrientation();
}

void RooftopBossHealAction::Describe(engine::TypeInfo<RooftopBossHealAction>& type) {
    type.Field("healingPoints", &RooftopBossHealAction::healingPoints);
    type.Field("leftElectrodeName", &RooftopBossHealAction::leftElectrodeName);
    type.Field("rightElectrodeName", &RooftopBossHealAction::rightElectrodeName);
    type.Field("inSound", &RooftopBossHealAction::inSound);
    type.Field("inVolume", &RooftopBossHealAction::inVolume);
    type.Field("outSound", &RooftopBossHealAction::outSound);
    type.Field("outVolume", &RooftopBossHealAction::outVolume);
    type.Field("glowColor", &RooftopBossHealAction::glowColor);
}

// Finds the nearest converter and turns the boss to draw from it. The electrodes and converter are
// looked up anew at every start, so a converter that has since gone is not used again.
bool RooftopBossHealAction::InternalPerform(float) {
    Actor* boss = Performer.Get();
    if (!boss) return false;
    const engine::Ref<engine::Node> root(&boss->Owner());
    leftElectrode = Util::FindInDescendants(root, leftElectrodeName);
    rightElectrode = Util::FindInDescendants(root, rightElectrodeName);
    closestConverter = {};
    float nearest = 0;
    if (const auto converters =
            GMgr ? GMgr->GetSpecialComponents<BossPowerConverterNode>(BossPowerConverterNode::SpecialName)
                 : std::nullopt)
        for (const auto& converter : *converters) {
            if (!converter) continue;
            const float distance = glm::distance(converter->Owner().WorldPosition(), boss->GroundPosition());
            // The first converter is taken whatever its distance, since nearest starts at 0.
            // Distances of 7, 4 and 9 leave the second chosen; on a tie the earlier one stays.
            if (!closestConverter || distance < nearest) {
                closestConverter = converter;
                nearest = distance;
            }
        }
    overCusp = false;
    glowPhase = 0;
    // Without a converter in the arena there is nothing to draw from.
    if (!boss->IsMobile() || !closestConverter) return false;
    // GMgr needs no test here, because a converter can only have been found through it.
    if (GMgr->ArcPool) {
        const engine::Ref<engine::Node> top = closestConverter->TopHealingNode
                                                  ? closestConverter->TopHealingNode
                                                  : engine::Ref<engine::Node>(&closestConverter->Owner());
        // Two bolts are thrown either way: a missing electrode is replaced by the boss's centre.
        for (const auto& electrode : {leftElectrode, rightElectrode}) {
            if (electrode)
                GMgr->ArcPool->Bolt(electrode, top, 2, true, true);
            else
                GMgr->ArcPool->Bolt(boss->TargetingCenter, top, 2, true, true);
        }
    }
    // Points from the converter to the boss, so the boss turns its back to it. Flat drops the
    // height difference between them.
    glm::vec3 away = boss->GroundPosition() - closestConverter->Owner().WorldPosition();
    boss->ForceOrientation(action_kit::Flat(away));
    return true;
}

void RooftopBossHealAction::OnAnimationCusp() {
    ActorAction::OnAnimationCusp();
    Actor* boss = Performer.Get();
    if (!boss) return;
    action_kit::Play(GMgr, inSound, boss->GroundPosition(), inVolume);
    // Rounds to the nearest whole point, and halves go to the even number in the default rounding
    // mode: 25 points at a Scale of 0.5 make 12.5 and heal 12.
    boss->Heal(static_cast<int32_t>(std::nearbyint(static_cast<float>(healingPoints) * Scale)), false, true);
    // The heading is needed only while drawing power. InternalInterrupt releases it again for a
    // heal that never reaches its cusp.
    boss->UnforceOrientation();
    overCusp = true;
    glowPhase = 2;
}

void RooftopBossHealAction::InternalUpdate() {
    // The phase climbs by 2 a second before the cusp and falls by 2 a second after it. From the 2
    // set at the cusp, the glow stays full for half a second, then fades over the next half. The
    // phase is not clamped here; Glow does that.
    glowPhase += (overCusp ? -2.0f : 2.0f) * engine::Time::Delta();
}

glm::vec4 RooftopBossHealAction::GetGlowContribution(float, float& rimFactor) {
    return Glow(glowColor, glowPhase, 0.15f, rimFactor);
}

void RooftopBossHealAction::InternalInterrupt() {
    if (Actor* boss = Performer.Get()) boss->UnforceOrientation();
}

void RooftopBossHealAction::InternalComplete() {
    InternalInterrupt();
}

void TauntAction::Describe(engine::TypeInfo<TauntAction>& type) {
    type.Field("ScreenShake", &TauntAction::ScreenShake);
    type.Field("Sounds", &TauntAction::Sounds);
}

// Does all its work at the start, so the sound and the shake do not wait for the animation.
bool TauntAction::InternalPerform(float) {
    Actor* boss = Performer.Get();
    if (!boss || !boss->IsMobile()) return false;
    action_kit::Play(GMgr, Sounds, boss->TargetingCenter, 1);
    action_kit::Shake(GMgr, ScreenShake);
    return true;
}

void TeleportAction::Describe(engine::TypeInfo<TeleportAction>& type) {
    type.Field("searchAttempts", &TeleportAction::searchAttempts);
    type.Field("teleportOutEffect", &TeleportAction::teleportOutEffect);
    type.Field("teleportInEffect", &TeleportAction::teleportInEffect);
    type.Field("inSound", &TeleportAction::inSound);
    type.Field("inVolume", &TeleportAction::inVolume);
    type.Field("outSound", &TeleportAction::outSound);
    type.Field("outVolume", &TeleportAction::outVolume);
    type.Field("glowColor", &TeleportAction::glowColor);
}

// Looks for a landing spot on the target's tile before anything is shown. If no attempt finds one,
// the action refuses to start and the boss stays where it is.
bool TeleportAction::InternalPerform(float) {
    Actor* boss = Performer.Get();
    overCusp = false;
    glowPhase = 0;
    if (!boss || !boss->IsMobile() || !boss->HasTarget() || searchAttempts <= 0) return false;
    const LevelTile* tile = boss->CurrentTarget->CurrentTile();
    if (!tile) return false;
    // Keeps the spot away from the tile's edges: a Size of 10 allows 3.2 each way from the centre.
    const float reach = 0.4f * 0.8f * tile->Size;
    for (int32_t attempt = 0; attempt < searchAttempts; ++attempt) {
        const float dx = Util::EngineRange(-reach, reach);
        const float dz = Util::EngineRange(-reach, reach);
        const glm::vec3 spot = tile->Center + glm::vec3(dx, 0, dz);
        // A spot must be visible and free of blockers. Both are tested only now, and the cusp uses
        // the stored position without testing again.
        if (!GMgr || !GMgr->IsPointVisible(spot) || !action_kit::IsFreeSpot(spot)) continue;
        position = spot;
        // Without an animation the jump happens inside this call, so position has to be set first.
        if (AnimationName.empty()) {
            TriggerID = 0;
            OnAnimationCusp();
        }
        return true;
    }
    return false;
}

// The departure effect and sound read the boss's ground position, so they must come before
// TeleportTo moves it.
void TeleportAction::OnAnimationCusp() {
    ActorAction::OnAnimationCusp();
    Actor* boss = Performer.Get();
    if (!boss) return;
    const float height = ActorSizeUtils::HeightScale(boss->sizeClass);
    auto place = [height](const std::shared_ptr<engine::Template>& effect, glm::vec3 at) {
        if (!effect) return;
        auto copy = engine::Instantiate(*effect, at, glm::quat(1, 0, 0, 0));
        // Multiplies the template's own scale, so effects keep their relative sizes and grow with
        // the boss's size class.
        copy->SetLocalScale(copy->LocalScale() * height);
    };
    place(teleportOutEffect, boss->GroundPosition());
    action_kit::Play(GMgr, inSound, boss->GroundPosition(), inVolume);
    place(teleportInEffect, position);
    action_kit::Play(GMgr, outSound, position, outVolume);
    boss->TeleportTo(position);
    overCusp = true;
    glowPhase = 2;
}

void TeleportAction::InternalUpdate() {
    glowPhase += (overCusp ? -2.0f : 2.0f) * engine::Time::Delta();
}

glm::vec4 TeleportAction::GetGlowContribution(float, float& rimFactor) {
    // With a rim scale of 0.5, the rim starts at 1 after the cusp and weakens at once, while the
    // alpha holds at 1 until the phase drops below 1. At phase 1 the rim is 0.5.
    return Glow(glowColor, glowPhase, 0.5f, rimFactor);
}

ENGINE_REGISTER(BoltLineAction, ActorAction);
// The two special bolt lines name BoltLineAction as their base, in line with their inheritance;
// their own Describe methods list only the fields they add.
ENGINE_REGISTER(GolfFireBurst, BoltLineAction);
ENGINE_REGISTER(RooftopBossBurstAttack, BoltLineAction);
ENGINE_REGISTER(GolfFireSpin, ActorAction);
ENGINE_REGISTER(SlamAction, ActorAction);
ENGINE_REGISTER(SonicHowlAction, ActorAction);
ENGINE_REGISTER(RooftopBossHealAction, ActorAction);
ENGINE_REGISTER(TauntAction, ActorAction);
ENGINE_REGISTER(TeleportAction, ActorAction);

}  // namespace game
