/*
 * Turns images, raw pictures and plain shapes into quads, rounded shapes and triangle fans in an
 * interface vertex list. Each `Populate` works in the units of its own box, and `UiMeshBuilder`
 * applies the matrix, the alpha and the clip. `UiImage` adds its base first, then the pattern,
 * then the gloss, so that the later ones lie on top. Pattern tiles and the gloss band are cut to
 * size by `ClipConvex`, which needs a convex window in counter-clockwise order.
 */
#include "engine/gui/graphic.h"

#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/graphics/image.h"
#include "engine/graphics/renderer.h"
#include "engine/gui/ui_resources.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {

ENGINE_REGISTER(Graphic, Component);
ENGINE_REGISTER(UiImage, Graphic);
ENGINE_REGISTER(RawImage, Graphic);
ENGINE_REGISTER(Blocker, Graphic);
ENGINE_REGISTER(UiMeshGraphic, Graphic);
ENGINE_UNUSED_BY_CONTENT(
    UiMeshGraphic,
    "its triangles come from a function, which no content file can give; no screen of the game draws one");
ENGINE_REGISTER(Mask, Component);

void Graphic::Describe(TypeInfo<Graphic>& type) {
    type.Field("color", &Graphic::color);
    type.Field("raycastTarget", &Graphic::raycastTarget);
}

void UiImage::Describe(TypeInfo<UiImage>& type) {
    type.Field("icon", &UiImage::icon);
    type.Field("type", &UiImage::type);
    type.Field("radius", &UiImage::radius);
    type.Field("rim", &UiImage::rim);
    type.Field("rimColor", &UiImage::rimColor);
    type.Field("softness", &UiImage::softness);
    type.Field("preserveAspect", &UiImage::preserveAspect);
    type.Field("slice", &UiImage::slice);
    type.Field("sliceScale", &UiImage::sliceScale);
    type.Field("fillMethod", &UiImage::fillMethod);
    type.Field("fillAmount", &UiImage::fillAmount);
    type.Field("fillOrigin", &UiImage::fillOrigin);
    type.Field("fillClockwise", &UiImage::fillClockwise);
    type.Field("pixelsPerUnitMultiplier", &UiImage::pixelsPerUnitMultiplier);
    type.Field("pattern", &UiImage::pattern);
    type.Field("gloss", &UiImage::gloss);
}

void UiPattern::Describe(TypeInfo<UiPattern>& type) {
    type.Field("icon", &UiPattern::icon);
    type.Field("color", &UiPattern::color);
    type.Field("tiles", &UiPattern::tiles);
    type.Field("aspect", &UiPattern::aspect);
    type.Field("iconScale", &UiPattern::iconScale);
    type.Field("offset", &UiPattern::offset);
}

void UiGloss::Describe(TypeInfo<UiGloss>& type) {
    type.Field("color", &UiGloss::color);
    type.Field("period", &UiGloss::period);
    type.Field("sweep", &UiGloss::sweep);
    type.Field("width", &UiGloss::width);
}

void RawImage::Describe(TypeInfo<RawImage>&) {}

void Blocker::Describe(TypeInfo<Blocker>&) {}
void UiMeshGraphic::Describe(TypeInfo<UiMeshGraphic>&) {}
void Mask::Describe(TypeInfo<Mask>&) {}

// The builder.

UiVertex UiMeshBuilder::Corner(glm::vec2 point, glm::vec2 uv, glm::vec4 color) const {
    UiVertex vertex;
    vertex.position = glm::vec3(matrix * glm::vec4(point, 0, 1));
    vertex.uv = uv;
    vertex.color = PackUiColor({color.x, color.y, color.z, color.w * alpha});
    vertex.mode = kUiTextured;
    return vertex;
}

