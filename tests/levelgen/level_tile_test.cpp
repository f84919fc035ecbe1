/*
 * Pins down how tile coordinates fit into signed bytes and what a new tile holds.
 */
#include "levelgen/level_tile.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(ByteCoord, CutsWholeNumbersButClampsSums) {
    // 300 - 256 = 44 and -129 + 256 = 127, while the sum 120 + 20 = 140 below stops at 127.
    EXPECT_EQ(ByteCoord(300, -129), ByteCoord(44, 127));
    EXPECT_EQ(ByteCoord(120, -120) + ByteCoord(20, -20), ByteCoord(127, -128));
    EXPECT_EQ(ByteCoord(-120, 120) - ByteCoord(20, -20), ByteCoord(-128, 127));
    EXPECT_EQ(ByteCoord(12, -3).ToString(), "[12, -3]");
    // The sign of -1 fills all 32 bits, so or-ing in 2 << 8 changes nothing.
    EXPECT_EQ(ByteCoord(-1, 2).Hash(), int32_t(-1));
    EXPECT_EQ(ByteCoord(1, 2).Hash(), 1 | (2 << 8));
}

TEST(LevelTile, StartsActiveAndEmpty) {
    LevelTile tile(nullptr);
    EXPECT_TRUE(tile.Active);
    EXPECT_EQ(tile.Type, TileType::Void);
    EXPECT_EQ(tile.DistanceFromEnd, 0);
    EXPECT_FALSE(tile.Walls[Direction::East]);
    // Clamped to 127; cutting would give -56.
    tile.SetTileX(200);
    EXPECT_EQ(tile.TileX(), 127);
}

}  // namespace
}  // namespace game
