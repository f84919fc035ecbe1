#include "frontend/season/season_panel.h"

#include "frontend/front_end_fixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class SeasonNodes : public test::FrontEndTest {};

// A node's number tells its chapter: done, or the points it still needs; the last node tells the
// season's end.
TEST_F(SeasonNodes, TheNumbersTooltipNamesTheChapterAndThePointsStillMissing) {
    const struct {
        int id;
        bool unlocked;
        int missing;
        std::string title, text;
    } cases[] = {{0, true, 0, "Chapter 1 done", "Its rewards are yours to take."},
                 {2, false, 150, "Chapter 3", "150 more season points open it."},
                 {29, true, 0, "Season complete", "Every chapter of the season is open."},
                 {29, false, 40, "The last chapter", "40 more season points open it."}};
    for (const auto& [id, unlocked, missing, title, text] : cases) {
        const auto [shownTitle, shownText] = NodeItemView::NumberTooltip(id, 30, unlocked, missing);
        EXPECT_EQ(shownTitle, title) << id;
        EXPECT_EQ(shownText, text) << id;
    }
}

}  // namespace
}  // namespace game
