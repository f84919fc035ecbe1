#pragma once
#include "actors/actions/actor_action.h"
#include "actors/core/damage.h"
#include "effects/actor_effect.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
class ParticleSystem;
class Template;
}  // namespace engine

namespace game {

class BossPowerConverterNode;

/// A line of lightning bolts marching away from the boss along its facing, each bursting where it
/// strikes the ground; a wall stops a bolt at its foot, and the void takes it.
class BoltLineAction : public ActorAction {
public:
    static void Describe(engine::TypeInfo<BoltLineAction>& type);
    void OnAnimationCusp() override;
    std::string GenerateInfoText() override { return "Attack with a burst of lightning along a line"; }
    bool IsStriking() const { return started; }

    DamageBlock Damage;
    float SplashRadius = 1.5f;
    float Length = 20;
    float Falloff = 1;
    /// Presentation: a lane of red rings where the bolts will fall, for this long from the start
    /// (0: none). The line is then laid towards the target at the start, and the boss held facing
    /// it, so that the bolts keep to the lane.
    float WarningTime = 0;

protected:
    bool InternalPerform(float scale) override;
    void InternalUpdate() override;
    void InternalInterrupt() override;
    void InternalComplete() override;

    /// The bolts of one line, and the damage tag of each.
    virtual int32_t StartingBolts() const = 0;
    virtual const char* BoltTag() const = 0;
    virtual glm::vec4 DustColorOf() const = 0;
    virtual float ScorchScale() const = 0;
    /// The kind's own visuals where a bolt strikes, and at the line's start.
    virtual void OnStrike(Actor& boss, glm::vec3 point) {}
    virtual void OnLineStart(Actor& boss) {}
    void Strike(Actor& boss);

    bool started = false;
    int32_t bolts = 0;
    int32_t startingBolts = 0;
    float pause = 0;
    glm::vec3 direction{0, 0, 1};
    DamageBlock scaledDamage;
    /// A line laid at the start: it leaves from `origin`, wherever the boss stands meanwhile.
    bool laidAtStart = false;
    glm::vec3 origin{0};
};

/// The golf boss's line of fire: five bolts, each with its own sound.
class GolfFireBurst : public BoltLineAction {
public:
    static void Describe(engine::TypeInfo<GolfFireBurst>& type);

    glm::vec4 dustColor{1, 0.75f, 0.1f, 1};
    SoundGroup HitSounds;
    float HitSoundVolume = 1;

protected:
    bool InternalPerform(float scale) override;
    int32_t StartingBolts() const override { return 5; }
    const char* BoltTag() const override { return "golf-boss-bolt"; }
    glm::vec4 DustColorOf() const override { return dustColor; }
    float ScorchScale() const override { return 1; }
    void OnStrike(Actor& boss, glm::vec3 point) override;
};

/// The rooftop boss's line of lightning: ten bolts, each an arc from its hand.
class RooftopBossBurstAttack : public BoltLineAction {
public:
    static void Describe(engine::TypeInfo<RooftopBossBurstAttack>& type);

    glm::vec4 dustColor{0.4f, 0.4f, 0.4f, 1};
    std::string HandName = "RightHand";
    std::shared_ptr<engine::Template> SwingEffect;
    glm::vec3 SwingOffset{0};
    std::shared_ptr<engine::Template> GroundSlamEffect;
    glm::vec3 GroundOffset{0};

protected:
    bool InternalPerform(float scale) override;
    int32_t StartingBolts() const override { return 10; }
    const char* BoltTag() const override { return "rooftop-boss-bolt"; }
    glm::vec4 DustColorOf() const override { return dustColor; }
    float ScorchScale() const override { return 0.5f; }
    void OnStrike(Actor& boss, glm::vec3 point) override;
    void OnLineStart(Actor& boss) override;

private:
    engine::Ref<engine::Node> hand;
};

/// A spinning leap through a firestorm: the boss whirls along a straight path towards its target,
/// burning what stands near it in pulses.
class GolfFireSpin : public ActorAction {
public:
    static void Describe(engine::TypeInfo<GolfFireSpin>& type);

    std::string GenerateInfoText() override { return "Spins in a firestorm"; }
    bool IsLeaping() const { return leaping; }
    glm::vec3 LandingPosition() const { return landingPosition; }

    float MaxDistance = 6;
    float MinDistance = 3;
    float CastRadius = 0.5f;
    float SplashRadius = 0;
    DamageBlock SplashDamage;
    float DamageCooldown = 0.25f;
    float PushForce = 0;
    float Falloff = 1;
    float LeapStartTime = 0.28f;
    float LeapEndTime = 1.17f;
    /// Presentation: red rings along the leap, from the take-off to the landing, for this long from
    /// the start (0: none).
    float WarningTime = 0;

protected:
    bool InternalPerform(float scale) override;
    void InternalInterrupt() override { Restore(); }
    void InternalComplete() override { Restore(); }
    void InternalUpdate() override;

private:
    void Restore();

