#pragma once
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "flow/manager/game_speed.h"
#include "ui/dialogs/dialog_value.h"

#include <boost/describe/enum.hpp>

#include <functional>
#include <string>

namespace engine {
class Button;
class UiText;
}  // namespace engine

namespace game {

class DynamicUI;

enum class DialogResult { None, Yes, No, Close };
BOOST_DESCRIBE_ENUM(DialogResult, None, Yes, No, Close)

/// Receives a dialog's answer: the result, the custom result and the opener's forward data.
using DialogCallback = std::function<void(DialogResult, const DialogValue&, const DialogValue&)>;

/// The base of every dialog: its texts, its answer, the callback that receives it, and whether it
/// may be closed without one. The dialog stack copies a dialog's template for each use, fills it
/// through `SetData`, and destroys it once it has hidden; openers that must read the answer
/// after that hold it by `engine::Pin`.
class GenericDialog : public engine::Component, public IGameSpeedControl, public IUIElement {
public:
    static void Describe(engine::TypeInfo<GenericDialog>& type);

    engine::Ref<DynamicUI> UI;
    engine::Ref<engine::UiText> titleText, messageText, yesText, noText;
    engine::Ref<engine::Button> yesButton, noButton;
    /// Whether it may be closed without an answer; the template's own setting counts.
    bool dismissable = true;

    DialogValue customData;
    DialogValue forwardData;
    DialogValue customResult;
    DialogCallback callbackFunction;
    DialogResult Result = DialogResult::None;

    /// Called once by the stack right after the copy is made; derived dialogs fill their own
    /// parts after calling this. `dismissable` is not used: the template's setting counts.
    virtual void SetData(const std::string& title, const std::string& text, bool dismissable,
                         DialogValue customData, DialogValue forwardData, DialogCallback callback);
    /// Hands the answer to the callback and hides; without an answer only a dismissable dialog
    /// or a forced close closes (with `Close`). Every close that succeeds calls the callback.
    bool Close(bool forced);

    bool IsControllingGameSpeed() const override;
    float TargetedGameSpeed() const override;
    /// Its animator's, so that the game flow can wait on a dialog as on any element.
    void Show(bool instant) override;
    void Hide(bool instant) override;
    bool IsShowingOrShown() const override;
    bool IsVisible() const override;
    bool IsHiding() const override;

    /// The bound close buttons: a plain close and a forced one.
    void CloseDismiss() { Close(false); }
    void CloseForced() { Close(true); }
};

/// Lasts while the dialog is visible; ends at once for a dialog that is hidden or gone.
engine::Routine WaitForDialog(engine::Ref<GenericDialog> dialog);

}  // namespace game