void UiMeshBuilder::Quad(const UiRect& rect, glm::vec2 uvMin, glm::vec2 uvMax, glm::vec4 color, int texture) {
    // Empty and negative boxes are dropped here, and sliced images count on it for borders of zero
    // width.
    if (rect.size.x <= 0 || rect.size.y <= 0) return;
    list.Use(texture, world, clip);
    const glm::vec2 low = rect.min, high = rect.Max();
    // Texture v runs down while interface y runs up, so the low corner takes `uvMax.y` and the
    // high one `uvMin.y`.
    const auto a = list.Add(Corner(low, {uvMin.x, uvMax.y}, color));
    const auto b = list.Add(Corner({low.x, high.y}, uvMin, color));
    const auto c = list.Add(Corner(high, {uvMax.x, uvMin.y}, color));
    const auto d = list.Add(Corner({high.x, low.y}, uvMax, color));
    list.Triangle(a, b, c);
    list.Triangle(a, c, d);
}

void UiMeshBuilder::ScreenQuad(const std::array<glm::vec3, 4>& corners, glm::vec2 uvMin, glm::vec2 uvMax,
                               glm::vec4 color, int texture) {
    list.Use(texture, world, clip);
    // The order fixes how `corners` must come in: bottom left, top left, top right, bottom right.
    // They are used as given, without the builder's matrix.
    const glm::vec2 uvs[4] = {{uvMin.x, uvMax.y}, uvMin, {uvMax.x, uvMin.y}, uvMax};
    std::uint32_t index[4];
    for (int i = 0; i < 4; ++i) {
        UiVertex vertex;
        vertex.position = corners[i];
        vertex.uv = uvs[i];
        vertex.color = PackUiColor({color.x, color.y, color.z, color.w * alpha});
        index[i] = list.Add(vertex);
    }
    list.Triangle(index[0], index[1], index[2]);
    list.Triangle(index[0], index[2], index[3]);
}

// Each corner carries the whole shape: half size, radius, softness, rim and its own offset from
// the centre. A polygon only limits which part is covered, and the outline is still that of the
// full box.
void UiMeshBuilder::RoundedShape(const Shape& shape, std::span<const glm::vec2> polygon) {
    if (shape.rect.size.x <= 0 || shape.rect.size.y <= 0) return;
    list.Use(kUiAnyTexture, world, clip);
    const glm::vec2 center = shape.rect.Center();
    const glm::vec2 half = shape.rect.size * 0.5f;
    // A radius beyond half the shorter side is cut back: a 100 by 40 box with a radius of 50 gets
    // 20.
    const float radius = std::clamp(shape.radius, 0.0f, std::min(half.x, half.y));
    const auto corner = [&](glm::vec2 point) {
        UiVertex vertex = Corner(point, {0, 0}, shape.color);
        vertex.mode = kUiShape;
        vertex.local = point - center;
        vertex.shape = {half.x, half.y, radius, shape.softness};
        vertex.rim = shape.rim;
        // The size of one screen pixel in the box's units: a pixel scale of 2 gives 0.5. The lower
        // limit keeps a scale of zero from dividing by zero.
        vertex.pixel = 1.0f / std::max(pixelScale, 1e-3f);
        vertex.rimColor =
            PackUiColor({shape.rimColor.x, shape.rimColor.y, shape.rimColor.z, shape.rimColor.w * alpha});
        return list.Add(vertex);
    };
    // The polygon is drawn as a fan, so all of it must be visible from its first point.
    // `FillPolygon` puts the centre first for this reason. One or two points draw nothing, while
    // an empty polygon means the whole shape.
    if (!polygon.empty()) {
        if (polygon.size() < 3) return;
        const auto first = corner(polygon[0]);
        auto previous = corner(polygon[1]);
        for (std::size_t i = 2; i < polygon.size(); ++i) {
            const auto next = corner(polygon[i]);
            list.Triangle(first, previous, next);
            previous = next;
        }
        return;
    }
    // One pixel of room beyond the edge for its smoothing, and the softness beyond that.
    const glm::vec2 grow(shape.softness + 1.0f / std::max(pixelScale, 1e-3f));
    // With a softness of 4 and a pixel scale of 2, the quad grows by 4.5 units on each side.
    const glm::vec2 low = shape.rect.min - grow, high = shape.rect.Max() + grow;
    const auto a = corner(low), b = corner({low.x, high.y}), c = corner(high), d = corner({high.x, low.y});
    list.Triangle(a, b, c);
    list.Triangle(a, c, d);
}

