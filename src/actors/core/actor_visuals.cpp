// What an actor shows of its state: the world-space points of its body, the rim and hurt flash
// on its materials, the target outline, the silhouette through walls, the aiming line and the
// speech bubble.
#include "actors/actions/actor_action.h"
#include "actors/core/actor.h"
#include "core/physics_layers.h"
#include "effects/actor_effect.h"
#include "engine/base/numeric.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/feedback/feedback.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace game {
namespace {

constexpr float OutlineWidthMax = 13;
constexpr float OutlineWidthMin = 3;
constexpr float OutlineShrinkSpeed = 15;
/// Outline widths are given in pixels of the reference screen; the renderer takes metres.
constexpr float OutlineMetresPerPixel = 0.0033f;
/// Every actor's edges catch the scene's rim light at least this strongly, so that it reads against
/// the ground by day and by night; the light only lines its outline and leaves its body alone.
constexpr float EdgeLight = 0.8f;

bool Differs(glm::vec4 a, glm::vec4 b) {
    const glm::vec4 d = a - b;
    return glm::dot(d, d) >= 1e-10f;
}

}  // namespace

void Actor::UpdateMarkers() {
    const engine::Node& body = Owner();
    worldSpaceGroundPosition = body.WorldPosition();
    const glm::vec3 bar = body.TransformPoint(healthBarPoint);
    worldSpaceHealthBar = {worldSpaceGroundPosition.x, bar.y, worldSpaceGroundPosition.z};
    TargetingCenter = body.TransformPoint(targetingCenterPoint);
}

void Actor::UpdateMaterials(bool force) {
    // Every pass writes the same values to every living renderer, a renderer that is gone never
    // comes back, and indexing the renderers again forgets what was written: so the values last
    // written speak for the whole model, and a frame without a change reads none of its renderers.
    bool rimChanged = force || Differs(rimColor, shownMaterial.rim);
    bool flashChanged = force || Differs(flashColor, shownMaterial.flash);
    bool factorChanged = force || rimFactor != shownMaterial.rimFactor;
    if (!rimChanged && !flashChanged && !factorChanged) return;
    if (renderers.empty()) {
        ReindexRenderers(modelRoot);
        if (renderers.empty()) return;
        rimChanged = flashChanged = factorChanged = true;
    }
    const glm::vec4 emission(glm::vec3(rimColor), rimColor.w * rimFactor);
    const float flash = std::max(0.0f, flashColor.w);
    for (const auto& ref : renderers) {
        engine::MeshRenderer* renderer = ref.Get();
        if (!renderer) continue;
        engine::Material& material = renderer->MaterialInstance();
        if (rimChanged) material.SetColor("emission", emission);
        if (flashChanged) material.SetFloat("flash", flash);
        if (factorChanged) material.SetFloat("rim", std::max(rimFactor, EdgeLight));
    }
    if (rimChanged) shownMaterial.rim = rimColor;
    if (flashChanged) shownMaterial.flash = flashColor;
    if (factorChanged) shownMaterial.rimFactor = rimFactor;
}

void Actor::FlashColor(glm::vec4 color, float time) {
    flashColor = color;
    flashCountdown = time;
    flashFadeSpeed = time > 0 ? color.w / time : 0;
}

bool Actor::OutlineEnabled() const {
    const engine::MeshRenderer* first = renderers.empty() ? nullptr : renderers.front().Get();
    return first && first->outline.enabled;
}

void Actor::SetOutlineEnabled(bool enabled) {
    if (renderers.empty() || OutlineEnabled() == enabled) return;
    if (enabled) currentOutlineWidth = OutlineWidthMax;
    for (const auto& renderer : renderers) {
        if (!renderer) continue;
        renderer->outline.enabled = enabled;
        renderer->outline.width = currentOutlineWidth * OutlineMetresPerPixel;
    }
}

void Actor::UpdateFlashOutlineAnnouncer() {
    const float dt = engine::Time::Delta();
    if (flashCountdown > 0 && engine::Time::Scale() > 0) {
        flashCountdown -= dt;
        flashColor.w -= dt * flashFadeSpeed;
    }
    // The width first: it is the actor's own, while the outline flag sits on a renderer that a
    // frame would otherwise fetch for every actor.
    if (currentOutlineWidth > OutlineWidthMin + 0.01f && OutlineEnabled()) {
        currentOutlineWidth -=
            (currentOutlineWidth - OutlineWidthMin) * engine::Clamp01(OutlineShrinkSpeed * dt);
        for (const auto& renderer : renderers)
            if (renderer) renderer->outline.width = currentOutlineWidth * OutlineMetresPerPixel;
    }
    if (projectileAnnouncerVisible && projectileAnnouncer) {
        ++announcerFrames;
        const bool on = announcerFrames > AnnouncerBlinkInterval * AnnouncerBlinkCount * 2 ||
                        (announcerFrames / AnnouncerBlinkInterval) % 2 == 0;
        projectileAnnouncer->SetEnabled(on);
    }
}

