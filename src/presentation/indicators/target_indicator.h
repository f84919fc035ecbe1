#pragma once
#include "engine/base/gradient.h"
#include "flow/manager/game_component.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class Camera;
class CanvasGroup;
class RectTransform;
class UiImage;
}  // namespace engine

namespace game {

class Actor;
class PlayerController;

/// The reticle on the enemy the player's character aims at. It opens as the character runs (its
/// segments spread out, turn red and fade), glides from one target to the next, fades in and out
/// with the target and turns slowly.
class TargetIndicator : public GameComponent {
public:
    static void Describe(engine::TypeInfo<TargetIndicator>& type);
    bool SingleInstance() const override { return true; }

    engine::Ref<engine::CanvasGroup> mainFader;
    std::vector<engine::Ref<engine::RectTransform>> reticleSegments;
    std::vector<engine::Ref<engine::UiImage>> reticleImages;
    /// Each segment's offset at full spread.
    std::vector<glm::vec2> spreadDirections;
    engine::Gradient criticalGradient;
    float maxScale = 1.2f;
    float maxGlobalScale = 1.5f;
    /// The manager's player character and main camera when left empty.
    engine::Ref<PlayerController> player;
    engine::Ref<engine::Camera> projectionCamera;

    float Spread() const { return lazySpread; }
    float Alpha() const { return fullAlpha; }
    float Slide() const { return slide; }
    glm::vec4 SegmentColor() const { return segmentColor; }

protected:
    void InternalAwake() override;
    void InternalUpdate() override;
    void OnLateUpdate() override;

private:
    void ApplyScale();
    glm::vec2 CanvasPoint(const glm::vec3& world) const;

    float fullAlpha = 0;
    glm::vec2 lastPosition{0};
    engine::Ref<Actor> lastTarget;
    float lazySpread = 0;
    float scale = 0;
    glm::vec4 segmentColor{1, 0, 0, 1};
    float slide = 0;
    float angle = 0;
};

}  // namespace game
