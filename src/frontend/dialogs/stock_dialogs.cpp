/*
 * Gives the general-purpose dialogs their behaviour: messages, questions, text entry, a timed
 * wait, currency shortages and a rating request. On opening, SetData hands the common data to the
 * base class and fills in captions and other parts of its own; later a button handler records the
 * outcome and calls Close. Custom data is read by type, and a mismatch falls back to a default
 * except in the waiting dialog, which throws. The shortage dialogs for dukats and gems lead on to
 * the shop, and the rating dialog also tells a separate listener.
 */
#include "frontend/dialogs/stock_dialogs.h"

#include "core/localization/loc_man.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "services/outside_services.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/panels/tab_switcher.h"
#include "ui/shop/shop_panel.h"
#include "ui/widgets/ui_sounds.h"

namespace game {

ENGINE_REGISTER(MessageDialog, GenericDialog);
ENGINE_REGISTER(ImageMessageDialog, MessageDialog);
ENGINE_REGISTER(QuestionDialog, GenericDialog);
ENGINE_REGISTER(InputDialog, GenericDialog);
ENGINE_REGISTER(PleaseWaitDialog, GenericDialog);
ENGINE_REGISTER(CustomMessageDialog, GenericDialog);
ENGINE_REGISTER(ResetMessageDialog, GenericDialog);
ENGINE_NOT_IN_THIS_GAME(ResetMessageDialog, "no screen of the game opens this message after a reset");
ENGINE_REGISTER(RerollDialog, GenericDialog);
ENGINE_NOT_IN_THIS_GAME(RerollDialog, "no screen of the game asks before a reroll");
ENGINE_REGISTER(NotEnoughSatsDialog, GenericDialog);
ENGINE_REGISTER(RatingDialog, GenericDialog);
ENGINE_REGISTER(NotEnoughDukatsDialog, GenericDialog);
ENGINE_REGISTER(NotEnoughGemsDialog, GenericDialog);

namespace {

void SetLabel(const engine::Ref<engine::UiText>& label, std::string text) {
    // An empty Ref is skipped, so a template may leave out labels it has no room for.
    if (label) label->text = std::move(text);
}

/// Answers and closes as the buttons of most dialogs do.
void Answer(GenericDialog& dialog, DialogResult result) {
    // The result is set first, so that it already stands when closing begins.
    dialog.Result = result;
    dialog.Close(false);
}

}  // namespace

void MessageDialog::Describe(engine::TypeInfo<MessageDialog>& type) {
    type.Handler("OnOK", &MessageDialog::OnOK);
}

void MessageDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                            DialogValue custom, DialogValue forward, DialogCallback callback) {
    // The pointer reaches into custom, so the caption is copied out before custom is moved into
    // the base class. A custom value of "Continue" becomes the button's caption; one that is not a
    // string gives the stock one.
    const std::string* caption = DialogValueAs<std::string>(custom);
    std::string yes = caption ? *caption : LocMan::Get("DLG_GENERIC_OK");
    GenericDialog::SetData(title, text, dismissable, std::move(custom), std::move(forward),
                           std::move(callback));
    SetLabel(yesText, std::move(yes));
    // The message has a single answer, so a second caption in the template is blanked.
    SetLabel(noText, "");
}

void MessageDialog::SetData(const std::string& title, const std::string& text, const std::string& buttonText,
                            bool dismissable, DialogValue custom, DialogValue forward,
                            DialogCallback callback) {
    // The caption comes as an argument here, so a string in the custom data is passed on as plain
    // data and not shown on the button.
    GenericDialog::SetData(title, text, dismissable, std::move(custom), std::move(forward),
                           std::move(callback));
    SetLabel(yesText, buttonText);
    SetLabel(noText, "");
}

void MessageDialog::OnOK() {
    Answer(*this, DialogResult::Yes);
}

void ImageMessageDialog::Describe(engine::TypeInfo<ImageMessageDialog>& type) {
    // All four are used without a test in SetData, so a template must supply them even for a
    // message with no picture.
    type.Field("lowerLayer", &ImageMessageDialog::lowerLayer).Required();
    type.Field("upperLayer", &ImageMessageDialog::upperLayer).Required();
    type.Field("maskImage", &ImageMessageDialog::maskImage).Required();
    type.Field("maskComponent", &ImageMessageDialog::maskComponent).Required();
}

void ImageMessageDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                                 DialogValue custom, DialogValue forward, DialogCallback callback) {
    MessageDialog::SetData(title, text, dismissable, std::move(custom), std::move(forward),
                           std::move(callback));
    // Puts the stock caption back whatever the base chose, because the custom data of this dialog
    // is meant for pictures.
    SetLabel(yesText, LocMan::Get("DLG_GENERIC_OK"));
    SetLabel(noText, "");
    // Reads the member, not the parameter: custom was moved from above, and the base class has
    // stored the value.
    const SpritePair* pair = DialogValueAs<SpritePair>(customData);
    // A missing pair or an empty name clears and disables that layer, so a picture from an earlier
    // opening does not linger. A pair with only FirstLayer set shows just the lower picture.
    lowerLayer->icon = pair ? pair->FirstLayer : "";
    lowerLayer->SetEnabled(pair && !pair->FirstLayer.empty());
    upperLayer->icon = pair ? pair->SecondLayer : "";
    upperLayer->SetEnabled(pair && !pair->SecondLayer.empty());
    const bool masked = pair && pair->UseMask;
    // The mask's picture and the clipping component are switched together, so neither works
    // without the other.
    maskImage->SetEnabled(masked);
    maskComponent->SetEnabled(masked);
    // The scale is uniform and sits on the parent, so it reaches whatever else hangs there: 0.5
    // halves all three axes. Without a pair it returns to 1, undoing an earlier opening's scale.
    if (auto parent = lowerLayer->Owner().Parent())
        parent->SetLocalScale(glm::vec3(pair ? pair->Scale : 1.0f));
}

void QuestionDialog::Describe(engine::TypeInfo<QuestionDialog>& type) {
    type.Handler("OnYes", &QuestionDialog::OnYes);
    type.Handler("OnNo", &QuestionDialog::OnNo);
}

void QuestionDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                             DialogValue custom, DialogValue forward, DialogCallback callback) {
    // Goes through the overload with explicit captions, so both forms share one path and differ
    // only in the words on the buttons.
    SetData(title, text, LocMan::Get("DLG_GENERIC_YES"), LocMan::Get("DLG_GENERIC_NO"), dismissable,
            std::move(custom), std::move(forward), std::move(callback));
}

void QuestionDialog::SetData(const std::string& title, const std::string& text, const std::string& yesLabel,
                             const std::string& noLabel, bool dismissable, DialogValue custom,
                             DialogValue forward, DialogCallback callback) {
    GenericDialog::SetData(title, text, dismissable, std::move(custom), std::move(forward),
                           std::move(callback));
    // Set after the base class has run, so the opener's captions are the ones that stand.
    SetLabel(yesText, yesLabel);
    SetLabel(noText, noLabel);
}

void QuestionDialog::OnYes() {
    Answer(*this, DialogResult::Yes);
}

void QuestionDialog::OnNo() {
    Answer(*this, DialogResult::No);
}

void InputDialog::Describe(engine::TypeInfo<InputDialog>& type) {
    type.Field("inputField", &InputDialog::inputField).Required();
    type.Handler("OnYes", &InputDialog::OnYes);
    type.Handler("OnNo", &InputDialog::OnNo);
}

void InputDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                          DialogValue custom, DialogValue forward, DialogCallback callback) {
    GenericDialog::SetData(title, text, dismissable, std::move(custom), std::move(forward),
                           std::move(callback));
    SetLabel(yesText, LocMan::Get("DLG_GENERIC_OK"));
    SetLabel(noText, LocMan::Get("DLG_GENERIC_CANCEL"));
    // Taken from the stored customData, as custom has been moved from by now.
    const std::string* initial = DialogValueAs<std::string>(customData);
    // Without an initial text the field is emptied, which removes what was typed at an earlier
    // opening.
    inputField->SetText(initial ? *initial : "");
}

void InputDialog::OnYes() {
    // Copied before Answer, which closes the dialog.
    customResult = inputField->text;
    Answer(*this, DialogResult::Yes);
}

