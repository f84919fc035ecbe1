// Colliders, triggers, characters and falling bodies on nodes, run by the application's frame.
#include "engine/physics/character_controller.h"
#include "engine/physics/falling_body.h"
#include "engine/physics/physics.h"
#include "engine/physics/world.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>

using namespace engine;

namespace {

// The fixed step handed to the application, so a count of frames is a known length of game time:
// 600 frames are 10 seconds.
constexpr double frameSeconds = 1.0 / 60;

/// Writes down what its node hears from trigger volumes.
class Ear : public Component, public TriggerListener {
public:
    // The exact sequence in one list, so that a test sees order, repeats and missing calls at
    // once. Names are read from the other collider's owner during the call, so that node must
    // still exist when the call is made, even for an exit caused by its destruction.
    std::vector<std::string> heard;
    std::function<void(Collider&)> onEnter;

    void OnTriggerEnter(Collider& other) override {
        heard.push_back("enter " + other.Owner().name);
        // Runs after the entry is written down, so a hook that throws or destroys something still
        // leaves its "enter" in the list.
        if (onEnter) onEnter(other);
    }
    void OnTriggerExit(Collider& other) override { heard.push_back("exit " + other.Owner().name); }
};

using Heard = std::vector<std::string>;

struct Stage {
    Application app;
    // Must stay below app: members are initialised in the order they are declared, and this one
    // asks the application for its scene.
    Scene& scene = app.ActiveScene();

    Ref<Node> Place(const std::string& name, glm::vec3 position) {
        auto node = scene.CreateNode(name);
        node->SetLocalPosition(position);
        return node;
    }
    /// A character standing at `feet`.
    Ref<CharacterController> Actor(const std::string& name, glm::vec3 feet) {
        // The node sits at the middle of the capsule, 1 above the feet for the default height of
        // 2. Positions set on an actor's node later therefore use y = 1 for standing on the
        // ground.
        auto controller = Place(name, feet + glm::vec3(0, 1, 0))->AddComponent<CharacterController>();
        return controller;
    }
    // A box that reports what overlaps it and blocks nobody. The default size of 2 reaches 1 to
    // each side of the centre.
    Ref<BoxCollider> Volume(const std::string& name, glm::vec3 center, glm::vec3 size = glm::vec3(2)) {
        auto box = Place(name, center)->AddComponent<BoxCollider>();
        box->SetSize(size);
        box->SetTrigger(true);
        return box;
    }
    void Run(int frames = 1) {
        for (int i = 0; i < frames; ++i)
            app.Step(frameSeconds);
    }
};

}  // namespace

TEST(Colliders, FollowTheirNodesPoseAndScale) {
    Stage stage;
    auto parent = stage.Place("cart", {0, 0, 10});
    auto child = parent->AddChild("crate");
    auto box = child->AddComponent<BoxCollider>();
    // The crate's box is 1 wide by default, so its near face is half a unit before the node at z =
    // 10.
    auto hit = Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->collider, box);
    EXPECT_FLOAT_EQ(hit->distance, 9.5f);

    parent->SetLocalPosition({0, 0, 20});
    // Queries use the poses of the last sync, so a node moved in between is still found at its old
    // place.
    EXPECT_FLOAT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50)->distance, 9.5f) << "until the frame syncs";
    stage.Run();
    EXPECT_FLOAT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50)->distance, 19.5f) << "a parent's move counts";

    // The box is now 4 deep and reaches 2 towards the ray: 20 - 2 = 18. Syncing by hand has the
    // same effect on queries as the frame, without running one.
    child->SetLocalScale({1, 1, 4});
    Physics::SyncTransforms();
    EXPECT_FLOAT_EQ(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50)->distance, 18);

    auto ball = stage.Place("ball", {5, 0, 0})->AddComponent<SphereCollider>();
    // A sphere cannot be stretched, so the largest of the three factors counts: 0.5 * 3 = 1.5.
    ball->Owner().SetLocalScale({1, 3, 2});
    auto pole = stage.Place("pole", {-5, 0, 0})->AddComponent<CapsuleCollider>();
    // Direction 0 lays the capsule along x, so the x factor stretches its height from 2 to 4. The
    // other two factors are 1 and leave the radius at 0.5, which gives 4 / 2 - 0.5 = 1.5.
    pole->SetDirection(0);
    pole->Owner().SetLocalScale({2, 1, 1});
    Physics::SyncTransforms();
    EXPECT_FLOAT_EQ(ball->Shape().radius, 1.5f) << "the largest scale";
    EXPECT_FLOAT_EQ(pole->Shape().halfSegment, 1.5f) << "height 4 along x, less the radius";
    EXPECT_NEAR(pole->Shape().axis.x, 1, 1e-6f);
    // A ray that passes beyond the small ball's reach finds the grown one.
    auto past = Physics::Raycast({6, 0, -10}, {0, 0, 1}, 50);
    ASSERT_TRUE(past);
    EXPECT_EQ(past->collider, ball);
    // The ray runs 1 beside the centre, where a ball of radius 1.5 is sqrt(2.25 - 1) deep on
    // either side. At its unscaled radius of 0.5 the ray would miss it.
    EXPECT_NEAR(past->distance, 10 - std::sqrt(1.25f), 1e-4f);

    // Switching a collider or a node above it on or off takes effect at once; no sync stands
    // between these calls and the rays.
    box->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50)) << "a disabled collider is gone";
    box->SetEnabled(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50));
    parent->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 50)) << "and so is one on an inactive node";
}

