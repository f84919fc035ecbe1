#pragma once
#include "engine/graphics/renderer.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform {

/// The display or OpenGL ES 3.0 is missing, or a shader does not build: the program says so in
/// one line and stops.
class PlatformError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A compiled vertex and fragment shader pair with its uniform locations looked up by name.
class GlProgram {
public:
    /// Throws `PlatformError` with the driver's message when a shader does not compile or link.
    GlProgram(const char* vertex, const char* fragment, const char* label);
    ~GlProgram();
    GlProgram(const GlProgram&) = delete;
    GlProgram& operator=(const GlProgram&) = delete;
    void Use() const;
    int Uniform(const char* name);

private:
    unsigned id = 0;
    std::unordered_map<std::string, int> uniforms;
};

/// Colour and depth of one picture. Two colour textures share the depth, so that the colour
/// grade can read one and write the other; `current` holds the finished picture.
struct GlPicture {
    glm::ivec2 size{0};
    unsigned framebuffers[2] = {0, 0};
    unsigned colors[2] = {0, 0};
    unsigned depth = 0;
    int current = 0;
    void Create(glm::ivec2 newSize);
    void Destroy();
    unsigned Framebuffer() const { return framebuffers[current]; }
    unsigned Texture() const { return colors[current]; }
};

/// The triangles of a mesh that the sun's shadow pass draws: all but the small pieces (corners
/// joined by shared triangles) that lie within a bigger piece grown by a few centimetres, such as
/// eyes, patches and trims on a body. They add nothing to the outline the sun sees and are finer
/// than the shadow map, but each costs the software rasteriser as much as any other triangle.
std::vector<std::uint32_t> ShadowCasterIndices(const engine::Mesh& mesh);

/// The OpenGL ES 3.0 renderer: a shadow pass of the sun, the scene with sky, fog, outlines and
/// see-through silhouettes into its own framebuffer, the flat shapes and sparks over it, then
/// the colour grade. Things that share a mesh and are shaded alike are drawn in one instanced call.
class GlRenderer : public engine::Renderer {
public:
    GlRenderer();
    ~GlRenderer() override;
    GlRenderer(const GlRenderer&) = delete;
    GlRenderer& operator=(const GlRenderer&) = delete;

    void Render(const engine::Frame& frame, const engine::RenderTexture* target) override;
    engine::Image ReadPixels(const engine::RenderTexture* target) override;
    glm::ivec2 PictureSize() const override { return screen.size; }
    engine::RenderStats Stats() const override { return stats; }

    /// Makes the game's picture this many pixels.
    void Resize(glm::ivec2 size);
    /// Binds the game's picture for drawing over it, with the viewport set.
    void BindPicture();
    /// Copies the game's picture into the window's framebuffer at `box` (x, y, width, height),
    /// black around it.
    void PresentTo(glm::ivec2 drawable, glm::ivec4 box);
    /// The texture of a render texture, made on first use: for the interface to show it.
    unsigned TextureOf(const engine::RenderTexture& texture);
    /// Frees what was made for render textures that are gone.
    void ForgetTexture(std::uint64_t id);

private:
    struct GpuMesh;
    struct Batch;
    GpuMesh& Upload(const engine::Mesh& mesh);
    GlPicture& PictureFor(const engine::RenderTexture* target);
    enum class Pass { Shadow, Opaque, Transparent, Outline, Silhouette };
    /// Gathers the items of one pass into batches and uploads their matrices.
    void MakeBatches(const engine::Frame& frame, Pass pass);
    void DrawShadows(const engine::Frame& frame, const glm::mat4& lightMatrix);
    void DrawSky(const engine::Frame& frame);
    void DrawLit(const engine::Frame& frame, const glm::mat4& lightMatrix);
    void DrawOutlines(const engine::Frame& frame, const glm::mat4& lightMatrix);
    void DrawSilhouettes(const engine::Frame& frame, const glm::mat4& lightMatrix);
    void DrawBatch(const Batch& batch);
    /// The batches in one solid colour each: outlines and silhouettes.
    void DrawSolid(const engine::Frame& frame, const glm::mat4& lightMatrix);
    void DrawShapes(const engine::Frame& frame, const std::vector<engine::ShapeVertex>& vertices,
                    bool additive);
    void DrawPost(const engine::Frame& frame, GlPicture& picture);
    enum class Surface { Lit, Unlit, Solid };
    /// The shader variant for a surface under this frame's light, in use and with the frame's
    /// light, fog and camera set. A `flat` thing's normal is its up; `lights` are the frame's
    /// point lights that reach what it draws, a bit each; a `skinned` mesh's corners follow
    /// their bones.
    GlProgram& UseSurface(Surface surface, const engine::Frame& frame, const glm::mat4& lightMatrix,
                          bool flat, unsigned lights, bool skinned = false);
    /// The shadow pass's program for rigid or skinned meshes, in use with the light's matrix.
    void UseDepth(bool skinned, const glm::mat4& lightMatrix);
    /// Uploads the world matrices of the frame's skinned bones.
    void UploadBones(const engine::Frame& frame);
    void SetPointLights(GlProgram& program, const engine::Frame& frame, unsigned lights);
    void SetEnvironment(GlProgram& program, const engine::Frame& frame, const glm::mat4& lightMatrix);
    /// Uploads the frame's baked ground light when it is another picture than the last.
    void UploadBakedLight(const engine::Frame& frame);
    /// Parts the flat opaque batches (the ground reaches much farther than the lights) so that
    /// each part is shaded only with the point lights that reach its things.
    void SplitFlatByLights();
    void UploadInstances();
    glm::mat4 LightMatrix(const engine::Frame& frame) const;
    void DropUnusedMeshes();

