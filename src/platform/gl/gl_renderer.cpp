/*
 * Draws an engine frame into an off-screen picture with OpenGL ES 3, then copies the screen's
 * picture to the window or reads it back. `Render` runs the passes in a fixed order: shadow map,
 * opaque surfaces, outlines, transparent surfaces, blended shapes, silhouettes, additive shapes
 * and the colour grade. For mesh passes, `MakeBatches` picks and sorts the frame's items into the
 * shared `batches` and `instances` and uploads the instances; `DrawBatch` then draws from them, so
 * a pass has to finish before the next `MakeBatches` replaces both. Mesh buffers, shader variants
 * and pictures are made on first use and kept between frames. `frameNumber` ties these caches
 * together: it tells a variant when its uniforms are stale and a mesh when it has gone unused.
 */
#include "platform/gl/gl_renderer.h"

#include "engine/base/log.h"
#include "platform/gl/gl_shaders.h"

#include <GLES3/gl3.h>
#include <glm/gtc/matrix_access.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include <algorithm>
#include <bit>
#include <cstddef>
#include <span>

namespace platform {
namespace {

// Returns a shader name that the caller has to delete. When compilation fails, the driver's log is
// fetched before the shader is deleted, because the log goes with it, and then a PlatformError
// carries the label and that log.
unsigned Compile(GLenum kind, const char* source, const char* label) {
    const unsigned shader = glCreateShader(kind);
    glShaderSource(shader, 1, &source, nullptr);
    glCompileShader(shader);
    int ok = 0;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetShaderInfoLog(shader, sizeof log, nullptr, log);
        glDeleteShader(shader);
        throw PlatformError(fmt::format("The {} shader does not compile: {}", label, log));
    }
    return shader;
}

glm::vec3 Rgb(const glm::vec4& color) {
    return glm::vec3(color);
}

// `DrawBatch` sets seven vec4 attributes in one loop from here, so the shading attributes have to
// follow the matrix directly: 3 + 4 columns = 7. `Upload` enables the same locations.
constexpr int kModelAttribute = 3;     ///< the instance matrix takes locations 3 to 6
constexpr int kShadingAttribute = 7;   ///< the instance's colour, emission and extra take 7 to 9
constexpr int kBoneAttribute = 10;     ///< a skinned corner's bone
// The texture is 256 * 3 = 768 texels wide. Bone 300 lies in row 1, starting at texel (300 - 256)
// * 3 = 132.
constexpr int kBonesPerRow = 256;      ///< in the bone texture, three texels each
constexpr int kBoneTextureUnit = 2;    ///< after the shadow map's and the baked light's
constexpr int kFlushTriangles = 4000;  ///< drawn between two flushes, at least

// Compares with a default-constructed profile, so a frame that leaves the grade untouched lets
// `DrawPost` skip its full-screen pass.
bool IsNeutral(const engine::PostProfile& post) {
    return post == engine::PostProfile{};
}

// Also the width of the light masks below and the size of the arrays in `SetPointLights`. Lights
// after the fourth in the environment's list get no bit and so light nothing.
constexpr std::size_t kPointLights = 4;  ///< as many as the lit shader takes

/// The point lights, a bit each, whose reach touches a box.
unsigned LightsReaching(const engine::Bounds& bounds, const std::vector<engine::PointLight>& lights) {
    unsigned reaching = 0;
    for (std::size_t i = 0; i < std::min(lights.size(), kPointLights); ++i) {
        // The point of the box closest to the light; for a light inside the box it is the light's
        // own position, so the distance is zero.
        const glm::vec3 nearest = glm::clamp(lights[i].position, bounds.min, bounds.max);
        const glm::vec3 apart = lights[i].position - nearest;
        // Squared lengths spare a root. A light at x = 5 with range 2.5 reaches a box ending at x
        // = 3, since 2 * 2 = 4 is less than 6.25. A range that ends exactly at the box does not
        // count.
        if (glm::dot(apart, apart) < lights[i].range * lights[i].range) reaching |= 1u << i;
    }
    return reaching;
}

/// The point lights, a bit each, whose light a flat thing within `bounds` already takes from the
/// stage's baked ground: it lies on the ground inside the baked picture, and they are baked.
unsigned BakedLightsUnder(const engine::Bounds& bounds, const engine::Environment& environment) {
    // The area holds the picture's lowest world x and z in x and y, and its extent along those
    // axes in z and w.
    const glm::vec4 area = environment.bakedArea;
    if (!environment.bakedLight || area.z <= 0 || area.w <= 0) return 0;
    // The ground's own pieces lie at its height; the shaders take less of the picture higher up.
    constexpr float kOnGround = 0.05f;
    // The top of the box is compared, so a thing that starts on the ground but rises more than
    // 0.05 above it keeps its real-time lights.
    if (bounds.max.y > environment.bakedHeight + kOnGround) return 0;
    // A tile's own corner lies half a pixel outside the picture: its middle decides.
    const glm::vec3 middle = bounds.Center();
    // For an area of (-10, -10, 20, 20) the middle has to lie between -10 and 10 on both axes,
    // edges included.
    if (middle.x < area.x || middle.x > area.x + area.z || middle.z < area.y || middle.z > area.y + area.w)
        return 0;
    unsigned baked = 0;
    for (std::size_t i = 0; i < std::min(environment.pointLights.size(), kPointLights); ++i)
        if (environment.pointLights[i].baked) baked |= 1u << i;
    return baked;
}

/// The kind of fog the shaders are built for: 0 none, 1 linear, 2 exponential, 3 its square.
int FogKind(const engine::Environment& environment) {
    // The result becomes the FOG define in `UseSurface` and the leading digit of the variant's
    // key, so a change of fog mode selects another program rather than altering a uniform.
    if (!environment.fog) return 0;
    switch (environment.fogMode) {
        case engine::FogMode::Linear:
            return 1;
        case engine::FogMode::Exponential:
            return 2;
        case engine::FogMode::ExponentialSquared:
            return 3;
    }
    // Reached when the mode matches none of the cases; such fog is then built as linear.
    return 1;
}

/// The fog's uniforms: where linear fog starts and one over its depth, and the power and density
/// of the exponential kinds. Fog that is off starts beyond anything drawn.
void SetFog(GlProgram& program, const engine::Environment& environment) {
    // Fog that is off is treated as linear too, which sets the power below to 0; the range then
    // keeps it out of sight.
    const bool linear = !environment.fog || environment.fogMode == engine::FogMode::Linear;
    // Fog from 10 to 30 passes 10 and 1 / 20 = 0.05. The depth is held to at least 0.001, so that
    // a start equal to the end gives 1000 and not a division by zero.
    if (environment.fog && linear)
        glUniform2f(program.Uniform("uFogRange"), environment.fogStart,
                    1.0f / std::max(environment.fogEnd - environment.fogStart, 0.001f));
    else
        glUniform2f(program.Uniform("uFogRange"), 1e6f, 1e-6f);
    // The power tells the shader the kind: 0 for linear or no fog, 1 for exponential, 2 for its
    // square. It has to agree with the choice made in `FogKind`.
    const float power = linear ? 0.0f : environment.fogMode == engine::FogMode::Exponential ? 1.0f : 2.0f;
    glUniform2f(program.Uniform("uFogDensity"), power, environment.fogDensity);
}

}  // namespace

