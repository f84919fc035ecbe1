#pragma once
#include "engine/scene/component.h"
#include "engine/scene/object.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <vector>

namespace engine {
class AudioListener;
class Canvas;
class Node;
}  // namespace engine

namespace game {

/// A developer's camera that flies along a path for showcase recordings. Every child of its node
/// but the last is a waypoint; the last child is the camera mount that flies. B starts a flight
/// over `totalTime` unscaled seconds, with the main camera, the interface and its listener off,
/// and a second press or the last waypoint ends it. It listens only while the developer hotkeys
/// are on ("cheat.hotkeys"), so a player's B does nothing.
class CameraDolly : public engine::Component {
public:
    static void Describe(engine::TypeInfo<CameraDolly>& type);

    struct Waypoint {
        glm::vec3 Position{0};
        glm::quat Rotation{1, 0, 0, 0};
        /// The length of the segment to the next waypoint; 0 for the last.
        float Distance = 0;
    };

    /// Gathers the path and starts flying from its first waypoint.
    void StartFlight();
    void Abort();
    bool Running() const { return running; }
    const std::vector<Waypoint>& Points() const { return points; }
    float TotalDistance() const { return totalDistance; }

    float totalTime = 3;
    /// Whether the B key works without the developer hotkeys; tests and tools set it.
    bool listenAlways = false;

protected:
    void OnUpdate() override;
    void OnLateUpdate() override;

private:
    engine::Ref<engine::Node> cameraBackup;
    engine::Ref<engine::Node> cameraMount;
    engine::Ref<engine::AudioListener> mainAudioListener;
    engine::Ref<engine::Canvas> mainCanvas;
    std::vector<Waypoint> points;
    float distanceCheckpoint = 0;
    float distancePerTime = 1;
    std::size_t id = 0;
    float phase = 0;
    bool running = false;
    float totalDistance = 0;
};

}  // namespace game
