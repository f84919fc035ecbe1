// How the spawner filler shares a stage's zombies among the triggered spawners of its tiles.
#include "enemies/spawning/spawner_filler_task.h"
#include "engine/content/content.h"

#include <gtest/gtest.h>

#include <vector>

namespace game {
namespace {

using Slot = SpawnerFillerTask::Slot;
using Demand = SpawnerFillerTask::Demand;

std::vector<size_t> Sizes(const std::vector<SpawnerFillerTask::Queue>& queues) {
    std::vector<size_t> sizes;
    for (const auto& queue : queues)
        sizes.push_back(queue.size());
    return sizes;
}

TEST(SpawnerFiller, SpreadOutEachSpawnerTakesAShareOfWhatIsLeftAndTheRestStaysOut) {
    const std::vector<Slot> four(4, Slot{ActorSize::Medium, 10});
    auto walker = std::make_shared<engine::Template>();
    const auto queues = SpawnerFillerTask::Distribute(four, {{walker, ActorSize::Small, 10}}, true);
    // 10 / 4, then 8 / 4, 6 / 4 and 5 / 4: four zombies find no spawner.
    EXPECT_EQ(Sizes(queues), (std::vector<size_t>{2, 2, 1, 1}));
    EXPECT_EQ(queues[0].front(), walker);
}

TEST(SpawnerFiller, TogetherAKindFillsTheFirstSpawnerAndSpillsIntoTheNext) {
    auto walker = std::make_shared<engine::Template>();
    auto brute = std::make_shared<engine::Template>();
    struct Case {
        std::vector<Slot> spawners;
        std::vector<Demand> demand;
        std::vector<size_t> sizes;
    };
    const Case cases[] = {
        // Twelve of one kind into two spawners of ten.
        {{{ActorSize::Medium, 10}, {ActorSize::Medium, 10}}, {{walker, ActorSize::Small, 12}}, {10, 2}},
        // A kind too big for the first spawner starts at the one that fits.
        {{{ActorSize::Small, 10}, {ActorSize::Large, 3}}, {{brute, ActorSize::Large, 2}}, {0, 2}},
        // Overflow goes past the end of the list and is lost; a later kind finds the spawners full.
        {{{ActorSize::Medium, 2}, {ActorSize::Medium, 2}},
         {{walker, ActorSize::Small, 5}, {brute, ActorSize::Small, 1}},
         {2, 2}},
        // With no spawner nothing is placed.
        {{}, {{walker, ActorSize::Small, 3}}, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Sizes(SpawnerFillerTask::Distribute(c.spawners, c.demand, false)), c.sizes);
}

}  // namespace
}  // namespace game