// Gives the triangles worth drawing into the shadow map. Corners that share triangles are joined
// into pieces, each piece gets a box, and a piece whose box lies within that of a bigger piece on
// the same bone is left out as a detail. Joining goes by vertex index, not by position, so two
// faces that meet at duplicated vertices count as separate pieces. `Upload` stores the result
// behind the mesh's own indices.
std::vector<std::uint32_t> ShadowCasterIndices(const engine::Mesh& mesh) {
    // Within this much of a bigger piece's box, in the mesh's own metres, a piece is a detail on it.
    constexpr float kDetailReach = 0.05f;
    // A merged mesh of many pieces compares each with this many of the biggest only.
    constexpr std::size_t kHosts = 256;
    const auto& indices = mesh.indices;
    // A forest over the vertices: each entry names a parent, and a vertex that names itself is the
    // root of its piece. At first each vertex is a piece of its own.
    std::vector<std::uint32_t> joined(mesh.vertices.size());
    for (std::uint32_t i = 0; i < joined.size(); ++i)
        joined[i] = i;
    // Finds the root and shortens the path on the way by pointing each visited vertex at its
    // grandparent. With the chain 3, 2, 1, 0, a call for 3 makes 3 point to 1 and then arrives at
    // 0, so later calls take fewer steps.
    const auto root = [&](std::uint32_t at) {
        while (joined[at] != at)
            at = joined[at] = joined[joined[at]];
        return at;
    };
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        // `a` stays a root through both writes: when another corner already belongs to its piece,
        // the write merely sets `joined[a]` to `a` again.
        const std::uint32_t a = root(indices[i]);
        joined[root(indices[i + 1])] = a;
        joined[root(indices[i + 2])] = a;
    }
    constexpr int kNone = -1;
    // Indexed by a piece's root vertex, so the entries of other vertices stay at kNone. The
    // joining has to be complete before this is filled, or a root could still change.
    std::vector<int> pieceOf(mesh.vertices.size(), kNone);
    // A connected group of triangles, with what is needed to tell whether a bigger one covers it.
    struct Piece {
        engine::Bounds box;
        float volume = 0;
        int bone = 0;  ///< in a skinned mesh, for a piece lies on another only while they move as one
        bool detail = false;
    };
    std::vector<Piece> pieces;
    // Goes through the indices and not the vertices, so a vertex that no triangle uses makes no
    // piece and widens no box.
    for (std::uint32_t index : indices) {
        int& piece = pieceOf[root(index)];
        if (piece == kNone) {
            piece = static_cast<int>(pieces.size());
            // The corner met first gives the whole piece its bone. A mesh without bones gives 0
            // throughout, so there the bone test below lets everything pass.
            pieces.emplace_back().bone = index < mesh.bones.size() ? mesh.bones[index] : 0;
        }
        pieces[static_cast<std::size_t>(piece)].box.Add(mesh.vertices[index].position);
    }
    // A single piece has nothing to lie on, and an empty mesh has no pieces; both give back the
    // indices as they are.
    if (pieces.size() < 2) return indices;
    std::vector<std::size_t> biggest(pieces.size());
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const glm::vec3 size = pieces[i].box.max - pieces[i].box.min;
        // The volume of the box, not of the shape. A piece that is flat along an axis has volume
        // 0, so it can be a detail but cannot host one.
        pieces[i].volume = size.x * size.y * size.z;
        biggest[i] = i;
    }
    std::sort(biggest.begin(), biggest.end(),
              [&](std::size_t a, std::size_t b) { return pieces[a].volume > pieces[b].volume; });
    // Bounds the search below at 256 comparisons a piece instead of the square of the number of
    // pieces.
    biggest.resize(std::min(biggest.size(), kHosts));
    for (Piece& piece : pieces)
        for (std::size_t host : biggest) {
            const Piece& other = pieces[host];
            // The hosts run from big to small, so the first that is not bigger ends the search.
            // This also stops a piece from covering itself, and of two equal twins in one place
            // both go on casting. The biggest piece finds no host, so a mesh with triangles keeps
            // some shadow.
            if (other.volume <= piece.volume) break;
            if (other.bone != piece.bone) continue;
            // Each side has a slack of 0.05. Against a host from 0 to 1, a piece from -0.04 to 0.3
            // is a detail, while one that starts at -0.06 still casts.
            if (glm::all(glm::greaterThanEqual(piece.box.min, other.box.min - kDetailReach)) &&
                glm::all(glm::lessThanEqual(piece.box.max, other.box.max + kDetailReach))) {
                piece.detail = true;
                break;
            }
        }
    std::vector<std::uint32_t> casting;
    casting.reserve(indices.size());
    // One corner is enough to find the piece, since a triangle's three corners were joined. The
    // triangles that stay keep their order.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3)
        if (!pieces[static_cast<std::size_t>(pieceOf[root(indices[i])])].detail)
            casting.insert(casting.end(), indices.begin() + static_cast<std::ptrdiff_t>(i),
                           indices.begin() + static_cast<std::ptrdiff_t>(i + 3));
    return casting;
}

// Compiles both stages and links them. Any failure throws a PlatformError with the label, so a
// program that was constructed is ready for `Use`.
GlProgram::GlProgram(const char* vertex, const char* fragment, const char* label) {
    const unsigned vs = Compile(GL_VERTEX_SHADER, vertex, label);
    const unsigned fs = Compile(GL_FRAGMENT_SHADER, fragment, label);
    id = glCreateProgram();
    glAttachShader(id, vs);
    glAttachShader(id, fs);
    glLinkProgram(id);
    // GL keeps an attached shader until its program goes, so deleting the names here only hands
    // their lifetime over to the program.
    glDeleteShader(vs);
    glDeleteShader(fs);
    int ok = 0;
    glGetProgramiv(id, GL_LINK_STATUS, &ok);
    if (!ok) {
        char log[2048] = {};
        glGetProgramInfoLog(id, sizeof log, nullptr, log);
        throw PlatformError(fmt::format("The {} shaders do not link: {}", label, log));
    }
}

GlProgram::~GlProgram() {
    glDeleteProgram(id);
}

void GlProgram::Use() const {
    glUseProgram(id);
}

// Looks a location up once and remembers it, including the -1 that GL gives for a name the program
// does not use. GL ignores writes to location -1, which lets `SetEnvironment` set the same
// uniforms on each variant. Call `Use` first: glUniform acts on the program in use.
int GlProgram::Uniform(const char* name) {
    auto found = uniforms.find(name);
    if (found == uniforms.end()) found = uniforms.emplace(name, glGetUniformLocation(id, name)).first;
    return found->second;
}

// Makes two colour textures, each with its own framebuffer, around one shared depth and stencil
// buffer. `DrawPost` needs the pair, to read one while it draws into the other. What an earlier
// picture held is lost.
void GlPicture::Create(glm::ivec2 newSize) {
    Destroy();
    // GL takes no texture storage of zero size, so an empty size becomes 1 x 1.
    size = glm::max(newSize, glm::ivec2(1));
    glGenRenderbuffers(1, &depth);
    glBindRenderbuffer(GL_RENDERBUFFER, depth);
    // The stencil bits are needed by `DrawLit`, which marks visible actors there, and by
    // `DrawSilhouettes`, which reads the marks.
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, size.x, size.y);
    glGenTextures(2, colors);
    glGenFramebuffers(2, framebuffers);
    for (int i = 0; i < 2; ++i) {
        glBindTexture(GL_TEXTURE_2D, colors[i]);
        // Storage made this way cannot change its size, which is why a new size goes through
        // `Destroy` and new names.
        glTexStorage2D(GL_TEXTURE_2D, 1, GL_RGBA8, size.x, size.y);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glBindFramebuffer(GL_FRAMEBUFFER, framebuffers[i]);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, colors[i], 0);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depth);
        if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
            throw PlatformError(fmt::format("The driver cannot draw into a {} x {} picture", size.x, size.y));
    }
    current = 0;
}

// `depth` stands for the whole set: zero means there is nothing to free. Clearing the names makes
// a second call harmless and lets `PictureFor` see that the screen's picture has to be made again.
void GlPicture::Destroy() {
    if (!depth) return;
    glDeleteFramebuffers(2, framebuffers);
    glDeleteTextures(2, colors);
    glDeleteRenderbuffers(1, &depth);
    framebuffers[0] = framebuffers[1] = colors[0] = colors[1] = depth = 0;
}

// Owns the GL objects of one engine mesh, from `Upload` until `DropUnusedMeshes` or the renderer's
// end. The vertex array remembers the attribute formats and the index buffer, so a draw has to
// bind little else.
struct GlRenderer::GpuMesh {
    unsigned array = 0, vertices = 0, indices = 0;
    unsigned bones = 0;  ///< a skinned mesh's corners' bones
    int indexCount = 0;
    int castingCount = 0;  ///< the shadow pass's triangles' corners, after all the others
    // Starts at the highest value, which differs from a mesh's version counted up from a low
    // number, so that the first `Upload` fills the buffers.
    std::uint64_t version = ~std::uint64_t{0};
    // The `frameNumber` of the last `Upload`, drawn or refilled; `DropUnusedMeshes` goes by it.
    std::uint64_t usedFrame = 0;
    ~GpuMesh() {
        glDeleteVertexArrays(1, &array);
        glDeleteBuffers(1, &vertices);
        glDeleteBuffers(1, &indices);
        if (bones) glDeleteBuffers(1, &bones);
    }
};

// A run of neighbouring entries in `instances` drawn with one call.
struct GlRenderer::Batch {
    // Points into the frame's own list, so a batch is of use only while that frame is being
    // rendered.
    const engine::DrawItem* item;  ///< the first; the others share what the pass batches by
    int first = 0;                 ///< index of its first matrix in `instances`
    int count = 0;
    float nearest = 0;      ///< the depth of its nearest thing in the view, for opaque batches
    bool flat = false;      ///< ground and whatever else lies flat
    unsigned lights = 0;    ///< the frame's point lights that reach it, a bit each
    engine::Bounds bounds;  ///< around its things in the world, for the lit passes
};

