#pragma once
#include "engine/physics/collider.h"
#include "flow/manager/game_component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {
class Routine;
class Scene;
}  // namespace engine

namespace game {

/// The stage's way out, on a trigger volume: the player's character walking in ends the stage.
/// The home base's exit instead takes the player's controls away and, a second later, goes back
/// to the front end. It does not test whether the stage is clear, so it stands behind the exit's
/// door or inside the exit's light, which appear only then.
class LevelEnder : public GameComponent, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<LevelEnder>& type);
    bool SingleInstance() const override { return false; }
    void OnTriggerEnter(engine::Collider& other) override;

    bool IsHomebaseTrigger = false;

private:
    engine::Routine ReturnToFrontEnd();
};

/// A trigger volume that leaves the run at a checkpoint when the player's character walks in. A
/// character it lights up around is not taken: only one that steps onto it afterwards.
class CheckpointExit : public GameComponent, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<CheckpointExit>& type);
    bool SingleInstance() const override { return false; }
    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

private:
    bool left = false;
    /// The frame it lit up on, and whether the character stood where it lit up and has not
    /// stepped off since.
    std::int64_t litFrame = -1;
    bool standingIn = false;
};

/// A way out of the home base: the gate where the road meets the base's fence. It stands in the
/// fence, so it is there only where the fence is; the base's exit opens the world picker when the
/// character steps into it, and the green arrow leads to the nearest. Its node faces into the
/// yard along its -z, with the fence along its x.
class WayOut : public engine::Component {
public:
    static void Describe(engine::TypeInfo<WayOut>& type);

    /// Half the gate's width along the fence and its depth into the yard, in metres.
    float halfWidth = 3;
    float depth = 2.5f;

    /// Whether a point of the ground stands in the gate.
    bool Contains(glm::vec3 point) const;
    /// The ways out of the scene, shown or not.
    static std::vector<engine::Ref<WayOut>> InScene(engine::Scene& scene);
};

/// Whether `collider` belongs to the character that the manager's player controls.
bool IsPlayerCharacterCollider(const GameManager& manager, const engine::Collider& collider);

}  // namespace game
