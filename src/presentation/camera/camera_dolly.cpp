/*
 * Flies a mounted camera along child waypoints at constant speed. StartFlight measures the path,
 * puts the mount on the first point and switches the main camera, canvas and listener off;
 * OnLateUpdate then moves the mount by the distance covered, and Abort, at the path's end or on a
 * second key press, brings the scene back. The `running` flag ties the three together. Progress is
 * kept as distance, not as time, so a longer segment takes proportionally longer.
 */
#include "presentation/camera/camera_dolly.h"

#include "engine/audio/audio_source.h"
#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/gui/canvas.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "flow/manager/game_manager.h"

#include <algorithm>

namespace game {

void CameraDolly::Describe(engine::TypeInfo<CameraDolly>& type) {
    type.Field("totalTime", &CameraDolly::totalTime);
    type.Field("listenAlways", &CameraDolly::listenAlways);
}

void CameraDolly::OnUpdate() {
    if (!engine::Input::GetKeyDown("b")) return;
    auto manager = GameManager::GetInstance();
    if (!listenAlways && !(manager && manager->HotkeysEnabled)) return;
    if (running)
        Abort();
    else
        StartFlight();
}

void CameraDolly::StartFlight() {
    engine::Node& node = Owner();
    if (node.ChildCount() < 2) return;  // a path needs a waypoint besides the mount
    points.clear();
    totalDistance = 0;
    const std::size_t waypoints = node.ChildCount() - 1;
    for (std::size_t i = 0; i < waypoints; ++i) {
        const auto child = node.Child(i);
        points.push_back({child->WorldPosition(), child->WorldRotation(), 0});
    }
    for (std::size_t i = 0; i + 1 < points.size(); ++i) {
        points[i].Distance = glm::distance(points[i].Position, points[i + 1].Position);
        totalDistance += points[i].Distance;
    }
    cameraMount = node.Child(waypoints);
    auto canvasNode = node.GetScene().Find("Canvas");
    mainCanvas = canvasNode ? canvasNode->GetComponent<engine::Canvas>() : engine::Ref<engine::Canvas>();
    mainAudioListener = cameraMount->GetComponent<engine::AudioListener>();
    if (!mainAudioListener)
        mainAudioListener = cameraMount->GetComponentInChildren<engine::AudioListener>(true);
    if (!mainAudioListener)
        if (auto parent = cameraMount->Parent())
            mainAudioListener = parent->GetComponentInChildren<engine::AudioListener>(true);
    // Without a positive time the whole distance becomes the speed, so the flight lasts one
    // second.
    distancePerTime = totalTime > 0 ? totalDistance / totalTime : totalDistance;
    cameraMount->SetWorldPosition(points.front().Position);
    cameraMount->SetWorldRotation(points.front().Rotation);
    // A main camera other than the mount is backed up here: its node is switched off now and on
    // again by Abort.
    if (auto main = engine::Camera::Main(); main && main->GetNode() != cameraMount) {
        cameraBackup = main->GetNode();
        cameraBackup->SetActive(false);
    }
    if (mainCanvas) mainCanvas->SetEnabled(false);
    if (mainAudioListener) mainAudioListener->SetEnabled(false);
    id = 0;
    phase = 0;
    distanceCheckpoint = 0;
    running = true;
    cameraMount->SetActive(true);
}

void CameraDolly::OnLateUpdate() {
    if (!running || !cameraMount) return;
    phase += engine::Time::UnscaledDelta() * distancePerTime;
    // Past the end of one segment the flight goes on along the next, within the same frame.
    while (id + 1 < points.size() && phase - distanceCheckpoint >= points[id].Distance) {
        distanceCheckpoint += points[id].Distance;
        ++id;
    }
    // A path of one waypoint, or with all of them at one place, ends here on its first late
    // update.
    if (id + 1 >= points.size()) {
        Abort();
        return;
    }
    const Waypoint& from = points[id];
    const Waypoint& to = points[id + 1];
    // Segments of 4 and 6 with a time of 5 give a speed of 2: after 3 seconds the phase is 6, the
    // checkpoint 4 and the fraction (6 - 4) / 6, a third. The loop above has passed over
    // zero-length segments, so the divisor is positive.
    const float fraction = std::clamp((phase - distanceCheckpoint) / from.Distance, 0.0f, 1.0f);
    cameraMount->SetWorldPosition(glm::mix(from.Position, to.Position, fraction));
    cameraMount->SetWorldRotation(glm::slerp(from.Rotation, to.Rotation, fraction));
}

void CameraDolly::Abort() {
    running = false;
    if (cameraMount) cameraMount->SetActive(false);
    if (cameraBackup) cameraBackup->SetActive(true);
    cameraBackup = {};
    if (mainCanvas) mainCanvas->SetEnabled(true);
    if (mainAudioListener) mainAudioListener->SetEnabled(true);
}

ENGINE_REGISTER(CameraDolly, engine::Component);

}  // namespace game
