/*
 * Draws the engine's interface list with one shader for textured quads and rounded shapes. Each
 * frame brings the atlas texture up to date, uploads the triangles if their fingerprint changed,
 * and draws the world canvases and then the screen's. A screen that repeats is drawn once into a
 * kept picture and afterwards copied from it. The fingerprint thus decides both whether buffers
 * are filled and whether that picture still holds, so whatever changes the drawing has to reach it
 * or be checked beside it.
 */
#include "platform/gui/ui_renderer.h"

#include "engine/base/log.h"
#include "engine/graphics/image.h"
#include "platform/gl/gl_renderer.h"
#include "platform/gl/gl_shaders.h"
#include "platform/gui/ui_atlas.h"

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <cstddef>

namespace platform {

namespace {

// The locations match the attribute pointers set in the constructor. aShape holds the half size in
// xy, the corner radius in z and the softness in w; a mode below 0.5 means textured. The fragment
// shader takes the signed distance to the rounded edge: for half size (50, 20), radius 8 and local
// point (50, 0), q is (8, -12) and the distance 8 - 8 = 0, so coverage is one half. With no
// softness and a pixel of 1, coverage reaches 1 half a unit inside and 0 half a unit outside.
const char* const kVertex = R"(#version 300 es
uniform mat4 uProjection;
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
layout(location = 3) in vec4 aRimColor;
layout(location = 4) in vec2 aLocal;
layout(location = 5) in vec4 aShape;
layout(location = 6) in float aRim;
layout(location = 7) in float aMode;
layout(location = 8) in float aPixel;
out vec2 vUv;
out vec4 vColor;
out vec2 vLocal;
// The same at every corner of a shape: not interpolated, which software rasterisers pay for.
flat out vec4 vRimColor;
flat out vec4 vShape;
flat out vec3 vEdge;
void main() {
    vUv = aUv;
    vColor = aColor;
    vRimColor = aRimColor;
    vLocal = aLocal;
    vShape = aShape;
    // One over the width of the edge's ramp: a pixel, or the softness on both sides of the edge.
    vEdge = vec3(aRim, aMode, 1.0 / max(2.0 * aShape.w, aPixel));
    gl_Position = uProjection * vec4(aPosition, 1.0);
}
)";

// Rounded shapes are worked out per pixel from their own coordinates; the edge ramps over one
// pixel, so that they stay sharp at any size. Kept short: on software rasterisers the fragment
// shader is most of the interface's cost.
const char* const kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
in vec2 vLocal;
flat in vec4 vRimColor;
flat in vec4 vShape;
flat in vec3 vEdge;
out vec4 fragColor;

void main() {
    if (vEdge.y < 0.5) {
        fragColor = texture(uTexture, vUv) * vColor;
        return;
    }
    vec2 q = abs(vLocal) - vShape.xy + vShape.z;
    float distance = length(max(q, 0.0)) + min(max(q.x, q.y), 0.0) - vShape.z;
    float coverage = clamp(0.5 - distance * vEdge.z, 0.0, 1.0);
    vec4 color = vColor;
    if (vEdge.x > 0.0) color = mix(vRimColor, vColor, clamp(0.5 - (distance + vEdge.x) * vEdge.z, 0.0, 1.0));
    fragColor = vec4(color.rgb, color.a * coverage);
}
)";

// Null pixels only reserve the storage, as for the kept picture. The minifying filter has to be
// set in either case: GL's default expects mipmaps, and a texture without them would count as
// incomplete. The new texture stays bound.
unsigned MakeTexture(int width, int height, const void* pixels, bool mipmaps) {
    unsigned texture = 0;
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, mipmaps ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    if (mipmaps) glGenerateMipmap(GL_TEXTURE_2D);
    return texture;
}

}  // namespace

