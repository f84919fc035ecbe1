// Ground markers and lightning arcs: how they grow, follow, fade and go back to their pools.
#include "flow/feedback/fading_marker.h"
#include "presentation/markers/electrical_arc.h"

#include "actors/core/actor.h"
#include "engine/content/content.h"
#include "presentation/effects/ground_effects.h"

#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/particles.h"
#include "engine/graphics/shape_renderers.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using engine::Ref;
// Shows ground markers and lightning arcs through their pools and steps an application to see them
// grow, follow their ends, fade and switch off. Both effects live in game time, so a time scale of
// zero holds them while frames go on. Most tests build their pools by hand in MarkerStage; the
// last one loads the level's effects template to check the real bolt. Show and Zap hand back the
// pooled component itself, which the tests keep reading after its life is over.
constexpr double kFrame = 1.0 / 60;

// A small scene with one marker pool and one arc pool, each with a hand-made template. The
// application is declared first, so it is built before the references into its scene and outlives
// them.
struct MarkerStage {
    engine::Application app;
    Ref<ExplosionMarkerPool> markers;
    Ref<ElectricalArcPool> arcs;
    MarkerStage() {
        auto& scene = app.ActiveScene();
        auto marker = scene.CreateNode("marker");
        // The template is a node in the same scene; switched off, it neither shows nor runs, and
        // its copies start switched off too.
        marker->SetActive(false);
        auto fading = marker->AddComponent<FadingMarker>();
        markers = scene.CreateNode("Explosion Markers")->AddComponent<ExplosionMarkerPool>();
        // The pool's settings are filled in after the component is added. Tests still change the
        // template once the stage is built, which works because they do so before the first Show.
        markers->templateComponent = fading;
        markers->prewarmCount = 2;
        markers->mode = PoolingMode::ExpandAsNeeded;

        auto arc = scene.CreateNode("arc");
        arc->SetActive(false);
        auto electrical = arc->AddComponent<ElectricalArc>();
        electrical->lineRenderer = arc->AddComponent<engine::LineRenderer>();
        // Eight points make a line with two ends and six inner points; the jitter test looks at
        // one of the inner ones.
        electrical->lineRenderer->positions.assign(8, glm::vec3(0));
        // Each spark is a child node of its own, so one end can spark while the other stays dark.
        electrical->sparkA = arc->AddChild("spark A");
        electrical->sparkB = arc->AddChild("spark B");
        arcs = scene.CreateNode("Arcs")->AddComponent<ElectricalArcPool>();
        arcs->templateComponent = electrical;
        arcs->prewarmCount = 2;
        arcs->mode = PoolingMode::ExpandAsNeeded;
    }
    // Runs whole frames until the time is reached, rounding up: 0.52 s takes 32 frames. The small
    // slack keeps the rounding error of the added sixtieths from costing one frame too many.
    void Run(double seconds) {
        for (double run = 0; run < seconds - 1e-9; run += kFrame)
            app.Step(kFrame);
    }
};

TEST(FadingMarker, GrowsToItsRadiusFadesInGameTimeAndReturnsToItsPool) {
    MarkerStage stage;
    auto marker = stage.markers->Show({2, 5, 3}, 5, {1, 0, 0, 0.8f}, 1);
    auto other = stage.markers->Show({0, 0, 0}, 2, {1, 0, 0, 1}, 1);
    EXPECT_NE(marker, other) << "two in one frame come from the pool apart";
    // The height of the blast is dropped: a marker asked for at a height of 5 lies just above the
    // ground.
    EXPECT_EQ(marker->Owner().WorldPosition(), glm::vec3(2, 0.03f, 3));
    // Read before a frame has run, so this is the scale a marker of radius 5 begins with, 0.215
    // for each unit of radius.
    EXPECT_FLOAT_EQ(marker->Owner().LocalScale().x, 1.075f);
    // A full second of frames at scale zero is as long as the marker's life, yet must not use up
    // any of it.
    engine::Time::SetScale(0);
    stage.Run(1);
    EXPECT_FLOAT_EQ(marker->Alpha(), 0.8f);
    engine::Time::SetScale(1);
    stage.Run(0.5);
    // Half of its one second is gone, so half of the starting 0.8 is left.
    EXPECT_NEAR(marker->Alpha(), 0.4f, 0.02f);
    // These 32 frames bring the life to 62 frames, 1.03 s, just past its end.
    stage.Run(0.52);
    EXPECT_FALSE(marker->Active());
    EXPECT_FALSE(marker->Owner().ActiveSelf());
    EXPECT_TRUE(marker) << "kept for the next explosion";
}

