#pragma once
#include "engine/content/asset.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

template <typename T>
class TypeInfo;

/// A shake's shape: how far and how fast a camera wobbles on each axis. Smooth, without
/// repeats that the eye would catch, and the same for the same time.
class NoiseProfile : public Asset {
public:
    static void Describe(TypeInfo<NoiseProfile>& type);

    glm::vec3 positionAmplitude{0.15f, 0.15f, 0.05f};  ///< metres, in the camera's space
    glm::vec3 rotationAmplitude{0.6f, 0.6f, 1.2f};     ///< degrees about x, y and z
    float frequency = 12;                              ///< wobbles a second, roughly

    /// The offset at `time` seconds, scaled by `amplitude`.
    void Sample(float time, float amplitude, glm::vec3& position, glm::quat& rotation) const;
};

/// A standard profile for code that shakes without content of its own.
const NoiseProfile& DefaultNoise();

}  // namespace engine
