// Choosing the world and difficulty of the next run: the difficulty selector, the world cards and
// the world picker of the home base's exit.
#include "account/account.h"
#include "account/storage/saved_game.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "engine/gui/graphic.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/gui/widgets.h"
#include "engine/scene/node.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "flow/session/session_tracker.h"
#include "frontend/front_end_fixture.h"
#include "frontend/world_choice/difficulty_selector.h"
#include "frontend/world_choice/world_choice_controller.h"
#include "frontend/world_choice/world_picker_dialog.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Unlike the tests that load finished templates, this fixture builds selectors and cards by hand
// with just the parts they need, so a test can leave one out.
class WorldChoiceTest : public test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // The selector keeps state in statics, which outlive a fixture. Without the reset a choice
        // made in one test would carry over into the next.
        DifficultySelector::ResetStatics();
    }
    engine::Ref<DifficultySelector> Selector() {
        auto node = app->ActiveScene().CreateNode("selector");
        // The node stays inactive until the buttons and the label are in place, so the selector
        // first becomes active with all three fields set.
        node->SetActive(false);
        auto selector = node->AddComponent<DifficultySelector>();
        selector->leftButton = engine::MakeBox(node, "left")->AddComponent<engine::Button>();
        selector->rightButton = engine::MakeBox(node, "right")->AddComponent<engine::Button>();
        selector->valueLabel = engine::MakeBox(node, "label")->AddComponent<engine::UiText>();
        node->SetActive(true);
        return selector;
    }
    engine::Ref<WorldChoiceController> Card(bool withDescription) {
        auto node = app->ActiveScene().CreateNode("card");
        node->SetActive(false);
        auto card = node->AddComponent<WorldChoiceController>();
        card->worldName = node->AddChild("name")->AddComponent<engine::UiText>();
        card->worldImage = node->AddChild("image")->AddComponent<engine::UiImage>();
        // Without this the field stays null, which is the case a card has to survive when it is
        // set on a locked world.
        if (withDescription)
            card->worldDescription = node->AddChild("description")->AddComponent<engine::UiText>();
        card->chainLock = node->AddChild("chain");
        node->SetActive(true);
        return card;
    }
    const WorldDescriptor& World(int index) { return *DataManager::Instance().ProgressionWorlds()[index]; }
};

TEST_F(WorldChoiceTest, ASelectorKeepsAStoredDifficultyWithinTheLevels) {
    auto first = Selector();
    EXPECT_EQ(first->CurrentID(), 0) << "a new account's latest unlocked difficulty";
    // The stored number is past the last level and must be pulled back to it: with three levels, 5
    // is read as 2.
    UserData::SetInt("account.difficulty", 5);
    // A new selector is needed because the stored difficulty is taken up when a selector comes to
    // life, not while one is running.
    auto later = Selector();
    EXPECT_EQ(later->CurrentID(), DifficultyScaling::LevelCount - 1);
    EXPECT_EQ(&later->Selected(), DifficultyScaling::Levels().back());
    EXPECT_FALSE(later->rightButton->interactable);
    EXPECT_TRUE(later->leftButton->interactable);
    // Calling the handler directly goes round the disabled button, so the handler has to respect
    // the upper end by itself.
    later->OnHigher();
    EXPECT_EQ(later->CurrentID(), DifficultyScaling::LevelCount - 1);
    later->OnLower();
    EXPECT_TRUE(later->IsAnimating());
    // This second call comes while the first step still slides. With three levels the selector
    // goes from 2 to 1 and not to 0, and 1 is also what gets stored.
    later->OnLower();
    Seconds(1);
    EXPECT_EQ(later->CurrentID(), DifficultyScaling::LevelCount - 2) << "a step during the slide is ignored";
    EXPECT_EQ(UserData::GetInt("account.difficulty", -1), DifficultyScaling::LevelCount - 2);
}

TEST_F(WorldChoiceTest, ALockedCardFadesUnderItsChainAndWritesADescriptionOnlyWhereItHasOne) {
    UserData::SetInt("account.difficulty", 5);
    for (bool withDescription : {false, true}) {
        // In the first pass the card has no description label, so Set must skip the text and still
        // do the fade and the chain.
        auto card = Card(withDescription);
        card->Set({}, World(1), false);
        EXPECT_EQ(card->DifficultyId(), DifficultyScaling::LevelCount - 1);
        EXPECT_FALSE(card->Unlocked());
        // The fourth colour component is the opacity, so a locked world's picture is drawn half
        // transparent.
        EXPECT_FLOAT_EQ(card->worldImage->color.w, 0.5f);
        EXPECT_TRUE(card->chainLock->ActiveSelf());
        if (withDescription)
            EXPECT_EQ(card->worldDescription->text, LocMan::Get("WORLD_DIFFICULTY_LOCKED_DESCRIPTION"));
        // The same card is set a second time, so the text of the world before must be replaced and
        // not kept.
        card->Set({}, World(0), false);
        if (withDescription) EXPECT_EQ(card->worldDescription->text, LocMan::Get("WORLD_LOCKED_DESCRIPTION"));
    }
}

