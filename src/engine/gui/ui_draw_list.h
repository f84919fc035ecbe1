#pragma once
#include "engine/gui/ui_types.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

/// One corner of the interface's triangles. A rounded shape carries its own coordinates relative
/// to its middle and its half size, corner radius, edge softness and rim, so that the picture can
/// draw it sharp at any size; a textured corner only samples its texture.
struct UiVertex {
    glm::vec3 position{0};
    glm::vec2 uv{0};
    std::uint32_t color = 0xffffffff;
    std::uint32_t rimColor = 0;
    glm::vec2 local{0};
    glm::vec4 shape{0};  ///< half width, half height, corner radius, softness
    float rim = 0;
    float mode = 0;   ///< 0 textured, 1 rounded shape
    float pixel = 1;  ///< the shape's units in one screen pixel, for its smooth edge
};

enum UiVertexMode { kUiTextured = 0, kUiShape = 1 };

/// The texture of triangles that sample none (rounded shapes): they join any command.
constexpr int kUiAnyTexture = -1;

/// A run of triangles with one texture and one clip.
struct UiDrawCommand {
    int texture = 0;     ///< 0 is plain white
    bool world = false;  ///< positions are in the 3D world rather than in screen pixels
    bool clipped = false;
    UiRect clip;  ///< in screen pixels
    std::uint32_t firstIndex = 0;
    std::uint32_t indexCount = 0;
};

/// Everything the interface draws in one frame, in order.
struct UiDrawList {
    std::vector<UiVertex> vertices;
    std::vector<std::uint32_t> indices;
    std::vector<UiDrawCommand> commands;

    void Clear() {
        vertices.clear();
        indices.clear();
        commands.clear();
    }
    /// Starts a new command unless the last one has the same texture (or one of the two samples
    /// none), space and clip, so that shapes, glyphs and icons share one call.
    void Use(int texture, bool world, const std::optional<UiRect>& clip) {
        if (!commands.empty()) {
            UiDrawCommand& last = commands.back();
            if (last.world == world && last.clipped == clip.has_value() && (!clip || last.clip == *clip)) {
                if (texture == kUiAnyTexture || last.texture == texture) return;
                if (last.texture == kUiAnyTexture) {
                    last.texture = texture;
                    return;
                }
            }
        }
        UiDrawCommand command;
        command.texture = texture;
        command.world = world;
        command.clipped = clip.has_value();
        if (clip) command.clip = *clip;
        command.firstIndex = static_cast<std::uint32_t>(indices.size());
        commands.push_back(command);
    }
    std::uint32_t Add(const UiVertex& vertex) {
        vertices.push_back(vertex);
        return static_cast<std::uint32_t>(vertices.size() - 1);
    }
    void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        indices.insert(indices.end(), {a, b, c});
        commands.back().indexCount += 3;
    }
};

}  // namespace engine
