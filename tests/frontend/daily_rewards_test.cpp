#include "frontend/daily/daily_rewards.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using State = DailyRewardController::State;

// A day of the track is taken below the next claim, today's while it can be claimed, and every
// day of a finished lap shows taken until the next day starts it again.
TEST(DailyRewardTiles, EachDayShowsTakenTodaysOrToCome) {
    const struct {
        int index, next;
        bool canClaim;
        State state;
    } cases[] = {{0, 0, true, State::Available}, {1, 0, true, State::Normal},
                 {0, 0, false, State::Claimed},  {14, 0, false, State::Claimed},
                 {3, 5, true, State::Claimed},   {5, 5, true, State::Available},
                 {5, 5, false, State::Normal},   {14, 14, true, State::Available}};
    for (const auto& [index, next, canClaim, state] : cases)
        EXPECT_EQ(DailyRewardController::StateFor(index, next, canClaim), state) << index << " " << next;
}

}  // namespace
}  // namespace game
