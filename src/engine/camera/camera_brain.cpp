/*
 * Runs the camera rig once per frame: directors advance, virtual cameras update their poses, and
 * each brain then shows the best camera on its own node. A brain keeps the steady pose (`base`)
 * apart from the shaken one (`output`), so that blends start from a pose without shake and
 * SteadyView can take the shake out again. Brains enter and leave the rig's shared list as they
 * are enabled and disabled.
 */
#include "engine/camera/camera_brain.h"

#include "engine/camera/impulse.h"
#include "engine/camera/rig_state.h"
#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/view.h"
#include "engine/scene/application.h"
#include "engine/scene/time.h"

#include <algorithm>

namespace engine {

void CameraBrain::Describe(TypeInfo<CameraBrain>& type) {
    type.Field("defaultBlend", &CameraBrain::defaultBlend);
    type.Field("blendStyle", &CameraBrain::blendStyle);
    type.Field("ignoreTimeScale", &CameraBrain::ignoreTimeScale);
    type.Field("impulseGain", &CameraBrain::impulseGain);
}

void CameraBrain::OnEnable() {
    CameraRig::Get().state->brains.Add(*this);
}
void CameraBrain::OnDisable() {
    CameraRig::Get().state->brains.Remove(*this);
}
void CameraBrain::OnDestroy() {
    CameraRig::Get().state->brains.Remove(*this);
}

float CameraBrain::BlendProgress() const {
    // No blend, or one without a duration, counts as finished, which also avoids dividing by zero.
    if (!blend || blend->duration <= 0) return 1;
    return std::clamp(blend->elapsed / blend->duration, 0.0f, 1.0f);
}

Ref<VirtualCamera> CameraBrain::PickBest() const {
    const VirtualCamera* best = nullptr;
    for (const auto& member : CameraRig::Get().state->cameras.Members()) {
        const VirtualCamera* camera = member.Get();
        if (!camera || !camera->IsActiveAndEnabled()) continue;
        // The higher priority wins and the larger Stamp() settles ties. With no active camera the
        // result is an empty Ref.
        if (!best || camera->priority > best->priority ||
            (camera->priority == best->priority && camera->Stamp() > best->Stamp()))
            best = camera;
    }
    return Ref<VirtualCamera>(best);
}

float CameraBrain::Eased(float t) const {
    t = std::clamp(t, 0.0f, 1.0f);
    // The curve starts and ends with zero slope: 0.25 gives 0.0625 * 2.5 = 0.156.
    return blendStyle == BlendStyle::Linear ? t : t * t * (3 - 2 * t);
}

CameraPose CameraBrain::Blended(const CameraPose& to) const {
    // Needs a running blend. With a source camera the start follows that camera's current pose;
    // otherwise it is the pose frozen when the blend began.
    const CameraPose from = blend->from ? blend->from->Pose() : blend->fromPose;
    const float t = Eased(BlendProgress());
    return {glm::mix(from.position, to.position, t), glm::slerp(from.rotation, to.rotation, t),
            glm::mix(from.fieldOfView, to.fieldOfView, t)};
}

void CameraBrain::UpdateRig(float deltaSeconds, float unscaledSeconds) {
    const Ref<VirtualCamera> best = PickBest();
    if (best != active) {
        const Ref<VirtualCamera> previous = active;
        // Until a first pose has been shown there is nothing to blend from, so the first camera
        // cuts in.
        if (best && hasOutput && blendStyle != BlendStyle::Cut && defaultBlend > 0) {
            Blend next;
            // A blend that is cut short starts again from wherever the camera is now.
            next.from = blend ? Ref<VirtualCamera>() : previous;
            next.fromPose = base;
            next.duration = defaultBlend;
            blend = next;
        } else {
            blend.reset();
        }
        // Set before the callback, so that a handler already finds the new camera active.
        active = best;
        onCameraActivated(best, previous);
    }
    VirtualCamera* shown = active.Get();
    // With no camera to show, the node and the last output stay as they are, and a later camera
    // can blend from `base`.
    if (!shown) {
        blend.reset();
        return;
    }
    if (blend) {
        // A blend started above already advances in this frame; the max keeps negative time from
        // running it backward.
        blend->elapsed += std::max(0.0f, ignoreTimeScale ? unscaledSeconds : deltaSeconds);
        if (blend->elapsed >= blend->duration) blend.reset();
    }
    base = blend ? Blended(shown->Pose()) : shown->Pose();

    glm::vec3 shake;
    glm::quat turn;
    shown->SampleNoise(shake, turn);
    output = base;
    // Noise acts in the camera's own axes: the offset is rotated by the base and the turn
    // multiplies on the right. The impulse below acts in world axes, so its offset is added as it
    // is and its turn multiplies on the left.
    output.position += base.rotation * shake;
    output.rotation = base.rotation * turn;
    Impulses::Sample(shake, turn);
    // The gain scales the offset without limit but the turn only up to its full size: a gain of 2
    // doubles the shift and leaves the turn as sampled.
    output.position += shake * impulseGain;
    output.rotation =
        glm::slerp(glm::quat(1, 0, 0, 0), turn, std::clamp(impulseGain, 0.0f, 1.0f)) * output.rotation;
    hasOutput = true;

    Node& node = Owner();
    node.SetWorldPosition(output.position);
    node.SetWorldRotation(output.rotation);
    // Read back from the node, not copied from `output`, because SteadyView compares against these
    // values for exact equality.
    placed = {node.WorldPosition(), node.WorldRotation(), output.fieldOfView};
    if (auto camera = node.GetComponent<Camera>()) camera->fieldOfView = output.fieldOfView;
}

View CameraBrain::SteadyView(const Camera& camera) {
    return SteadyView(camera, camera.Viewport());
}

View CameraBrain::SteadyView(const Camera& camera, glm::vec2 viewport) {
    View view = camera.GetView(viewport);
    const auto brain = camera.Owner().GetComponent<CameraBrain>();
    if (!brain || !brain->hasOutput) return view;
    if (view.position == brain->placed.position && view.rotation == brain->placed.rotation) {
        // Where the brain put it: the steady pose itself, the same whether a shake runs or not.
        view.position = brain->base.position;
        view.rotation = brain->base.rotation;
        return view;
    }
    // Moved since, as by its parent: the difference between the shown and the steady pose is
    // taken out of where it stands now.
    view.position -= brain->output.position - brain->base.position;
    // Undoes the shown rotation and applies the steady one; if the view still had the output
    // rotation, this would give the base rotation.
    view.rotation =
        glm::normalize(view.rotation * glm::inverse(brain->output.rotation) * brain->base.rotation);
    return view;
}

CameraRig::CameraRig() : state(std::make_shared<State>()) {
    // The callback holds `this`, so the rig must stay at its address for as long as the system can
    // run.
    system = Application::Current().AddSystem(FramePhase::CameraRig,
                                              [this] { Update(Time::Delta(), Time::UnscaledDelta()); });
}

CameraRig& CameraRig::Get() {
    return AppStatic<CameraRig>();
}

void CameraRig::Update(float deltaSeconds, float unscaledSeconds) {
    // Copies: a handler may enable or disable rig components while they are walked.
    const auto directors = state->directors.Members();
    for (const auto& director : directors)
        if (director) director->Advance(deltaSeconds, unscaledSeconds);
    // Copied only after the directors have run, so what they change in the list counts in the same
    // frame. Brains go last because they read the cameras' poses.
    const auto cameras = state->cameras.Members();
    for (const auto& camera : cameras)
        if (camera) camera->UpdatePose(deltaSeconds);
    const auto brains = state->brains.Members();
    for (const auto& brain : brains)
        if (brain) brain->UpdateRig(deltaSeconds, unscaledSeconds);
}

ENGINE_REGISTER(CameraBrain, Component);

}  // namespace engine
