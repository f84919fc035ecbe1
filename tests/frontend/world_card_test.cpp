// A world's card as the content makes it: the strip of what a clear pays and the keys a run can
// drop, the chain that breaks when the world opens, and the bubbles over its picture.
#include "account/account.h"
#include "account/progress/user_events.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/gift_item.h"
#include "core/data/special_events.h"
#include "core/data/worlds.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/gui/widgets.h"
#include "engine/scene/node.h"
#include "flow/session/difficulty_scaling.h"
#include "frontend/front_end_fixture.h"
#include "frontend/world_choice/world_choice_controller.h"
#include "ui/dynamic_ui.h"
#include "ui/money/amount_views.h"
#include "ui/tooltips/tooltips.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// The cards come from the real template, so these tests also cover the wiring of its fields. They
// differ mainly in the stored difficulty and in the world handed to Set.
class WorldCardTest : public test::FrontEndTest {
protected:
    engine::Ref<WorldChoiceController> Card() {
        // The canvas is made on the first call and then reused, so the cards of one test stay on
        // screen together. A text count therefore covers the earlier cards too.
        if (!screen) screen = engine::MakeScreenCanvas(app->ActiveScene(), "Cards", 10)->Find("safe");
        auto node = engine::Instantiate(*engine::Content::LoadTemplate("ui/frontend/world_card"), screen);
        return node->GetComponent<WorldChoiceController>();
    }
    // A null node counts as hidden. ActiveSelf reads only the node's own switch, so a part under a
    // hidden parent can still count as shown; some checks below ask for the parent for that
    // reason.
    static bool Shown(const engine::Ref<engine::Node>& node) { return node && node->ActiveSelf(); }
    /// How many texts on screen read exactly so.
    int OnScreen(const std::string& text) const {
        // The whole scene is searched, not just the card, because a bubble need not be a child of
        // the card that opened it. Labels with equal text add up.
        int found = 0;
        const engine::Scene& scene = app->ActiveScene();
        for (std::size_t i = 0; i < scene.RootCount(); ++i)
            for (const auto& label : scene.Root(i)->GetComponentsInChildren<engine::UiText>())
                if (label->text == text) ++found;
        return found;
    }
    engine::Ref<engine::Node> screen;
};

TEST_F(WorldCardTest, TheStripShowsTheRewardOnTheChosenDifficultyAndTheKeysARunCanDrop) {
    const WorldDescriptor& first = *DataManager::Instance().ProgressionWorlds()[0];
    const int keys = WorldIndex::GetMaxChestReward(first, Account::MyAccount().OnboardingVariant());
    ASSERT_GT(first.CompletionBaseReward.Amount(), 0);
    ASSERT_GE(keys, 1) << "the first world drops chest keys";
    // The copy differs from the first world only in its zero reward and keeps the currency, so any
    // difference between the two strips comes from the amount.
    WorldDescriptor unpaid = first;
    unpaid.CompletionBaseReward = MoneyAmount(0, first.CompletionBaseReward.GetCurrency());
    struct Case {
        const WorldDescriptor* world;
        bool reward;
    };
    for (const Case& c : {Case{&first, true}, Case{&unpaid, false}}) {
        auto card = Card();
        card->Set({}, *c.world, false);
        ASSERT_TRUE(card->Unlocked());
        EXPECT_TRUE(Shown(card->costsContainer));
        EXPECT_TRUE(Shown(card->rewardsObj));
        EXPECT_FALSE(Shown(card->costsArrow));
        EXPECT_FALSE(Shown(card->costView->GetNode()->Parent())) << "a reward strip has no price";
        // The reward view's parent is what gets switched, so a zero reward hides the whole entry
        // while the strip and its keys stay.
        EXPECT_EQ(Shown(card->rewardView->GetNode()->Parent()), c.reward);
        // The expected sum is taken for the lowest difficulty, the one a new account stands on,
        // and not from the raw base reward.
        if (c.reward)
            EXPECT_EQ(card->rewardView->Amount()->Amount(),
                      WorldIndex::GetBaseRewardFor(first, DifficultyScaling::Levels()[0]->Gem).Amount());
        ASSERT_TRUE(Shown(card->keysView->GetNode()));
        ASSERT_TRUE(card->keysView->Gift());
        EXPECT_EQ(card->keysView->Gift()->GiftType, GiftItem::Type::MetaChest);
        EXPECT_EQ(card->keysView->Gift()->TagData, "Common|");
        EXPECT_EQ(card->keysView->Gift()->Quantity, keys);
    }
    // A locked world shows no strip at all.
    UserData::SetInt("account.difficulty", DifficultyScaling::LevelCount - 1);
    // The stored difficulty is now the last level. The same world that was open at the lowest one
    // is locked there, so only the difficulty makes the change.
    auto locked = Card();
    locked->Set({}, first, false);
    ASSERT_FALSE(locked->Unlocked());
    EXPECT_FALSE(Shown(locked->costsContainer));
}

