#pragma once
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string_view>

namespace game {

/// The directions and corners that the path builders, the generator script, the fillers and the
/// wall passes share. Directions: north +Y (world +z), south -Y, west -X, east +X.
namespace SGUtil {
constexpr int NORTH = 0, SOUTH = 1, WEST = 2, EAST = 3;
constexpr int NW = 0, NE = 1, SE = 2, SW = 3;

constexpr std::array<std::string_view, 4> DirectionNames{"North", "South", "West", "East"};
constexpr std::array<std::string_view, 4> CornerNames{"NW", "NE", "SE", "SW"};
constexpr std::array<int, 4> DirectionX{0, 0, -1, 1};
constexpr std::array<int, 4> DirectionY{1, -1, 0, 0};
constexpr std::array<int, 4> CornerX{-1, 1, 1, -1};
constexpr std::array<int, 4> CornerY{1, 1, -1, -1};
/// The two directions across a direction. For west and east these are not the quarter turns of
/// ROT; hubs laid by a seed depend on the tables as they stand.
constexpr std::array<int, 4> CW90{3, 2, 1, 0};
constexpr std::array<int, 4> CCW90{2, 3, 0, 1};
constexpr std::array<glm::vec3, 4> UnitDirections{glm::vec3(0, 0, 1), glm::vec3(0, 0, -1),
                                                  glm::vec3(-1, 0, 0), glm::vec3(1, 0, 0)};
/// Degrees about the up axis that turn a tile's content to face each direction.
constexpr std::array<float, 4> DirectionSpins{0, 180, -90, 90};
/// ROT[rotation][side]: the neighbour a side of a tile turned by `rotation` faces.
constexpr std::array<std::array<int, 4>, 4> ROT{{{0, 1, 2, 3}, {1, 0, 3, 2}, {3, 2, 0, 1}, {2, 3, 1, 0}}};

/// The 24 orders of the four directions, from (0, 1, 2, 3) to (3, 2, 1, 0).
extern const std::array<std::array<int, 4>, 24> Shuffles4;

/// The direction of a neighbouring cell, or -1 when the cells are not side by side.
constexpr int DirectionFrom(int fromX, int fromY, int toX, int toY) {
    if (toX == fromX - 1 && toY == fromY) return WEST;
    if (toX == fromX && toY == fromY + 1) return NORTH;
    if (toX == fromX && toY == fromY - 1) return SOUTH;
    if (toX == fromX + 1 && toY == fromY) return EAST;
    return -1;
}
constexpr int ReverseDirection(int direction) {
    constexpr std::array<int, 4> reverse{SOUTH, NORTH, EAST, WEST};
    return direction >= 0 && direction < 4 ? reverse[direction] : -1;
}
constexpr bool IsSideways(int direction) {
    return direction == WEST || direction == EAST;
}
}  // namespace SGUtil

enum class WallType : int32_t {
    None = 0,
    InnerWall = 1,
    InnerTower = 2,
    OuterWall = 3,
    OuterTower = 4,
    Doorway = 5
};

/// One cell of the wall grid, which is twice as fine as the map: tile (x, y) sits at cell (2x, 2y),
/// its sides on the cells beside it and its corners on the cells with two odd coordinates. The
/// master is the tile whose wall, tower or doorway object stands in the cell.
struct WallDef {
    int MasterDir = -1;
    int MasterX = -1;
    int MasterY = -1;
    int Priority = -1;
    WallType Type = WallType::None;
    bool Vertical = false;
};

}  // namespace game