TEST(FadingMarker, AnAlphaCurveHoldsTheMarkerOpaqueUntilItDrops) {
    MarkerStage stage;
    stage.markers->templateComponent->useAlphaCurve = true;
    // The curve stays at 1 until 0.8 of the life and then falls to 0 at the end.
    stage.markers->templateComponent->alphaCurve =
        engine::Curve({{0, 1, 0, 0}, {0.8f, 1, 0, 0}, {1, 0, 0, 0}});
    auto marker = stage.markers->Show({0, 0, 0}, 3, {1, 1, 1, 1}, 1);
    stage.Run(0.75);
    // The plain fade would have left 0.25 here, so a value near 1 shows that the curve is in use.
    EXPECT_NEAR(marker->Alpha(), 1, 0.01f);
    // At 0.95 s three quarters of the drop are over.
    stage.Run(0.2);
    EXPECT_LT(marker->Alpha(), 0.5f);
}

TEST(FadingMarker, TintsTheModelOfACopyThatWaitedSwitchedOffFromItsFirstUse) {
    MarkerStage stage;
    // The copies wait switched off, so their models are built only when first shown.
    auto flash = stage.markers->templateComponent->Owner().AddChild("flash")->AddComponent<engine::Model>();
    flash->model = "models/effects/blast";
    auto marker = stage.markers->Show({0, 0, 0}, 3, {1, 0.25f, 0, 1}, 1);
    // No frame has run since Show, so the models must have been built and tinted within that call.
    const auto renderers = marker->Owner().GetComponentsInChildren<engine::MeshRenderer>();
    // Without renderers the loop below would pass unseen and front() would be undefined.
    ASSERT_FALSE(renderers.empty());
    for (const auto& renderer : renderers)
        EXPECT_EQ(renderer->MaterialInstance().GetColor(FadingMarker::spTint), glm::vec4(1, 0.25f, 0, 1));
    stage.Run(0.5);
    EXPECT_NEAR(renderers.front()->MaterialInstance().GetColor(FadingMarker::spTint).w, 0.5f, 0.02f);
}

TEST(ElectricalArc, KeepsFullStrengthForHalfItsLifeAndFadesOverTheRest) {
    MarkerStage stage;
    // The two flags choose the sparks at the first and the second end.
    auto arc = stage.arcs->Zap(glm::vec3(0, 1, 0), glm::vec3(4, 1, 0), 0.5f, true, false);
    EXPECT_TRUE(arc->sparkA->ActiveSelf());
    EXPECT_FALSE(arc->sparkB->ActiveSelf());
    engine::Time::SetScale(0);
    stage.Run(1);
    EXPECT_FLOAT_EQ(arc->Alpha(), 1) << "a paused game holds the arc";
    engine::Time::SetScale(1);
    // 0.2 s is within the first half of a 0.5 s life.
    stage.Run(0.2);
    EXPECT_FLOAT_EQ(arc->Alpha(), 1);
    stage.Run(0.15);
    // 0.35 s have passed, 0.1 s into a fade of 0.25 s: 1 - 0.1 / 0.25 = 0.6.
    EXPECT_NEAR(arc->Alpha(), 0.6f, 0.08f);
    // Eleven more frames end at 0.53 s, past the arc's life.
    stage.Run(0.17);
    EXPECT_FALSE(arc->Active());
}

TEST(ElectricalArc, FollowsMovingEndsWhileItsInnerPointsJitter) {
    MarkerStage stage;
    auto& scene = stage.app.ActiveScene();
    auto tesla = scene.CreateNode("tesla");
    auto zombie = scene.CreateNode("zombie");
    zombie->SetWorldPosition({5, 1, 0});
    auto arc = stage.arcs->Zap(tesla, zombie, 1, false, false);
    // Moved after Zap, so the end is right only if the arc reads the node's place again in the
    // next frame.
    zombie->SetWorldPosition({6, 1, 2});
    stage.Run(kFrame);
    // A reference, so the checks further down see the line as each frame leaves it; the middle
    // point is copied by value to be compared with the next frame's.
    const auto& points = arc->lineRenderer->positions;
    EXPECT_EQ(points.front(), glm::vec3(0));
    EXPECT_EQ(points.back(), glm::vec3(6, 1, 2));
    const glm::vec3 middle = points[3];
    stage.Run(kFrame);
    EXPECT_NE(points[3], middle);
    // The arc still has most of its second to live, so it must go on drawing without its target
    // and keep the last place it saw.
    engine::Destroy(zombie);
    stage.Run(3 * kFrame);
    EXPECT_EQ(points.back(), glm::vec3(6, 1, 2)) << "an end whose object is gone stays";
}

