// What shows the player where things are, from their templates beside Martin on a generated
// stage: the reticle on his target, the arrows at the screen's edge and the arrows on the ground.
#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/time.h"
#include "flow/manager/world_component.h"
#include "player/player_fixture.h"
#include "presentation/indicators/directions_aura.h"
#include "presentation/indicators/oos_indicator.h"
#include "presentation/indicators/target_indicator.h"
#include "ui/dynamic_ui.h"

#include <gtest/gtest.h>

#include <cmath>

namespace game::player_test {

/// An in-level service that asks for an arrow while it is out of view.
class IndicatedService : public WorldComponent {
public:
    bool SingleInstance() const override { return false; }
};
ENGINE_REGISTER(IndicatedService, WorldComponent);

namespace {

// Each test puts one kind of indicator beside a spawned player, then moves the target, the thing
// or the player and compares the indicator with the place it should point to. Parts of the HUD
// come in through FromHud, which gives them a canvas of their own; the ground arrow is a template
// by itself and needs none. Places in the world reach the screen through ScreenOf, in pixels that
// still have to be divided by the canvas's scale factor.
class IndicatorsTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        martin = &SpawnPlayer("pistol");
    }
    /// A screen canvas in the scene, with the HUD's part of that name copied under it.
    engine::Ref<engine::Node> FromHud(const std::string& path) {
        // The canvas is built before the copy because the part reads its scale from a canvas above
        // it. The path must exist in the template, as the found node is dereferenced unchecked.
        auto& scene = app->ActiveScene();
        auto canvas = scene.CreateNode("Canvas");
        canvas->AddComponent<engine::RectTransform>();
        canvas->AddComponent<engine::CanvasScaler>();
        canvas->AddComponent<engine::Canvas>();
        auto hud = engine::Content::LoadTemplate("templates/presentation/hud");
        auto copy = engine::CopyNode(*hud->root->Find(path), canvas);
        Step();
        return copy;
    }
    // The third coordinate, the depth, is dropped, since a place on the screen needs two.
    glm::vec2 ScreenOf(const glm::vec3& world) const {
        return glm::vec2(manager->MainCamera->WorldToScreenPoint(world));
    }
    PlayerController* martin = nullptr;
};

