/*
 * Runs one pooled floating text from its start to its end. StartWith loads a motion and wakes the
 * label; OnLateUpdate then moves, scales, projects, colours and ages it until its time runs out,
 * and Hide switches it off for the next use. World position and velocity are kept here, while the
 * screen position is worked out afresh from the camera each frame.
 */
#include "presentation/popups/popup_label.h"

#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/gui/canvas.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "presentation/popups/popup_spawner.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
// Caps curve times multiplier: a curve value of 4 with a multiplier of 3 shows at 10, not 12.
constexpr float kMaxScale = 10;
/// The label fades out over its last half second.
constexpr float kFadeRate = 2;
/// How far a label kept on the screen stays from its edges, as the interface's margins do.
constexpr float kEdgeMargin = 24;
}  // namespace

void PopupLabel::Describe(engine::TypeInfo<PopupLabel>& type) {
    type.Field("myLabel", &PopupLabel::myLabel).Required();
    type.Field("scaleCurve", &PopupLabel::scaleCurve);
}

void PopupPool::Describe(engine::TypeInfo<PopupPool>& type) {
    type.Field<engine::Ref<PopupLabel>>("templateComponent", &PopupPool::templateComponent).Required();
    type.Field<int32_t>("prewarmCount", &PopupPool::prewarmCount).NonZero();
}

const std::string& PopupLabel::Text() const {
    // A static empty string, so the returned reference stays valid when there is no label.
    static const std::string none;
    return myLabel ? myLabel->text : none;
}

void PopupLabel::SetText(const std::string& text) {
    if (!myLabel) return;
    myLabel->text = text;
    // Only a label kept on the screen has a size to renew; a longer text would otherwise be held
    // inside by its old extent.
    if (keptSize) {
        auto rect = Owner().GetComponent<engine::RectTransform>();
        keptSize =
            myLabel->PreferredSize(rect ? rect->sizeDelta.x : 0) + glm::vec2(2 * myLabel->outlineWidth);
    }
}

float PopupLabel::ShownScale() const {
    return std::clamp(scale * scaleMultiplier, 0.0f, kMaxScale);
}

void PopupLabel::Hide() {
    if (myLabel) myLabel->SetEnabled(false);
    SetEnabled(false);
}

// Needs myLabel set. The camera and spawner may be empty: without a camera the label is not placed
// on screen, and without a spawner it keeps labelColor.
void PopupLabel::StartWith(const engine::Ref<PopupSpawner>& spawner, const std::string& text,
                           const engine::Ref<engine::Camera>& camera, int gradient, glm::vec4 labelColor,
                           float labelScaleMultiplier, const Motion& motion) {
    parent = spawner;
    myLabel->text = text;
    myLabel->color = labelColor;
    color = labelColor;
    origin = motion.origin;
    direction = motion.velocity;
    gravity = motion.gravity;
    ttl = motion.timeToLive;
    scaleMultiplier = labelScaleMultiplier;
    projectionCamera = camera;
    magicalGradient = gradient;
    timeMultiplier = motion.cyclesPerSecond;
    lift = motion.lift;
    // PopupSpawner compares this count with the one it noted, to tell whether a reused label still
    // shows the same text.
    ++starts;
    keptSize.reset();
    if (motion.keepOnScreen) {
        auto rect = Owner().GetComponent<engine::RectTransform>();
        keptSize =
            myLabel->PreferredSize(rect ? rect->sizeDelta.x : 0) + glm::vec2(2 * myLabel->outlineWidth);
    }
    // Zero scale keeps the label unseen until the first late update has put it at its new point.
    scale = 0;
    Owner().SetLocalScale(glm::vec3(0));
    life = 0;
    // A copy wakes (and hides itself) on its first activation, so it is woken before it shows.
    Owner().SetActive(true);
    myLabel->SetEnabled(true);
    SetEnabled(true);
}

void PopupLabel::OnLateUpdate() {
    const float dt = engine::Time::UnscaledDelta();
    // Velocity changes before position, so gravity already counts in the first frame: from rest,
    // gravity 1 and dt 0.1 give velocity 0.1 and a step of 0.01.
    direction += gravity * dt;
    origin += direction * dt;
    life += dt;
    scale = scaleCurve.Evaluate(ttl > 0 ? life / ttl : 1.0f);
    Owner().SetLocalScale(glm::vec3(ShownScale()));
    if (projectionCamera) {
        const glm::vec3 screen = projectionCamera->WorldToScreenPoint(origin);
        if (auto rect = Owner().GetComponent<engine::RectTransform>()) {
            const auto canvas = Owner().GetComponentInParent<engine::Canvas>();
            const float factor = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
            // The point is in screen pixels, while lift, text size and margin are in canvas units,
            // hence the factor here and the division at the end. At factor 2, a lift of 44 adds 88
            // pixels and comes out as 44 units again.
            glm::vec2 at(screen);
            at.y += lift * factor;
            if (keptSize)
                at = engine::Screen::SafeArea().KeepInside(
                    at, (*keptSize * ShownScale() + 2 * kEdgeMargin) * factor);
            rect->anchorMin = rect->anchorMax = glm::vec2(0);
            rect->anchoredPosition = at / factor;
        }
    }
    if (magicalGradient >= 0 && parent) {
        const double cycles = engine::Time::Realtime() * static_cast<double>(timeMultiplier);
        // The fraction is taken in double, since a float would lose it as the running time grows;
        // 2.75 cycles give phase 0.75.
        const auto phase = static_cast<float>(cycles - std::floor(cycles));
        color = parent->GradientColor(magicalGradient, std::clamp(phase, 0.0f, 1.0f));
    }
    // Set after the gradient, whose alpha it replaces, as it does that of labelColor: with 0.25
    // seconds left, alpha is 0.5.
    color.w = std::clamp(ttl * kFadeRate, 0.0f, 1.0f);
    myLabel->color = color;
    ttl -= dt;
    if (ttl < 0) {
        SetActive(false);
        Hide();
    }
}

ENGINE_REGISTER(PopupLabel, PoolableComponent);
ENGINE_REGISTER(PopupPool, engine::Component);

}  // namespace game
