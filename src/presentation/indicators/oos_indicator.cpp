/*
 * Places markers at the edge of the screen for things in the world and lends them out from a pool.
 * Reserve takes an indicator for a component and keeps the pair in a list; each late update hands
 * the component's position to UpdatePosition, until Release stops the indicator and drops the
 * entry. UpdatePosition projects the point, decides whether the indicator shows, clamps it into
 * the allowed area and turns it. Without a camera or a parent rectangle it does nothing.
 */
#include "presentation/indicators/oos_indicator.h"

#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/node.h"
#include "flow/camera/camera_follower.h"
#include "flow/manager/game_registry.h"
#include "flow/manager/world_component.h"
#include "flow/session/current_run.h"
#include "ui/dynamic_ui.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {

namespace {

glm::quat Turn(float degrees) {
    return glm::angleAxis(glm::radians(degrees), glm::vec3(0, 0, 1));
}

}  // namespace

void OOSIndicator::Describe(engine::TypeInfo<OOSIndicator>& type) {
    type.Field("offsetWidthMax", &OOSIndicator::offsetWidthMax);
    type.Field("offsetHeightMax", &OOSIndicator::offsetHeightMax);
    type.Field("offsetWidthMin", &OOSIndicator::offsetWidthMin);
    type.Field("offsetHeightMin", &OOSIndicator::offsetHeightMin);
    type.Field("mainIcon", &OOSIndicator::mainIcon).Required();
    type.Field("coloredComponents", &OOSIndicator::coloredComponents);
    type.Field("dynamicUI", &OOSIndicator::dynamicUI).Required();
    type.Field("alwayShow", &OOSIndicator::alwayShow);
    type.Field("cameraGround", &OOSIndicator::cameraGround);
    type.Field("mainCamera", &OOSIndicator::mainCamera);
}

bool OOSIndicator::Showing() const {
    return dynamicUI && dynamicUI->IsShowingOrShown();
}

void OOSIndicator::SetShown(bool shown) {
    // UpdatePosition comes through here with its verdict each time, so Show and Hide go to the
    // interface element only when the state really changes.
    if (!dynamicUI || shown == Showing()) return;
    if (shown)
        dynamicUI->Show();
    else
        dynamicUI->Hide();
}

// Leaves the indicator active but hidden, so that it does not appear at the place of its last use
// before UpdatePosition has chosen a new one.
void OOSIndicator::PoolStart() {
    Owner().SetActive(true);
    if (dynamicUI) dynamicUI->InstantHide();
}

void OOSIndicator::PoolStop() {
    if (dynamicUI) dynamicUI->InstantHide();
    SetActive(false);
}

void OOSIndicator::Show(const std::string& sprite, glm::vec4 color, const glm::vec3& worldPosition) {
    mainIcon->icon = sprite;
    for (const auto& image : coloredComponents)
        if (image) image->color = color;
    if (auto gmgr = GameRegistry::GetInstance()) {
        // Has to come before UpdatePosition, which returns at once without a camera. References
        // already set are kept.
        if (!mainCamera) mainCamera = gmgr->MainCamera;
        if (!cameraGround)
            if (auto follower = gmgr->CameraController()) cameraGround = follower->GetNode();
    }
    UpdatePosition(worldPosition);
}

// Lasts only until the next UpdatePosition, which decides afresh whether the indicator shows.
void OOSIndicator::Hide() {
    SetShown(false);
}

