// What the interface hands the picture: triangles for fills, slices, kept aspects, patterns,
// sheens, groups and custom meshes, and nothing for what cannot be seen.
#include "engine/graphics/image.h"
#include "engine/graphics/mesh.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/gui/ui_fixture.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace {

using namespace engine;

struct DrawFixture : test::UiFixture {
    Ref<Node> box = Box(safe, "box", {0, 0}, {200, 100});

    /// The corners drawn, in the box's own pixels from its lower left corner.
    std::vector<glm::vec2> Corners() {
        const auto& list = UiSystem::Get().BuildDrawList();
        const glm::vec2 origin(260, 590);  // the box's lower left corner on a 720 x 1280 screen
        std::vector<glm::vec2> corners;
        for (const auto& vertex : list.vertices)
            corners.push_back(glm::vec2(vertex.position) - origin);
        return corners;
    }
};

TEST(DrawList, RadialFillsCoverTheirShareClockwiseFromTheTop) {
    const struct {
        float amount;
        glm::vec2 low, high;  // the bounds of what is drawn
    } cases[] = {{0.25f, {100, 50}, {200, 100}}, {0.5f, {100, 0}, {200, 100}}, {0.75f, {0, 0}, {200, 100}}};
    for (const auto& c : cases) {
        DrawFixture ui;
        auto image = ui.box->AddComponent<UiImage>();
        image->type = ImageType::Filled;
        image->fillMethod = FillMethod::Radial360;
        image->fillAmount = c.amount;
        const auto corners = ui.Corners();
        ASSERT_FALSE(corners.empty());
        glm::vec2 low(1e9f), high(-1e9f);
        for (const auto& corner : corners) {
            low = glm::min(low, corner);
            high = glm::max(high, corner);
        }
        EXPECT_NEAR(low.x, c.low.x, 1e-3f) << c.amount;
        EXPECT_NEAR(low.y, c.low.y, 1e-3f) << c.amount;
        EXPECT_NEAR(high.x, c.high.x, 1e-3f) << c.amount;
        EXPECT_NEAR(high.y, c.high.y, 1e-3f) << c.amount;
    }
}

TEST(DrawList, TexturesAreSlicedOrKeptInTheirAspect) {
    auto texture = std::make_shared<Image>();
    texture->width = 40;
    texture->height = 20;
    texture->pixels.assign(40 * 20 * 4, 255);
    {
        DrawFixture ui;
        auto image = ui.box->AddComponent<UiImage>();
        image->texture = texture;
        image->preserveAspect = true;
        ui.box->GetComponent<RectTransform>()->sizeDelta = {100, 100};
        ui.Step();
        const auto& list = UiSystem::Get().BuildDrawList();
        ASSERT_EQ(list.vertices.size(), 4u);
        EXPECT_FLOAT_EQ(list.vertices[1].position.y - list.vertices[0].position.y, 50);  // 2:1 in a square
    }
    {
        DrawFixture ui;
        auto image = ui.box->AddComponent<UiImage>();
        image->texture = texture;
        image->type = ImageType::Sliced;
        image->slice = {8, 8, 8, 8};
        EXPECT_EQ(ui.Corners().size(), 9u * 4u);
    }
}

/// The area and the lowest corner of the textured triangles (a pattern's icons) drawn.
struct TexturedCover {
    float area = 0;
    glm::vec2 low{1e9f};
};

TexturedCover Textured(const UiDrawList& list) {
    TexturedCover cover;
    for (std::size_t i = 0; i + 2 < list.indices.size(); i += 3) {
        const UiVertex* v[3] = {&list.vertices[list.indices[i]], &list.vertices[list.indices[i + 1]],
                                &list.vertices[list.indices[i + 2]]};
        if (v[0]->mode != static_cast<float>(kUiTextured)) continue;
        const glm::vec2 a(v[0]->position), b(v[1]->position), c(v[2]->position);
        cover.area += 0.5f * std::abs((b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x));
        for (const auto* corner : v)
            cover.low = glm::min(cover.low, glm::vec2(corner->position));
    }
    return cover;
}

TEST(DrawList, PatternsTileInsideTheRoundedOutlineAndMoveByTheirOffset) {
    DrawFixture ui;  // a box of 200 x 100 with its lower left corner at (260, 590)
    auto image = ui.box->AddComponent<UiImage>();
    image->radius = 20;
    image->pattern.icon = "skull";
    image->pattern.tiles = 4;
    image->pattern.aspect = 0.5f;  // square tiles of 50
    image->pattern.iconScale = 1;
    ui.Step();
    // Icons that fill their tiles cover the rounded box and nothing beyond it: the corners lose
    // (4 - pi) r^2 in all, less a little for the outline's straight pieces.
    const float rounded = 200 * 100 - (4 - std::numbers::pi_v<float>)*20 * 20;
    const TexturedCover full = Textured(UiSystem::Get().BuildDrawList());
    EXPECT_NEAR(full.area, rounded, 0.01f * rounded);
    EXPECT_GE(full.low.x, 260 - 1e-3f);
    EXPECT_GE(full.low.y, 590 - 1e-3f);

    // Half-size icons sit in the middle of their tiles; half a tile of offset moves them left,
    // and the icon that leaves the box is cut at its edge.
    image->radius = 0;
    image->pattern.iconScale = 0.5f;
    EXPECT_NEAR(Textured(UiSystem::Get().BuildDrawList()).low.x - 260, 12.5f, 1e-3f);
    image->pattern.offset = {0.5f, 0};
    const TexturedCover moved = Textured(UiSystem::Get().BuildDrawList());
    EXPECT_NEAR(moved.low.x - 260, 0, 1e-3f);
    EXPECT_NEAR(moved.area, 8 * 25 * 25, 1e-2f);
    // A whole tile of offset looks like none.
    image->pattern.offset = {1, 0};
    EXPECT_NEAR(Textured(UiSystem::Get().BuildDrawList()).low.x - 260, 12.5f, 1e-3f);
}

