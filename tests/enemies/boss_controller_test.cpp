/*
 * Puts bosses on a generated graveyard stage and checks what their effects and their life do to
 * the world around them. Most tests spawn a body through `Boss`, hand it effects built by `Effect`
 * or taken from the game's catalogue, and read the resulting name, colours, attachments, actions
 * or hazards. The tests of arrival and death start a run before the boss spawns and read the run's
 * counters after stepping frames. The key and catalogue tests at the top need no stage.
 */
#include "enemies/boss_controller.h"
#include "core/localization/loc_man.h"
#include "enemies/zombie_action.h"
#include "engine/content/content.h"
#include "engine/graphics/mesh_renderer.h"
#include "flow/level/hazards/ground_hazard.h"

#include "crowd_fixture.h"
#include "support/log_guard.h"

namespace game {
namespace {

// With the default target of None an effect claims no colour slot, so tests that are only about
// names or attachments can leave the last two arguments out.
std::shared_ptr<BossEffect> Effect(
    std::string tag, BossEffect::Position placement, std::string text,
    BossEffect::ColorizationTarget target = BossEffect::ColorizationTarget::None,
    glm::vec4 color = glm::vec4(1)) {
    auto effect = std::make_shared<BossEffect>();
    effect->tag = std::move(tag);
    effect->placement = placement;
    effect->textContent = std::move(text);
    effect->colorTarget = target;
    effect->color = color;
    return effect;
}

using Pos = BossEffect::Position;
using Target = BossEffect::ColorizationTarget;

// In "of the Crypt-Lord" the spaces and the hyphen all turn into underscores. The generated entry
// keeps the text itself as it was written, so the key ends in a capital X while its value stays
// "x".
TEST(BossEffect, ItsKeyNamesThePlacementAndTheTextInCapitals) {
    EXPECT_EQ(Effect("a", Pos::Suffix, "of the Crypt-Lord")->LocalizationKey(),
              "BOSSFX_SUFFIX_OF_THE_CRYPT_LORD");
    EXPECT_EQ(Effect("b", Pos::Hidden, "x")->GenerateLocalizationEntries(),
              (std::map<std::string, std::string>{{"BOSSFX_HIDDEN_X", "x"}}));
}

TEST(BossEffectIndex, OneSeedDrawsTheSameEffectsWhetherOrNotTheCatalogueWasBuilt) {
    engine::Application app;
    // Shuffles an index from a fixed seed and notes what comes out of it. With `lookFirst` a
    // lookup of a tag that doesn't exist comes before the shuffle, which gets the catalogue built
    // earlier than in the other run.
    auto draws = [](BossEffectIndex& index, bool lookFirst) {
        if (lookFirst) index.GetEffect("nothing");
        FastRandom rnd(99);
        index.ShuffleWith(rnd, true);
        std::vector<std::string> drawn;
        for (int i = 0; i < 6; ++i)
            drawn.push_back(index.GetRandomEffect(Pos::Prefix)->UniqueTag());
        // The generator's next number goes in as well, so two equal lists also mean that both
        // shuffles used up the same amount of random. Without it, a shuffle that drew once too
        // often could still pass.
        drawn.push_back(std::to_string(rnd.Next()));
        return drawn;
    };
    auto content = engine::Content::Load<BossEffectIndex>("data/boss-effects");
    // Each run gets an index of its own, because the lookup and the shuffle act on the index
    // itself and the second run must not start from what the first left behind.
    auto copy = [&] {
        auto index = std::make_shared<BossEffectIndex>();
        index->BossEffects = content->BossEffects;
        index->BossNames = content->BossNames;
        return index;
    };
    const auto first = draws(*copy(), false);
    const auto second = draws(*copy(), true);
    EXPECT_EQ(first, second);
    // After a reset the first draw is the list's second entry, and it goes round.
    EXPECT_EQ(first[0], first[3]);
    // Entry 0 coming back at entry 3 means the prefixes repeat after three draws, and this line
    // rules out a list that gives the same one each time. The period rests on the data in
    // data/boss-effects, so editing the prefixes there can break the test.
    EXPECT_NE(first[0], first[1]);
}

class BossTest : public test::CrowdTest {
protected:
    void SetUp() override {
        CrowdTest::SetUp();
        LocMan::CreateFromContent();
    }
    // `Spawn` gives a body of the bad team the type BasicEnemy before it calls the configuration,
    // so the boss type set here stays. The test's own `configure` runs last and can override both
    // fields, still before the body wakes.
    engine::Ref<BossController> Boss(const std::function<void(BossController&)>& configure = {}) {
        return Spawn<BossController>(CenterOf(*Path()[2]), Team::Bad, [&](BossController& boss) {
            boss.type = ActorType::BossEnemy;
            boss.uniqueTag = "zombie_boss";
            if (configure) configure(boss);
        });
    }
};

TEST_F(BossTest, APrefixAMainAndASuffixNameTheBoss) {
    auto boss = Boss();
    boss->SetEffects({Effect("p", Pos::Prefix, "Rotten"), Effect("m", Pos::Main, "Gravedigger"),
                      Effect("s", Pos::Suffix, "of the Crypt")});
    EXPECT_EQ(boss->DisplayedName(), "Rotten Gravedigger of the Crypt");
    EXPECT_EQ(boss->LocName(), "Rotten Gravedigger of the Crypt");
    // Without a main effect the middle is a name of the list.
    auto other = Boss();
    other->SetEffects({Effect("p", Pos::Prefix, "Rotten")});
    // The middle name is drawn from the list, so only the shape is checked: the text begins with
    // "Rotten ", which is seven characters long, and something other than a space follows from
    // index 7 on.
    const std::string name = other->DisplayedName();
    EXPECT_EQ(name.rfind("Rotten ", 0), 0u);
    EXPECT_NE(name.find_first_not_of(' ', 7), std::string::npos);
}

TEST_F(BossTest, TheMainEffectWinsAColourSlotOtherwiseTheFirstOne) {
    // The tint slot colours what the renderer tints with, without a template naming it.
    auto boss = Boss();
    EXPECT_EQ(boss->shaderColor1, engine::MaterialProperty::Color);
    const glm::vec4 green(0, 1, 0, 1), red(1, 0, 0, 1), blue(0, 0, 1, 1);
    // Both effects claim the tint slot. The prefix comes first in the list, so list order alone
    // would give green; the main effect's red is expected instead.
    boss->SetEffects({Effect("p1", Pos::Prefix, "Rotten", Target::Tint, green),
                      Effect("m", Pos::Main, "Gravedigger", Target::Tint, red)});
    auto renderers = boss->Owner().GetComponentsInChildren<engine::MeshRenderer>(true);
    for (const auto& renderer : renderers)
        EXPECT_EQ(renderer->MaterialInstance().GetColor("color"), red);
    auto other = Boss();
    other->SetEffects({Effect("p1", Pos::Prefix, "Rotten", Target::Tint, green),
                       Effect("p2", Pos::Prefix, "Charred", Target::Tint, blue)});
    for (const auto& renderer : other->Owner().GetComponentsInChildren<engine::MeshRenderer>(true))
        EXPECT_EQ(renderer->MaterialInstance().GetColor("color"), green);
}

TEST_F(BossTest, AnEffectGivesOneAttachmentAndAMissingMarkerIsReported) {
    auto hat = engine::Content::LoadTemplate("templates/props/graveyard_tree");
    // The head marker is added while creation is held, so it is there when the boss wakes. No belt
    // marker is given.
    auto boss = Boss([](BossController& b) { b.head = b.Owner().AddChild("head"); });
    auto both = Effect("m", Pos::Main, "Gravedigger");
    both->headAttachment = hat;
    both->beltAttachment = hat;
    boss->SetEffects({both});
    // The effect carries two attachments, yet the head gains one child only: the belt's is passed
    // over once the head's is used.
    EXPECT_EQ(boss->head->ChildCount(), 1u);
    test::ExpectLoggedError missing(
        "Boss effect has a belt attachment defined, but the boss actor doesn't have a belt marker assigned!");
    auto bare = Boss();
    auto belt = Effect("s", Pos::Suffix, "of the Crypt");
    belt->beltAttachment = hat;
    // With the belt as its only attachment, the effect now needs the marker that this boss lacks.
    // The guard was set up after the first boss got its effects, so the single error counted
    // belongs to this call.
    bare->SetEffects({belt});
    EXPECT_EQ(missing.Count(), 1);
}

TEST_F(BossTest, AUniquelyNamedBossKeepsItsNameAndColoursButGainsTheActions) {
    auto action = std::make_shared<ZombieAction>();
    auto boss = Boss([](BossController& b) { b.uniqueName = true; });
    auto effect = Effect("m", Pos::Main, "Gravedigger", Target::Tint, glm::vec4(1, 0, 0, 1));
    effect->actions = {action};
    boss->SetEffects({effect});
    // The name comes from the tag in capitals, "zombie_boss" giving ACTOR_ZOMBIE_BOSS_NAME, and
    // not from the main effect's "Gravedigger".
    EXPECT_EQ(boss->DisplayedName(), LocMan::Get("ACTOR_ZOMBIE_BOSS_NAME"));
    ASSERT_EQ(boss->availableActions.size(), 1u);
    ASSERT_NE(boss->AI(), nullptr);
    // The mind keeps a repeat entry for each available action, so it has to grow together with the
    // list when effects add actions to a boss that is already awake.
    EXPECT_EQ(boss->AI()->ActionRepeats().size(), 1u);
    for (const auto& renderer : boss->Owner().GetComponentsInChildren<engine::MeshRenderer>(true))
        EXPECT_NE(renderer->MaterialInstance().GetColor("color"), glm::vec4(1, 0, 0, 1));
}

// A rotten boss of the game spits from afar, and one of the swamp spills acid under its target
// each time another quarter of its health is gone.
TEST_F(BossTest, ARottenBossSpitsAndOneOfTheSwampSpillsAcidAsItWeakens) {
    auto catalogue = engine::Content::Load<BossEffectIndex>("data/boss-effects");
    auto boss = Boss([](BossController& b) { b.baseStats.maxHealth = 400; });
    auto target = Spawn<test::CrowdDummy>(CenterOf(*Path()[2]) + glm::vec3(0, 0, 3), Team::Good);
    boss->SetEffects({catalogue->GetEffect("bossfx_rotten"), catalogue->GetEffect("bossfx_of_the_swamp")});
    EXPECT_TRUE(boss->hasNativeRangedAttack);
    EXPECT_EQ(boss->nativeRangedRangeStart, 7);
    boss->SetTarget(target.Get());
    Step();
    // Counts the hazards standing as roots of the scene. A hazard parented under another node
    // would not be counted.
    auto pools = [&] {
        std::size_t count = 0;
        auto& scene = app->ActiveScene();
        for (std::size_t i = 0; i < scene.RootCount(); ++i)
            if (scene.Root(i)->GetComponent<GroundHazardController>()) ++count;
        return count;
    };
    const std::size_t before = pools();
    // Of 400 health a quarter is 100. At 320 the boss has lost 80, which is short of it; at 290 it
    // has lost 110, which passes the first quarter but not the second at 200.
    boss->Health = 320;
    Step();
    EXPECT_EQ(pools(), before) << "a fifth gone is not yet a quarter";
    boss->Health = 290;
    // Two frames pass below the same threshold, and still only one pool may appear.
    Step(2);
    EXPECT_EQ(pools(), before + 1) << "one spill a quarter";
}

TEST_F(BossTest, ABossKillCountsAsASpecialKillAndAsABossKillAndItsArrivalIsRecordedOnce) {
    auto& run = StartRun();
    auto boss = Boss();
    // A negative time stands for "not arrived yet", so resetting it after the spawn lets the next
    // frame show that the arrival is recorded.
    run.StageBossArrivalTime = -1;
    Step();
    EXPECT_GE(run.StageBossArrivalTime, 0);
    const int before = run.BossesKilled;
    boss->NeutralKill();
    boss->NeutralKill();  // a dead boss dies once
    EXPECT_EQ(run.SpecialWorldKills, 1);
    EXPECT_EQ(run.StageBossesKilled, 1);
    EXPECT_EQ(run.BossesKilled, before + 1);
    EXPECT_GE(run.LastStageBossKilledTime, 0);
}

TEST_F(BossTest, ABossArrivesTheFirstTimeItStandsOnScreenOnceItsStageHasStarted) {
    auto& run = StartRun();
    auto boss = Boss();
    // Its body was made active with the stage's set-up, which the start forgets.
    boss->ViewActivate();
    // This has to come after the body was activated: the arrival noted by then is wiped, and the
    // boss must earn it again by being on screen.
    run.StartStage(*manager, nullptr);
    // The camera looks at the ground west of it.
    for (int i = 0; i < 4; ++i) {
        manager->CameraGroundBounds[static_cast<std::size_t>(i)] =
            boss->GroundPosition() - glm::vec3(1, 0, 0);
        manager->CameraEdgeInsideNormal[static_cast<std::size_t>(i)] = glm::vec3(1, 0, 0);
    }
    Step(3);
    EXPECT_EQ(run.StageBossArrivalTime, -1) << "not on screen yet";
    // With the normals zeroed no edge shuts the boss out any more, so a single frame is enough to
    // record the arrival.
    manager->CameraEdgeInsideNormal = {};
    Step();
    EXPECT_GE(run.StageBossArrivalTime, 0);
}

}  // namespace
}  // namespace game
