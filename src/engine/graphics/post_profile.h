#pragma once

#include <glm/glm.hpp>

#include <span>

namespace engine {

template <typename T>
class TypeInfo;

/// The colour grade over the finished picture. Volumes in a level each hold one, and the camera
/// sees their weighted mix.
struct PostProfile {
    static void Describe(TypeInfo<PostProfile>& type);
    float exposure = 1;
    float contrast = 1;
    float saturation = 1;
    float vignette = 0;  ///< darkening of the corners, 0..1
    glm::vec4 tint{1};   ///< multiplies the picture; alpha unused

    bool operator==(const PostProfile&) const = default;
};

struct WeightedProfile {
    const PostProfile* profile;
    float weight;  ///< 0..1
};

/// Mixes profiles over `base` in order: each pulls the result toward itself by its weight.
PostProfile BlendProfiles(const PostProfile& base, std::span<const WeightedProfile> layers);

}  // namespace engine
