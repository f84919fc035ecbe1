#pragma once
#include "engine/physics/collider.h"
#include "flow/manager/game_component.h"

namespace engine {
class Routine;
}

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

/// A trigger volume that leaves the run at a checkpoint when the player's character walks in.
class CheckpointExit : public GameComponent, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<CheckpointExit>& type);
    bool SingleInstance() const override { return false; }
    void OnTriggerEnter(engine::Collider& other) override;
};

/// Whether `collider` belongs to the character that the manager's player controls.
bool IsPlayerCharacterCollider(const GameManager& manager, const engine::Collider& collider);

}  // namespace game
