#pragma once
#include "actors/core/damage.h"
#include "engine/content/handler_list.h"
#include "engine/physics/collider.h"
#include "engine/scene/routine.h"
#include "flow/feedback/sound_effect.h"
#include "flow/manager/world_component.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Model;
class Node;
}  // namespace engine

namespace game {

class Actor;
class ActorEffect;
class PositionSlider;

/// A plate in the floor that sinks while anyone alive stands on it. Its press and release call
/// what the tile wires to them, such as the spikes beside it.
class PressurePlateController : public WorldComponent, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<PressurePlateController>& type);
    bool SingleInstance() const override { return false; }
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    bool IsPressed() const { return !actorsInside.empty() || permanentlyPressed; }
    float AnimationPhase() const { return animationPhase; }

    engine::Ref<engine::Node> button;
    glm::vec3 releasedPosition{0};
    glm::vec3 pressedPosition{0};
    /// Once pressed, the plate stays down for good.
    bool remainsPressed = false;
    /// The glow drawn over the plate, shown as it sinks.
    engine::Ref<engine::Model> glowRenderer;
    glm::vec4 glowColor{1};
    engine::Ref<engine::AudioSource> mySource;
    std::shared_ptr<engine::AudioClip> pressSound;
    std::shared_ptr<engine::AudioClip> releaseSound;
    engine::HandlerList onPress;
    engine::HandlerList onRelease;

protected:
    void InternalAwake() override;
    void InternalUpdate() override;

private:
    void Play(const std::shared_ptr<engine::AudioClip>& clip) const;
    void ShowGlow() const;

    std::vector<engine::Ref<Actor>> actorsInside;
    float animationPhase = 0;
    glm::vec4 currentGlowColor{1, 1, 1, 0};
    bool isPressing = false;
    bool isReleasing = false;
    bool permanentlyPressed = false;
    bool wasPressed = false;
};

/// A strip of spikes in the floor that come out on a timed cycle or when told. Coming out they hit
/// whoever stands on the strip and pin them until the spikes go back in; while out they keep
/// hurting whoever is on it.
class SpikeStripController : public WorldComponent, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<SpikeStripController>& type);
    bool SingleInstance() const override { return false; }
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void ExtendNow();
    void RetractNow();
    bool IsExtended() const { return autoLoop ? cyclePhase >= pauseLength : manualExtended; }
    const std::vector<engine::Ref<Actor>>& LockedActors() const { return lockedActors; }

    std::string uniqueTag;
    engine::Ref<engine::Node> spikes;
    glm::vec3 insidePosition{0};
    glm::vec3 outsidePosition{0};
    DamageBlock hitDamage;
    DamageBlock stayDamage;
    float stayDamagePeriod = 0.2f;
    /// Actors of this team are never hurt.
    Team damageTeam = Team::Neutral;
    float damageHeight = 0.2f;
    DamageOrigin damageOrigin = DamageOrigin::Environment;
    /// Cycles by itself: `pauseLength` in, then `stayLength` out, starting `initialOffset` in.
    bool autoLoop = false;
    float initialOffset = 0;
    float pauseLength = 0;
    float stayLength = 0;
    engine::Ref<engine::AudioSource> mySource;
    std::shared_ptr<engine::AudioClip> extendSound;
    std::shared_ptr<engine::AudioClip> retractSound;

protected:
    void InternalAwake() override;
    void InternalUpdate() override;

private:
    void Extended();
    void Retracted();
    void Hurt(Actor& actor, const DamageBlock& damage);
    void Play(const std::shared_ptr<engine::AudioClip>& clip) const;

    std::vector<engine::Ref<Actor>> actorsInside;
    std::vector<engine::Ref<Actor>> lockedActors;
    float animationPhase = 0;
    float cyclePhase = 0;
    float stayDamageCooldown = 0;
    bool isExtending = false;
    bool isRetracting = false;
    bool manualChange = false;
    bool manualExtended = false;
};

/// A snap trap: it closes on the first one to touch it, friend or foe, follows and bites it,
/// holds it for a moment and then shrinks away. It works once.
class GroundTrap : public WorldComponent, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<GroundTrap>& type);
    bool SingleInstance() const override { return false; }
    void OnTriggerEnter(engine::Collider& other) override;
    bool Triggered() const { return triggered; }

    std::string uniqueTag = "trap";
    DamageBlock damage;
    std::vector<std::shared_ptr<ActorEffect>> effects;
    float soundVolume = 1;
    SoundGroup snapSound;
    /// How long the closed trap holds its victim, and how long the snap takes.
    float snappedWait = 0.5f;
    float snapTime = 0.1f;

protected:
    void InternalAwake() override;

private:
    engine::Routine Snap(engine::Ref<Actor> victim);

    std::vector<engine::Ref<PositionSlider>> sliders;
    bool initialized = false;
    bool triggered = false;
};

}  // namespace game
