// Resistance effects: armour and the adrenaline shot change how much of each kind of hit the
// owner shrugs off, and an armour's stat list sums the four blocks up in as few rows as it can.
#include "effects/stats/resistance_effect.h"

#include "actors/actor_fixture.h"
#include "core/data/equipment_traits.h"
#include "core/localization/loc_man.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

namespace game::actor_test {
namespace {

// Sets only the kinds listed and leaves the others as a fresh block has them. GetResistance gives
// a reference, so the percent is written into the block itself. A kind listed twice keeps its last
// percent.
ResistanceBlock Block(std::initializer_list<std::pair<DamageType, int32_t>> percents) {
    ResistanceBlock block;
    for (const auto& [type, percent] : percents)
        block.GetResistance(type).Percent = percent;
    return block;
}

// Goes through the block's own list of stats, so it also covers a kind that no test names.
ResistanceBlock All(int32_t percent) {
    ResistanceBlock block;
    for (auto& stat : block.Resistances)
        stat.Percent = percent;
    return block;
}

// The same percent for exactly these five kinds. The table of armour rows relies on this set being
// summed up as one elemental row, so a kind left out here would split it.
ResistanceBlock Elemental(int32_t percent) {
    return Block({{DamageType::Acid, percent},
                  {DamageType::Fire, percent},
                  {DamageType::Ice, percent},
                  {DamageType::Electricity, percent},
                  {DamageType::Poison, percent}});
}

TEST(ResistanceEffect, EachModeChangesTheOwnersPercentOfItsKindOnly) {
    // PercentageChange scales the owner's percent: 20 changed by 50 is 20 * 1.5 = 30, and by -50
    // it is 10. For an owner at -20 the exact result is -30 but -29 is expected, so a change in
    // how negative values are rounded breaks that case. Replace takes the effect's figure even
    // when it is 0, Add sums the two, and DontTouch ignores the effect's 50.
    const struct {
        ResistanceMode mode;
        int32_t owner, effect, expected;
    } cases[] = {
        {ResistanceMode::PercentageChange, 20, 50, 30},
        {ResistanceMode::PercentageChange, 20, -50, 10},
        {ResistanceMode::PercentageChange, -20, 50, -29},
        {ResistanceMode::Replace, 20, 0, 0},
        {ResistanceMode::Add, 20, 0, 20},
        {ResistanceMode::Add, 20, 15, 35},
        {ResistanceMode::DontTouch, 20, 50, 20},
    };
    for (const auto& c : cases) {
        ResistanceBlock owner = Block({{DamageType::Fire, c.owner}});
        // Changes the owner's block in place, which is why every case builds a new one.
        ResistanceEffect::ApplyBlock(c.mode, Block({{DamageType::Fire, c.effect}}), owner);
        EXPECT_EQ(owner.GetResistance(DamageType::Fire).Percent, c.expected)
            << static_cast<int>(c.mode) << " " << c.owner << " " << c.effect;
    }

    // On an actor: only the blocks of the kinds the effect touches change, and they come back
    // once the effect ends.
    Arena arena;
    Actor& player = arena.Spawn("player");
    auto armour = std::make_shared<ResistanceEffect>();
    armour->directMode = ResistanceMode::Add;
    armour->directResistances = All(25);
    armour->groundResistances = All(90);  // untouched: its mode is DontTouch
    // The returned effect is the one to cancel later; the authored armour is only read again for
    // its text.
    auto copy = player.ApplyEffect(armour);
    // The stats are worked out again after each change to the effects, before they are read.
    player.RecalculateStats(true);
    EXPECT_EQ(player.CurrentStats->directResistances.GetResistance(DamageType::Claw).Percent, 25);
    EXPECT_EQ(player.CurrentStats->groundResistances.GetResistance(DamageType::Claw).Percent, 0);
    // A melee hit looks in the direct block, so 25% off 100 points leaves 75.
    EXPECT_EQ(player.CurrentStats->ResistancesFor(DamageSource::Melee)
                  .GetResistance(DamageType::Claw)
                  .Apply(100, DamageType::Claw),
              75);
    // The 90% on the ground block is missing from the text as well, since its mode is DontTouch.
    EXPECT_EQ(armour->Info(), "+25% all resistances (direct)");
    copy->CancelEffect();
    player.RecalculateStats(true);
    EXPECT_EQ(player.CurrentStats->directResistances.GetResistance(DamageType::Claw).Percent, 0);
    EXPECT_EQ(ResistanceEffect().Info(), "No stat changes");
}

TEST(ResistanceEffect, AnArmoursRowsSumUpItsBlocks) {
    Arena arena;
    // Has to come before the table, whose expected titles already ask for localized damage names
    // while it is being built.
    LocMan::CreateFromContent();
    using M = ResistanceMode;
    // Equal values in all four blocks fold into one row, and a single kind or the elemental set
    // does so under its own name. With every block at zero one row still remains. If only one
    // block counts, its source leads the title, and different percents for fire and ice need a row
    // each.
    const struct {
        const char* name;
        M ground, blast, direct, projectile;
        ResistanceBlock groundBlock, blastBlock, directBlock, projectileBlock;
        std::vector<std::string> titles;
    } cases[] = {
        {"one value everywhere",
         M::Add,
         M::Add,
         M::Add,
         M::Add,
         All(10),
         All(10),
         All(10),
         All(10),
         {"Damage reduction"}},
        {"all zero",
         M::DontTouch,
         M::DontTouch,
         M::DontTouch,
         M::DontTouch,
         {},
         {},
         {},
         {},
         {"Damage reduction"}},
        {"ground only",
         M::Add,
         M::DontTouch,
         M::DontTouch,
         M::DontTouch,
         All(10),
         {},
         {},
         {},
         {"Ground damage reduction"}},
        {"elemental everywhere",
         M::Add,
         M::Add,
         M::Add,
         M::Add,
         Elemental(20),
         Elemental(20),
         Elemental(20),
         Elemental(20),
         {"Elemental damage reduction"}},
        {"fire everywhere",
         M::Add,
         M::Add,
         M::Add,
         M::Add,
         Block({{DamageType::Fire, 25}}),
         Block({{DamageType::Fire, 25}}),
         Block({{DamageType::Fire, 25}}),
         Block({{DamageType::Fire, 25}}),
         {DamageTypeUtil::GetLocalizedName(DamageType::Fire) + " damage reduction"}},
        {"one type per row",
         M::DontTouch,
         M::Replace,
         M::DontTouch,
         M::DontTouch,
         {},
         Block({{DamageType::Fire, 10}, {DamageType::Ice, 5}}),
         {},
         {},
         {"Splash " + DamageTypeUtil::GetLocalizedName(DamageType::Fire) + " damage reduction",
          "Splash " + DamageTypeUtil::GetLocalizedName(DamageType::Ice) + " damage reduction"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<std::shared_ptr<EquipmentTrait>> traits;
        // The factor of 1 stands between the direct and the projectile arguments and leaves the
        // authored percents as they are.
        ResistanceEffect::AssembleResistances({}, traits, c.ground, c.groundBlock, c.blast, c.blastBlock,
                                              c.direct, c.directBlock, 1, c.projectile, c.projectileBlock);
        std::vector<std::string> titles;
        for (const auto& trait : traits)
            titles.push_back(trait->TooltipTitle());
        // Compares whole lists, so an extra row, a missing row or a different order fails too.
        EXPECT_EQ(titles, c.titles);
    }

    // The level's gain shows in green beside the authored percent; the tooltip gives the sum.
    std::vector<std::shared_ptr<EquipmentTrait>> traits;
    // With a factor of 1.5 the authored 10% becomes 15%: the label splits this into 10 and a gain
    // of 5, while the tooltip names 15.
    ResistanceEffect::AssembleResistances({}, traits, M::Add, All(10), M::Add, All(10), M::Add, All(10), 1.5f,
                                          M::Add, All(10));
    // The next lines read traits[0], so the test stops here unless there is exactly one row.
    ASSERT_EQ(traits.size(), 1u);
    EXPECT_EQ(traits[0]->MainLabel(), "+10<color=#00ff00ff>+5</color>%");
    EXPECT_EQ(traits[0]->TooltipText(), "+15% damage reduction from all sources");
}

}  // namespace
}  // namespace game::actor_test