TEST(Colliders, EachApplicationHasAWorldOfItsOwn) {
    auto wall = [](Application& app) {
        return app.ActiveScene().CreateNode("wall")->AddComponent<BoxCollider>();
    };
    // In one place, so that the next application stands exactly where the last one stood.
    std::optional<Application> app;
    app.emplace();
    wall(*app);
    // The current world follows the application that was started last and is still alive, so the
    // same call gives different worlds as applications come and go.
    EXPECT_EQ(PhysicsWorld::Current().BodyCount(), 1u);
    {
        Application inner;
        EXPECT_EQ(PhysicsWorld::Current().BodyCount(), 0u) << "an application started inside another";
        wall(inner);
        wall(inner);
        EXPECT_EQ(PhysicsWorld::Current().BodyCount(), 2u);
    }
    EXPECT_EQ(PhysicsWorld::Current().BodyCount(), 1u) << "the outer one's world again";
    // The old application is destroyed before the next one is built in the same storage, so a
    // world remembered by the application's address alone would be mistaken for the new one's.
    app.reset();
    app.emplace();
    EXPECT_EQ(PhysicsWorld::Current().BodyCount(), 0u) << "a new application, a new world";
    wall(*app);
    // A ray finds the new wall in the new world: 5 less half the box.
    EXPECT_EQ(Physics::Raycast({0, 0, -5}, {0, 0, 1}, 10)->distance, 4.5f);
}

TEST(Colliders, LayersComeFromTheGameByName) {
    Stage stage;
    PhysicsLayers::Define(8, "ActorLayer");
    PhysicsLayers::Define(9, "GroundLayer");
    EXPECT_EQ(PhysicsLayers::NameToLayer("ActorLayer"), 8);
    EXPECT_EQ(PhysicsLayers::NameToLayer("Nowhere"), -1);
    EXPECT_EQ(PhysicsLayers::LayerToName(9), "GroundLayer");
    // A name nobody defined adds no bit to the mask instead of failing, although looking it up
    // alone gives -1.
    EXPECT_EQ(PhysicsLayers::GetMask({"Default", "GroundLayer", "Nowhere"}), (1u << 0) | (1u << 9));
    EXPECT_THROW(PhysicsLayers::Define(10, "ActorLayer"), Error) << "one name, one layer";
    // Layers are bits of a 32-bit mask, so 31 is the last valid number.
    EXPECT_THROW(PhysicsLayers::Define(32, "Far"), IndexError);

    auto wall = stage.Place("wall", {0, 0, 5})->AddComponent<BoxCollider>();
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, PhysicsLayers::GetMask({"Default"})));
    // The node's layer is a plain field; the collider's body takes it over in the next frame,
    // which is why a run comes before the rays.
    wall->Owner().layer = 9;
    stage.Run();
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, PhysicsLayers::GetMask({"Default"})));
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 10, PhysicsLayers::GetMask({"GroundLayer"})));
    wall->Owner().layer = 40;
    {
        // A layer out of range does not stop the frame: it is logged, here once for the one frame
        // run. The guard has to exist before that frame.
        test::ExpectLoggedError bad("no collision layer 40");
        stage.Run();
        EXPECT_EQ(bad.Count(), 1);
    }
}