void UiMeshBuilder::Triangles(std::span<const glm::vec2> points, std::span<const glm::vec2> uvs,
                              std::span<const glm::vec4> colors, std::span<const std::uint32_t> indices,
                              int texture) {
    list.Use(texture, world, clip);
    // The caller's indices count from its own first point. With 12 vertices already in the list,
    // its index 2 becomes 14.
    const auto base = static_cast<std::uint32_t>(list.vertices.size());
    // Points beyond the end of `uvs` or `colors` get a zero texture position or plain white, so
    // either span may be short or empty.
    for (std::size_t i = 0; i < points.size(); ++i)
        list.Add(Corner(points[i], i < uvs.size() ? uvs[i] : glm::vec2(0),
                        i < colors.size() ? colors[i] : glm::vec4(1)));
    // One or two indices left over at the end are ignored.
    for (std::size_t i = 0; i + 2 < indices.size(); i += 3) {
        // Without this check, an index too large would join the triangle to vertices of something
        // else or to none at all.
        if (indices[i] >= points.size() || indices[i + 1] >= points.size() || indices[i + 2] >= points.size())
            throw IndexError("a custom interface mesh names a corner it does not have");
        list.Triangle(base + indices[i], base + indices[i + 1], base + indices[i + 2]);
    }
}

// Outlines.

std::vector<glm::vec2> RoundedOutline(const UiRect& rect, float radius, int segments) {
    const glm::vec2 low = rect.min, high = rect.Max();
    radius = std::clamp(radius, 0.0f, std::min(rect.size.x, rect.size.y) * 0.5f);
    // The sharp outline also runs counter-clockwise, from the low corner, because
    // `PopulatePattern` uses the result as a clipping window.
    if (radius <= 0 || segments < 1) return {low, {high.x, low.y}, high, {low.x, high.y}};
    const glm::vec2 centres[4] = {
        {high.x - radius, low.y + radius},
        {high.x - radius, high.y - radius},
        {low.x + radius, high.y - radius},
        {low.x + radius, low.y + radius},
    };
    std::vector<glm::vec2> outline;
    // Each quarter circle includes both of its ends, so 2 segments give 12 points.
    outline.reserve(4 * (segments + 1));
    for (int corner = 0; corner < 4; ++corner) {
        // Corner 0 is the bottom right and turns from -90 to 0 degrees, corner 1 the top right
        // from 0 to 90, and so on. The centres above must keep this order.
        const float start = (static_cast<float>(corner) - 1) * std::numbers::pi_v<float> * 0.5f;
        for (int i = 0; i <= segments; ++i) {
            const float angle = start + static_cast<float>(i) / static_cast<float>(segments) *
                                            std::numbers::pi_v<float> * 0.5f;
            outline.push_back(centres[corner] + radius * glm::vec2(std::cos(angle), std::sin(angle)));
        }
    }
    return outline;
}

// Cuts the polygon by the line through each window edge in turn and keeps what lies to the left,
// so a clockwise window would keep the wrong side. The result keeps the polygon's own direction.
std::vector<glm::vec2> ClipConvex(std::span<const glm::vec2> polygon, std::span<const glm::vec2> window) {
    std::vector<glm::vec2> kept(polygon.begin(), polygon.end()), next;
    const auto side = [](glm::vec2 a, glm::vec2 b, glm::vec2 p) {
        // Positive to the left of the line from a to b: for (0, 0) to (10, 0), the point (3, 2)
        // gives 20.
        return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    };
    for (std::size_t e = 0; e < window.size() && !kept.empty(); ++e) {
        const glm::vec2 a = window[e], b = window[(e + 1) % window.size()];
        next.clear();
        for (std::size_t i = 0; i < kept.size(); ++i) {
            const glm::vec2 p = kept[i], q = kept[(i + 1) % kept.size()];
            const float sp = side(a, b, p), sq = side(a, b, q);
            if (sp >= 0) next.push_back(p);
            // The edge crosses the line where the side value reaches zero: 20 at p and -10 at q
            // put the new point two thirds of the way to q. The two signs differ here, so the
            // divisor is never zero.
            if ((sp >= 0) != (sq >= 0)) next.push_back(p + (q - p) * (sp / (sp - sq)));
        }
        std::swap(kept, next);
    }
    // Fewer than three points enclose no area. Callers only have to test for an empty result.
    if (kept.size() < 3) kept.clear();
    return kept;
}