TEST(ElectricalArc, RunsBetweenTheAimingCentresOfTwoMovingActors) {
    MarkerStage stage;
    auto& scene = stage.app.ActiveScene();
    auto turret = scene.CreateNode("turret")->AddComponent<Actor>();
    auto zombie = scene.CreateNode("zombie")->AddComponent<Actor>();
    // The actors' nodes stay at the origin, so an end taken from a node's position would fail the
    // checks.
    turret->TargetingCenter = {0, 1.5f, 0};
    zombie->TargetingCenter = {4, 1, 1};
    auto arc = stage.arcs->Zap(turret, zombie, 1, false, false);
    const auto& points = arc->lineRenderer->positions;
    // The ends are in place as soon as Zap returns, before a frame has run.
    EXPECT_EQ(points.front(), glm::vec3(0, 1.5f, 0));
    EXPECT_EQ(points.back(), glm::vec3(4, 1, 1));
    for (int frame = 0; frame < 5; ++frame) {
        zombie->TargetingCenter += glm::vec3(0.5f, 0, 0);
        turret->TargetingCenter.z -= 0.25f;
        stage.Run(kFrame);
        EXPECT_EQ(points.front(), turret->TargetingCenter);
        EXPECT_EQ(points.back(), zombie->TargetingCenter);
    }
    // Mixed ends: an actor to a point, and a point to an actor.
    auto down = stage.arcs->Zap(zombie, glm::vec3(9, 0, 9), 1, false, false);
    EXPECT_EQ(down->lineRenderer->positions.front(), zombie->TargetingCenter);
    EXPECT_EQ(down->lineRenderer->positions.back(), glm::vec3(9, 0, 9));
}

TEST(ElectricalArc, TheLevelsBoltKeepsItsColoursAndSparksOnlyWhereAsked) {
    engine::Application app;
    auto effects = engine::Instantiate(*engine::Content::LoadTemplate("templates/presentation/effects"));
    auto pool = effects->Find("Arcs")->GetComponent<ElectricalArcPool>();
    ASSERT_TRUE(pool);
    auto sparks = pool->sparkEffect;
    ASSERT_TRUE(sparks);
    // Particles left over from elsewhere would be counted as this bolt's below.
    sparks->spark->Clear();
    auto arc = pool->Zap(glm::vec3(0, 1, 0), glm::vec3(3, 1, 0), 0.5f, true, false);
    EXPECT_TRUE(arc->sparkA->ActiveSelf());
    EXPECT_FALSE(arc->sparkB->ActiveSelf());
    // The number thrown lies from minSpark up to, but not including, maxSpark.
    const int thrown = sparks->spark->ParticleCount();
    EXPECT_GE(thrown, sparks->minSpark) << "sparks at the start only";
    EXPECT_LT(thrown, sparks->maxSpark);
    const glm::vec4 source = arc->Material().start;
    const glm::vec4 target = arc->Material().end;
    EXPECT_NE(source, target) << "a bolt runs from one colour to another";
    // 24 frames are 0.4 s of a 0.5 s life, 0.15 s into the fade, which leaves an alpha of about
    // 0.4.
    for (int frame = 0; frame < 24; ++frame)
        app.Step(kFrame);
    // Well into the fade: the line keeps its gradient, dimmed, and the spark shrinks with it.
    ASSERT_TRUE(arc->Active());
    EXPECT_LT(arc->Alpha(), 0.9f);
    // The arc's fade multiplies the alpha of the material's colour; the red, green and blue stay
    // as they are.
    EXPECT_FLOAT_EQ(arc->lineRenderer->startColor.w, source.w * arc->Alpha());
    EXPECT_EQ(glm::vec3(arc->lineRenderer->endColor), glm::vec3(target));
    EXPECT_LT(arc->sparkA->LocalScale().x, 0.5f);
    EXPECT_EQ(arc->sparkA->LocalScale(), arc->SparkScale());
}

}  // namespace
}  // namespace game
