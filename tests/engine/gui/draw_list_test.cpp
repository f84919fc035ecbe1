// What the interface hands the picture: triangles for fills, slices, kept aspects, groups and
// custom meshes, and nothing for what cannot be seen.
#include "engine/graphics/image.h"
#include "engine/graphics/mesh.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/gui/ui_fixture.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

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