// Images.

UiRect UiImage::AspectRect(const UiRect& rect, glm::vec2 contentSize) const {
    if (contentSize.x <= 0 || contentSize.y <= 0) return rect;
    // The smaller ratio lets the whole content fit: 200 by 100 in a 100 by 100 box scales by 0.5
    // to 100 by 50, centred.
    const float scale = std::min(rect.size.x / contentSize.x, rect.size.y / contentSize.y);
    const glm::vec2 size = contentSize * scale;
    return {rect.Center() - size * 0.5f, size};
}

// Returns the centre followed by points along the box's border, from the start angle through the
// filled part of the turn. Above half a turn the polygon is no longer convex, so it suits a fan
// from its first point but not `ClipConvex`.
std::vector<glm::vec2> UiImage::FillPolygon(const UiRect& rect) const {
    const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    const glm::vec2 center = rect.Center(), half = rect.size * 0.5f;
    // The second remainder handles negative origins: -1 becomes 3, or 270 degrees. Angles start at
    // the top and grow clockwise, so origins 0 to 3 are top, right, bottom and left.
    const float start = static_cast<float>(((fillOrigin % 4) + 4) % 4) * 90.0f;
    const float sweep = amount * 360.0f;
    const float sign = fillClockwise ? 1.0f : -1.0f;
    const auto border = [&](float degrees) {
        const float radians = degrees * std::numbers::pi_v<float> / 180.0f;
        const glm::vec2 direction(std::sin(radians), std::cos(radians));
        // The ray leaves the box at whichever side it meets first. A direction parallel to a side
        // never meets it, and the huge number takes that side out of the choice.
        const float reach = std::min(std::abs(direction.x) > 1e-6f ? half.x / std::abs(direction.x) : 1e30f,
                                     std::abs(direction.y) > 1e-6f ? half.y / std::abs(direction.y) : 1e30f);
        return center + direction * reach;
    };
    std::vector<float> offsets = {0.0f, sweep};
    // The angle from straight up to the top right corner: 45 degrees for a square, more for a wide
    // box.
    const float cornerAngle = std::atan2(half.x, half.y) * 180.0f / std::numbers::pi_v<float>;
    for (float corner : {cornerAngle, 180.0f - cornerAngle, 180.0f + cornerAngle, 360.0f - cornerAngle}) {
        // How far the corner lies from the start in the direction of filling; the 720 keeps the
        // remainder from going negative. A square filled a quarter clockwise from the top has a
        // sweep of 90 and picks up the corner at 45. Without that point the fan would cut straight
        // across the corner.
        float offset = std::fmod(sign * (corner - start) + 720.0f, 360.0f);
        if (offset > 0 && offset < sweep) offsets.push_back(offset);
    }
    std::sort(offsets.begin(), offsets.end());
    std::vector<glm::vec2> polygon = {center};
    for (float offset : offsets)
        polygon.push_back(border(start + sign * offset));
    return polygon;
}

void UiImage::Populate(UiMeshBuilder& builder, const UiRect& rect) {
    PopulateBase(builder, rect);
    // An icon or a partly filled type gets neither pattern nor gloss, as both are laid out over
    // the full box.
    if (!icon.empty() || type == ImageType::Filled) return;
    if (!pattern.icon.empty() && pattern.color.w > 0) PopulatePattern(builder, rect);
    if (gloss.color.w > 0 && !texture) PopulateGloss(builder, rect);
}

namespace {
float Thinner(float units, float multiplier) {
    // A multiplier of 2 turns 10 units into 5. Zero and negative values leave the units alone.
    return multiplier > 0 ? units / multiplier : units;
}
}  // namespace