TEST_F(WorldCardTest, AnOpeningWorldBreaksItsChainInAFlareAndAsksToBePicked) {
    const WorldDescriptor& first = *DataManager::Instance().ProgressionWorlds()[0];
    auto card = Card();
    // The last argument draws the chain even though this account may play the world; without it
    // there would be nothing to break.
    card->Set({}, first, true);
    ASSERT_TRUE(Shown(card->chainLock)) << "the picker shows the chain until the world opens";
    card->AnimateUnlock();
    // The three waits add up: the flare is looked for at 0.1 seconds, at 0.3 and at 1.6, which is
    // before it starts, while it shows and after the whole animation has ended.
    Seconds(0.1);
    EXPECT_FALSE(card->unlockFlare->IsShowingOrShown()) << "the chain holds a moment first";
    Seconds(0.2);
    EXPECT_TRUE(card->unlockFlare->IsShowingOrShown());
    EXPECT_TRUE(card->IsAnimatingUnlock());
    Seconds(1.3);
    EXPECT_FALSE(card->IsAnimatingUnlock());
    EXPECT_FALSE(Shown(card->chainLock));
    EXPECT_FALSE(card->unlockFlare->IsShowingOrShown());
    EXPECT_EQ(OnScreen(LocMan::Get("SELECT_WORLD_TOOLTIP_TEXT")), 1);
}

TEST_F(WorldCardTest, OnlyAPlayableCardShowsItsDescriptionOverThePicture) {
    const WorldDescriptor& first = *DataManager::Instance().ProgressionWorlds()[0];
    UserData::SetInt("account.difficulty", DifficultyScaling::LevelCount - 1);
    auto locked = Card();
    locked->Set({}, first, false);
    locked->OnShowDescriptionTooltip();
    Seconds(0.5);
    // The card's own label accounts for the 1; a bubble with the same text would make it 2.
    EXPECT_EQ(OnScreen(locked->worldDescription->text), 1) << "only the card itself says it is locked";
    UserData::SetInt("account.difficulty", 0);
    // The locked card is still on screen, but its line is a different text and adds nothing to the
    // count of the open card's description.
    auto open = Card();
    open->Set({}, first, false);
    open->OnShowDescriptionTooltip();
    Seconds(0.5);
    EXPECT_EQ(OnScreen(open->worldDescription->text), 2) << "the card's own line and the bubble";
}

TEST_F(WorldCardTest, AnEventRunningInTheWorldShowsItsBadgeWhichNamesIt) {
    const WorldDescriptor& first = *DataManager::Instance().ProgressionWorlds()[0];
    const WorldDescriptor& second = *DataManager::Instance().ProgressionWorlds()[1];
    auto fog = std::make_shared<SpecialEventTemplate>();
    fog->Tag = "card-fog";
    fog->Name = "Fog Night";
    fog->Description = "Zombies come out of the fog.";
    // The event instances below name their template only by its tag, so the template goes into the
    // index before the account's events are built.
    DataManager::Instance().EventIndex().Add(fog);
    const auto now = engine::DateTime::UtcNow();
    Json events = Json::array();
    // One event began yesterday and ends tomorrow in the first world, the other begins tomorrow in
    // the second. Each world has an event of its own, so the second card stays without a badge
    // because of the time and not for want of an event.
    events.push_back(SpecialEventInstance("card-fog", now.AddDays(-1), now.AddDays(1), {first.Tag}).ToJson());
    events.push_back(SpecialEventInstance("card-fog", now.AddDays(1), now.AddDays(2), {second.Tag}).ToJson());
    Account::MyAccount().UserEvents = UserEventCollection::FromJson(Json{{"userEvents", events}});

    auto quiet = Card();
    quiet->Set({}, second, false);
    EXPECT_FALSE(Shown(quiet->specialEventObject)) << "its event has not begun";
    auto card = Card();
    card->Set({}, first, false);
    ASSERT_TRUE(Shown(card->specialEventObject));
    // The badge itself carries no name to count; the click opens the bubble with the template's
    // name and description, each found once.
    card->eventTooltip->OnClick();
    Seconds(0.5);
    EXPECT_EQ(OnScreen("Fog Night"), 1);
    EXPECT_EQ(OnScreen("Zombies come out of the fog."), 1);
}

}  // namespace
}  // namespace game
