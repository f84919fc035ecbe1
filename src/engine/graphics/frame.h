#pragma once
#include "engine/graphics/fog_mode.h"
#include "engine/graphics/image.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh.h"
#include "engine/graphics/post_profile.h"
#include "engine/graphics/view.h"

#include <glm/glm.hpp>

#include <memory>
#include <span>
#include <vector>

namespace engine {

/// The one warm sun; its shadows cover `shadowDistance` metres around what the camera looks at.
struct SunLight {
    glm::vec3 direction = glm::normalize(glm::vec3(-0.45f, -1.0f, 0.55f));  ///< the way the light travels
    glm::vec4 color{1.0f, 0.93f, 0.8f, 1};
    float intensity = 1.0f;
    bool shadows = true;
    float shadowDistance = 36;
    float shadowStrength = 0.6f;  ///< 1 is black shadow, 0 none
};

struct PointLight {
    glm::vec3 position{0};
    glm::vec4 color{1};
    float range = 5;
    float intensity = 1;
    bool baked = false;  ///< already in `Environment::bakedLight`: it lights what stands, not the ground
};

/// Light, fog and sky of a scene.
struct Environment {
    SunLight sun;
    glm::vec4 skyLight{0.55f, 0.65f, 0.85f, 1};    ///< ambient from above
    glm::vec4 groundLight{0.3f, 0.28f, 0.26f, 1};  ///< ambient from below
    float ambientIntensity = 0.55f;
    glm::vec4 rimColor{0.6f, 0.75f, 1.0f, 1};
    bool fog = true;
    glm::vec4 fogColor{0.22f, 0.27f, 0.3f, 1};
    FogMode fogMode = FogMode::Linear;
    float fogStart = 25;       ///< linear fog: clear up to here, metres from the eye...
    float fogEnd = 70;         ///< ...and full from here
    float fogDensity = 0.02f;  ///< the exponential fogs, per metre
    glm::vec4 skyTop{0.12f, 0.15f, 0.25f, 1};
    glm::vec4 skyHorizon{0.3f, 0.35f, 0.4f, 1};
    std::vector<PointLight> pointLights;  ///< the nearest few are used
    /// Light baked into a stage's ground: each pixel's colour is added to the light of whatever
    /// lies flat on the ground below it. The picture covers the rectangle `bakedArea` (x and z of
    /// its corner nearest -x -z, then its width along x and depth along z; its top row lies at
    /// -z) at the height `bakedHeight`; things higher up than half a metre above it take none.
    std::shared_ptr<const Image> bakedLight;
    glm::vec4 bakedArea{0};
    float bakedHeight = 0;
};

enum DrawFlags : std::uint8_t {
    kDrawOutline = 1,     ///< a dark edge around it
    kDrawSilhouette = 2,  ///< shows through walls as a flat shape
    kDrawNoShadow = 4,
};

/// A mesh to draw once. Items that share a mesh, a material and their flags are drawn together
/// in one instanced call. The pointers live as long as the frame: the renderers that fill a
/// frame hold the meshes and materials.
struct DrawItem {
    const Mesh* mesh = nullptr;
    const Material* material = nullptr;
    glm::mat4 matrix{1};
    std::uint8_t flags = 0;
    float outlineWidth = 0.04f;  ///< metres
    glm::vec4 outlineColor{0.08f, 0.06f, 0.1f, 1};
    glm::vec4 silhouetteColor{0.9f, 0.95f, 1.0f, 0.45f};
    /// A skinned mesh's: where the world matrices of its bones start in the list's `bones`. Its
    /// corners move by those; `matrix` then only lays the mesh's box over the posed model's box
    /// in the world, for sorting and for finding the lights that reach it.
    int firstBone = -1;
};

/// An unlit corner of the frame's flat shapes: lines, trails, ground marks and particles.
struct ShapeVertex {
    glm::vec3 position;
    std::uint32_t color;
};

/// Everything one frame draws.
class DrawList {
public:
    std::vector<DrawItem> items;
    std::vector<ShapeVertex> blended;   ///< triangles drawn over the scene with alpha
    std::vector<ShapeVertex> additive;  ///< triangles that add light: sparks, glows
    std::vector<glm::mat4> bones;       ///< the world matrices of the skinned items' bones

    DrawItem& Add(const Mesh& mesh, const Material& material, const glm::mat4& matrix,
                  std::uint8_t flags = 0);

    /// A flat band from `a` to `b` that faces `normal` (up by default).
    void Line(glm::vec3 a, glm::vec3 b, float width, glm::vec4 color, glm::vec3 normal = {0, 1, 0});
    /// A band through `points` whose width and colour go from the first to the last point.
    void Strip(std::span<const glm::vec3> points, glm::vec2 widths, glm::vec4 first, glm::vec4 last,
               glm::vec3 normal = {0, 1, 0}, bool add = false);
    /// A ring sector on the ground between two radii, from `fromDegrees` to `toDegrees` (0 is +z,
    /// growing toward +x), its colour going from `innerColor` to `outerColor`. An inner radius
    /// of 0 and a full turn make a disc.
    void Arc(glm::vec3 center, float inner, float outer, float fromDegrees, float toDegrees,
             glm::vec4 innerColor, glm::vec4 outerColor);
    void Disc(glm::vec3 center, float radius, glm::vec4 color) {
        Arc(center, 0, radius, 0, 360, color, color);
    }
    /// A rectangle on the ground turned by `yawDegrees`; `center` is the middle of its near edge
    /// when `fromEdge` is set, so that it can reach out in front of something.
    void Rect(glm::vec3 center, glm::vec2 size, float yawDegrees, glm::vec4 color, bool fromEdge = false);
    /// A square facing the camera.
    void Billboard(glm::vec3 center, float size, glm::vec4 color, const View& view, bool add);
    /// A square `size` wide in the plane of the unit vectors `right` and `up`.
    void Square(glm::vec3 center, float size, glm::vec4 color, glm::vec3 right, glm::vec3 up, bool add);
    /// A round spot `size` across in the plane of `right` and `up`: solid in its middle, its rim
    /// fading out to nothing.
    void Splat(glm::vec3 center, float size, glm::vec4 color, glm::vec3 right, glm::vec3 up, bool add);

    void Clear();
    int TriangleCount() const;

private:
    static void Quad(std::vector<ShapeVertex>& out, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d,
                     std::uint32_t ca, std::uint32_t cb, std::uint32_t cc, std::uint32_t cd);
};

/// One frame to draw: the view, its light and its things.
struct Frame {
    View view;
    Environment environment;
    PostProfile post;
    DrawList list;
    enum class Clear { Sky, Color, Nothing } clear = Clear::Sky;
    glm::vec4 clearColor{0, 0, 0, 1};
    int culled = 0;  ///< things left out because the view does not see them
};

}  // namespace engine