TEST(Triggers, ReportEnteringAndLeavingExactlyOnceToBothSides) {
    Stage stage;
    auto gate = stage.Volume("gate", {0, 1, 5});
    auto gateEar = gate->Owner().AddComponent<Ear>();
    auto hero = stage.Actor("hero", {0, 0, 0});
    auto heroEar = hero->Owner().AddComponent<Ear>();
    int raised = 0;
    auto counted = gate->onTriggerEnter.Subscribe([&](Collider&) { ++raised; });
    // The hero walks from z = 0 to 10. The gate spans 4 to 6 and the hero's radius is 0.5, so they
    // overlap from about 3.5 to 6.5, some 30 frames in which nothing may be repeated.
    for (int frame = 0; frame < 100; ++frame) {
        hero->Move({0, 0, 0.1f});
        stage.Run();
    }
    EXPECT_EQ(gateEar->heard, (Heard{"enter hero", "exit hero"}));
    EXPECT_EQ(heroEar->heard, (Heard{"enter gate", "exit gate"}));
    EXPECT_EQ(raised, 1);
}

TEST(Triggers, AlsoReportWhenTheVolumeComesOrGoesAroundARestingActor) {
    Stage stage;
    auto hero = stage.Actor("hero", {0, 0, 0});
    auto ear = hero->Owner().AddComponent<Ear>();
    stage.Run();

    // The hero never moves in this test: every entry and exit comes from what happens to the
    // volume.
    auto created = stage.Volume("created", {0, 1, 0});
    stage.Run(3);
    EXPECT_EQ(ear->heard, (Heard{"enter created"})) << "created around it";

    // Leaving is told within the call that disables the volume, while the entry after enabling is
    // looked for once frames have run.
    created->SetEnabled(false);
    EXPECT_EQ(ear->heard, (Heard{"enter created", "exit created"})) << "disabled around it, at once";
    created->SetEnabled(true);
    stage.Run(2);
    EXPECT_EQ(ear->heard.back(), "enter created") << "enabled around it";

    // The first volume stays enabled around the hero from here on. It must not be reported again
    // while the second one comes and goes.
    ear->heard.clear();
    auto moved = stage.Volume("moved", {20, 1, 0});
    stage.Run();
    moved->Owner().SetLocalPosition({0, 1, 0.5f});
    stage.Run(2);
    moved->Owner().SetLocalPosition({20, 1, 0});
    stage.Run(2);
    EXPECT_EQ(ear->heard, (Heard{"enter moved", "exit moved"})) << "moved onto it and away";

    ear->heard.clear();
    created->Owner().SetActive(false);
    EXPECT_EQ(ear->heard, (Heard{"exit created"})) << "its node deactivated";
}

TEST(Triggers, AlsoReportLeavingWhenOneOfThePairIsDestroyed) {
    Stage stage;
    auto gate = stage.Volume("gate", {0, 1, 0});
    auto gateEar = gate->Owner().AddComponent<Ear>();
    auto doomed = stage.Actor("doomed", {0, 0, 0});
    // Stands about 0.7 from the other actor, so the two capsules overlap. Neither is a trigger, so
    // they hear nothing of each other, and without a call to Move nothing parts them.
    auto survivor = stage.Actor("survivor", {0.5f, 0, 0.5f});
    auto survivorEar = survivor->Owner().AddComponent<Ear>();
    stage.Run();
    ASSERT_EQ(gateEar->heard, (Heard{"enter doomed", "enter survivor"})) << "in the order they were added";

    // The exit has to reach the gate while the doomed node's name can still be read, since the
    // listener writes it down.
    Destroy(doomed->GetNode());
    stage.Run(3);
    EXPECT_EQ(gateEar->heard, (Heard{"enter doomed", "enter survivor", "exit doomed"}));

    // The other way round: now the volume goes and the actor hears of it. The one already
    // destroyed gets no second exit.
    Destroy(gate->GetNode());
    stage.Run(3);
    EXPECT_EQ(survivorEar->heard, (Heard{"enter gate", "exit gate"}));
}

