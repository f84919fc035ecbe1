#pragma once
#include "actors/actions/actor_action.h"
#include "actors/core/damage.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>

namespace engine {
class Template;
}

namespace game {

/// The frag grenade's throw: the player lobs a grenade at the current target (or ahead, without
/// one), and it bursts where it lands. The throw takes `fuseSeconds`; a throw cut short still
/// bursts, since the grenade has already left the hand.
class GrenadeThrow : public ActorAction {
public:
    static void Describe(engine::TypeInfo<GrenadeThrow>& type);
    std::string GenerateInfoText() override;

    DamageBlock damage;
    float radius = 3.5f;
    float throwRange = 9;
    /// How far ahead the grenade lands without a target.
    float blindRange = 5;
    float fuseSeconds = 0.7f;
    float arcHeight = 2.5f;
    float pushForce = 6;
    float falloff = 0.6f;
    /// What flies: a grenade model.
    std::shared_ptr<engine::Template> grenade;
    SoundGroup burstSound;
    /// The landing point (the target's ground point or a point ahead).
    glm::vec3 LandingPoint() const { return landing; }

protected:
    bool InternalPerform(float scale) override;
    void InternalComplete() override { Burst(); }
    void InternalInterrupt() override { Burst(); }

private:
    void Burst();

    glm::vec3 landing{0};
    bool burst = false;
    engine::Ref<engine::Node> flying;
};

}  // namespace game