// Compiles the programs and makes the buffers and the shadow map that last as long as the
// renderer. A GL context has to be current. Throws a PlatformError when a shader fails to build or
// the shadow map cannot be drawn into.
GlRenderer::GlRenderer() {
    // The variants of the common case are built now, so that the first frames do not stall.
    for (int points = 0; points <= 2; ++points) {
        engine::Frame warm;
        warm.environment.pointLights.resize(static_cast<std::size_t>(points));
        // One bit for each light: none gives 0, one gives 1, two give binary 11. The uniforms set
        // on this empty frame do not matter, since `Render` raises `frameNumber` and each variant
        // is then prepared anew.
        const unsigned lights = (1u << points) - 1;
        UseSurface(Surface::Lit, warm, glm::mat4(1), false, lights);
        UseSurface(Surface::Lit, warm, glm::mat4(1), true, lights);
        if (points == 0) UseSurface(Surface::Lit, warm, glm::mat4(1), false, lights, true);
    }
    // Index 0 is the plain program and index 1 the skinned one, as `UseDepth` picks them. The
    // version line is put in front here because GLSL wants it before anything else, the defines
    // included.
    for (int skinned = 0; skinned < 2; ++skinned) {
        const std::string vertex =
            fmt::format("#version 300 es\n#define SKINNED {}\n", skinned) + shaders::kDepthVertex;
        depth[skinned] = std::make_unique<GlProgram>(vertex.c_str(), shaders::kDepthFragment, "shadow");
    }
    shapes = std::make_unique<GlProgram>(shaders::kShapeVertex, shaders::kShapeFragment, "shape");
    sky = std::make_unique<GlProgram>(shaders::kFullscreenVertex, shaders::kSkyFragment, "sky");
    copy = std::make_unique<GlProgram>(shaders::kFullscreenVertex, shaders::kCopyFragment, "copy");
    post = std::make_unique<GlProgram>(shaders::kFullscreenVertex, shaders::kPostFragment, "colour grade");

    glGenBuffers(1, &instanceBuffer);
    // Has no attributes enabled. The sky and the colour grade draw three vertices with it and feed
    // in no vertex data.
    glGenVertexArrays(1, &emptyArray);
    glGenVertexArrays(1, &shapeArray);
    glGenBuffers(1, &shapeBuffer);
    glBindVertexArray(shapeArray);
    glBindBuffer(GL_ARRAY_BUFFER, shapeBuffer);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(engine::ShapeVertex),
                          reinterpret_cast<void*>(offsetof(engine::ShapeVertex, position)));
    glEnableVertexAttribArray(1);
    // Four bytes read as fractions, so that 255 reaches the shader as 1.0.
    glVertexAttribPointer(1, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(engine::ShapeVertex),
                          reinterpret_cast<void*>(offsetof(engine::ShapeVertex, color)));
    glBindVertexArray(0);

    glGenTextures(1, &shadowMap);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glTexStorage2D(GL_TEXTURE_2D, 1, GL_DEPTH_COMPONENT24, shadowSize, shadowSize);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Makes a lookup compare a given depth with the stored one instead of returning it. The linear
    // filter above then blends the outcomes of neighbouring texels; without the comparison, GL ES
    // does not allow linear filtering of a depth texture.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_MODE, GL_COMPARE_REF_TO_TEXTURE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_COMPARE_FUNC, GL_LEQUAL);
    glGenFramebuffers(1, &shadowFramebuffer);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_TEXTURE_2D, shadowMap, 0);
    // There is only depth to draw, so colour output and reading are switched off for this
    // framebuffer.
    const GLenum none = GL_NONE;
    glDrawBuffers(1, &none);
    glReadBuffer(GL_NONE);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE)
        throw PlatformError("The driver cannot draw shadow maps");
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Needs the GL context still current. The baked light's and the bones' textures are made on first
// use; if that did not happen their names are 0, which GL's delete calls ignore.
GlRenderer::~GlRenderer() {
    meshes.clear();
    screen.Destroy();
    for (auto& [id, picture] : textures)
        picture.Destroy();
    glDeleteBuffers(1, &instanceBuffer);
    glDeleteVertexArrays(1, &emptyArray);
    glDeleteVertexArrays(1, &shapeArray);
    glDeleteBuffers(1, &shapeBuffer);
    glDeleteFramebuffers(1, &shadowFramebuffer);
    glDeleteTextures(1, &shadowMap);
    glDeleteTextures(1, &bakedTexture);
    glDeleteTextures(1, &boneTexture);
}

// Keeps the picture and its contents when the size stays the same, so it costs little to call
// often. A size below 1 is raised before the comparison; otherwise it would differ from the stored
// size on each call.
void GlRenderer::Resize(glm::ivec2 size) {
    size = glm::max(size, glm::ivec2(1));
    if (size != screen.size) screen.Create(size);
}

// Null means the screen's picture. Pictures are made on demand and made again when a target's size
// has changed, so the other methods can use the result without checking it.
GlPicture& GlRenderer::PictureFor(const engine::RenderTexture* target) {
    if (!target) {
        // Stands in when something is drawn before the first `Resize`.
        if (!screen.depth) screen.Create({540, 960});
        return screen;
    }
    GlPicture& picture = textures[target->Id()];
    if (picture.size != target->Size()) picture.Create(target->Size());
    return picture;
}

// A target that was not rendered yet gets its picture here, so the caller receives a real texture
// name.
unsigned GlRenderer::TextureOf(const engine::RenderTexture& texture) {
    return PictureFor(&texture).Texture();
}

// Frees the picture of a render texture by its id. An id that was not drawn to or asked for has no
// entry and is ignored.
void GlRenderer::ForgetTexture(std::uint64_t id) {
    if (auto found = textures.find(id); found != textures.end()) {
        found->second.Destroy();
        textures.erase(found);
    }
}

// Returns the mesh's buffers, made on first sight and refilled when the mesh's version differs
// from the one stored. Changing a mesh without changing its version therefore leaves the old shape
// on screen. Binds other arrays and buffers along the way, so callers bind their own afterwards.
GlRenderer::GpuMesh& GlRenderer::Upload(const engine::Mesh& mesh) {
    auto& slot = meshes[mesh.Id()];
    if (!slot) {
        slot = std::make_unique<GpuMesh>();
        glGenVertexArrays(1, &slot->array);
        glGenBuffers(1, &slot->vertices);
        glGenBuffers(1, &slot->indices);
        glBindVertexArray(slot->array);
        glBindBuffer(GL_ARRAY_BUFFER, slot->vertices);
        // The index buffer's binding belongs to the vertex array bound above, so binding that
        // array again brings it back. The GL_ARRAY_BUFFER binding does not; there, each
        // glVertexAttribPointer call records the buffer bound at that moment.
        glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, slot->indices);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex),
                              reinterpret_cast<void*>(offsetof(engine::Vertex, position)));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(engine::Vertex),
                              reinterpret_cast<void*>(offsetof(engine::Vertex, normal)));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(engine::Vertex),
                              reinterpret_cast<void*>(offsetof(engine::Vertex, color)));
        for (int column = 0; column < 4; ++column) {
            glEnableVertexAttribArray(kModelAttribute + column);
            // A divisor of 1 moves the attribute on once an instance and not once a corner. The
            // pointers themselves are left to `DrawBatch`, as they differ from batch to batch.
            glVertexAttribDivisor(kModelAttribute + column, 1);
        }
        for (int part = 0; part < 3; ++part) {
            glEnableVertexAttribArray(kShadingAttribute + part);
            glVertexAttribDivisor(kShadingAttribute + part, 1);
        }
        glBindVertexArray(0);
    }
    GpuMesh& gpu = *slot;
    if (gpu.version != mesh.version) {
        glBindVertexArray(gpu.array);
        glBindBuffer(GL_ARRAY_BUFFER, gpu.vertices);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(engine::Vertex)),
                     mesh.vertices.data(), GL_STATIC_DRAW);
        // One index buffer serves both uses. With 36 indices of which 24 cast, it holds 60:
        // ordinary draws take the first 36, and the shadow pass starts at 36 and takes 24.
        std::vector<std::uint32_t> both = mesh.indices;
        const std::vector<std::uint32_t> casting = ShadowCasterIndices(mesh);
        both.insert(both.end(), casting.begin(), casting.end());
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(both.size() * sizeof(std::uint32_t)),
                     both.data(), GL_STATIC_DRAW);
        // Bones count only when there is one for each vertex. Otherwise the attribute is switched
        // off, also for a mesh that had bones in an earlier version, so that a draw does not read
        // a buffer that no longer fits.
        if (mesh.bones.size() == mesh.vertices.size()) {
            if (!gpu.bones) glGenBuffers(1, &gpu.bones);
            glBindBuffer(GL_ARRAY_BUFFER, gpu.bones);
            glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.bones.size()), mesh.bones.data(),
                         GL_STATIC_DRAW);
            glEnableVertexAttribArray(kBoneAttribute);
            // Not normalised, so bone 7 arrives as 7.0 and not as 7 / 255. A byte each limits a
            // mesh to bones 0 to 255, counted from the item's first bone.
            glVertexAttribPointer(kBoneAttribute, 1, GL_UNSIGNED_BYTE, GL_FALSE, 1, nullptr);
        } else {
            glDisableVertexAttribArray(kBoneAttribute);
        }
        glBindVertexArray(0);
        gpu.indexCount = static_cast<int>(mesh.indices.size());
        gpu.castingCount = static_cast<int>(casting.size());
        gpu.version = mesh.version;
    }
    // Done on each call, with or without a refill, so a mesh that is still drawn does not age.
    gpu.usedFrame = frameNumber;
    return gpu;
}

void GlRenderer::DropUnusedMeshes() {
    // Meshes unseen for a while are gone or far away; their buffers come back when needed.
    constexpr std::uint64_t kKeepFrames = 600;
    // The search runs on one frame in 120, so an unused mesh goes once it has been idle for 601 to
    // 720 frames. Frames are counted by calls to `Render`, whatever their target.
    if (frameNumber % 120 != 0) return;
    std::erase_if(meshes,
                  [&](const auto& entry) { return frameNumber - entry.second->usedFrame > kKeepFrames; });
}