void UiImage::PopulatePattern(UiMeshBuilder& builder, const UiRect& rect) const {
    // On a plain shape the pattern stays inside the rim. A texture has no rim drawn, so its
    // pattern covers the full box.
    const float inset = texture ? 0 : std::max(Thinner(rim, pixelsPerUnitMultiplier), 0.0f);
    const UiRect inner{rect.min + inset, rect.size - 2 * inset};
    const glm::vec2 counts(pattern.tiles, pattern.tiles * pattern.aspect);
    // Written as "not above zero" so that a count that is not a number stops here too.
    if (inner.size.x <= 0 || inner.size.y <= 0 || !(counts.x > 0) || !(counts.y > 0)) return;
    const glm::vec2 tile = rect.size / counts;
    const glm::vec2 iconSize = tile * pattern.iconScale;
    // The icon is requested at the width in pixels that it will cover on screen, and at least one.
    const int pixels = static_cast<int>(std::ceil(iconSize.x * builder.PixelScale()));
    const auto quad = CurrentUiResources().Icon(pattern.icon, std::max(pixels, 1));
    if (!quad) return;
    // Taking the inset off the radius keeps the inner corners parallel to the outer ones.
    // `RoundedOutline` turns a negative result into a sharp corner.
    const float radius = texture ? 0 : Thinner(this->radius, pixelsPerUnitMultiplier) - inset;
    const auto window = RoundedOutline(inner, radius);
    const glm::vec4 drawn = pattern.color * tint;
    // Whole tiles make no visible difference, so only the fraction counts: 2.25 gives 0.25 and
    // -0.25 gives 0.75. An offset that scrolls on for long thus never moves the grid out of the
    // box.
    const glm::vec2 shift = pattern.offset - glm::floor(pattern.offset);
    const glm::vec2 start = rect.min - shift * tile;
    // The shift pulls the grid back by up to a tile, and the extra row and column fill the gap at
    // the far side: 4 tiles need 5 columns.
    const glm::ivec2 steps = glm::ivec2(glm::ceil(counts)) + 1;
    const auto inside = [&](glm::vec2 p) {
        for (std::size_t e = 0; e < window.size(); ++e) {
            const glm::vec2 a = window[e], b = window[(e + 1) % window.size()];
            if ((b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x) < 0) return false;
        }
        return true;
    };
    std::vector<glm::vec2> uvs;
    std::vector<std::uint32_t> indices;
    std::vector<glm::vec4> colors;
    for (int j = 0; j < steps.y; ++j)
        for (int i = 0; i < steps.x; ++i) {
            const glm::vec2 centre = start + (glm::vec2(i, j) + 0.5f) * tile;
            const UiRect box{centre - iconSize * 0.5f, iconSize};
            const glm::vec2 high = box.Max();
            const glm::vec2 corners[4] = {box.min, {high.x, box.min.y}, high, {box.min.x, high.y}};
            // The window is convex, so four corners inside mean the whole tile is inside, and it
            // can go out as a plain quad without clipping.
            if (inside(corners[0]) && inside(corners[1]) && inside(corners[2]) && inside(corners[3])) {
                builder.Quad(box, quad->uvMin, quad->uvMax, drawn, quad->texture);
                continue;
            }
            const auto cut = ClipConvex(corners, window);
            if (cut.empty()) continue;
            uvs.clear();
            indices.clear();
            for (const auto& point : cut) {
                // The point's place within the uncut tile, from 0 to 1, picks its texture
                // position, so a cut tile shows part of the icon instead of a squeezed one.
                const glm::vec2 t = (point - box.min) / box.size;
                uvs.emplace_back(quad->uvMin.x + t.x * (quad->uvMax.x - quad->uvMin.x),
                                 quad->uvMax.y - t.y * (quad->uvMax.y - quad->uvMin.y));
            }
            for (std::uint32_t k = 2; k < cut.size(); ++k)
                indices.insert(indices.end(), {0, k - 1, k});
            colors.assign(cut.size(), drawn);
            builder.Triangles(cut, uvs, colors, indices, quad->texture);
        }
}

