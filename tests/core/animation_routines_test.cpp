/*
 * Animation routines are started on a component and driven by hand through an application, one
 * fixed frame at a time, while the node's transform is read between frames. StartRoutine runs a
 * routine up to its first wait at once, so the start value is already applied before any frame.
 * The last argument of the animating calls picks the clock: false follows the scaled game time and
 * true follows real time.
 */
#include "core/animation_routines.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class Animations : public testing::Test {
protected:
    void SetUp() override {
        node = app.ActiveScene().CreateNode("mover");
        owner = node->AddComponent<engine::Component>();
    }
    void Frame(double seconds = 0.1) { app.Step(seconds); }
    engine::Application app;
    engine::Ref<engine::Node> node;
    engine::Ref<engine::Component> owner;
};

TEST_F(Animations, ZeroDurationEndsInTheSecondStepEvenWhenTimeStands) {
    engine::Time::SetScale(0);
    owner->StartRoutine(AnimationRoutines::AnimateLocalPositionOnCurve(node, {0, 0, 0}, {4, 0, 0}, 0,
                                                                       AnimationRoutines::Linear(), false));
    EXPECT_EQ(node->LocalPosition(), glm::vec3(0, 0, 0));
    // Even with a duration of 0 the end value waits for this next step; the start value stood for
    // one step first.
    Frame();
    EXPECT_EQ(node->LocalPosition(), glm::vec3(4, 0, 0));
}

TEST_F(Animations, ScaledTimeStopsWhileTheGameStands) {
    engine::Time::SetScale(0);
    owner->StartRoutine(AnimationRoutines::AnimateLocalScaleOnCurve(node, {1, 1, 1}, {3, 3, 3}, 1,
                                                                    AnimationRoutines::Linear(), false));
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(node->LocalScale(), glm::vec3(1, 1, 1));
    engine::Time::SetScale(1);
    owner->StartRoutine(AnimationRoutines::AnimateLocalPosition(node, {2, 0, 0}, 0.25f, true));
    // Five frames of 0.1 make 0.5 seconds, twice the duration of 0.25, so the routine has surely
    // ended.
    for (int i = 0; i < 5; ++i)
        Frame();
    EXPECT_EQ(node->LocalPosition(), glm::vec3(2, 0, 0)) << "real time goes on";
}

TEST_F(Animations, OvershootingCurvesAreClampedAndTheEndIsExact) {
    // The curve runs as -1 + 4t: it is below 0 until t = 0.25 and above 1 from t = 0.5, so at
    // about t = 0.6 its raw value would be 1.4.
    engine::Curve overshoot = engine::Curve::Linear(0, -1, 1, 3);
    owner->StartRoutine(
        AnimationRoutines::AnimateLocalPositionOnCurve(node, {0, 0, 0}, {10, 0, 0}, 1, overshoot, true));
    EXPECT_EQ(node->LocalPosition(), glm::vec3(0, 0, 0)) << "a curve value below 0 stays at the start";
    for (int i = 0; i < 6; ++i)
        Frame(0.1);
    EXPECT_EQ(node->LocalPosition(), glm::vec3(10, 0, 0)) << "a curve value above 1 stays at the end";
    for (int i = 0; i < 5; ++i)
        Frame(0.1);
    EXPECT_EQ(node->LocalPosition(), glm::vec3(10, 0, 0));
}

TEST_F(Animations, FormsWithoutAStartReadItWhenMade) {
    node->SetLocalPosition({1, 0, 0});
    auto routine =
        AnimationRoutines::AnimateLocalPositionOnCurve(node, {5, 0, 0}, 1, AnimationRoutines::Linear(), true);
    // Moving the node after the routine is made but before it starts shows that the start stays 1,
    // not 3.
    node->SetLocalPosition({3, 0, 0});
    owner->StartRoutine(std::move(routine));
    EXPECT_EQ(node->LocalPosition(), glm::vec3(1, 0, 0));
    EXPECT_EQ(AnimationRoutines::Smooth().Evaluate(0.5f), 0.5f);
    // The smooth curve is 3t² - 2t³; at 0.25 that is 0.1875 - 0.03125 = 0.15625.
    EXPECT_NEAR(AnimationRoutines::Smooth().Evaluate(0.25f), 3 * 0.0625f - 2 * 0.015625f, 1e-5f);
}

}  // namespace
}  // namespace game
