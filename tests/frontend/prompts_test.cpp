// The prompts that ask the player something: consent, the rating question and a survey question.
#include "account/account.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "core/util_time.h"
#include "engine/base/date_time.h"
#include "engine/gui/text.h"
#include "frontend/dialogs/prompt_dialogs.h"
#include "frontend/dialogs/stock_dialogs.h"
#include "frontend/events/prompt_events.h"
#include "frontend/front_end_fixture.h"
#include "frontend/rate_us_panel.h"
#include "services/analytics.h"
#include "services/outside_services.h"
#include "support/log_guard.h"
#include "ui/dynamic_ui.h"
#include "ui/widgets/fill_bar.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class PromptsTest : public test::FrontEndTest {};

/// A store whose review steps answer when the test says so.
struct HeldReview : IPlatformExtras {
    // Nothing is answered here. The callback is kept for the test to call, and a further request
    // would replace it, so the counter is what reveals a double request.
    void RequestReviewFlow(OnceCallback<ReviewAnswer> done) override {
        ++requests;
        request = std::move(done);
    }
    // The text from the first step's answer is kept, which lets the test see that it was handed on
    // unchanged to the second step.
    void LaunchReviewFlow(const std::string& info, OnceCallback<ReviewAnswer> done) override {
        launchedWith = info;
        launch = std::move(done);
    }
    int requests = 0;
    std::string launchedWith;
    // Both are called with an error text and a result text. An empty error means success, as in
    // {"", "info"}; a filled one, as in {"ServiceUnavailable", ""}, is a failure.
    OnceCallback<ReviewAnswer> request, launch;
};

TEST_F(PromptsTest, EitherConsentAnswerIsStoredAndRaisesTheAnsweredEvent) {
    // The refusal goes first on purpose of the order: the agreeing pass after it then also shows
    // that an earlier refusal does not silence the reports for good.
    for (bool agree : {false, true}) {
        Account::MyAccount().GDPRConsentAnswer = UserAccount::GDPRConsent::NOT_ANSWERED;
        auto dialog = DialogManager::ShowDialog(*engine::Content::LoadTemplate("ui/frontend/consent"), "", "",
                                                false, {}, {}, {})
                          .As<GDPRPopUpUI>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->GameName->text, "Deadacre");
        // The description is a pattern with a {0} slot. The slot must be gone and the game's name
        // must stand in the text.
        EXPECT_EQ(dialog->Desc->text.find("{0}"), std::string::npos);
        EXPECT_NE(dialog->Desc->text.find("Deadacre"), std::string::npos);
        int raised = 0;
        auto heard = dialog->OnReceiveConsent.AddListener([&] { ++raised; });
        Seconds(0.5);
        Tap(dialog->GetNode()->FindDeep(agree ? "agree" : "refuse"));
        // Checked straight after the tap, before any time passes: the event is raised and the
        // answer stored without waiting for the dialog to close.
        EXPECT_EQ(raised, 1);
        EXPECT_EQ(Account::MyAccount().GDPRConsentAnswer,
                  agree ? UserAccount::GDPRConsent::APPROVED : UserAccount::GDPRConsent::DISAPPROVED);
        Seconds(0.5);
        EXPECT_FALSE(dialog);
        // The answer is the last report of a refusing player: nothing is written after it.
        const auto reports = AnalyticsManager::RecentReports();
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back()["event"], "GDPRValidated");
        EXPECT_EQ(reports.back()["approved"], agree);
        // One more report is tried after the answer. With agree true it becomes the last one; with
        // agree false the last stays GDPRValidated, so that report has to be written before the
        // refusal takes effect.
        AnalyticsManager::Report("after_the_answer", {});
        EXPECT_EQ(AnalyticsManager::RecentReports().back()["event"],
                  agree ? "after_the_answer" : "GDPRValidated");
    }
}

