/*
 * Paints a small picture of an island for a world and keeps it for later calls. WorldDiorama takes
 * the last part of the world's kit path, looks up that kit's colours and things, and has a Painter
 * draw sky, island and things in that order, since there is no depth test and later paint covers
 * earlier paint. Painting uses float colours that may exceed 1; Halved then averages and clamps
 * them into an opaque image. The cache is a plain static map without a lock, so calls belong on
 * one thread.
 */
#include "frontend/world_choice/world_diorama.h"

#include "core/data/worlds.h"
#include "engine/graphics/image.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <string>
#include <vector>

namespace game {

namespace {

/// The picture's side in pixels; it is painted at twice that and halved, for smooth edges.
constexpr int kSide = 256;
// Halved reads exactly two painted pixels per output pixel in each direction, so this ratio has to
// stay 2.
constexpr int kPainted = 2 * kSide;

// Block and Slab are both boxes and differ only in shading, Cone is a flat two-tone triangle, and
// Lamp is a thin post with a glow above it.
enum class Thing { Block, Cone, Slab, Lamp };

/// One thing on the island: where it stands (0..1 along the island's two edges), its footprint
/// in the same units, its height in painted pixels and its colour.
struct Placed {
    Thing kind;
    // For boxes, size reaches both ways from (u, v): 0.2 covers 0.4 of the island's edge. A height
    // of 60 comes out as 30 pixels in the finished picture.
    float u, v, size, height;
    glm::vec3 color;
};

/// A world's colours and the things that stand on its island.
struct Palette {
    glm::vec3 ground, path, soil;
    std::vector<Placed> things;
};

// Each byte becomes a share of 255: 0x5f8a4a gives 95, 138 and 74, about (0.37, 0.54, 0.29).
glm::vec3 Hex(unsigned rgb) {
    return glm::vec3((rgb >> 16) & 0xff, (rgb >> 8) & 0xff, rgb & 0xff) / 255.0f;
}

/// The worlds by their kit's name, in the colours of the game's look: ground, path, soil below,
/// then the things, back to front.
const Palette& PaletteOf(const std::string& kit) {
    // Built on the first call and const from then on, so the references handed out stay valid
    // while the program runs.
    static const std::map<std::string, Palette> palettes = {
        {"outskirts",
         {Hex(0x5f8a4a),
          Hex(0x4b4f58),
          Hex(0x5a4632),
          {{Thing::Block, 0.2f, 0.2f, 0.22f, 60, Hex(0xc9a27e)},
           {Thing::Block, 0.72f, 0.22f, 0.18f, 44, Hex(0x7e9cc9)},
           {Thing::Lamp, 0.5f, 0.33f, 0.02f, 70, Hex(0xffc857)},
           {Thing::Cone, 0.25f, 0.78f, 0.12f, 70, Hex(0x3f7a3a)},
           {Thing::Block, 0.7f, 0.72f, 0.12f, 20, Hex(0x9a3b3b)}}}},
        {"graveyard",
         {Hex(0x4f6b45),
          Hex(0x7d7a6e),
          Hex(0x4a3a2c),
          {{Thing::Block, 0.22f, 0.22f, 0.2f, 56, Hex(0x8d8f94)},
           {Thing::Slab, 0.62f, 0.22f, 0.06f, 26, Hex(0xa6a9ae)},
           {Thing::Slab, 0.78f, 0.3f, 0.06f, 22, Hex(0x9a9ca1)},
           {Thing::Lamp, 0.5f, 0.36f, 0.02f, 60, Hex(0xffc857)},
           {Thing::Slab, 0.25f, 0.68f, 0.06f, 24, Hex(0xa6a9ae)},
           {Thing::Cone, 0.72f, 0.74f, 0.1f, 80, Hex(0x5b4a3e)}}}},
        {"desert",
         {Hex(0xd9a866),
          Hex(0xb98a4e),
          Hex(0x8a5a3b),
          {{Thing::Block, 0.2f, 0.22f, 0.24f, 46, Hex(0xb5653e)},
           {Thing::Cone, 0.7f, 0.24f, 0.06f, 64, Hex(0x4f8a3c)},
           {Thing::Lamp, 0.5f, 0.34f, 0.02f, 56, Hex(0xe4572e)},
           {Thing::Block, 0.3f, 0.74f, 0.14f, 18, Hex(0x8a8f96)},
           {Thing::Cone, 0.74f, 0.7f, 0.05f, 50, Hex(0x5a9a44)}}}},
        {"camp",
         {Hex(0x3f6b4f),
          Hex(0x8a6a48),
          Hex(0x4a3626),
          {{Thing::Cone, 0.18f, 0.2f, 0.12f, 96, Hex(0x2f5a3a)},
           {Thing::Cone, 0.38f, 0.14f, 0.1f, 80, Hex(0x2a5234)},
           {Thing::Block, 0.74f, 0.24f, 0.16f, 36, Hex(0xd1495b)},
           {Thing::Lamp, 0.52f, 0.5f, 0.03f, 18, Hex(0xff8c42)},
           {Thing::Cone, 0.76f, 0.76f, 0.11f, 88, Hex(0x2f5a3a)},
           {Thing::Block, 0.26f, 0.76f, 0.14f, 12, Hex(0x7a5234)}}}},
        {"rooftops",
         {Hex(0x4a4e69),
          Hex(0x6b6f8a),
          Hex(0x2e3044),
          {{Thing::Block, 0.2f, 0.22f, 0.16f, 40, Hex(0x9aa3b5)},
           {Thing::Block, 0.72f, 0.2f, 0.14f, 70, Hex(0x7d8597)},
           {Thing::Lamp, 0.5f, 0.34f, 0.02f, 64, Hex(0x4cc9f0)},
           {Thing::Block, 0.26f, 0.74f, 0.12f, 24, Hex(0xb0b7c6)},
           {Thing::Lamp, 0.76f, 0.66f, 0.02f, 40, Hex(0x4cc9f0)}}}},
        {"golf",
         {Hex(0x6fbf4a),
          Hex(0xe8d8a0),
          Hex(0x5a4632),
          {{Thing::Block, 0.2f, 0.2f, 0.2f, 42, Hex(0xf8f9fa)},
           {Thing::Lamp, 0.7f, 0.26f, 0.02f, 70, Hex(0xef4b4b)},
           {Thing::Cone, 0.24f, 0.76f, 0.1f, 70, Hex(0x3f8a3a)},
           {Thing::Block, 0.72f, 0.72f, 0.12f, 22, Hex(0xf8f9fa)}}}},
        {"warp",
         {Hex(0x3b2a5a),
          Hex(0x6d4fa0),
          Hex(0x22183a),
          {{Thing::Cone, 0.22f, 0.22f, 0.08f, 80, Hex(0xb05cf0)},
           {Thing::Lamp, 0.5f, 0.4f, 0.03f, 60, Hex(0x4cc9f0)},
           {Thing::Cone, 0.74f, 0.3f, 0.06f, 60, Hex(0x8a4fd0)},
           {Thing::Cone, 0.3f, 0.76f, 0.06f, 56, Hex(0xc77dff)},
           {Thing::Block, 0.74f, 0.74f, 0.12f, 30, Hex(0x5a4a7a)}}}},
        {"farmland",
         {Hex(0x6f9a4a),
          Hex(0x8a5a3b),
          Hex(0x5a3d2a),
          {{Thing::Block, 0.2f, 0.2f, 0.24f, 64, Hex(0xd1495b)},
           {Thing::Block, 0.72f, 0.22f, 0.12f, 26, Hex(0xe0b84a)},
           {Thing::Lamp, 0.5f, 0.32f, 0.02f, 56, Hex(0xffc857)},
           {Thing::Cone, 0.26f, 0.76f, 0.12f, 76, Hex(0x3f7a3a)},
           {Thing::Block, 0.74f, 0.74f, 0.1f, 20, Hex(0xe0b84a)}}}},
        {"home_base",
         {Hex(0x7cb85c),
          Hex(0x8a5a3b),
          Hex(0x5a3d2a),
          {{Thing::Block, 0.22f, 0.2f, 0.26f, 70, Hex(0xd1495b)},
           {Thing::Block, 0.72f, 0.24f, 0.14f, 30, Hex(0xe0b84a)},
           {Thing::Lamp, 0.5f, 0.34f, 0.02f, 56, Hex(0xd1495b)},
           {Thing::Cone, 0.26f, 0.76f, 0.12f, 76, Hex(0x4f8a3c)},
           {Thing::Block, 0.74f, 0.74f, 0.14f, 16, Hex(0xc9a27e)}}}},
    };
    const auto found = palettes.find(kit);
    // An unknown kit gets the graveyard's look. That entry has to stay in the table, because at()
    // throws when its key is absent.
    return found != palettes.end() ? found->second : palettes.at("graveyard");
}

/// The painted picture and the island's place on it: its top corner and half-diagonals.
class Painter {
public:
    Painter() : pixels(static_cast<std::size_t>(kPainted * kPainted), glm::vec3(0)) {}

