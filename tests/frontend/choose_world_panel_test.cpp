// The home screens' world choice: one card per progression world in a row that opens on the
// chosen world, a tapped card chosen for the next run, the first visit's bubble, the new world's
// badge, and a fling that snaps to a card.
#include "frontend/world_choice/choose_world_panel.h"

#include "account/account.h"
#include "account/progress/user_history.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "flow/session/difficulty_scaling.h"
#include "frontend/front_end_fixture.h"
#include "frontend/main_panel.h"
#include "frontend/world_choice/difficulty_selector.h"
#include "ui/dynamic_ui.h"
#include "ui/panels/tab_switcher.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Drives the world choice by calling its methods directly on a freshly built home base while the
// fixture steps the clock. The setup fetches the main panel and the choice through the tab
// switcher, and Open switches to the choice before a test reads its cards. A choice travels from a
// card to the main panel and into UserData, so the tests check both ends. Expected worlds come
// from DataManager, which keeps the tests independent of the world list's exact length.
class ChooseWorldPanelTest : public test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // Static state outlives a test's scene, so it is cleared before the template builds a new
        // panel that could pick up an earlier test's values.
        MainPanel::ResetStatics();
        Instantiate("ui/frontend/home_base");
        Frames(3);
        main = TabSwitcher::GetPanel<MainPanel>();
        choice = TabSwitcher::Instance()->Switcher()->GetPanel<ChooseWorldPanel>();
        ASSERT_TRUE(main && choice);
        Seconds(1);
    }
    // The assertions need a void function, and a failed one leaves this helper alone, not the
    // calling test. The active panel is checked after a second, when the switch has had time to
    // finish.
    void Open() {
        ASSERT_TRUE(TabSwitcher::Switch<ChooseWorldPanel>());
        Seconds(1);
        ASSERT_EQ(TabSwitcher::Instance()->Switcher()->ActivePanel(), choice);
    }
    const HashList<std::shared_ptr<WorldDescriptor>>& Worlds() const {
        return DataManager::Instance().ProgressionWorlds();
    }
    // Counts exact matches under the active scene's roots. A label below an inactive parent does
    // not count, and an expected 1 also rules out a duplicate.
    int OnScreen(const std::string& text) const {
        int found = 0;
        const engine::Scene& scene = app->ActiveScene();
        for (std::size_t i = 0; i < scene.RootCount(); ++i)
            for (const auto& label : scene.Root(i)->GetComponentsInChildren<engine::UiText>())
                if (label->text == text && label->GetNode()->ActiveInHierarchy()) ++found;
        return found;
    }
    engine::Ref<MainPanel> main;
    engine::Ref<ChooseWorldPanel> choice;
};

TEST_F(ChooseWorldPanelTest, ItOpensOnTheChosenWorldAndATappedCardBecomesTheNextRunsWorld) {
    // World 1 is chosen before opening because its scroll position is not 0: a row that never
    // scrolled would fail the check below.
    main->SetWorld(DifficultyScaling::Normal(), *Worlds()[1]);
    Open();
    ASSERT_EQ(choice->Cards().size(), static_cast<std::size_t>(Worlds().Count()));
    for (int i = 0; i < Worlds().Count(); ++i)
        EXPECT_EQ(choice->Cards()[i]->MyItem(), Worlds()[i].get());
    EXPECT_NEAR(choice->scrollRect->NormalizedPosition().x, choice->WorldScrollNormalizedPosition(1), 0.02f);
    EXPECT_GT(choice->WorldScrollNormalizedPosition(1), 0);
    EXPECT_FLOAT_EQ(choice->WorldScrollNormalizedPosition(Worlds().Count() - 1), 1);
    EXPECT_EQ(OnScreen(LocMan::Get("CHOOSE_WORLD_TAP_TO_SELECT_TOOLTIP_TEXT")), 1) << "the first visit asks";
    EXPECT_TRUE(Account::MyAccount().UserHistory->ChooseWorldVisitedForTheFirstTime);

    choice->Cards()[0]->OnWorldChange();
    Seconds(1);
    EXPECT_EQ(TabSwitcher::Instance()->Switcher()->ActivePanel(), main);
    EXPECT_EQ(main->ChosenWorld(), Worlds()[0].get());
    EXPECT_EQ(UserData::GetString("account.worldTag", ""), Worlds()[0]->Tag);

    // A locked card refuses the tap; a later visit keeps the same cards.
    Open();
    // The same count after a second opening shows that the cards were not built twice.
    EXPECT_EQ(choice->Cards().size(), static_cast<std::size_t>(Worlds().Count()));
    EXPECT_NEAR(choice->scrollRect->NormalizedPosition().x, 0, 0.02f);
    ASSERT_FALSE(choice->Cards()[2]->Unlocked());
    choice->Cards()[2]->OnWorldChange();
    Seconds(1);
    EXPECT_EQ(TabSwitcher::Instance()->Switcher()->ActivePanel(), choice);
}

