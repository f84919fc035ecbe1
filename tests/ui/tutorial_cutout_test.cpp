// The tutorial overlay: it holds every tap outside its hole, passes the one inside on to the
// button under it, and its waits end even when no overlay or another step takes over.
#include "ui/tutorial/tutorial_cutout.h"

#include "engine/content/type_info.h"
#include "engine/gui/selectable.h"
#include "engine/gui/ui_system.h"
#include "engine/gui/widgets.h"
#include "engine/scene/scene.h"
#include "frontend/front_end_fixture.h"
#include "ui/dynamic_ui.h"
#include "ui/tooltips/tooltips.h"

#include <gtest/gtest.h>

#include <optional>

namespace game {
namespace {

// Drives the tutorial overlay in a running front end with a single button as its target. ShowFor
// starts a step on the button, taps are fed as pointer events in screen pixels, and a listener
// counts the presses that reach the button. Each test lets the overlay fade in before it taps and
// gives it time to react before it checks the result. Callbacks record what the overlay reports,
// so that being told and being pressed are checked apart from each other. The last tests watch a
// routine that waits for a step to end.
class TutorialCutoutTest : public test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        auto canvas = engine::MakeScreenCanvas(app->ActiveScene(), "screen");
        target = Instantiate("ui/widgets/button");
        target->SetParent(canvas->Find("safe"), false);
        // Stands in the middle of the safe area, 200 by 100 canvas units; the tests compute hole
        // sizes and Scale from these numbers.
        target->GetComponent<engine::RectTransform>()->Place({0.5f, 0.5f}, {0, 0}, {200, 100});
        button = target->GetComponent<engine::Button>();
        clicks = button->onClick.AddListener([this] { ++pressed; });
        Frames(2);
        // The overlay comes with the front end's scene, so it is looked up only after frames have
        // run.
        overlay = TutorialCutout::Instance();
        ASSERT_NE(overlay, nullptr);
    }
    glm::vec2 Center() {
        // Tests move the button about, and without a fresh layout the centre could still be the
        // old one.
        engine::RebuildLayout();
        return target->GetComponent<engine::RectTransform>()->WorldCenter();
    }
    void TapAt(glm::vec2 at) {
        // Press and release are fed together before the frame runs, so the interface gets a whole
        // tap at once.
        engine::Input::FeedPointer(0, engine::PointerPhase::Down, at);
        engine::Input::FeedPointer(0, engine::PointerPhase::Up, at);
        Frames();
    }
    /// A screen pixel of the button's own box per unit of the canvas.
    float Scale() {
        engine::RebuildLayout();
        const auto corners = target->GetComponent<engine::RectTransform>()->WorldCorners();
        // The button is 200 canvas units wide, so a box of 300 pixels gives 1.5. Corners 0 and 3
        // are the two ends of its lower edge.
        return (corners[3].x - corners[0].x) / 200;
    }
    engine::Ref<engine::Node> target;
    engine::Ref<engine::Button> button;
    engine::Subscription clicks;
    // Presses the button itself has received, whether directly or passed on by the overlay.
    int pressed = 0;
    // Not owned: the overlay belongs to the scene, and the pointer must not be used once its node
    // has been destroyed.
    TutorialCutout* overlay = nullptr;
};

TEST_F(TutorialCutoutTest, APressInsideTheHolePassesAndOneOutsideIsHeld) {
    // Keeps each report in order, so one comparison checks both how often the callback ran and
    // what it was told.
    std::vector<bool> told;
    TutorialCutout::ShowFor(*button, [&](bool inside) { told.push_back(inside); });
    Seconds(0.5);
    ASSERT_TRUE(overlay->myFader->IsShown());

    // Well above the button and its hole, but still on the shade.
    TapAt(Center() + glm::vec2(0, 300));
    Seconds(0.3);
    EXPECT_EQ(pressed, 0) << "the shade swallows a tap outside";
    EXPECT_TRUE(told.empty());
    EXPECT_TRUE(overlay->myFader->IsShown()) << "the step still waits";
    EXPECT_FALSE(TutorialCutout::WasClickedInside());

    TapAt(Center());
    Seconds(0.5);
    EXPECT_EQ(pressed, 1) << "the tap inside reaches the button";
    // Exactly one report, and it says inside; the swallowed tap before it has left no trace.
    EXPECT_EQ(told, std::vector<bool>{true});
    EXPECT_TRUE(overlay->myFader->IsHidden());
    EXPECT_TRUE(TutorialCutout::WasClickedInside());
    TapAt(Center());
    EXPECT_EQ(pressed, 2) << "with the overlay gone the button takes taps itself";
}