TEST(DrawList, ASheenCrossesOnlyDuringItsSweepAndCornersThinWithTheMultiplier) {
    DrawFixture ui;
    auto image = ui.box->AddComponent<UiImage>();
    image->radius = 20;
    image->rim = 4;
    image->gloss.color = {1, 1, 1, 0.4f};
    image->gloss.period = 3;
    image->gloss.sweep = 0.8f;
    ui.Step();
    const auto shapes = [] {
        int corners = 0;
        for (const auto& vertex : UiSystem::Get().BuildDrawList().vertices)
            corners += vertex.mode == static_cast<float>(kUiShape);
        return corners;
    };
    image->gloss.time = 3.4;  // halfway through the second sweep
    EXPECT_GT(shapes(), 4);
    image->gloss.time = 1.5;  // resting outside the box
    EXPECT_EQ(shapes(), 4);

    image->pixelsPerUnitMultiplier = 2;
    const auto& list = UiSystem::Get().BuildDrawList();
    ASSERT_FALSE(list.vertices.empty());
    EXPECT_FLOAT_EQ(list.vertices[0].shape.z, 10);
    EXPECT_FLOAT_EQ(list.vertices[0].rim, 2);
}

TEST(DrawList, GroupsFadeTheirSubtreeAndHiddenThingsAreNotDrawn) {
    DrawFixture ui;
    ui.box->AddComponent<UiImage>()->color = {1, 1, 1, 1};
    auto group = ui.box->AddComponent<CanvasGroup>();
    group->alpha = 0.5f;
    ui.Step();
    const auto& faded = UiSystem::Get().BuildDrawList();
    ASSERT_FALSE(faded.vertices.empty());
    EXPECT_EQ(faded.vertices[0].color >> 24, 128u);
    group->alpha = 0;
    EXPECT_TRUE(UiSystem::Get().BuildDrawList().vertices.empty());
    group->alpha = 1;
    ui.box->GetComponent<RectTransform>()->anchoredPosition = {2000, 0};  // off the screen
    EXPECT_TRUE(UiSystem::Get().BuildDrawList().vertices.empty());
}

TEST(DrawList, CustomMeshesDrawAndABrokenOneIsLoggedNotDrawn) {
    DrawFixture ui;
    auto mesh = ui.box->AddComponent<UiMeshGraphic>();
    const std::vector<glm::vec2> points = {{0, 0}, {10, 0}, {0, 10}};
    std::vector<std::uint32_t> indices = {0, 1, 2};
    mesh->build = [&](UiMeshBuilder& builder, const UiRect&) { builder.Triangles(points, {}, {}, indices); };
    EXPECT_EQ(UiSystem::Get().BuildDrawList().indices.size(), 3u);
    indices = {0, 1, 7};
    test::ExpectLoggedError expected("names a corner it does not have");
    UiSystem::Get().BuildDrawList();
    EXPECT_EQ(expected.Count(), 1);
}

TEST(DrawList, ATextDrawnAgainShowsWhatChangedSinceTheLastFrame) {
    DrawFixture ui;
    auto label = ui.box->AddComponent<UiText>();
    label->text = "ab";
    label->style.wrap = false;
    const auto glyphs = [] { return UiSystem::Get().BuildDrawList().vertices.size() / 4; };
    EXPECT_EQ(glyphs(), 2u);
    label->text = "abcd";
    EXPECT_EQ(glyphs(), 4u);
    label->color = {1, 0, 0, 1};
    EXPECT_EQ(UiSystem::Get().BuildDrawList().vertices.front().color, PackColor(glm::vec4(1, 0, 0, 1)));
    // A box too narrow for one line wraps what stood on one before.
    label->style.wrap = true;
    const float oneLine = UiSystem::Get().BuildDrawList().vertices.back().position.y;
    ui.box->GetComponent<RectTransform>()->sizeDelta = {30, 100};
    ui.Step();
    EXPECT_NE(UiSystem::Get().BuildDrawList().vertices.back().position.y, oneLine);
}

TEST(DrawList, WorldCanvasesDrawInTheWorldAndTakeNoPointers) {
    DrawFixture ui;
    auto world = ui.app.ActiveScene().CreateNode("health");
    world->AddComponent<RectTransform>()->sizeDelta = {2, 0.4f};
    world->AddComponent<Canvas>()->mode = CanvasMode::World;
    world->SetLocalPosition({0, 2, 5});
    auto bar = MakeBox(world, "bar");
    bar->GetComponent<RectTransform>()->Stretch();
    bar->AddComponent<UiImage>();
    ui.Step();
    const auto& list = UiSystem::Get().BuildDrawList();
    ASSERT_FALSE(list.commands.empty());
    EXPECT_TRUE(list.commands.back().world);
    EXPECT_NEAR(list.vertices.back().position.z, 5, 1e-5f);
    EXPECT_FALSE(UiSystem::Get().Raycast({0, 2}));
}

}  // namespace
