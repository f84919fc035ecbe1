/*
 * Steps a PositionSlider through an application and reads where its moving leaf ends up. Each test
 * builds a gate whose poses lie at x 4 and x 0 with the leaf resting at x 1, then asks for eased
 * moves, jumps or tweens, or lets the slider cycle by itself. Set-up errors are checked through
 * the log.
 */
#include "flow/level/position_slider.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <numbers>

namespace game {
namespace {

/// A gate with the poses "Open" at x 4 and "Closed" at x 0, and the moving leaf last.
class Gate : public testing::Test {
protected:
    engine::Ref<PositionSlider> Make(bool manual, float period = 1, float phaseOffset = 0,
                                     bool withDefault = true) {
        root = app.ActiveScene().CreateNode("gate");
        // Kept inactive while it is built, so that the slider finds all its children and settings
        // in place when the node is switched on.
        root->SetActive(false);
        auto open = root->AddChild("Open");
        open->SetLocalPosition({4, 0, 0});
        auto closed = root->AddChild("Closed");
        leaf = root->AddChild("leaf");
        leaf->SetLocalPosition({1, 0, 0});
        auto slider = root->AddComponent<PositionSlider>();
        slider->manualMode = manual;
        slider->period = period;
        slider->phaseOffset = phaseOffset;
        if (withDefault) slider->startingTarget = closed;
        root->SetActive(true);
        return slider;
    }
    float X() const { return leaf->LocalPosition().x; }
    /// Frames of a tenth of a second: the application takes no longer steps.
    void Run(double seconds) {
        // Adding 0.5 rounds to the nearest frame, since a product such as 0.7 * 10 may fall just
        // below 7 and would lose one.
        for (int i = 0; i < static_cast<int>(seconds * 10 + 0.5); ++i)
            app.Step(0.1);
    }

    engine::Application app;
    engine::Ref<engine::Node> root;
    engine::Ref<engine::Node> leaf;
};

TEST_F(Gate, MovesOnRequestOverTheAskedTimeOrItsPeriod) {
    auto slider = Make(true, 2);
    app.Step(0.1);
    EXPECT_FLOAT_EQ(X(), 1) << "a manual slider rests";
    slider->TransitionTo("Open", 1);
    // Half of the asked second has passed, and the ease is at its midpoint: 1 + (4 - 1) / 2 = 2.5.
    Run(0.5);
    EXPECT_NEAR(X(), 2.5f, 1e-4f) << "half way along the cosine ease";
    Run(0.6);
    EXPECT_FLOAT_EQ(X(), 4);
    EXPECT_FALSE(slider->ManualAnimating());
    slider->TransitionTo("Closed", 0);
    Run(1);
    EXPECT_NEAR(X(), 2, 1e-4f) << "time 0 takes the period of 2 s";
    slider->forceManualPeriod = true;
    slider->TransitionTo("Open", 0.1f);
    // In 0.1 s of a 2 s move the leaf barely leaves x 2; had the asked 0.1 s counted, it would
    // already be at 4.
    app.Step(0.1);
    EXPECT_LT(X(), 3) << "a forced period ignores the asked time";
}

TEST_F(Gate, CyclesThroughItsPosesOncePerPeriod) {
    auto slider = Make(false, 0.04f, std::numbers::pi_v<float>, false);
    app.Step(0.01);
    EXPECT_EQ(slider->CurrentID(), 1) << "a phase offset of pi starts on the next move";
    // In all 0.1 s have passed, which is 0.1 / 0.04 = 2.5 moves. With the one skipped by the phase
    // that makes 3.5, so the slider is half way through a move from pose 3 mod 2 = 1.
    app.Step(0.09);
    EXPECT_EQ(slider->CurrentID(), 1) << "two moves passed in one step";
    EXPECT_NEAR(X(), 2, 1e-3f) << "half way from Closed back to Open";
}

TEST_F(Gate, JumpsToPosesAndBackToItsDefault) {
    auto slider = Make(true);
    slider->SetTo("Open");
    EXPECT_FLOAT_EQ(X(), 4);
    EXPECT_TRUE(slider->HasState("Closed"));
    EXPECT_FALSE(slider->HasState("Ajar"));
    slider->SetEnabled(false);
    // Going to the default also restores the enabled state, undoing the line above.
    slider->SetToDefault(false);
    EXPECT_FLOAT_EQ(X(), 0);
    EXPECT_TRUE(slider->Enabled()) << "enabled again as it was when made";
}

TEST_F(Gate, ReportsUnknownPosesAndAMissingDefault) {
    auto slider = Make(true, 1, 0, false);
    {
        test::ExpectLoggedError missing("Target 'Ajar' not found in this slider!");
        slider->TransitionTo("Ajar", 1);
        slider->SetTo("Ajar");
        EXPECT_EQ(missing.Count(), 2);
    }
    test::ExpectLoggedError noDefault("This PositionSlider doesn't have a default state set!");
    slider->SetToDefault();
    slider->TransitionToDefault(1);
    EXPECT_EQ(noDefault.Count(), 2);
    // Neither the unknown poses nor the missing default may move the leaf from where it was built.
    EXPECT_FLOAT_EQ(X(), 1);
}

TEST_F(Gate, NeedsTwoPosesAndALeaf) {
    test::ExpectLoggedError error(
        "PositionSlider must have at least 3 children! (2 targets + animated object)");
    auto node = app.ActiveScene().CreateNode("stub");
    node->AddChild("Open");
    node->AddChild("leaf");
    auto slider = node->AddComponent<PositionSlider>();
    EXPECT_FALSE(slider->Enabled());
    // This question sets off the second failed set-up; the first came when the component was
    // added.
    EXPECT_FALSE(slider->HasState("Open"));
    EXPECT_EQ(error.Count(), 2) << "every request tries the set-up again";
}

TEST_F(Gate, TweenedMovesArriveOnUnscaledTime) {
    auto slider = Make(true);
    // Scaled time stands still from here on, so any movement must come from unscaled time.
    engine::Time::SetScale(0);
    slider->TransitionToTweened("Open", 0.5f);
    Run(0.7);
    EXPECT_FLOAT_EQ(X(), 4);
    slider->TransitionToTweened("Closed", 1);
    app.Step(0.1);
    slider->KillTweens();
    float stopped = X();
    Run(0.5);
    EXPECT_FLOAT_EQ(X(), stopped);
    // The scale is global and would otherwise stay at zero for the tests that follow.
    engine::Time::SetScale(1);
}

}  // namespace
}  // namespace game
