#pragma once
#include "enemies/steered_actor.h"
#include "enemies/zombie_ai.h"
#include "engine/physics/collider.h"
#include "engine/scene/routine.h"
#include "flow/manager/game_component.h"

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace game {

class ActorEffect;
class DroneAction;
class DroneController;

/// How a drone keeps with the player: at its offset beside the player, on a circle around the
/// player, or after the targets its AI chooses.
enum class MovementType : int32_t { FixedPosition = 0, Orbiting = 1, TargetChasing = 2 };
BOOST_DESCRIBE_ENUM(MovementType, FixedPosition, Orbiting, TargetChasing)

/// The decision maker of a drone: the zombie's AI driving a drone's body. It looks for the team
/// opposite to its drone's, never backs off (a drone has no run-away range), and a drone of the
/// good side crosses safe tiles without being stopped.
class DroneAI : public ZombieAI {
public:
    DroneAI(DroneController& owner, engine::Ref<GameManager> gameManager);
};

/// A blade or prong of a drone's model with a trigger volume: every enemy it touches takes its
/// damage and the drone's hit effects, as often as it touches it.
class DroneWeapon : public GameComponent, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<DroneWeapon>& type);
    bool SingleInstance() const override { return false; }
    /// Makes this part a weapon of the drone.
    void LoadWeapon(DroneController& owner);
    void OnTriggerEnter(engine::Collider& other) override;

    DamageBlock orbitDamage;
    float pushForce = 0;
    bool showSlash = false;
    engine::Ref<DroneController> drone;
};

/// A flying companion of the player's side: it keeps at its offset beside the player, circles
/// the player or chases targets, thinks with a `DroneAI`, performs the special actions of its
/// rules, hurts enemies with the weapons on its model and may blow up when it dies. A perk brings
/// one that stays while the perk does; scrap in the level makes one that stays until it dies.
///
/// Crowd control neither budgets its navigation nor moves it forward: it navigates and thinks in
/// each of its updates.
class DroneController : public SteeredActor {
public:
    static void Describe(engine::TypeInfo<DroneController>& type);
    DroneController();
    ~DroneController() override;

    /// A drone that keeps its offset keeps its move target too.
    void ClearMoveTarget() override;
    /// Shows the muzzle flash for its frames, when the drone has one.
    void ActivateMuzzleFlash();
    std::size_t ActionCount() const override { return availableActions.size(); }
    const ActionRule* ActionAt(std::size_t index) const override;
    void Explode() override;
    DroneAI* AI() const { return ai.get(); }
    float OrbitPhase() const { return orbitPhase; }
    int32_t MuzzleCooldown() const { return muzzleCooldown; }

    std::vector<std::shared_ptr<DroneAction>> availableActions;
    std::vector<engine::Ref<DroneWeapon>> droneWeapons;
    std::vector<std::shared_ptr<ActorEffect>> onHitEffects;
    MovementType movementType = MovementType::FixedPosition;
    glm::vec3 positionOffset{0};
    float orbitRadius = 0;
    Team deathExplosionTeam = Team::Good;
    engine::Ref<engine::Node> muzzleFlash;
    int32_t muzzleFlashFrames = 0;

protected:
    void InternalAwake() override;
    void InternalUpdate() override;
    void HandleDeath() override;

private:
    void Navigate();
    engine::Routine BlastCountdown();
    /// The player's ground position, or false without a player.
    bool PlayerGround(glm::vec3& ground) const;

    std::unique_ptr<DroneAI> ai;
    int32_t muzzleCooldown = 0;
    float orbitPhase = 0;
};

}  // namespace game
