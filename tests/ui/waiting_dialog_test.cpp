// A dialog that hangs gives way, after a moment, to a message with a resume button; resuming
// takes the run on to its next stage.
#include "ui/dialogs/waiting_dialog.h"
#include "account/account.h"
#include "engine/gui/text.h"
#include "flow/flow_fixture.h"
#include "flow/manager/game_manager.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "flow/startup/game_constants.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/generic_dialog.h"

#include <gtest/gtest.h>

#include <memory>

namespace game {
namespace {

class WaitingDialogTest : public test::FlowTest {};

TEST_F(WaitingDialogTest, AHangingDialogGivesWayToAResumeMessageAndResumingGoesOn) {
    auto run = WarpedRun(1);
    auto manager = EnterGameplay(run);
    ASSERT_TRUE(manager);
    run->FinishStage();  // the stage is over; a dialog on the way out hangs
    auto stuck = DialogManager::ShowMessage("Store", "Waiting for the store", false);
    ASSERT_TRUE(stuck);
    manager->StartRoutine(WaitingDialogRoutine(manager, stuck));
    Step(80);
    EXPECT_TRUE(stuck && stuck->IsShowingOrShown()) << "a moment's patience first";
    Step(30);
    EXPECT_FALSE(stuck && stuck->IsShowingOrShown());
    auto& stack = DialogManager::Instance().Stack();
    ASSERT_FALSE(stack.empty());
    auto message = stack.back();
    ASSERT_TRUE(message && message->messageText && message->yesText);
    EXPECT_EQ(message->messageText->text, "Just a moment…");
    EXPECT_EQ(message->yesText->text, "Resume");
    Step(30);
    EXPECT_FALSE(manager->IsSwitchingScenes) << "it waits for the player";

    message->Close(true);
    Step(90);
    EXPECT_EQ(run->Stage, 2) << "resuming went on to the next stage";
}

}  // namespace
}  // namespace game