TEST_F(TutorialCutoutTest, AStepOnADialogsButtonShadesOverTheDialogAndGoesBackUnderItAfterwards) {
    // A dialog's canvas is drawn over the overlay's own place.
    auto dialogCanvas = engine::MakeScreenCanvas(app->ActiveScene(), "dialogs", 900);
    // The button now belongs to the dialog's canvas, so a shade at the overlay's usual place would
    // be drawn before it.
    target->SetParent(dialogCanvas->Find("safe"), false);
    Frames();
    // Compares places in the interface's drawing list, where a later entry is drawn over an
    // earlier one. The result is false if either the button or the shade is not in the list.
    const auto drawnAfterTarget = [&] {
        auto& ui = engine::UiSystem::Get();
        ui.LayOut();
        std::optional<std::size_t> button, shade;
        for (std::size_t i = 0; i < ui.Entries().size(); ++i) {
            const engine::Node* node = ui.Entries()[i].rect->GetNode().Get();
            if (node == overlay->myIndicator->GetNode().Get()) shade = i;
            // Climbs the parents so that the button's label and images count as the button; the
            // last such entry drawn is the one kept.
            for (const engine::Node* at = node; at; at = at->Parent().Get())
                if (at == target.Get()) button = i;
        }
        return button && shade && *shade > *button;
    };
    EXPECT_FALSE(drawnAfterTarget());

    TutorialCutout::ShowFor(*button, {});
    Seconds(0.5);
    EXPECT_TRUE(drawnAfterTarget()) << "the shade darkens the dialog around the hole";
    TapAt(Center());
    Seconds(0.5);
    // The shade now lies over the button, so this press can only come through the hole.
    EXPECT_EQ(pressed, 1) << "the tap in the hole still reaches the dialog's button";
    // The raised place lasts for one step; otherwise the overlay would go on covering later
    // dialogs.
    EXPECT_FALSE(drawnAfterTarget()) << "the overlay is back under the dialogs";
}

TEST_F(TutorialCutoutTest, AHoleNearTheBottomTakesTheTapWhereTheButtonShowsAndNotItsMirrorImage) {
    // Low on the screen, where a hole turned upside down would sit far from the button.
    target->GetComponent<engine::RectTransform>()->Place({0.5f, 0.1f}, {0, 0}, {200, 100});
    Frames();
    TutorialCutout::ShowFor(*button, {});
    Seconds(0.5);
    const glm::vec2 at = Center();
    const glm::vec2 mirrored(at.x, static_cast<float>(engine::Input::ScreenSize().y) - at.y);
    // Guards the test itself: on a screen 1000 pixels high a centre at 100 mirrors to 900, far
    // apart, while a button near the middle would mirror onto itself and prove nothing.
    ASSERT_GT(glm::distance(at, mirrored), 200.0f);
    EXPECT_TRUE(overlay->myIndicator->UnscaledInnerRect().Contains(at));
    // Passing needs both the right node and a point inside the hole; the next two checks break one
    // condition each.
    EXPECT_TRUE(overlay->PassesTapTo(*target, at));
    EXPECT_FALSE(overlay->PassesTapTo(*target, mirrored));
    EXPECT_FALSE(overlay->PassesTapTo(*overlay->GetNode(), at)) << "only the step's button is reached";

    TapAt(mirrored);
    Seconds(0.3);
    EXPECT_EQ(pressed, 0) << "the mirror image of the hole is shade";
    TapAt(at);
    Seconds(0.5);
    EXPECT_EQ(pressed, 1);
    EXPECT_FALSE(overlay->PassesTapTo(*target, at)) << "nothing waits once the step is over";
}

