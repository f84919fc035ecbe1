/*
 * Names the colour grade's fields for the type system and mixes weighted grades one after another
 * over a base.
 */
#include "engine/graphics/post_profile.h"

#include "engine/content/type_info.h"

#include <algorithm>

namespace engine {

void PostProfile::Describe(TypeInfo<PostProfile>& type) {
    type.Field("exposure", &PostProfile::exposure);
    type.Field("contrast", &PostProfile::contrast);
    type.Field("saturation", &PostProfile::saturation);
    type.Field("vignette", &PostProfile::vignette);
    type.Field("tint", &PostProfile::tint);
}

PostProfile BlendProfiles(const PostProfile& base, std::span<const WeightedProfile> layers) {
    // Order matters: from exposure 1, a layer of 2 and then one of 0, each at weight 0.5, give 1.5
    // and then 0.75; swapped, they end at 1.25. A weight of 1 discards all before it. No layers
    // return the base unchanged, and profile pointers must not be null.
    PostProfile result = base;
    for (const auto& [profile, rawWeight] : layers) {
        const float weight = std::clamp(rawWeight, 0.0f, 1.0f);
        result.exposure += (profile->exposure - result.exposure) * weight;
        result.contrast += (profile->contrast - result.contrast) * weight;
        result.saturation += (profile->saturation - result.saturation) * weight;
        result.vignette += (profile->vignette - result.vignette) * weight;
        result.tint += (profile->tint - result.tint) * weight;
    }
    return result;
}

}  // namespace engine
