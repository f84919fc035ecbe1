#pragma once
#include "core/object_pool.h"
#include "flow/feedback/edge_indicators.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class Camera;
class Node;
class UiImage;
}  // namespace engine

namespace game {

class DynamicUI;
class WorldComponent;

/// An arrow at the edge of the safe screen area that points at something out of view (an open
/// service, the full barn); it hides once the thing comes into view or lies far away.
class OOSIndicator : public PoolableComponent {
public:
    static void Describe(engine::TypeInfo<OOSIndicator>& type);

    /// Beyond this distance from the camera's ground point the indicator hides.
    static constexpr float DistanceThreshold = 60;
    // Turns about the screen's axis, counter-clockwise in degrees, by where the thing lies.
    static constexpr float top = 0, topRight = 45, right = 90, bottomRight = 135, bottom = 180,
                           bottomLeft = 225, left = 270, topLeft = 315;
    static constexpr float topRev = -top, topRightRev = -topRight, rightRev = -right,
                           bottomRightRev = -bottomRight, bottomRev = -bottom, bottomLeftRev = -bottomLeft,
                           leftRev = -left, topLeftRev = -topLeft;

    /// Widen (or, negative, narrow) the safe area's edges, in interface units.
    float offsetWidthMax = 0, offsetHeightMax = 0, offsetWidthMin = 0, offsetHeightMin = 0;
    engine::Ref<engine::UiImage> mainIcon;
    std::vector<engine::Ref<engine::UiImage>> coloredComponents;
    engine::Ref<DynamicUI> dynamicUI;
    /// Shows even while the thing is on screen.
    bool alwayShow = false;
    engine::Ref<engine::Node> cameraGround;
    engine::Ref<engine::Camera> mainCamera;

    void Show(const std::string& sprite, glm::vec4 color, const glm::vec3& worldPosition);
    void Hide();
    void UpdatePosition(glm::vec3 worldPosition);

    void PoolStart() override;
    void PoolStop() override;

    /// The turn of the last placement, in degrees.
    float Angle() const { return angle; }
    bool Showing() const;

private:
    void SetShown(bool shown);
    float angle = 0;
};

/// The pool of off-screen indicators, one reserved for each thing that asks for one; the game
/// manager holds it. Each frame every reserved indicator follows its thing (a thing that is gone
/// keeps its indicator at the last place until it is released).
class OutOfScreenIndicators : public ObjectPool<OOSIndicator>, public IOutOfScreenIndicators {
public:
    static void Describe(engine::TypeInfo<OutOfScreenIndicators>& type);

    struct IndicatorReservation {
        engine::Ref<WorldComponent> Component;
        engine::Ref<OOSIndicator> Indicator;
        glm::vec3 LastWorldPosition{0};
    };

    /// The thing's indicator, reserved and shown with the icon and colour on first asking.
    engine::Ref<engine::Component> Reserve(const engine::Ref<WorldComponent>& component,
                                           const std::string& icon, glm::vec4 color) override;
    void Release(const engine::Ref<WorldComponent>& component) override;

    const std::vector<IndicatorReservation>& Reservations() const { return reservations; }

protected:
    void OnLateUpdate() override;

private:
    IndicatorReservation* Find(const engine::Ref<WorldComponent>& component);
    std::vector<IndicatorReservation> reservations;
    engine::Ref<engine::Camera> mainCamera;
};

}  // namespace game
