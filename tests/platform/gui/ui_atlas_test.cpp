// The interface's page of letters and icons holds what one busy frame of a large screen asks for:
// the eight cards of a chest's recap with the pictures behind them, each icon rasterised near the
// size it is drawn at, so that the page is not cleared (and the frame's letters garbled) half way.
#include "platform/gui/ui_atlas.h"

#include "engine/content/content_root.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

std::filesystem::path BuildFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

TEST(UiAtlas, OneLargeScreensRecapOfEightCardsFitsThePageWithoutAClear) {
    const auto folder = BuildFolder() / "icons";
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".svg") names.push_back(entry.path().stem().string());
    std::sort(names.begin(), names.end());
    ASSERT_GE(names.size(), 15u);
    platform::UiAtlas atlas(engine::ContentRoot(), folder);
    const int before = atlas.Generation();
    // Twelve card icons drawn 300 pixels wide, three large pictures behind them, and the letters
    // of the cards' names and amounts at three sizes.
    for (int i = 0; i < 12; ++i)
        ASSERT_TRUE(atlas.Icon(names[static_cast<std::size_t>(i)], 300)) << names[i];
    for (int i = 12; i < 15; ++i)
        ASSERT_TRUE(atlas.Icon(names[static_cast<std::size_t>(i)], 600)) << names[i];
    for (int size : {27, 36, 54})
        for (char32_t letter = U'A'; letter <= U'z'; ++letter)
            atlas.Glyph("Lilita One", letter, size, 0);
    EXPECT_EQ(atlas.Generation(), before) << "the page was cleared while one frame was being drawn";
    // An icon is never rasterised smaller than it is drawn, so that it stays sharp.
    const auto quad = atlas.Icon(names[0], 300);
    ASSERT_TRUE(quad);
    EXPECT_GE(quad->size.x, 300);
    EXPECT_LT(quad->size.x, 450);
}

}  // namespace
