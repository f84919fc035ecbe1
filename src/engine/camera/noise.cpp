/*
 * Turns a time into a smooth position and rotation offset by summing sines. Nothing is stored
 * between calls, so the result depends only on the arguments and the profile's fields.
 */
#include "engine/camera/noise.h"

#include "engine/content/type_info.h"

#include <cmath>

namespace engine {
namespace {

/// Smooth noise in -1..1 from three sines whose frequencies share no ratio, one set per channel.
float Wave(float time, int channel) {
    // Shifts each channel's sines so that the axes do not move in step; the weights 0.5, 0.3 and
    // 0.2 add up to 1, which bounds the sum.
    const float phase = static_cast<float>(channel) * 1.7f;
    return (std::sin(time * 1.00f + phase) * 0.5f + std::sin(time * 2.31f + phase * 2.1f) * 0.3f +
            std::sin(time * 4.57f + phase * 3.3f) * 0.2f);
}

}  // namespace

void NoiseProfile::Describe(TypeInfo<NoiseProfile>& type) {
    type.Field("positionAmplitude", &NoiseProfile::positionAmplitude);
    type.Field("rotationAmplitude", &NoiseProfile::rotationAmplitude);
    type.Field("frequency", &NoiseProfile::frequency);
}

void NoiseProfile::Sample(float time, float amplitude, glm::vec3& position, glm::quat& rotation) const {
    const float t = time * frequency;
    position = glm::vec3(Wave(t, 0), Wave(t, 1), Wave(t, 2)) * positionAmplitude * amplitude;
    const glm::vec3 angles =
        glm::radians(glm::vec3(Wave(t, 3), Wave(t, 4), Wave(t, 5)) * rotationAmplitude * amplitude);
    rotation = glm::quat(angles);
}

const NoiseProfile& DefaultNoise() {
    // Built on the first call and shared by all callers, with the field defaults as its values.
    static const NoiseProfile profile;
    return profile;
}

ENGINE_REGISTER(NoiseProfile, Asset);

}  // namespace engine
