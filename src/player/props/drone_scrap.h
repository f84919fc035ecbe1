#pragma once
#include "actors/core/actor.h"
#include "player/props/actor_prop.h"

#include "engine/physics/collider.h"

#include <memory>

namespace engine {
class Template;
}

namespace game {

/// A wrecked drone lying in the level: the player who walks over it while it runs sets it going,
/// and it rises as a drone of the player's side that stays until it dies.
class DroneScrap : public ActorProp, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<DroneScrap>& type);
    void OnTriggerEnter(engine::Collider& other) override;

    /// The drone it turns into.
    std::shared_ptr<engine::Template> droneTemplate;
    SoundGroup TriggerSound;
};

}  // namespace game
