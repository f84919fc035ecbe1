#pragma once
#include "actors/core/damage.h"
#include "engine/physics/collider.h"
#include "flow/feedback/sound_effect.h"
#include "flow/manager/world_component.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioSource;
class ImpulseDefinition;
class Node;
}  // namespace engine

namespace game {

class GameRegistry;

/// What a mine's blast does where it goes off: the crowd's explosion of that damage, a burst from
/// the mines' pool, its sound, a scorch mark and a spray of earth. The mine laid from the belt and
/// the one buried in a tile both blow up so.
struct MineBlast {
    const DamageBlock& damage;
    const std::string& damageTag;
    float radius, falloff, pushForce;
    Team team;
    const std::shared_ptr<engine::ImpulseDefinition>& cameraShake;
    const SoundGroup& sound;

    void At(GameRegistry* registry, glm::vec3 at) const;
};

/// The lights of an armed mine are on in this moment of its countdown: the first 0.05 s of every
/// half second, and of every quarter second in the last second.
bool MineBlinkOn(float countdownLeft);

/// A mine's fuse from the step that arms it to the blast: a silent wait, then the countdown, the
/// lights blinking and the beeper beeping with it. The buried mine and the one laid from the belt
/// burn the same fuse.
struct MineFuse {
    bool triggered = false;
    float countdown = 1;
    float preCountdown = 1;
    bool flashOn = false;

    /// Armed: the countdown starts after the silent wait, and the radius is shown.
    void Arm(float countdownTime, float preCountdownTime, float radius,
             const engine::Ref<engine::Node>& radiusMarker);
    /// Burns the frame's time; true in the frame the countdown runs out.
    bool Burn(float dt, const std::vector<engine::Ref<engine::Node>>& tickers,
              const engine::Ref<engine::AudioSource>& beeper);
};

/// A mine buried in a tile of the level. Someone not of its own side who steps on it while its
/// tile is in play arms it: it clicks, waits a silent moment, then blinks and beeps faster and
/// faster and blows up, hurting everyone in its radius. It works once.
class Landmine : public WorldComponent, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<Landmine>& type);
    bool SingleInstance() const override { return false; }
    void OnTriggerEnter(engine::Collider& other) override;

    bool Triggered() const { return fuse.triggered; }
    float CountdownLeft() const { return fuse.countdown; }
    bool FlashOn() const { return fuse.flashOn; }

    std::string DamageTag = "landmine";
    DamageBlock Damage;
    /// Those of this side neither arm it nor are spared by it: a neutral mine is armed by anyone.
    Team damageTeam = Team::Neutral;
    float Countdown = 2;
    float PreCountdown = 0.5f;
    float Radius = 3;
    float Falloff = 0.5f;
    float PushForce = 2;
    /// Shown, and scaled to the radius, once the mine is armed.
    engine::Ref<engine::Node> RadiusMarker;
    SoundGroup TriggerSound;
    SoundGroup ExplosionSound;
    engine::Ref<engine::AudioSource> BeeperSource;
    std::vector<engine::Ref<engine::Node>> Tickers;

protected:
    void InternalUpdate() override;

private:
    void Explode();

    MineFuse fuse;
};

}  // namespace game
