/*
 * Keeps the enabled grading volumes in a registry held per application and, on request, sorts them
 * by priority and blends their profiles into one grade.
 */
#include "engine/graphics/post_volume.h"

#include "engine/content/type_info.h"
#include "engine/scene/application.h"

#include <algorithm>

namespace engine {

namespace {
struct PostVolumes {
    Registry<PostVolume> registry;
};
}  // namespace

void PostVolume::Describe(TypeInfo<PostVolume>& type) {
    type.Field("profile", &PostVolume::profile);
    type.Field("weight", &PostVolume::weight);
    type.Field("priority", &PostVolume::priority);
}

void PostVolume::OnEnable() {
    AppStatic<PostVolumes>().registry.Add(*this);
}
void PostVolume::OnDisable() {
    AppStatic<PostVolumes>().registry.Remove(*this);
}
void PostVolume::OnDestroy() {
    AppStatic<PostVolumes>().registry.Remove(*this);
}

PostProfile PostVolume::Current() {
    // Without an application there is no registry to read, so the grade stays neutral.
    if (!Application::Exists()) return {};
    std::vector<const PostVolume*> volumes;
    // Entries can be null and are skipped, as are volumes whose weight would change nothing.
    for (const auto& member : AppStatic<PostVolumes>().registry.Members())
        if (const PostVolume* volume = member.Get(); volume && volume->weight > 0) volumes.push_back(volume);
    // Equal priorities mix in the order their volumes were made.
    std::sort(volumes.begin(), volumes.end(), [](const PostVolume* a, const PostVolume* b) {
        // The slot settles ties because std::sort does not keep equal elements in order.
        return a->priority != b->priority ? a->priority < b->priority : a->Slot() < b->Slot();
    });
    std::vector<WeightedProfile> layers;
    for (const PostVolume* volume : volumes)
        layers.push_back({&volume->profile, volume->weight});
    // The layers point into the live volumes, so they are used up here and not kept.
    return BlendProfiles({}, layers);
}

ENGINE_REGISTER(PostVolume, Component);

}  // namespace engine
