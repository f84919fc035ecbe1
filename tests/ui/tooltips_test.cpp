// Tooltips stand beside what they point at, where they fit, and hide on the next tap outside.
#include "ui/tooltips/tooltips.h"
#include "engine/content/content.h"
#include "engine/graphics/camera.h"
#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/gui/ui_fixture.h"
#include "engine/scene/application.h"
#include "ui/dynamic_ui.h"

#include "engine/scene/input.h"
#include "ui/tooltips/pointy_pointer.h"

#include <gtest/gtest.h>

namespace {

using game::PointyPanel;
using Orientation = PointyPanel::Orientation;

// Checks where pointed panels land and when they show, hide or wait. The first test calls the pure
// placement choice with plain numbers; the others build the tooltip template through a shared
// fixture and go through the manager's static calls. A show call returns the tooltip it used,
// already filled and placed, while following a thing, fading and holding back need frames, so the
// tests step before they look at those. Positions are in pixels with y growing upwards, and
// placements 0 to 3 mean top, bottom, left and right.
TEST(PointyPanel, ChoosesTheSideWhereThePanelFits) {
    // The area is centred on zero, so x runs from -300 to 300 and y from -500 to 500.
    const glm::vec2 area{600, 1000}, panel{200, 100};
    const struct {
        glm::vec2 point;
        int preferred;
        // For the point {250, 0} with 3 preferred, a panel 200 wide would end at x 450, past the
        // edge at 300, so it goes left. For {0, 400} the panel would end exactly at 500, and that
        // already counts as no room above. In the lower left corner a centred panel would cross
        // the left edge and one beside the point the bottom edge, which leaves the diagonal.
        int placement;
    } cases[] = {
        {{-290, -480}, 0, PointyPanel::UpRight},  // the lower left corner, whatever was preferred
        {{-290, -480}, 2, PointyPanel::UpRight},
        {{290, 480}, 0, PointyPanel::DownLeft},
        {{-280, 0}, 2, 3},  // the left edge: to the right
        {{0, 400}, 0, 1},   // no room above: below
        {{0, 0}, 0, 0},
        {{-100, 0}, 0, 0},
        {{0, 0}, 3, 3},
        {{250, 0}, 3, 2},  // no room to the right: left
        {{0, 0}, PointyPanel::DownRight, PointyPanel::DownRight},
    };
    for (const auto& [point, preferred, placement] : cases)
        EXPECT_EQ(PointyPanel::ChoosePlacement(point, area, panel, preferred), placement)
            << point.x << "," << point.y << " " << preferred;
    // Room neither above nor below: beside, towards the middle.
    EXPECT_EQ(PointyPanel::ChoosePlacement({-100, 0}, {600, 200}, {200, 100}, 0), 3);
    // The area reaches only to y 100 here and the panel is 100 high, so neither above nor below
    // has room. The point's side of the middle then decides: x -100 goes right, x 100 goes left.
    EXPECT_EQ(PointyPanel::ChoosePlacement({100, 0}, {600, 200}, {200, 100}, 0), 2);
}

// Puts a tooltip manager into the scene for the static calls to work with, and runs one step
// before the test body starts.
struct TooltipFixture : test::UiFixture {
    engine::Ref<game::TooltipManager> manager;
    TooltipFixture() {
        manager = engine::Instantiate(*engine::Content::LoadTemplate("ui/tooltips"))
                      ->Find("TooltipManager")
                      ->GetComponent<game::TooltipManager>();
        Step();
    }
};

TEST(Tooltips, ATooltipNearTheTopTurnsBelowAndATapOutsideHidesIt) {
    TooltipFixture ui;
    // Anchored to the middle of the top edge, which leaves too little height above the box for a
    // panel.
    auto target = ui.Box(ui.safe, "target", {0, -40}, {80, 80}, {0.5f, 1});
    auto shown =
        game::TooltipManager::ShowTextTooltip(*target->GetComponent<engine::RectTransform>(), "Hello");
    // The side is chosen inside the show call, so it can be read before any step.
    EXPECT_EQ(shown->Placement(), static_cast<int>(Orientation::Bottom));
    EXPECT_EQ(shown->mainText->text, "Hello");
    // Twenty steps let the fade finish; IsShown and IsHidden are checked after it has ended.
    ui.Step(20);
    EXPECT_TRUE(shown->UI->IsShown());
    // The panel hangs below the target and inside the screen.
    auto corners = shown->GetNode()->GetComponent<engine::RectTransform>()->WorldCorners();
    // Corners run from the lower left through the upper left, so this compares the panel's top
    // edge with the target's bottom edge.
    EXPECT_LE(corners[1].y, target->GetComponent<engine::RectTransform>()->WorldCorners()[0].y);
    EXPECT_GE(corners[0].y, 0);
    ui.Tap({100, 100});
    ui.Step(20);
    EXPECT_TRUE(shown->UI->IsHidden());
}

// A card's description, put beside the card, stands above it, or below it when the card sits
// high on the screen; it never covers the card it tells about, and stays inside the screen.
TEST(Tooltips, ATooltipOverACardStandsClearOfTheWholeCard) {
    TooltipFixture ui;
    // The first card sits in the middle with room above it; the second hangs from the top edge,
    // which forces the panel below.
    for (const float y : {0.0f, -150.0f}) {
        auto card = ui.Box(ui.safe, "card", {0, y}, {200, 250}, {0.5f, y < 0 ? 1.0f : 0.5f});
        ui.Step();
        const auto cardRect = card->GetComponent<engine::RectTransform>();
        auto shown = game::TooltipManager::ShowTitleTooltip(*cardRect, "Tough skin", "Takes less damage.");
        // The show call alone points at the target; this places the panel clear of the card's
        // whole rectangle.
        shown->PointBeside(*cardRect);
        ui.Step(20);
        const engine::UiRect panel = shown->GetNode()->GetComponent<engine::RectTransform>()->WorldBounds();
        const engine::UiRect box = cardRect->WorldBounds();
        EXPECT_EQ(shown->Placement(), static_cast<int>(y < 0 ? Orientation::Bottom : Orientation::Top)) << y;
        const glm::vec2 overlap = panel.Intersect(box).size;
        // Zero is allowed because the panel may touch the card's edge without covering it.
        EXPECT_LE(overlap.x * overlap.y, 0) << y;
        const engine::UiRect screen = engine::Screen::SafeArea();
        EXPECT_GE(panel.min.y, screen.min.y) << y;
        EXPECT_LE(panel.Max().y, screen.Max().y) << y;
        // The same title tooltip serves both rounds, so it is hidden completely before the next
        // card appears.
        shown->Hide();
        ui.Step(20);
        engine::Destroy(card);
    }
}

TEST(Tooltips, ATitledTooltipTakesAColourForOneShowOnly) {
    TooltipFixture ui;
    auto target = ui.Box(ui.safe, "target", {0, 0}, {80, 80});
    auto rect = target->GetComponent<engine::RectTransform>();
    // The lookup ignores case: the same kind is found elsewhere as TitleTooltip.
    auto kind = ui.manager->GetTooltip("titletooltip").As<game::TitleTooltip>();
    ASSERT_TRUE(kind);
    // Read before the coloured show, since that show changes the background of this very object.
    const glm::vec4 own = kind->background->color;
    game::TooltipManager::ShowTitleTooltip(*rect, "Title", "Text", {1, 0, 0, 1});
    EXPECT_EQ(kind->labelTitle->text, "Title");
    EXPECT_EQ(kind->background->color, glm::vec4(1, 0, 0, 1));
    ui.Step(20);
    kind->Hide();
    ui.Step(20);
    EXPECT_TRUE(kind->UI->IsHidden());
    // The kind's own colour is back once the tooltip has hidden, so a later show without a colour
    // does not inherit the red.
    EXPECT_EQ(kind->background->color, own);
    // An unknown kind gives an empty reference rather than an error.
    EXPECT_FALSE(ui.manager->GetTooltip("NoSuchKind"));
}

TEST(Tooltips, AnInWorldBubbleFollowsItsThingUntilItHidesForThatThing) {
    TooltipFixture ui;
    auto lens = ui.app.ActiveScene().CreateNode("Main Camera");
    // The tag marks this camera as the main one, through which the bubble's place in the world
    // becomes a place on the screen.
    lens->tag = "MainCamera";
    auto camera = lens->AddComponent<engine::Camera>();
    // Whichever side the camera looks to, the thing stands ten metres in front of it.
    glm::vec3 ahead(0, 0, -10);
    // A negative z from the projection means the point lies behind the camera, so the thing is
    // moved to the opposite side.
    if (camera->WorldToScreenPoint(ahead).z < 0) ahead = -ahead;
    auto thing = ui.app.ActiveScene().CreateNode("zombie");
    thing->SetLocalPosition(ahead);
    auto other = ui.app.ActiveScene().CreateNode("other");
    ui.Step();

    auto bubble = game::TooltipManager::ShowIngameTooltip(*thing, {0, 2, 0}, "Braaains");
    EXPECT_EQ(bubble->mainText->text, "Braaains");
    // The bubble remembers the thing it was shown for; hiding by thing depends on this match.
    EXPECT_EQ(bubble->LastTargetObject(), thing);
    auto box = bubble->GetNode()->GetComponent<engine::RectTransform>();
    ui.Step(3);
    const glm::vec2 first = box->WorldCenter();
    thing->SetLocalPosition(ahead + glm::vec3(2, 0, 0));
    ui.Step(3);
    // Two units sideways at a distance of ten must move the bubble clearly; ten pixels rules out
    // mere jitter.
    EXPECT_GT(glm::distance(box->WorldCenter(), first), 10.0f);
    // Another thing's end leaves the bubble be; its own hides it.
    game::TooltipManager::HideIngameTooltipOn(*other);
    EXPECT_FALSE(bubble->UI->IsHiding());
    game::TooltipManager::HideIngameTooltipOn(*thing);
    // Hiding starts within the call, so no step is needed before this check.
    EXPECT_TRUE(bubble->UI->IsHiding());
}

TEST(Tooltips, ABubbleOverTheWorldAndAHintWaitWhileAScreenHoldsThemBack) {
    TooltipFixture ui;
    auto lens = ui.app.ActiveScene().CreateNode("Main Camera");
    lens->tag = "MainCamera";
    lens->AddComponent<engine::Camera>();
    auto thing = ui.app.ActiveScene().CreateNode("merchant");
    auto screen = ui.app.ActiveScene().CreateNode("screen");
    auto target = ui.Box(ui.safe, "target", {0, 0}, {80, 80});
    ui.Step();
    auto bubble = game::TooltipManager::ShowIngameTooltip(*thing, {0, 2, 0}, "Come see me!");
    auto hint = game::TooltipManager::ShowAbilityTooltip(*target->GetComponent<engine::RectTransform>(),
                                                         "Smash", false);
    // The mark puts this tooltip among those that wait with the bubbles; the plain one below is
    // left unmarked.
    hint->MarkAsHint();
    auto plain =
        game::TooltipManager::ShowTextTooltip(*target->GetComponent<engine::RectTransform>(), "Price");
    ui.Step(3);
    ASSERT_TRUE(bubble->GetNode()->ActiveSelf());

    // The hold is kept in the name of the screen's node, and the same node must be passed to
    // release it.
    game::TooltipManager::HoldBubbles(*screen, true);
    ui.Step();
    // Waiting switches the node off instead of hiding the tooltip, which is how it can return with
    // its shown state intact.
    EXPECT_FALSE(bubble->GetNode()->ActiveSelf()) << "the bubble over the world waits under the screen";
    EXPECT_FALSE(hint->GetNode()->ActiveSelf());
    EXPECT_TRUE(plain->GetNode()->ActiveSelf()) << "a tooltip of the screen itself stays";
    // The tap falls while bubble and hint are held, so it must not count as the tap outside that
    // dismisses them.
    ui.Tap({5, 5});
    ui.Step(20);
    game::TooltipManager::HoldBubbles(*screen, false);
    ui.Step();
    EXPECT_TRUE(bubble->GetNode()->ActiveSelf()) << "and comes back when the screen goes";
    EXPECT_TRUE(bubble->UI->IsVisible()) << "a tap on the screen did not dismiss it";
    EXPECT_TRUE(hint->GetNode()->ActiveSelf());

    // A holder that is gone holds nothing.
    game::TooltipManager::HoldBubbles(*screen, true);
    ui.Step();
    EXPECT_FALSE(bubble->GetNode()->ActiveSelf());
    // The holder goes without releasing its hold; the bubbles must still come back.
    engine::Destroy(screen);
    ui.Step(2);
    EXPECT_FALSE(game::TooltipManager::BubblesHeld());
    EXPECT_TRUE(bubble->GetNode()->ActiveSelf());
}

TEST(PointyPointer, ThePanelFollowsTheFingerAndTurnsWhereThereIsNoRoom) {
    TooltipFixture ui;
    auto panel = ui.manager->GetTooltip("BasicTextTooltip");
    ASSERT_TRUE(panel);
    panel->GetNode()->AddComponent<game::PointyPointer>();
    const auto box = panel->GetNode()->GetComponent<engine::RectTransform>();
    // A move without a press is enough for the panel to follow.
    engine::Input::FeedPointer(0, engine::PointerPhase::Move, {360, 400});
    ui.Step();
    EXPECT_EQ(panel->Placement(), static_cast<int>(Orientation::Top));
    const glm::vec2 first = box->WorldCenter();
    // The panel is centred over the finger, to within a pixel, and its middle lies above it.
    EXPECT_NEAR(first.x, 360, 1);
    EXPECT_GT(first.y, 400);
    engine::Input::FeedPointer(0, engine::PointerPhase::Move, {360, 1250});
    ui.Step();
    EXPECT_EQ(panel->Placement(), static_cast<int>(Orientation::Bottom)) << "no room above the finger";
    // The panel has turned over, so its middle is now lower than the finger.
    EXPECT_LT(box->WorldCenter().y, 1250);
}

}  // namespace