    // Writes every pixel, so anything painted before it would be lost. t runs from 0 in the top
    // row to 511/512 in the bottom one.
    void Sky() {
        for (int y = 0; y < kPainted; ++y) {
            const float t = static_cast<float>(y) / kPainted;
            const glm::vec3 color = glm::mix(Hex(0x1c1f33), Hex(0x3b3357), t);
            for (int x = 0; x < kPainted; ++x)
                At(x, y) = color;
        }
        // A low moon, friendly rather than grim.
        Disc({0.78f * kPainted, 0.2f * kPainted}, 0.07f * kPainted, Hex(0xf3ecd2), 1);
    }

    /// An upright box whose top is the diamond of (u, v) ± size on the island, `height` high.
    void Box(float u, float v, float size, float height, glm::vec3 top, glm::vec3 left, glm::vec3 right) {
        // Starts at the footprint's back corner and lifts the top by height; faces of that same
        // height then reach down to the ground. A size of 0.2 gives hw 81.92 and hh 40.96.
        const glm::vec2 corner = Screen(u - size, v - size);
        const float hw = 2 * size * kHalfWidth, hh = 2 * size * kHalfHeight;
        Slab(corner - glm::vec2(0, height), hw, hh, height, [&](float, float) { return top; }, left, right);
    }

