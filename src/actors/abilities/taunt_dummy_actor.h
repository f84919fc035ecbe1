#pragma once
#include "actors/core/actor.h"
#include "actors/core/damage.h"
#include "engine/scene/routine.h"
#include "flow/feedback/sound_effect.h"

namespace game {

class PooledParticleEffect;

/// The decoy that a decoy dash leaves behind and that a turret may carry: an actor of the good
/// team that the zombies go for, which lives for a set time and, when armed, blows up as it dies.
/// After an armed death it stands a moment longer with its body hidden and nobody aiming at it.
class TauntDummyActor : public Actor {
public:
    static void Describe(engine::TypeInfo<TauntDummyActor>& type);

    /// Makes the decoy blow up with this damage when it dies, `lifetime` seconds from now at most.
    void ArmDummy(const DamageBlock& damage, float radius, float pushForce, float lifetime);

    /// Seconds until the decoy dies by itself.
    float dummyLifetime = 1;
    bool explodeOnDeath = false;
    DamageBlock deathDamage;
    float radius = 5;
    float pushForce = 0;
    float falloff = 0.6f;
    SoundGroup explosionSound;
    /// What shows of the decoy; hidden when it blows up.
    engine::Ref<engine::Node> bodyObj;
    engine::Ref<PooledParticleEffect> explosionEffect;
    /// Seconds lived.
    float phase = 0;

    /// True once the decoy's death has been handled.
    bool HasDied() const { return died; }

protected:
    void InternalUpdate() override;
    void HandleDeath() override;

private:
    engine::Routine DeathRoutine();
    void Explode();
    bool died = false;
};

}  // namespace game
