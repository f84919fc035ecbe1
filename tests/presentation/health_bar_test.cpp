// The floating health bars on a generated stage: the crowd attaches one to every actor that
// registers, the red trail catches up after a hit, ranks show their names, and a bar goes back to
// its pool when its actor dies.
#include "presentation/hud/health_bar.h"

#include "enemies/crowd_fixture.h"
#include "engine/content/content.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class HealthBarTest : public test::CrowdTest {
protected:
    void SetUp() override {
        CrowdTest::SetUp();
        hud = engine::Instantiate(*engine::Content::LoadTemplate("templates/presentation/hud"));
        pool = hud->Find("Bars")->GetComponent<HealthBarPool>();
        crowd->healthBarPool = pool;
        Step();
    }
    engine::Ref<test::CrowdDummy> Body(ActorType type) {
        return Spawn<test::CrowdDummy>(CenterOf(*Path()[1]), Team::Bad,
                                       [type](test::CrowdDummy& body) { body.type = type; });
    }
    static float Width(const engine::Ref<engine::RectTransform>& bar) { return bar->Size().x; }
    engine::Ref<engine::Node> hud;
    engine::Ref<HealthBarPool> pool;
};

TEST_F(HealthBarTest, TheRedTrailClosesAboutTwoThirdsOfTheGapEachSecond) {
    auto zombie = Body(ActorType::BasicEnemy);
    Step();
    auto bar = zombie->AttachedHealthBar;
    ASSERT_TRUE(bar) << "the crowd attached a bar";
    EXPECT_EQ(bar->actor, zombie);
    const float full = bar->container->Size().x;
    ASSERT_GT(full, 0);
    const auto trail = bar->redBar->GetNode()->GetComponent<engine::UiImage>();
    EXPECT_FALSE(trail->Enabled()) << "an unhurt actor's trail lies wholly under the green";
    zombie->Health = zombie->MaxHealth() * 4 / 10;
    Step();
    EXPECT_NEAR(Width(bar->greenBar), full * 0.4f, 1.0f) << "green drops at once";
    EXPECT_TRUE(trail->Enabled());
    Step(59);
    EXPECT_NEAR(bar->TrailFraction(), 0.4f + 0.6f * 0.37f, 0.02f);
    zombie->Health = zombie->MaxHealth();
    Step();
    EXPECT_FALSE(trail->Enabled()) << "healed past the trail";
}

TEST_F(HealthBarTest, BossesShowNameAndBadgeRareOnesTheNameBasicOnesNeither) {
    struct Case {
        ActorType type;
        bool name, badge;
    };
    for (const Case& c : {Case{ActorType::BossEnemy, true, true}, Case{ActorType::RareEnemy, true, false},
                          Case{ActorType::BasicEnemy, false, false}}) {
        auto body = Body(c.type);
        Step();
        auto bar = body->AttachedHealthBar;
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->textContainer->ActiveSelf(), c.name) << static_cast<int>(c.type);
        EXPECT_EQ(bar->badge->ActiveSelf(), c.badge) << static_cast<int>(c.type);
        // The rank shows in the frame's rim, round the dark inside behind the bars.
        const glm::vec4 rank = c.type == ActorType::BossEnemy   ? bar->bossColor
                               : c.type == ActorType::RareEnemy ? bar->rareColor
                                                                : bar->basicColor;
        EXPECT_EQ(bar->mainBarImage->rimColor, rank) << static_cast<int>(c.type);
        EXPECT_NE(bar->mainBarImage->color, rank) << static_cast<int>(c.type);
    }
}

TEST_F(HealthBarTest, ADeadActorsBarGoesBackToThePool) {
    auto zombie = Body(ActorType::BasicEnemy);
    Step();
    auto bar = zombie->AttachedHealthBar;
    ASSERT_TRUE(bar);
    const int before = pool->GetActiveCount();
    zombie->Health = 0;
    Step();
    EXPECT_FALSE(bar->Active());
    EXPECT_FALSE(bar->Owner().ActiveSelf());
    EXPECT_FALSE(zombie->AttachedHealthBar) << "the actor no longer refers to it";
    EXPECT_EQ(pool->GetActiveCount(), before - 1);
}

}  // namespace
}  // namespace game