    struct Variant {
        std::unique_ptr<GlProgram> program;
        std::uint64_t preparedFrame = 0;  ///< the render whose light it has
        unsigned lights = ~0u;            ///< the point lights it has, a bit each
    };
    std::unordered_map<int, Variant> surfaces;
    std::unique_ptr<GlProgram> depth[2];  ///< for rigid and for skinned meshes
    std::unique_ptr<GlProgram> shapes, sky, copy, post;
    std::unordered_map<std::uint64_t, std::unique_ptr<GpuMesh>> meshes;
    std::vector<std::uint32_t> order;  ///< indices of the frame's items, sorted for batching
    std::vector<Batch> batches;
    std::vector<float> depths;  ///< of each of the frame's items in the view, for sorting
    /// What each drawn thing of a batch brings of its own: where it is and how it is shaded.
    struct Instance {
        glm::mat4 model{1};
        glm::vec4 color{1};     ///< the material's tint, or an outline's or silhouette's colour
        glm::vec4 emission{0};  ///< added light already times its strength; w: the hit flash
        glm::vec4 extra{0};     ///< x: the rim light's strength, or how far an outline reaches out
    };
    std::vector<Instance> instances;
    std::vector<unsigned> reach;  ///< the point lights that reach each flat opaque thing, a bit each
    std::vector<std::uint32_t> shuffle;
    std::vector<Instance> sorted;
    unsigned instanceBuffer = 0;
    std::size_t instanceCapacity = 0;
    unsigned shapeArray = 0, shapeBuffer = 0;
    std::size_t shapeCapacity = 0;
    unsigned emptyArray = 0;
    unsigned shadowFramebuffer = 0, shadowMap = 0;
    /// The ground's baked light as uploaded, and the picture it came from (kept, so that a new
    /// picture at the same address is not taken for the old one).
    unsigned bakedTexture = 0;
    std::shared_ptr<const engine::Image> bakedPicture;
    /// The frame's bones' matrices, three texels each, and the rows the texture has room for.
    unsigned boneTexture = 0;
    int boneRows = 0;
    std::vector<glm::vec4> boneTexels;
    int shadowSize = 1024;
    GlPicture screen;
    std::unordered_map<std::uint64_t, GlPicture> textures;
    engine::RenderStats stats;
    std::uint64_t frameNumber = 0;
    int unflushed = 0;      ///< triangles drawn since the last flush
    bool flushing = false;  ///< whether draws flush now and then
    bool casting = false;   ///< whether draws are the shadow pass's, of the meshes' casting triangles
};

}  // namespace platform