    // The top covers the whole 0..1 square, so its corner is Screen(0, 0). The path takes the band
    // of v from 0.44 to 0.60.
    void Island(const Palette& palette) {
        Slab(
            Screen(0, 0), kHalfWidth, kHalfHeight, kThickness,
            [&](float u, float v) {
                // The path runs along the island; the ground varies a little, as the stages' does.
                if (std::abs(v - 0.52f) < 0.08f) return palette.path;
                // Sine times cosine stays within -1 to 1, so the ground varies by at most 6
                // percent. It depends on u and v alone, which keeps the pattern the same on each
                // run.
                const float grain = 0.06f * std::sin(41 * u + 17 * v) * std::cos(23 * v - 7 * u);
                return palette.ground * (1 + grain);
            },
            palette.soil * 1.1f, palette.soil * 0.8f);
    }

    void Place(const Placed& thing) {
        // The middle of the footprint on the ground, from which the cone and the lamp's glow are
        // placed; Box works out its own corner from u and v.
        const glm::vec2 foot = Screen(thing.u, thing.v);
        switch (thing.kind) {
            case Thing::Block:
                Box(thing.u, thing.v, thing.size, thing.height, thing.color * 1.15f, thing.color * 0.85f,
                    thing.color * 0.62f);
                break;
            case Thing::Slab:
                Box(thing.u, thing.v, thing.size, thing.height, thing.color * 1.1f, thing.color * 0.9f,
                    thing.color * 0.7f);
                break;
            case Thing::Cone:
                // A size of 0.12 gives a radius of 0.12 * 204.8 * 1.4, about 34 painted pixels.
                Cone(foot, thing.size * kHalfWidth * 1.4f, thing.height, thing.color);
                break;
            case Thing::Lamp:
                Box(thing.u, thing.v, thing.size, thing.height, Hex(0x3a3a44), Hex(0x30303a), Hex(0x24242c));
                // Centred 6 pixels above the middle of the post's top. It follows the post, which
                // would otherwise paint over the light.
                Glow(foot - glm::vec2(0, thing.height + 6), 34, thing.color);
                break;
        }
    }

