/*
 * Registers canvases with the interface system while they are enabled, works out how much a screen
 * canvas is scaled, and keeps the safe area of the screen.
 */
#include "engine/gui/canvas.h"

#include "engine/content/type_info.h"
#include "engine/gui/ui_system.h"
#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"

#include <cmath>

namespace engine {

ENGINE_REGISTER(Canvas, Component);
ENGINE_REGISTER(CanvasScaler, Component);
ENGINE_REGISTER(CanvasGroup, Component);

void Canvas::Describe(TypeInfo<Canvas>& type) {
    type.Field("mode", &Canvas::mode);
    type.Field("sortingOrder", &Canvas::sortingOrder);
    type.Field("pixelsPerUnit", &Canvas::pixelsPerUnit);
}

bool Canvas::IsRoot() const {
    // The walk starts at the parent, so the canvas does not count itself.
    for (auto parent = Owner().Parent(); parent; parent = parent->Parent())
        if (parent->GetComponent<Canvas>()) return false;
    return true;
}

void Canvas::OnEnable() {
    UiSystem::Get().AddCanvas(Ref<Canvas>(this));
}

void Canvas::OnDisable() {
    UiSystem::Get().RemoveCanvas(Ref<Canvas>(this));
}

void CanvasScaler::Describe(TypeInfo<CanvasScaler>& type) {
    type.Field("referenceResolution", &CanvasScaler::referenceResolution).NonZero();
    type.Field("matchWidthOrHeight", &CanvasScaler::matchWidthOrHeight);
}

float CanvasScaler::ScaleFor(glm::vec2 screen) const {
    // A size of zero or less has no logarithm, so such input leaves the interface unscaled.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
    const float byWidth = std::log2(screen.x / referenceResolution.x);
    const float byHeight = std::log2(screen.y / referenceResolution.y);
    const float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
    // Blending the logarithms makes twice as large and half as large cancel out. For a 720 by 1280
    // reference on a 1440 by 1280 screen, width gives 1 and height 0, so a match of 0 scales by 2,
    // 1 by 1, and 0.5 by about 1.41.
    return std::exp2(byWidth + (byHeight - byWidth) * match);
}

void CanvasGroup::Describe(TypeInfo<CanvasGroup>& type) {
    type.Field("alpha", &CanvasGroup::alpha);
    type.Field("interactable", &CanvasGroup::interactable);
    type.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    type.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

namespace {
struct SafeAreaState {
    std::optional<UiRect> area;
};
}  // namespace

glm::ivec2 Screen::Size() {
    return Input::ScreenSize();
}

UiRect Screen::SafeArea() {
    const UiRect whole{{0, 0}, glm::vec2(Size())};
    const auto& area = AppStatic<SafeAreaState>().area;
    // The area is trimmed on each read, not when it is set, so it follows a screen whose size
    // changes later.
    return area ? area->Intersect(whole) : whole;
}

void Screen::SetSafeArea(std::optional<UiRect> safeArea) {
    AppStatic<SafeAreaState>().area = safeArea;
}

}  // namespace engine
