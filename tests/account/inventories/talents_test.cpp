/*
 * Checks a collection of levelled talents: how one is picked for a raise, how a raise moves to
 * another talent, and how stored levels are read back. The pick is a function that gets the number
 * of candidates and returns an index, so a test can pass a fixed choice and know the outcome, or
 * use the game's seeded random source. The last test reads talents through their interface and
 * replaces global localization state while it runs.
 */
#include "account/inventories/talents.h"

#include "core/localization/loc_man.h"
#include "core/random/util_random.h"
#include "engine/base/errors.h"
#include "engine/base/random.h"

#include <gtest/gtest.h>

namespace {

using game::TalentsCollection;

// A talent's value is the base plus level times increase. With base 10 and increase 10, level 2
// gives 30.
game::PerkIndex::Perk Upgrade(std::string tag, int32_t maxLevel, int32_t baseValue,
                              int32_t perLevelIncrease) {
    auto perk = std::make_shared<game::PerkDescriptor>();
    perk->uniqueTag = std::move(tag);
    perk->maxLevel = maxLevel;
    perk->baseValue = baseValue;
    perk->perLevelIncrease = perLevelIncrease;
    return perk;
}

// The order matters, because the tests pick by position: while the last entry has room, Last lands
// on it.
const std::vector<game::PerkIndex::Perk> perks = {Upgrade("upgrade_startingPerks", 5, 1, 1),
                                                  Upgrade("upgrade_damage", 5, 0, 5),
                                                  Upgrade("upgrade_health", 2, 10, 10)};

// Picks the final candidate, index 2 out of 3. The count must be at least 1, since 0 would wrap
// round to the largest value.
std::size_t Last(std::size_t count) {
    return count - 1;
}

TEST(Talents, TheFirstUpgradeIsAlwaysTheStartingPerks) {
    TalentsCollection talents(perks);
    std::vector<std::string> counted;
    // Last would land on upgrade_health, but the starting perks are still at level 0 and go first
    // whatever the pick says.
    auto& raised = talents.UpgradeRandomTalent(Last, [&](const std::string& tag) { counted.push_back(tag); });
    EXPECT_EQ(raised.Tag(), "upgrade_startingPerks");
    EXPECT_EQ(raised.Level(), 1);
    EXPECT_EQ(counted, std::vector<std::string>{"meta.talentUpgrades.upgrade_startingPerks"});
    // The starting perks now have a level, so the pick decides. The counting callback may be null.
    EXPECT_EQ(talents.UpgradeRandomTalent(Last, nullptr).Tag(), "upgrade_health");
}

TEST(Talents, ARerollWithNowhereToGoKeepsThePaidUpgrade) {
    TalentsCollection talents(perks,
                              {{"upgrade_startingPerks", 5}, {"upgrade_damage", 4}, {"upgrade_health", 2}},
                              TalentsCollection::RandomPick);
    int downgrades = 0, upgrades = 0;
    auto down = talents.OnTalentDowngrade.Subscribe([&](game::ITalent&) { ++downgrades; });
    auto up = talents.OnTalentUpgrade.Subscribe([&](game::ITalent&) { ++upgrades; });
    // Only upgrade_damage has room, at 4 of 5, so a single candidate is left and this raise fills
    // it.
    auto& raised = talents.UpgradeRandomTalent(Last, nullptr);
    EXPECT_EQ(raised.Tag(), "upgrade_damage");
    // With the other talents full, the reroll returns the same talent at the same level and fires
    // neither event; the one upgrade heard is the raise above.
    EXPECT_EQ(&talents.RerollTalent(Last), &raised);
    EXPECT_EQ(raised.Level(), 5);
    EXPECT_EQ(downgrades, 0);
    EXPECT_EQ(upgrades, 1);
}

TEST(Talents, ARerollMovesTheUpgradeOntoAnotherTalent) {
    TalentsCollection talents(perks, {{"upgrade_startingPerks", 1}}, TalentsCollection::RandomPick);
    // Index 0 takes the starting perks from level 1 to 2. The reroll then brings them back to 1
    // and gives the level to upgrade_health.
    auto& first = talents.UpgradeRandomTalent([](std::size_t) { return std::size_t{0}; }, nullptr);
    EXPECT_EQ(first.Tag(), "upgrade_startingPerks");
    auto& second = talents.RerollTalent(Last);
    EXPECT_EQ(second.Tag(), "upgrade_health");
    EXPECT_EQ(first.Level(), 1);
    EXPECT_EQ(second.Level(), 1);
    // The reroll does not move this pointer to the talent that received the level.
    EXPECT_EQ(talents.LastUpgradedTalent(), &first);
    // A collection that has raised nothing has no upgrade to move, so a reroll throws.
    EXPECT_THROW(TalentsCollection(perks).RerollTalent(Last), engine::Error);
}

TEST(Talents, TheRandomRaiseFollowsTheGamesSeed) {
    // Two games started from one seed raise the same talents; another seed may raise others.
    const auto raises = [](std::uint32_t seed) {
        // Seeding comes before the raises, as they draw from this shared generator and would
        // otherwise depend on earlier draws.
        game::Util::EngineRandom().Seed(seed);
        // Starting perks at level 1 avoid the forced first raise. The room left is 4 + 5 + 2 = 11
        // levels, enough for the 8 raises.
        TalentsCollection talents(perks, {{"upgrade_startingPerks", 1}}, TalentsCollection::RandomPick);
        std::vector<std::string> raised;
        for (int i = 0; i < 8; ++i)
            raised.push_back(talents.UpgradeRandomTalent(TalentsCollection::RandomPick, nullptr).Tag());
        return raised;
    };
    EXPECT_EQ(raises(7), raises(7));
    bool differs = false;
    // Another seed could give the same eight raises by chance, so several are tried until one
    // differs.
    for (std::uint32_t seed = 1; seed < 20 && !differs; ++seed)
        differs = raises(seed) != raises(7);
    EXPECT_TRUE(differs);
    EXPECT_THROW(TalentsCollection::RandomPick(0), engine::Error);
}

TEST(Talents, ExcessStoredLevelsAreSpentAgain) {
    TalentsCollection talents(perks, {{"upgrade_damage", 7}, {"upgrade_movementSpeed", 3}, {"unknown", 4}},
                              Last);
    // upgrade_damage is 2 over its limit of 5, and upgrade_movementSpeed, which has no perk here,
    // gives back its 3 levels. The levels of "unknown" are not counted.
    EXPECT_EQ(talents.ExcessTalentLevels(), 5);
    EXPECT_EQ(talents["upgrade_damage"]->Level(), 5);
    // The 5 levels kept and the 5 spent again add up to 10.
    EXPECT_EQ(talents.TotalLevel(), 10);

    TalentsCollection full(
        perks, {{"upgrade_startingPerks", 5}, {"upgrade_damage", 5}, {"upgrade_health", 2000000000}}, Last);
    // 2000000000 less the limit of 2 is left over. With no talent able to take a level, it stays
    // unspent and a further raise throws.
    EXPECT_EQ(full.ExcessTalentLevels(), 1999999998);
    EXPECT_FALSE(full.CanUpgradeTalent());
    EXPECT_THROW(full.UpgradeRandomTalent(Last, nullptr), engine::Error);
}

TEST(Talents, LevelValuesAndTheStoredForm) {
    TalentsCollection talents(perks);
    auto* health = talents["upgrade_health"];
    // Levels outside the range are clamped for the value: below 0 counts as 0, and 9 counts as the
    // limit 2, giving 10 + 2 * 10 = 30.
    EXPECT_EQ(health->GetLevelValue(-2), health->GetLevelValue(0));
    EXPECT_EQ(health->GetLevelValue(9), 30);
    EXPECT_EQ(game::TalentsJsonConverter::Write(talents),
              (game::Json{{"upgrade_startingPerks", 0}, {"upgrade_damage", 0}, {"upgrade_health", 0}}));
    EXPECT_THROW(game::TalentsJsonConverter::Read(game::Json{{"upgrade_damage", "x"}}, perks, Last),
                 engine::FormatError);
    // Text in place of a level is an error, but a negative number is read and kept as it stands.
    EXPECT_EQ(game::TalentsJsonConverter::Read(game::Json{{"upgrade_damage", -3}}, perks, Last)
                  ->operator[]("upgrade_damage")
                  ->Level(),
              -3);
}

// A screen reads a talent through its interface: the perk's look, its localized title, and its
// description with the value of the talent's level filled in.
TEST(Talents, ATalentShowsItsPerkAndTheValueOfItsLevel) {
    auto readStored = game::LocMan::readStoredLanguage;
    // Replaced before Create, so a language stored on the machine can't influence the test; the
    // old function is put back at the end.
    game::LocMan::readStoredLanguage = [] { return std::string(); };
    game::LocMan::Create({}, "");
    game::LanguageEntry entry{
        "xx_XX", "Test", game::PluralForm::R01_Germanic_FinnoUgric_Greek_Semitic_Romanic, "texts/test.csv"};
    // The text keys match the tag in capitals with the hyphen as an underscore: talent-damage
    // gives PERK_TALENT_DAMAGE, followed by _NAME or _DESC.
    ASSERT_TRUE(
        game::LocMan::Instance()->LoadLanguageText(entry,
                                                   "PERK_TALENT_DAMAGE_NAME,Marksman\nPERK_TALENT_DAMAGE_"
                                                   "DESC,Every weapon deals ${|I}% more damage.\n"));

    auto damage = Upgrade("talent-damage", 3, 1, 5);
    damage->icon = "icons/crossed-swords";
    damage->color = {1, 0, 0, 1};
    damage->percentile = true;
    auto health = Upgrade("talent-health", 2, 10, 10);
    health->name = "Toughness";
    health->description = "More maximum health.";
    TalentsCollection talents({damage, health}, {{"talent-damage", 2}}, Last);
    std::vector<const game::ITalent*> seen;
    for (const game::ITalent& talent : talents)
        seen.push_back(&talent);
    ASSERT_EQ(seen.size(), 2u);
    const game::ITalent& marksman = *seen[0];
    EXPECT_EQ(marksman.Tag(), "talent-damage");
    EXPECT_EQ(marksman.Icon(), "icons/crossed-swords");
    EXPECT_EQ(marksman.Color(), glm::vec4(1, 0, 0, 1));
    EXPECT_TRUE(marksman.PercentileValues());
    EXPECT_EQ(marksman.Title(), "Marksman");
    // Level 2 gives 1 + 2 * 5 = 11. The percent sign comes from the text itself.
    EXPECT_EQ(marksman.Description(), "Every weapon deals 11% more damage.");
    talents["talent-damage"]->Upgrade();
    // The limit is 3, so the second call changes nothing and the value stays at 1 + 3 * 5 = 16.
    talents["talent-damage"]->Upgrade();
    EXPECT_EQ(marksman.Level(), 3);
    EXPECT_EQ(marksman.Description(), "Every weapon deals 16% more damage.");
    // Without a text of its own in the language, the perk's own words show.
    EXPECT_EQ(seen[1]->Title(), "Toughness");
    EXPECT_EQ(seen[1]->Description(), "More maximum health.");

    game::LocMan::Kill();
    game::LocMan::readStoredLanguage = readStored;
}

}  // namespace
