#pragma once
#include "engine/base/event.h"
#include "engine/camera/virtual_camera.h"
#include "engine/scene/component.h"

#include <boost/describe/enum.hpp>

#include <optional>

namespace engine {

class Camera;
struct View;

enum class BlendStyle { Cut, EaseInOut, Linear };
BOOST_DESCRIBE_ENUM(BlendStyle, Cut, EaseInOut, Linear)

/// Sits beside the `Camera` that draws and drives it from the virtual cameras: it shows the
/// live one of the highest priority and blends to a new one over `defaultBlend` seconds. Blends
/// run on unscaled time by default, so that a camera still moves while the game is paused.
/// Impulses from any source shake it.
class CameraBrain : public Component {
public:
    static void Describe(TypeInfo<CameraBrain>& type);

    float defaultBlend = 2;
    BlendStyle blendStyle = BlendStyle::EaseInOut;
    bool ignoreTimeScale = true;
    /// How strongly impulses shake this camera.
    float impulseGain = 1;

    Ref<VirtualCamera> ActiveVirtualCamera() const { return active; }
    bool IsBlending() const { return blend.has_value(); }
    /// 0..1 through the current blend; 1 when none runs.
    float BlendProgress() const;
    /// The pose shown last, noise and impulses included.
    const CameraPose& Output() const { return output; }

    /// What `camera` sees with the shake of its brain taken out: the picture without the jolts,
    /// for code that must not see them (what counts as on screen). A camera without a brain is
    /// seen as it stands.
    static View SteadyView(const Camera& camera);
    static View SteadyView(const Camera& camera, glm::vec2 viewport);

    /// Raised with the camera that became active and the one before it.
    Event<Ref<VirtualCamera>, Ref<VirtualCamera>> onCameraActivated;

    /// Picks, blends and moves the camera for this frame; the rig calls it.
    void UpdateRig(float deltaSeconds, float unscaledSeconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    struct Blend {
        Ref<VirtualCamera> from;  ///< followed while it lives
        CameraPose fromPose;      ///< where the blend began, for a source that is gone
        float elapsed = 0;
        float duration = 0;
    };
    Ref<VirtualCamera> PickBest() const;
    CameraPose Blended(const CameraPose& to) const;
    float Eased(float t) const;

    Ref<VirtualCamera> active;
    std::optional<Blend> blend;
    CameraPose base;  ///< the blended pose before noise and impulses
    CameraPose output;
    /// The node's pose as the brain left it, after its parent's transform.
    CameraPose placed;
    bool hasOutput = false;
    int registryIndex = -1;
    template <typename T>
    friend class Registry;
};

/// Runs the camera rig in its phase of each frame: timelines, then the virtual cameras, then the
/// brains. It starts itself when the first rig component is enabled.
class CameraRig {
public:
    CameraRig();
    static CameraRig& Get();
    /// One update at once, for code that moved cameras and wants the result before the frame's.
    void Update(float deltaSeconds, float unscaledSeconds);

private:
    friend class VirtualCamera;
    friend class CameraBrain;
    friend class TimelineDirector;
    struct State;
    std::shared_ptr<State> state;
    Subscription system;
};

}  // namespace engine
