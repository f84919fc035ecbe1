// The stage's dukats, satoshi, gems and powerups spread over the zombies that the stage generated.
#include "levelgen/resource_spawners.h"
#include "account/gifts/meta_chest.h"
#include "effects/powerups/powerup.h"
#include "enemies/crowd_fixture.h"
#include "enemies/stage_director.h"
#include "enemies/zombie_controller.h"
#include "engine/base/log.h"
#include "engine/scene/node.h"
#include "flow/level/interactables/interactable_object.h"
#include "flow/level/interactables/loot_chest.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "levelgen/room_generator.h"
#include "levelgen/stage_fixture.h"

#include <fmt/format.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace game {
namespace {

/// Runs the distributor over the stage's zombies and answers its log lines.
std::vector<std::string> Distribute(RoomGenerator& generator) {
    // The callback keeps a reference to this vector, so it is declared before the listening handle
    // and outlives it.
    std::vector<std::string> lines;
    auto listening =
        engine::Log::Listen([&](engine::LogLevel, std::string_view message) { lines.emplace_back(message); });
    // The distributor is a temporary without state kept between runs here; its results land on the
    // zombies and in the log.
    EnemyResourceDropsGenerator().Perform(generator);
    return lines;
}

/// The number after `label` in the log, or -1.
int Logged(const std::vector<std::string>& lines, const std::string& label) {
    // rfind with position 0 matches only a line that begins with the label. For "Total gems: 12"
    // and the 12-character label "Total gems: ", substr(12) leaves "12" and stoi gives 12. The
    // first match wins. An answer of -1 means the line was never logged, which the tests tell
    // apart from a logged 0.
    for (const auto& line : lines)
        if (line.rfind(label, 0) == 0) return std::stoi(line.substr(label.size()));
    return -1;
}

class ResourceDropsTest : public test::CrowdTest {
protected:
    // The member hides the free function of the same name, so the call has to be qualified;
    // unqualified, it would find only this member, which takes no argument.
    std::vector<std::string> Distribute() { return game::Distribute(*generator); }
};

TEST_F(ResourceDropsTest, TheZombiesSharesAddUpToTheStagesTotalsAndARewardTheTemplateFixedStays) {
    std::vector<engine::Ref<ZombieController>> zombies;
    for (int i = 0; i < 6; ++i)
        zombies.push_back(Zombie(CenterOf(*Path()[2]), [i](ZombieController& zombie) {
            // The scales run from 1 to 6, so the sum is checked over unequal zombies and not just
            // over equal shares.
            zombie.dukatsScale = 1 + i;
            zombie.gemsScale = 1;
            // Zero counts as a fixed reward here. The mark for "nothing fixed" is -1, so a zombie
            // with 0 must come out with 0.
            if (i == 0) zombie.gemsFixedReward = 0;
        }));
    generator->GeneratedZombies = zombies;
    const auto lines = Distribute();
    int dukats = 0, gems = 0;
    for (const auto& zombie : zombies) {
        // A zombie left at -1 would silently lower the sum below, so each one is checked before it
        // is added.
        EXPECT_GE(zombie->dukatsFixedReward, 0);
        dukats += zombie->dukatsFixedReward;
        gems += zombie->gemsFixedReward;
    }
    EXPECT_EQ(zombies[0]->gemsFixedReward, 0);
    // A missing log line would give -1, which a sum of non-negative rewards can't equal, so this
    // also proves that the total was logged.
    EXPECT_EQ(dukats, Logged(lines, "Total dukats: "));
    // The zombie whose template fixed its gems keeps them, though its share counts into the total.
    EXPECT_LE(gems, Logged(lines, "Total gems: "));
    // Without this, a stage that dealt out nothing would pass as 0 == 0.
    EXPECT_GT(dukats, 0);
}

TEST_F(ResourceDropsTest, TheDirectorsFixedPowerupsComeFirstThenRandomOnesOutsideTheStagesSeed) {
    auto director = app->ActiveScene().CreateNode("Director")->AddComponent<StageDirector>();
    // The director is registered under this name so that code outside the test can find it.
    manager->SetWellKnown("StageDirector", director);
    std::vector<engine::Ref<ZombieController>> zombies;
    for (int i = 0; i < 8; ++i)
        zombies.push_back(Zombie(CenterOf(*Path()[2])));
    generator->GeneratedZombies = zombies;
    // Asks for 6 powerups. The test doesn't rely on getting exactly 6, only on a total between 2
    // and 16.
    generator->PutStageGraphOverride("powerups", 6);
    // A copy by value, not a reference: both deals must start from the same generator state for
    // their results to be comparable.
    const FastRandom start = *generator->Randomizer;
    // Played once with a fixed powerup for every share and once with only one: the random ones
    // that follow draw nothing from the stage's generator, so the stage goes on as it would.
    struct Dealt {
        // One entry for each zombie, in the order of `zombies`, with an empty string for one that
        // carries nothing.
        std::vector<std::string> rewards;
        // The number the stage's generator gives right after the deal, which shows how far the
        // deal advanced it.
        int32_t next = 0;
        // The logged total, or -1 if the line is absent.
        int total = 0;
    };
    // Deals powerups afresh to the same zombies. It puts the generator back to `start`, swaps the
    // director's list and wipes the last deal's rewards, so the list of fixed powerups is the only
    // thing that differs between two calls.
    auto deal = [&](std::vector<std::string> fixed) {
        *generator->Randomizer = start;
        director->customPowerups = std::move(fixed);
        for (const auto& zombie : zombies) {
            // Rewards left by the first deal would look like ones the template fixed, and the
            // second deal would then keep them.
            zombie->dukatsFixedReward = zombie->zbdFixedReward = zombie->gemsFixedReward = -1;
            zombie->powerupsReward.clear();
        }
        const auto lines = Distribute();
        Dealt dealt;
        dealt.total = Logged(lines, "Total powerups: ");
        for (const auto& zombie : zombies)
            dealt.rewards.push_back(zombie->powerupsReward);
        // This draw moves the stage's generator on, which does no harm because the next deal
        // starts by restoring it.
        dealt.next = generator->Randomizer->Next();
        return dealt;
    };
    // Eight zombies times two makes 16 entries, the upper bound asserted for the total below, so
    // the fixed list can't run out and no random powerup is needed.
    const Dealt allFixed = deal(std::vector<std::string>(zombies.size() * 2, "frag-grenade"));
    const Dealt oneFixed = deal({"frag-grenade"});
    // With one fixed powerup, a total of at least 2 guarantees at least one random one; otherwise
    // the comparison would prove nothing.
    ASSERT_GE(oneFixed.total, 2);
    ASSERT_LE(oneFixed.total, static_cast<int>(zombies.size() * 2));
    EXPECT_EQ(allFixed.next, oneFixed.next);
    // The same zombies carry a powerup either way; only what the random ones give differs.
    const auto carriers = [](const Dealt& dealt) {
        std::vector<bool> carries;
        for (const auto& reward : dealt.rewards)
            carries.push_back(!reward.empty());
        return carries;
    };
    EXPECT_EQ(carriers(allFixed), carriers(oneFixed));
    EXPECT_EQ(allFixed.total, oneFixed.total);
    // The first carrier in list order, not necessarily the first zombie, since some zombies may
    // carry nothing.
    const auto first =
        std::ranges::find_if(oneFixed.rewards, [](const auto& reward) { return !reward.empty(); });
    ASSERT_NE(first, oneFixed.rewards.end());
    EXPECT_EQ(*first, "frag-grenade") << "the fixed powerup comes first";
    // An empty reward passes, because a zombie without a powerup is allowed; any other tag must be
    // found in the index, the fixed one included.
    const auto isShipped = [](const std::string& reward) {
        return reward.empty() || PowerupIndex::Instance().GetPowerup(reward) != nullptr;
    };
    EXPECT_TRUE(std::ranges::all_of(oneFixed.rewards, isShipped)) << "the random ones are the game's own";
    const int rewarded = static_cast<int>(
        std::ranges::count_if(oneFixed.rewards, [](const auto& reward) { return !reward.empty(); }));
    EXPECT_GE(rewarded, 2) << "the shares spread the powerups over several zombies";
}

TEST_F(ResourceDropsTest, AStageWhoseOnlyZombieIsUniqueDropsNothing) {
    auto unique =
        Zombie(CenterOf(*Path()[2]), [](ZombieController& zombie) { zombie.type = ActorType::UniqueEnemy; });
    generator->GeneratedZombies = {unique};
    const auto lines = Distribute();
    // Still -1, not 0: the unique zombie was passed over and not given a share of nothing.
    EXPECT_EQ(unique->dukatsFixedReward, -1);
    EXPECT_EQ(unique->gemsFixedReward, -1);
    // A logged 0, and not -1, shows that the distributor ran through to its totals although nobody
    // could receive anything.
    EXPECT_EQ(Logged(lines, "Total dukats: "), 0);
    EXPECT_EQ(Logged(lines, "Total gems: "), 0);
    EXPECT_EQ(Logged(lines, "Total powerups: "), 0);
}

TEST_F(ResourceDropsTest, AStageWithoutZombiesDrawsNothing) {
    generator->GeneratedZombies.clear();
    // Taken before the run. Comparing the next number of both generators afterwards shows that the
    // run drew none.
    FastRandom before = *generator->Randomizer;
    // The log is empty, so unlike the stage with only a unique zombie, this one doesn't even
    // report totals of 0.
    EXPECT_TRUE(Distribute().empty());
    EXPECT_EQ(before.Next(), generator->Randomizer->Next());
}

TEST(StageRewards, AWorldWhoseStagesAddUpToNoLengthGivesAStageNoShareOfItsBudget) {
    auto world = test::GraveyardWorld();
    // With a single entry of 0, the stage counts sum to 0, a sum by which no share of the budget
    // can be divided.
    world->BaseStageCount = {0};
    test::GeneratedStage stage(test::GeneratedStage::Inputs(88, 0, 6, world));
    ASSERT_TRUE(stage.built);
    // Without zombies the distributor logs nothing, and each check below would see -1 where it
    // expects 0.
    ASSERT_FALSE(stage.gen->GeneratedZombies.empty());
    const auto lines = Distribute(*stage.gen);
    // The "[GEN]" lines give the budget and the "Total" lines what was handed out; both are 0
    // here.
    EXPECT_EQ(Logged(lines, "[GEN] Dukats: "), 0);
    EXPECT_EQ(Logged(lines, "[GEN] Gems: "), 0);
    EXPECT_EQ(Logged(lines, "Total dukats: "), 0);
}

TEST(StageRewards, AnEndBossStageTakesNoDukatsOrGemsFromTheWorldsBudget) {
    auto inputs = test::GeneratedStage::Inputs(89, 4);
    // Set before the stage is built, since the stage is constructed from these inputs.
    inputs.IsEndBossStage = true;
    test::GeneratedStage stage(inputs);
    ASSERT_TRUE(stage.built);
    ASSERT_FALSE(stage.gen->GeneratedZombies.empty());
    const auto lines = Distribute(*stage.gen);
    // Neither of the budget's other cases runs after the end boss's.
    EXPECT_EQ(Logged(lines, "[GEN] Dukats: "), -1);
    // The totals are still logged although the budget line isn't, so the run went on with nothing
    // to hand out.
    EXPECT_EQ(Logged(lines, "Total dukats: "), 0);
    EXPECT_EQ(Logged(lines, "Total gems: "), 0);
}

/// Containers standing on the stage's second path tile, as a tile would bring them.
class ContainersTest : public test::CrowdTest {
protected:
    // Creates `count` nodes in the active scene, all at the same spot, and gives each a component
    // of type T. The refs come back in order of creation, and a count of 0 gives an empty list.
    // The caller must hand the list to the generator itself.
    template <typename T>
    std::vector<engine::Ref<T>> Place(int count) {
        std::vector<engine::Ref<T>> made;
        for (int i = 0; i < count; ++i) {
            auto node = app->ActiveScene().CreateNode("container");
            node->SetWorldPosition(CenterOf(*Path()[1]));
            made.push_back(node->AddComponent<T>());
        }
        return made;
    }
    template <typename T>
    static int Active(const std::vector<engine::Ref<T>>& list) {
        // Putting a container away switches its node off but leaves it in the list, so the list's
        // size says nothing about how many stand.
        int active = 0;
        for (const auto& container : list)
            active += container->Owner().ActiveSelf() ? 1 : 0;
        return active;
    }
};

TEST_F(ContainersTest, TheCabinetsTheGraphAsksForStandAndTheFirstPlacesAskForAnAdvertisement) {
    generator->MedCabinets = Place<HealingTerminal>(3);
    // Copied before the run, so the checks cover all three cabinets whatever happens to the
    // generator's own list.
    const auto all = generator->MedCabinets;
    generator->PutStageGraphOverride("med_cabinet_count", 2);
    // Three advertisements for two standing cabinets: the flag is set by place, so the cabinet
    // that is put away has it too.
    generator->PutStageGraphOverride("med_cabinet_ads_count", 3);
    MedCabinetGenerator().Perform(*generator);
    EXPECT_EQ(Active(all), 2);
    for (const auto& cabinet : all)
        EXPECT_TRUE(cabinet->WatchAdToUse());
}

TEST_F(ContainersTest, NoCountPutsAwayEveryContainerWithoutDrawing) {
    generator->MedCabinets = Place<HealingTerminal>(2);
    generator->PowerUpChests = Place<PowerUpChest>(2);
    generator->PutStageGraphOverride("med_cabinet_count", 0);
    generator->PutStageGraphOverride("med_cabinet_ads_count", 0);
    generator->PutStageGraphOverride("powerup_chest", 5);
    FastRandom before = *generator->Randomizer;
    MedCabinetGenerator().Perform(*generator);
    // The right side draws from a temporary copy, which leaves the stage's own generator where it
    // was for the powerup chests below. The check must come before they are dealt with.
    EXPECT_EQ(before.Next(), FastRandom(*generator->Randomizer).Next());
    EXPECT_EQ(Active(generator->MedCabinets), 0);
    // More powerup chests asked for than stand on the stage: all of them, none for an advertisement.
    PowerUpChestGenerator().Perform(*generator);
    EXPECT_EQ(Active(generator->PowerUpChests), 2);
    for (const auto& chest : generator->PowerUpChests)
        EXPECT_FALSE(chest->WatchAdToUse());
}

TEST_F(ContainersTest, LootChestsThatStandGetTheirMoneyAndHealthFromTheDifficulty) {
    generator->Chests = Place<LootChest>(4);
    std::vector<std::string> lines;
    {
        // The inner block ends the listening before the lines are read.
        auto listening = engine::Log::Listen(
            [&](engine::LogLevel, std::string_view message) { lines.emplace_back(message); });
        LootGenerator().Perform(*generator);
    }
    const DifficultyScaling& normal = DifficultyScaling::Normal();
    int standing = 0;
    for (const auto& chest : generator->Chests) {
        // How many of the four chests stand is left open; one that is put away must not have been
        // given drops.
        if (!chest->Owner().ActiveSelf()) {
            EXPECT_FALSE(chest->ManualDrops());
            continue;
        }
        ++standing;
        EXPECT_TRUE(chest->ManualDrops());
        // Both ranges include their minimum and exclude their maximum.
        EXPECT_GE(chest->DropDukats(), normal.ChestDukatsMin);
        EXPECT_LT(chest->DropDukats(), normal.ChestDukatsMax);
        EXPECT_GE(chest->DropHealth(), normal.ChestHealsMin);
        EXPECT_LT(chest->DropHealth(), normal.ChestHealsMax);
    }
    int logged = -1;
    // The label "Chest count: " has 13 characters, so the number starts at index 13.
    for (const auto& line : lines)
        if (line.rfind("Chest count: ", 0) == 0) logged = std::stoi(line.substr(13));
    // With no chest standing, no count is logged and -1 is expected instead of 0.
    EXPECT_EQ(logged, standing > 0 ? standing : -1);
}

/// Chest keys go to the stage's most special zombies first.
class MetaChestsTest : public test::CrowdTest {};

TEST_F(MetaChestsTest, UniqueEnemiesThenBossesThenRareOnesGetTheKeysAndTheLogCountsThem) {
    // Captures the type by value and sets it through the setup callback, so four zombies differ in
    // nothing else here.
    auto zombieOf = [&](ActorType type) {
        return Zombie(CenterOf(*Path()[2]), [type](ZombieController& zombie) { zombie.type = type; });
    };
    auto basic = zombieOf(ActorType::BasicEnemy);
    auto rare = zombieOf(ActorType::RareEnemy);
    auto boss = zombieOf(ActorType::BossEnemy);
    auto unique = zombieOf(ActorType::UniqueEnemy);
    // Listed from least to most special, so keys handed out in list order would go to the wrong
    // zombies and fail the test.
    generator->GeneratedZombies = {basic, rare, boss, unique};
    std::vector<std::string> lines;
    {
        auto listening = engine::Log::Listen(
            [&](engine::LogLevel, std::string_view message) { lines.emplace_back(message); });
        MetaChestGenerator().Perform(*generator);
    }
    // The first world's first stage asks for one common key, at even odds one rare key as well, and
    // no legendary one: the unique enemy takes the rarest, the boss the next, the others none.
    const size_t given = boss->chestFixedReward.empty() ? 1 : 2;
    // Asserted and not just expected, because front() on an empty list is undefined.
    ASSERT_EQ(unique->chestFixedReward.size(), 1u);
    EXPECT_TRUE(rare->chestFixedReward.empty());
    EXPECT_TRUE(basic->chestFixedReward.empty());
    const MetaChest& first = unique->chestFixedReward.front();
    EXPECT_EQ(first.Type, given == 2 ? MetaChest::ChestType::Rare : MetaChest::ChestType::Common);
    EXPECT_TRUE(first.Defered);
    // A key belongs to the run it was found in.
    const PlaySession* run = GameManager::Session();
    // Without a session the tag is only the prefix, so the test holds whether or not a run is
    // going on.
    EXPECT_EQ(first.SpecialTag, "STAGE_" + (run ? run->Signature() : std::string()));
    if (given == 2) {
        ASSERT_EQ(boss->chestFixedReward.size(), 1u);
        EXPECT_EQ(boss->chestFixedReward.front().Type, MetaChest::ChestType::Common);
    }
    // Compares the whole line, so both the count and the wording have to match.
    EXPECT_NE(std::find(lines.begin(), lines.end(), fmt::format("Generated {} meta-chest(s).", given)),
              lines.end());
}

TEST_F(MetaChestsTest, AStageWithoutZombiesDrawsNothing) {
    generator->GeneratedZombies.clear();
    // A copy of the generator's state, to show that a stage without zombies uses up none of its
    // numbers.
    FastRandom before = *generator->Randomizer;
    MetaChestGenerator().Perform(*generator);
    EXPECT_EQ(before.Next(), generator->Randomizer->Next());
}

}  // namespace
}  // namespace game
