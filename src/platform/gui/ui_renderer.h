#pragma once
#include "engine/gui/ui_draw_list.h"

#include <glm/glm.hpp>

#include <functional>
#include <map>
#include <memory>

namespace engine {
class RenderTexture;
}

namespace platform {

class UiAtlas;
class GlProgram;

/// Draws the interface's triangles with OpenGL ES 3.0 into whatever framebuffer is bound: screen
/// canvases in pixels of a picture of the given size, world canvases through the view. Rounded
/// shapes are worked out per pixel, so they stay sharp at any size.
class UiRenderer {
public:
    explicit UiRenderer(std::shared_ptr<UiAtlas> atlas);
    ~UiRenderer();
    UiRenderer(const UiRenderer&) = delete;
    UiRenderer& operator=(const UiRenderer&) = delete;

    void Draw(const engine::UiDrawList& list, const glm::mat4& viewProjection, int width, int height);
    int LastDrawCalls() const { return drawCalls; }
    /// Whether an unchanged screen is shown from a picture kept of it instead of drawn anew.
    bool keepUnchanged = true;
    /// The GL texture of a camera's picture, from the renderer that drew it.
    std::function<unsigned(const engine::RenderTexture&)> renderTextureLookup;

private:
    unsigned TextureFor(int id);
    void UploadAtlas();
    void Upload(const engine::UiDrawList& list);
    void DrawCommands(const engine::UiDrawList& list, const glm::mat4& viewProjection, int width, int height,
                      bool world);
    bool Keepable(const engine::UiDrawList& list) const;
    std::size_t Fingerprint(const engine::UiDrawList& list) const;

    std::shared_ptr<UiAtlas> atlas;
    std::unique_ptr<GlProgram> program, copy;
    int projectionLocation = -1, textureLocation = -1;
    unsigned vertexArray = 0, vertexBuffer = 0, indexBuffer = 0, emptyArray = 0;
    std::size_t vertexCapacity = 0, indexCapacity = 0;
    /// The list drawn the frame before: a screen is kept once it stays the same for a frame.
    std::size_t previousFingerprint = 0;
    /// What the buffers hold: the triangles of the list with this fingerprint.
    std::size_t uploadedFingerprint = 0;
    bool uploadedValid = false;
    unsigned white = 0, atlasTexture = 0;
    int atlasGeneration = -1;
    struct Uploaded {
        unsigned texture = 0;
        const void* source = nullptr;
    };
    std::map<int, Uploaded> uploaded;
    int drawCalls = 0;
    /// The screen's interface as last drawn, and what it was drawn from.
    struct Kept {
        unsigned framebuffer = 0, texture = 0;
        glm::ivec2 size{0};
        std::size_t fingerprint = 0;
        int generation = -1;
        bool valid = false;
    } kept;
};

}  // namespace platform
