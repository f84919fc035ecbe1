#pragma once
#include "core/object_pool.h"
#include "engine/base/curve.h"
#include "flow/feedback/feedback.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class MeshRenderer;
}

namespace game {

class CameraFollower;

/// A flat disc on the ground that warns of an area attack or shows an explosion's reach: it
/// grows to the radius, takes the colour and fades out over its time, by its curves if it has
/// them.
class FadingMarker : public PoolableComponent, public IGroundRing {
public:
    static void Describe(engine::TypeInfo<FadingMarker>& type);
    /// A marker of scale 1 covers this radius.
    static constexpr float kUnitRadius = 5;
    /// The material colour a marker tints.
    static constexpr const char* spTint = "color";

    void StartWith(float radius, glm::vec4 color, float fadeOutTime) override;

    float radiusScale = 1.075f;
    bool destroyOnOver = true;
    bool correctRotation = false;
    bool rotationFollowsCamera = false;
    bool useAlphaCurve = false;
    engine::Curve alphaCurve = engine::Curve::Linear(0, 1, 1, 0);
    bool useScaleCurve = false;
    engine::Curve scaleCurve = engine::Curve::Constant(1);
    /// Faces the way this camera looks, for markers that stand up.
    engine::Ref<CameraFollower> camera;

    float Alpha() const { return startingColor.w; }
    float TimeLeft() const { return fadeTimer; }

protected:
    void OnCreate() override {}
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    void SetUp();
    void Tint();

    glm::vec4 startingColor{1};
    glm::vec4 fadeColor{1};
    float fadeTimer = 0;
    float fadeTimerMax = 1;
    bool initDone = false;
    float radius = 1;
    std::vector<engine::Ref<engine::MeshRenderer>> renderers;
};

/// The markers of one kind: danger where a leap lands, the reach of an explosion.
class FadingMarkerPool : public ObjectPool<FadingMarker> {
public:
    static void Describe(engine::TypeInfo<FadingMarkerPool>& type);
    /// A marker flat on the ground under `position`.
    engine::Ref<FadingMarker> Show(glm::vec3 position, float radius, glm::vec4 color, float time);

    engine::Ref<CameraFollower> camera;
};

class DangerMarkerPool : public FadingMarkerPool {};
class ExplosionMarkerPool : public FadingMarkerPool, public IBlastMarkers {
public:
    static void Describe(engine::TypeInfo<ExplosionMarkerPool>& type);
    void ShowBlast(glm::vec3 at, float radius, glm::vec4 color, float seconds) override {
        Show(at, radius, color, seconds);
    }
};

}  // namespace game
