// The pause menu in a run: the perks taken so far on plates of their own colour, in the order they
// apply, and the way out of the run, which the introduction does not offer.
#include "frontend/game_menu.h"

#include "core/data/data_manager.h"
#include "core/data/perks.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/node.h"
#include "presentation/hud_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

// Opens a fresh copy of the pause menu over a run that the test has prepared. The run's world and
// perks have to be set before OpenMenu, because the menu takes them up when shown; Find then
// resolves paths inside the copy opened last.
class GameMenuTest : public test::HudTest {
protected:
    engine::Ref<GameMenu> OpenMenu() {
        auto root = Copy("ui/frontend/game_menu");
        Step();
        // Find works from this node, so it can be used only after OpenMenu, and a second OpenMenu
        // redirects it to the new copy.
        menuRoot = root;
        auto menu = root->GetComponent<GameMenu>();
        menu->Show();
        // Lets the menu finish opening before positions and active states are read.
        Step(30);
        return menu;
    }
    engine::Ref<engine::Node> Find(const std::string& path) { return menuRoot->Find(path); }
    engine::Ref<engine::Node> menuRoot;
};

TEST_F(GameMenuTest, PerkBadgesShowEachPerkOnAPlateOfItsOwnColour) {
    Run("realistic-warped", 2).ActivePerks = {"regen_1", "regen_2"};
    OpenMenu();
    auto row = Find("menu/card/perks/row");
    ASSERT_EQ(row->ChildCount(), 2u);
    EXPECT_TRUE(Find("menu/card/perks")->ActiveSelf());
    const auto& perk = *DataManager::Instance().Perks().GetPerk("regen_1");
    // If the perk had its rarity's colour, a plate coloured by rarity would pass as well.
    ASSERT_NE(perk.color, PerkRarityUtils::GetColor(perk.rarity))
        << "the check needs a perk coloured its own way";
    // A badge has its plate as first child and its icon as second.
    auto plate = row->Child(0)->Child(0)->GetComponent<engine::UiImage>();
    auto icon = row->Child(0)->Child(1)->GetComponent<engine::UiImage>();
    EXPECT_EQ(plate->color, perk.color);
    EXPECT_EQ(icon->icon, perk.icon);
}

TEST_F(GameMenuTest, WithoutPerksTheSwitchesMoveUpIntoThePerksPlaceAndComeBackWithThem) {
    // Kept as a reference, so that the perks added later reach the same run and the same menu
    // shows them on its next Show.
    auto& run = Run("realistic-warped", 2);
    auto menu = OpenMenu();
    auto settings = Find("menu/card/settings")->GetComponent<engine::RectTransform>();
    // Read from the menu because the switches themselves have already moved up by now.
    const glm::vec2 laidOut = menu->SettingsPosDefault;
    const glm::vec2 perksPlace =
        Find("menu/card/perks")->GetComponent<engine::RectTransform>()->anchoredPosition;
    ASSERT_NE(laidOut, perksPlace);
    EXPECT_EQ(settings->anchoredPosition, perksPlace);
    menu->Hide();
    Step(30);
    run.ActivePerks = {"regen_1"};
    menu->Show();
    Step(30);
    EXPECT_EQ(settings->anchoredPosition, laidOut);
}

TEST_F(GameMenuTest, TheWayOutOfARunShowsOutsideTheIntroductionOnly) {
    struct Case {
        const char* world;
        bool quit;
    };
    for (const Case& c : {Case{"realistic-warped", true}, Case{"realistic_intro", false}}) {
        SCOPED_TRACE(c.world);
        Run(c.world, 0);
        auto menu = OpenMenu();
        EXPECT_EQ(Find("menu/card/quit")->ActiveSelf(), c.quit);
        EXPECT_FALSE(Find("menu/card/perks")->ActiveSelf()) << "a run without perks shows no perk row";
        menu->Hide();
        Step(30);
        // The copy has to go before the next world opens its own, and the step lets the removal
        // take effect.
        engine::Destroy(menuRoot);
        Step();
    }
}

TEST_F(GameMenuTest, TheCardEndsAMarginBelowTheLastThingItShows) {
    const struct {
        const char* world;
        std::vector<std::string> perks;
        // The lowest child still visible: quit in a normal run, settings in the introduction,
        // where quit is hidden.
        const char* last;
    } cases[] = {{"realistic-warped", {"regen_1"}, "quit"},
                 {"realistic-warped", {}, "quit"},
                 {"realistic_intro", {}, "settings"}};
    for (const auto& [world, perks, last] : cases) {
        SCOPED_TRACE(std::string(world) + " with " + std::to_string(perks.size()) + " perks");
        Run(world, 0).ActivePerks = perks;
        auto menu = OpenMenu();
        const auto card = Find("menu/card")->GetComponent<engine::RectTransform>();
        const auto shown = Find(std::string("menu/card/") + last)->GetComponent<engine::RectTransform>();
        // The card's children hang from its top: their positions count down from it.
        const float bottom = -shown->anchoredPosition.y + shown->pivot.y * shown->Size().y;
        // With y pointing up, pivot.y times the height is the distance from pivot to lower edge.
        // For example, y -600, pivot 0.5 and height 80 give a bottom of 640, so the card must be
        // 664 high.
        EXPECT_NEAR(card->Size().y - bottom, 24, 0.5f);
        const float settingsTop =
            -Find("menu/card/settings")->GetComponent<engine::RectTransform>()->anchoredPosition.y;
        // The perk row accounts for the difference of 140: without it the switches sit at 350
        // instead of 490.
        EXPECT_NEAR(settingsTop, perks.empty() ? 350 : 490, 0.5f) << "no gap where the perks would be";
        menu->Hide();
        Step(30);
        engine::Destroy(menuRoot);
        Step();
    }
}

}  // namespace
}  // namespace game