// Prepares one pass in three steps: pick the items it wants, sort them so that like stands beside
// like, then join neighbours into batches and copy their per-instance data. Ends by uploading the
// instances, so the caller can go straight on to `DrawBatch`. An item's mesh and material are read
// without a check and must not be null.
void GlRenderer::MakeBatches(const engine::Frame& frame, Pass pass) {
    using engine::DrawItem;
    const auto& items = frame.list.items;
    order.clear();
    for (std::uint32_t i = 0; i < items.size(); ++i) {
        const DrawItem& item = items[i];
        const bool opaque = item.material->blend == engine::BlendMode::Opaque;
        bool wanted = false;
        switch (pass) {
            case Pass::Shadow:
                // The material and the item can each refuse a shadow. Outlines and silhouettes
                // below go by the item's flag alone, whatever its blending.
                wanted = opaque && item.material->castsShadows && !(item.flags & engine::kDrawNoShadow);
                break;
            case Pass::Opaque:
                wanted = opaque;
                break;
            case Pass::Transparent:
                wanted = !opaque;
                break;
            case Pass::Outline:
                wanted = (item.flags & engine::kDrawOutline) != 0;
                break;
            case Pass::Silhouette:
                wanted = (item.flags & engine::kDrawSilhouette) != 0;
                break;
        }
        if (wanted) order.push_back(i);
    }
    // What a pass batches by decides both the order and where a batch ends. Colours, flashes,
    // rims and outline widths travel with each instance, so only the shader variant and the
    // blending part batches.
    auto sameBatch = [&](const DrawItem& a, const DrawItem& b) {
        // One call draws one mesh. The silhouette flag splits the surface passes because `DrawLit`
        // sets the stencil value once a batch; the solid passes have one look for everything, so
        // there the mesh is enough.
        if (a.mesh != b.mesh) return false;
        switch (pass) {
            case Pass::Opaque:
            case Pass::Transparent:
                return a.material->lit == b.material->lit && a.material->blend == b.material->blend &&
                       (a.flags & engine::kDrawSilhouette) == (b.flags & engine::kDrawSilhouette);
            case Pass::Shadow:
            case Pass::Outline:
            case Pass::Silhouette:
                return true;
        }
        return false;
    };
    if (pass == Pass::Transparent) {
        // Far to near, so that what is in front blends over what is behind.
        std::vector<std::pair<float, std::uint32_t>> byDistance;
        for (std::uint32_t index : order) {
            const DrawItem& item = items[index];
            const glm::vec3 centre = glm::vec3(item.matrix * glm::vec4(item.mesh->bounds.Center(), 1));
            // The distance is negated so that an ascending sort puts the farthest first: distances
            // 3 and 8 become -3 and -8, and -8 leads. Equal distances fall back on the index,
            // which keeps their order steady from frame to frame.
            byDistance.emplace_back(-glm::distance(centre, frame.view.position), index);
        }
        std::sort(byDistance.begin(), byDistance.end());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = byDistance[i].second;
    } else {
        // Opaque things go near to far within a batch, so that the rasteriser's early depth test
        // spares the shading of what they hide.
        const bool byDepth = pass == Pass::Opaque;
        if (byDepth) {
            // Indexed by the item's place in the frame's list, not by its place in `order`, so it
            // can be read while `order` is being sorted.
            depths.resize(items.size());
            const glm::vec3 forward = frame.view.Forward();
            for (std::uint32_t index : order) {
                const DrawItem& item = items[index];
                const glm::vec3 centre = glm::vec3(item.matrix * glm::vec4(item.mesh->bounds.Center(), 1));
                // Depth along the view's direction, not the distance to the camera, as that is
                // closer to what the depth test compares.
                depths[index] = glm::dot(centre - frame.view.position, forward);
            }
        }
        // The keys follow `sameBatch`: shading, mesh and silhouette flag come before depth, for a
        // depth ahead of them would break one batch into many. The index at the end settles the
        // remaining ties, so equal items do not swap places between frames.
        std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
            const DrawItem& x = items[a];
            const DrawItem& y = items[b];
            if (pass == Pass::Opaque && x.material->lit != y.material->lit) return x.material->lit;
            // std::less orders pointers to unrelated objects, which a plain `<` does not promise.
            if (x.mesh != y.mesh) return std::less<>()(x.mesh, y.mesh);
            if (byDepth) {
                const int silhouetteX = x.flags & engine::kDrawSilhouette;
                const int silhouetteY = y.flags & engine::kDrawSilhouette;
                if (silhouetteX != silhouetteY) return silhouetteX < silhouetteY;
                if (depths[a] != depths[b]) return depths[a] < depths[b];
            }
            return a < b;
        });
    }
    batches.clear();
    instances.clear();
    for (std::uint32_t index : order) {
        const DrawItem& item = items[index];
        // Only the last batch is compared, which works because the sort put matching items side by
        // side. In the transparent pass distance comes first, so one mesh can end up in several
        // batches.
        if (batches.empty() || !sameBatch(*batches.back().item, item)) {
            Batch& batch = batches.emplace_back();
            batch.item = &item;
            batch.first = static_cast<int>(instances.size());
            if (pass == Pass::Opaque) {
                // Within a mesh and flag the items are sorted near to far, so the first one gives
                // the batch's nearest depth.
                batch.nearest = depths[index];
                // Ground lies flat under everything: drawn last, it is shaded only where nothing
                // stands on it.
                const glm::vec3 size = item.mesh->bounds.max - item.mesh->bounds.min;
                // Flat means at most 2% as high as the shorter side of the footprint: a tile of 10
                // by 8 may be 0.16 high. This goes by the mesh's own box, before the item's matrix
                // turns it. Skinned things are left out, as their bones move them out of that box.
                batch.flat = item.firstBone < 0 && size.y <= 0.02f * std::min(size.x, size.z);
            }
        }
        Batch& batch = batches.back();
        ++batch.count;
        Instance& instance = instances.emplace_back();
        instance.model = item.matrix;
        // Where the item's bones start in the frame's bone list; things without bones carry 0. The
        // bone in the vertex is counted from here.
        instance.extra.y = static_cast<float>(std::max(item.firstBone, 0));
        switch (pass) {
            case Pass::Shadow:
                break;
            case Pass::Opaque:
            case Pass::Transparent: {
                const engine::Material& material = *item.material;
                namespace property = engine::MaterialProperty;
                instance.color = material.GetColor(property::Color);
                const glm::vec4 emission = material.GetColor(property::Emission, glm::vec4(0));
                // The emission's alpha acts as its strength and is multiplied in, which frees the
                // fourth component to carry the flash, held between 0 and 1.
                instance.emission = glm::vec4(glm::vec3(emission) * emission.w,
                                              std::clamp(material.GetFloat(property::Flash), 0.0f, 1.0f));
                instance.extra.x = material.GetFloat(property::Rim);
                break;
            }
            case Pass::Outline:
                // The alpha is set to 1, whatever the item's colour has. `extra.x` holds the
                // outline's width here but the rim in the surface passes, so the shader's mode
                // decides how to read it.
                instance.color = glm::vec4(glm::vec3(item.outlineColor), 1);
                instance.extra.x = item.outlineWidth;
                break;
            case Pass::Silhouette:
                instance.color = item.silhouetteColor;
                instance.color.w = std::max(instance.color.w, 0.004f);
                break;
        }
        if (pass == Pass::Opaque || pass == Pass::Transparent) {
            // The batch's box grows around the world boxes of its things and is used below to find
            // the lights that reach any of them.
            const engine::Bounds world = item.mesh->bounds.Transformed(item.matrix);
            batch.bounds.Add(world.min);
            batch.bounds.Add(world.max);
            // Flat things are tested one by one, since a batch of ground tiles can span the whole
            // stage and would otherwise take each light everywhere. Lights already in the baked
            // picture are taken out, so that the ground does not receive them twice.
            if (batch.flat)
                reach.push_back(LightsReaching(world, frame.environment.pointLights) &
                                ~BakedLightsUnder(world, frame.environment));
        }
    }
    // One mask for the whole batch. Baked lights stay in, since things that stand up do not take
    // them from the ground's picture. Flat batches get their mask replaced just below.
    if (pass == Pass::Opaque || pass == Pass::Transparent)
        for (Batch& batch : batches)
            batch.lights = LightsReaching(batch.bounds, frame.environment.pointLights);
    if (pass == Pass::Opaque) {
        // `reach` is emptied once it has been used, because the next opaque pass appends to it
        // from the start.
        SplitFlatByLights();
        reach.clear();
    }
    // Has to follow the split, which adds its new parts at the end of the list. It moves batches
    // but not instances: each batch keeps its `first`, so the instance data stays valid.
    if (pass == Pass::Opaque)
        std::stable_sort(batches.begin(), batches.end(), [](const Batch& a, const Batch& b) {
            if (a.flat != b.flat) return b.flat;
            return a.nearest < b.nearest;
        });
    // Comes last, since the split may still have moved instances around.
    UploadInstances();
}

