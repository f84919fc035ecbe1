#pragma once
#include "engine/scene/component.h"

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

namespace engine {
class Camera;
class Camera;
class Canvas;
class RectTransform;
class UiImage;
}  // namespace engine

namespace game {

/// A panel that points at a place on screen: it stands beside the place on the side where it
/// fits, keeps inside the padded area and turns its arrow towards the place.
class PointyPanel : public engine::Component {
public:
    /// The four sides; the corner placements 4 to 7 (up left, up right, down left, down right)
    /// have no names.
    enum class Orientation { Top, Bottom, Left, Right };
    BOOST_DESCRIBE_NESTED_ENUM(Orientation, Top, Bottom, Left, Right)
    static constexpr int UpLeft = 4, UpRight = 5, DownLeft = 6, DownRight = 7;
    static void Describe(engine::TypeInfo<PointyPanel>& type);

    engine::Ref<engine::Canvas> mainCanvas;
    engine::Ref<engine::RectTransform> safeArea;
    engine::Ref<engine::RectTransform> paddedArea;
    engine::Ref<engine::UiImage> PointerImage;
    engine::Ref<engine::UiImage> PointerShadow;
    float smallConnectingOffset = 2;
    float diagonalConnectingOffset = 14;

    /// The placement for a point in the parent's space, with the area's size and the panel's.
    static int ChoosePlacement(glm::vec2 point, glm::vec2 area, glm::vec2 panel, int preferred);

    void PointAtScreenPixel(glm::vec2 screenPosition, Orientation preferred = Orientation::Top,
                            bool showPointer = true);
    /// A point of the world as the camera (the main one when none) shows it.
    void PointAtWorld3D(glm::vec3 worldPosition, Orientation preferred = Orientation::Top,
                        const engine::Camera* camera = nullptr);
    void PointAtCenterOf(const engine::RectTransform& target, Orientation preferred = Orientation::Top);
    void PointAt(const engine::RectTransform& target, float virtualPivotX = 0.5f, float virtualPivotY = 0.5f,
                 Orientation preferred = Orientation::Top);
    void PointAtPivotOf(const engine::RectTransform& target, Orientation preferred = Orientation::Top,
                        bool forceCenter = false);
    /// As `PointAtPivotOf`, but a panel that takes the place above or below stands clear of the
    /// whole target: it points at the middle of the target's top or bottom edge, on whichever of
    /// the two it fits, so that it never covers what it tells about. One forced to the middle
    /// points at the middle.
    void PointBeside(const engine::RectTransform& target, Orientation preferred = Orientation::Top,
                     bool forceCenter = false);
    /// The placement of the last pointing.
    int Placement() const { return placement; }

private:
    int placement = 0;
};

}  // namespace game
