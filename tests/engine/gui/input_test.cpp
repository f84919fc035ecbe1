// Keys, axes and pointers as a frame reads them.
#include "engine/scene/input.h"
#include "engine/scene/application.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

namespace {

using namespace engine;
// Feeds keys, pointers and screen sizes through the static Input calls and checks what a frame
// then reads from them. Fed input waits until Application::Step takes it over, so the tests step
// an application between feeding and reading. The down, up and began flags last one step, while
// held keys and fingers stay until they are released. The screen size outlives an application, so
// the tests that change it set 720 by 1280 again at their end.
constexpr double kFrame = 1.0 / 60;

TEST(Input, KeysGoDownAndUpForOneFrame) {
    Application app;
    // Fed with a capital and read without one: the case of a key name does not matter.
    Input::FeedKey("Space", true);
    EXPECT_FALSE(Input::GetKey("space"));  // not before the next frame
    app.Step(kFrame);
    EXPECT_TRUE(Input::GetKey("space"));
    EXPECT_TRUE(Input::GetKeyDown("space"));
    app.Step(kFrame);
    EXPECT_TRUE(Input::GetKey("space"));
    EXPECT_FALSE(Input::GetKeyDown("space"));
    Input::FeedKey("space", false);
    app.Step(kFrame);
    EXPECT_FALSE(Input::GetKey("space"));
    EXPECT_TRUE(Input::GetKeyUp("space"));
    app.Step(kFrame);
    EXPECT_FALSE(Input::GetKeyUp("space"));
}

TEST(Input, AxesReadWasdAndTheArrows) {
    const struct {
        std::vector<const char*> held;
        float horizontal, vertical;
    } cases[] = {{{}, 0, 0},         {{"a"}, -1, 0},         {{"right"}, 1, 0},
                 {{"a", "d"}, 0, 0}, {{"w", "left"}, -1, 1}, {{"down", "s"}, 0, -1},
                 {{"up", "d"}, 1, 1}};
    for (const auto& c : cases) {
        Application app;
        for (const char* key : c.held)
            Input::FeedKey(key, true);
        // One step takes an axis to its full value, without easing in. Opposite keys add up: a
        // gives -1 and d gives 1, so both together read 0.
        app.Step(kFrame);
        EXPECT_EQ(Input::GetAxis("Horizontal"), c.horizontal) << c.held.size();
        EXPECT_EQ(Input::GetAxis("Vertical"), c.vertical) << c.held.size();
    }
    Application app;
    EXPECT_THROW(Input::GetAxis("Sideways"), KeyError);
}

// A drag reads the same on the mouse axes at any picture size; a still or lifted pointer reads 0.
TEST(Input, TheMouseAxesReadAFramesDragAtAnySize) {
    for (const int width : {540, 1080}) {
        Input::SetScreenSize(width, width * 16 / 9);
        // A 540 wide picture is the measure, so pixel is 1 at 540 and 2 at 1080. The drag of (-27,
        // 5) is fed as (-54, 10) at 1080 and must still read -2.7 and 0.5, a tenth of the move at
        // 540.
        const float pixel = static_cast<float>(width) / 540;
        Application app;
        EXPECT_EQ(Input::GetAxis("Mouse X"), 0);
        Input::FeedPointer(0, PointerPhase::Down, {100, 100});
        app.Step(kFrame);
        // The press has no earlier place to be measured from, so landing at (100, 100) is no
        // movement.
        EXPECT_EQ(Input::GetAxis("Mouse X"), 0) << width;
        Input::FeedPointer(0, PointerPhase::Move, glm::vec2(100) + glm::vec2(-27, 5) * pixel);
        app.Step(kFrame);
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse X"), -2.7f) << width;
        EXPECT_FLOAT_EQ(Input::GetAxis("Mouse Y"), 0.5f) << width;
        app.Step(kFrame);
        EXPECT_EQ(Input::GetAxis("Mouse X"), 0) << width;
        // Lifted where it last was, so the release adds no movement of its own.
        Input::FeedPointer(0, PointerPhase::Up, glm::vec2(100) + glm::vec2(-27, 5) * pixel);
        app.Step(kFrame);
        app.Step(kFrame);
        EXPECT_EQ(Input::GetAxis("Mouse Y"), 0) << width;
    }
    Input::SetScreenSize(720, 1280);
}

TEST(Input, AQuickTapIsSeenForOneFrame) {
    Application app;
    Input::FeedPointer(3, PointerPhase::Down, {10, 20});
    Input::FeedPointer(3, PointerPhase::Move, {14, 23});
    // Down, move and up all come before the step, so a single frame has to hold the whole tap.
    Input::FeedPointer(3, PointerPhase::Up, {14, 23});
    app.Step(kFrame);
    ASSERT_EQ(Input::TouchCount(), 1);
    const Touch& touch = Input::GetTouch(0);
    EXPECT_TRUE(touch.began);
    EXPECT_TRUE(touch.ended);
    EXPECT_EQ(touch.pressPosition, glm::vec2(10, 20));
    // Measured from the press even though it fell in the same frame: (14 - 10, 23 - 20).
    EXPECT_EQ(touch.delta, glm::vec2(4, 3));
    EXPECT_TRUE(Input::GetMouseButtonDown());
    EXPECT_TRUE(Input::GetMouseButtonUp());
    EXPECT_EQ(Input::PointerEvents().size(), 3u);
    EXPECT_EQ(Input::MousePosition(), glm::vec2(14, 23));
    app.Step(kFrame);
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_TRUE(Input::PointerEvents().empty());
    EXPECT_THROW(Input::GetTouch(0), IndexError);
}

TEST(Input, TwoFingersAreTwoTouches) {
    Application app;
    Input::FeedPointer(1, PointerPhase::Down, {0, 0});
    Input::FeedPointer(2, PointerPhase::Down, {100, 0});
    app.Step(kFrame);
    EXPECT_EQ(Input::TouchCount(), 2);
    Input::FeedPointer(1, PointerPhase::Up, {0, 0});
    // Two steps: the frame of the lift still lists the touch as ended, and the next one drops it.
    app.Step(kFrame);
    app.Step(kFrame);
    ASSERT_EQ(Input::TouchCount(), 1);
    // The remaining finger has moved down to index 0, so a finger is followed by its pointerId and
    // not by its index.
    EXPECT_EQ(Input::GetTouch(0).pointerId, 2);
    EXPECT_FALSE(Input::GetTouch(0).began);
}

TEST(Input, TheWindowMayOpenBeforeTheApplication) {
    Input::SetScreenSize(1080, 1920);  // no application yet: the size is kept, input is dropped
    Input::FeedKey("w", true);
    Application app;
    app.Step(kFrame);
    EXPECT_EQ(Input::ScreenSize(), glm::ivec2(1080, 1920));
    EXPECT_FALSE(Input::GetKey("w"));
    Input::SetScreenSize(720, 1280);
}

TEST(Input, ARelaunchStartsClean) {
    {
        Application app;
        Input::FeedKey("w", true);
        app.Step(kFrame);
        EXPECT_TRUE(Input::GetKey("w"));
    }
    // The first application ended with w still held and no release was fed, so a key state kept
    // between the two would show here.
    Application app;
    app.Step(kFrame);
    EXPECT_FALSE(Input::GetKey("w"));
}

}  // namespace
