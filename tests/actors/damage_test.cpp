/*
 * Pins down the arithmetic and wording of damage and resistance values: rolls, completing,
 * scaling, mixing and copying blocks, labels, colours and the JSON form. The tests share no state;
 * several build a block with one type filled in, apply an operation and compare the result with
 * exact numbers.
 */
#include "actors/core/damage.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Writes through the reference that GetDamage returns, so the other types keep their defaults.
DamageBlock Block(DamageType type, int32_t min, int32_t max) {
    DamageBlock block;
    block.GetDamage(type) = DamageStat(type, min, max);
    return block;
}

TEST(DamageModel, RollsStopBelowTheirMaximum) {
    engine::Application app;
    for (int i = 0; i < 200; ++i) {
        // The maximum is exclusive, so 5 to 6 can only give 5, while equal bounds give the bound
        // itself.
        EXPECT_EQ(DamageStat(DamageType::Claw, 5, 6).Roll(), 5);
        EXPECT_EQ(DamageStat(DamageType::Claw, 7, 7).Roll(), 7);
        const int32_t roll = DamageStat(DamageType::Claw, 10, 12).Roll();
        EXPECT_TRUE(roll == 10 || roll == 11) << roll;
    }
}

TEST(DamageModel, CompletesBlocksByIndexAndCutsLongOnes) {
    DamageBlock block;
    block.Damages = {DamageStat(DamageType::Fire, 1, 2), DamageStat(DamageType::Fire, 3, 4),
                     DamageStat(DamageType::Claw, 5, 6)};
    // The result tells whether the block had to be changed. Slots 3 to 6 are appended with the
    // type of their index, so slot 3 becomes Fire although Fire already stands earlier.
    EXPECT_TRUE(block.EnsureCompleteness());
    ASSERT_EQ(block.Damages.size(), 7u);
    EXPECT_EQ(block.Damages[2].Type, DamageType::Claw);
    EXPECT_EQ(block.Damages[3].Type, DamageType::Fire);
    EXPECT_EQ(block.Damages[6].Type, DamageType::Poison);
    EXPECT_EQ(block.Damages[6].Max, 0);
    EXPECT_FALSE(block.EnsureCompleteness());
    block.Damages.resize(9);
    EXPECT_TRUE(block.EnsureCompleteness());
    EXPECT_EQ(block.Damages.size(), 7u);
}

TEST(DamageModel, ScalesHalvesToEven) {
    DamageBlock block = Block(DamageType::Claw, 5, 7);
    // Halves go to the even neighbour: 2.5 becomes 2 and 3.5 becomes 4; below, 4.5 becomes 4 and
    // 7.5 becomes 8.
    block.Scale(0.5f);
    EXPECT_EQ(block.Claw().Min, 2);
    EXPECT_EQ(block.Claw().Max, 4);
    block = Block(DamageType::Claw, 3, 5);
    block.Scale(1.5f);
    EXPECT_EQ(block.Claw().Min, 4);
    EXPECT_EQ(block.Claw().Max, 8);
    block = Block(DamageType::Claw, 1, 1);
    block.Scale(3e9f);
    // 3e9 does not fit in an int32_t; the expected result is the lowest value, not a clamp to the
    // highest.
    EXPECT_EQ(block.Claw().Max, std::numeric_limits<int32_t>::min());
}

TEST(DamageModel, MixesBlocksOnlyOfTheSameTypes) {
    DamageBlock a = Block(DamageType::Fire, 2, 4);
    DamageBlock b = Block(DamageType::Fire, 1, 1);
    DamageBlock sum;
    // The factor applies to the sum of both blocks: (2 + 1) * 2 = 6 and (4 + 1) * 2 = 10.
    sum.CopyFrom(a, b, 2.0f);
    EXPECT_EQ(sum.Fire().Min, 6);
    EXPECT_EQ(sum.Fire().Max, 10);
    // Types are compared slot by slot, so one differing slot is enough to throw, even one without
    // damage.
    b.Damages[1].Type = DamageType::Ice;
    EXPECT_THROW(sum.CopyFrom(a, b, 1.0f), engine::Error);
    // Adds to what sum already holds: 10 + 4 * 3 = 22, which also shows that the throwing copy
    // left Fire's maximum at 10.
    sum.MAD(a, 3);
    EXPECT_EQ(sum.Fire().Max, 22);
}

