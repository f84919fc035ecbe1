#pragma once
#include <glm/glm.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

/// Eight-bit RGBA pixels, the top row first.
struct Image {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> pixels;

    glm::u8vec4 At(int x, int y) const;
    /// Writes a PNG; false with a logged error when the file cannot be written.
    bool SavePng(const std::string& path) const;
    /// Reads an eight-bit RGB or RGBA PNG; throws `FormatError` for anything else.
    static Image LoadPng(const std::string& path);
};

/// How far apart two pictures of the same size are: the share of pixels whose largest channel
/// difference is over `tolerance` (0..255).
float ImageDifference(const Image& a, const Image& b, int tolerance);

}  // namespace engine