TEST_F(PromptsTest, AConsentStillUnansweredAfterARunIsAskedAgainAndThePromptIsReported) {
    Instantiate("ui/frontend/home_base");
    Frames(3);
    // The content is loaded as the base type, and the cast gives null if the file describes
    // another kind of event, which the assertion below catches.
    auto event = std::dynamic_pointer_cast<GDPRConsentEvent>(
        engine::Content::Load<FrontEndEvent>("data/frontend/events/gdpr_consent"));
    ASSERT_TRUE(event);
    UserAccount& account = Account::MyAccount();
    account.GDPRConsentAnswer = UserAccount::GDPRConsent::DISAPPROVED;
    EXPECT_FALSE(event->InternalCheck(account, nullptr)) << "an answer, even a refusal, is never asked again";
    account.GDPRConsentAnswer = UserAccount::GDPRConsent::NOT_ANSWERED;
    ASSERT_TRUE(event->InternalCheck(account, nullptr));
    event->Execute(account, nullptr);
    Frames(2);
    const auto prompts = Reports("UserPrompt");
    ASSERT_EQ(prompts.size(), 1u);
    EXPECT_EQ(prompts[0]["prompt"], "gdpr_prompt");
    auto dialog = TopDialog().As<GDPRPopUpUI>();
    ASSERT_TRUE(dialog) << "the consent question is not shown";
    Seconds(0.5);
    Tap(dialog->GetNode()->FindDeep("agree"));
    Seconds(0.5);
    EXPECT_EQ(account.GDPRConsentAnswer, UserAccount::GDPRConsent::APPROVED);
    EXPECT_FALSE(event->InternalCheck(account, nullptr));
    // The count is still one after the answer: the prompt is reported when it is shown and not
    // again when it closes.
    EXPECT_EQ(Reports("UserPrompt").size(), 1u);
}

TEST_F(PromptsTest, TheRatingQuestionNotesItsTimeAndEitherAnswerEndsItForGood) {
    auto panel = Instantiate("ui/frontend/rate_us")->GetComponent<RateUsPanel>();
    Frames();
    panel->Show();
    // The panel's time and this one are read within the same frame, so they can be compared for
    // equality.
    EXPECT_EQ(UserData::GetLong("account.lastRatingQuestion", 0), Util::UTCTime().ToFileTimeUtc());
    EXPECT_FALSE(panel->Answered);
    Seconds(0.5);
    Tap(panel->GetNode()->FindDeep("no"));
    EXPECT_TRUE(panel->Answered);
    // A refusal sets the same key as a rating. The key means that the question is settled, not
    // that the player went to the store.
    EXPECT_TRUE(UserData::GetBool("account.userWentToRate", false));

    // Agreeing waits for the store's review, in its two steps, before it counts as answered; a
    // second tap meanwhile asks for no second review.
    auto review = std::make_shared<HeldReview>();
    OutsideServices::Current().extras = review;
    UserData::SetBool("account.userWentToRate", false);
    // Show also clears Answered, which the refusal above left true; the checks for false further
    // down rely on that.
    panel->Show();
    Seconds(0.5);
    Tap(panel->GetNode()->FindDeep("rate"));
    Tap(panel->GetNode()->FindDeep("rate"));
    // The key is stored at the tap, before the store has answered anything, while Answered waits
    // for both steps.
    EXPECT_TRUE(UserData::GetBool("account.userWentToRate", false));
    Frames(5);
    EXPECT_EQ(review->requests, 1);
    EXPECT_FALSE(panel->Answered);
    review->request({"", "info"});
    Frames(3);
    EXPECT_EQ(review->launchedWith, "info");
    EXPECT_FALSE(panel->Answered);
    review->launch({"", "done"});
    Frames(8);
    EXPECT_TRUE(panel->Answered);

    // A failed request is logged, and the prompt still closes as answered.
    test::ExpectLoggedError failed("[REVIEW] Android review request failed because: ServiceUnavailable");
    // The key is true by now and the panel still opens and takes the tap. Show does not look at
    // it; holding the question back is the work of the event's check.
    panel->Show();
    Seconds(0.5);
    Tap(panel->GetNode()->FindDeep("rate"));
    Frames(2);
    review->request({"ServiceUnavailable", ""});
    Frames(8);
    EXPECT_TRUE(panel->Answered);
    EXPECT_EQ(failed.Count(), 1);
    OutsideServices::Reset();
}