TEST_F(TutorialCutoutTest, TheMarginsCountAsInsideAndTheClosingModesEndOnATapOutside) {
    // Converts the button's canvas units to pixels, the unit in which the hole and its margins are
    // measured.
    const float scale = Scale();
    // Grown by 10 pixels in height only: 20 pixels taller than the button, and as wide.
    TutorialCutout::ShowFor(*button, {}, {.heightExpand = 10});
    Seconds(0.5);
    const auto hole = overlay->myIndicator->UnscaledInnerRect();
    // The margin is added at the top and at the bottom and is not scaled, hence 20 pixels more
    // whatever the scale.
    EXPECT_NEAR(hole.size.y, 100 * scale + 20, 0.01f);
    EXPECT_NEAR(hole.size.x, 200 * scale, 0.01f);
    // Six pixels above the button's upper edge: outside the button, yet within the margin of 10.
    // The press therefore has to come from the overlay.
    TapAt(Center() + glm::vec2(0, 50 * scale + 6));
    Seconds(0.3);
    EXPECT_EQ(pressed, 1) << "a tap in the margin counts as inside";

    // Both modes end the step on a tap outside. The first treats it as inside, so the button is
    // pressed and true is reported; the second reports false and presses nothing.
    const struct {
        TutorialCutout::Mode mode;
        bool inside;
        int presses;
    } cases[] = {{TutorialCutout::Mode::AnywhereIsInside, true, 1},
                 {TutorialCutout::Mode::ReportInsideOrOutside, false, 0}};
    for (const auto& [mode, inside, presses] : cases) {
        // The count goes back to zero because the margin tap and the previous mode have already
        // added to it.
        pressed = 0;
        std::vector<bool> told;
        TutorialCutout::ShowFor(*button, [&](bool was) { told.push_back(was); }, {.mode = mode});
        Seconds(0.5);
        TapAt(Center() + glm::vec2(0, 300));
        Seconds(0.5);
        EXPECT_EQ(told, std::vector<bool>{inside}) << static_cast<int>(mode);
        EXPECT_EQ(pressed, presses) << static_cast<int>(mode);
        EXPECT_TRUE(overlay->myFader->IsHidden()) << static_cast<int>(mode);
    }
}

TEST_F(TutorialCutoutTest, ThePointerAndTheTextStandOutsideTheHoleAndPointAtIt) {
    const auto overlaps = [](const engine::UiRect& a, const engine::UiRect& b) {
        const engine::UiRect both = a.Intersect(b);
        // More than half a pixel in both directions counts as overlap, so edges that touch or
        // differ by rounding do not.
        return both.size.x > 0.5f && both.size.y > 0.5f;
    };
    const struct {
        float height;  // where the button stands, from the bottom of the screen
        float distance;
        // In the middle the arrow stands above at distance 0 and below at 30. Near the bottom it
        // stands above and near the top below, where the screen leaves room.
        bool below;  // where the pointer stands
    } cases[] = {{0.5f, 0, false}, {0.5f, 30, true}, {0.1f, 0, false}, {0.95f, 0, true}};
    for (const auto& [height, distance, below] : cases) {
        target->GetComponent<engine::RectTransform>()->Place({0.5f, height}, {0, 0}, {200, 100});
        Frames();
        TutorialCutout::ShowFor(
            *button, {}, {.pointerDistance = distance, .tooltipMessage = "Tap here", .blackoutAlpha = 0.6f});
        Seconds(0.5);
        const CutoutIndicator& indicator = *overlay->myIndicator;
        // These two rectangles share the indicator's own space; UnscaledInnerRect, used further
        // down, is in screen pixels like the text's corners.
        const engine::UiRect hole = indicator.InnerRect(), pointer = indicator.PointerRect();
        const auto where = ::testing::Message() << height << " " << distance;
        // An empty pointer would overlap nothing and pass the next check without being there.
        ASSERT_GT(pointer.size.y, 0) << where;
        EXPECT_FALSE(overlaps(pointer, hole)) << where << ": the arrow leaves what it points at in view";
        EXPECT_NEAR(pointer.Center().x, hole.Center().x, 0.5f) << where;
        // Its tip touches the hole's edge, or stands the asked distance from it.
        if (below)
            EXPECT_NEAR(hole.min.y - pointer.Max().y, distance, 0.5f) << where;
        else
            EXPECT_NEAR(pointer.min.y - hole.Max().y, distance, 0.5f) << where;
        EXPECT_EQ(pointer.min.y < hole.min.y, below) << where;
        const engine::UiRect box = indicator.Owner().GetComponent<engine::RectTransform>()->Rect();
        EXPECT_GE(pointer.min.y, box.min.y) << where << ": on screen";
        EXPECT_LE(pointer.Max().y, box.Max().y) << where << ": on screen";

        // The step's text covers neither the hole nor the pointer.
        auto tip = TooltipManager::Instance().GetTooltip("IngameTooltip");
        ASSERT_TRUE(tip && tip->UI->IsVisible()) << where;
        const auto corners = tip->Owner().GetComponent<engine::RectTransform>()->WorldCorners();
        // Corners 0 and 2 are opposite, lower left and upper right, so their difference is the
        // size.
        const engine::UiRect text{glm::vec2(corners[0]), glm::vec2(corners[2]) - glm::vec2(corners[0])};
        EXPECT_FALSE(overlaps(text, indicator.UnscaledInnerRect())) << where;
        // Ends this step so that the next case starts with a hidden overlay.
        TapAt(Center());
        Seconds(0.5);
    }
}