void Actor::UpdateSilhouetteVisibility(glm::vec3 cameraPosition) {
    lastCameraDistance = glm::distance(TargetingCenter, cameraPosition);
    bool visible = lastCameraDistance >= SilhouetteRangeMax || !Alive();
    if (!visible) {
        const glm::vec3 point = Owner().WorldPosition() + glm::vec3(SphereRadius + 0.2f);
        const glm::vec3 toward = point - cameraPosition;
        const float distance = glm::length(toward);
        visible = distance <= 0 ||
                  !engine::Physics::SphereCast(cameraPosition, SphereRadius, toward / distance, distance,
                                               RuntimeConstants::Layers().ClearShotCheck);
    }
    if (visible != previouslyVisible) {
        previouslyVisible = visible;
        if (silhouetteRenderer) silhouetteRenderer->SetEnabled(!visible);
    }
    if (visible && silhouetteRenderer) {
        const float t = engine::Clamp01((lastCameraDistance - SilhouetteRangeMin) / 10);
        silhouetteCurrentColor = silhouetteBaseColor;
        silhouetteCurrentColor.w = silhouetteBaseColor.w * (1 - t);
        silhouetteRenderer->silhouetteColor = silhouetteCurrentColor;
    }
}

void Actor::ShowLineAnnouncer() {
    ShowLineAnnouncer({1, 0, 0, 1});
}

void Actor::ShowLineAnnouncer(glm::vec4 color) {
    if (projectileAnnouncerVisible) return;
    projectileAnnouncerVisible = true;
    announcerFrames = 0;
    if (!projectileAnnouncer) return;
    projectileAnnouncer->MaterialInstance().SetColor("color", color);
    projectileAnnouncer->SetEnabled(true);
}

void Actor::HideLineAnnouncer() {
    projectileAnnouncerVisible = false;
    if (projectileAnnouncer) projectileAnnouncer->SetEnabled(false);
}

void Actor::Say(const std::string& message, float length) {
    if (length <= 0 || message.empty()) return;
    tooltipDelay = length;
    speech = message;
    Feedback::Of(GMgr).Say(Owner(), worldSpaceHealthBar - worldSpaceGroundPosition, message);
}

bool Actor::UpdateVisibility() {
    const bool visible = !GMgr || GMgr->IsPointVisible(GroundPosition() + targetingCenterPoint);
    // Written only when it changes: a crowd standing in view dirties none of its lines.
    if (visible != visibleOnScreen) visibleOnScreen = visible;
    return visible;
}

void Actor::UpdateRim(float dt) {
    bool special = false;
    if (IsOnFire() && fireColors.size() >= 2) {
        const float p = 5 * engine::Time::Scale() *
                        (static_cast<float>(engine::Time::Realtime()) + glm::two_pi<float>() * randomOffset);
        const float t = engine::Clamp01(std::sin(11 * p) + 0.5f * std::sin(17.123f * p) + 1);
        rimColor = fireColors[0] + (fireColors[1] - fireColors[0]) * t;
        rimFactor = 0.25f;
        special = true;
    } else if (IsFrozen()) {
        rimColor = {0.2f, 0.8f, 1, 1};
        rimFactor = 0.5f;
        special = true;
    } else if (invulnerable && timedInvulnerability > 0 && !invisibleInvulnerability) {
        rimColor = {1, 1, 1, 1};
        const float time = GMgr ? GMgr->StageTime() : Lifetime;
        rimFactor = 0.25f + 0.25f * std::sin(8 * glm::pi<float>() * time);
        special = true;
    }
    rimAlpha = engine::Clamp01(rimAlpha + (special && Alive() ? 10 : -10) * dt);
    rimColor.w = rimAlpha;
    bool glowing = false;
    const auto glows = glowControl;
    for (const auto& glow : glows) {
        float factor = 0;
        const glm::vec4 color = glow->GetGlowContribution(Lifetime, factor);
        if (color.w > 0) {
            rimColor = color;
            rimFactor = factor;
            glowing = true;
        }
    }
    if (auto* actionGlow = dynamic_cast<IAE_GlowControl*>(CurrentAction.get())) {
        float factor = 0;
        const glm::vec4 color = actionGlow->GetGlowContribution(Lifetime, factor);
        if (color.w > 0) {
            rimColor = color;
            rimFactor = factor;
            return;
        }
    }
    if (!special && !glowing) {
        rimColor = defaultRim;
        rimFactor = 0;
    }
}

}  // namespace game