// Adds the real picker dialog to the fixture above and keeps its reset of the selector's statics,
// so the picker too starts without an earlier test's choice.
class WorldPickerTest : public WorldChoiceTest {
protected:
    engine::Ref<WorldPickerDialog> Open() {
        auto dialog = DialogManager::ShowDialog(*engine::Content::LoadTemplate("ui/frontend/world_picker"),
                                                "", "", false, {}, {}, {})
                          .As<WorldPickerDialog>();
        Seconds(0.5);
        return dialog;
    }
};

TEST_F(WorldPickerTest, TheSwitchButtonsStepThroughTheWorldsAndHideAtTheEnds) {
    auto picker = Open();
    ASSERT_TRUE(picker);
    EXPECT_EQ(picker->CurrentWorldIndex(), 0);
    EXPECT_FALSE(picker->SwitchButtons[0]->GetNode()->ActiveSelf());
    EXPECT_TRUE(picker->SwitchButtons[1]->GetNode()->ActiveSelf());
    // The node names carry the step of each button: index 0 goes back by one world, index 1 goes
    // forward by one.
    EXPECT_EQ(picker->SwitchButtons[0]->GetNode()->name, "-1");
    EXPECT_EQ(picker->SwitchButtons[1]->GetNode()->name, "1");
    EXPECT_EQ(picker->PlayButton->text, "10");
    EXPECT_EQ(picker->legendaryStartPriceView->text, "10");
    Tap(picker->SwitchButtons[1]->GetNode());
    EXPECT_EQ(picker->CurrentWorldIndex(), 1);
    EXPECT_EQ(picker->worldName->text, "???") << "the second world is locked for a new player";
    EXPECT_TRUE(picker->LockItems[0]->ActiveSelf());
    // ActiveInHierarchy also looks at the parents, so it does not matter whether a start item is
    // hidden itself or through the group it sits in.
    for (const auto& start : picker->unLockItems)
        EXPECT_FALSE(start->ActiveInHierarchy()) << start->name << ": a locked world cannot be started";
    picker->OnNext();
    EXPECT_EQ(picker->CurrentWorldIndex(), 1) << "a switch waits for the last world's picture to fade in";
    const int last = DataManager::Instance().ProgressionWorlds().Count() - 1;
    // The picker stands on world 1, so it needs last - 1 steps and gets four more. With last at 4
    // that is seven calls for three steps, and the surplus ones must leave it on the last world.
    for (int i = 0; i < last + 3; ++i) {
        // The wait comes before the call, so that the picture has faded in and the switch is not
        // ignored.
        Seconds(0.2);
        picker->OnNext();
    }
    EXPECT_EQ(picker->CurrentWorldIndex(), last);
    EXPECT_FALSE(picker->SwitchButtons[1]->GetNode()->ActiveSelf());
}

TEST_F(WorldPickerTest, TheLegendaryStartWithTooFewGemsKeepsThem) {
    auto picker = Open();
    // The legendary start costs 10, so 9 gems are one too few, the closest case that has to be
    // refused.
    Account::MyAccount().Wallet->UpdateAmount(MoneyAmount(9, Currency::Gem()), false);
    picker->OnLegendaryStart();
    EXPECT_EQ((*Account::MyAccount().Wallet)[Currency::Gem()], 9);
    EXPECT_NE(TopDialog(), picker) << "the message about the gems is on top";
}

TEST_F(WorldPickerTest, OnAWarpCheckpointThePickerStillSetsItsPricesAndButtons) {
    // A living saved run of an experimental warp world, on its checkpoint at stage 3.
    auto warp = DataManager::Instance().AllWorlds().At("realistic-warped");
    // The world is changed in the shared data itself, not in a copy, so the run and the picker
    // both meet the checkpoint.
    warp->WarpExperimental = true;
    WorldDescriptor::WorldSwitchPoint point;
    point.StageID = 3;
    point.Checkpoint = true;
    warp->WarpCheckpoints = {point};
    warp->SubworldTags = {"graveyard"};
    PlaySession run(warp->Tag, DifficultyScaling::Normal(), 100, false, 7, Account::MyAccount(), nullptr,
                    false, "frag-grenade");
    run.Stage = point.StageID;
    run.RememberedHealth = 50;
    auto tracker = SessionTracker::Start(run);
    // With the checkpoint at stage 3 this stores 1, one less than stage 2, which comes right
    // before the checkpoint.
    tracker->LastCompletedStage = point.StageID - 2;  // the last advanced stage is the one before
    // The save has to be written before the picker opens, since the picker learns of the
    // checkpoint from the saved run and not from the objects here.
    SavedGame::SaveRun(run, tracker.get());
    auto picker = Open();
    ASSERT_TRUE(picker->CheckpointExists());
    EXPECT_EQ(picker->PlayButton->text, "10");
    EXPECT_EQ(picker->legendaryStartPriceView->text, "10");
    // The check follows whichever world the picker opened on: the back button is hidden on world 0
    // and shown on the others.
    EXPECT_EQ(picker->SwitchButtons[0]->GetNode()->ActiveSelf(), picker->CurrentWorldIndex() != 0);
}

}  // namespace
}  // namespace game
