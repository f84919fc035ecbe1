// Interface elements show and hide with an animation on real time, and say where they stand.
#include "ui/dynamic_ui.h"
#include "engine/gui/canvas.h"
#include "engine/gui/ui_fixture.h"
#include "engine/scene/time.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace {

using game::DynamicUI;

struct Element {
    engine::Ref<engine::Node> node;
    engine::Ref<DynamicUI> ui;
    engine::Ref<engine::CanvasGroup> group;
    std::vector<std::string> events;
};

/// An element under the canvas whose four moments are recorded in order; it wakes after its
/// settings are made when it starts switched on.
Element MakeElement(test::UiFixture& fixture, bool active = true,
                    const std::function<void(DynamicUI&, engine::RectTransform&)>& setUp = {}) {
    Element element;
    element.node = fixture.Box(fixture.safe, "element", {0, 0}, {200, 100});
    element.group = element.node->AddComponent<engine::CanvasGroup>();
    // Switching the node off before the component goes on lets setUp change its fields ahead of
    // the first wake, when settings such as StartHidden are read.
    element.node->SetActive(false);
    element.ui = element.node->AddComponent<DynamicUI>();
    if (setUp) setUp(*element.ui, *element.node->GetComponent<engine::RectTransform>());
    auto* events = &element.events;
    // Each listener adds its own name to one shared list, so a test can check the order of the
    // moments as well as which of them came.
    element.ui->StartShowing.listeners.SubscribeForever([events] { events->push_back("StartShowing"); });
    element.ui->FullyShown.listeners.SubscribeForever([events] { events->push_back("FullyShown"); });
    element.ui->StartHiding.listeners.SubscribeForever([events] { events->push_back("StartHiding"); });
    element.ui->FullyHidden.listeners.SubscribeForever([events] { events->push_back("FullyHidden"); });
    return element;
}

TEST(DynamicUI, ShowsOnRealTimeWhileTheGameStandsStillAndTakesTouchesOnlyOnceShown) {
    test::UiFixture fixture;
    // A scale of 0 stops game time, so progress seen after this line can only come from real time.
    engine::Time::SetScale(0);
    auto element = MakeElement(fixture, false);
    EXPECT_TRUE(element.ui->IsHidden());
    element.ui->Show();
    EXPECT_TRUE(element.node->ActiveSelf());
    EXPECT_TRUE(element.ui->IsShowing());
    // Touches stay blocked from the call to Show until the last frame of the animation, so a
    // half-grown element cannot be pressed by accident.
    EXPECT_FALSE(element.group->blocksRaycasts);
    fixture.Step(8);  // 0.133 s of 0.25: past the middle of the ease
    EXPECT_GT(element.group->alpha, 0.5f);
    EXPECT_LT(element.group->alpha, 0.75f);
    // Scale and alpha are driven by the same eased value, so they agree at each moment and not
    // just at the ends.
    EXPECT_FLOAT_EQ(element.node->LocalScale().x, element.group->alpha);
    EXPECT_FALSE(element.group->blocksRaycasts);
    // Sixteen steps of 1/60 s make 0.267 s, just past the 0.25 s a show takes.
    fixture.Step(8);
    EXPECT_TRUE(element.ui->IsShown());
    EXPECT_FLOAT_EQ(element.group->alpha, 1);
    EXPECT_TRUE(element.group->blocksRaycasts);
    EXPECT_EQ(element.events, (std::vector<std::string>{"StartShowing", "FullyShown"}));

    // Hiding takes 0.15 s and switches the node off.
    element.ui->Hide();
    // Ten steps are 0.167 s, enough for the whole 0.15 s.
    fixture.Step(10);
    EXPECT_TRUE(element.ui->IsHidden());
    EXPECT_FALSE(element.node->ActiveSelf());
    EXPECT_EQ(element.events.back(), "FullyHidden");
}

TEST(DynamicUI, AHideHalfwayThroughAShowTurnsBackWithoutAJump) {
    test::UiFixture fixture;
    auto element = MakeElement(fixture, false);
    element.ui->Show();
    // The show is stopped at 0.133 s of 0.25, with alpha somewhere between its two ends.
    fixture.Step(8);
    const float alpha = element.group->alpha;
    element.ui->Hide();
    // Hide on its own moves nothing: it carries on from the alpha reached so far, and the first
    // change comes with the next step. Starting from full alpha instead would make the element
    // flash.
    EXPECT_FLOAT_EQ(element.group->alpha, alpha);
    EXPECT_TRUE(element.ui->IsHiding());
    fixture.Step(1);
    EXPECT_LT(element.group->alpha, alpha);
    // With the step above this makes 11, or 0.183 s, which covers even a hide from fully shown.
    fixture.Step(10);
    EXPECT_TRUE(element.ui->IsHidden());
    // FullyShown is missing because the show never reached its end. Code that waits for that event
    // must also expect StartHiding in its place.
    EXPECT_EQ(element.events, (std::vector<std::string>{"StartShowing", "StartHiding", "FullyHidden"}));
}

