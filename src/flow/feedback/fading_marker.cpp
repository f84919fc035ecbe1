/*
 * Draws ground markers that fade out over a set time, and hands them out from a pool. Show takes a
 * marker, places it and calls StartWith, which switches it on, collects its renderers and sets the
 * first colour and size. From then on the marker's own update counts down, recolours and rescales
 * it, and finally destroys it or switches it off. The late update settles its rotation.
 */
#include "flow/feedback/fading_marker.h"

#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/camera/camera_follower.h"

#include <algorithm>

namespace game {

namespace {
/// Just above the ground, under the feet of whoever stands on it.
constexpr float kMarkerHeight = 0.03f;
}  // namespace

void FadingMarker::Describe(engine::TypeInfo<FadingMarker>& type) {
    type.Field("radiusScale", &FadingMarker::radiusScale);
    type.Field("destroyOnOver", &FadingMarker::destroyOnOver);
    type.Field("correctRotation", &FadingMarker::correctRotation);
    type.Field("rotationFollowsCamera", &FadingMarker::rotationFollowsCamera);
    type.Field("useAlphaCurve", &FadingMarker::useAlphaCurve);
    type.Field("alphaCurve", &FadingMarker::alphaCurve);
    type.Field("useScaleCurve", &FadingMarker::useScaleCurve);
    type.Field("scaleCurve", &FadingMarker::scaleCurve);
    type.Implements<IGroundRing>();
}

// Runs its body once per marker, however often the marker is reused; a second pass would list the
// same renderers again.
void FadingMarker::SetUp() {
    if (initDone) return;
    initDone = true;
    if (auto own = Owner().GetComponent<engine::MeshRenderer>()) renderers.push_back(own);
    for (std::size_t i = 0; i < Owner().ChildCount(); ++i)
        for (const auto& renderer : Owner().Child(i)->GetComponentsInChildren<engine::MeshRenderer>())
            renderers.push_back(renderer);
    Tint();
}

// Despite its name, startingColor holds the colour of the moment, its alpha rewritten as the
// marker fades. The colour asked for stays untouched in fadeColor.
void FadingMarker::Tint() {
    for (const auto& renderer : renderers)
        if (renderer) renderer->MaterialInstance().SetColor(spTint, startingColor);
}

void FadingMarker::StartWith(float markerRadius, glm::vec4 color, float fadeOutTime) {
    // A pooled copy waits switched off and builds its models when it is first switched on: its
    // renderers are there to be found only after that.
    // A marker of its own, outside any pool, counts down again at every start.
    SetActive(true);
    Owner().SetActive(true);
    SetUp();
    startingColor = fadeColor = color;
    fadeTimer = fadeTimerMax = fadeOutTime;
    radius = markerRadius;
    startingColor.w = color.w * (useAlphaCurve ? alphaCurve.Evaluate(0) : 1.0f);
    Tint();
    // A marker of radius kUnitRadius gets exactly radiusScale, and twice that radius gets double.
    // OnUpdate repeats this formula for the scale curve, so the two must change together.
    const float scale = radius / kUnitRadius * radiusScale * (useScaleCurve ? scaleCurve.Evaluate(0) : 1.0f);
    Owner().SetLocalScale(glm::vec3(scale));
}

void FadingMarker::OnUpdate() {
    if (!Active()) return;
    fadeTimer -= engine::Time::Delta();
    // Falls from 1 to 0: with 0.5 s left of a 2 s fade it is 0.25, so the alpha is a quarter of
    // the full one, or the curves are read at 0.75. A fade time of zero counts as over and avoids
    // the division.
    const float left = fadeTimerMax > 0 ? std::clamp(fadeTimer / fadeTimerMax, 0.0f, 1.0f) : 0.0f;
    startingColor.w = fadeColor.w * (useAlphaCurve ? alphaCurve.Evaluate(1 - left) : left);
    if (useScaleCurve)
        Owner().SetLocalScale(glm::vec3(radius / kUnitRadius * radiusScale * scaleCurve.Evaluate(1 - left)));
    if (fadeTimer > 0) {
        Tint();
        return;
    }
    // A marker outside a pool may remove its whole node; a pooled one must survive to be used
    // again, so it is only switched off.
    if (destroyOnOver) {
        engine::Destroy(GetNode());
        return;
    }
    // Both the node and the component go off, and StartWith turns both on again.
    Owner().SetActive(false);
    SetActive(false);
}

// Facing the camera takes precedence over standing straight. Both write the world rotation, so a
// turning parent does not turn the marker with it.
void FadingMarker::OnLateUpdate() {
    if (rotationFollowsCamera && camera)
        Owner().SetWorldRotation(camera->FlatForwardRotation());
    else if (correctRotation)
        Owner().SetWorldRotation(glm::quat(1, 0, 0, 0));
}

void FadingMarkerPool::Describe(engine::TypeInfo<FadingMarkerPool>& type) {
    type.Field<engine::Ref<FadingMarker>>("templateComponent", &FadingMarkerPool::templateComponent)
        .Required();
    type.Field<int32_t>("prewarmCount", &FadingMarkerPool::prewarmCount);
    type.Field("camera", &FadingMarkerPool::camera);
}

// The height of the position is ignored: each marker lies at kMarkerHeight. The result is empty
// when the pool gives no marker, so callers have to check it.
engine::Ref<FadingMarker> FadingMarkerPool::Show(glm::vec3 position, float radius, glm::vec4 color,
                                                 float time) {
    engine::Ref<FadingMarker> marker = Get();
    if (!marker) return marker;
    // Pooled markers go back to their pool, whatever their template says.
    marker->destroyOnOver = false;
    // Handed over at each showing, before StartWith switches the marker on, so a reused marker
    // follows the camera the pool has now.
    marker->camera = camera;
    marker->Owner().SetWorldPosition({position.x, kMarkerHeight, position.z});
    marker->StartWith(radius, color, time);
    return marker;
}

ENGINE_REGISTER(FadingMarker, PoolableComponent);
ENGINE_REGISTER(FadingMarkerPool, engine::Component);
ENGINE_REGISTER(DangerMarkerPool, FadingMarkerPool);
ENGINE_NOT_IN_THIS_GAME(DangerMarkerPool,
                        "a leap's landing is marked by the blast markers' pool, in the same red ring");
void ExplosionMarkerPool::Describe(engine::TypeInfo<ExplosionMarkerPool>& type) {
    type.Implements<IBlastMarkers>();
}

ENGINE_REGISTER(ExplosionMarkerPool, FadingMarkerPool);

}  // namespace game