// Gives each flat batch one light mask, and cuts a batch whose things differ into one part per
// mask. For the masks 1, 0, 1, 0 the things are reordered to 0, 0, 1, 1 and become two batches of
// two. A tile is then shaded only for the lights that reach it.
void GlRenderer::SplitFlatByLights() {
    // `reach` holds the flat batches' things in their order, and the batches' things lie in it
    // in the batches' order.
    std::size_t next = 0;
    // Taken before the loop, so that the parts added at the end are not visited: they are flat as
    // well and would read `reach` beyond its entries.
    const std::size_t count = batches.size();
    for (std::size_t b = 0; b < count; ++b) {
        if (!batches[b].flat) continue;
        const auto first = static_cast<std::size_t>(batches[b].first);
        const auto things = static_cast<std::size_t>(batches[b].count);
        const std::span<unsigned> lights(reach.data() + next, things);
        next += things;
        // A batch holds at least one thing, so the first mask exists. The common case of equal
        // masks ends here without moving anything.
        if (std::ranges::all_of(lights, [&](unsigned mask) { return mask == lights[0]; })) {
            batches[b].lights = lights[0];
            continue;
        }
        // Grouped by the lights that reach them, each group a batch of its own.
        shuffle.resize(things);
        for (std::size_t i = 0; i < things; ++i)
            shuffle[i] = static_cast<std::uint32_t>(i);
        // A stable sort keeps the near-to-far order inside each group. `shuffle[i]` tells which
        // thing of the old order comes to place i.
        std::ranges::stable_sort(shuffle, {}, [&](std::uint32_t i) { return lights[i]; });
        // The instances are copied out first, since writing them back in a new order would
        // overwrite some that are still to be read.
        sorted.assign(instances.begin() + static_cast<std::ptrdiff_t>(first),
                      instances.begin() + static_cast<std::ptrdiff_t>(first + things));
        std::vector<unsigned> masks(things);
        for (std::size_t i = 0; i < things; ++i) {
            instances[first + i] = sorted[shuffle[i]];
            masks[i] = lights[shuffle[i]];
        }
        // A copy and not a reference, because adding to `batches` can move its elements. The parts
        // inherit the item, bounds, nearest depth and flatness from it.
        const Batch whole = batches[b];
        for (std::size_t i = 0; i < things;) {
            std::size_t end = i;
            while (end < things && masks[end] == masks[i])
                ++end;
            // The first group takes over the old batch's place and later ones are appended.
            // Together the parts cover the same range of instances, so nothing outside this batch
            // shifts.
            Batch& part = i == 0 ? batches[b] : batches.emplace_back(whole);
            part.first = static_cast<int>(first + i);
            part.count = static_cast<int>(end - i);
            part.lights = masks[i];
            i = end;
        }
    }
}

// Replaces the contents of the one instance buffer that all mesh passes share, which is why a
// pass's draws are issued before the next upload.
void GlRenderer::UploadInstances() {
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    const std::size_t bytes = instances.size() * sizeof(Instance);
    if (bytes > instanceCapacity) {
        // At least doubles, so that a slowly growing scene does not reallocate on each pass: from
        // 1000 bytes, a need of 1200 leads to 2000. The capacity does not shrink.
        instanceCapacity = std::max(bytes, instanceCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    } else {
        // A fresh store each pass, so that the driver need not wait for the last pass's draws.
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity), nullptr, GL_STREAM_DRAW);
    }
    // An empty pass still renews the store but has nothing to copy.
    if (bytes) glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances.data());
}

// Draws one batch with whichever program is in use, so the caller selects the program and the
// blend and depth state beforehand.
void GlRenderer::DrawBatch(const Batch& batch) {
    // Goes before the binds below, since a refill leaves no vertex array bound and another array
    // buffer in place.
    GpuMesh& gpu = Upload(*batch.item->mesh);
    glBindVertexArray(gpu.array);
    glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer);
    // OpenGL ES 3.0 has no draw call that starts at a given instance, so the start is put into the
    // attribute pointers instead. They are set again for each batch for that reason.
    const std::size_t offset = static_cast<std::size_t>(batch.first) * sizeof(Instance);
    // The matrix's four columns, then the colour, the emission and the extra.
    for (int column = 0; column < 7; ++column)
        glVertexAttribPointer(
            kModelAttribute + column, 4, GL_FLOAT, GL_FALSE, sizeof(Instance),
            reinterpret_cast<void*>(offset + static_cast<std::size_t>(column) * sizeof(glm::vec4)));
    // `casting` is set during the shadow pass and picks the second part of the index buffer, which
    // starts right after the mesh's own indices.
    const int corners = casting ? gpu.castingCount : gpu.indexCount;
    const std::size_t firstCorner = casting ? static_cast<std::size_t>(gpu.indexCount) : 0;
    glDrawElementsInstanced(GL_TRIANGLES, corners, GL_UNSIGNED_INT,
                            reinterpret_cast<void*>(firstCorner * sizeof(std::uint32_t)), batch.count);
    ++stats.drawCalls;
    // Counts what is submitted: 36 corners and 5 instances make 12 * 5 = 60 triangles.
    stats.triangles += corners / 3 * batch.count;
    // A software rasteriser starts on what it was given when it is flushed: handing it the frame
    // in parts keeps its threads drawing while this one prepares the rest.
    unflushed += corners / 3 * batch.count;
    // `flushing` is on only during the opaque batches of `DrawLit`. A flush costs time itself, so
    // small batches add up to the threshold first.
    if (flushing && unflushed >= kFlushTriangles) {
        glFlush();
        unflushed = 0;
    }
}

// Builds the sun's orthographic view and projection, a square of `shadowDistance` on a side around
// what the camera looks at. The shadow pass and the surface shaders use the same matrix, so that a
// lookup lands where the depth was drawn.
glm::mat4 GlRenderer::LightMatrix(const engine::Frame& frame) const {
    const auto& sun = frame.environment.sun;
    const engine::View& view = frame.view;
    // The shadows cover the ground that the camera looks at, not the space around the camera.
    glm::vec3 focus = view.position + view.Forward() * (sun.shadowDistance * 0.5f);
    if (auto ground = view.ScreenToGround(view.viewport * 0.5f)) focus = *ground;
    const float radius = sun.shadowDistance * 0.5f;
    const glm::vec3 direction = glm::normalize(sun.direction);
    // A view matrix cannot be built from an up vector parallel to its direction. Within about 8
    // degrees of straight up or down, z takes the place of y.
    const glm::vec3 up = std::abs(direction.y) > 0.99f ? glm::vec3(0, 0, 1) : glm::vec3(0, 1, 0);
    // Looks from the origin and not from the focus, so the matrix only turns. The texel grid then
    // stays fixed in the world while the focus moves over it.
    const glm::mat4 look = glm::lookAt(glm::vec3(0), direction, up);
    // Whole texels only, so that the shadows' edges do not crawl as the camera moves.
    glm::vec3 centre = glm::vec3(look * glm::vec4(focus, 1));
    // With a radius of 20 and a map of 2000 texels, a texel is 0.02 wide and a centre of 3.457 is
    // rounded down to 3.44.
    const float texel = 2 * radius / static_cast<float>(shadowSize);
    centre.x = std::floor(centre.x / texel) * texel;
    centre.y = std::floor(centre.y / texel) * texel;
    // How far the volume reaches to either side of the focus along the light. The view looks down
    // -z, so a centre at z = -5 gives planes at 5 - 60 = -55 and 5 + 60 = 65. What lies outside is
    // clipped and casts no shadow.
    constexpr float kDepthReach = 60;
    const glm::mat4 projection =
        glm::ortho(centre.x - radius, centre.x + radius, centre.y - radius, centre.y + radius,
                   -centre.z - kDepthReach, -centre.z + kDepthReach);
    return projection * look;
}

// Fills the shadow map with depth as seen from the sun. Sets its own framebuffer and viewport,
// which `Render` replaces afterwards, and puts the culled face back to GL_BACK.
void GlRenderer::DrawShadows(const engine::Frame& frame, const glm::mat4& lightMatrix) {
    MakeBatches(frame, Pass::Shadow);
    glBindFramebuffer(GL_FRAMEBUFFER, shadowFramebuffer);
    glViewport(0, 0, shadowSize, shadowSize);
    // A clear obeys the depth mask, so writing has to be on before it.
    glDepthMask(GL_TRUE);
    // Comes before the scissor test is switched on, as a clear obeys the scissor too and would
    // otherwise leave the outermost texels with old depths.
    glClear(GL_DEPTH_BUFFER_BIT);
    // The outermost texels stay clear, so that the map's edge, stretched beyond it, casts nothing.
    glEnable(GL_SCISSOR_TEST);
    glScissor(1, 1, shadowSize - 2, shadowSize - 2);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LESS);
    // Only the faces toward the sun: the ones behind them would lose to them in the map anyway,
    // and on a software rasteriser each face costs the thread that draws. The light's matrix
    // is right-handed, so what faces the sun turns the other way round on the map.
    glEnable(GL_CULL_FACE);
    glFrontFace(GL_CW);
    glCullFace(GL_FRONT);
    glEnable(GL_POLYGON_OFFSET_FILL);
    // Pushes the stored depths a little away from the light, more so on steep faces, so that a
    // surface does not shadow itself through rounding.
    glPolygonOffset(1.5f, 2.0f);
    // Tells `DrawBatch` to use the reduced index range. It is reset after the loop, or later
    // passes would lose the triangles that were left out as details.
    casting = true;
    int shown = -1;
    for (const Batch& batch : batches) {
        const int skinned = batch.item->firstBone >= 0 ? 1 : 0;
        // The program changes only when the kind of batch does; starting at -1 makes the first
        // batch select one.
        if (skinned != shown) UseDepth(skinned != 0, lightMatrix);
        shown = skinned;
        DrawBatch(batch);
    }
    casting = false;
    glDisable(GL_POLYGON_OFFSET_FILL);
    glDisable(GL_SCISSOR_TEST);
    glCullFace(GL_BACK);
}

