#pragma once
#include <array>
#include <cstddef>
#include <cstdint>

namespace game {

/// The stored noise table that the ground's cloud shadows sample: 128 x 128 smooth grey levels in
/// 0..1 that tile, one cell a world unit.
class StaticPerlin {
public:
    static constexpr int32_t DataWidth = 128;
    static constexpr int32_t DataHeight = 128;
    static constexpr int32_t WidthMask = 127;
    static constexpr int32_t HeightMask = 127;
    using Table = std::array<std::array<float, DataWidth>, DataHeight>;

    /// The table, indexed [row = y][column = x].
    static const Table& Data();
    /// The entry at (x, y); both wrap, negative ones too (-1 reads 127).
    static float Get(int32_t x, int32_t y) {
        return Data()[static_cast<size_t>(y & HeightMask)][static_cast<size_t>(x & WidthMask)];
    }
    /// The bilinear blend of the four entries around (x, y).
    static float Get(float x, float y);
};

}  // namespace game
