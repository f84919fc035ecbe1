// The interface's small animations: a notification's shake, the loading screen's bullet holes,
// a pop and a sheen on real time.
#include "ui/widgets/decorations.h"
#include "ui/widgets/glow.h"

#include "engine/audio/haptics.h"
#include "engine/gui/graphic.h"
#include "engine/gui/ui_fixture.h"
#include "engine/scene/time.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

namespace game {
namespace {

// Reads the turn about z from the quaternion, whose z and w are the sine and cosine of half the
// angle: 10 degrees is stored as about 0.087 and 0.996. The sign tells the direction, and the
// result holds only for a node turned about z alone.
float Angle(const engine::Ref<engine::Node>& node) {
    const glm::quat rotation = node->LocalRotation();
    return glm::degrees(2 * std::atan2(rotation.z, rotation.w));
}

TEST(ShakeAnimation, AShakeOfOneLoopRocksOnceAfterItsDelayThenRestsAndStartsAgainWhenEnabled) {
    test::UiFixture ui;
    auto node = ui.Box(ui.safe, "note", {0, 0}, {100, 100});
    // Kept inactive until Loops is set, so that the shake starts with the test's count.
    node->SetActive(false);
    auto shake = node->AddComponent<ShakeAnimation>();
    shake->Loops = 1;
    node->SetActive(true);
    ui.Step(10);  // within the start delay
    EXPECT_FLOAT_EQ(Angle(node), 0);
    float widest = 0;
    for (int i = 0; i < 60; ++i) {
        ui.Step();
        widest = std::max(widest, std::abs(Angle(node)));
    }
    EXPECT_NEAR(widest, 10, 0.5f);
    EXPECT_NEAR(Angle(node), 0, 1e-3f);
    EXPECT_FALSE(shake->Enabled()) << "one loop, then it stops itself";
    shake->SetEnabled(true);
    // Starting again includes the delay: 10 steps would still show an upright node, 20 are enough
    // to find it rocking.
    ui.Step(20);
    EXPECT_GT(std::abs(Angle(node)), 1);
    // Disabled mid-shake, it rests upright.
    shake->SetEnabled(false);
    EXPECT_FLOAT_EQ(Angle(node), 0);
}

TEST(LoaderBulletFX, ShootsItsHolesAfterTheDelayAndTakesThemAwayWhenDisabled) {
    test::UiFixture ui;
    auto area = ui.Box(ui.safe, "area", {0, 0}, {400, 300});
    auto holes = engine::MakeBox(area, "holes");
    auto hole = engine::MakeBox(holes, "hole");
    hole->AddComponent<engine::UiImage>();
    area->SetActive(false);
    auto loader = area->AddComponent<LoaderBulletFX>();
    loader->Container = area->GetComponent<engine::RectTransform>();
    loader->BulletTemplate = hole;
    loader->BulletsContainer = holes;
    loader->BulletSprites = {"bullet-impacts", "hole"};
    loader->TimeGap = 0.1f;
    area->SetActive(true);
    // With the game's clock stopped, holes can only appear if the loader counts real time.
    engine::Time::SetScale(0);
    ui.Step(50);
    EXPECT_EQ(holes->ChildCount(), 1u) << "nothing before the delay";
    const int ticks = engine::Haptics::PlayCount();
    ui.Step(60);
    EXPECT_EQ(holes->ChildCount(), 8u) << "seven holes beside the hidden template, on real time";
    EXPECT_GE(engine::Haptics::PlayCount(), ticks + 6);
    // Child 0 is the template, so the count starts at 1. The area is 400 x 300, so a hole inside
    // it lies within 200 and 150 of the middle.
    for (std::size_t i = 1; i < holes->ChildCount(); ++i) {
        const glm::vec2 at = holes->Child(i)->GetComponent<engine::RectTransform>()->anchoredPosition;
        EXPECT_LE(std::abs(at.x), 200);
        EXPECT_LE(std::abs(at.y), 150);
    }
    area->SetActive(false);
    ui.Step();
    EXPECT_EQ(holes->ChildCount(), 1u);
    // The scale outlives the test, so it is put back for those that follow.
    engine::Time::SetScale(1);
}

TEST(UI_TweenScaleUnscaled, PopsAlongItsCurveWhileTheGameStandsStill) {
    test::UiFixture ui;
    auto node = ui.Box(ui.safe, "reward", {0, 0}, {100, 100});
    auto pop = node->AddComponent<UI_TweenScaleUnscaled>();
    // The curve runs from 1 to 1.5 in half a second; the 40 steps below, about 0.67 s, take it
    // past its end.
    pop->animCurve = engine::Curve::Linear(0, 1, 0.5f, 1.5f);
    engine::Time::SetScale(0);
    pop->Play();
    // A second Play while the first is running must not add to it: the scale still ends at 1.5.
    pop->Play();
    ui.Step(40);
    EXPECT_NEAR(node->LocalScale().x, 1.5f, 1e-3f);
    pop->ResetTween();
    EXPECT_EQ(node->LocalScale(), glm::vec3(1));
    engine::Time::SetScale(1);
}

TEST(GlossUpdater, SweepsItsImagesSheenOnRealTimeAndRestsWithoutAnImage) {
    test::UiFixture ui;
    auto shiny = engine::MakeBox(ui.safe, "shiny");
    auto image = shiny->AddComponent<engine::UiImage>();
    auto gloss = shiny->AddComponent<GlossUpdater>();
    engine::Time::SetScale(0);
    ui.Step(30);
    EXPECT_NEAR(image->gloss.time, engine::Time::Realtime(), 1e-9);
    // Thirty steps are half a second of real time, so this rules out a sheen time that merely
    // stayed at zero.
    EXPECT_GT(image->gloss.time, 0.4);
    engine::Time::SetScale(1);
    auto plain = engine::MakeBox(ui.safe, "plain")->AddComponent<GlossUpdater>();
    EXPECT_FALSE(plain->Enabled());
    EXPECT_TRUE(gloss->Enabled());
}

}  // namespace
}  // namespace game
