#pragma once
#include "engine/base/curve.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
}

namespace game {

/// Moves a node between poses that its sibling nodes show: doors, gates, shutters, hatches and
/// the stage exit. Every child but the last is a pose, named by the child; the last child is the
/// node that moves. Left alone it swings through its poses in child order; in manual mode it
/// rests until asked to move to a pose. It runs on unscaled time, so it moves while the game is
/// paused.
class PositionSlider : public engine::Component {
public:
    static void Describe(engine::TypeInfo<PositionSlider>& type);

    /// One pose, read from a child.
    struct Target {
        glm::vec2 AnchoredPosition{0};
        glm::vec2 AnchorMax{0};
        glm::vec2 AnchorMin{0};
        int ID = 0;
        std::string Name;
        glm::vec3 Position{0};
        glm::quat Rotation{1, 0, 0, 0};
        glm::vec3 Scale{1};
        glm::vec2 SizeDelta{0};
    };

    /// Jumps to the pose; with resetManual a requested move in progress is dropped.
    void SetTo(const std::string& targetName, bool resetManual = true);
    /// Jumps to the default pose; without resetManual the swing starts over and the slider is
    /// enabled again when it was at first.
    void SetToDefault(bool resetManual = true);
    /// Moves to the pose over `time` seconds, or over `period` when time is 0 or less.
    void TransitionTo(const std::string& targetName, float time);
    void TransitionTo(const std::string& targetName) { TransitionTo(targetName, period); }
    void TransitionToDefault(float time);
    /// The same move made by tweens.
    void TransitionToTweened(const std::string& targetName, float time);
    void KillTweens();
    bool HasState(const std::string& stateName);

    const std::vector<Target>& Targets() const { return targets; }
    int CurrentID() const { return currentID; }
    bool ManualAnimating() const { return manualAnimating; }

    bool manualMode = false;
    float period = 5;
    float phaseOffset = 0;
    engine::Ref<engine::Node> startingTarget;
    bool animatePosition = true;
    bool animateRotation = true;
    bool animateScale = false;
    bool rectTransformMode = false;
    bool forceManualPeriod = false;
    bool useTransitionCurve = false;
    engine::Curve transitionCurve = engine::Curve::Linear(0, 0, 1, 1);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    bool CheckInit();
    const Target* Find(const std::string& targetName) const;
    Target ReadPose(engine::Node& node) const;
    void Apply(const Target& from, const Target& to, float weight);
    void ApplyPose(const Target& pose);
    float PeriodFor(float time) const;
    std::string TweenId(const char* property) const;

    engine::Ref<engine::Node> animatedObject;
    std::vector<Target> targets;
    std::map<std::string, int> targetMap;
    std::optional<int> defaultTarget;
    int currentID = 0;
    float currentPeriod = 5;
    float phase = 0;
    bool manualAnimating = false;
    int manualTarget = 0;
    bool enabledOnAwake = false;
    bool initDone = false;
    Target start;
    int instance = 0;
};

}  // namespace game