TEST_F(IndicatorsTest, TheReticleOpensWhileRunningAndGlidesToTheNextTarget) {
    auto& first = SpawnZombie({-1.5f, 0, 5});
    // The second zombie lies farther off than the first, about 6.3 against 5.2 from the point
    // their places are measured from, and the aim is expected to settle on the first.
    auto& second = SpawnZombie({2, 0, 6}, 100, 0.2f);
    auto aim = FromHud("Aim");
    auto reticle = aim->Find("Reticle")->GetComponent<TargetIndicator>();
    ASSERT_TRUE(reticle);
    Drive(reticle.Get());
    Run(1);
    ASSERT_EQ(martin->CurrentTarget.Get(), &first);
    EXPECT_FLOAT_EQ(reticle->Alpha(), 1);
    EXPECT_NEAR(reticle->Spread(), 0, 1e-3f);
    const glm::vec4 still = reticle->SegmentColor();
    EXPECT_NEAR(still.w, 1, 1e-3f) << "standing still: opaque";
    EXPECT_FLOAT_EQ(still.x, 1);
    EXPECT_LE(still.z, 0.5f + 1e-3f) << "halfway between the gradient and red";
    const auto top = aim->Find("Reticle/top")->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(glm::length(top->anchoredPosition), 0, 0.1f);

    // The aim moves to the second: the reticle slides over to it in a fifth of a second.
    first.IsValidTarget = false;
    // The first zombie has just been made an invalid target, so the aim stays on the second during
    // the frames that follow.
    martin->CurrentTarget = engine::Ref<Actor>(&second);
    reticle->ForceUpdate();
    // The slide starts at 1 and loses five times the frame's time with each update. At 60 frames a
    // second that is 1/12 a frame, so 12 updates bring it to 0 and the 13 steps below leave some
    // to spare.
    EXPECT_NEAR(reticle->Slide(), 1 - 5 * engine::Time::Delta(), 1e-4f);
    Step(13);
    ASSERT_EQ(martin->CurrentTarget.Get(), &second);
    EXPECT_FLOAT_EQ(reticle->Slide(), 0);
    const auto rect = aim->Find("Reticle")->GetComponent<engine::RectTransform>();
    const float factor = aim->GetComponentInParent<engine::Canvas>()->ScaleFactor();
    // Anchored positions are in canvas units and ScreenOf gives pixels: at a factor of 2, pixel
    // 600 is unit 300.
    const glm::vec2 expected = ScreenOf(second.TargetingCenter) / factor;
    EXPECT_NEAR(rect->anchoredPosition.x, expected.x, 1);
    EXPECT_NEAR(rect->anchoredPosition.y, expected.y, 1);

    // Running opens the segments toward their offsets in clearer and redder colours.
    engine::Input::FeedKey("a", true);
    Run(1.5f);
    // The segments follow the spread raised to 0.75, not the spread itself. A spread of 0.5
    // becomes about 0.59, which gives an opacity of 0.41 and moves the top segment about 18 of its
    // 30 units.
    const float spread = std::pow(reticle->Spread(), 0.75f);
    EXPECT_GT(spread, 0.5f);
    EXPECT_NEAR(reticle->SegmentColor().w, 1 - spread, 1e-3f);
    // Less green than at rest means a redder segment.
    EXPECT_LT(reticle->SegmentColor().y, still.y);
    EXPECT_NEAR(top->anchoredPosition.y, 30 * spread, 0.1f);
    // The key state is static, so the key is let go before the test ends.
    engine::Input::FeedKey("a", false);
}

TEST_F(IndicatorsTest, AnArrowAtTheScreensEdgePointsAtWhatIsOutOfView) {
    auto area = FromHud("Safe/Indicators");
    auto pool = area->GetComponent<OutOfScreenIndicators>();
    ASSERT_TRUE(pool);
    app->HoldCreation();
    auto thing = app->ActiveScene().CreateNode("service");
    auto service = thing->AddComponent<IndicatedService>();
    app->ReleaseCreation();
    thing->SetActive(false);  // off the stage's tiles: only its place matters here
    thing->SetWorldPosition(start + glm::vec3(30, 0, 0));

    auto indicator =
        pool->Reserve(engine::Ref<WorldComponent>(service), "shop", {1, 0.76f, 0.2f, 1}).As<OOSIndicator>();
    ASSERT_TRUE(indicator);
    // A second request for the same thing returns the indicator it already has. The white asked
    // for here is not taken over: the colour checked further down is still the first one.
    EXPECT_EQ(pool->Reserve(engine::Ref<WorldComponent>(service), "shop", {1, 1, 1, 1}).Get(),
              indicator.Get())
        << "one for each thing";
    Step(30);
    EXPECT_TRUE(indicator->Showing());
    EXPECT_FLOAT_EQ(indicator->Angle(), OOSIndicator::right);
    const glm::quat icon = indicator->mainIcon->GetNode()->LocalRotation();
    const glm::quat turn = indicator->Owner().LocalRotation();
    // The arrow turns toward its edge and the icon turns back by as much inside it. Both rotations
    // together must leave the up direction as it was, which a dot product of 1 shows.
    EXPECT_NEAR(glm::dot(turn * icon * glm::vec3(0, 1, 0), glm::vec3(0, 1, 0)), 1, 1e-4f) << "icon upright";
    const auto rect = indicator->Owner().GetComponent<engine::RectTransform>();
    const auto parent = area->GetComponent<engine::RectTransform>();
    EXPECT_NEAR(rect->anchoredPosition.x, parent->Size().x + indicator->offsetWidthMax, 0.5f);
    EXPECT_EQ(indicator->coloredComponents[0]->color, glm::vec4(1, 0.76f, 0.2f, 1));

    thing->SetWorldPosition(start);
    Step(30);
    EXPECT_FALSE(indicator->Showing()) << "in view";
    // At 30 units the arrow showed and at 80 it does not, so the limit of its range lies between
    // them. Setting alwayShow lifts that limit.
    thing->SetWorldPosition(start + glm::vec3(80, 0, 0));
    Step(30);
    EXPECT_FALSE(indicator->Showing()) << "too far away";
    indicator->alwayShow = true;
    Step();
    EXPECT_TRUE(indicator->Showing());

    pool->Release(engine::Ref<WorldComponent>(service));
    EXPECT_TRUE(pool->Reservations().empty());
    EXPECT_FALSE(indicator->Active());
    pool->Release(engine::Ref<WorldComponent>(service));  // nothing reserved: nothing happens
}