void InputDialog::OnNo() {
    // The text is handed back on No as well, so a receiver must look at Result before treating it
    // as confirmed.
    customResult = inputField->text;
    Answer(*this, DialogResult::No);
}

void PleaseWaitDialog::Describe(engine::TypeInfo<PleaseWaitDialog>&) {}

void PleaseWaitDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                               DialogValue custom, DialogValue forward, DialogCallback callback) {
    // An empty value is allowed and means no time-out. A present one must hold a float: an int or
    // a double does not pass for one and throws. The test comes before any member changes, so a
    // refused call leaves the dialog as it was.
    if (!IsEmpty(custom) && !DialogValueAs<float>(custom))
        throw engine::Error("a waiting dialog takes its time-out in seconds as a real");
    const float* seconds = DialogValueAs<float>(custom);
    // Copied out while custom still holds the value; zero stands for no time-out.
    duration = seconds ? *seconds : 0;
    // Both the elapsed time and the flag start over, so a reused dialog gets its full wait again.
    phase = 0;
    timedOut = false;
    GenericDialog::SetData(title, text, dismissable, std::move(custom), std::move(forward),
                           std::move(callback));
}

void PleaseWaitDialog::OnUpdate() {
    // Zero or a negative duration never closes the dialog from here.
    if (duration <= 0) return;
    // Once: the dialog goes on living while it hides.
    if (phase >= duration && !timedOut) {
        timedOut = true;
        Close(true);
    }
    // Added after the test, so closing comes on the update after the time is reached. With a
    // duration of 1 and steps of 0.4 the tests see 0, 0.4, 0.8 and 1.2, and the fourth closes.
    // Unscaled time keeps the wait running when game time is slowed or paused.
    phase += engine::Time::UnscaledDelta();
}

void CustomMessageDialog::Describe(engine::TypeInfo<CustomMessageDialog>& type) {
    type.Handler("OnClose", &CustomMessageDialog::OnClose);
}

void ResetMessageDialog::Describe(engine::TypeInfo<ResetMessageDialog>& type) {
    type.Field("emailLabel", &ResetMessageDialog::emailLabel).Required();
    type.Handler("OnSurvey", &ResetMessageDialog::OnSurvey);
    type.Handler("OnSkip", &ResetMessageDialog::OnSkip);
    type.Handler("OnMailContact", &ResetMessageDialog::OnMailContact);
}

void ResetMessageDialog::OnSurvey() {
    Answer(*this, DialogResult::Yes);
}

void ResetMessageDialog::OnSkip() {
    Answer(*this, DialogResult::No);
}

void ResetMessageDialog::OnMailContact() {
    // The recipient is whatever the label shows, so changing the label's text changes where the
    // mail goes. The dialog stays open for an answer.
    OutsideServices::Current().extras->OpenPage("mailto:" + emailLabel->text);
}

void RerollDialog::Describe(engine::TypeInfo<RerollDialog>& type) {
    type.Handler("OnClose", &RerollDialog::OnClose);
}

void RerollDialog::OnClose() {
    // Closing is this dialog's one handler, and it counts as a refusal.
    Result = DialogResult::No;
    Close(true);
}

void NotEnoughSatsDialog::Describe(engine::TypeInfo<NotEnoughSatsDialog>& type) {
    type.Handler("OnOk", &NotEnoughSatsDialog::OnOk);
}

void NotEnoughSatsDialog::OnOk() {
    // Reports Close instead of Yes or No, since acknowledging the shortage decides nothing.
    Answer(*this, DialogResult::Close);
}

void NotEnoughDukatsDialog::Describe(engine::TypeInfo<NotEnoughDukatsDialog>& type) {
    type.Handler("OnToDukats", &NotEnoughDukatsDialog::OnToDukats);
    type.Handler("OnClose", &NotEnoughDukatsDialog::OnClose);
}

void NotEnoughDukatsDialog::OnToDukats() {
    // The shop is turned to its dukats before the switch makes it the current panel. If no shop
    // panel is found, the page choice is skipped and the switch is still requested. Result is not
    // set, so a receiver cannot tell this way out from OnClose by it.
    if (auto shop = TabSwitcher::GetPanel<ShopPanel>()) shop->GoToDukats();
    TabSwitcher::Switch<ShopPanel>();
    Close(true);
}

