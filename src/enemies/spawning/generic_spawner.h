#pragma once
#include "actors/core/damage.h"
#include "flow/manager/world_component.h"

#include <memory>
#include <vector>

namespace engine {
class Template;
}

namespace game {

/// A spawner of a tile template that releases zombies during play. When the stage is generated,
/// the spawner filler hands each one the queue of zombies it will release, or switches it off.
class GenericSpawner : public WorldComponent {
public:
    static void Describe(engine::TypeInfo<GenericSpawner>& type);
    bool SingleInstance() const override { return false; }

    /// How many zombies the spawner takes at most.
    virtual int32_t MaxCapacity() const = 0;
    /// The largest body it can release.
    virtual ActorSize MaxSize() const = 0;
    /// The zombies it releases during play, in order.
    virtual void SetQuota(std::vector<std::shared_ptr<engine::Template>> spawnQueue) = 0;
    /// Takes the spawner out of the stage: it releases nothing.
    virtual void Deactivate() = 0;
};

}  // namespace game
