#pragma once
#include "engine/physics/collider.h"
#include "engine/scene/component.h"
#include "engine/scene/ease.h"
#include "engine/scene/tween.h"

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {
class Animator;
}  // namespace engine

namespace game {

/// A crow that sits idling where the level put it and flies off, up and ahead, once the player's
/// character comes near; it is gone when the flight ends.
class Crow : public engine::Component, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<Crow>& type);

    float forwardOffset = 3;
    float upOffset = 12;
    float takeOffDuration = 3;
    engine::Ease easeTakeOff = engine::Ease::Linear;
    engine::Ref<engine::Animator> anim;

    bool Flying() const { return flying; }
    /// Flies off now, as when the player comes near.
    void TakeOff();

    void OnTriggerEnter(engine::Collider& other) override;

protected:
    void OnCreate() override;
    void OnStart() override;

private:
    bool flying = false;
};

/// How a creature on a path turns: to face its way over the ground, or not at all.
enum class PathOrientation { TopDown2D, None };
BOOST_DESCRIBE_ENUM(PathOrientation, TopDown2D, None)

/// A crocodile that swims a loop through its points, turning to face its way, for as long as the
/// scene lasts once it is started.
class Crocodile : public engine::Component {
public:
    static void Describe(engine::TypeInfo<Crocodile>& type);
    /// Seconds for one round of the path.
    static constexpr float kLapTime = 5;

    void StartRoutine();

    engine::PathType pathsystem = engine::PathType::CatmullRom;
    PathOrientation pathmode = PathOrientation::TopDown2D;
    engine::Ease easemode = engine::Ease::Linear;
    engine::LoopType looptype = engine::LoopType::Incremental;
    /// In the parent's space.
    std::vector<glm::vec3> pathval = std::vector<glm::vec3>(4, glm::vec3(0));
    /// Starts swimming as soon as the scene does.
    bool swimOnStart = false;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    std::shared_ptr<engine::Tween> routine;
};

}  // namespace game
