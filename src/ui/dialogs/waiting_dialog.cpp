/*
 * Gives a pending dialog a limited wait, then replaces it with a message whose closing moves the
 * game manager on.
 */
#include "ui/dialogs/waiting_dialog.h"

#include "core/localization/loc_man.h"
#include "engine/gui/text.h"
#include "engine/scene/time.h"
#include "flow/manager/game_manager.h"
#include "flow/startup/lifecycle.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/generic_dialog.h"

namespace game {

engine::Routine WaitingDialogRoutine(engine::Ref<GameManager> manager, engine::Ref<GenericDialog> dialog) {
    constexpr double Patience = 1.5;
    double waited = 0;
    while (waited < Patience) {
        co_await engine::NextFrame();
        // Frames without focus add nothing: 0.9 s in front, a minute away and 0.6 s in front make
        // up the 1.5 s.
        if (Lifecycle::IsFocused()) waited += engine::Time::UnscaledDelta();
    }
    // Forced, so that a dialog that is not dismissable closes as well.
    if (dialog) dialog->Close(true);
    auto message = DialogManager::ShowMessage("", LocMan::Get("GENERIC_WAITING_DIALOG_TEXT"));
    if (message && message->yesText) message->yesText->text = LocMan::Get("BTN_RESUME");
    while (message && message->IsVisible()) {
        if (!manager || manager->IsSwitchingScenes) {
            message->Hide(true);
            co_return;
        }
        co_await engine::NextFrame();
    }
    // The loop also ends when the message is gone, so the manager is checked once more.
    if (manager && !manager->IsSwitchingScenes) manager->ClapperboardToNext();
}

}  // namespace game
