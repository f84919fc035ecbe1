/*
 * Drives one stick with two finger ids to show that the first finger down owns it until that
 * finger lifts.
 */
#include "player_fixture.h"

namespace game::player_test {
namespace {

TEST(TouchJoysticks, ADragLongerThanTheStickGivesAFullOutputAndASecondFingerIsIgnored) {
    engine::Application app;
    app.HoldCreation();
    auto stick = app.ActiveScene().CreateNode("stick")->AddComponent<TouchJoystick>();
    app.ReleaseCreation();
    stick->PointerDown(1, {100, 100}, false);
    stick->PointerDown(2, {500, 500}, false);
    stick->PointerMove(2, {900, 900});  // another finger moves nothing
    EXPECT_EQ(stick->Output(), glm::vec2(0));
    stick->PointerMove(1, {350, 100});
    EXPECT_FLOAT_EQ(glm::length(stick->Output()), 1);
    EXPECT_FLOAT_EQ(stick->Output().x, 1);
    // The offset counts from the press point at 100: 50 units give 0.5, while the 250 units before
    // were cut to length 1.
    stick->PointerMove(1, {150, 100});
    EXPECT_FLOAT_EQ(stick->Output().x, 0.5f);
    stick->PointerUp(2);
    EXPECT_TRUE(stick->IsDragging());
    stick->PointerUp(1);
    EXPECT_FALSE(stick->IsDragging());
    EXPECT_EQ(stick->Output(), glm::vec2(0));
}

}  // namespace
}  // namespace game::player_test