// Fills the picture with the sky's gradient before anything else is drawn. With depth writing off
// it leaves the cleared depth alone, so things at any distance go over it.
void GlRenderer::DrawSky(const engine::Frame& frame) {
    const auto& environment = frame.environment;
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    sky->Use();
    // The inverse lets the shader turn a place on screen back into a direction in the world.
    glUniformMatrix4fv(sky->Uniform("uInverseViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(glm::inverse(frame.view.ViewProjection())));
    glUniform3fv(sky->Uniform("uSkyTop"), 1, glm::value_ptr(Rgb(environment.skyTop)));
    glUniform3fv(sky->Uniform("uSkyHorizon"), 1, glm::value_ptr(Rgb(environment.skyHorizon)));
    glUniform3fv(sky->Uniform("uFogColor"), 1, glm::value_ptr(Rgb(environment.fogColor)));
    glBindVertexArray(emptyArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
    // Only the depth mask is put back here; `DrawLit`, which follows, switches the depth test and
    // culling on by itself.
    glDepthMask(GL_TRUE);
}

// Selects the shadow program for plain or skinned things. The bones are read from the texture that
// `UploadBones` left bound to its unit.
void GlRenderer::UseDepth(bool skinned, const glm::mat4& lightMatrix) {
    GlProgram& program = *depth[skinned ? 1 : 0];
    program.Use();
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE, glm::value_ptr(lightMatrix));
    if (skinned) glUniform1i(program.Uniform("uBones"), kBoneTextureUnit);
}

// Puts the frame's bone matrices into a float texture for the skinned shaders. Three rows of each
// matrix are stored, one texel a row; the fourth of an affine matrix is constant and is left out.
void GlRenderer::UploadBones(const engine::Frame& frame) {
    const auto& bones = frame.list.bones;
    if (bones.empty()) return;
    // Rounds up to whole rows: 300 bones give (300 + 255) / 256 = 2.
    const int rows = static_cast<int>((bones.size() + kBonesPerRow - 1) / kBonesPerRow);
    // The list is padded with zeros to full rows, because the upload below reads whole rows from
    // it: two rows take 2 * 768 = 1536 texels.
    boneTexels.assign(static_cast<std::size_t>(rows) * kBonesPerRow * 3, glm::vec4(0));
    for (std::size_t i = 0; i < bones.size(); ++i)
        for (int row = 0; row < 3; ++row)
            boneTexels[i * 3 + static_cast<std::size_t>(row)] = glm::row(bones[i], row);
    if (!boneTexture) glGenTextures(1, &boneTexture);
    // The texture stays bound to this unit for the frame. The passes bind their own textures to
    // units 0 and 1, so they do not displace it.
    glActiveTexture(GL_TEXTURE0 + kBoneTextureUnit);
    glBindTexture(GL_TEXTURE_2D, boneTexture);
    // The texture grows but does not shrink. A frame with fewer bones overwrites the top rows, and
    // what is left below is not addressed by its items.
    if (rows > boneRows) {
        boneRows = rows;
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA32F, kBonesPerRow * 3, rows, 0, GL_RGBA, GL_FLOAT,
                     boneTexels.data());
        // 32-bit float textures cannot be filtered linearly in OpenGL ES 3.0, and blending
        // neighbouring matrix rows would make no sense.
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    } else {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, kBonesPerRow * 3, rows, GL_RGBA, GL_FLOAT, boneTexels.data());
    }
    // Code such as `UploadBakedLight` binds textures without naming a unit and counts on unit 0
    // being active.
    glActiveTexture(GL_TEXTURE0);
}

// Selects the program built for exactly this combination, compiling it the first time, and brings
// its uniforms up to date. The request is first reduced to what matters, so that equal needs share
// one program. The environment is set once a frame for each variant; the lights are set again
// whenever the mask changes.
GlProgram& GlRenderer::UseSurface(Surface surface, const engine::Frame& frame, const glm::mat4& lightMatrix,
                                  bool flat, unsigned lights, bool skinned) {
    const auto& sun = frame.environment.sun;
    const bool shadows = surface == Surface::Lit && sun.shadows && sun.intensity > 0;
    // Has a bit for each light that the frame has: two lights give binary 11. It strips bits that
    // would lead `SetPointLights` past the end of the list.
    const unsigned available = (1u << std::min(frame.environment.pointLights.size(), kPointLights)) - 1;
    lights = surface == Surface::Lit ? lights & available : 0;
    // The program depends on how many lights there are, not on which. Masks 0011 and 1100 share a
    // program and differ only in its uniforms.
    const int points = std::popcount(lights);
    flat = flat && surface == Surface::Lit;
    // Flat and skinned are not combined; flat wins.
    skinned = skinned && !flat;
    const int mode = static_cast<int>(surface);
    const int fog = FogKind(frame.environment);
    // Each property has a decimal place of its own. Fog 1, mode 2, shadows and three lights make
    // 100000 + 2000 + 10 + 3 = 102013. The count of lights is at most 4, so it does not spill into
    // the shadows' place.
    Variant& variant = surfaces[fog * 100000 + (skinned ? 10000 : 0) + mode * 1000 + (flat ? 100 : 0) +
                                (shadows ? 10 : 0) + points];
    if (!variant.program) {
        const std::string defines = fmt::format(
            "#version 300 es\n#define MODE {}\n#define SHADOWS {}\n#define FLAT {}\n#define POINT_LIGHTS "
            "{}\n#define FOG {}\n#define SKINNED {}\n",
            mode, shadows ? 1 : 0, flat ? 1 : 0, points, fog, skinned ? 1 : 0);
        const std::string fragment = defines + shaders::kLitFragment;
        const std::string vertex = defines + shaders::kLitVertex;
        variant.program = std::make_unique<GlProgram>(vertex.c_str(), fragment.c_str(), "surface");
    }
    variant.program->Use();
    // Uniforms stay with their program, so once a frame is enough. This relies on the view,
    // environment and light matrix staying the same throughout one `Render`.
    if (variant.preparedFrame != frameNumber) {
        SetEnvironment(*variant.program, frame, lightMatrix);
        variant.preparedFrame = frameNumber;
        // No real mask has all bits set, so the next test uploads the lights even if the mask is
        // the same as last frame's; the lights may have moved.
        variant.lights = ~0u;
    }
    if (points > 0 && variant.lights != lights) {
        SetPointLights(*variant.program, frame, lights);
        variant.lights = lights;
    }
    return *variant.program;
}

// Sets what is the same for a whole frame. The program has to be in use already, as `UseSurface`
// sees to.
void GlRenderer::SetEnvironment(GlProgram& program, const engine::Frame& frame,
                                const glm::mat4& lightMatrix) {
    const auto& environment = frame.environment;
    const auto& sun = environment.sun;
    glUniformMatrix4fv(program.Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(frame.view.ViewProjection()));
    // From the light's clip space to the map's texture coordinates and depth, all 0 to 1.
    const glm::mat4 toTexture = glm::scale(glm::translate(glm::mat4(1), glm::vec3(0.5f)), glm::vec3(0.5f));
    const glm::mat4 shadowMatrix = toTexture * lightMatrix;
    glUniformMatrix4fv(program.Uniform("uShadowMatrix"), 1, GL_FALSE, glm::value_ptr(shadowMatrix));
    // Looked up a little out along the face's normal, against acne on faces toward the sun.
    constexpr float kShadowShift = 0.08f;
    // The 3 x 3 part drops the translation, since a normal is a direction. Multiplied by a unit
    // normal it gives a step of 0.08 in the world, expressed in the map's coordinates.
    glUniformMatrix3fv(program.Uniform("uShadowShift"), 1, GL_FALSE,
                       glm::value_ptr(glm::mat3(shadowMatrix) * kShadowShift));
    glUniform1f(program.Uniform("uShadowStrength"), sun.shadowStrength);
    glUniform3fv(program.Uniform("uSunDirection"), 1, glm::value_ptr(glm::normalize(sun.direction)));
    glUniform3fv(program.Uniform("uSunColor"), 1, glm::value_ptr(Rgb(sun.color) * sun.intensity));
    const float ambient = environment.ambientIntensity;
    glUniform3fv(program.Uniform("uSkyLight"), 1, glm::value_ptr(Rgb(environment.skyLight) * ambient));
    glUniform3fv(program.Uniform("uGroundLight"), 1, glm::value_ptr(Rgb(environment.groundLight) * ambient));
    glUniform3fv(program.Uniform("uRimColor"), 1, glm::value_ptr(Rgb(environment.rimColor)));
    glUniform3fv(program.Uniform("uCamera"), 1, glm::value_ptr(frame.view.position));
    glUniform3fv(program.Uniform("uFogColor"), 1, glm::value_ptr(Rgb(environment.fogColor)));
    SetFog(program, environment);
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, shadowMap);
    glUniform1i(program.Uniform("uShadowMap"), 0);
    // Without a baked picture the black one adds nothing.
    glActiveTexture(GL_TEXTURE1);
    glBindTexture(GL_TEXTURE_2D, bakedTexture);
    glActiveTexture(GL_TEXTURE0);
    glUniform1i(program.Uniform("uBakedLight"), 1);
    const glm::vec4 area = environment.bakedArea;
    // The sizes are passed as reciprocals, so 20 becomes 0.05 and the shader multiplies instead of
    // dividing. Without a usable picture they are 0, which also avoids a division by zero.
    const bool baked = environment.bakedLight && area.z > 0 && area.w > 0;
    glUniform4f(program.Uniform("uBakedArea"), area.x, area.y, baked ? 1.0f / area.z : 0.0f,
                baked ? 1.0f / area.w : 0.0f);
    glUniform1f(program.Uniform("uBakedHeight"), environment.bakedHeight);
    glUniform1i(program.Uniform("uBones"), kBoneTextureUnit);
}

