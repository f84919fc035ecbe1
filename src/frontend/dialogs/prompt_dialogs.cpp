/*
 * Shows two prompts that record what the player answers and then close. The survey receives its
 * question through SetData, displays it with the progress so far, and reports the answer to
 * analytics. The consent prompt fills in its texts when it is created; agreeing and refusing share
 * one path that stores the choice in the account, saves, closes and reports.
 */
#include "frontend/dialogs/prompt_dialogs.h"

#include "account/account.h"
#include "account/user_account.h"
#include "core/localization/loc_man.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/gui/text.h"
#include "services/analytics.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/widgets/fill_bar.h"
#include "ui/widgets/ui_sounds.h"

namespace game {

ENGINE_REGISTER(SurveyDialog, GenericDialog);
ENGINE_REGISTER(GDPRPopUpUI, GenericDialog);

void SurveyDialog::Describe(engine::TypeInfo<SurveyDialog>& type) {
    type.Field("progressBar", &SurveyDialog::progressBar).Required();
    type.Field("questionText", &SurveyDialog::questionText).Required();
    type.Handler("OnAgree", &SurveyDialog::OnAgree);
    type.Handler("OnNotSure", &SurveyDialog::OnNotSure);
    type.Handler("OnDisagree", &SurveyDialog::OnDisagree);
}

void SurveyDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                           DialogValue custom, DialogValue forward, DialogCallback callback) {
    // The custom data is not moved, unlike the other two, because the question is read from it
    // below.
    GenericDialog::SetData(title, text, dismissable, custom, std::move(forward), std::move(callback));
    const Question* question = DialogValueAs<Question>(custom);
    if (!question)
        throw engine::Error("This dialog must be used with a Question object sent as 'customData'!");
    // Copied because the pointer leads into this call's argument, while Answer needs the question
    // later.
    myQuestion = *question;
    progressBar->min = 0;
    // The bar runs from zero to the number of questions, so question 3 of 5 fills three fifths.
    progressBar->max = static_cast<float>(myQuestion.QuestionCount);
    progressBar->value = static_cast<float>(myQuestion.QuestionNumber);
    progressBar->ForceUpdate();
    engine::LogInfo("QUESTION {} / {}", myQuestion.QuestionNumber, myQuestion.QuestionCount);
    questionText->text = myQuestion.Text;
}

void SurveyDialog::Answer(int answer) {
    lastAnswer = answer;
    // At most the first 100 bytes of the question's text are sent; a shorter text goes whole.
    AnalyticsManager::Report("SurveyAnswer", {{"surveyName", myQuestion.SurveyName},
                                              {"questionTag", myQuestion.QuestionTag},
                                              {"questionText", myQuestion.Text.substr(0, 100)},
                                              {"answer", answer}});
    // Yes here means that the question was answered, whichever answer it was; the answer itself is
    // kept in lastAnswer. It is set before Close.
    Result = DialogResult::Yes;
    Close(false);
}

void GDPRPopUpUI::Describe(engine::TypeInfo<GDPRPopUpUI>& type) {
    type.Field("GameName", &GDPRPopUpUI::GameName).Required();
    type.Field("Desc", &GDPRPopUpUI::Desc).Required();
    type.Field("OnReceiveConsent", &GDPRPopUpUI::OnReceiveConsent);
    type.Handler("OnRecieveGDPRConsent", &GDPRPopUpUI::OnRecieveGDPRConsent);
    type.Handler("OnDenyGDPRConsent", &GDPRPopUpUI::OnDenyGDPRConsent);
    type.Handler("OnClickPrivacyPolicyLink", &GDPRPopUpUI::OnClickPrivacyPolicyLink);
}

// Desc's text is both input and output: it is read as a key or a format, then overwritten with the
// finished sentence.
void GDPRPopUpUI::OnCreate() {
    const std::string name = LocMan::Get("GAME_NAME");
    GameName->text = name;
    // The description's own text (or the text of that key) holds one placeholder for the name.
    std::string format = LocMan::Contains(Desc->text) ? LocMan::Get(Desc->text) : Desc->text;
    // Replaces the first placeholder only, 3 being the length of "{0}". A text without one is
    // shown as it is.
    if (auto at = format.find("{0}"); at != std::string::npos) format.replace(at, 3, name);
    Desc->text = format;
}

void GDPRPopUpUI::OnRecieveGDPRConsent() {
    Answer(true);
}

void GDPRPopUpUI::OnDenyGDPRConsent() {
    Answer(false);
}

void GDPRPopUpUI::Answer(bool approved) {
    UISounds::PlayClick();
    // Raised for a refusal as well as a consent, and before the choice is stored, so a listener
    // reading the account at this point still finds the earlier answer.
    OnReceiveConsent.Invoke();
    Account::MyAccount().GDPRConsentAnswer =
        approved ? UserAccount::GDPRConsent::APPROVED : UserAccount::GDPRConsent::DISAPPROVED;
    // The choice is saved before the dialog closes and before it is reported.
    Account::SaveMyAccount();
    Close(true);
    AnalyticsManager::EV_GDPRValidated(approved);
}

void GDPRPopUpUI::OnClickPrivacyPolicyLink() {
    UISounds::PlayClick();
    // The policy's text holds one placeholder for the game's name, as the question's does.
    std::string text = LocMan::Get("PRIVACY_POLICY_TEXT");
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, LocMan::Get("GAME_NAME"));
    DialogManager::ShowMessage(LocMan::Get("PRIVACY_POLICY_TITLE"), text);
}

}  // namespace game
