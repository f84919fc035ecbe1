// Interface particles: a ring that streams from an area or fires bursts, born only at a mask's
// points when one is set; and the sprites of a reveal, which shake, fly out and hide.
#include "ui/widgets/confetti.h"

#include "engine/base/log.h"
#include "engine/gui/ui_fixture.h"
#include "engine/physics/falling_body.h"
#include "engine/scene/spinner.h"
#include "engine/scene/time.h"
#include "support/log_guard.h"
#include "ui/dynamic_ui.h"
#include "ui/widgets/visual_helpers.h"

#include <glm/gtc/quaternion.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using game::Confetti;

// Sets up one emitter by hand for the tests below. Make fills its fields while the node is
// inactive and then wakes it, and Tick moves it on by calling its update directly. None of the
// tests using this fixture step the application, so time passes for the particles only as a test
// orders it. Error lines logged meanwhile collect in `errors`.
struct ConfettiFixture : test::UiFixture {
    engine::Ref<engine::Node> box;
    engine::Ref<Confetti> confetti;
    std::vector<std::string> errors;
    // The callback writes into `errors` through `this`. Members are destroyed in reverse order, so
    // the listener, declared last, goes before the vector it appends to.
    engine::Log::Listening listening =
        engine::Log::Listen([this](engine::LogLevel level, std::string_view line) {
            if (level == engine::LogLevel::Error) errors.emplace_back(line);
        });

    /// An emitter set up by `setup` before it first runs, standing still on its own.
    template <typename F>
    void Make(F setup) {
        box = Box(safe, "confetti", {0, 0}, {200, 200});
        box->SetActive(false);
        confetti = box->AddComponent<Confetti>();
        // With emission off, a particle is born only when a test fires or switches emission on.
        // The lifetime of 1000 s far outlasts the longest run here (800 ticks, 40 s), so Alive()
        // can serve as a count of births.
        confetti->emissionEnabled = false;
        confetti->initalSpeed = 0;
        confetti->maxLifetime = 1000;
        confetti->emissionArea = {100, 100};
        // Runs after the defaults above, so a test can override any of them, and before the node
        // wakes, so a mask set here is in place when the emitter first reads it.
        setup(*confetti);
        box->SetActive(true);
    }
    /// One emission tick of 0.05 s.
    void Tick(int ticks = 1) {
        for (int i = 0; i < ticks; ++i)
            confetti->InternalUpdate(0.05f, 0.05f, true);
    }
};

// The bytes are the grid's width and height, then one triple per point: column, row and value. The
// path matters too: the refusal messages quote it.
std::shared_ptr<game::BinaryData> Mask(std::vector<int> bytes) {
    auto data = std::make_shared<game::BinaryData>();
    data->contentPath = "data/masks/test";
    data->bytes = std::move(bytes);
    return data;
}

TEST(Confetti, MaskBearsParticlesOnlyAtItsPointsAtItsShareOfTicks) {
    // A 10 x 10 grid with 25 points down its diagonal band.
    std::vector<int> bytes{10, 10};
    std::vector<std::pair<int, int>> points;
    // k = 0 to 9 gives (0,0) to (9,9), k = 10 to 19 the cells one row further, wrapping at (9,0),
    // and k = 20 to 24 gives (0,2) to (4,6): 25 different cells out of 100.
    for (int k = 0; k < 25; ++k) {
        points.emplace_back(k % 10, (k % 10 + k / 10) % 10);
        bytes.insert(bytes.end(), {points.back().first, points.back().second, 255});
    }
    ConfettiFixture f;
    f.Make([&](Confetti& c) {
        c.maxParticles = 2000;
        c.emissionInterval = 0.05f;
        c.emissionVariation = 0;
        c.initialMask = Mask(bytes);
    });
    ASSERT_TRUE(f.confetti->UsingMask());
    f.confetti->emissionEnabled = true;
    // One birth is due per tick, and a quarter of the grid bears particles, so about 200 of the
    // 800 ticks should yield one. The bounds leave 50 either way to chance, and the ring of 2000
    // never fills.
    f.Tick(800);
    const int born = f.confetti->Alive();
    EXPECT_GT(born, 150);
    EXPECT_LT(born, 250);
    for (const auto& particle : f.confetti->Particles()) {
        if (!particle.alive) continue;
        // Turns a position back into its cell. The area is 100 wide around zero, so x = -35 gives
        // (-0.35 + 0.5) * 10 = 1.5, column 1. Rows count from the top, so y = 35 is row 1.
        const int x = static_cast<int>(std::floor((particle.position.x / 100 + 0.5f) * 10));
        const int y = static_cast<int>(std::floor((0.5f - particle.position.y / 100) * 10));
        EXPECT_NE(std::find(points.begin(), points.end(), std::make_pair(x, y)), points.end())
            << x << "," << y;
    }
}

