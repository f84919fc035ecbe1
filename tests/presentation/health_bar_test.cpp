// The floating health bars on a generated stage: the crowd attaches one to every actor that
// registers, the red trail catches up after a hit, ranks show their names, and a bar goes back to
// its pool when its actor dies; an actor whose effects charge while it stands still shows them.
#include "presentation/hud/health_bar.h"

#include "effects/actor_effect.h"
#include "presentation/hud/charge_on_still_list.h"

#include "enemies/crowd_fixture.h"
#include "engine/content/content.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"

#include <gtest/gtest.h>

namespace game {
namespace {

/// An effect that charges while its carrier stands still; the test sets its wait and charge.
class StillCharge : public ActorEffect, public IAE_ChargeOnStill {
public:
    // Both values belong to the class, so they reach every instance at once and keep their last
    // setting until a test writes them again. A delay above 0 stands for waiting; a delay of 0
    // lets the charge count.
    static inline float delay = 0, charge = 0;
    void Scale(float) override {}
    std::string GenerateInfoText() override { return {}; }
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}
    void ChangeCharge(bool) override {}
    float ChargePercent() override { return charge; }
    float DelayPercent() override { return delay; }
};
ENGINE_REGISTER(StillCharge, ActorEffect);

// Bars are tested through the crowd that hands them out: SetUp gives the crowd the HUD's pool,
// Body spawns an actor of a chosen type, and one Step later the actor refers to its bar through
// AttachedHealthBar. The tests then change the actor's health and step again, because the bar
// follows the actor frame by frame. A death sends the bar back to the pool and clears the actor's
// reference. The last tests leave the crowd out and check where name plates are placed.
class HealthBarTest : public test::CrowdTest {
protected:
    void SetUp() override {
        CrowdTest::SetUp();
        hud = engine::Instantiate(*engine::Content::LoadTemplate("templates/presentation/hud"));
        pool = hud->Find("Bars")->GetComponent<HealthBarPool>();
        // The crowd must have the pool before a body is spawned, since it takes a bar from it for
        // each actor that registers.
        crowd->healthBarPool = pool;
        Step();
    }
    engine::Ref<test::CrowdDummy> Body(ActorType type) {
        // The type is set in the spawn callback, not on the returned body, because the bar's
        // colour, name and badge all depend on it.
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
    auto bar = zombie->AttachedHealthBar.As<HealthBar>();
    ASSERT_TRUE(bar) << "the crowd attached a bar";
    EXPECT_EQ(bar->actor, zombie);
    // The container's width stands for full health, and the green bar is measured against it.
    const float full = bar->container->Size().x;
    ASSERT_GT(full, 0);
    const auto trail = bar->redBar->GetNode()->GetComponent<engine::UiImage>();
    EXPECT_FALSE(trail->Enabled()) << "an unhurt actor's trail lies wholly under the green";
    // The multiplication comes first because 4 / 10 in whole numbers is 0. With a maximum of 100
    // this gives 40.
    zombie->Health = zombie->MaxHealth() * 4 / 10;
    Step();
    EXPECT_NEAR(Width(bar->greenBar), full * 0.4f, 1.0f) << "green drops at once";
    EXPECT_TRUE(trail->Enabled());
    Step(59);
    // With the step before, 60 frames have passed, one second. The trail began 0.6 above the green
    // and about 37 % of that gap, 1/e, is left: 0.4 + 0.6 * 0.37 = 0.622.
    EXPECT_NEAR(bar->TrailFraction(), 0.4f + 0.6f * 0.37f, 0.02f);
    zombie->Health = zombie->MaxHealth();
    Step();
    // At full health the green reaches 1 and covers a trail that stood near 0.62, so the trail's
    // image is switched off.
    EXPECT_FALSE(trail->Enabled()) << "healed past the trail";
}

TEST_F(HealthBarTest, BossesShowNameAndBadgeRareOnesTheNameBasicOnesNeither) {
    struct Case {
        ActorType type;
        bool name, badge;
    };
    // Bodies from earlier passes stay in the scene, so each pass reads the bar through its own
    // body and not from the pool.
    for (const Case& c : {Case{ActorType::BossEnemy, true, true}, Case{ActorType::RareEnemy, true, false},
                          Case{ActorType::BasicEnemy, false, false}}) {
        auto body = Body(c.type);
        Step();
        auto bar = body->AttachedHealthBar.As<HealthBar>();
        ASSERT_TRUE(bar);
        EXPECT_EQ(bar->textContainer->ActiveSelf(), c.name) << static_cast<int>(c.type);
        EXPECT_EQ(bar->badge->ActiveSelf(), c.badge) << static_cast<int>(c.type);
        // The rank shows in the frame's rim, round the dark inside behind the bars.
        const glm::vec4 rank = c.type == ActorType::BossEnemy   ? bar->bossColor
                               : c.type == ActorType::RareEnemy ? bar->rareColor
                                                                : bar->basicColor;
        EXPECT_EQ(bar->mainBarImage->rimColor, rank) << static_cast<int>(c.type);
        // The fill must differ from the rank's colour, or the rim would not stand out from it.
        EXPECT_NE(bar->mainBarImage->color, rank) << static_cast<int>(c.type);
    }
}

TEST_F(HealthBarTest, TheHerosBarStandsOutAndACommonEnemysShowsOnlyOnceHurt) {
    struct Case {
        ActorType type;
        bool drawnUnhurt, heroColour;
    };
    for (const Case& c : {Case{ActorType::Player, true, true}, Case{ActorType::BossEnemy, true, false},
                          Case{ActorType::BasicEnemy, false, false}}) {
        auto body = Body(c.type);
        Step();
        auto bar = body->AttachedHealthBar.As<HealthBar>();
        ASSERT_TRUE(bar);
        // An unhurt common enemy still has a bar attached; it is hidden by a scale of zero. The
        // scale is therefore what tells whether a bar is drawn.
        const float scale = bar->Owner().LocalScale().x;
        EXPECT_EQ(scale > 0, c.drawnUnhurt) << static_cast<int>(c.type);
        const auto green = bar->greenBar->GetNode()->GetComponent<engine::UiImage>();
        EXPECT_EQ(green->color == bar->heroColor, c.heroColour) << static_cast<int>(c.type);
        if (c.type == ActorType::Player) EXPECT_FLOAT_EQ(scale, bar->heroScale);
        // A single lost point is enough to bring out the bar of a common enemy, and the other two
        // must stay drawn.
        body->Health = body->MaxHealth() - 1;
        Step();
        EXPECT_GT(bar->Owner().LocalScale().x, 0) << "hurt: " << static_cast<int>(c.type);
    }
}

TEST_F(HealthBarTest, ADeadActorsBarGoesBackToThePool) {
    auto zombie = Body(ActorType::BasicEnemy);
    Step();
    // The bar is fetched while the actor lives, because the actor's reference is empty after its
    // death and the bar could not be reached that way.
    auto bar = zombie->AttachedHealthBar.As<HealthBar>();
    ASSERT_TRUE(bar);
    // The count is compared with its value before the death, so the test does not depend on how
    // many bars are in use.
    const int before = pool->GetActiveCount();
    zombie->Health = 0;
    Step();
    EXPECT_FALSE(bar->Active());
    // Both the component and its node have to be off: a node left on would keep the dead actor's
    // bar on the screen.
    EXPECT_FALSE(bar->Owner().ActiveSelf());
    EXPECT_FALSE(zombie->AttachedHealthBar) << "the actor no longer refers to it";
    EXPECT_EQ(pool->GetActiveCount(), before - 1);
}

TEST_F(HealthBarTest, ChargeIndicatorsShowTheWaitThenTheChargeAndLeaveWithTheBar) {
    auto body = Body(ActorType::Player);
    Step();
    auto bar = body->AttachedHealthBar.As<HealthBar>();
    ASSERT_TRUE(bar);
    ASSERT_TRUE(bar->chargeEffectsList);
    EXPECT_EQ(bar->chargeEffectsList->Count(), 0);
    auto effect = std::make_shared<StillCharge>();
    effect->Icon = "lightning-bolt";
    StillCharge::delay = 0.5f;
    StillCharge::charge = 0;
    body->ApplyEffect(effect, 0);
    // The list is refreshed after the effect has been applied, so that it finds the effect and
    // makes an item for it. The item is looked up two frames later.
    bar->UpdateChargeEffects();
    Step(2);
    const auto& views = bar->chargeEffectsList->ItemControllers();
    ASSERT_EQ(views.size(), 1u);
    auto item = views[0].As<ChargeOnStillListItem>();
    ASSERT_TRUE(item);
    EXPECT_EQ(item->effectImage->icon, "lightning-bolt");
    // Waiting: the pie fills with the wait in the wait's colour.
    EXPECT_FLOAT_EQ(item->chargePie->fillAmount, 0.5f);
    EXPECT_FALSE(item->charging);
    EXPECT_EQ(item->chargePie->color, item->delayColor);
    // Charging: the charge in the charge's colour.
    StillCharge::delay = 0;
    StillCharge::charge = 0.25f;
    // One frame is enough, since the item reads the effect's values anew and needs no second
    // refresh of the list.
    Step();
    EXPECT_FLOAT_EQ(item->chargePie->fillAmount, 0.25f);
    EXPECT_TRUE(item->charging);
    EXPECT_EQ(item->chargePie->color, item->chargeColor);
    // The bar's next actor starts without the last one's indicators.
    body->Health = 0;
    Step();
    ASSERT_FALSE(bar->Active());
    auto next = Body(ActorType::BasicEnemy);
    // The next body gets its bar from the same pool. A list that was not emptied on release would
    // show the dead actor's icon over a zombie that has no such effect.
    Step(2);
    ASSERT_TRUE(next->AttachedHealthBar);
    EXPECT_EQ(next->AttachedHealthBar.As<HealthBar>()->chargeEffectsList->Count(), 0);
}

TEST_F(HealthBarTest, ABossesBadgeStandsJustBeforeItsNameInCapitalsHoweverLongTheName) {
    auto boss = Body(ActorType::BossEnemy);
    Step();
    auto bar = boss->AttachedHealthBar.As<HealthBar>();
    ASSERT_TRUE(bar);
    const auto badge = bar->badge->GetComponent<engine::RectTransform>();
    // The gap from the badge's middle to the first letter, in the plate's units.
    const auto gap = [&] {
        // The text is centred on the plate, so its first letter starts half the text's width left
        // of the middle: on a plate 200 wide, a text of 120 starts at 100 - 60 = 40. The layout is
        // read on every call, so the gap belongs to the name shown last.
        const float text = bar->nameLabel->Layout().size.x;
        const float first =
            bar->textContainer->GetComponent<engine::RectTransform>()->Size().x / 2 - text / 2;
        return first - badge->anchoredPosition.x;
    };
    bar->ShowName("Mad Agatha");
    EXPECT_EQ(bar->nameLabel->text, "MAD AGATHA");
    // The gap of this name is the measure for the two that follow, one far longer and one shorter.
    const float longGap = gap();
    // The gap starts at the badge's middle, so half the badge's width has to fit in before the
    // letter.
    EXPECT_GT(longGap, badge->Size().x / 2) << "clear of the first letter";
    bar->ShowName("Frostbitten Mad Agatha of the Swamp of the Old Mill");
    EXPECT_NEAR(gap(), longGap, 0.5f) << "a name too long for the plate keeps its badge off it";
    bar->ShowName("Bill");
    EXPECT_EQ(bar->nameLabel->text, "BILL");
    EXPECT_NEAR(gap(), longGap, 0.5f) << "a short name keeps its badge as close as a longer one";
    EXPECT_GT(badge->anchoredPosition.x, 60) << "the badge moved in toward the short name";
}

TEST_F(HealthBarTest, ACrowdsBarsAreDrawnBeneathABossesNameAndTheHerosBar) {
    // The common enemy comes last, with a step after each body so that the bars are attached in
    // this order. Simply adding new bars at the end would put the common one on top and fail the
    // test.
    auto hero = Body(ActorType::Player);
    Step();
    auto boss = Body(ActorType::BossEnemy);
    Step();
    auto common = Body(ActorType::BasicEnemy);
    Step();
    const auto place = [](const engine::Ref<test::CrowdDummy>& body) {
        // Among siblings a later index is drawn over an earlier one, so a lower index means
        // beneath.
        return body->AttachedHealthBar.As<HealthBar>()->Owner().SiblingIndex();
    };
    EXPECT_LT(place(common), place(hero));
    EXPECT_LT(place(common), place(boss));
}

TEST_F(HealthBarTest, APlateKeepsClearOfThePlatesPlacedBeforeItInTheSameFrameOnly) {
    const engine::Rect first{{100, 400}, {130, 40}};
    pool->NotePlate(first);
    ASSERT_EQ(pool->PlatesPlaced().size(), 1u);
    std::vector<engine::Rect> blocked(pool->PlatesPlaced().begin(), pool->PlatesPlaced().end());
    // The second plate asks for exactly the first one's place, the fullest overlap there can be,
    // with the noted plates passed as blocked parts.
    const engine::Rect second = KeepClear(first, engine::Rect{{0, 0}, {540, 960}}, blocked);
    EXPECT_FALSE(second.Overlaps(first)) << "a second boss's plate on the first one moves off it";
    Step();
    // The notes last for one frame. If they stayed, a plate would be pushed away from its own
    // place of the frame before.
    EXPECT_TRUE(pool->PlatesPlaced().empty()) << "the next frame places every plate anew";
}

// A name plate is pulled whole onto the screen and off the top bar and a button, moving as little
// as it can: in the top right corner it goes left of the button, under the top bar.
TEST(NamePlateTest, APlateAtAnEdgeIsPulledInsideAndClearOfTheBlockedParts) {
    // The y axis points up: the top bar fills the uppermost 100 units, and the button lies below
    // it at the right edge, from 700 to 830.
    const engine::Rect screen{{0, 0}, {540, 960}};
    const std::vector<engine::Rect> blocked{engine::Rect::FromMinMax({0, 860}, {540, 960}),
                                            engine::Rect::FromMinMax({400, 700}, {540, 830})};
    const glm::vec2 size{130, 40};
    struct Case {
        const char* where;
        glm::vec2 at, expected;
    };
    // On the button, the plate first comes inside to x = 410. Going down to 700 - 40 = 660 costs
    // 100, going left to 400 - 130 = 270 costs 140, and above the button the top bar is in the
    // way, so it goes down. From the top right corner it lands at (410, 820) under the bar, still
    // on the button by 10; left now costs 140 and down 160, so it goes left to 270.
    for (const Case& c :
         {Case{"clear", {200, 400}, {200, 400}}, Case{"off the left", {-60, 400}, {0, 400}},
          Case{"off the right", {480, 400}, {410, 400}}, Case{"off the bottom", {200, -20}, {200, 0}},
          Case{"on the top bar", {200, 900}, {200, 820}}, Case{"on the button", {420, 760}, {410, 660}},
          Case{"off the top right corner", {500, 950}, {270, 820}}}) {
        const engine::Rect placed = KeepClear({c.at, size}, screen, blocked);
        EXPECT_EQ(placed.position, c.expected) << c.where;
        EXPECT_EQ(placed.size, size) << c.where;
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(placed.Min(), screen.Min())) &&
                    glm::all(glm::lessThanEqual(placed.Max(), screen.Max())))
            << c.where;
        // Edges that touch do not count as an overlap: under the top bar the plate ends at 820 +
        // 40 = 860, exactly where the bar begins.
        for (const engine::Rect& part : blocked)
            EXPECT_FALSE(placed.Overlaps(part)) << c.where;
    }
    // Nowhere clear: the plate still stays whole on the screen.
    const engine::Rect everything = engine::Rect::FromMinMax({-10, -10}, {550, 970});
    // With everything blocked, the screen's bounds alone decide: x rises from -60 to 0, and y
    // falls from 990 to 960 - 40 = 920.
    EXPECT_EQ(KeepClear({{-60, 990}, size}, screen, std::span(&everything, 1)).position, glm::vec2(0, 920));
}

}  // namespace
}  // namespace game
