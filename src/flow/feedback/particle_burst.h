#pragma once
#include "engine/scene/object.h"

namespace engine {
class ParticleSystem;
template <typename T>
class TypeInfo;
}  // namespace engine

namespace game {

/// A burst that a spawner throws when an enemy comes out: a few particles of a system the spawner
/// holds, a count from `countMin` up to but not including `countMax`.
struct ParticleBurst {
    static void Describe(engine::TypeInfo<ParticleBurst>& type);
    void Burst() const;

    engine::Ref<engine::ParticleSystem> particleSystem;
    int countMin = 1;
    int countMax = 2;
};

}  // namespace game
