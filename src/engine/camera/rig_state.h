#pragma once
#include "engine/camera/camera_brain.h"
#include "engine/camera/timeline.h"
#include "engine/camera/virtual_camera.h"
#include "engine/graphics/render_world.h"

namespace engine {

/// What the camera rig keeps between frames; shared by the rig's own files only.
struct CameraRig::State {
    Registry<VirtualCamera> cameras;
    Registry<CameraBrain> brains;
    Registry<TimelineDirector> directors;
    std::uint64_t nextStamp = 1;
};

}  // namespace engine