TEST(Triggers, AHandlerMayDestroyOrMoveWhatItHears) {
    Stage stage;
    auto pit = stage.Volume("pit", {0, 1, 0}, glm::vec3(4));
    auto ear = pit->Owner().AddComponent<Ear>();
    stage.Actor("first", {-0.5f, 0, 0});
    auto second = stage.Actor("second", {0.5f, 0, 0});
    // Both actors enter in the same frame, and the handler for the first undoes the second's entry
    // before it has been told. Moving, syncing and disabling it leaves that pending report
    // pointing at a pair that no longer overlaps.
    ear->onEnter = [&](Collider& other) {
        if (other.Owner().name == "first") {
            Destroy(other.GetNode());
            second->Owner().SetLocalPosition({30, 1, 0});
            second->Sync();
            second->SetEnabled(false);
        }
    };
    stage.Run(3);
    // The exit must be dropped together with the entry: the pit may not hear "exit second" without
    // having heard it enter.
    EXPECT_EQ(ear->heard, (Heard{"enter first", "exit first"}))
        << "second's entry was undone before its turn, so it is not told";
}

TEST(Triggers, ASideHearsOfLeavingOnlyAfterHearingOfTheEntry) {
    Stage stage;
    auto gate = stage.Volume("gate", {0, 1, 0});
    auto gateEar = gate->Owner().AddComponent<Ear>();
    auto hero = stage.Actor("hero", {0, 0, 0});
    auto heroEar = hero->Owner().AddComponent<Ear>();
    // The volume's side is told first, so it closes before the hero's turn comes. The gate has
    // heard the entry and gets its exit; the hero has heard neither and gets none.
    gateEar->onEnter = [&](Collider&) { gate->SetEnabled(false); };  // the gate closes as it is reached
    stage.Run(2);
    EXPECT_EQ(gateEar->heard, (Heard{"enter hero", "exit hero"}));
    EXPECT_TRUE(heroEar->heard.empty()) << "the hero never heard of the gate";

    // The gate is disabled by now, so only the trap can still reach the hero's list.
    auto trap = stage.Volume("trap", {0, 1, 0});
    auto trapEar = trap->Owner().AddComponent<Ear>();
    trapEar->onEnter = [](Collider&) { throw Error("the trap jammed"); };
    test::ExpectLoggedError jammed("the trap jammed");
    stage.Run(2);
    // Two frames but one error: an entry whose handler threw counts as told and is not tried
    // again.
    EXPECT_EQ(jammed.Count(), 1);
    EXPECT_EQ(heroEar->heard, (Heard{"enter trap"})) << "a handler that throws stops no one else";
}

TEST(CharacterController, MovesItsNodeAndReportsWhatItHit) {
    Stage stage;
    auto wall = stage.Place("wall", {0, 1, 3})->AddComponent<BoxCollider>();
    wall->SetSize({20, 2, 1});
    auto hero = stage.Actor("hero", {0, 0, 0});
    std::vector<ControllerHit> hits;
    auto listening = hero->onColliderHit.Subscribe([&](const ControllerHit& hit) { hits.push_back(hit); });
    stage.Run();
    // The wall's face is at z = 2.5. The sideways 2 is kept in full, while the forward 5 is cut to
    // 2.5 less the radius and the skin.
    CollisionFlags flags = hero->Move({2, 0, 5});
    EXPECT_EQ(flags, CollisionFlags::Sides);
    // The flags of the last move stay readable after it.
    EXPECT_EQ(hero->Flags(), CollisionFlags::Sides);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].collider, wall);
    glm::vec3 at = hero->Owner().WorldPosition();
    EXPECT_NEAR(at.x, 2, 1e-4f);
    EXPECT_NEAR(at.z, 2.5f - 0.5f - hero->SkinWidth(), 1e-4f);

    hero->SetEnabled(false);
    // Returns before anything is swept: no flags, and the node's position stays exactly equal.
    EXPECT_EQ(hero->Move({0, 0, -5}), CollisionFlags::None);
    EXPECT_EQ(hero->Owner().WorldPosition(), at) << "a disabled controller stays";
    hero->SetEnabled(true);

    hero->Owner().SetLocalPosition({0, 1, -10});  // a teleport: the next move starts from there
    hero->Move({0, 0, 1});
    EXPECT_NEAR(hero->Owner().WorldPosition().z, -9, 1e-4f);

    auto big = stage.Actor("big", {-5, 0, 0});
    // The wider of the horizontal factors scales the radius, 0.5 * 2 = 1, and the vertical one the
    // height, 2 * 1.5 = 3. What remains for the half segment is 3 / 2 - 1 = 0.5.
    big->Owner().SetLocalScale({2, 1.5f, 2});
    big->Sync();
    EXPECT_FLOAT_EQ(big->Shape().radius, 1) << "a scaled actor has a scaled capsule";
    EXPECT_FLOAT_EQ(big->Shape().halfSegment, 0.5f);

    // The wall is 20 wide and so still in the way at x = 5.
    auto ghost = stage.Actor("ghost", {5, 0, 0});
    ghost->SetRadius(0);
    EXPECT_EQ(ghost->Move({0, 0, 10}), CollisionFlags::Sides) << "radius 0 is still stopped";
    // Bad values are refused by throwing, not clamped: a negative radius here, a displacement that
    // is no number below.
    EXPECT_THROW(ghost->SetRadius(-1), Error);
    EXPECT_THROW(ghost->Move({0, std::numeric_limits<float>::quiet_NaN(), 0}), Error);
}

