/*
 * Drives the aiming reticle in two steps. InternalUpdate reads the player's movement and current
 * target and works out the spread, scale, fade, colour and turn; OnLateUpdate then puts the
 * reticle over the remembered target. The two share lastTarget, slide and lastPosition: a change
 * of target stores the present position and sets slide to 1, and the late update blends from there
 * as slide falls to 0.
 */
#include "presentation/indicators/target_indicator.h"

#include "actors/core/actor.h"
#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "player/player_controller.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {

void TargetIndicator::Describe(engine::TypeInfo<TargetIndicator>& type) {
    type.Field("mainFader", &TargetIndicator::mainFader).Required();
    type.Field("reticleSegments", &TargetIndicator::reticleSegments);
    type.Field("reticleImages", &TargetIndicator::reticleImages);
    type.Field("spreadDirections", &TargetIndicator::spreadDirections);
    type.Field("criticalGradient", &TargetIndicator::criticalGradient);
    type.Field("maxScale", &TargetIndicator::maxScale);
    type.Field("maxGlobalScale", &TargetIndicator::maxGlobalScale);
    type.Field("player", &TargetIndicator::player);
    type.Field("projectionCamera", &TargetIndicator::projectionCamera);
}

void TargetIndicator::ApplyScale() {
    Owner().SetLocalScale(glm::vec3(scale * maxGlobalScale));
}

void TargetIndicator::InternalAwake() {
    ApplyScale();
    if (auto rect = Owner().GetComponent<engine::RectTransform>()) lastPosition = rect->anchoredPosition;
    if (!player && GMgr) player = GMgr->PlayerCharacter<PlayerController>();
    if (!projectionCamera && GMgr) projectionCamera = GMgr->MainCamera;
    if (mainFader) mainFader->alpha = 0;
}

void TargetIndicator::InternalUpdate() {
    if (!player && GMgr) player = GMgr->PlayerCharacter<PlayerController>();
    if (!projectionCamera && GMgr) projectionCamera = GMgr->MainCamera;
    if (!player) return;
    const float dt = engine::Time::Delta();
    const float speed = player->Speed();
    // Full spread is reached at five sixths of the speed: a movement of 2 against a speed of 4
    // gives 0.5 * 1.2 = 0.6. A speed of zero counts as standing still, which avoids the division.
    const float moving =
        speed > 0 ? std::clamp(glm::length(player->MovementDelta()) / speed * 1.2f, 0.0f, 1.0f) : 0.0f;
    lazySpread = std::clamp(lazySpread + dt * (moving - lazySpread) * 10, 0.0f, 1.0f);

    const engine::Ref<Actor> target = player->CurrentTarget;
    if (target) {
        // Only a direct change from one target to another glides; after a time without one the
        // reticle appears on the new target at once.
        if (target != lastTarget && lastTarget) {
            slide = 1;
            if (auto rect = Owner().GetComponent<engine::RectTransform>())
                lastPosition = rect->anchoredPosition;
        }
        if (!lastTarget) lazySpread = moving;
        lastTarget = target;
        scale += 4 * dt;
        fullAlpha += 4 * dt;
    } else {
        // Clearing it stops OnLateUpdate from moving the reticle, which fades out where it last
        // stood within a quarter of a second.
        lastTarget = {};
        scale -= 4 * dt;
        fullAlpha -= 4 * dt;
    }
    scale = std::clamp(scale, 0.0f, 1.0f);
    fullAlpha = std::clamp(fullAlpha, 0.0f, 1.0f);
    if (mainFader) mainFader->alpha = fullAlpha;
    ApplyScale();

    const float spread = std::clamp(std::pow(lazySpread, 0.75f), 0.0f, 1.0f);
    // Runs through the gradient three times a second; only the fraction of the cycle count is
    // passed on.
    const double cycles = engine::Time::Realtime() * 3;
    const glm::vec3 cycling(criticalGradient.Evaluate(static_cast<float>(cycles - std::floor(cycles))));
    // Standing still gives an even mix of gradient colour and red; at full spread the colour is
    // pure red but its alpha has dropped to 0.
    const float toRed = std::clamp(spread * 0.5f + 0.5f, 0.0f, 1.0f);
    segmentColor = glm::vec4(glm::mix(cycling, glm::vec3(1, 0, 0), toRed), 1 - spread);
    const float segmentScale = std::min(maxScale, 1 + spread * (maxScale - 1));
    for (size_t i = 0; i < reticleSegments.size(); ++i) {
        const auto& segment = reticleSegments[i];
        if (!segment) continue;
        const glm::vec2 direction = i < spreadDirections.size() ? spreadDirections[i] : glm::vec2(0);
        segment->anchoredPosition = spread * direction;
        segment->GetNode()->SetLocalScale(glm::vec3(segmentScale));
    }
    for (const auto& image : reticleImages)
        if (image) image->color = segmentColor;

    if (slide > 0) slide = std::max(0.0f, slide - 5 * dt);
    angle = std::fmod(angle + (target ? -60.0f : -120.0f) * dt, 360.0f);
    Owner().SetLocalRotation(glm::angleAxis(glm::radians(angle), glm::vec3(0, 0, 1)));
}

// Turns screen pixels into canvas units: with a scale factor of 2 the pixel (800, 600) becomes
// (400, 300). The caller must have checked projectionCamera.
glm::vec2 TargetIndicator::CanvasPoint(const glm::vec3& world) const {
    const glm::vec3 screen = projectionCamera->WorldToScreenPoint(world);
    const auto canvas = Owner().GetComponentInParent<engine::Canvas>();
    const float factor = canvas && canvas->ScaleFactor() > 0 ? canvas->ScaleFactor() : 1.0f;
    return glm::vec2(screen) / factor;
}

void TargetIndicator::OnLateUpdate() {
    if (!lastTarget || !projectionCamera || !IsInternalAwakeDone()) return;
    auto rect = Owner().GetComponent<engine::RectTransform>();
    if (!rect) return;
    rect->anchorMin = rect->anchorMax = glm::vec2(0);
    const glm::vec2 onTarget = CanvasPoint(lastTarget->TargetingCenter);
    // A slide of 1 gives the stored position and 0 the target; as slide falls by 5 a second, the
    // glide takes 0.2 seconds.
    rect->anchoredPosition = glm::mix(onTarget, lastPosition, std::clamp(slide, 0.0f, 1.0f));
}

ENGINE_REGISTER(TargetIndicator, GameComponent);

}  // namespace game