TEST_F(IndicatorsTest, TheGroundArrowPointsTheWayOnOnceThePlayerStopsShooting) {
    auto aura = engine::Instantiate(*engine::Content::LoadTemplate("templates/presentation/directions"));
    auto directions = aura->GetComponent<DirectionsAura>();
    ASSERT_TRUE(directions);
    Step();
    // The arrow waits for a spell without shooting. It is still off after another half second and
    // on after one second more, so the wait ends between those two points.
    EXPECT_FALSE(directions->IsActive(DirectionsAura::NEXT))
        << "just arrived: he has not been idle long enough";
    Run(0.5f);
    EXPECT_FALSE(directions->indicators[DirectionsAura::NEXT]->Enabled());
    Run(1);
    ASSERT_TRUE(directions->IsActive(DirectionsAura::NEXT));
    EXPECT_GT(directions->Alpha(DirectionsAura::NEXT), 0.5f);
    EXPECT_NEAR(aura->WorldPosition().y, martin->GroundPosition().y + 0.2f, 1e-3f);
    // The arrow's tip, seen from above, lies toward the target, and the arrow lies on that side.
    const glm::vec3 target = directions->Target(DirectionsAura::NEXT);
    const auto arrow = directions->indicators[DirectionsAura::NEXT]->GetNode();
    glm::vec3 tip = arrow->WorldRotation() * glm::vec3(0, -1, 0);  // its picture points down
    tip.y = 0;
    glm::vec3 way = target - aura->WorldPosition();
    // Heights are left out of all three directions, since the aura floats 0.2 above the ground and
    // the difference would tilt them.
    way.y = 0;
    // A target almost underfoot has no usable direction, and normalizing a vector of length zero
    // gives no valid numbers.
    ASSERT_GT(glm::length(way), 0.1f);
    // A dot product above 0.99 allows about 8 degrees between the two directions.
    EXPECT_GT(glm::dot(glm::normalize(tip), glm::normalize(way)), 0.99f);
    const glm::vec2 middle = arrow->GetComponent<engine::RectTransform>()->Rect().Center();
    // The picture need not be centred on its node, so the middle of its rectangle is carried into
    // the world. The last component of 1 makes the matrix apply the node's position as well as its
    // rotation.
    glm::vec3 place = glm::vec3(arrow->WorldMatrix() * glm::vec4(middle, 0, 1)) - aura->WorldPosition();
    place.y = 0;
    EXPECT_GT(glm::dot(glm::normalize(place), glm::normalize(way)), 0.99f);
    EXPECT_FALSE(directions->IsActive(DirectionsAura::BEHIND));
    EXPECT_FALSE(directions->IsActive(DirectionsAura::BASE));
    EXPECT_FALSE(directions->indicators[DirectionsAura::BEHIND]->Enabled());
}

}  // namespace
}  // namespace game::player_test