void UiImage::PopulateGloss(UiMeshBuilder& builder, const UiRect& rect) const {
    if (!(gloss.period > 0) || !(gloss.sweep > 0) || rect.size.x <= 0 || rect.size.y <= 0) return;
    // The remainder keeps the sign of the time, so a negative one is moved up by a period below:
    // -1 with a period of 4 becomes 3.
    const double moment = std::fmod(gloss.time, static_cast<double>(gloss.period));
    const float progress = static_cast<float>((moment < 0 ? moment + gloss.period : moment) / gloss.sweep);
    // The band rests for what is left of the period. With a period of 4 and a sweep of 1, time 4.5
    // is halfway across and time 5.5 draws nothing.
    if (progress >= 1) return;
    // The band leans right by half the box's height and crosses from wholly left of the box to
    // wholly right of it.
    const float width = gloss.width * rect.size.x, lean = rect.size.y * 0.5f;
    // For a box 100 by 40 starting at x 0, with a width of 0.2, both width and lean are 20, so the
    // lower left corner travels from -40 to 100.
    const float from = rect.min.x - width - lean, to = rect.Max().x;
    const float left = from + (to - from) * progress;
    const float low = rect.min.y, high = rect.Max().y;
    const glm::vec2 band[4] = {
        {left, low}, {left + width, low}, {left + width + lean, high}, {left + lean, high}};
    const glm::vec2 box[4] = {rect.min, {rect.Max().x, low}, rect.Max(), {rect.min.x, high}};
    const auto cut = ClipConvex(band, box);
    if (cut.empty()) return;
    // The shape keeps the full box and radius while the band is only the area drawn, so the gloss
    // also follows the rounded corners that the clipping box does not have.
    const UiMeshBuilder::Shape shape{rect, gloss.color * tint, Thinner(radius, pixelsPerUnitMultiplier),
                                     0,    glm::vec4(0),       0};
    builder.RoundedShape(shape, cut);
}