TEST(DamageModel, CopyingAndAddingLeaveTheSourceAsItWas) {
    // Shared design data is read from and never written: a short or long source stays so, and
    // what is made of it is the source made whole.
    DamageBlock shortBlock;
    shortBlock.Damages = {DamageStat(DamageType::Claw, 2, 3), DamageStat(DamageType::Piercing, 4, 5)};
    DamageBlock longBlock = Block(DamageType::Fire, 6, 7);
    longBlock.Damages.resize(9);
    for (DamageBlock source : {shortBlock, longBlock}) {
        const DamageBlock before = source;
        DamageBlock whole = source;
        whole.EnsureCompleteness();
        DamageBlock copy;
        copy.CopyFrom(source);
        EXPECT_EQ(copy, whole);
        copy.CopyFrom(source, 2);
        // Each copy replaces the one before, so only the factor 1.5 shows in the comparison below.
        copy.CopyFrom(source, 1.5f);
        DamageBlock scaled = whole;
        scaled.Scale(1.5f);
        EXPECT_EQ(copy, scaled);
        copy.CopyFrom(source, source, 1.0f);
        copy.MAD(source, 2);
        EXPECT_EQ(source.Damages.size(), before.Damages.size());
        EXPECT_EQ(source, before);
    }
}

TEST(DamageModel, Texts) {
    EXPECT_EQ(DamageBlock().ToString(), "No damage");
    EXPECT_EQ(Block(DamageType::Fire, 3, 5).ToString(), "3-5 fire damage");
    ResistanceBlock all;
    // Equal percentages in every slot collapse into a single phrase.
    for (auto& stat : all.Resistances)
        stat.Percent = 20;
    EXPECT_EQ(all.ToString(), "+20% all resistances");
    for (auto& stat : all.Resistances)
        stat.Percent = -10;
    EXPECT_EQ(all.ToString(), "-10% all resistances");
    EXPECT_EQ(ResistanceBlock().ToString(), "No resistances");
    const ResistanceStat fire(DamageType::Fire, 10);
    EXPECT_EQ(fire.ToString(), "+10% fire resistance");
    // 10 * 1.5 = 15: without the flag the gain of 5 is coloured apart from the base, with it only
    // the total appears.
    EXPECT_EQ(fire.AsTraitLabel(1.5f, false), "+10<color=#00ff00ff>+5</color>%");
    EXPECT_EQ(fire.AsTraitLabel(1.5f, true), "+15%");
}

TEST(DamageModel, ResistanceRoundsTheRestUp) {
    const struct {
        int32_t percent;
        int32_t damage;
        DamageType type;
        int32_t left;
    } cases[] = {{25, 10, DamageType::Fire, 8},
                 {100, 7, DamageType::Fire, 0},
                 {150, 7, DamageType::Fire, 0},
                 {-50, 10, DamageType::Fire, 15},
                 {100, 7, DamageType::Ice, 7}};
    for (const auto& [percent, damage, type, left] : cases)
        EXPECT_EQ(ResistanceStat(DamageType::Fire, percent).Apply(damage, type), left) << percent;
}

TEST(DamageModel, ColoursTeamsAndSizes) {
    EXPECT_EQ(TeamUtil::Opposite(Team::Neutral), Team::Good);
    EXPECT_EQ(TeamUtil::Opposite(Team::Good), Team::Bad);
    // A value outside the enum falls back to white.
    EXPECT_EQ(DamageColors::Get(static_cast<DamageType>(42)), glm::vec4(1));
    DamageBlock block = Block(DamageType::Ice, 1, 9);
    // Ice and Fire now both reach 9, and Fire's colour wins the tie.
    block.Fire().Max = 9;
    EXPECT_EQ(DamageColors::Get(block), DamageColors::Get(DamageType::Fire));
    EXPECT_FLOAT_EQ(ActorSizeUtils::VolumeScale(ActorSize::Large), 2.2f * 2.2f * 2.2f);
}

TEST(DamageModel, ContentNamesTheTypesThatHurt) {
    struct Holder {
        static void Describe(engine::TypeInfo<Holder>& type) {
            type.Field("damage", &Holder::damage);
            type.Field("resist", &Holder::resist);
        }
        DamageBlock damage;
        ResistanceBlock resist;
    };
    Holder holder;
    engine::ReadContext context;
    // A pair gives minimum and maximum, a single number gives both, which is why Fire is written
    // back as [3,3]. Types without damage are left out when writing.
    engine::FieldCodec<Holder>::Read(
        nlohmann::ordered_json::parse(R"({"damage": {"Claw": [8, 12], "Fire": 3}, "resist": {"Ice": 25}})"),
        holder, context);
    EXPECT_EQ(holder.damage.Claw().Min, 8);
    EXPECT_EQ(holder.damage.Claw().Max, 12);
    EXPECT_EQ(holder.damage.Fire().Max, 3);
    EXPECT_EQ(holder.resist.GetResistance(DamageType::Ice).Percent, 25);
    EXPECT_EQ(engine::FieldCodec<DamageBlock>::Write(holder.damage).dump(),
              R"({"Claw":[8,12],"Fire":[3,3]})");
    std::vector<engine::ContentIssue> issues;
    // With a list attached, the unknown name "Claws" is recorded as an issue instead of ending the
    // read.
    context.issues = &issues;
    engine::FieldCodec<DamageBlock>::Read(nlohmann::ordered_json::parse(R"({"Claws": 3})"), holder.damage,
                                          context);
    EXPECT_EQ(issues.size(), 1u);
}

}  // namespace
}  // namespace game