TEST_F(PromptsTest, TheHomeBasesRatingQuestionComesEachHalfDayUntilItIsRefusedOrRated) {
    std::int64_t now = engine::DateTime(2026, 12, 29, 10, 0, 0, engine::DateTimeKind::Utc).Ticks();
    // The clock reads the local variable by reference, so adding to it moves the game's time.
    // Nothing else moves it, and running frames with Seconds leaves it where it is.
    engine::DateTime::SetClock([&now] { return now; });
    // Without a stored time and a stored answer the event sees a player who was never asked.
    UserData::ClearKey("account.lastRatingQuestion");
    UserData::ClearKey("account.userWentToRate");
    // The game reads the clock once a frame.
    const auto hours = [&](int count) {
        now += count * engine::TimeSpan::TicksPerHour;
        Frames();
    };
    Instantiate("ui/frontend/home_base");
    Frames(3);
    auto review = std::make_shared<HeldReview>();
    OutsideServices::Current().extras = review;
    auto event = std::make_shared<RatingEvent>();
    UserAccount& account = Account::MyAccount();
    // One full round: the check must pass, the dialog must appear and the named button is tapped.
    // An assertion that fails in here leaves only the lambda, and the test goes on after the call.
    const auto ask = [&](const char* button) {
        ASSERT_TRUE(event->InternalCheck(account, nullptr));
        event->Execute(account, nullptr);
        // The dialog must still be absent at 0.3 seconds and present at 1.1, so the delay has to
        // fall between the two.
        Seconds(0.3);
        EXPECT_FALSE(TopDialog()) << "the question waits a moment after the screens settle";
        Seconds(0.8);
        auto dialog = TopDialog().As<RatingDialog>();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(UserData::GetLong("account.lastRatingQuestion", 0), Util::UTCTime().ToFileTimeUtc());
        Tap(dialog->GetNode()->FindDeep(button));
        Seconds(0.5);
    };

    // Never asked: the first chance asks. "Later" stores nothing but the time of asking.
    ask("later");
    EXPECT_FALSE(UserData::GetBool("account.userWentToRate", false));
    hours(11);
    EXPECT_FALSE(event->InternalCheck(account, nullptr)) << "not again within half a day";
    // Eleven hours and two make thirteen, past the half day, so the check that opens the next
    // round has to pass.
    hours(2);
    // "Rate it" ends the questions and runs the store's review.
    ask("rate");
    EXPECT_TRUE(UserData::GetBool("account.userWentToRate", false));
    EXPECT_EQ(review->requests, 1);
    review->request({"", "info"});
    Frames(5);
    review->launch({"", "done"});
    Frames(5);
    // Thirty days are 720 hours, far more than the half day, so only the stored answer can still
    // hold the question back.
    hours(24 * 30);
    EXPECT_FALSE(event->InternalCheck(account, nullptr)) << "rated: never again";

    // "No thanks" ends them too, without a review.
    UserData::SetBool("account.userWentToRate", false);
    ask("no");
    EXPECT_TRUE(UserData::GetBool("account.userWentToRate", false));
    // The count stays at the one request made by the earlier "rate" round.
    EXPECT_EQ(review->requests, 1);
    hours(24 * 30);
    EXPECT_FALSE(event->InternalCheck(account, nullptr));
    OutsideServices::Reset();
    // The clock refers to a variable of this test and must be dropped before the test returns.
    engine::DateTime::SetClock({});
}

TEST_F(PromptsTest, ASurveyQuestionShowsItsPlaceAndEveryAnswerClosesWithYes) {
    auto dialogTemplate = engine::Content::LoadTemplate("ui/frontend/survey");
    // The payload is an empty std::any here. A survey without its question is an error and is not
    // shown as a blank dialog.
    EXPECT_THROW(DialogManager::ShowDialog(*dialogTemplate, "", "", false, {}, {}, {}), engine::Error);
    test::Answers answers;
    auto dialog =
        DialogManager::ShowDialog(*dialogTemplate, "", "", false,
                                  std::any(SurveyDialog::Question(3, 7, "Is it fun?", "first", "fun")), {},
                                  answers.Callback())
            .As<SurveyDialog>();
    ASSERT_TRUE(dialog);
    // The question was built with 3 and 7, its place and the number of questions, so the bar
    // stands at 3 of 7.
    EXPECT_EQ(dialog->progressBar->max, 7);
    EXPECT_EQ(dialog->progressBar->value, 3);
    EXPECT_EQ(dialog->questionText->text, "Is it fun?");
    Seconds(0.5);
    Tap(dialog->GetNode()->FindDeep("disagree"));
    EXPECT_EQ(dialog->LastAnswer(), -1);
    ASSERT_EQ(answers.heard.size(), 1u);
    // Yes only says that the question was answered, even for "disagree". The opinion itself is the
    // -1 in LastAnswer and in the report.
    EXPECT_EQ(answers.heard[0].result, DialogResult::Yes);
    const auto reports = AnalyticsManager::RecentReports();
    ASSERT_FALSE(reports.empty());
    EXPECT_EQ(reports.back()["event"], "SurveyAnswer");
    EXPECT_EQ(reports.back()["surveyName"], "first");
    EXPECT_EQ(reports.back()["questionTag"], "fun");
    EXPECT_EQ(reports.back()["questionText"], "Is it fun?");
    EXPECT_EQ(reports.back()["answer"], -1);
}

}  // namespace
}  // namespace game
