// Dialogs stack over a shade and a blocker, answer through their callbacks and leave the stack
// once they have hidden.
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "ui/dialog_fixture.h"
#include "ui/dynamic_ui.h"

#include <gtest/gtest.h>

namespace {

using game::DialogManager;
using game::DialogResult;

// Looks at the whole hierarchy, so the blocker counts as on only if its parents are active too.
bool BlockerOn(const test::DialogFixture& fixture) {
    return fixture.manager->blocker->Owner().ActiveInHierarchy();
}

// Scaled time stands still here, so a shade that fades at all must be running on real time. It is
// partway after 0.2 seconds and full after 0.4, while the blocker works before the first frame has
// passed.
TEST(DialogManager, AMessageFadesTheShadeInOnRealTimeAndBlocksAtOnce) {
    test::DialogFixture fixture;
    engine::Time::SetScale(0);
    DialogManager::ShowMessage("Title", "Text");
    EXPECT_TRUE(BlockerOn(fixture));
    EXPECT_TRUE(DialogManager::AnyVisible());
    fixture.Seconds(0.2);
    EXPECT_GT(fixture.manager->ShadeAlpha(), 0.3f);
    EXPECT_LT(fixture.manager->ShadeAlpha(), DialogManager::ShadeOpacity);
    fixture.Seconds(0.2);
    EXPECT_FLOAT_EQ(fixture.manager->ShadeAlpha(), DialogManager::ShadeOpacity);
    EXPECT_FLOAT_EQ(fixture.manager->shade->color.w, DialogManager::ShadeOpacity);
    // A tap on what lies behind lands on the blocker.
    auto behind = engine::UiSystem::Get().Raycast({20, 20});
    EXPECT_EQ(behind, fixture.manager->blocker->GetNode());
}

TEST(DialogManager, ADismissableDialogClosedWithoutAnAnswerAnswersCloseAndLeaves) {
    test::DialogFixture fixture;
    test::Answers answers;
    auto dialog =
        DialogManager::ShowMessage("Title", "Text", true, {}, std::string("forward"), answers.Callback());
    // The reference turns empty once the dialog is gone. The pin keeps the object itself readable
    // for the last check.
    const engine::Pin<game::GenericDialog> pinned(dialog);
    // No answer was set, so the dismissable dialog reports Close to its callback during this call,
    // before it has finished hiding.
    EXPECT_TRUE(dialog->Close(false));
    ASSERT_EQ(answers.heard.size(), 1u);
    EXPECT_EQ(answers.heard[0].result, DialogResult::Close);
    EXPECT_EQ(*game::DialogValueAs<std::string>(answers.heard[0].forwardData), "forward");
    // Hiding, it stays on the stack but no longer blocks.
    fixture.Step();
    EXPECT_EQ(fixture.manager->Stack().size(), 1u);
    EXPECT_FALSE(BlockerOn(fixture));
    fixture.Seconds(0.3);
    EXPECT_FALSE(dialog);
    EXPECT_FALSE(DialogManager::AnyVisible());
    EXPECT_FALSE(BlockerOn(fixture));
    // Its answer is still there to read after it is gone.
    EXPECT_EQ(pinned->Result, DialogResult::Close);
}

TEST(DialogManager, ANonDismissableDialogClosesOnlyWithAnAnswerOrWhenForced) {
    test::DialogFixture fixture;
    // Each row gives the answer set, whether the close is forced, whether it succeeds and what the
    // callback hears. Only no answer without force is refused. Force without an answer is heard as
    // Close, while an answer already set is kept even when forced.
    const struct {
        DialogResult answer;
        bool forced;
        bool closes;
        DialogResult heard;
    } cases[] = {{DialogResult::None, false, false, DialogResult::None},
                 {DialogResult::Yes, false, true, DialogResult::Yes},
                 {DialogResult::None, true, true, DialogResult::Close},
                 {DialogResult::No, true, true, DialogResult::No}};
    for (const auto& [answer, forced, closes, heard] : cases) {
        test::Answers answers;
        auto dialog = DialogManager::ShowMessage("Title", "Text", true, {}, {}, answers.Callback());
        dialog->dismissable = false;
        dialog->Result = answer;
        EXPECT_EQ(dialog->Close(forced), closes);
        // A refused close must not call the callback at all.
        EXPECT_EQ(answers.heard.size(), closes ? 1u : 0u);
        if (closes) {
            EXPECT_EQ(answers.heard[0].result, heard);
            EXPECT_TRUE(dialog->UI->IsHiding());
        } else {
            EXPECT_TRUE(dialog->UI->IsVisible() && !dialog->UI->IsHiding());
            // The refused dialog is still open, so it is forced shut to keep it from standing
            // under the next row's dialog.
            dialog->Close(true);
        }
        // Gives the dialog time to finish hiding before the next row opens its own.
        fixture.Seconds(0.3);
    }
}

TEST(DialogManager, TheShadeLiesJustBelowTheTopDialog) {
    test::DialogFixture fixture;
    auto first = DialogManager::ShowMessage("First", "Text");
    auto second = DialogManager::ShowQuestion("Second", "Text");
    auto shade = fixture.manager->shade->GetNode();
    // The order is first dialog, shade, second dialog. If the second sits at index 3, the shade
    // must be at 2 and the first somewhere below, so the shade covers every dialog but the top
    // one.
    EXPECT_EQ(shade->SiblingIndex() + 1, second->Owner().SiblingIndex());
    EXPECT_LT(first->Owner().SiblingIndex(), shade->SiblingIndex());
    second->Close(true);
    fixture.Seconds(0.3);
    EXPECT_FALSE(second);
    // With the second gone, the shade has moved down to just below the first, which is on top
    // again.
    EXPECT_EQ(shade->SiblingIndex() + 1, first->Owner().SiblingIndex());
    EXPECT_EQ(fixture.manager->Stack().size(), 1u);
    EXPECT_TRUE(BlockerOn(fixture));
}

TEST(DialogManager, ADialogOpenedWithoutBackgroundShowsNoShade) {
    test::DialogFixture fixture;
    // The final false leaves out the background. The blocker does not depend on it, so input
    // behind the dialog is still held off.
    DialogManager::ShowDialog(*fixture.manager->messageDialog, "Title", "Text", true, {}, {}, {}, false);
    fixture.Seconds(0.5);
    EXPECT_FALSE(fixture.manager->shade->Owner().ActiveSelf());
    EXPECT_TRUE(BlockerOn(fixture));
}

TEST(DialogManager, AWaitingDialogWithoutTextSaysTheWaitingLine) {
    test::DialogFixture fixture;
    auto dialog = DialogManager::ShowWaitingDialog("Title", "");
    EXPECT_EQ(dialog->messageText->text, game::LocMan::Get("GENERIC_WAITING_DIALOG_TEXT"));
    // The comparison above would pass whatever text the lookup returned, so a word from the real
    // line is checked as well.
    EXPECT_NE(dialog->messageText->text.find("moment"), std::string::npos);
}

TEST(DialogManager, ACallbackMayCloseItsOwnDialogAgain) {
    test::DialogFixture fixture;
    int heard = 0;
    // Declared before the dialog is shown because the callback captures it by reference and uses
    // it to close the same dialog.
    engine::Ref<game::GenericDialog> dialog;
    dialog = DialogManager::ShowMessage(
        "Title", "Text", true, {}, {}, [&](DialogResult, const game::DialogValue&, const game::DialogValue&) {
            // The outer close calls the callback, which closes again and so is called a second
            // time. The count stops it there: only the first call closes, so two answers are heard
            // and the recursion ends.
            if (++heard == 1) EXPECT_TRUE(dialog->Close(true));
        });
    EXPECT_TRUE(dialog->Close(false));
    EXPECT_EQ(heard, 2);
    fixture.Seconds(0.3);
    EXPECT_FALSE(dialog);
    // Closing twice must still take the dialog off the stack cleanly, leaving nothing behind.
    EXPECT_TRUE(fixture.manager->Stack().empty());
}

TEST(DialogManager, WaitingForADialogLastsWhileItIsVisible) {
    test::DialogFixture fixture;
    auto dialog = DialogManager::ShowMessage("Title", "Text");
    bool over = false;
    // The dialog and the flag are passed as parameters, which are copied into the coroutine's
    // frame. Captures would live in the temporary lambda, which is gone by the time the routine
    // resumes.
    auto waiter = fixture.manager->StartRoutine(
        [](engine::Ref<game::GenericDialog> dialog, bool* over) -> engine::Routine {
            co_await game::WaitForDialog(dialog);
            *over = true;
        }(dialog, &over));
    fixture.Seconds(0.5);
    EXPECT_FALSE(over);
    dialog->Close(true);
    // The wait covers the hiding as well, so the routine is given time to see the dialog
    // disappear.
    fixture.Seconds(0.3);
    EXPECT_TRUE(over);
}

}  // namespace