// An icon wins over a texture, and a texture over the plain shape; each branch returns before the
// next.
void UiImage::PopulateBase(UiMeshBuilder& builder, const UiRect& rect) {
    const glm::vec4 drawn = DrawColor();
    if (!icon.empty()) {
        const UiRect box = AspectRect(rect, {1, 1});
        const int pixels = static_cast<int>(std::ceil(box.size.x * builder.PixelScale()));
        if (auto quad = CurrentUiResources().Icon(icon, std::max(pixels, 1)))
            builder.Quad(box, quad->uvMin, quad->uvMax, drawn, quad->texture);
        // Returns even when no picture was found for the icon, so a shape never appears in its
        // place.
        return;
    }
    if (texture) {
        const int id = CurrentUiResources().Texture(texture);
        const glm::vec2 textureSize(texture->width, texture->height);
        if (type == ImageType::Sliced && slice != glm::vec4(0)) {
            // `slice` holds left, bottom, right and top in texture pixels. Here they become
            // interface units, while the texture positions below use the unscaled pixels.
            const glm::vec4 units = Thinner(1, pixelsPerUnitMultiplier) * slice * sliceScale;
            const float xs[4] = {rect.min.x, rect.min.x + units.x, rect.Max().x - units.z, rect.Max().x};
            const float ys[4] = {rect.min.y, rect.min.y + units.y, rect.Max().y - units.w, rect.Max().y};
            // A left border of 16 pixels in a texture 64 wide ends at u 0.25, whatever size it is
            // drawn at.
            const float us[4] = {0, slice.x / textureSize.x, 1 - slice.z / textureSize.x, 1};
            // Texture rows run from the top; interface y runs up.
            const float vs[4] = {1, 1 - slice.y / textureSize.y, slice.w / textureSize.y, 0};
            // Borders that use up the whole box leave middle pieces of no or negative size, which
            // `Quad` drops.
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j < 3; ++j)
                    builder.Quad({{xs[i], ys[j]}, {xs[i + 1] - xs[i], ys[j + 1] - ys[j]}}, {us[i], vs[j + 1]},
                                 {us[i + 1], vs[j]}, drawn, id);
            return;
        }
        UiRect box = preserveAspect ? AspectRect(rect, textureSize) : rect;
        glm::vec2 uvMin(0), uvMax(1);
        if (type == ImageType::Filled && fillMethod != FillMethod::Radial360) {
            const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
            const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
            // Box and texture range shrink by the same share, so the picture is cut, not squeezed.
            // A quarter of a box 100 wide is 25 wide and shows u from 0 to 0.25. A vertical fill
            // rises from the bottom, where v is 1, and so starts at v 0.75.
            box.size[axis] *= amount;
            if (axis == 0)
                uvMax.x = amount;
            else
                uvMin.y = 1 - amount;
        }
        if (type == ImageType::Filled && fillMethod == FillMethod::Radial360) {
            const auto polygon = FillPolygon(box);
            std::vector<glm::vec2> uvs;
            std::vector<std::uint32_t> indices;
            for (const auto& point : polygon) {
                const glm::vec2 t = (point - box.min) / box.size;
                uvs.emplace_back(t.x, 1 - t.y);
            }
            // Point 0 is the centre, so the fan covers fills of more than half a turn correctly.
            for (std::uint32_t i = 2; i < polygon.size(); ++i)
                indices.insert(indices.end(), {0, i - 1, i});
            const std::vector<glm::vec4> colors(polygon.size(), drawn);
            builder.Triangles(polygon, uvs, colors, indices, id);
            return;
        }
        builder.Quad(box, uvMin, uvMax, drawn, id);
        return;
    }
    // A shape with no colour and no rim shows nothing: a holder of other shapes costs no pixels.
    if (drawn.w <= 0 && (rim <= 0 || rimColor.w * tint.w <= 0)) return;
    // The rim takes only the alpha of the tint: it fades with the image but keeps its own colour.
    UiMeshBuilder::Shape shape{rect,
                               drawn,
                               Thinner(radius, pixelsPerUnitMultiplier),
                               Thinner(rim, pixelsPerUnitMultiplier),
                               rimColor * glm::vec4(1, 1, 1, tint.w),
                               softness};
    if (type == ImageType::Filled) {
        if (fillMethod == FillMethod::Radial360) {
            if (fillAmount <= 0) return;
            // A full shape skips the polygon and goes on to the call at the end, which leaves room
            // around the box for smoothing and softness. A polygon from the box itself has no such
            // room.
            if (fillAmount < 1) return builder.RoundedShape(shape, FillPolygon(rect));
        } else {
            // The shape keeps its full outline and is cut, so that a bar's end stays square
            // where it stops and round at the full end.
            const int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
            const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
            if (amount <= 0) return;
            if (amount < 1) {
                glm::vec2 high = rect.Max();
                // Only the high side moves: at 0.25, a horizontal bar from 10 with a width of 200
                // stops at 60.
                high[axis] = rect.min[axis] + rect.size[axis] * amount;
                const glm::vec2 polygon[4] = {rect.min, {rect.min.x, high.y}, high, {high.x, rect.min.y}};
                return builder.RoundedShape(shape, polygon);
            }
        }
    }
    builder.RoundedShape(shape);
}

void RawImage::Populate(UiMeshBuilder& builder, const UiRect& rect) {
    if (renderTexture) {
        // A camera's picture lies bottom row first, as it was drawn, where an image lies top row
        // first: its rows are read the other way up.
        const int id = CurrentUiResources().Texture(renderTexture);
        builder.Quad(rect, {uvRect.min.x, uvRect.Max().y}, {uvRect.Max().x, uvRect.min.y}, DrawColor(), id);
        return;
    }
    // Without a picture the quad is still drawn, with texture 0 and the draw colour.
    const int id = texture ? CurrentUiResources().Texture(texture) : 0;
    builder.Quad(rect, uvRect.min, uvRect.Max(), DrawColor(), id);
}

}  // namespace engine