// Uploads the baked ground light when the environment brings another picture than last time. Runs
// before the surface passes, so that `bakedTexture` exists when `SetEnvironment` binds it, even
// for a stage without baked light.
void GlRenderer::UploadBakedLight(const engine::Frame& frame) {
    const auto& picture = frame.environment.bakedLight;
    if (bakedTexture && picture == bakedPicture) return;
    if (!bakedTexture) glGenTextures(1, &bakedTexture);
    // Remembered even when the picture turns out to be unusable, so that the black texel is not
    // uploaded again on each frame.
    bakedPicture = picture;
    static const std::uint8_t black[4] = {0, 0, 0, 255};
    // Four bytes a pixel are needed: 64 x 64 takes 16384. A picture with fewer is replaced by the
    // single black texel, so the upload does not read past its pixels.
    const bool usable = picture && picture->width > 0 && picture->height > 0 &&
                        picture->pixels.size() >= static_cast<std::size_t>(picture->width) *
                                                      static_cast<std::size_t>(picture->height) * 4;
    glBindTexture(GL_TEXTURE_2D, bakedTexture);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, usable ? picture->width : 1, usable ? picture->height : 1, 0,
                 GL_RGBA, GL_UNSIGNED_BYTE, usable ? picture->pixels.data() : black);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glBindTexture(GL_TEXTURE_2D, 0);
}

// Packs the chosen lights to the front of the uniform arrays, since the shader was built for their
// number: mask 1010 puts light 1 in slot 0 and light 3 in slot 1. Each bit has to stand for an
// existing light, and `UseSurface` clears the others and skips the call for an empty mask.
void GlRenderer::SetPointLights(GlProgram& program, const engine::Frame& frame, unsigned lights) {
    glm::vec4 positions[kPointLights];
    glm::vec4 colors[kPointLights];
    int count = 0;
    for (std::size_t i = 0; i < kPointLights; ++i) {
        if (!(lights & (1u << i))) continue;
        const auto& light = frame.environment.pointLights[i];
        // One over the range rides in the fourth component: 5 becomes 0.2. A range of 0 counts as
        // 0.01 and becomes 100.
        positions[count] = glm::vec4(light.position, 1.0f / std::max(light.range, 0.01f));
        colors[count] = glm::vec4(Rgb(light.color) * light.intensity, 1);
        ++count;
    }
    glUniform4fv(program.Uniform("uPointPosition"), count, glm::value_ptr(positions[0]));
    glUniform4fv(program.Uniform("uPointColor"), count, glm::value_ptr(colors[0]));
}

// Draws the meshes: opaque ones first, then outlines, then transparent ones over both. On the way
// the stencil learns where actors with a silhouette are visible, which `DrawSilhouettes` needs
// later.
void GlRenderer::DrawLit(const engine::Frame& frame, const glm::mat4& lightMatrix) {
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glEnable(GL_CULL_FACE);
    glCullFace(GL_BACK);
    glFrontFace(GL_CW);  // the world is left-handed: front faces turn clockwise on screen
    glEnable(GL_STENCIL_TEST);
    // The value is written where the depth test passes. A wall drawn later but nearer writes its 0
    // over an actor's 1, so in the end the marks show what is really in sight, whatever the order
    // of the batches.
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);

    // Each batch in the variant of its shading, its lie and the lights that reach it.
    int shown = -1;
    bool shownFlat = false, shownSkinned = false;
    unsigned shownLights = 0;
    // Skips `UseSurface` while successive batches need the same variant and lights. It remembers
    // what it chose last, so it goes wrong if another program is put to use in between without
    // resetting `shown`.
    auto useMaterial = [&](const engine::Material& material, const Batch& batch) {
        const int lit = material.lit ? 1 : 0;
        const bool skinned = batch.item->firstBone >= 0;
        if (lit == shown && batch.flat == shownFlat && batch.lights == shownLights && skinned == shownSkinned)
            return;
        shown = lit;
        shownFlat = batch.flat;
        shownLights = batch.lights;
        shownSkinned = skinned;
        UseSurface(material.lit ? Surface::Lit : Surface::Unlit, frame, lightMatrix, batch.flat, batch.lights,
                   skinned);
    };

    MakeBatches(frame, Pass::Opaque);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
    // The opaque things are most of the rasteriser's work: it starts on them in parts.
    flushing = true;
    unflushed = 0;
    for (const Batch& batch : batches) {
        useMaterial(*batch.item->material, batch);
        // Actors that show through walls mark where they are seen, so that the silhouette pass
        // leaves those pixels alone.
        glStencilFunc(GL_ALWAYS, (batch.item->flags & engine::kDrawSilhouette) ? 1 : 0, 0xff);
        DrawBatch(batch);
    }
    flushing = false;
    // Off before the outlines, so that they leave the marks as they are.
    glDisable(GL_STENCIL_TEST);

    DrawOutlines(frame, lightMatrix);

    MakeBatches(frame, Pass::Transparent);
    if (!batches.empty()) {
        glEnable(GL_BLEND);
        // Transparent things are tested against the depth of the opaque ones but do not write
        // their own, so that one does not cut a hole into another behind it.
        glDepthMask(GL_FALSE);
        // The outlines may have selected another program since the opaque batches, so the first
        // batch has to choose its own again.
        shown = -1;
        for (const Batch& batch : batches) {
            const engine::Material& material = *batch.item->material;
            useMaterial(material, batch);
            if (material.blend == engine::BlendMode::Additive)
                glBlendFunc(GL_SRC_ALPHA, GL_ONE);
            else
                glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            DrawBatch(batch);
        }
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
}

// Relies on the depth test, depth writing and culling that `DrawLit` has set up. It follows the
// opaque things, whose depth hides the hull wherever the shape itself is in front, so that the rim
// remains.
void GlRenderer::DrawOutlines(const engine::Frame& frame, const glm::mat4& lightMatrix) {
    MakeBatches(frame, Pass::Outline);
    if (batches.empty()) return;
    // The hull pushed out along the normals, its inside only: a dark rim around the shape.
    glCullFace(GL_FRONT);
    DrawSolid(frame, lightMatrix);
    glCullFace(GL_BACK);
}

// Paints flagged actors in a flat colour where something opaque hides them. It needs the finished
// depth and the stencil marks of `DrawLit`; the blended shapes drawn in between write neither.
void GlRenderer::DrawSilhouettes(const engine::Frame& frame, const glm::mat4& lightMatrix) {
    MakeBatches(frame, Pass::Silhouette);
    if (batches.empty()) return;
    glEnable(GL_DEPTH_TEST);
    // Reverses the usual test: a pixel passes when something nearer is already there, that is,
    // when the actor is behind it.
    glDepthFunc(GL_GREATER);
    glDepthMask(GL_FALSE);
    glEnable(GL_STENCIL_TEST);
    // Leaves out the pixels marked with 1, where an actor is visible. Without this, the far side
    // of an actor would be painted over its own front.
    glStencilFunc(GL_NOTEQUAL, 1, 0xff);
    glStencilOp(GL_KEEP, GL_KEEP, GL_REPLACE);  // once per pixel, however many faces lie behind
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    DrawSolid(frame, lightMatrix);
    glDisable(GL_BLEND);
    glDisable(GL_STENCIL_TEST);
    // The depth test, blending and stencil are handed back as the later shapes pass expects them.
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
}

// Draws the current batches in the plain colour of each instance, for outlines and silhouettes.
// The caller has run `MakeBatches` and set culling, depth and blending. Lights and flatness play
// no part, so being skinned is all that changes the variant.
void GlRenderer::DrawSolid(const engine::Frame& frame, const glm::mat4& lightMatrix) {
    int shown = -1;
    for (const Batch& batch : batches) {
        const int skinned = batch.item->firstBone >= 0 ? 1 : 0;
        if (skinned != shown) UseSurface(Surface::Solid, frame, lightMatrix, false, 0, skinned != 0);
        shown = skinned;
        DrawBatch(batch);
    }
}