    glm::vec3 takeoffPosition{0};
    glm::vec3 landingPosition{0};
    bool leaping = false;
    float leapTime = 0;
    float spinAngle = 0;
    float cooldown = 0;
    float spinSmoothing = 0;
    DamageBlock scaledDamage;
};

/// A blow on the ground just ahead of the boss that hurts, pushes and may stun what stands there.
class SlamAction : public ActorAction {
public:
    static void Describe(engine::TypeInfo<SlamAction>& type);

    void OnAnimationCusp() override;
    std::string GenerateInfoText() override { return "Slams the ground in front"; }
    /// Where the slam lands, ahead and a little to the right of the boss.
    glm::vec3 Epicenter(const Actor& boss) const;

    float ForwardDistance = 1.5f;
    float RightDistance = 0.3f;
    float SplashRadius = 2;
    float PushForce = 0;
    float Falloff = 1;
    std::shared_ptr<ActorEffect> InflictedEffect;
    DamageBlock DamageDealt;
    std::string DamageTag = "slam";
    float ScreenShake = 0.5f;
    bool ShowDust = true;
    float DustSize = 3;
    glm::vec4 DustColor{1};
    bool ShowDebris = true;
    /// How long a red ring shows on the ground where the blow will land, from the start of the
    /// wind-up; 0 shows none.
    float WarningTime = 0;

protected:
    bool InternalPerform(float scale) override;

private:
    DamageBlock scaledDamage;
};

/// A cone of sound in front of the boss that hurts and stuns every enemy it reaches.
class SonicHowlAction : public ActorAction {
public:
    static void Describe(engine::TypeInfo<SonicHowlAction>& type);

    void OnAnimationCusp() override;
    std::string GenerateInfoText() override { return "Damages and stuns enemies in front"; }

    float Radius = 1.5f;
    float Length = 5;
    std::string EffectName;
    float ScreenShake = 0.5f;
    DamageBlock Damages;
    std::shared_ptr<ActorEffect> InflictedEffect;
    float PushForce = 2;
    /// How long a lane of red rings shows on the ground along the howl's reach, from the start of
    /// the wind-up; 0 shows none.
    float WarningTime = 0;

protected:
    bool InternalPerform(float scale) override;
    void InternalInterrupt() override;
    void InternalComplete() override;

private:
    glm::vec3 direction{0};
    engine::Ref<engine::Node> effectsObject;
    std::vector<engine::Ref<engine::ParticleSystem>> particles;
    DamageBlock scaledDamage;
};

/// The rooftop boss draws health from the arena's nearest power converter through two arcs from
/// its electrodes, glowing as it charges.
class RooftopBossHealAction : public ActorAction, public IAE_GlowControl {
public:
    static void Describe(engine::TypeInfo<RooftopBossHealAction>& type);

    void OnAnimationCusp() override;
    std::string GenerateInfoText() override { return "Heals via special power convertors"; }
    glm::vec4 GetGlowContribution(float stageTime, float& rimFactor) override;

    int32_t healingPoints = 50;
    std::string leftElectrodeName = "LeftElectrode";
    std::string rightElectrodeName = "RightElectrode";
    SoundGroup inSound;
    float inVolume = 1;
    SoundGroup outSound;
    float outVolume = 1;
    glm::vec4 glowColor{1};

protected:
    bool InternalPerform(float scale) override;
    void InternalInterrupt() override;
    void InternalComplete() override;
    void InternalUpdate() override;

private:
    engine::Ref<BossPowerConverterNode> closestConverter;
    engine::Ref<engine::Node> leftElectrode;
    engine::Ref<engine::Node> rightElectrode;
    float glowPhase = 0;
    bool overCusp = false;
};

/// A show of strength that does nothing but roar and shake.
class TauntAction : public ActorAction {
public:
    static void Describe(engine::TypeInfo<TauntAction>& type);
    std::string GenerateInfoText() override { return "Taunts just for show"; }

    float ScreenShake = 0;
    SoundGroup Sounds;

protected:
    bool InternalPerform(float scale) override;
};

/// The boss vanishes and comes back on a free spot of its target's tile that the camera sees.
class TeleportAction : public ActorAction, public IAE_GlowControl {
public:
    static void Describe(engine::TypeInfo<TeleportAction>& type);

    void OnAnimationCusp() override;
    std::string GenerateInfoText() override { return "Teleports to a random location around the target"; }
    glm::vec4 GetGlowContribution(float stageTime, float& rimFactor) override;
    glm::vec3 Destination() const { return position; }

    int32_t searchAttempts = 3;
    std::shared_ptr<engine::Template> teleportOutEffect;
    std::shared_ptr<engine::Template> teleportInEffect;
    SoundGroup inSound;
    float inVolume = 1;
    SoundGroup outSound;
    float outVolume = 1;
    glm::vec4 glowColor{1};

protected:
    bool InternalPerform(float scale) override;
    void InternalUpdate() override;

private:
    glm::vec3 position{0};
    float glowPhase = 0;
    bool overCusp = false;
};

}  // namespace game
