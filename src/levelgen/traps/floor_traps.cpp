/*
 * Runs three floor hazards: a pressure plate, a strip of spikes and a one-shot snap trap. Trigger
 * callbacks on the plate and the strip just keep a list of the actors inside, and the strip's two
 * handlers just set flags. The work happens in `InternalUpdate`, which compares the new state with
 * the old one, fires sounds, handlers or damage on the change, and then moves an animation phase
 * between 0 and 1. The snap trap has no update: its first touch starts a routine that runs over
 * several frames and ends by destroying the node. Actor references can go null between frames, so
 * they are tested again before use.
 */
#include "levelgen/traps/floor_traps.h"
#include "flow/feedback/feedback.h"

#include "actors/core/actor.h"
#include "effects/actor_effect.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/type_info.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/level/position_slider.h"
#include "flow/manager/game_registry.h"

#include <algorithm>
#include <cmath>

namespace game {
namespace {

float Smoothstep(float phase) {
    const float s = std::clamp(phase, 0.0f, 1.0f);
    return s * s * (3 - 2 * s);
}

// Looks on the collider's own node only; callers test the result, since a collider need not belong
// to an actor.
engine::Ref<Actor> ActorOf(engine::Collider& other) {
    return other.Owner().GetComponent<Actor>();
}

bool Holds(const std::vector<engine::Ref<Actor>>& actors, const engine::Ref<Actor>& actor) {
    return std::find(actors.begin(), actors.end(), actor) != actors.end();
}

void PlayOn(const engine::Ref<engine::AudioSource>& source, const std::shared_ptr<engine::AudioClip>& clip) {
    if (source && clip) source->PlayOneShot(clip);
}

}  // namespace

// The strings are the names the fields are bound by, so renaming a member does not rename its
// field.
void PressurePlateController::Describe(engine::TypeInfo<PressurePlateController>& type) {
    type.Field("button", &PressurePlateController::button);
    type.Field("releasedPosition", &PressurePlateController::releasedPosition);
    type.Field("pressedPosition", &PressurePlateController::pressedPosition);
    type.Field("remainsPressed", &PressurePlateController::remainsPressed);
    type.Field("glowRenderer", &PressurePlateController::glowRenderer);
    type.Field("glowColor", &PressurePlateController::glowColor);
    type.Field("mySource", &PressurePlateController::mySource);
    type.Field("pressSound", &PressurePlateController::pressSound);
    type.Field("releaseSound", &PressurePlateController::releaseSound);
    // A plate that calls nothing is a plate that does nothing: the tile must wire it.
    type.Field("onPress", &PressurePlateController::onPress).Required();
    type.Field("onRelease", &PressurePlateController::onRelease);
}

// The same actor can enter again while listed, so it is added once; that lets a single erase on
// exit clear it. The dead are turned away here, as they could not hold the plate down past the
// next update anyway.
void PressurePlateController::OnTriggerEnter(engine::Collider& other) {
    engine::Ref<Actor> actor = ActorOf(other);
    if (actor && actor->Alive() && !Holds(actorsInside, actor)) actorsInside.push_back(actor);
}

void PressurePlateController::OnTriggerExit(engine::Collider& other) {
    if (engine::Ref<Actor> actor = ActorOf(other)) std::erase(actorsInside, actor);
}

void PressurePlateController::Play(const std::shared_ptr<engine::AudioClip>& clip) const {
    PlayOn(mySource, clip);
}

// Presses and releases are found here by comparing with `wasPressed`, not in the trigger
// callbacks. Several actors coming and going within one frame therefore cause at most one press or
// release, and a second actor stepping on a held plate causes none.
void PressurePlateController::InternalUpdate() {
    WorldComponent::InternalUpdate();
    // Whoever died or went on the plate no longer holds it down.
    if (IsPressed())
        std::erase_if(actorsInside,
                      [](const engine::Ref<Actor>& actor) { return !actor || !actor->Alive(); });
    if (const bool pressed = IsPressed(); pressed != wasPressed) {
        // Stored before the handlers run, so one change is reported once.
        wasPressed = pressed;
        if (pressed) {
            // From here on `IsPressed` stays true even with nobody inside, so the release branch
            // is never reached again.
            if (remainsPressed) permanentlyPressed = true;
            animationPhase = 0;
            isPressing = true;
            Play(pressSound);
            onPress.Invoke();
        } else {
            animationPhase = 1;
            isReleasing = true;
            Play(releaseSound);
            onRelease.Invoke();
        }
    }
    const float dt = engine::Time::Delta();
    if (isPressing) {
        // Sinking takes an eighth of a second, rising (below) half a second.
        animationPhase += dt * 8;
        if (animationPhase >= 1) {
            animationPhase = 1;
            isPressing = false;
        }
    } else if (isReleasing) {
        animationPhase -= dt * 2;
        if (animationPhase <= 0) {
            animationPhase = 0;
            isReleasing = false;
        }
    } else {
        // At rest there is nothing to redraw. The frame that ends an animation still goes on to
        // the code below, because its flag is cleared only after this choice was made, so the
        // exact end position gets applied.
        return;
    }
    const float s = Smoothstep(animationPhase);
    if (button) button->SetLocalPosition(glm::mix(releasedPosition, pressedPosition, s));
    // The eased phase becomes the alpha, replacing the one in `glowColor`. It is exactly 0 when a
    // release ends, and that is what lets `ShowGlow` hide the node.
    currentGlowColor = glm::vec4(glm::vec3(glowColor), s);
    ShowGlow();
}

void PressurePlateController::InternalAwake() {
    WorldComponent::InternalAwake();
    currentGlowColor = glm::vec4(glm::vec3(glowColor), 0);
    ShowGlow();  // a plate nobody stands on does not glow
}

void PressurePlateController::ShowGlow() const {
    if (!glowRenderer) return;
    engine::Material& glow = glowRenderer->MaterialInstance();
    glow.SetColor(engine::MaterialProperty::Color, currentGlowColor);
    // The glow's material is opaque: it shows only while the plate is down at all.
    const bool shown = currentGlowColor.w > 0;
    // The node is switched only when its state differs, as this runs on every animated frame.
    if (glowRenderer->Owner().ActiveSelf() != shown) glowRenderer->Owner().SetActive(shown);
}

void SpikeStripController::Describe(engine::TypeInfo<SpikeStripController>& type) {
    type.Field("uniqueTag", &SpikeStripController::uniqueTag);
    type.Field("spikes", &SpikeStripController::spikes);
    type.Field("insidePosition", &SpikeStripController::insidePosition);
    type.Field("outsidePosition", &SpikeStripController::outsidePosition);
    type.Field("hitDamage", &SpikeStripController::hitDamage);
    type.Field("stayDamage", &SpikeStripController::stayDamage);
    type.Field("stayDamagePeriod", &SpikeStripController::stayDamagePeriod);
    type.Field("damageTeam", &SpikeStripController::damageTeam);
    type.Field("damageHeight", &SpikeStripController::damageHeight);
    type.Field("damageOrigin", &SpikeStripController::damageOrigin);
    type.Field("autoLoop", &SpikeStripController::autoLoop);
    type.Field("initialOffset", &SpikeStripController::initialOffset);
    type.Field("pauseLength", &SpikeStripController::pauseLength);
    type.Field("stayLength", &SpikeStripController::stayLength);
    type.Field("mySource", &SpikeStripController::mySource);
    type.Field("extendSound", &SpikeStripController::extendSound);
    type.Field("retractSound", &SpikeStripController::retractSound);
    // Registered by name as handlers, so that a plate's press and release lists can be wired to
    // them.
    type.Handler("ExtendNow", &SpikeStripController::ExtendNow);
    type.Handler("RetractNow", &SpikeStripController::RetractNow);
}

// Only notes the wish; the hit, the sound and the motion follow in the next `InternalUpdate`. If
// both calls come before that update, the later one decides. With `autoLoop` on, `IsExtended` goes
// by the cycle and ignores `manualExtended`.
void SpikeStripController::ExtendNow() {
    manualExtended = true;
    manualChange = true;
}

void SpikeStripController::RetractNow() {
    manualExtended = false;
    manualChange = true;
}

// Unlike the plate, this lists the dead as well; the damage passes drop them when they meet them.
void SpikeStripController::OnTriggerEnter(engine::Collider& other) {
    engine::Ref<Actor> actor = ActorOf(other);
    if (actor && !Holds(actorsInside, actor)) actorsInside.push_back(actor);
}

void SpikeStripController::OnTriggerExit(engine::Collider& other) {
    if (engine::Ref<Actor> actor = ActorOf(other)) std::erase(actorsInside, actor);
}

void SpikeStripController::Play(const std::shared_ptr<engine::AudioClip>& clip) const {
    PlayOn(mySource, clip);
}

void SpikeStripController::InternalAwake() {
    WorldComponent::InternalAwake();
    const float cycle = pauseLength + stayLength;
    // Wraps the offset into one cycle, negative ones too: with a cycle of 3, an offset of 7 gives
    // 7 - 2 * 3 = 1 and -0.5 gives -0.5 + 3 = 2.5. The clamp catches rounding at the ends, and a
    // cycle of zero length skips the division.
    cyclePhase =
        cycle > 0 ? std::clamp(initialOffset - std::floor(initialOffset / cycle) * cycle, 0.0f, cycle) : 0;
    // A strip that starts extended is simply placed there, without the hit, pinning or sound of
    // `Extended`. Its cooldown starts at 0, so stay damage falls due on the first update with time
    // passing.
    if (spikes) spikes->SetLocalPosition(IsExtended() ? outsidePosition : insidePosition);
    animationPhase = IsExtended() ? 1 : 0;
}

// Places the hit under the actor in x and z, but at `damageHeight` as a world height, with the
// direction pointing straight up.
void SpikeStripController::Hurt(Actor& actor, const DamageBlock& damage) {
    const glm::vec3 feet = actor.GroundPosition();
    actor.Damage(glm::vec3(feet.x, damageHeight, feet.z), glm::vec3(0, 1, 0), nullptr, &actor, Team::Neutral,
                 damage, false, DamageSource::GroundHazard, damageOrigin, uniqueTag, 0);
}

void SpikeStripController::Extended() {
    animationPhase = 0;
    isExtending = true;
    isRetracting = false;
    // The hit below counts as the first damage, so the stay damage waits a full period after it.
    stayDamageCooldown = stayDamagePeriod;
    // Walks by index and reads the size anew each round, so a hit that changes `actorsInside`
    // leaves no dangling iterator. The reference is copied for the same reason.
    for (std::size_t i = 0; i < actorsInside.size();) {
        const engine::Ref<Actor> actor = actorsInside[i];
        if (!actor || !actor->Alive()) {
            actorsInside.erase(actorsInside.begin() + static_cast<std::ptrdiff_t>(i));
            continue;
        }
        // Advanced before the team test and the hit, so both `continue` lines below move on to the
        // next actor.
        ++i;
        if (actor->team == damageTeam) continue;
        Hurt(*actor, hitDamage);
        // The hit may have destroyed the actor, so the reference is tested again before the stun
        // lock is set.
        if (!actor) continue;
        actor->ExternalStunLock = true;
        // Remembered apart from `actorsInside`, since an actor pushed off the strip leaves that
        // list but still has to be freed.
        if (!Holds(lockedActors, actor)) lockedActors.push_back(actor);
    }
    Play(extendSound);
}

void SpikeStripController::Retracted() {
    animationPhase = 1;
    isRetracting = true;
    isExtending = false;
    // Everyone the spikes pinned goes free, on the strip or pushed off it meanwhile.
    for (const auto& actor : lockedActors)
        if (actor) actor->ExternalStunLock = false;
    lockedActors.clear();
    Play(retractSound);
}

void SpikeStripController::InternalUpdate() {
    WorldComponent::InternalUpdate();
    const float dt = engine::Time::Delta();
    // By hand, `before` equals `IsExtended()`, so only `manualChange` can trigger a move. In a
    // loop it holds the state before the phase advances. With a pause of 2, a stay of 1 and a
    // frame of 0.1, going from 1.95 to 2.05 extends, and going from 2.95 to 3.05 wraps to 0.05 and
    // retracts.
    bool before = manualExtended;
    if (autoLoop) {
        before = cyclePhase >= pauseLength;
        const float cycle = pauseLength + stayLength;
        cyclePhase += dt;
        // Subtracting keeps the overshoot, so the cycle does not drift with the frame rate;
        // setting it to 0 would.
        if (cycle > 0 && cyclePhase > cycle) cyclePhase -= cycle;
    }
    if (IsExtended() != before || manualChange) {
        manualChange = false;
        if (IsExtended())
            Extended();
        else
            Retracted();
    }
    if (IsExtended()) {
        // One pass per frame at most, and the cooldown restarts at the full period, so a long
        // frame is not made up for. Those who step on after the spikes came out are hurt here but
        // not pinned.
        stayDamageCooldown -= dt;
        if (stayDamageCooldown < 0) {
            stayDamageCooldown = stayDamagePeriod;
            for (std::size_t i = 0; i < actorsInside.size();) {
                const engine::Ref<Actor> actor = actorsInside[i];
                if (!actor || !actor->Alive()) {
                    actorsInside.erase(actorsInside.begin() + static_cast<std::ptrdiff_t>(i));
                    continue;
                }
                ++i;
                if (actor->team != damageTeam) Hurt(*actor, stayDamage);
            }
        }
    }
    if (isExtending) {
        // Coming out is linear over an eighth of a second; going in is eased over half a second.
        animationPhase = std::min(animationPhase + dt * 8, 1.0f);
        if (animationPhase >= 1) isExtending = false;
        if (spikes) spikes->SetLocalPosition(glm::mix(insidePosition, outsidePosition, animationPhase));
    } else if (isRetracting) {
        animationPhase = std::max(animationPhase - dt * 2, 0.0f);
        if (animationPhase <= 0) isRetracting = false;
        if (spikes)
            spikes->SetLocalPosition(glm::mix(insidePosition, outsidePosition, Smoothstep(animationPhase)));
    }
}

void GroundTrap::Describe(engine::TypeInfo<GroundTrap>& type) {
    type.Field("uniqueTag", &GroundTrap::uniqueTag);
    type.Field("damage", &GroundTrap::damage);
    type.Field("effects", &GroundTrap::effects);
    type.Field("soundVolume", &GroundTrap::soundVolume);
    type.Field("snapSound", &GroundTrap::snapSound);
    type.Field("snappedWait", &GroundTrap::snappedWait);
    type.Field("snapTime", &GroundTrap::snapTime);
}

void GroundTrap::InternalAwake() {
    WorldComponent::InternalAwake();
    sliders = Owner().GetComponentsInChildren<PositionSlider>(true);
    initialized = true;
}

void GroundTrap::OnTriggerEnter(engine::Collider& other) {
    // Before `InternalAwake` the sliders are not collected, so a touch then is ignored and does
    // not use up the trap.
    if (!initialized || triggered) return;
    engine::Ref<Actor> actor = ActorOf(other);
    if (!actor) return;
    // Set before the routine starts, so a second collider touching in the same frame cannot start
    // another.
    triggered = true;
    StartRoutine(Snap(actor));
}

// The victim is taken by value, because the routine outlives the callback's local reference. After
// every wait it may be gone; the trap then stops following and goes on to shrink.
engine::Routine GroundTrap::Snap(engine::Ref<Actor> victim) {
    for (const auto& slider : sliders)
        if (slider) slider->TransitionTo("Closed", snapTime);
    const glm::vec3 start = Owner().WorldPosition();
    if (GMgr && !snapSound.clips.empty()) GMgr->View().Play(&snapSound, start, soundVolume);
    glm::vec3 target = start;
    for (float phase = 0; phase <= 1;) {
        if (victim) {
            const glm::vec3 feet = victim->GroundPosition();
            // Keeps the trap's own height, so a victim on a step or in the air does not lift it
            // off the floor.
            target = glm::vec3(feet.x, start.y, feet.z);
            Owner().SetWorldPosition(glm::mix(start, target, phase));
        }
        co_await engine::NextFrame();
        // The lower bound keeps a `snapTime` of 0 from dividing by zero. With 0.1 and frames of
        // 0.02 the phase grows by 0.2 a frame.
        phase += engine::Time::Delta() / std::max(snapTime, 1e-4f);
    }
    // A victim that vanished during the snap skips both damage and hold. The damage itself can
    // remove it too, so it is tested again for each effect and each held frame.
    if (victim) {
        victim->Damage(target, glm::vec3(0, 1, 0), nullptr, victim.Get(), Team::Neutral, damage, false,
                       DamageSource::GroundHazard, DamageOrigin::Environment, uniqueTag, 0);
        for (const auto& effect : effects)
            if (victim && effect) victim->ApplyEffect(effect, 0, true, nullptr, glm::vec3(0, 1, 0), 1, 1);
        for (float held = 0; held < snappedWait && victim; held += engine::Time::Delta()) {
            const glm::vec3 feet = victim->GroundPosition();
            Owner().SetWorldPosition(glm::vec3(feet.x, start.y, feet.z));
            co_await engine::NextFrame();
        }
    }
    // Read once, so each frame scales the original size; multiplying the current scale would
    // compound. At 3 per second the shrinking takes about a third of a second.
    const glm::vec3 scale = Owner().LocalScale();
    for (float phase = 1; phase > 0; phase -= engine::Time::Delta() * 3) {
        Owner().SetLocalScale(scale * phase);
        co_await engine::NextFrame();
    }
    // Comes last, as it takes away the node this routine belongs to.
    engine::Destroy(GetNode());
}

ENGINE_REGISTER(PressurePlateController, WorldComponent);
ENGINE_REGISTER(SpikeStripController, WorldComponent);
ENGINE_REGISTER(GroundTrap, WorldComponent);

}  // namespace game