UiRenderer::UiRenderer(std::shared_ptr<UiAtlas> atlasIn) : atlas(std::move(atlasIn)) {
    program = std::make_unique<GlProgram>(kVertex, kFragment, "interface");
    projectionLocation = program->Uniform("uProjection");
    textureLocation = program->Uniform("uTexture");
    // The kept picture of the interface goes over the whole picture: one texture read a pixel.
    copy = std::make_unique<GlProgram>(shaders::kFullscreenVertex, shaders::kCopyFragment, "interface copy");
    // ES 3.00 shaders can draw without attributes, and the copy does so with this array, which
    // keeps the interface's vertex layout out of it.
    glGenVertexArrays(1, &emptyArray);

    glGenVertexArrays(1, &vertexArray);
    glGenBuffers(1, &vertexBuffer);
    glGenBuffers(1, &indexBuffer);
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    // The vertex array records this binding, so binding the array later brings the index buffer
    // with it.
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    using engine::UiVertex;
    const auto stride = static_cast<GLsizei>(sizeof(UiVertex));
    const auto at = [](std::size_t offset) { return reinterpret_cast<const void*>(offset); };
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, uv)));
    glEnableVertexAttribArray(2);
    // Colours are four bytes, normalised on the way in: 255 arrives in the shader as 1.0.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, color)));
    glEnableVertexAttribArray(3);
    glVertexAttribPointer(3, 4, GL_UNSIGNED_BYTE, GL_TRUE, stride, at(offsetof(UiVertex, rimColor)));
    glEnableVertexAttribArray(4);
    glVertexAttribPointer(4, 2, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, local)));
    glEnableVertexAttribArray(5);
    glVertexAttribPointer(5, 4, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, shape)));
    glEnableVertexAttribArray(6);
    glVertexAttribPointer(6, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, rim)));
    glEnableVertexAttribArray(7);
    glVertexAttribPointer(7, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, mode)));
    glEnableVertexAttribArray(8);
    glVertexAttribPointer(8, 1, GL_FLOAT, GL_FALSE, stride, at(offsetof(UiVertex, pixel)));
    glBindVertexArray(0);

    // Multiplying by white leaves the vertex colour as it is, so this texture stands in wherever a
    // command has no picture to show.
    const std::uint32_t whitePixel = 0xffffffff;
    white = MakeTexture(1, 1, &whitePixel, false);
}

UiRenderer::~UiRenderer() {
    for (auto& [id, entry] : uploaded)
        glDeleteTextures(1, &entry.texture);
    glDeleteTextures(1, &white);
    if (atlasTexture) glDeleteTextures(1, &atlasTexture);
    glDeleteBuffers(1, &vertexBuffer);
    glDeleteBuffers(1, &indexBuffer);
    glDeleteVertexArrays(1, &vertexArray);
    glDeleteVertexArrays(1, &emptyArray);
}

// Uploads the whole page the first time and after each clear, otherwise only the rows touched
// since the last call.
void UiRenderer::UploadAtlas() {
    const engine::Image& page = atlas->Page();
    if (!atlasTexture || atlasGeneration != atlas->Generation()) {
        if (atlasTexture) glDeleteTextures(1, &atlasTexture);
        atlasTexture = MakeTexture(page.width, page.height, page.pixels.data(), false);
        atlasGeneration = atlas->Generation();
        // The full upload covered these rows already; taking them keeps them from being sent again
        // next time.
        atlas->TakeChangedRows();
        return;
    }
    const auto [first, count] = atlas->TakeChangedRows();
    if (count <= 0) return;
    glBindTexture(GL_TEXTURE_2D, atlasTexture);
    // The rows are sent at full page width, so the source is one unbroken block: first row 100
    // starts at byte 100 * 2048 * 4 = 819200.
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, first, page.width, count, GL_RGBA, GL_UNSIGNED_BYTE,
                    &page.pixels[static_cast<std::size_t>(first) * page.width * 4]);
}

// Turns a command's texture id into a GL texture. Unknown ids, images that are gone and render
// textures without a GL texture all fall back to white, so the command still draws in its vertex
// colours.
unsigned UiRenderer::TextureFor(int id) {
    if (id == 0 || id == engine::kUiAnyTexture) return white;
    if (id == UiAtlas::kAtlasTexture) return atlasTexture;
    const auto& externals = atlas->Externals();
    auto found = externals.find(id);
    if (found == externals.end()) return white;
    if (auto render = found->second.render.lock()) {
        const unsigned texture = renderTextureLookup ? renderTextureLookup(*render) : 0;
        return texture ? texture : white;
    }
    auto image = found->second.image.lock();
    if (!image) return white;
    // An image is uploaded once, with mipmaps for being drawn small, and again only if the id
    // comes to mean another object. Pixels altered in place are not noticed.
    auto& entry = uploaded[id];
    if (entry.source != image.get()) {
        if (entry.texture) glDeleteTextures(1, &entry.texture);
        entry.texture = MakeTexture(image->width, image->height, image->pixels.data(), true);
        entry.source = image.get();
    }
    return entry.texture;
}

