/*
 * Builds small node trees, rectangles and labels in a real application and checks the helpers that
 * search, measure and colour them. The search tests depend on the order in which children are
 * added, and the colour test on stepping the application's time.
 */
#include "core/scene_util.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/application.h"
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(SceneUtil, SearchesAndPaths) {
    engine::Application app;
    auto root = app.ActiveScene().CreateNode("root");
    auto early = root->AddChild("early");
    auto deep = early->AddChild("target");
    // Added after the nested node of the same name, so a search by level finds this one while a
    // depth-first search finds the other.
    auto direct = root->AddChild("target");
    EXPECT_EQ(TransformDeepChildExtension::FindDeepChild(root, "target"), direct);
    EXPECT_EQ(Util::FindInDescendants(root, "target"), deep) << "depth first";
    EXPECT_EQ(Util::FindInDescendants(root, "root"), root);
    EXPECT_EQ(Util::FindInDescendantsPartial(root, "arl"), early);
    EXPECT_FALSE(Util::FindInDescendants(root, "none"));
    EXPECT_EQ(Util::GetFullPath(root), "root");
    EXPECT_EQ(Util::GetFullPath(deep), "root.early.target");
    EXPECT_EQ(Util::GetFullPath(nullptr), "NULL");
    Util::SetLayerRecursive(root, 9);
    EXPECT_EQ(deep->layer, 9);
    EXPECT_TRUE(TernaryUtils::Check(Ternary::Optional, false));
    EXPECT_FALSE(TernaryUtils::Check(Ternary::No, true));
    EXPECT_TRUE(TernaryUtils::Check(Ternary::Yes, true));
    std::vector<int> list{1, 2};
    // Both -1 and 2 lie outside a list of two entries, so each gives the int default 0 instead of
    // failing.
    EXPECT_EQ(CollectionUtils::GetValueOrDefault(list, -1), 0);
    EXPECT_EQ(CollectionUtils::GetValueOrDefault(list, 2), 0);
}

TEST(SceneUtil, SetHeightGrowsAroundThePivot) {
    engine::Application app;
    auto node = app.ActiveScene().CreateNode("panel");
    auto rect = node->AddComponent<engine::RectTransform>();
    rect->sizeDelta = {100, 100};
    RectLayoutExtensions::SetHeight(*rect, 140);
    EXPECT_EQ(RectLayoutExtensions::GetSize(*rect), glm::vec2(100, 140));
    // With the pivot in the middle, half of the new height lies below it: -140 * 0.5 = -70.
    EXPECT_EQ(rect->OffsetMin().y, -70);
    rect->pivot = {0.5f, 0};
    rect->anchoredPosition = {0, 0};
    // The size goes back to 100 so that the second SetHeight grows the rectangle again, this time
    // from the new pivot.
    rect->sizeDelta = {100, 100};
    RectLayoutExtensions::SetHeight(*rect, 140);
    EXPECT_EQ(rect->OffsetMin().y, 0) << "with the pivot at the bottom it grows upwards";
    EXPECT_EQ(rect->OffsetMax().y, 140);
}

}  // namespace
}  // namespace game

#include "engine/gui/text.h"

namespace game {
namespace {

TEST(SceneUtil, FlashRestoresTheColourAfterItsTime) {
    engine::Application app;
    auto node = app.ActiveScene().CreateNode("label");
    auto text = node->AddComponent<engine::UiText>();
    text->color = {1, 1, 1, 1};
    Util::FlashWithColor(text, {1, 0, 0, 1}, 0.25f, 0, false);
    EXPECT_EQ(text->color, glm::vec4(1, 0, 0, 1));
    app.Step(0.1);
    EXPECT_EQ(text->color, glm::vec4(1, 0, 0, 1));
    // Three more steps bring the total to about 0.4 seconds, past the 0.25 of the flash; the check
    // before them was at 0.1.
    for (int i = 0; i < 3; ++i)
        app.Step(0.1);
    EXPECT_EQ(text->color, glm::vec4(1, 1, 1, 1));
}

}  // namespace
}  // namespace game
