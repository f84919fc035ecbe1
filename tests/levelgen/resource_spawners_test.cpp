// The stage's dukats, satoshi, gems and powerups spread over the zombies that the stage generated.
#include "levelgen/resource_spawners.h"
#include "enemies/crowd_fixture.h"
#include "enemies/zombie_controller.h"
#include "engine/base/log.h"
#include "levelgen/room_generator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

class ResourceDropsTest : public test::CrowdTest {
protected:
    /// Runs the distributor over the stage's zombies and answers its log lines.
    std::vector<std::string> Distribute() {
        std::vector<std::string> lines;
        auto listening = engine::Log::Listen(
            [&](engine::LogLevel, std::string_view message) { lines.emplace_back(message); });
        EnemyResourceDropsGenerator().Perform(*generator);
        return lines;
    }
    /// The number after `label` in the log, or -1.
    static int Logged(const std::vector<std::string>& lines, const std::string& label) {
        for (const auto& line : lines)
            if (line.rfind(label, 0) == 0) return std::stoi(line.substr(label.size()));
        return -1;
    }
};

TEST_F(ResourceDropsTest, TheZombiesSharesAddUpToTheStagesTotalsAndARewardTheTemplateFixedStays) {
    std::vector<engine::Ref<ZombieController>> zombies;
    for (int i = 0; i < 6; ++i)
        zombies.push_back(Zombie(CenterOf(*Path()[2]), [i](ZombieController& zombie) {
            zombie.dukatsScale = 1 + i;
            zombie.gemsScale = 1;
            if (i == 0) zombie.gemsFixedReward = 0;
        }));
    generator->GeneratedZombies = zombies;
    const auto lines = Distribute();
    int dukats = 0, gems = 0;
    for (const auto& zombie : zombies) {
        EXPECT_GE(zombie->dukatsFixedReward, 0);
        dukats += zombie->dukatsFixedReward;
        gems += zombie->gemsFixedReward;
    }
    EXPECT_EQ(zombies[0]->gemsFixedReward, 0);
    EXPECT_EQ(dukats, Logged(lines, "Total dukats: "));
    // The zombie whose template fixed its gems keeps them, though its share counts into the total.
    EXPECT_LE(gems, Logged(lines, "Total gems: "));
    EXPECT_GT(dukats, 0);
}

TEST_F(ResourceDropsTest, AStageWhoseOnlyZombieIsUniqueDropsNothing) {
    auto unique =
        Zombie(CenterOf(*Path()[2]), [](ZombieController& zombie) { zombie.type = ActorType::UniqueEnemy; });
    generator->GeneratedZombies = {unique};
    const auto lines = Distribute();
    EXPECT_EQ(unique->dukatsFixedReward, -1);
    EXPECT_EQ(unique->gemsFixedReward, -1);
    EXPECT_EQ(Logged(lines, "Total dukats: "), 0);
    EXPECT_EQ(Logged(lines, "Total gems: "), 0);
    EXPECT_EQ(Logged(lines, "Total powerups: "), 0);
}

TEST_F(ResourceDropsTest, AStageWithoutZombiesDrawsNothing) {
    generator->GeneratedZombies.clear();
    FastRandom before = *generator->Randomizer;
    EXPECT_TRUE(Distribute().empty());
    EXPECT_EQ(before.Next(), generator->Randomizer->Next());
}

}  // namespace
}  // namespace game