TEST_F(TutorialCutoutTest, ForceStopTellsInsideWithoutPressingAndDoesNothingWhileHidden) {
    int calls = 0;
    // No step has been shown yet, so this call must have no effect on the one that follows.
    TutorialCutout::ForceStop();
    // One sum holds both count and kind: a single report of inside gives 1, a report of outside
    // would add 100.
    TutorialCutout::ShowFor(*button, [&](bool inside) { calls += inside ? 1 : 100; });
    Seconds(0.5);
    TutorialCutout::ForceStop();
    Seconds(0.5);
    EXPECT_EQ(calls, 1);
    // The callback hears inside, but the button's own click is not set off.
    EXPECT_EQ(pressed, 0);
    TutorialCutout::ForceStop();
    EXPECT_EQ(calls, 1) << "a hidden overlay has no step to stop";
}

/// Runs the waits of the test as a routine of a scene component.
class Waiter : public engine::Component {
public:
    static void Describe(engine::TypeInfo<Waiter>&) {}
    void Wait(engine::Ref<engine::Button> button) {
        // The routine gets its values as parameters, which are kept in the coroutine's frame;
        // captures would die with the temporary lambda. The flag is reached by pointer, so the
        // component has to outlive its routine.
        StartRoutine([](engine::Ref<engine::Button> target, bool* done) -> engine::Routine {
            co_await TutorialCutout::ShowAndWait(target);
            *done = true;
        }(button, &done));
    }
    // Set after the wait returns, whatever ended it.
    bool done = false;
};
ENGINE_REGISTER(Waiter, engine::Component);

TEST_F(TutorialCutoutTest, AReplacedWaitEndsWithTheStepThatReplacedItAndItsCallbackStaysUncalled) {
    auto waiter = target->AddComponent<Waiter>();
    waiter->Wait(button);
    Seconds(0.5);
    EXPECT_FALSE(waiter->done);

    int firstCalls = 0, secondCalls = 0;
    // Replaces the waiter's step, and is itself replaced by the next call before a frame runs.
    TutorialCutout::ShowFor(*button, [&](bool) { ++firstCalls; });
    TutorialCutout::ShowFor(*button, [&](bool) { ++secondCalls; });
    Seconds(0.5);
    // Being replaced does not end the wait: it goes on until the step now showing is over.
    EXPECT_FALSE(waiter->done);
    TapAt(Center());
    Seconds(0.2);
    EXPECT_TRUE(waiter->done) << "the wait ends with the step that replaced its own";
    // A replaced step is dropped silently, without a report of inside or outside.
    EXPECT_EQ(firstCalls, 0);
    EXPECT_EQ(secondCalls, 1);
}

TEST_F(TutorialCutoutTest, AWaitInASceneWithoutAnOverlayEndsAtOnce) {
    // The overlay member is not used after this; the test asks Instance instead.
    engine::Destroy(overlay->GetNode());
    Frames(2);
    ASSERT_EQ(TutorialCutout::Instance(), nullptr);
    auto waiter = target->AddComponent<Waiter>();
    waiter->Wait(button);
    Frames(2);
    // With no overlay nobody could end the step, so the wait returns by itself instead of blocking
    // its routine for good.
    EXPECT_TRUE(waiter->done);
}

}  // namespace
}  // namespace game
