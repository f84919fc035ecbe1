#include "account/inventories/talents.h"

#include "engine/base/errors.h"

#include <gtest/gtest.h>

namespace {

using game::TalentsCollection;

game::PerkIndex::Perk Upgrade(std::string tag, int32_t maxLevel, int32_t baseValue,
                              int32_t perLevelIncrease) {
    auto perk = std::make_shared<game::PerkDescriptor>();
    perk->uniqueTag = std::move(tag);
    perk->maxLevel = maxLevel;
    perk->baseValue = baseValue;
    perk->perLevelIncrease = perLevelIncrease;
    return perk;
}

const std::vector<game::PerkIndex::Perk> perks = {Upgrade("upgrade_startingPerks", 5, 1, 1),
                                                  Upgrade("upgrade_damage", 5, 0, 5),
                                                  Upgrade("upgrade_health", 2, 10, 10)};

std::size_t Last(std::size_t count) {
    return count - 1;
}

TEST(Talents, TheFirstUpgradeIsAlwaysTheStartingPerks) {
    TalentsCollection talents(perks);
    std::vector<std::string> counted;
    auto& raised = talents.UpgradeRandomTalent(Last, [&](const std::string& tag) { counted.push_back(tag); });
    EXPECT_EQ(raised.Tag, "upgrade_startingPerks");
    EXPECT_EQ(raised.Level, 1);
    EXPECT_EQ(counted, std::vector<std::string>{"meta.talentUpgrades.upgrade_startingPerks"});
    EXPECT_EQ(talents.UpgradeRandomTalent(Last, nullptr).Tag, "upgrade_health");
}

TEST(Talents, ARerollWithNowhereToGoKeepsThePaidUpgrade) {
    TalentsCollection talents(perks,
                              {{"upgrade_startingPerks", 5}, {"upgrade_damage", 4}, {"upgrade_health", 2}},
                              TalentsCollection::RandomPick);
    int downgrades = 0, upgrades = 0;
    auto down = talents.OnTalentDowngrade.Subscribe([&](game::Talent&) { ++downgrades; });
    auto up = talents.OnTalentUpgrade.Subscribe([&](game::Talent&) { ++upgrades; });
    auto& raised = talents.UpgradeRandomTalent(Last, nullptr);
    EXPECT_EQ(raised.Tag, "upgrade_damage");
    EXPECT_EQ(&talents.RerollTalent(Last), &raised);
    EXPECT_EQ(raised.Level, 5);
    EXPECT_EQ(downgrades, 0);
    EXPECT_EQ(upgrades, 1);
}

TEST(Talents, ARerollMovesTheUpgradeOntoAnotherTalent) {
    TalentsCollection talents(perks, {{"upgrade_startingPerks", 1}}, TalentsCollection::RandomPick);
    auto& first = talents.UpgradeRandomTalent([](std::size_t) { return std::size_t{0}; }, nullptr);
    EXPECT_EQ(first.Tag, "upgrade_startingPerks");
    auto& second = talents.RerollTalent(Last);
    EXPECT_EQ(second.Tag, "upgrade_health");
    EXPECT_EQ(first.Level, 1);
    EXPECT_EQ(second.Level, 1);
    EXPECT_EQ(talents.LastUpgradedTalent(), &first);
    EXPECT_THROW(TalentsCollection(perks).RerollTalent(Last), engine::Error);
}

TEST(Talents, ExcessStoredLevelsAreSpentAgain) {
    TalentsCollection talents(perks, {{"upgrade_damage", 7}, {"upgrade_movementSpeed", 3}, {"unknown", 4}},
                              Last);
    EXPECT_EQ(talents.ExcessTalentLevels(), 5);
    EXPECT_EQ(talents["upgrade_damage"]->Level, 5);
    EXPECT_EQ(talents.TotalLevel(), 10);

    TalentsCollection full(
        perks, {{"upgrade_startingPerks", 5}, {"upgrade_damage", 5}, {"upgrade_health", 2000000000}}, Last);
    EXPECT_EQ(full.ExcessTalentLevels(), 1999999998);
    EXPECT_FALSE(full.CanUpgradeTalent());
    EXPECT_THROW(full.UpgradeRandomTalent(Last, nullptr), engine::Error);
}

TEST(Talents, LevelValuesAndTheStoredForm) {
    TalentsCollection talents(perks);
    auto* health = talents["upgrade_health"];
    EXPECT_EQ(health->GetLevelValue(-2), health->GetLevelValue(0));
    EXPECT_EQ(health->GetLevelValue(9), 30);
    EXPECT_EQ(talents.ToJson(),
              (game::Json{{"upgrade_startingPerks", 0}, {"upgrade_damage", 0}, {"upgrade_health", 0}}));
    EXPECT_THROW(TalentsCollection::FromJson(game::Json{{"upgrade_damage", "x"}}, perks, Last),
                 engine::FormatError);
    EXPECT_EQ(TalentsCollection::FromJson(game::Json{{"upgrade_damage", -3}}, perks, Last)
                  ->operator[]("upgrade_damage")
                  ->Level,
              -3);
}

}  // namespace