TEST(FallingBody, TakesAnImpulseBouncesAndFallsAsleep) {
    Stage stage;
    auto floor = stage.Place("floor", {0, -0.5f, 0})->AddComponent<BoxCollider>();
    floor->SetSize({40, 1, 40});
    // The sphere's default radius is 0.5, so the barrel starts out resting on the floor, whose top
    // is at y = 0.
    auto node = stage.Place("barrel", {0, 0.5f, 0});
    node->AddComponent<SphereCollider>();
    auto body = node->AddComponent<FallingBody>();
    body->AddImpulse({2, 4, 0});
    float highest = 0;
    bool cameDown = false, bouncedUp = false;
    int frames = 0;
    for (; frames < 600 && !body->IsSleeping(); ++frames) {
        // Read before the frame, to catch the bounce: a frame that begins with falling faster than
        // 1 and ends with rising must have hit the floor.
        float before = body->Velocity().y;
        stage.Run();
        highest = std::max(highest, node->WorldPosition().y);
        if (before < -1 && body->Velocity().y > 0) bouncedUp = true;
        if (node->WorldPosition().y < 0.6f) cameDown = true;
        ASSERT_GE(node->WorldPosition().y, 0.5f - 1e-3f);
    }
    EXPECT_GT(highest, 1.2f);
    EXPECT_TRUE(cameDown);
    EXPECT_TRUE(bouncedUp);
    EXPECT_TRUE(body->IsSleeping());
    EXPECT_GT(node->WorldPosition().x, 1) << "carried sideways by the impulse";
    glm::vec3 rest = node->WorldPosition();
    stage.Run(10);
    // Compared without tolerance: a sleeping body may not drift, not even slightly, over ten
    // frames.
    EXPECT_EQ(node->WorldPosition(), rest);
    body->AddImpulse({0, 3, 0});
    // It wakes inside the call itself; no frame has run yet.
    EXPECT_FALSE(body->IsSleeping()) << "an impulse wakes it";
    stage.Run();
    EXPECT_GT(node->WorldPosition().y, rest.y);
}

TEST(FallingBody, TriggersHearAFallingBody) {
    Stage stage;
    auto floor = stage.Place("floor", {0, -0.5f, 0})->AddComponent<BoxCollider>();
    floor->SetSize({40, 1, 40});
    // The zone spans y = 0 to 2, so a ball of radius 0.25 enters when its centre falls to 2.25. No
    // exit is expected, so a rebound must not carry it back above that.
    auto zone = stage.Volume("zone", {0, 1, 0}, {4, 2, 4});
    auto ear = zone->Owner().AddComponent<Ear>();
    auto node = stage.Place("loot", {0, 6, 0});
    node->AddComponent<SphereCollider>()->SetRadius(0.25f);
    node->AddComponent<FallingBody>();
    auto late = stage.Place("late", {1, 6, 0});
    // The order of adding may not matter: a falling body has to work with a collider that joins
    // its node afterwards.
    late->AddComponent<FallingBody>();  // before its collider
    late->AddComponent<SphereCollider>()->SetRadius(0.25f);
    stage.Run(120);
    EXPECT_EQ(ear->heard, (Heard{"enter loot", "enter late"}));
}
