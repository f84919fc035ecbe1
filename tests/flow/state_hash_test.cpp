// The digest of a play's state that the play-test tool reports.
#include "flow/state_hash.h"

#include "actors/actor_fixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using actor_test::Arena;

/// Two actors a few steps apart, after `play` has been done to them.
std::uint64_t Played(const std::function<void(Arena&, Actor&, Actor&)>& play = nullptr) {
    Arena arena;
    Actor& martin = arena.Spawn("martin", {0, 0, 0});
    Actor& walker = arena.Spawn("walker", {3, 0, 4}, [](Actor& actor) { actor.team = Team::Bad; });
    arena.Run(0.5f);
    if (play) play(arena, martin, walker);
    arena.Run(0.5f);
    return StateHash();
}

TEST(StateHash, TheSamePlayGivesTheSameDigestAndEveryChangeOfAnActorAnother) {
    const std::uint64_t still = Played();
    EXPECT_EQ(Played(), still);
    const std::uint64_t moved =
        Played([](Arena&, Actor&, Actor& walker) { walker.Owner().SetLocalPosition({3, 0, 4.01f}); });
    const std::uint64_t hurt =
        Played([](Arena&, Actor& martin, Actor& walker) { actor_test::Hit(walker, &martin, 5); });
    const std::uint64_t killed =
        Played([](Arena&, Actor& martin, Actor& walker) { actor_test::Hit(walker, &martin, 100000); });
    EXPECT_NE(moved, still);
    EXPECT_NE(hurt, still);
    EXPECT_NE(killed, still);
    EXPECT_NE(killed, hurt);
    // Below a centimetre a position does not count.
    EXPECT_EQ(Played([](Arena&, Actor&, Actor& walker) { walker.Owner().SetLocalPosition({3, 0, 4.0001f}); }),
              still);
}

}  // namespace
}  // namespace game
