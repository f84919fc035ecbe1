// The stock dialogs fill their labels from what the opener passes and answer by their buttons.
#include "frontend/dialogs/stock_dialogs.h"
#include "engine/base/log.h"
#include "engine/gui/graphic.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "support/log_guard.h"
#include "ui/dialog_fixture.h"
#include "ui/dynamic_ui.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using game::DialogManager;
using game::DialogResult;

// Opens stock dialogs through DialogManager, each test with its own fixture, and checks their
// labels and the results that reach the opener's callback. An Answers object collects those
// results in order, so its size shows whether a dialog answered once, twice or not at all. Some
// tests tap the template's buttons to prove the bindings, others call the dialog's methods
// directly. Close(false) stands for a dismissal that a dialog may refuse, and Close(true) forces
// it shut. Waits between steps let dialogs open or leave before the next check.
TEST(StockDialogs, AMessageButtonSaysTheCustomTextOrOK) {
    test::DialogFixture fixture;
    // The custom value is used as a caption only when it holds a string: the number 7, true and an
    // empty value fall back to OK.
    const struct {
        game::DialogValue custom;
        std::string caption;
    } cases[] = {{std::string("Collect"), "Collect"}, {std::int32_t(7), "OK"}, {true, "OK"}, {{}, "OK"}};
    for (const auto& [custom, caption] : cases) {
        auto dialog = DialogManager::ShowMessage("Title", "Text", true, custom);
        EXPECT_EQ(dialog->yesText->text, caption);
        dialog->Close(true);
    }
}

TEST(StockDialogs, ButtonsAnswerThroughTheTemplatesBindings) {
    test::DialogFixture fixture;
    test::Answers answers;
    auto question = DialogManager::ShowQuestion("Title", "Text", false, {}, {}, answers.Callback());
    EXPECT_EQ(question->yesText->text, "Yes");
    EXPECT_EQ(question->noText->text, "No");
    fixture.Seconds(0.3);
    // The tap goes to the button's node, so the answer arrives only if the template binds that
    // button to the dialog.
    fixture.Tap(question->noButton->GetNode());
    ASSERT_EQ(answers.heard.size(), 1u);
    EXPECT_EQ(answers.heard[0].result, DialogResult::No);
    fixture.Seconds(0.3);
    auto message = DialogManager::ShowMessage("Title", "Text", false, {}, {}, answers.Callback());
    fixture.Seconds(0.3);
    fixture.Tap(message->yesButton->GetNode());
    // The same collector serves both dialogs, so the message's answer is the second entry.
    ASSERT_EQ(answers.heard.size(), 2u);
    EXPECT_EQ(answers.heard[1].result, DialogResult::Yes);
}

TEST(StockDialogs, AnInputDialogHandsBackWhatWasTypedOnEitherAnswer) {
    test::DialogFixture fixture;
    test::Answers answers;
    auto dialog = DialogManager::ShowInput("Name", "Text", true, std::string("abc"), {}, answers.Callback());
    auto input = dialog.As<game::InputDialog>();
    EXPECT_EQ(input->inputField->text, "abc");
    EXPECT_EQ(input->noText->text, "Cancel");
    input->inputField->SetText("abcd");
    // Cancelling also hands over the current text: the opener hears No together with abcd, not the
    // abc it passed in. Code that opens an input dialog must therefore look at the result before
    // it uses the text.
    input->OnNo();
    ASSERT_EQ(answers.heard.size(), 1u);
    EXPECT_EQ(answers.heard[0].result, DialogResult::No);
    EXPECT_EQ(*game::DialogValueAs<std::string>(answers.heard[0].customResult), "abcd");
    // A starting value that is no string is ignored and leaves the field empty.
    auto empty = DialogManager::ShowInput("Name", "Text", true, std::int32_t(3));
    EXPECT_EQ(empty.As<game::InputDialog>()->inputField->text, "");
}

TEST(StockDialogs, AWaitingDialogTimesOutOnceOnRealTime) {
    test::DialogFixture fixture;
    // With the time scale at zero scaled time stands still, so a timeout counted in it would never
    // come.
    engine::Time::SetScale(0);
    test::Answers answers;
    auto dialog = DialogManager::ShowWaitingDialog("Title", "Text", false, 1.5f, {}, answers.Callback());
    // 1.4 seconds is just short of the limit of 1.5, and the 0.2 added below brings the total to
    // 1.6, just past it.
    fixture.Seconds(1.4);
    EXPECT_TRUE(answers.heard.empty());
    // The opener passed false for dismissal, so the dialog refuses this close and the timeout
    // remains its way out.
    EXPECT_FALSE(dialog->Close(false));
    fixture.Seconds(0.2);
    ASSERT_EQ(answers.heard.size(), 1u);
    EXPECT_EQ(answers.heard[0].result, DialogResult::Close);
    // It goes on living while it hides, and closes no more.
    fixture.Seconds(0.5);
    EXPECT_EQ(answers.heard.size(), 1u);
    EXPECT_FALSE(dialog);
}

TEST(StockDialogs, AWaitingDialogRefusesATimeOutThatIsNoReal) {
    test::DialogFixture fixture;
    // The timeout is passed as a custom value and must be a real number such as 1.5f; the integer
    // 2 is not converted but throws.
    EXPECT_THROW(DialogManager::ShowWaitingDialog("Title", "Text", false, std::int32_t(2)), engine::Error);
    fixture.Step();
    // The refusal must leave nothing behind: no entry on the stack, and no extra child beneath the
    // manager's node.
    EXPECT_TRUE(fixture.manager->Stack().empty());
    EXPECT_EQ(fixture.manager->Owner().ChildCount(), 1u);
}