    std::shared_ptr<const engine::Image> Halved() const {
        auto image = std::make_shared<engine::Image>();
        image->width = image->height = kSide;
        image->pixels.resize(static_cast<std::size_t>(kSide * kSide * 4));
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const glm::vec3 sum = pixels[Index(2 * x, 2 * y)] + pixels[Index(2 * x + 1, 2 * y)] +
                                      pixels[Index(2 * x, 2 * y + 1)] + pixels[Index(2 * x + 1, 2 * y + 1)];
                // Shades such as 1.15 and added lamp light can pass 1. Without the clamp a channel
                // of 1.2 would become 306 and wrap to 50 in its byte.
                const glm::vec3 color = glm::clamp(sum / 4.0f, 0.0f, 1.0f);
                // Four bytes a pixel, row by row from the top. Alpha is fixed at 255, as the sky
                // leaves no gaps.
                auto* out = &image->pixels[static_cast<std::size_t>((y * kSide + x) * 4)];
                for (int channel = 0; channel < 3; ++channel)
                    out[channel] = static_cast<std::uint8_t>(std::lround(color[channel] * 255));
                out[3] = 255;
            }
        return image;
    }

private:
    // In painted pixels the half-diagonals are 204.8 and 102.4, the top corner is (256, 184.32)
    // and the thickness 46.08. The island thus spans x from 51.2 to 460.8 and ends at y 435.2,
    // inside the 512 picture.
    static constexpr float kHalfWidth = 0.4f * kPainted, kHalfHeight = 0.2f * kPainted;
    static constexpr float kThickness = 0.09f * kPainted;
    static constexpr glm::vec2 kTop{0.5f * kPainted, 0.36f * kPainted};

    // There is no bounds check, so callers must keep x and y from 0 to kPainted - 1; the shapes
    // below clip their loops for this.
    static std::size_t Index(int x, int y) { return static_cast<std::size_t>(y * kPainted + x); }
    glm::vec3& At(int x, int y) { return pixels[Index(x, y)]; }

    /// Where a point of the island's top shows: u runs down to the right, v down to the left.
    static glm::vec2 Screen(float u, float v) {
        // (1, 0) lands at (460.8, 286.72), (0, 1) at (51.2, 286.72) and (1, 1) at (256, 389.12). y
        // grows downward, so a larger u + v lies nearer the viewer.
        return kTop + glm::vec2((u - v) * kHalfWidth, (u + v) * kHalfHeight);
    }

    /// A diamond top with its top corner at `corner`, and its two front faces `thick` deep.
    template <typename TopColor>
    void Slab(glm::vec2 corner, float hw, float hh, float thick, TopColor top, glm::vec3 left,
              glm::vec3 right) {
        // The bounding box gets a pixel's margin for the truncation to int and is then clipped to
        // the picture.
        const int x0 = std::max(0, static_cast<int>(corner.x - hw) - 1);
        const int x1 = std::min(kPainted - 1, static_cast<int>(corner.x + hw) + 1);
        const int y0 = std::max(0, static_cast<int>(corner.y) - 1);
        const int y1 = std::min(kPainted - 1, static_cast<int>(corner.y + 2 * hh + thick) + 1);
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) {
                // Inverts Screen for the pixel's centre: a is u - v and b is u + v, measured on
                // this diamond, so hw and hh must not be 0. On the island, pixel (256, 286) gives
                // a 0.002 and b 0.998, hence u 0.500 and v 0.498, which is on the path.
                const float a = (static_cast<float>(x) + 0.5f - corner.x) / hw;
                const float b = (static_cast<float>(y) + 0.5f - corner.y) / hh;
                const float u = (b + a) / 2, v = (b - a) / 2;
                if (u >= 0 && v >= 0 && u <= 1 && v <= 1) {
                    At(x, y) = top(u, v);
                    // What follows handles the faces. Going down d pixels adds d / (2 * hh) to
                    // both u and v, so a pixel at v 1.1 under the island lies 0.1 * 204.8, about
                    // 20 pixels, below the edge and within the 46 of the face; u - 0.1 is the edge
                    // point above it.
                    continue;
                }
                // Below a front edge: the face of the edge's point straight above the pixel,
                // which lies that many pixels up.
                if (v > 1 && u - (v - 1) >= 0 && u - (v - 1) <= 1 && (v - 1) * 2 * hh <= thick)
                    At(x, y) = left;
                else if (u > 1 && v - (u - 1) >= 0 && v - (u - 1) <= 1 && (u - 1) * 2 * hh <= thick)
                    At(x, y) = right;
            }
    }