void UiRenderer::Upload(const engine::UiDrawList& list) {
    // The array has to be bound first, because binding the index buffer below changes whichever
    // vertex array is current.
    glBindVertexArray(vertexArray);
    glBindBuffer(GL_ARRAY_BUFFER, vertexBuffer);
    const std::size_t vertexBytes = list.vertices.size() * sizeof(engine::UiVertex);
    if (vertexBytes > vertexCapacity) {
        // Room for twice the need, so a growing interface seldom reallocates: 10000 bytes reserve
        // 20000, and a later 15000 fit without a new buffer.
        vertexCapacity = vertexBytes * 2;
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertexCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(vertexBytes), list.vertices.data());
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, indexBuffer);
    const std::size_t indexBytes = list.indices.size() * sizeof(std::uint32_t);
    if (indexBytes > indexCapacity) {
        indexCapacity = indexBytes * 2;
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indexCapacity), nullptr,
                     GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(indexBytes), list.indices.data());
}

// Draws either the world commands or the screen commands, in list order. It expects the program,
// blending and vertex array to be set by Draw. Screen coordinates are pixels with the origin at
// the bottom left, which is also how glScissor counts.
void UiRenderer::DrawCommands(const engine::UiDrawList& list, const glm::mat4& viewProjection, int width,
                              int height, bool world) {
    const glm::mat4 screen =
        glm::ortho(0.0f, static_cast<float>(width), 0.0f, static_cast<float>(height), -1000.0f, 1000.0f);
    glUniformMatrix4fv(projectionLocation, 1, GL_FALSE, glm::value_ptr(world ? viewProjection : screen));
    if (world) {
        glEnable(GL_DEPTH_TEST);
        // World canvases are hidden by nearer scene geometry but write no depth, so their own
        // layers do not cut each other out.
        glDepthMask(GL_FALSE);
    } else {
        glDisable(GL_DEPTH_TEST);
    }
    for (const auto& command : list.commands) {
        if (command.indexCount == 0 || command.world != world) continue;
        if (command.clipped && !command.world) {
            glEnable(GL_SCISSOR_TEST);
            // Rounded outwards so that pixels partly inside the clip stay: 10.3 to 20.2 becomes 10
            // to 21, a width of 11. An inverted rectangle is held at zero, since GL rejects a
            // negative size.
            const glm::ivec2 low = glm::ivec2(glm::floor(command.clip.min));
            const glm::ivec2 high = glm::ivec2(glm::ceil(command.clip.Max()));
            glScissor(low.x, low.y, std::max(0, high.x - low.x), std::max(0, high.y - low.y));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, TextureFor(command.texture));
        glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(command.indexCount), GL_UNSIGNED_INT,
                       reinterpret_cast<const void*>(static_cast<std::size_t>(command.firstIndex) * 4));
        ++drawCalls;
    }
    // Scissor and depth mask also limit glClear, so leaving them set would spoil later clears,
    // including the one for the kept picture.
    glDisable(GL_SCISSOR_TEST);
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_TRUE);
}

bool UiRenderer::Keepable(const engine::UiDrawList& list) const {
    // A camera's picture changes under the same triangles, so a screen that shows one is drawn anew.
    for (const auto& command : list.commands) {
        // World commands are never part of the kept picture, so what they show does not matter
        // here.
        if (command.world) continue;
        auto found = atlas->Externals().find(command.texture);
        if (found != atlas->Externals().end() && !found->second.render.expired()) return false;
    }
    return keepUnchanged;
}

// Hashes the raw bytes of vertices and indices and folds in each command; multiplying by 31 makes
// the order count. Equal fingerprints are taken to mean equal lists. Texture contents are not
// covered, which is why Keepable looks for camera pictures and Draw compares the atlas generation.
std::size_t UiRenderer::Fingerprint(const engine::UiDrawList& list) const {
    const auto bytes = [](const auto& items) {
        return std::string_view(reinterpret_cast<const char*>(items.data()), items.size() * sizeof(items[0]));
    };
    std::size_t hash = std::hash<std::string_view>()(bytes(list.vertices));
    hash = hash * 31 + std::hash<std::string_view>()(bytes(list.indices));
    for (const auto& command : list.commands) {
        hash = hash * 31 + static_cast<std::size_t>(command.texture) * 7 + command.firstIndex;
        hash = hash * 31 + command.indexCount + (command.clipped ? 1u : 0u);
        // The rectangle of an unclipped command has no effect on the drawing, so it must not make
        // the list look changed.
        if (command.clipped)
            hash = hash * 31 + std::hash<std::string_view>()(bytes(std::span(&command.clip, 1)));
    }
    return hash;
}

