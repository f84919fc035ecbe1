/*
 * Places a panel next to a screen pixel and turns its arrow back towards that pixel. The public
 * pointing methods reduce their target to one pixel and end in PointAtScreenPixel, which converts
 * it to the parent's space, lets ChoosePlacement pick one of eight placements, reads that
 * placement's pivot, shift and angle from LookOf, and writes pivot, position and arrow. The chosen
 * number stays in the placement field, from which PointBeside learns whether the side it asked for
 * was granted. Sizes are read as they stand, so the layout has to be up to date before a call.
 */
#include "ui/tooltips/pointy_panel.h"

#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/node.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {

ENGINE_REGISTER(PointyPanel, engine::Component);

namespace {

// Both are fractions: on an area 1000 wide, a point more than 450 from the middle lies in the edge
// band. Room asks for a tenth more than the panel's own size before a side counts as free.
constexpr float Zone = 0.45f;
constexpr float Room = 1.1f;
constexpr float SideShift = 40;
constexpr float CornerShift = 20;
constexpr float ArrowCornerGap = 30;

// The pivot is the panel's side or corner nearest the target, and the shift carries that pivot off
// the target. Placement 0 pivots on the bottom middle and moves up 40, so the panel stands above.
struct Look {
    glm::vec2 pivot;
    glm::vec2 shift;
    float angle;
};

Look LookOf(int placement) {
    switch (placement) {
        case 0:
            return {{0.5f, 0}, {0, SideShift}, 0};
        case 1:
            return {{0.5f, 1}, {0, -SideShift}, 180};
        case 2:
            return {{1, 0.5f}, {-SideShift, 0}, 90};
        case 3:
            return {{0, 0.5f}, {SideShift, 0}, 270};
        case 4:
            return {{1, 0}, {-CornerShift, CornerShift}, 45};
        case 5:
            return {{0, 0}, {CornerShift, CornerShift}, -45};
        case 6:
            return {{1, 1}, {-CornerShift, -CornerShift}, 135};
        default:
            return {{0, 1}, {CornerShift, -CornerShift}, -135};
    }
}

}  // namespace

void PointyPanel::Describe(engine::TypeInfo<PointyPanel>& type) {
    type.Requires<engine::RectTransform>();
    type.Field("mainCanvas", &PointyPanel::mainCanvas);
    type.Field("safeArea", &PointyPanel::safeArea);
    type.Field("paddedArea", &PointyPanel::paddedArea).Required();
    type.Field("PointerImage", &PointyPanel::PointerImage);
    type.Field("PointerShadow", &PointyPanel::PointerShadow);
    type.Field("smallConnectingOffset", &PointyPanel::smallConnectingOffset);
    type.Field("diagonalConnectingOffset", &PointyPanel::diagonalConnectingOffset);
}

// Expects the point relative to the middle of the area. Edge bands decide first and override the
// preference: corners, then sides, each sending the panel inwards. Between the bands the preferred
// side wins if it has room, then its opposite, then a side on the other axis, towards the middle.
int PointyPanel::ChoosePlacement(glm::vec2 p, glm::vec2 area, glm::vec2 panel, int preferred) {
    const float W = area.x, H = area.y, w = panel.x, h = panel.y;
    const bool left = p.x<-Zone * W, right = p.x> Zone * W, low = p.y<-Zone * H, high = p.y> Zone * H;
    if (left && low) return UpRight;
    if (left && high) return DownRight;
    if (right && low) return UpLeft;
    if (right && high) return DownLeft;
    if (left) return static_cast<int>(Orientation::Right);
    if (right) return static_cast<int>(Orientation::Left);
    if (low) return static_cast<int>(Orientation::Top);
    if (high) return static_cast<int>(Orientation::Bottom);
    // On an area 600 high the limit is 270. A panel 200 high at p.y = 40 reaches 40 + 220 = 260
    // and fits above; at p.y = 60 it would reach 280, so a preferred 0 turns into 1.
    const bool above = p.y + Room * h <= Zone * H, below = p.y - Room * h >= -Zone * H;
    const bool toLeft = p.x - Room * w >= -Zone * W, toRight = p.x + Room * w <= Zone * W;
    const int side = p.x < 0 ? static_cast<int>(Orientation::Right) : static_cast<int>(Orientation::Left);
    const int upDown = p.y < 0 ? static_cast<int>(Orientation::Top) : static_cast<int>(Orientation::Bottom);
    switch (preferred) {
        case 0:
            return above ? 0 : below ? 1 : side;
        case 1:
            return below ? 1 : above ? 0 : side;
        case 2:
            return toLeft ? 2 : toRight ? 3 : upDown;
        case 3:
            return toRight ? 3 : toLeft ? 2 : upDown;
        default:
            return preferred;
    }
}