TEST_F(ChooseWorldPanelTest, ANewWorldsBadgeShowsWhenTheCardsAreBuiltOrAtOnce) {
    // No cards have been built yet, so the panel has to remember the index until Open. The later
    // call for world 3 finds the cards in place and must show its badge without a reopening.
    choice->HighlightNewWorld(2);
    Open();
    ASSERT_FALSE(choice->Cards()[2]->Unlocked());
    EXPECT_TRUE(choice->Cards()[2]->newWorldNotification->IsShowingOrShown());
    EXPECT_FALSE(choice->Cards()[3]->newWorldNotification->IsShowingOrShown());
    choice->HighlightNewWorld(3);
    Seconds(0.5);
    EXPECT_TRUE(choice->Cards()[3]->newWorldNotification->IsShowingOrShown());
}

TEST_F(ChooseWorldPanelTest, ItsDifficultyStepsUpAndDownAndTheCardsFollowIt) {
    Open();
    ASSERT_TRUE(choice->difficultySelector) << "the choice shows no difficulty";
    auto& selector = *choice->difficultySelector;
    EXPECT_EQ(selector.Selected().ID, 0);
    EXPECT_EQ(OnScreen(LocMan::Get("DIFFICULTY_0")), 1);
    ASSERT_TRUE(choice->Cards()[0]->Unlocked());

    // A fresh account has not opened the next level: its first world is locked there.
    selector.OnHigher();
    Seconds(1);
    EXPECT_EQ(selector.Selected().ID, 1);
    // The default of -1 is no valid level, so a key that was never written cannot pass for a
    // stored one.
    EXPECT_EQ(UserData::GetInt("account.difficulty", -1), 1);
    EXPECT_EQ(OnScreen(LocMan::Get("DIFFICULTY_1")), 1);
    EXPECT_FALSE(choice->Cards()[0]->Unlocked());

    selector.OnLower();
    Seconds(1);
    EXPECT_EQ(selector.Selected().ID, 0);
    EXPECT_TRUE(choice->Cards()[0]->Unlocked());
    choice->Cards()[0]->OnWorldChange();
    Seconds(1);
    EXPECT_EQ(main->ChosenWorld(), Worlds()[0].get());
    EXPECT_EQ(UserData::GetInt("account.difficulty", -1), 0);
}

TEST_F(ChooseWorldPanelTest, AFlingThatEndsBetweenTwoCardsSettlesOnTheNearerOne) {
    Open();
    // The position of card 1 is the width of one slot in normalized units, so a start of 1.3 lies
    // three tenths of the way from card 1 to card 2.
    const float slot = choice->WorldScrollNormalizedPosition(1);
    struct Case {
        float start;
        float velocity;
        // A negative velocity moves towards higher cards. From 1.3 the row settles on card 1 at
        // rest or at -600, but -2400 carries it to card 2; from 1.7 it rests on card 2, while 2400
        // brings it back to 1. Nearness is thus judged where the fling ends, not where it starts.
        int card;
    } cases[] = {{1.3f, 0, 1}, {1.7f, 0, 2}, {1.3f, -600, 1}, {1.3f, -2400, 2}, {1.7f, 2400, 1}};
    for (const Case& c : cases) {
        choice->scrollRect->SetNormalizedPosition({slot * c.start, 0});
        choice->scrollRect->velocity = {c.velocity, 0};
        Seconds(3);
        EXPECT_NEAR(choice->scrollRect->NormalizedPosition().x, slot * static_cast<float>(c.card),
                    slot * 0.05f)
            << "from " << c.start << " slots at " << c.velocity;
    }
}

}  // namespace
}  // namespace game