TEST(DynamicUI, CommandsThatDoNotApplyAreIgnored) {
    test::UiFixture fixture;
    auto element = MakeElement(fixture, false);
    element.ui->Show();
    // The element is already showing, so this call neither restarts the show nor finishes it at
    // once. If it did, FullyShown would appear in the list below.
    element.ui->Show(0.0f);
    // A duration of zero completes inside the call, so StartHiding and FullyHidden both come
    // without a step. The Hide after it finds the element hidden and raises nothing.
    element.ui->Hide(0.0f);
    element.ui->Hide();
    EXPECT_EQ(element.events, (std::vector<std::string>{"StartShowing", "StartHiding", "FullyHidden"}));
    // An element that starts switched off counts as hidden until shown.
    auto off = MakeElement(fixture, false);
    EXPECT_TRUE(off.ui->IsHidden());
    // Toggle on a hidden element acts as Show, and the zero duration again brings it to its end
    // within the call.
    off.ui->Toggle(0.0f);
    EXPECT_TRUE(off.ui->IsShown());
    EXPECT_EQ(off.events, (std::vector<std::string>{"StartShowing", "FullyShown"}));
}

TEST(DynamicUI, AnElementStartingHiddenBelowItsPlaceSlidesUpIntoIt) {
    test::UiFixture fixture;
    auto element = MakeElement(fixture, true, [](DynamicUI& ui, engine::RectTransform& rect) {
        ui.StartHidden = true;
        // With this set, the shown place is worked out from where the element stands and its
        // offset: (0, -300) less the HideOffset of (0, -300) gives (0, 0), the place expected
        // after the show.
        ui.OffsetInitialPosition = true;
        ui.AnimatePosition = true;
        ui.HideOffset = {0, -300};
        rect.anchoredPosition = {0, -300};
    });
    EXPECT_TRUE(element.ui->IsHidden());
    EXPECT_FALSE(element.node->ActiveSelf());
    EXPECT_TRUE(element.events.empty());
    element.ui->Show();
    // Twenty steps are 0.333 s, longer than the show, so the position is compared at rest and can
    // be matched exactly.
    fixture.Step(20);
    EXPECT_EQ(element.node->GetComponent<engine::RectTransform>()->anchoredPosition, glm::vec2(0, 0));
}

TEST(DynamicUI, StartHiddenHidesSilentlyWhenItWakes) {
    test::UiFixture fixture;
    auto node = fixture.Box(fixture.safe, "element", {0, 0}, {200, 100});
    node->AddComponent<engine::CanvasGroup>();
    node->SetActive(false);
    auto ui = node->AddComponent<DynamicUI>();
    ui->StartHidden = true;
    int heard = 0;
    ui->FullyHidden.listeners.SubscribeForever([&] { ++heard; });
    // Activating the node wakes the component, which switches the node off again before this call
    // returns. FullyHidden stays silent because nothing was ever on screen to hide.
    node->SetActive(true);
    EXPECT_TRUE(ui->IsHidden());
    EXPECT_FALSE(node->ActiveSelf());
    EXPECT_EQ(heard, 0);
}

TEST(DynamicUI, AsksTheGameToStandStillFromShowUntilHidden) {
    test::UiFixture fixture;
    auto sharp = MakeElement(fixture, false);
    auto smooth = MakeElement(fixture, false,
                              [](DynamicUI& ui, engine::RectTransform&) { ui.SmoothSpeedTransition = true; });
    // Before the first Show an element makes no claim on the game's speed and reports the normal
    // speed of 1.
    EXPECT_FALSE(sharp.ui->IsControllingGameSpeed());
    EXPECT_FLOAT_EQ(sharp.ui->TargetedGameSpeed(), 1);
    sharp.ui->Show();
    smooth.ui->Show();
    EXPECT_TRUE(sharp.ui->IsControllingGameSpeed());
    EXPECT_FLOAT_EQ(sharp.ui->TargetedGameSpeed(), 0);
    // The smooth element follows 1 less its phase, and right after Show the phase is still 0. The
    // sharp one asks for 0 from the call itself.
    EXPECT_FLOAT_EQ(smooth.ui->TargetedGameSpeed(), 1);
    fixture.Step(8);
    EXPECT_NEAR(smooth.ui->TargetedGameSpeed(), 1 - smooth.ui->Phase(), 1e-6);
    EXPECT_GT(smooth.ui->TargetedGameSpeed(), 0.4f);
    // Eighteen steps in all are 0.3 s, so the phase has reached 1 and the smooth target has come
    // down to 0.
    fixture.Step(10);
    EXPECT_FLOAT_EQ(smooth.ui->TargetedGameSpeed(), 0);
    sharp.ui->Hide();
    smooth.ui->Hide();
    // Four steps are 0.067 s of the 0.15 s hide. The sharp element holds the game still until it
    // is fully hidden, while the smooth one is already letting it speed up.
    fixture.Step(4);
    EXPECT_FLOAT_EQ(sharp.ui->TargetedGameSpeed(), 0);
    EXPECT_GT(smooth.ui->TargetedGameSpeed(), 0.3f);
    fixture.Step(10);
    EXPECT_FLOAT_EQ(sharp.ui->TargetedGameSpeed(), 1);
    EXPECT_FALSE(sharp.ui->IsControllingGameSpeed());
}

TEST(DynamicUI, ASpinCurveOfOneTurnsANinetyDegrees) {
    test::UiFixture fixture;
    auto element = MakeElement(fixture, false, [](DynamicUI& ui, engine::RectTransform&) {
        ui.AnimateSpin = true;
        // The curve's value counts in quarter turns, so a constant 1 holds the element at 90
        // degrees even when fully shown.
        ui.ShowSpinCurve = engine::Curve::Constant(1);
    });
    element.ui->Show(0.0f);
    // Turning the x axis by 90 degrees counter-clockwise gives (0, 1, 0), so a y near 1 checks
    // both the angle and its direction.
    const glm::vec3 right = element.node->LocalRotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(right.y, 1, 1e-5);
}

}  // namespace