// The first mask has four values after its size, which is no whole number of triples. The other
// two name a column or row beyond 0 to 3. In the second, the valid first point does not save the
// mask: one bad point refuses it all.
TEST(Confetti, RefusedMaskLogsItsFaultAndLeavesTheWholeArea) {
    struct Case {
        std::vector<int> bytes;
        std::string error;
    } cases[] = {
        {{4, 4, 1, 1, 200, 2}, "Invalid size for Confetti binary mask (data/masks/test)"},
        {{4, 4, 1, 1, 200, 4, 2, 100},
         "Coordinate out of bounds (4, 2) for Confetti binary mask (data/masks/test)"},
        {{4, 4, 1, 7, 10}, "Coordinate out of bounds (1, 7) for Confetti binary mask (data/masks/test)"},
    };
    for (const auto& c : cases) {
        // Stands before the fixture so that it is already listening when Make wakes the emitter
        // and the mask is refused.
        test::ExpectLoggedError expected(c.error);
        ConfettiFixture f;
        f.Make([&](Confetti& confetti) {
            confetti.emissionVariation = 0;
            confetti.initialMask = Mask(c.bytes);
        });
        EXPECT_FALSE(f.confetti->UsingMask());
        EXPECT_NE(std::find(f.errors.begin(), f.errors.end(), c.error), f.errors.end()) << c.error;
        EXPECT_EQ(expected.Count(), 1);
        f.confetti->emissionEnabled = true;
        f.Tick(40);
        EXPECT_GE(f.confetti->Alive(), 39) << "every tick bears a particle without a mask";
    }
}

TEST(Confetti, BurstFillsOnlyFreeSlotsAndSwitchesItselfOn) {
    ConfettiFixture f;
    // Nothing is overridden, so the counts below rest on the default ring of 100 slots: 95 fill, 5
    // of the next 10 fit, and then none.
    f.Make([](Confetti&) {});
    EXPECT_EQ(f.confetti->EmitParticles(95, 0), 95);
    f.confetti->SetEnabled(false);
    EXPECT_EQ(f.confetti->EmitParticles(10, 0), 5);
    EXPECT_TRUE(f.confetti->Enabled());
    EXPECT_EQ(f.confetti->EmitParticles(10, 0), 0);
    EXPECT_EQ(f.confetti->EmitParticles(0, 0), 0);
    EXPECT_EQ(f.confetti->Alive(), 100);
}

TEST(Confetti, EmptyRingFiresNothing) {
    ConfettiFixture f;
    // Both ways of being born, the burst and the timed restart, have to cope with a ring that has
    // no slot to offer.
    f.Make([](Confetti& c) { c.maxParticles = 0; });
    EXPECT_EQ(f.confetti->EmitParticles(5, 0), 0);
    f.confetti->RestartEmission(5, true);
    f.Tick(20);
    EXPECT_EQ(f.confetti->Alive(), 0);
}

TEST(Confetti, FiniteRestartBearsItsCountAndSwitchesOffWhenTheLastDies) {
    ConfettiFixture f;
    f.Make([](Confetti& c) {
        // Twenty births 0.01 s apart take 0.2 s, about 12 frames, while a life of 0.5 s takes 30.
        // All are therefore born before the first dies, and more than one can be born in a frame.
        c.maxLifetime = 0.5f;
        c.lifetimeVariation = 0;
        c.emissionInterval = 0.01f;
    });
    f.confetti->EmitParticles(3, 0);
    f.confetti->RestartEmission(20, true);
    EXPECT_EQ(f.confetti->Alive(), 0) << "clearing kills what lived";
    int born = 0, before = 0;
    // The emitter ends the loop by switching itself off; the cap of 200 frames keeps a failure
    // from running for ever.
    for (int frame = 0; frame < 200 && f.confetti->Enabled(); ++frame) {
        f.confetti->InternalUpdate(1 / 60.0f, 1 / 60.0f, true);
        const int now = f.confetti->Alive();
        // A particle lives 30 frames; none dies in the first 20, so births show as growth.
        if (frame < 25) born += std::max(0, now - before);
        before = now;
    }
    EXPECT_EQ(born, 20);
    EXPECT_EQ(f.confetti->Alive(), 0);
    EXPECT_FALSE(f.confetti->Enabled());
}

