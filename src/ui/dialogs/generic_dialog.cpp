/*
 * Keeps what an opener gives a dialog and delivers the answer through one callback, while showing
 * and hiding are left to the `UI` element. `SetData` starts a fresh round by clearing the previous
 * answer; `Close` then settles `Result`, passes it on and hides. Without a `UI` the queries give
 * neutral answers: not visible, not hiding, game speed 1.
 */
#include "ui/dialogs/generic_dialog.h"

#include "engine/content/type_info.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "ui/dynamic_ui.h"

namespace game {

ENGINE_REGISTER(GenericDialog, engine::Component);

void GenericDialog::Describe(engine::TypeInfo<GenericDialog>& type) {
    type.Implements<IGameSpeedControl>();
    type.Implements<IUIElement>();
    type.Field("UI", &GenericDialog::UI).Required();
    type.Field("titleText", &GenericDialog::titleText);
    type.Field("messageText", &GenericDialog::messageText);
    type.Field("yesText", &GenericDialog::yesText);
    type.Field("noText", &GenericDialog::noText);
    type.Field("yesButton", &GenericDialog::yesButton);
    type.Field("noButton", &GenericDialog::noButton);
    type.Field("dismissable", &GenericDialog::dismissable);
    type.Handler("Close", &GenericDialog::CloseDismiss);
    type.Handler("ForceClose", &GenericDialog::CloseForced);
}

void GenericDialog::SetData(const std::string& title, const std::string& text, bool, DialogValue custom,
                            DialogValue forward, DialogCallback callback) {
    Result = DialogResult::None;
    if (titleText) titleText->text = title;
    if (messageText) messageText->text = text;
    customData = std::move(custom);
    forwardData = std::move(forward);
    customResult = {};
    callbackFunction = std::move(callback);
}

bool GenericDialog::Close(bool forced) {
    // An answer already in `Result` is kept, so Yes closes even a non-dismissable dialog without
    // force. None becomes Close, or the call returns false when neither flag allows closing.
    if (dismissable || forced) {
        if (Result == DialogResult::None) Result = DialogResult::Close;
    } else if (Result == DialogResult::None) {
        return false;
    }
    // The callback may close this dialog again or destroy it.
    engine::Ref<GenericDialog> self(this);
    // Called through a copy, so the function object outlives the call even if the callback
    // replaces `callbackFunction` or destroys the dialog.
    if (auto callback = callbackFunction) callback(Result, customResult, forwardData);
    if (self && UI) UI->Hide();
    return true;
}

bool GenericDialog::IsControllingGameSpeed() const {
    return UI && UI->IsControllingGameSpeed();
}

float GenericDialog::TargetedGameSpeed() const {
    return UI ? UI->TargetedGameSpeed() : 1.0f;
}

void GenericDialog::Show(bool instant) {
    if (UI) UI->Show(instant);
}

void GenericDialog::Hide(bool instant) {
    if (UI) UI->Hide(instant);
}

bool GenericDialog::IsShowingOrShown() const {
    return UI && UI->IsShowingOrShown();
}

bool GenericDialog::IsVisible() const {
    return UI && UI->IsVisible();
}

bool GenericDialog::IsHiding() const {
    return UI && UI->IsHiding();
}

engine::Routine WaitForDialog(engine::Ref<GenericDialog> dialog) {
    // Checked anew each frame, since the dialog may be destroyed during the wait. A hiding element
    // still counts as visible, so its hide animation is waited out too.
    while (dialog && dialog->UI && dialog->UI->IsVisible())
        co_await engine::NextFrame();
}

}  // namespace game