void UiRenderer::Draw(const engine::UiDrawList& list, const glm::mat4& viewProjection, int width,
                      int height) {
    drawCalls = 0;
    // Returning before UploadAtlas loses nothing: the changed rows stay pending until the next
    // draw that has commands.
    if (list.commands.empty() || width <= 0 || height <= 0) return;
    UploadAtlas();
    // The same triangles as last time are in the buffers already.
    const std::size_t fingerprint = Fingerprint(list);
    if (!uploadedValid || uploadedFingerprint != fingerprint) {
        Upload(list);
        uploadedFingerprint = fingerprint;
        uploadedValid = true;
    }
    glBindVertexArray(vertexArray);

    program->Use();
    glUniform1i(textureLocation, 0);
    glActiveTexture(GL_TEXTURE0);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Alpha is blended with its own factors so that it adds up as coverage in the kept picture.
    // White at alpha 0.5 over transparent black leaves colour 0.5 and alpha 0.5; using the colour
    // factors for alpha would leave 0.25.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    // World canvases stand in the scene under the screen's interface.
    DrawCommands(list, viewProjection, width, height, true);

    // A screen that changes every frame (bars over a moving crowd) is drawn straight: keeping it
    // would cost a clear and a copy of the whole picture on top of drawing it.
    const bool steady = previousFingerprint == fingerprint;
    previousFingerprint = fingerprint;
    // Traced over one unchanged screen: the first frame has a new fingerprint and is drawn
    // straight, the second is steady and fills the kept picture, and from the third on it is only
    // copied. The generation is compared because after a clear the same corners may hold other
    // glyphs.
    const bool keptFits = kept.valid && kept.fingerprint == fingerprint &&
                          kept.size == glm::ivec2(width, height) && kept.generation == atlas->Generation();
    if (!Keepable(list) || (!keptFits && !steady)) {
        if (!Keepable(list)) kept.valid = false;
        DrawCommands(list, viewProjection, width, height, false);
        glBindVertexArray(0);
        return;
    }
    // An unchanged screen is shown from the picture kept of it: on a software rasteriser its
    // rounded shapes cost far more than one textured triangle.
    if (!keptFits) {
        // The caller chose the framebuffer and viewport, so both are remembered here and put back
        // before the copy, which has to land in that target.
        GLint previous = 0;
        GLint viewport[4] = {};
        glGetIntegerv(GL_FRAMEBUFFER_BINDING, &previous);
        glGetIntegerv(GL_VIEWPORT, viewport);
        if (kept.size != glm::ivec2(width, height) || !kept.framebuffer) {
            if (kept.texture) glDeleteTextures(1, &kept.texture);
            if (kept.framebuffer) glDeleteFramebuffers(1, &kept.framebuffer);
            kept.texture = MakeTexture(width, height, nullptr, false);
            glGenFramebuffers(1, &kept.framebuffer);
            glBindFramebuffer(GL_FRAMEBUFFER, kept.framebuffer);
            glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, kept.texture, 0);
            kept.size = {width, height};
        }
        glBindFramebuffer(GL_FRAMEBUFFER, kept.framebuffer);
        glViewport(0, 0, width, height);
        // Cleared to full transparency, so that the scene shows through wherever the interface
        // draws nothing.
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        DrawCommands(list, viewProjection, width, height, false);
        glBindFramebuffer(GL_FRAMEBUFFER, static_cast<GLuint>(previous));
        glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
        kept.valid = true;
        kept.fingerprint = fingerprint;
        kept.generation = atlas->Generation();
    }
    // The kept picture holds colours already multiplied by their coverage.
    copy->Use();
    glBindVertexArray(emptyArray);
    // The colour factor is therefore one: half-covered white is kept as 0.5 and adds 0.5, whereas
    // multiplying by alpha again would leave 0.25 and darken soft edges.
    glBlendFuncSeparate(GL_ONE, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindTexture(GL_TEXTURE_2D, kept.texture);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    ++drawCalls;
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(0);
}

}  // namespace platform
