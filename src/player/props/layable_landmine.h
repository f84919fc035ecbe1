#pragma once
#include "actors/core/damage.h"
#include "engine/physics/collider.h"
#include "flow/feedback/sound_effect.h"
#include "player/props/actor_prop.h"
#include "player/props/landmine.h"

#include <string>
#include <vector>

namespace engine {
class AudioSource;
}

namespace game {

/// A mine laid on the ground. Once it runs, the first actor of any side that steps on it arms it:
/// it clicks, waits a silent moment, then blinks and beeps faster and faster and blows up,
/// hurting everyone in its radius, the one who laid it included. A mine nobody steps on folds
/// away at the end of its lifetime.
class LayableLandmine : public ActorProp, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<LayableLandmine>& type);

    void OnTriggerEnter(engine::Collider& other) override;

    bool Triggered() const { return fuse.triggered; }
    float CountdownLeft() const { return fuse.countdown; }
    float PreCountdownLeft() const { return fuse.preCountdown; }
    bool FlashOn() const { return fuse.flashOn; }

    std::string DamageTag = "landmine";
    float Countdown = 2;
    float PreCountdown = 0.5f;
    DamageBlock Damage;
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
