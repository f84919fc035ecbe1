#pragma once
#include "engine/graphics/post_profile.h"
#include "engine/graphics/render_world.h"

namespace engine {

/// A colour grade that applies to every camera with a weight: the red of low health, the grey of
/// death, a world's own mood. Volumes mix in order of priority, the highest last.
class PostVolume : public Component {
public:
    static void Describe(TypeInfo<PostVolume>& type);

    PostProfile profile;
    float weight = 1;
    int priority = 0;

    /// The mix of every enabled volume over the neutral profile.
    static PostProfile Current();

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class Registry<PostVolume>;
    int registryIndex = -1;
};

}  // namespace engine