TEST(Confetti, MidpointWeightGathersDirectionsToTheMiddleOfTheRange) {
    const auto middleShare = [](float weight) {
        ConfettiFixture f;
        f.Make([&](Confetti& c) {
            // The burst below fills all 2000 slots, so the count needs no check for dead ones.
            c.maxParticles = 2000;
            c.initalSpeed = 10;
            c.speedVariation = 0;
            c.angleRangeStart = 0;
            c.angleRangeEnd = 180;
            c.angleMidpointWeight = weight;
        });
        f.confetti->EmitParticles(2000, 0);
        int middle = 0;
        for (const auto& particle : f.confetti->Particles()) {
            const float degrees = glm::degrees(std::atan2(particle.velocity.y, particle.velocity.x));
            // The window from 67.5 to 112.5 degrees is 45 of the 180, a quarter of the range. Even
            // spreading puts 0.25 of the particles there; full weight doubles that to 0.5.
            if (std::abs(degrees - 90) < 22.5f) ++middle;
        }
        return middle / 2000.0f;
    };
    EXPECT_NEAR(middleShare(0), 0.25f, 0.05f);
    EXPECT_NEAR(middleShare(1), 0.5f, 0.05f);
}

TEST(Confetti, QuadFollowsSizeAngleAndAspect) {
    ConfettiFixture f;
    f.Make([](Confetti& c) {
        c.maxSize = 10;
        c.sizeVariation = 0;
        c.maxSpin = 0;
        c.initialAngle = 0;
        // An area without extent leaves the birth place no room to vary: it is exactly the centre,
        // (30, -20).
        c.emissionArea = {0, 0};
        c.emissionCenter = {30, -20};
    });
    f.confetti->EmitParticles(1, 0);
    f.confetti->InternalUpdate(0, 0, true);
    const auto corners = f.confetti->Corners(0);
    const glm::vec2 at{30, -20};
    for (const auto& corner : corners)
        EXPECT_NEAR(glm::length(corner - at), 10, 1e-3f);
    // The size is the distance from the middle to a corner, not the length of a side: size 10
    // makes a diagonal of 20. Corners 0 and 2 face each other, as do 1 and 3, so each pair
    // averages to the centre.
    EXPECT_NEAR(corners[0].x, at.x + 10 * std::cos(Confetti::EIGHT_ANGLE), 1e-3f);
    EXPECT_NEAR((corners[0] + corners[2]).x / 2, at.x, 1e-3f);
    EXPECT_NEAR((corners[1] + corners[3]).y / 2, at.y, 1e-3f);
    // A dead slot's quad shrinks to the origin.
    for (const auto& corner : f.confetti->Corners(1))
        EXPECT_EQ(corner, glm::vec2(0));
}

