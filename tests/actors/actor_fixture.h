// A small arena for actor tests: actors on nodes with a "Model" child that carries an animator
// and the listener of its clip events, updated every frame as the game manager would.
#pragma once
#include "actors/actions/actor_action.h"
#include "actors/core/actor.h"
#include "engine/animation/animator.h"
#include "engine/animation/controller.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

#include <functional>
#include <string_view>
#include <vector>

namespace game::actor_test {

/// An actor kind of its own for the tests: it counts its deaths and may act on them.
class DummyActor : public Actor {
public:
    int deaths = 0;
    std::function<void(DummyActor&)> onDeath;

protected:
    void HandleDeath() override {
        ++deaths;
        Actor::HandleDeath();
        if (onDeath) onDeath(*this);
    }
};

/// A model whose states "ACTION_Swipe" and "ACTION_Slam" fire the action cusp at 0.1 s (and
/// again at 0.2 s for the slam) and complete at 0.3 s.
inline constexpr const char* kActorController = R"({
    "parameters": {"Moving": "bool", "MoveSideways": "float", "MoveForward": "float", "Dead": "bool",
                   "MeleeAttackSpeed": "float"},
    "layers": [{
        "default": "Idle",
        "states": {
            "Idle": {"loop": true, "clip": {"length": 1}},
            "Dead": {"clip": {"length": 1}},
            "ACTION_Swipe": {"clip": {"length": 0.4, "events": [
                {"time": 0.1, "name": "ActionTrigger"}, {"time": 0.3, "name": "ActionCompleted"}]}},
            "ACTION_Slam": {"clip": {"length": 0.4, "events": [
                {"time": 0.1, "name": "ActionTrigger"}, {"time": 0.2, "name": "ActionTrigger"}]}},
            "Claw": {"clip": {"length": 0.5, "events": [{"time": 0.1, "name": "ActionTrigger"}]}}
        }
    }]
})";

class Arena {
public:
    Arena() {
        updates = app.AddSystem(engine::FramePhase::Update, [this] {
            auto current = actors;
            for (const auto& actor : current)
                if (Actor* live = actor.Get()) live->ForceUpdate();
        });
    }

    /// An actor at the position, set up by `configure` before it awakes.
    Actor& Spawn(std::string_view name, glm::vec3 position = glm::vec3(0),
                 const std::function<void(Actor&)>& configure = nullptr) {
        app.HoldCreation();
        auto node = app.ActiveScene().CreateNode(std::string(name));
        node->SetLocalPosition(position);
        auto model = node->AddChild("Model");
        auto animator = model->AddComponent<engine::Animator>();
        animator->SetController(
            engine::AnimatorController::Parse(kActorController, "test", "test.animator.json"));
        auto actor = node->AddComponent<DummyActor>();
        model->AddComponent<ActionTriggerListener>()->target = actor;
        actor->baseStats.painChance = 0;
        if (configure) configure(*actor);
        app.ReleaseCreation();
        actors.emplace_back(actor.Get());
        return *actor;
    }

    /// Frames of 1/60 s for about `seconds`.
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds * 60 + 0.5f);
        for (int i = 0; i < frames; ++i)
            app.Step(1.0 / 60);
    }

    engine::Application app;

private:
    std::vector<engine::Ref<Actor>> actors;
    engine::Subscription updates;
};

inline DamageBlock Block(DamageType type, int32_t min, int32_t max) {
    DamageBlock block;
    block.GetDamage(type) = DamageStat(type, min, max);
    return block;
}

/// A hit of points of one type from `shooter`'s side, from the front.
inline bool Hit(Actor& target, Actor* shooter, int32_t points, DamageType type = DamageType::Piercing,
                DamageSource source = DamageSource::Projectile) {
    const Team side = shooter ? shooter->team : TeamUtil::Opposite(target.team);
    return target.Damage(target.TargetingCenter, {0, 0, 1}, shooter, &target, side, points, false, type,
                         source, DamageOrigin::WeaponDirect, "test-gun", 0);
}

}  // namespace game::actor_test