    void Cone(glm::vec2 foot, float radius, float height, glm::vec3 color) {
        const glm::vec2 apex = foot - glm::vec2(0, height);
        for (int y = std::max(0, static_cast<int>(apex.y));
             y <= std::min(kPainted - 1, static_cast<int>(foot.y)); ++y)
            for (int x = std::max(0, static_cast<int>(foot.x - radius));
                 x <= std::min(kPainted - 1, static_cast<int>(foot.x + radius)); ++x) {
                // Runs from 0 at the apex to 1 at the foot, so height must not be 0.
                const float down = (static_cast<float>(y) - apex.y) / height;
                // Distance from the axis as a share of the half-width in this row: a radius of 34
                // allows 17 pixels either side halfway down. The 1e-3 avoids a division by zero at
                // the apex.
                const float across = (static_cast<float>(x) - foot.x) / (radius * down + 1e-3f);
                // Truncating apex.y can start the loop a row above the apex, where down is
                // negative.
                if (down < 0 || std::abs(across) > 1) continue;
                // Lit from the left, as the game's sun stands.
                At(x, y) = color * (across < 0 ? 1.15f : 0.75f);
            }
    }

    // A strength of 1 replaces what is there and a smaller one blends with it.
    void Disc(glm::vec2 center, float radius, glm::vec3 color, float strength) {
        for (int y = std::max(0, static_cast<int>(center.y - radius));
             y <= std::min(kPainted - 1, static_cast<int>(center.y + radius)); ++y)
            for (int x = std::max(0, static_cast<int>(center.x - radius));
                 x <= std::min(kPainted - 1, static_cast<int>(center.x + radius)); ++x)
                if (glm::distance(glm::vec2(x, y), center) <= radius)
                    At(x, y) = glm::mix(At(x, y), color, strength);
    }

    /// A lamp's light: a bright core in a soft halo that brightens what is under it.
    void Glow(glm::vec2 center, float radius, glm::vec3 color) {
        for (int y = std::max(0, static_cast<int>(center.y - radius));
             y <= std::min(kPainted - 1, static_cast<int>(center.y + radius)); ++y)
            for (int x = std::max(0, static_cast<int>(center.x - radius));
                 x <= std::min(kPainted - 1, static_cast<int>(center.x + radius)); ++x) {
                const float reach = glm::distance(glm::vec2(x, y), center) / radius;
                if (reach > 1) continue;
                // Squaring softens the falloff: 0.6 of the colour is added at the centre, 0.15
                // halfway out and nothing at the rim, so the halo shows no hard edge.
                At(x, y) += color * 0.6f * (1 - reach) * (1 - reach);
            }
        // The core is 0.22 of the radius, about 7.5 pixels for a radius of 34. It comes last, so
        // the halo is not added on top of it.
        Disc(center, radius * 0.22f, glm::mix(color, glm::vec3(1), 0.5f), 1);
    }

    // Row by row from the top left, unclamped until Halved reads them.
    std::vector<glm::vec3> pixels;
};

// Cuts "a/b/desert" down to "desert"; a name without a slash is used whole. The result has to
// match a key in PaletteOf to get its own look.
std::string KitName(const std::string& kit) {
    const auto slash = kit.find_last_of('/');
    return slash == std::string::npos ? kit : kit.substr(slash + 1);
}

}  // namespace

std::shared_ptr<const engine::Image> WorldDiorama(const WorldDescriptor& world) {
    // Keyed by the short kit name, so worlds whose kits end alike share one picture, held until
    // the program ends.
    static std::map<std::string, std::shared_ptr<const engine::Image>> drawn;
    const std::string kit = KitName(world.Kit);
    if (const auto found = drawn.find(kit); found != drawn.end()) return found->second;
    const Palette& palette = PaletteOf(kit);
    Painter painter;
    painter.Sky();
    painter.Island(palette);
    std::vector<Placed> things = palette.things;
    // Sorts a copy, as the palette is shared and const, so that nearer things are painted later
    // and cover farther ones. In "outskirts" the lamp at 0.5 + 0.33 = 0.83 goes before the block
    // at 0.94, though the table lists it after. Ties keep the table's order.
    std::stable_sort(things.begin(), things.end(),
                     [](const Placed& a, const Placed& b) { return a.u + a.v < b.u + b.v; });
    for (const auto& thing : things)
        painter.Place(thing);
    return drawn[kit] = painter.Halved();
}

}  // namespace game
