/*
 * Runs effects on live actors and checks their order, timing, scaling, removal and influence on
 * the owner. An effect asset is only a template: applying it gives the actor a running copy, and
 * the tests hold that copy to look at its state. The test effects write their tags into one shared
 * log, from which the order of calls is read, and the fixture empties it before each test. Time
 * passes only when the arena is run, mostly in frames of 1/60 second.
 */
#include "effects/actor_effect.h"
#include "actors/actor_fixture.h"
#include "support/log_guard.h"

#include "engine/content/type_info.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game::actor_test {
namespace {

// One list for the whole process, so entries outlive a test unless they are cleared.
std::vector<std::string>& Calls() {
    static std::vector<std::string> calls;
    return calls;
}

/// Adds to the owner's max health, and writes down its tag at each recalculation.
class TestHealthEffect : public ActorEffect, public IAE_Stats {
public:
    static void Describe(engine::TypeInfo<TestHealthEffect>& type) {
        type.Field("add", &TestHealthEffect::add);
        type.Field("fraction", &TestHealthEffect::fraction);
    }
    // The maximum is raised before the fraction is applied, so the fraction refers to the new
    // maximum.
    void OnStatsCalculation() override {
        Calls().push_back(Tag);
        Owner->CurrentStats->maxHealth += add;
        if (fraction > 0) Owner->SetHealthFraction(fraction);
    }
    // The product is cut to a whole number, and the counter lets a test tell an unscaled copy from
    // one scaled by 1.
    void Scale(float percentage) override {
        ++scaled;
        add = static_cast<int32_t>(static_cast<float>(add) * percentage);
    }
    std::string GenerateInfoText() override { return "+" + std::to_string(add) + " health"; }
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}

    int32_t add = 0;
    float fraction = 0;
    int scaled = 0;
};
ENGINE_REGISTER(TestHealthEffect, ActorEffect);

/// Ticks every frame; what it does in its tick is the test's.
class TickingEffect : public ActorEffect, public IAE_PerFrame {
public:
    // Shared by all instances, so a hook set before ApplyEffect also reaches the copy that runs.
    static inline std::function<void(TickingEffect&)> onTick;
    void Scale(float) override {}
    std::string GenerateInfoText() override { return {}; }
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}
    int ticks = 0;

protected:
    void InternalUpdate() override {
        // The count and the log entry come before the hook, which may stop the effect or destroy
        // its owner.
        ++ticks;
        Calls().push_back(Tag);
        if (onTick) onTick(*this);
    }
};
ENGINE_REGISTER(TickingEffect, ActorEffect);

/// Forbids its owner to move or be hurt while it runs.
class LockdownEffect : public ActorEffect, public IAE_MovementControl, public IAE_VulnerabilityControl {
public:
    void Scale(float) override {}
    std::string GenerateInfoText() override { return {}; }
    void GatherTraits(const EquipmentLevel&, std::vector<std::shared_ptr<EquipmentTrait>>&, float,
                      float) override {}
    bool IsMovementOverridden() override { return true; }
    // Movement, actions and harm are each refused by a separate answer, while animation stays
    // allowed.
    bool CanMove() override { return false; }
    bool CanPerformActions() override { return false; }
    bool CanAnimate() override { return true; }
    bool IsVulnerable() override { return false; }
};
ENGINE_REGISTER(LockdownEffect, ActorEffect);

// Makes an unapplied template; the priority matters only when several effects run on one actor.
template <typename T>
std::shared_ptr<T> Asset(std::string tag, int32_t priority = 0) {
    auto asset = std::make_shared<T>();
    asset->Tag = std::move(tag);
    asset->Priority = priority;
    return asset;
}

class Effects : public testing::Test {
protected:
    void SetUp() override {
        Calls().clear();
        TickingEffect::onTick = nullptr;
    }
    // The hook is static, so one left behind would still run in later tests and could refer to
    // things that are gone.
    void TearDown() override { TickingEffect::onTick = nullptr; }
    Arena arena;
};

