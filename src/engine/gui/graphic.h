#pragma once
#include "engine/gui/ui_draw_list.h"
#include "engine/gui/ui_types.h"
#include "engine/scene/component.h"

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace engine {

class RectTransform;
struct Image;
class RenderTexture;

/// Emits one graphic's triangles, in its own space, into the frame's interface draw list.
class UiMeshBuilder {
public:
    UiMeshBuilder(UiDrawList& list, const glm::mat4& matrix, bool world, std::optional<UiRect> clip,
                  float alpha, float pixelScale)
        : list(list), matrix(matrix), world(world), clip(clip), alpha(alpha), pixelScale(pixelScale) {}

    /// Pixels per unit of the graphic's own space, for crisp text and icons.
    float PixelScale() const { return pixelScale; }
    float Alpha() const { return alpha; }
    const glm::mat4& Matrix() const { return matrix; }

    /// A textured rectangle.
    void Quad(const UiRect& rect, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, int texture = 0);
    /// A quad given by its screen-space corners (lower left, upper left, upper right, lower right).
    void ScreenQuad(const std::array<glm::vec3, 4>& corners, glm::vec2 uvMin, glm::vec2 uvMax,
                    glm::vec4 color, int texture);
    /// A rounded rectangle with a rim; `softness` blurs its edge outward (for shadows).
    /// `polygon`, when given, cuts the shape to that convex outline in the same space.
    struct Shape {
        UiRect rect;
        glm::vec4 color{1};
        float radius = 0;
        float rim = 0;
        glm::vec4 rimColor{0};
        float softness = 0;
    };
    void RoundedShape(const Shape& shape, std::span<const glm::vec2> polygon = {});
    /// Arbitrary triangles of one texture, as custom meshes make them.
    void Triangles(std::span<const glm::vec2> points, std::span<const glm::vec2> uvs,
                   std::span<const glm::vec4> colors, std::span<const std::uint32_t> indices,
                   int texture = 0);

private:
    UiVertex Corner(glm::vec2 point, glm::vec2 uv, glm::vec4 color) const;
    UiDrawList& list;
    glm::mat4 matrix;
    bool world;
    std::optional<UiRect> clip;
    float alpha;
    float pixelScale;
};

/// Something of the interface that draws and that pointers can hit. The colour is multiplied by
/// the tint that buttons set for their state.
class Graphic : public Component {
public:
    static void Describe(TypeInfo<Graphic>& type);

    glm::vec4 color{1};
    /// Whether pointers stop at it.
    bool raycastTarget = true;
    /// Set by buttons and toggles for their state; multiplies `color`.
    glm::vec4 tint{1};

    glm::vec4 DrawColor() const { return color * tint; }
    /// Emits its triangles; called with the builder set to the node's world matrix.
    virtual void Populate(UiMeshBuilder& builder, const UiRect& rect) {}
    /// Whether a point of the box (in its own space) counts as a hit.
    virtual bool HitTest(glm::vec2 localPoint, const UiRect& rect) const { return rect.Contains(localPoint); }
};

enum class ImageType { Simple, Sliced, Filled };
BOOST_DESCRIBE_ENUM(ImageType, Simple, Sliced, Filled)
enum class FillMethod { Horizontal, Vertical, Radial360 };
BOOST_DESCRIBE_ENUM(FillMethod, Horizontal, Vertical, Radial360)

/// A picture repeated over an image, above its fill and inside its rim: the faint skulls of a
/// panel's backdrop. `tiles` copies go across the image's width and `tiles` times `aspect` up its
/// height, so that they are square when `aspect` is the box's height over its width; `offset`
/// moves them, in tiles (a slide).
struct UiPattern {
    static void Describe(TypeInfo<UiPattern>& type);
    /// The icon repeated; none draws no pattern.
    std::string icon;
    glm::vec4 color{1, 1, 1, 0.06f};
    float tiles = 6;
    float aspect = 1;
    /// The share of a tile that its icon covers.
    float iconScale = 0.6f;
    glm::vec2 offset{0};
};

/// A band of light that sweeps across a shape, once every `period` seconds of `time`, which the
/// shape's owner advances (a sheen over a button). Transparent: none.
struct UiGloss {
    static void Describe(TypeInfo<UiGloss>& type);
    glm::vec4 color{1, 1, 1, 0};
    float period = 3;
    /// Seconds that the band takes to cross; it rests outside the rest of the period.
    float sweep = 0.8f;
    /// The band's width, as a share of the box's width.
    float width = 0.3f;
    /// Seconds, set by the owner each frame.
    double time = 0;
};

/// A picture of the interface: a plain or rounded shape with a rim, an icon, or a texture, kept
/// in its aspect, sliced or filled part of the way (across or around).
class UiImage : public Graphic {
public:
    static void Describe(TypeInfo<UiImage>& type);

    /// An icon's name; empty for a plain shape (or for `texture`).
    std::string icon;
    /// A raw picture shown instead of a shape or icon.
    std::shared_ptr<const Image> texture;
    ImageType type = ImageType::Simple;
    float radius = 0;
    float rim = 0;
    glm::vec4 rimColor{0, 0, 0, 1};
    float softness = 0;
    bool preserveAspect = false;
    /// For a sliced texture: the border in texture pixels (left, bottom, right, top), and the
    /// units that one texture pixel covers.
    glm::vec4 slice{0};
    float sliceScale = 1;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1;
    /// Radial fill: 0 starts at the top, 1 at the right, 2 at the bottom, 3 at the left.
    int fillOrigin = 0;
    bool fillClockwise = true;
    /// Draws a shape's corners and rim, and a sliced texture's border, this many times thinner:
    /// a button that grows keeps its corners in proportion by a smaller one.
    float pixelsPerUnitMultiplier = 1;
    UiPattern pattern;
    UiGloss gloss;

    void Populate(UiMeshBuilder& builder, const UiRect& rect) override;

private:
    UiRect AspectRect(const UiRect& rect, glm::vec2 contentSize) const;
    std::vector<glm::vec2> FillPolygon(const UiRect& rect) const;
    void PopulateBase(UiMeshBuilder& builder, const UiRect& rect);
    void PopulatePattern(UiMeshBuilder& builder, const UiRect& rect) const;
    void PopulateGloss(UiMeshBuilder& builder, const UiRect& rect) const;
};

/// The outline of a rounded box as a convex polygon, anticlockwise, each corner in `segments`
/// straight pieces.
std::vector<glm::vec2> RoundedOutline(const UiRect& rect, float radius, int segments = 4);
/// The part of a convex polygon inside another convex one (both anticlockwise).
std::vector<glm::vec2> ClipConvex(std::span<const glm::vec2> polygon, std::span<const glm::vec2> window);

/// A texture or a camera's picture.
class RawImage : public Graphic {
public:
    static void Describe(TypeInfo<RawImage>& type);
    std::shared_ptr<const Image> texture;
    std::shared_ptr<RenderTexture> renderTexture;
    UiRect uvRect{{0, 0}, {1, 1}};

    void Populate(UiMeshBuilder& builder, const UiRect& rect) override;
};

/// Catches pointers without drawing anything: a blocker behind dialogs.
class Blocker : public Graphic {
public:
    static void Describe(TypeInfo<Blocker>& type);
};

/// A graphic whose triangles come from a function, for shapes that no image makes.
class UiMeshGraphic : public Graphic {
public:
    static void Describe(TypeInfo<UiMeshGraphic>& type);
    std::function<void(UiMeshBuilder&, const UiRect&)> build;
    void Populate(UiMeshBuilder& builder, const UiRect& rect) override {
        if (build) build(builder, rect);
    }
};

/// Clips its subtree to its box, for drawing and for pointers alike.
class Mask : public Component {
public:
    static void Describe(TypeInfo<Mask>& type);
};

}  // namespace engine
