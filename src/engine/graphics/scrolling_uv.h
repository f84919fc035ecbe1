#pragma once
#include "engine/scene/component.h"

#include <glm/vec2.hpp>

#include <string>

namespace engine {

/// Slides a texture of its object's picture along, on the game's clock, after every other update:
/// stripes that run, a glitter that drifts. The interface's textures that can slide are an
/// image's repeated pattern and a raw image's texture, both named "_MainTex" of their one
/// material (index 0); a picture that is off keeps its offset until it is on again.
class ScrollingUV : public Component {
public:
    static void Describe(TypeInfo<ScrollingUV>& type);

    int materialIndex = 0;
    /// Texture widths a second.
    glm::vec2 uvAnimationRate{1, 0};
    std::string textureName = "_MainTex";
    glm::vec2 uvOffset{0};

protected:
    void OnLateUpdate() override;
};

}  // namespace engine
