#pragma once
#include "engine/graphics/frame.h"
#include "engine/graphics/render_world.h"
#include "engine/scene/component.h"

#include <boost/describe/enum.hpp>

namespace engine {

enum class LightKind { Sun, Point };
BOOST_DESCRIBE_ENUM(LightKind, Sun, Point)

/// A light in the scene. The first enabled sun lights everything and casts the shadows, shining
/// along its node's forward direction; point lights (lanterns, fires, muzzle flashes) light what
/// is within their range, the nearest few to the camera first.
class Light : public Component {
public:
    static void Describe(TypeInfo<Light>& type);

    LightKind kind = LightKind::Point;
    glm::vec4 color{1, 0.93f, 0.8f, 1};
    float intensity = 1;
    float range = 5;              ///< point lights only
    bool shadows = true;          ///< the sun only
    float shadowStrength = 0.6f;  ///< 1 is black shadow, 0 none
    /// Set once its light is painted into the stage's baked ground: it then no longer lights the
    /// ground a second time, only what stands on it.
    bool baked = false;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Registry<Light>;
    int registryIndex = -1;
};

Registry<Light>& Lights();

/// The scene's ambient light, rim light, fog and sky, which the stage set-up changes per world.
/// Its sun and point lights are filled from the `Light` components of each frame.
Environment& SceneEnvironment();

}  // namespace engine
