#pragma once
#include "engine/graphics/frame.h"
#include "engine/graphics/image.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

namespace engine {

/// A picture that a camera draws into instead of the screen: a mirror, a portrait in the
/// interface, a still for the beauty shot. The platform makes its storage on first use.
class RenderTexture {
public:
    explicit RenderTexture(glm::ivec2 size) : size(glm::max(size, glm::ivec2(1))) {}
    glm::ivec2 Size() const { return size; }
    /// A number no other texture shares, for the platform's caches.
    std::uint64_t Id() const { return id; }

private:
    glm::ivec2 size;
    std::uint64_t id = NextId();
    static std::uint64_t NextId();
};

struct RenderStats {
    int drawCalls = 0;
    int triangles = 0;
    int culled = 0;  ///< things outside the view
};

/// Draws frames. The platform implements it with OpenGL ES; a game without a picture has none.
class Renderer {
public:
    virtual ~Renderer() = default;
    /// Draws into `target`, or into the game's own picture when it is null.
    virtual void Render(const Frame& frame, const RenderTexture* target = nullptr) = 0;
    /// Reads back `target`, or the game's picture.
    virtual Image ReadPixels(const RenderTexture* target = nullptr) = 0;
    /// The size of the game's picture in pixels: the letterboxed part of the window.
    virtual glm::ivec2 PictureSize() const = 0;
    /// What the last `Render` did.
    virtual RenderStats Stats() const = 0;
};

}  // namespace engine
