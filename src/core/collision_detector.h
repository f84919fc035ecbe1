#pragma once
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <limits>

namespace engine {
class Node;
template <typename T>
class TypeInfo;
}  // namespace engine

namespace game {

/// A probe for building levels: every frame it casts a ray from its node along the node's forward
/// direction and keeps what the ray met first. The game itself does not use it.
class CollisionDetector : public engine::Component {
public:
    static void Describe(engine::TypeInfo<CollisionDetector>& type);

    float rayLength = 10;
    /// Kept for the level editor; the probe hits what the default query hits.
    bool hitTriggers = false;
    bool alwaysDrawGizmo = false;

    /// The node of the collider the last probe met, or empty.
    engine::Ref<engine::Node> FirstHit;
    /// The last probe's free length: the hit's distance or the whole ray.
    float RayLength = std::numeric_limits<float>::infinity();
    glm::vec3 HitPosition{0};

    /// Casts the probe now.
    void Probe();

protected:
    void OnUpdate() override { Probe(); }
};

}  // namespace game