void PointyPanel::PointAtScreenPixel(glm::vec2 screen, Orientation preferred, bool showPointer) {
    const engine::UiRect safe = engine::Screen::SafeArea();
    // A target off the screen is pointed at from the nearest spot on the safe area's border.
    screen = glm::clamp(screen, safe.min, safe.Max());
    auto rect = GetNode()->GetComponent<engine::RectTransform>();
    auto parent = Owner().Parent() ? Owner().Parent()->GetComponent<engine::RectTransform>()
                                   : engine::Ref<engine::RectTransform>();
    if (!parent) return;
    const auto local = parent->WorldToLocal(screen);
    if (!local) return;
    glm::vec2 p = *local;
    const glm::vec2 area = paddedArea->Size();
    const glm::vec2 size = rect->Size();
    placement = ChoosePlacement(p, area, size, static_cast<int>(preferred));
    // A preference outside 0 to 3 can come back from ChoosePlacement unchanged, so this check
    // guards the index into the eight arrow positions.
    if (placement < 0 || placement > 7) return;
    const Look look = LookOf(placement);
    rect->pivot = look.pivot;
    p += look.shift;
    const float leftEdge = p.x - size.x * look.pivot.x, rightEdge = p.x + size.x * (1 - look.pivot.x);
    const float bottomEdge = p.y - size.y * look.pivot.y, topEdge = p.y + size.y * (1 - look.pivot.y);
    // Pushes back by the overhang: on an area 1000 wide, a left edge at -520 gives shiftX = 20,
    // and a right edge at 530 gives -30.
    float shiftX = leftEdge < -0.5f * area.x ? -0.5f * area.x - leftEdge : 0.0f;
    if (rightEdge > 0.5f * area.x) shiftX -= rightEdge - 0.5f * area.x;
    float shiftY = bottomEdge < -0.5f * area.y ? -0.5f * area.y - bottomEdge : 0.0f;
    if (topEdge > 0.5f * area.y) shiftY -= topEdge - 0.5f * area.y;
    p += glm::vec2(shiftX, shiftY);
    if (PointerImage) {
        const float small = smallConnectingOffset, diag = diagonalConnectingOffset;
        // The arrow slides against the panel's push to stay on the target, yet keeps 30 from the
        // corners: a panel 200 wide pushed by 90 gets cx = 70. Unlike std::clamp, this min and max
        // pair stays defined when the panel is narrower than 60 and the bounds cross.
        const float cx = std::min(std::max(shiftX, ArrowCornerGap - size.x / 2), size.x / 2 - ArrowCornerGap);
        const float cy = std::min(std::max(shiftY, ArrowCornerGap - size.y / 2), size.y / 2 - ArrowCornerGap);
        const glm::vec2 positions[] = {{-cx, small},  {-cx, -small}, {-small, -cy},  {small, -cy},
                                       {-diag, diag}, {diag, diag},  {-diag, -diag}, {diag, -diag}};
        const glm::vec2 at = positions[placement];
        // The arrow is a square turned on its corner, so that a corner points the way.
        const glm::quat turn = glm::angleAxis(glm::radians(look.angle + 45), glm::vec3(0, 0, 1));
        for (const auto& image : {PointerImage, PointerShadow}) {
            if (!image) continue;
            // Layout places the arrow by its anchors, which meet at the panel's middle, while `at`
            // counts from the panel's pivot.
            if (auto arrow = image->Owner().GetComponent<engine::RectTransform>()) {
                arrow->anchorMin = arrow->anchorMax = glm::vec2(0.5f);
                arrow->anchoredPosition = at + (look.pivot - glm::vec2(0.5f)) * size;
            }
            image->Owner().SetLocalPose({at, 0}, turn);
            image->SetEnabled(showPointer);
        }
    }
    // The panel's anchors meet at one point of its parent; the pivot goes to p.
    const engine::UiRect& box = parent->Rect();
    // With a parent box from (-500, -300), sized (1000, 600), and anchors at 0.5, the anchor point
    // is (0, 0) and the anchored position equals p.
    rect->anchoredPosition = p - (box.min + box.size * rect->anchorMin);
}

void PointyPanel::PointAtCenterOf(const engine::RectTransform& target, Orientation preferred) {
    PointAtScreenPixel(target.WorldCenter(), preferred, true);
}

void PointyPanel::PointAt(const engine::RectTransform& target, float virtualPivotX, float virtualPivotY,
                          Orientation preferred) {
    const auto corners = target.WorldCorners();
    // World coordinates of the UI serve directly as screen pixels. From (100, 200) to (300, 260),
    // a virtual pivot of (0.5, 0) gives (200, 200).
    const glm::vec2 low(corners[0]), high(corners[2]);
    PointAtScreenPixel(low + (high - low) * glm::vec2(virtualPivotX, virtualPivotY), preferred, true);
}

void PointyPanel::PointAtPivotOf(const engine::RectTransform& target, Orientation preferred,
                                 bool forceCenter) {
    if (forceCenter)
        PointAtCenterOf(target, preferred);
    else
        PointAt(target, target.pivot.x, target.pivot.y, preferred);
}

void PointyPanel::PointBeside(const engine::RectTransform& target, Orientation preferred, bool forceCenter) {
    PointAtPivotOf(target, preferred, forceCenter);
    if (forceCenter) return;  // what asks for the middle points there: a spot, not a thing shown
    const int top = static_cast<int>(Orientation::Top), bottom = static_cast<int>(Orientation::Bottom);
    if (placement != top && placement != bottom) return;
    const auto corners = target.WorldCorners();
    const glm::vec2 low(corners[0]), high(corners[2]);
    const float x = low.x + (high.x - low.x) * target.pivot.x;
    // The sum gives the other of the two sides: 0 + 1 - 0 = 1. Each try really moves the panel,
    // and the first one whose side is granted stays.
    for (const int side : {placement, top + bottom - placement}) {
        PointAtScreenPixel({x, side == top ? high.y : low.y}, static_cast<Orientation>(side), true);
        if (placement == side) return;
    }
    // Neither above nor below has the room: the panel points at the target as it would have.
    PointAtPivotOf(target, preferred, false);
}

void PointyPanel::PointAtWorld3D(glm::vec3 worldPosition, Orientation preferred,
                                 const engine::Camera* camera) {
    engine::Ref<engine::Camera> main;
    if (!camera) {
        main = engine::Camera::Main();
        camera = main.Get();
    }
    if (!camera) return;
    PointAtScreenPixel(glm::vec2(camera->WorldToScreenPoint(worldPosition)), preferred, true);
}

}  // namespace game