// Draws a list of loose triangles, three vertices each, that are already in world space: no model
// matrix is applied. It is called once for blended shapes and once for additive ones, with the
// same program and buffer.
void GlRenderer::DrawShapes(const engine::Frame& frame, const std::vector<engine::ShapeVertex>& vertices,
                            bool additive) {
    if (vertices.empty()) return;
    shapes->Use();
    glUniformMatrix4fv(shapes->Uniform("uViewProjection"), 1, GL_FALSE,
                       glm::value_ptr(frame.view.ViewProjection()));
    glUniform3fv(shapes->Uniform("uCamera"), 1, glm::value_ptr(frame.view.position));
    const auto& environment = frame.environment;
    glUniform3fv(shapes->Uniform("uFogColor"), 1, glm::value_ptr(Rgb(environment.fogColor)));
    SetFog(*shapes, environment);
    glUniform1i(shapes->Uniform("uAdditive"), additive);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    // Shapes are hidden by what stands before them but leave the depth alone, so they neither hide
    // each other nor upset the silhouettes' test.
    glDepthMask(GL_FALSE);
    // Shapes have no back, so they show from both sides. Culling stays off afterwards; the passes
    // that depend on it switch it on themselves.
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    if (additive)
        glBlendFunc(GL_SRC_ALPHA, GL_ONE);
    else
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glBindVertexArray(shapeArray);
    glBindBuffer(GL_ARRAY_BUFFER, shapeBuffer);
    const std::size_t bytes = vertices.size() * sizeof(engine::ShapeVertex);
    // Grows at least twofold, like the instance buffer. The store is then made anew on each call,
    // so that the second list of a frame need not wait for the first one's draw.
    if (bytes > shapeCapacity) shapeCapacity = std::max(bytes, shapeCapacity * 2);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(shapeCapacity), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    glDrawArrays(GL_TRIANGLES, 0, static_cast<GLsizei>(vertices.size()));
    ++stats.drawCalls;
    stats.triangles += static_cast<int>(vertices.size() / 3);
    glDisable(GL_BLEND);
    glDepthMask(GL_TRUE);
}

// Applies the colour grade by reading one of the picture's two colour textures and drawing into
// the other, since GL does not define the result of sampling a texture that is being drawn to.
void GlRenderer::DrawPost(const engine::Frame& frame, GlPicture& picture) {
    if (IsNeutral(frame.post)) return;
    const int source = picture.current;
    // Flipped before the framebuffer is bound, so the pass draws into the other texture and
    // `current` names the graded result for those who read the picture afterwards.
    picture.current = 1 - source;
    glBindFramebuffer(GL_FRAMEBUFFER, picture.Framebuffer());
    glViewport(0, 0, picture.size.x, picture.size.y);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_BLEND);
    post->Use();
    glActiveTexture(GL_TEXTURE0);
    glBindTexture(GL_TEXTURE_2D, picture.colors[source]);
    glUniform1i(post->Uniform("uPicture"), 0);
    const auto& grade = frame.post;
    glUniform1f(post->Uniform("uExposure"), grade.exposure);
    glUniform1f(post->Uniform("uContrast"), grade.contrast);
    glUniform1f(post->Uniform("uSaturation"), grade.saturation);
    glUniform1f(post->Uniform("uVignette"), grade.vignette);
    glUniform3fv(post->Uniform("uTint"), 1, glm::value_ptr(Rgb(grade.tint)));
    glBindVertexArray(emptyArray);
    glDrawArrays(GL_TRIANGLES, 0, 3);
}

// Renders one frame into a target, or into the screen's picture when the target is null. The
// window is not touched until `PresentTo`. Leaves framebuffer 0 and no vertex array bound.
void GlRenderer::Render(const engine::Frame& frame, const engine::RenderTexture* target) {
    // Comes first, as `UseSurface` and `Upload` compare with it: with the old number, the variants
    // would keep the uniforms of the previous frame.
    ++frameNumber;
    stats = {};
    stats.culled = frame.culled;
    GlPicture& picture = PictureFor(target);
    const auto& sun = frame.environment.sun;
    const glm::mat4 lightMatrix = LightMatrix(frame);
    // The shadow pass already needs the bones, so they go up before it.
    UploadBones(frame);
    // The same condition as in `UseSurface`: when the pass is skipped, the variants chosen are
    // those that do not look shadows up.
    if (sun.shadows && sun.intensity > 0) DrawShadows(frame, lightMatrix);
    UploadBakedLight(frame);

    // Bound after the shadow pass, which has its own framebuffer and viewport.
    glBindFramebuffer(GL_FRAMEBUFFER, picture.Framebuffer());
    glViewport(0, 0, picture.size.x, picture.size.y);
    // Clears obey the write masks, so both are opened in case an earlier pass or another user of
    // the context left them closed.
    glDepthMask(GL_TRUE);
    glStencilMask(0xff);
    // The fog colour serves as background for the sky too, so that distant things fade into it
    // where no sky is drawn.
    const glm::vec4 background =
        frame.clear == engine::Frame::Clear::Color ? frame.clearColor : frame.environment.fogColor;
    glClearColor(background.x, background.y, background.z, 1);
    glClearStencil(0);
    // Keeps the colours that the picture already has, for drawing on top of them, but starts with
    // fresh depth and stencil.
    if (frame.clear == engine::Frame::Clear::Nothing)
        glClear(GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    else
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT);
    // Looking down on the level the sky is out of sight: the fog colour of the clear is enough.
    const engine::View& view = frame.view;
    // Tests the ray through the middle of the view's edge at `viewport.y`. The small negative
    // limit still draws the sky when that ray points just below level.
    const bool skyInSight = view.ScreenToRay({view.viewport.x * 0.5f, view.viewport.y}).direction.y > -0.02f;
    if (frame.clear == engine::Frame::Clear::Sky && skyInSight) DrawSky(frame);

    // The order carries meaning: shapes need the depth of the meshes, silhouettes go over the
    // blended shapes, additive light goes over the silhouettes, and the grade comes last so that
    // it covers everything.
    DrawLit(frame, lightMatrix);
    DrawShapes(frame, frame.list.blended, false);
    DrawSilhouettes(frame, lightMatrix);
    DrawShapes(frame, frame.list.additive, true);
    DrawPost(frame, picture);

    glBindVertexArray(0);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // Comes after the last draw, so no mesh is freed while a batch still needs it.
    DropUnusedMeshes();
}

// Makes the screen's picture the target again, since `Render` leaves framebuffer 0 bound, so that
// more can be drawn on it before `PresentTo`.
void GlRenderer::BindPicture() {
    GlPicture& picture = PictureFor(nullptr);
    glBindFramebuffer(GL_FRAMEBUFFER, picture.Framebuffer());
    glViewport(0, 0, picture.size.x, picture.size.y);
}

// Copies the screen's picture into the window. The box holds the lower left corner and then the
// width and height, in the window's pixels.
void GlRenderer::PresentTo(glm::ivec2 drawable, glm::ivec4 box) {
    GlPicture& picture = PictureFor(nullptr);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, drawable.x, drawable.y);
    // Both the clear and the copy obey the scissor, so one left on by other drawing would cut them
    // off.
    glDisable(GL_SCISSOR_TEST);
    // Black bars where the picture does not reach.
    if (box != glm::ivec4(0, 0, drawable.x, drawable.y)) {
        // The clear covers the whole window; the copy then goes over the part inside the box.
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    glBindFramebuffer(GL_READ_FRAMEBUFFER, picture.Framebuffer());
    // The picture is drawn at the box's own size, so the copy is pixel for pixel.
    glBlitFramebuffer(0, 0, picture.size.x, picture.size.y, box.x, box.y, box.x + box.z, box.y + box.w,
                      GL_COLOR_BUFFER_BIT, picture.size == glm::ivec2(box.z, box.w) ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
}

// Reads a picture back into memory as RGBA. GL has to finish the pending drawing first, so this
// makes the caller wait and is not meant for each frame.
engine::Image GlRenderer::ReadPixels(const engine::RenderTexture* target) {
    GlPicture& picture = PictureFor(target);
    engine::Image image;
    image.width = picture.size.x;
    image.height = picture.size.y;
    const std::size_t stride = static_cast<std::size_t>(image.width) * 4;
    std::vector<std::uint8_t> rows(stride * static_cast<std::size_t>(image.height));
    glBindFramebuffer(GL_FRAMEBUFFER, picture.Framebuffer());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, image.width, image.height, GL_RGBA, GL_UNSIGNED_BYTE, rows.data());
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    // OpenGL gives the bottom row first; pictures keep the top row first.
    image.pixels.resize(rows.size());
    // Reverses the rows: at a height of 3, row 0 of the image comes from row 2 of what was read,
    // and row 1 stays in the middle.
    for (int y = 0; y < image.height; ++y)
        std::copy_n(rows.begin() +
                        static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(image.height - 1 - y)),
                    stride,
                    image.pixels.begin() + static_cast<std::ptrdiff_t>(stride * static_cast<std::size_t>(y)));
    // Starts at the first pixel's alpha and goes on four bytes at a time. Blending leaves odd
    // alpha values in the picture, which would make parts of a saved image see-through.
    for (std::size_t i = 3; i < image.pixels.size(); i += 4)
        image.pixels[i] = 255;
    return image;
}

}  // namespace platform