TEST_F(Effects, StatEffectsApplyByPriorityAndKeepTheHealth) {
    auto& zombie = arena.Spawn("zombie", {}, [](Actor& actor) { actor.team = Team::Bad; });
    auto low = Asset<TestHealthEffect>("low", 5);
    low->add = 10;
    auto high = Asset<TestHealthEffect>("high", 10);
    high->add = 20;
    // The lower priority is applied first, so the expected order cannot come from the order of
    // applying.
    zombie.ApplyEffect(low);
    zombie.ApplyEffect(high);
    arena.Run(1.0f / 60);
    // One entry for each effect: two applications in the same frame lead to a single
    // recalculation.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"high", "low"}));
    // 100 from the actor, plus 20 and 10.
    EXPECT_EQ(zombie.MaxHealth(), 130);
    EXPECT_EQ(zombie.Health, 100);  // the health from before the change of maximum, scaled back
    EXPECT_EQ(low->add, 10);        // the asset itself never runs
}

TEST_F(Effects, AnUnchangedMaximumRestoresTheExactHealth) {
    auto& zombie = arena.Spawn("zombie", {}, [](Actor& actor) { actor.baseStats.maxHealth = 200; });
    zombie.Health = 150;
    auto shaky = Asset<TestHealthEffect>("shaky");
    // During the recalculation the effect sets health to a tenth of the maximum, 20 of 200. As the
    // maximum ends up unchanged, the 150 from before must come back exactly and not by way of a
    // fraction.
    shaky->fraction = 0.1f;
    zombie.ApplyEffect(shaky);
    zombie.RecalculateStats(false);
    EXPECT_EQ(zombie.Health, 150);
}

TEST_F(Effects, ScalesOnlyWhenAskedTo) {
    auto& zombie = arena.Spawn("zombie");
    auto asset = Asset<TestHealthEffect>("bonus");
    asset->add = 10;
    // The running copy has the concrete type of its asset, which makes the static cast valid.
    auto plain = std::static_pointer_cast<TestHealthEffect>(zombie.ApplyEffect(asset));
    auto strong =
        std::static_pointer_cast<TestHealthEffect>(zombie.ApplyEffect(asset, 0, true, nullptr, {}, 1, 1.5f));
    EXPECT_EQ(plain->scaled, 0);
    EXPECT_EQ(strong->scaled, 1);
    // 10 * 1.5 = 15 on the copy; the asset keeps its own values, so it can be applied again.
    EXPECT_EQ(strong->add, 15);
    EXPECT_EQ(asset->scaled, 0);
}

TEST_F(Effects, TimedEffectsTickUntilTheirTimeIsUp) {
    auto& zombie = arena.Spawn("zombie");
    auto asset = Asset<TickingEffect>("timed");
    auto copy = std::static_pointer_cast<TickingEffect>(zombie.ApplyEffect(asset, 0.5f));
    EXPECT_TRUE(copy->IsTimed());
    // Just short of the half second; the next run takes the total to 0.54 and past the end.
    arena.Run(0.49f);
    EXPECT_TRUE(copy->IsActive);
    arena.Run(0.05f);
    EXPECT_FALSE(copy->IsActive);
    EXPECT_FALSE(copy->Owner);
    EXPECT_TRUE(zombie.ActiveEffects().empty());
    // Half a second at 60 frames is 30, which makes it the upper limit.
    EXPECT_LE(copy->ticks, 30);  // the frame that runs out its time does not tick it
}

TEST_F(Effects, AnEffectThatStopsInItsTickLetsTheNextOneTick) {
    auto& zombie = arena.Spawn("zombie");
    TickingEffect::onTick = [](TickingEffect& effect) {
        if (effect.Tag == "first") effect.StopEffect();
    };
    zombie.ApplyEffect(Asset<TickingEffect>("first", 2));
    zombie.ApplyEffect(Asset<TickingEffect>("second", 1));
    arena.Run(2.0f / 60);
    // In the first frame both tick, although the first removes itself from the list being walked;
    // in the second frame only the other is left.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"first", "second", "second"}));
    EXPECT_EQ(zombie.ActiveEffects().size(), 1u);
}