void OOSIndicator::UpdatePosition(glm::vec3 p) {
    if (!mainCamera) return;
    auto rect = Owner().GetComponent<engine::RectTransform>();
    auto parent = Owner().Parent() ? Owner().Parent()->GetComponent<engine::RectTransform>()
                                   : engine::Ref<engine::RectTransform>();
    if (!rect || !parent) return;
    const glm::vec3 ground = cameraGround ? cameraGround->WorldPosition() : glm::vec3(0);
    const float distance = glm::length(p - ground);
    const auto gmgr = GameRegistry::GetInstance();
    const float radius = gmgr ? gmgr->CameraGroundRadius : 0;
    // Draws a far point in along its own direction to 1.1 times the radius: with radius 20 and
    // distance 50 the offset is scaled by 22/50 and ends 22 units from the ground point. The
    // distance itself stays 50 for the threshold test below.
    if (radius > 0 && distance > radius) p = ground + (p - ground) * (1.1f * radius / distance);

    const glm::vec3 screen = mainCamera->WorldToScreenPoint(p);
    const auto local = parent->WorldToLocal(glm::vec2(screen));
    if (!local) return;
    const engine::UiRect& area = parent->Rect();
    const glm::vec2 low = area.min + glm::vec2(offsetWidthMin, offsetHeightMin);
    const glm::vec2 high = area.Max() + glm::vec2(offsetWidthMax, offsetHeightMax);
    const glm::vec2 at = *local;
    const bool inside = at.x >= low.x && at.x <= high.x && at.y >= low.y && at.y <= high.y;
    SetShown(alwayShow || (distance <= DistanceThreshold && !inside));

    // With both anchors at zero the position counts from the parent's minimum corner, hence the
    // subtraction. For an area from (-500, -300) to (500, 300) and no offsets, a point at (700, 0)
    // is clamped to (500, 0) and stored as (1000, 300).
    rect->anchorMin = rect->anchorMax = glm::vec2(0);
    rect->anchoredPosition = glm::clamp(at, low, high) - area.min;

    const bool leftOf = at.x<low.x, rightOf = at.x> high.x;
    const bool below = at.y<low.y, above = at.y> high.y;
    if (below)
        angle = leftOf ? topLeft : rightOf ? topRight : top;
    else if (above)
        angle = leftOf ? bottomLeft : rightOf ? bottomRight : bottom;
    else if (leftOf)
        angle = left;
    else if (rightOf)
        angle = right;
    Owner().SetLocalRotation(Turn(angle));
    // The opposite turn cancels the owner's for an icon placed beneath it, so the picture stays
    // upright while the frame turns.
    mainIcon->GetNode()->SetLocalRotation(Turn(-angle));
}

void OutOfScreenIndicators::Describe(engine::TypeInfo<OutOfScreenIndicators>& type) {
    type.Field<engine::Ref<OOSIndicator>>("templateComponent", &OutOfScreenIndicators::templateComponent)
        .Required();
    type.Field<int32_t>("prewarmCount", &OutOfScreenIndicators::prewarmCount);
    type.Field<PoolingMode>("mode", &OutOfScreenIndicators::mode);
    type.Implements<IOutOfScreenIndicators>();
}

// The pointer leads into the vector and is good only until the next push_back or erase.
OutOfScreenIndicators::IndicatorReservation* OutOfScreenIndicators::Find(
    const engine::Ref<WorldComponent>& component) {
    for (auto& reservation : reservations)
        if (reservation.Component == component) return &reservation;
    return nullptr;
}

engine::Ref<engine::Component> OutOfScreenIndicators::Reserve(const engine::Ref<WorldComponent>& component,
                                                              const std::string& icon, glm::vec4 color) {
    // A second request for the same component gets the indicator it already has; the new icon and
    // colour are not applied.
    if (IndicatorReservation* held = Find(component)) return held->Indicator;
    engine::Ref<OOSIndicator> indicator = Get();
    // Nothing is recorded when the pool gives none, so a later request can try again.
    if (!indicator) return indicator;
    IndicatorReservation reservation{component, indicator,
                                     component ? component->Owner().WorldPosition() : glm::vec3(0)};
    indicator->Show(icon, color, reservation.LastWorldPosition);
    reservations.push_back(reservation);
    return indicator;
}

void OutOfScreenIndicators::Release(const engine::Ref<WorldComponent>& component) {
    auto found = std::find_if(reservations.begin(), reservations.end(),
                              [&](const IndicatorReservation& held) { return held.Component == component; });
    if (found == reservations.end()) return;
    if (found->Indicator) found->Indicator->PoolStop();
    reservations.erase(found);
}

void OutOfScreenIndicators::OnLateUpdate() {
    if (!mainCamera)
        if (auto gmgr = GameRegistry::GetInstance()) mainCamera = gmgr->MainCamera;
    for (auto& reservation : reservations) {
        if (reservation.Component)
            reservation.LastWorldPosition = reservation.Component->Owner().WorldPosition();
        if (reservation.Indicator) reservation.Indicator->UpdatePosition(reservation.LastWorldPosition);
    }
}

ENGINE_REGISTER(OOSIndicator, PoolableComponent);
ENGINE_REGISTER(OutOfScreenIndicators, engine::Component);

}  // namespace game
