// The chest opening's animation: each chest comes in, warms up when it is a rich one, and lets
// its cards out one by one, the relay knowing each card's place for its sound.
#include "account/account.h"
#include "account/gifts/meta_chest.h"
#include "account/user_account.h"
#include "engine/animation/animator.h"
#include "engine/content/content.h"
#include "engine/scene/node.h"
#include "frontend/chests/chest_open_animation_event.h"
#include "frontend/chests/chest_open_panel.h"
#include "frontend/chests/loot_card.h"
#include "frontend/front_end_fixture.h"
#include "frontend/main_panel.h"
#include "services/analytics.h"
#include "ui/panels/tab_switcher.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class ChestOpening : public test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        MainPanel::ResetStatics();
        base = Instantiate("ui/frontend/home_base");
        Seconds(1);
        AnalyticsManager::Clear();
    }
    engine::Ref<engine::Node> base;
};

// A rare chest of three cards, then an epic one: each comes in and rests shut, the first tap lets
// the lid go and each later one lets the next card out of the open chest, the relay knowing the
// first and the last card; the epic chest warms up before it rests, and each emptied chest is
// reported once with what it held.
TEST_F(ChestOpening, EachChestComesInLetsItsCardsOutAndIsReportedWhenEmptied) {
    UserAccount& account = Account::MyAccount();
    const MetaChest rare = ChestOf(MetaChest::ChestType::Rare, 3);
    const MetaChest epic = ChestOf(MetaChest::ChestType::Epic, 1);
    account.ChestInbox.push_back(rare.ToJson());
    account.ChestInbox.push_back(epic.ToJson());
    auto panel = TabSwitcher::GetPanel<ChestOpenPanel>();
    ASSERT_TRUE(panel);
    panel->ChestsToOpen = {rare, epic};
    ASSERT_TRUE(TabSwitcher::Switch<ChestOpenPanel>());
    Seconds(2);
    const auto animator = panel->ChestAnimator;
    const auto relay = panel->AnimationEventTrigger;
    ASSERT_TRUE(animator && relay);
    const auto state = [&] { return std::string(animator->CurrentState(0).name); };
    EXPECT_EQ(state(), "Closed");
    EXPECT_EQ(animator->GetInteger("ChestKind"), 1);

    const struct {
        bool first, last;
    } cards[] = {{true, false}, {false, false}, {false, true}};
    for (std::size_t i = 0; i < std::size(cards); ++i) {
        panel->OnClickChestArea();
        EXPECT_TRUE(animator->GetBool("Open")) << "card " << i;
        EXPECT_EQ(relay->IsFirstCard, cards[i].first) << "card " << i;
        EXPECT_EQ(relay->IsLastCard, cards[i].last) << "card " << i;
        Seconds(1);
        ASSERT_TRUE(panel->InstantiatedPrefab) << "card " << i;
        EXPECT_TRUE(panel->InstantiatedPrefab->GetNode()->ActiveSelf()) << "the lid let card " << i << " out";
        EXPECT_TRUE(panel->InstantiatedPrefab->Revealed()) << "card " << i;
        EXPECT_FALSE(panel->IsChestOpening) << "card " << i;
        EXPECT_EQ(state(), "Opened") << "card " << i;
    }
    EXPECT_TRUE(Reports("chest_open").empty()) << "a chest is reported once it is emptied";

    panel->OnClickChestArea();
    EXPECT_FALSE(animator->GetBool("Open")) << "the next chest comes in shut";
    EXPECT_EQ(animator->GetInteger("ChestKind"), 2);
    Seconds(0.2);
    EXPECT_EQ(state(), "Hide");
    Seconds(1.35);
    EXPECT_EQ(state(), "WarmUp") << "an epic chest warms up";
    Seconds(1);
    EXPECT_EQ(state(), "Closed");
    auto opened = Reports("chest_open");
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0]["chest"], "Rare");
    EXPECT_EQ(opened[0]["items"], 3);

    panel->OnClickChestArea();
    Seconds(1);
    EXPECT_TRUE(relay->IsFirstCard && relay->IsLastCard);
    panel->OnClickChestArea();
    Seconds(1);
    EXPECT_TRUE(panel->ShowsRecap());
    opened = Reports("chest_open");
    ASSERT_EQ(opened.size(), 2u);
    EXPECT_EQ(opened[1]["chest"], "Epic");
}

// Taps during a reveal hurry the chest along, to one and a half times its pace at most.
TEST_F(ChestOpening, TapsDuringARevealHurryTheChestToOneAndAHalf) {
    const MetaChest chest = ChestOf(MetaChest::ChestType::Common, 2);
    Account::MyAccount().ChestInbox.push_back(chest.ToJson());
    auto panel = TabSwitcher::GetPanel<ChestOpenPanel>();
    panel->ChestsToOpen = {chest};
    ASSERT_TRUE(TabSwitcher::Switch<ChestOpenPanel>());
    Seconds(2);
    panel->OnClickChestArea();
    for (int i = 0; i < 8; ++i)
        panel->OnClickChestArea();
    EXPECT_FLOAT_EQ(panel->ChestAnimator->speed, 1.5f);
    Seconds(1);
    EXPECT_TRUE(panel->InstantiatedPrefab && panel->InstantiatedPrefab->Revealed());
    panel->OnClickChestArea();
    EXPECT_FLOAT_EQ(panel->ChestAnimator->speed, 1.5f) << "the chest keeps its pace";
    EXPECT_EQ(panel->Items, 1);
}

}  // namespace
}  // namespace game