TEST_F(Effects, DeathCancelsOnlyTheEffectsThatAskForIt) {
    auto& player = arena.Spawn("player");
    auto fragile = Asset<TickingEffect>("fragile");
    fragile->StopOnDeath = true;
    auto lasting =
        std::static_pointer_cast<TickingEffect>(player.ApplyEffect(Asset<TickingEffect>("lasting")));
    auto cancelled = player.ApplyEffect(fragile);
    player.NeutralKill();
    // Frames are run after the kill, so the lasting effect is also shown to survive the updates
    // that follow a death.
    arena.Run(2.0f / 60);
    EXPECT_FALSE(cancelled->IsActive);
    EXPECT_TRUE(lasting->IsActive);
    EXPECT_EQ(player.ActiveEffects().size(), 1u);
}

TEST_F(Effects, EffectsGateMovementAndHarm) {
    auto& zombie = arena.Spawn("zombie", {}, [](Actor& actor) { actor.team = Team::Bad; });
    auto stun = zombie.ApplyEffect(Asset<LockdownEffect>("stun"), 0.5f);
    arena.Run(1.0f / 60);
    EXPECT_FALSE(zombie.IsMobile());
    EXPECT_FALSE(zombie.IsControlAllowed);
    EXPECT_FALSE(Hit(zombie, nullptr, 10));
    // 0.6 seconds outlasts the stun of 0.5, after which both moving and harm are possible again.
    arena.Run(0.6f);
    EXPECT_TRUE(zombie.IsMobile());
    EXPECT_TRUE(Hit(zombie, nullptr, 10));
}

TEST_F(Effects, PerksClearAloneAndEverythingClearsAtOnce) {
    auto& player = arena.Spawn("player");
    auto perk = Asset<TestHealthEffect>("perk");
    perk->IsPerk = true;
    auto runningPerk = player.ApplyEffect(perk);
    auto other = player.ApplyEffect(Asset<TickingEffect>("other"));
    // Only the copy whose asset was marked as a perk ends here; the other needs the full clearing
    // below.
    player.ClearPerks();
    EXPECT_FALSE(runningPerk->IsActive);
    EXPECT_TRUE(other->IsActive);
    player.ForceClearAllEffects();
    EXPECT_FALSE(other->IsActive);
    EXPECT_TRUE(player.ActiveEffects().empty());
}

TEST_F(Effects, AnOwnerDestroyedInTheTickOfItsEffectIsGoneForIt) {
    auto& zombie = arena.Spawn("zombie");
    TickingEffect::onTick = [](TickingEffect& effect) {
        // Destruction is deferred to the end of the frame, so the owner can still be used on the
        // next line.
        engine::Destroy(effect.Owner->GetNode());
        effect.Owner->NeutralKill();  // the owner still answers until the end of the frame
    };
    auto copy = std::static_pointer_cast<TickingEffect>(zombie.ApplyEffect(Asset<TickingEffect>("doom")));
    arena.Run(3.0f / 60);
    EXPECT_FALSE(copy->Owner);
    // Three frames were run, but with the owner gone after the first there is no second tick.
    EXPECT_EQ(copy->ticks, 1);
    copy->StopEffect();  // no owner to leave: only the hook runs
    EXPECT_FALSE(copy->IsActive);
}

TEST(EffectIndex, FindsByTagAndKeepsTheFirstOfTwins) {
    // Created before the lookups, so that it catches the error about the duplicate tag.
    test::ExpectLoggedError twins("two or more actor effects with UNIQUE tag set to 'slow'");
    ActorEffectIndex index;
    auto first = Asset<TickingEffect>("slow");
    index.ActorEffects = {first, Asset<TickingEffect>("slow"), Asset<TickingEffect>("stun")};
    EXPECT_EQ(index.GetEffect("slow"), first);
    EXPECT_EQ(index.GetEffect("stun")->Tag, "stun");
    EXPECT_EQ(index.GetEffect("fear"), nullptr);
    // Three lookups report the duplicate only once.
    EXPECT_EQ(twins.Count(), 1);
}

}  // namespace
}  // namespace game::actor_test
