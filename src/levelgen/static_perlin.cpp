/*
 * Decodes the embedded hex text once, on first use, into a float table, and blends neighbouring
 * entries for positions between cells.
 */
#include "levelgen/static_perlin.h"

#include <cmath>
#include <string_view>

namespace game {
namespace {

/// Two hexadecimal digits a grey level, a row a line.
constexpr std::string_view GreyLevels =
#include "levelgen/static_perlin_data.inc"
    ;

// Expects 0-9 or lower-case a-f; nothing is checked.
int32_t Digit(char c) {
    return c <= '9' ? c - '0' : c - 'a' + 10;
}

}  // namespace

const StaticPerlin::Table& StaticPerlin::Data() {
    static const Table table = [] {
        static_assert(GreyLevels.size() == DataWidth * DataHeight * 2);
        Table made{};
        for (size_t i = 0; i < static_cast<size_t>(DataWidth * DataHeight); ++i) {
            // "80" gives 8 * 16 + 0 = 128, stored as 0.502.
            int32_t level = Digit(GreyLevels[2 * i]) * 16 + Digit(GreyLevels[2 * i + 1]);
            // Grey levels over 255, to three decimals.
            made[i / DataWidth][i % DataWidth] =
                static_cast<float>(std::round(level / 255.0 * 1000.0) / 1000.0);
        }
        return made;
    }();
    return table;
}

float StaticPerlin::Get(float x, float y) {
    // Floor, not truncation, keeps negatives continuous: x = -0.25 gives a = -1 and fx = 0.75,
    // blending columns 127 and 0.
    auto a = static_cast<int32_t>(std::floor(x));
    auto b = static_cast<int32_t>(std::floor(y));
    float fx = x - static_cast<float>(a), fy = y - static_cast<float>(b);
    float c00 = Get(a, b), c10 = Get(a + 1, b), c01 = Get(a, b + 1), c11 = Get(a + 1, b + 1);
    return (1 - fy) * (1 - fx) * c00 + (1 - fy) * fx * c10 + fy * (1 - fx) * c01 + fy * fx * c11;
}

}  // namespace game