TEST(SpriteParticle, ShakesThenFliesOutwardAndHides) {
    test::UiFixture ui;
    // The time scale is shared by the whole process, so it is set here rather than taken as
    // another test left it.
    engine::Time::SetScale(1);
    const auto make = [&](glm::vec2 at) {
        auto node = ui.Box(ui.safe, "sprite", at, {40, 40});
        node->AddComponent<engine::CanvasGroup>();
        auto dynamic = node->AddComponent<game::DynamicUI>();
        auto shaker = node->AddComponent<game::Shaker>();
        // Switched off first, so that finding it enabled later proves the animation started it.
        shaker->SetEnabled(false);
        auto sprite = node->AddComponent<game::SpriteParticle>();
        sprite->spriteRect = node->GetComponent<engine::RectTransform>();
        sprite->UI = dynamic;
        sprite->shaker = shaker;
        sprite->animationTime = 0.5f;
        sprite->angleSpeed = 90;
        return sprite;
    };
    auto centred = make({0, 0});
    auto right = make({100, 0});
    game::SpriteParticleManager manager;
    manager.spriteParticles = {centred, right};
    manager.force = 50;
    manager.AnimateForce();

    // The force points from the middle to the sprite, with 0.001 standing in for a component of
    // zero. The sprite at (100, 0) gets (50, 0.001); the one in the middle gets 0.001 both ways.
    EXPECT_EQ(centred->StartingForce(), glm::vec2(0.001f, 0.001f));
    EXPECT_EQ(right->StartingForce(), glm::vec2(50, 0.001f));
    EXPECT_TRUE(right->shaker->Enabled());
    ui.Step(12);  // 0.2 s: still shaking where it stood
    EXPECT_TRUE(right->shaker->Enabled());
    EXPECT_NEAR(glm::distance(right->spriteRect->anchoredPosition, glm::vec2(100, 0)), 0, 1.5f);
    ui.Step(18);  // past 0.4 s: flying out
    EXPECT_FALSE(right->shaker->Enabled());
    ui.Step(12);
    EXPECT_GT(right->spriteRect->anchoredPosition.x, 105);
    EXPECT_FALSE(right->UI->IsHidden());
    ui.Step(60);
    EXPECT_TRUE(right->UI->IsHidden());
    right->OnFullyHidden();
    EXPECT_FALSE(right->Animating());
    EXPECT_EQ(right->Phase(), 0);
}

TEST(VisualHelpers, ShakerStaysWithinItsOffsetAndHoldsWhenStopped) {
    test::UiFixture ui;
    auto node = ui.Box(ui.safe, "shaken", {50, 50}, {10, 10});
    auto shaker = node->AddComponent<game::Shaker>();
    shaker->positionOffset = {4, 3, 0};
    const auto rect = node->GetComponent<engine::RectTransform>();
    // Without this a shaker that never moved would pass the bounds below.
    bool moved = false;
    for (int i = 0; i < 60; ++i) {
        ui.Step();
        const glm::vec2 off = rect->anchoredPosition - glm::vec2(50, 50);
        EXPECT_LE(std::abs(off.x), 4.001f);
        EXPECT_LE(std::abs(off.y), 3.001f);
        moved = moved || glm::length(off) > 0.1f;
    }
    EXPECT_TRUE(moved);
    shaker->Animate = false;
    const glm::vec2 held = rect->anchoredPosition;
    ui.Step(10);
    EXPECT_EQ(rect->anchoredPosition, held);
}

TEST(VisualHelpers, RotationFixerKeepsFacingUnderASpinningParent) {
    test::UiFixture ui;
    auto parent = ui.app.ActiveScene().CreateNode("parent");
    auto spinner = parent->AddComponent<engine::Spinner>();
    spinner->speed = 90;
    auto child = parent->AddChild("child");
    child->AddComponent<game::RotationFixer>();
    ui.Step(30);
    // At 90 degrees a second the parent has turned about 45 degrees, 0.79 radians, by now. This
    // makes sure there was a turn for the child to resist.
    EXPECT_GT(std::abs(glm::angle(parent->WorldRotation())), 0.5f);
    const glm::quat facing = child->WorldRotation();
    // A quaternion and its negative are the same rotation, so the dot product is compared without
    // its sign.
    EXPECT_NEAR(std::abs(glm::dot(facing, glm::quat(1, 0, 0, 0))), 1, 1e-4f);
}

TEST(VisualHelpers, DespawnerTakesARestingBodyASecondLater) {
    test::UiFixture ui;
    auto node = ui.app.ActiveScene().CreateNode("crate");
    auto body = node->AddComponent<engine::FallingBody>();
    auto despawner = node->AddComponent<game::AutoDespawner>();
    // The crate is gone after about 95 steps, 1.6 s, well short of the 5 s. It is the second
    // number, one second at rest, that removes it: 55 steps after Sleep it still stands, 65 steps
    // after it does not.
    despawner->ResetTo(5, 1);
    ui.Step(30);
    EXPECT_TRUE(node);
    body->Sleep();
    ui.Step(55);
    EXPECT_TRUE(node);
    ui.Step(10);
    EXPECT_FALSE(node);

    auto plain = ui.app.ActiveScene().CreateNode("shell");
    // With no body to come to rest, the first number alone decides: 0.5 s is over within 35 steps.
    plain->AddComponent<game::AutoDespawner>()->ResetTo(0.5f, 1);
    ui.Step(35);
    EXPECT_FALSE(plain);
}

}  // namespace
