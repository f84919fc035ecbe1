#pragma once
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <array>
#include <optional>
#include <vector>

namespace engine {
class RectTransform;
class UiImage;
}  // namespace engine

namespace game {

class PlayerController;
class WayOut;

/// A ring of arrows on the ground around the player's character: the way forward, back toward
/// enemies left behind, and in the home base the way out and the next tile to unlock. The arrows fade in
/// while the character is not shooting (the one toward enemies left behind shows at once).
class DirectionsAura : public engine::Component {
public:
    static void Describe(engine::TypeInfo<DirectionsAura>& type);

    static constexpr int NEXT = 0, BEHIND = 1, SPOTTED = 2, BASE = 3;
    static constexpr int Count = 4;

    engine::Ref<PlayerController> player;
    /// One arrow for each of the four indices.
    std::vector<engine::Ref<engine::UiImage>> indicators;

    bool IsActive(int index) const { return active[static_cast<size_t>(index)]; }
    glm::vec3 Target(int index) const { return targets[static_cast<size_t>(index)]; }
    float Alpha(int index) const { return colors[static_cast<size_t>(index)].w; }
    /// The arrow's turn about the screen's axis, in degrees.
    float Angle(int index) const { return eulerAngles[static_cast<size_t>(index)].z; }

protected:
    void OnCreate() override;
    void OnLateUpdate() override;

private:
    void SetTarget(int index, const glm::vec3& target, bool smooth, float dt);
    void PointAt(int index);
    /// The nearest way out of the home base that shows, looked for again once a second.
    std::optional<glm::vec3> NearestWayOut(glm::vec3 from, float dt);

    std::array<engine::Ref<engine::RectTransform>, Count> transforms;
    std::array<bool, Count> active{};
    std::array<float, Count> alphaMax{};
    std::array<glm::vec4, Count> colors{};
    std::array<glm::vec3, Count> eulerAngles{};
    std::array<glm::vec3, Count> targets{};
    bool firstTime = true;
    std::vector<engine::Ref<WayOut>> waysOut;
    float waysOutAge = 0;
};

}  // namespace game