void NotEnoughGemsDialog::Describe(engine::TypeInfo<NotEnoughGemsDialog>& type) {
    type.Handler("OnToGems", &NotEnoughGemsDialog::OnToGems);
    type.Handler("OnClose", &NotEnoughGemsDialog::OnClose);
}

void NotEnoughGemsDialog::OnToGems() {
    // Keeps the same order as OnToDukats: first the section within the shop, then the switch to
    // it.
    if (auto shop = TabSwitcher::GetPanel<ShopPanel>()) shop->ForceSwitchToGems(shop->titleGems, 0, 0);
    TabSwitcher::Switch<ShopPanel>();
    Close(true);
}

void RatingDialog::Describe(engine::TypeInfo<RatingDialog>& type) {
    type.Field("laterText", &RatingDialog::laterText).Required();
    type.Handler("OnRate", &RatingDialog::OnRate);
    type.Handler("OnLater", &RatingDialog::OnLater);
    type.Handler("OnNoThanks", &RatingDialog::OnNoThanks);
}

engine::Ref<GenericDialog> RatingDialog::Ask(std::function<void(RatingAnswer)> answered,
                                             DialogCallback callback) {
    const std::string name = LocMan::Get("GAME_NAME");
    // The template must load, since the result is dereferenced at once. The false makes the
    // question not dismissable, so it is answered through its buttons.
    auto dialog = DialogManager::ShowDialog(
        *engine::Content::LoadTemplate(TemplateName), LocMan::Format("RATE_US_DIALOG_TITLE", name),
        LocMan::Format("RATE_US_DIALOG_TEXT", name), false, {}, {}, std::move(callback));
    // ShowDialog returns the base type, so the rating component is looked up on the same node. The
    // listener is attached only after SetData has run and is dropped if no dialog or no such
    // component is found.
    if (auto rating = dialog ? dialog->Owner().GetComponent<RatingDialog>() : engine::Ref<RatingDialog>())
        rating->answered = std::move(answered);
    return dialog;
}

void RatingDialog::SetData(const std::string& title, const std::string& text, bool, DialogValue custom,
                           DialogValue forward, DialogCallback callback) {
    // The caller's dismissable argument is ignored and false is passed on, which holds for
    // openings that bypass Ask too.
    GenericDialog::SetData(title, text, false, std::move(custom), std::move(forward), std::move(callback));
    SetLabel(yesText, LocMan::Get("RATE_BTN"));
    SetLabel(laterText, LocMan::Get("REMIND_ME_LATER_BTN"));
    SetLabel(noText, LocMan::Get("NO_THANKS_BTN"));
}

void RatingDialog::OnRate() {
    Give(RatingAnswer::Yes);
}

void RatingDialog::OnLater() {
    Give(RatingAnswer::Later);
}

void RatingDialog::OnNoThanks() {
    Give(RatingAnswer::No);
}

void RatingDialog::Give(RatingAnswer given) {
    // A second press while the dialog hides is no second answer.
    if (answer) return;
    // Recorded before anything else happens, so a press arriving while the listener runs is
    // already turned away. SetData does not clear it: one instance takes one answer.
    answer = given;
    // Indexed by the value of RatingAnswer, so the order must follow the enum: No is 0, Later 1,
    // Yes 2. A new answer needs a name at the same position.
    static constexpr const char* names[] = {"NO", "LATER", "YES"};
    engine::LogInfo("[REVIEW] Answer is <{}>", names[static_cast<int>(given)]);
    UISounds::PlayClick();
    // The listener is moved into a local before the call, so it runs at most once and may safely
    // be absent. It runs before Result is set and before Close.
    if (auto heard = std::move(answered)) heard(given);
    // Later has no counterpart among the dialog results and is reported as Close; a caller that
    // must tell it from other closings can use the listener or Answer.
    Result = given == RatingAnswer::Yes  ? DialogResult::Yes
             : given == RatingAnswer::No ? DialogResult::No
                                         : DialogResult::Close;
    Close(true);
}

}  // namespace game
