#pragma once
#include "actors/core/damage.h"
#include "engine/physics/collider.h"
#include "engine/scene/routine.h"
#include "flow/manager/game_component.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class AudioClip;
class ImpulseDefinition;
class Material;
class MeshRenderer;
class Node;
class ParticleSystem;
}  // namespace engine

namespace game {

class Actor;
class ActorEffect;

/// A pool of harm on the floor, acid unless it says otherwise. It grows in, hurts whoever stands
/// in it every quarter of a second or so, may put an effect on those who step in, warns the
/// player's zombie companions to back off, and after a while fades out and goes. Its zone is the
/// trigger volume of `myCollider`, or without one the circle of `startRadius` around it.
class GroundHazardController : public GameComponent, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<GroundHazardController>& type);
    bool SingleInstance() const override { return false; }

    /// Starts the hazard again from nothing, grown to full size over `time` seconds, with its whole
    /// life ahead. Whoever puts a pool down calls it.
    void ScaleUp(float time);
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    bool Neutralized() const { return neutralized; }
    float ScaleFactor() const { return scaleFactor; }
    const std::vector<engine::Ref<Actor>>& ActorsInside() const { return actorsInside; }
    /// Seconds left of the mess the last hit threw up; each hit starts it again.
    float EmissionCountdown() const { return emissionCountdown; }

    float startRadius = 1;
    engine::Ref<engine::Collider> myCollider;
    bool damageEnabled = true;
    /// Points of one hit, from `damageMin` to below `damageMax`.
    int32_t damageMin = 1;
    int32_t damageMax = 3;
    DamageType damageType = DamageType::Acid;
    DamageOrigin damageOrigin = DamageOrigin::Environment;
    DamageSource source = DamageSource::GroundHazard;
    std::string damageTag;
    float damageInterval = 0.25f;
    float intervalFuzz = 0.05f;
    /// Actors of this team take no damage.
    Team damageTeam = Team::Neutral;
    float damageHeight = 0.2f;
    /// Put on whoever steps in, except actors of `effectTeam`.
    std::shared_ptr<ActorEffect> givenEffect;
    Team effectTeam = Team::Neutral;
    engine::Ref<engine::ParticleSystem> mainParticleEffect;
    engine::Ref<engine::ParticleSystem> auxParticleEffect;
    /// Throws a few particles at the feet of each actor it hurts.
    engine::Ref<engine::ParticleSystem> damageEffect;
    std::vector<std::shared_ptr<engine::AudioClip>> burnSounds;
    // What the fade-out changes: the surfaces fade to nothing, the opaque part gives way to the
    // fading one, and the listed particles stop.
    engine::Ref<engine::MeshRenderer> outerRing;
    engine::Ref<engine::MeshRenderer> innerSurface;
    engine::Ref<engine::Node> innerOpaque;
    engine::Ref<engine::Node> innerMasked;
    std::vector<engine::Ref<engine::ParticleSystem>> particlesToStopEmitting;
    /// Seconds of life once grown in; 0 or less lasts for ever.
    float fadeOutTime = 10;
    float additionalDestructionDelay = 0;
    /// Played when the player steps in.
    std::shared_ptr<engine::ImpulseDefinition> cameraShakeDefinition;

protected:
    void InternalUpdate() override;
    void InternalDestroy() override;

private:
    void Tick();
    void Hurt(Actor& actor);
    /// Forgets every effect this hazard put on an actor, cancelling those still running on the
    /// living.
    void CancelAppliedEffects();
    static void CancelIfActive(const std::shared_ptr<ActorEffect>& effect);
    engine::Routine FadeOutRoutine();

    std::array<engine::Ref<Actor>, 16> actorCache;
    std::vector<engine::Ref<Actor>> actorsInside;
    /// The effect this hazard put on each actor, in the order they stepped in.
    std::vector<std::pair<engine::Ref<Actor>, std::shared_ptr<ActorEffect>>> appliedEffects;
    float cooldown = 0;
    float fadeOutCountdown = 0;
    /// The surface whose material the fade-out masks away, the ring following it.
    engine::Ref<engine::MeshRenderer> fadeOutInstance;
    bool neutralized = false;
    float scaleFactor = 1;
    float upscaleSpeed = 1;
    float soundTimeout = 0;
    float emissionCountdown = 0;
};

}  // namespace game