TEST(StockDialogs, AnImageMessageShowsItsLayersScaledAndMaskedAsAsked) {
    test::DialogFixture fixture;
    // The picture data names the lower and the upper layer, then gives the scale 2 and turns the
    // mask off.
    auto dialog = DialogManager::ShowImageMessage("Title", "Text", {"tombstone", "lantern", 2, false})
                      .As<game::ImageMessageDialog>();
    EXPECT_TRUE(dialog->lowerLayer->Enabled());
    EXPECT_TRUE(dialog->upperLayer->Enabled());
    EXPECT_EQ(dialog->upperLayer->icon, "lantern");
    EXPECT_FALSE(dialog->maskComponent->Enabled());
    // The scale is applied to the layers' parent, so both pictures grow together.
    EXPECT_FLOAT_EQ(dialog->lowerLayer->Owner().Parent()->LocalScale().x, 2);
    EXPECT_EQ(dialog->yesText->text, "OK");
    // The same template given a string in place of picture data must still open, with its layers
    // and mask image off and the scale at 1.
    auto plain = DialogManager::ShowDialog(*fixture.manager->imageMessageDialog, "Title", "Text", true,
                                           std::string("no pictures"), {}, {})
                     .As<game::ImageMessageDialog>();
    EXPECT_FALSE(plain->lowerLayer->Enabled());
    EXPECT_FALSE(plain->upperLayer->Enabled());
    EXPECT_FALSE(plain->maskImage->Enabled());
    EXPECT_FLOAT_EQ(plain->lowerLayer->Owner().Parent()->LocalScale().x, 1);
}

}  // namespace

TEST(StockDialogs, TheRatingQuestionAnswersEachButtonOnceAndStaysUntilAnswered) {
    test::DialogFixture fixture;
    const struct {
        const char* button;
        game::RatingAnswer answer;
        DialogResult result;
        const char* logged;
    } cases[] = {{"body/rate", game::RatingAnswer::Yes, DialogResult::Yes, "[REVIEW] Answer is <YES>"},
                 {"body/later", game::RatingAnswer::Later, DialogResult::Close, "[REVIEW] Answer is <LATER>"},
                 {"body/no", game::RatingAnswer::No, DialogResult::No, "[REVIEW] Answer is <NO>"}};
    for (const auto& entry : cases) {
        SCOPED_TRACE(entry.button);
        // The collectors are new for each button, so a count of one belongs to this round. The log
        // listener below writes into lines, which is declared before it and so outlives it.
        std::vector<game::RatingAnswer> answers;
        test::Answers results;
        std::vector<std::string> lines;
        auto listening =
            engine::Log::Listen([&](engine::LogLevel, std::string_view line) { lines.emplace_back(line); });
        // An answer travels two ways: as a RatingAnswer to the first callback and as a
        // DialogResult to the second. Later has no result of its own and arrives there as Close.
        auto dialog = game::RatingDialog::Ask([&](game::RatingAnswer answer) { answers.push_back(answer); },
                                              results.Callback());
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->titleText->text, "Enjoying Deadacre?");
        EXPECT_NE(dialog->messageText->text.find("Deadacre"), std::string::npos);
        EXPECT_EQ(dialog->yesText->text, "Rate it");
        EXPECT_EQ(dialog.As<game::RatingDialog>()->laterText->text, "Later");
        EXPECT_EQ(dialog->noText->text, "No, thanks");
        // Only an answer closes it.
        EXPECT_FALSE(dialog->Close(false));
        fixture.Seconds(0.3);
        auto button = dialog->GetNode()->Find(entry.button);
        fixture.Tap(button);
        // The second tap lands while the dialog is on its way out, and both callbacks must still
        // have been called once.
        fixture.Tap(button);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], entry.answer);
        ASSERT_EQ(results.heard.size(), 1u);
        EXPECT_EQ(results.heard[0].result, entry.result);
        EXPECT_NE(std::find(lines.begin(), lines.end(), entry.logged), lines.end());
        fixture.Seconds(0.6);
        EXPECT_FALSE(dialog);
    }
}

namespace {

TEST(StockDialogs, TheNotEnoughDialogsCloseByEitherButtonAndNotByTheShade) {
    test::DialogFixture fixture;
    for (const char* path :
         {game::NotEnoughDukatsDialog::TemplateName, game::NotEnoughGemsDialog::TemplateName}) {
        // Each template is opened twice, once for each button, as a dialog is gone after its first
        // answer.
        for (bool toShop : {true, false}) {
            test::Answers answers;
            auto dialog = DialogManager::ShowDialog(*engine::Content::LoadTemplate(path), "", "", true, {},
                                                    {}, answers.Callback());
            // The template's own flag counts: a dismissal does not close it.
            EXPECT_FALSE(dialog->Close(false)) << path;
            fixture.Seconds(0.4);
            auto button = dialog->Owner().FindDeep(toShop ? "shop" : "close");
            ASSERT_TRUE(button) << path;
            fixture.Tap(button);
            ASSERT_EQ(answers.heard.size(), 1u) << path << toShop;
            // Both buttons report Close, so the opener cannot tell from the result which one was
            // tapped.
            EXPECT_EQ(answers.heard[0].result, DialogResult::Close);
            fixture.Seconds(0.5);
            // The stack has to be empty before the next round opens its own dialog.
            EXPECT_TRUE(DialogManager::Instance().Stack().empty());
        }
    }
}

}  // namespace
