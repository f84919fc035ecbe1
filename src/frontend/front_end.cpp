/*
 * Fills the loader's screen hooks with lambdas that open dialogs, and installs the house
 * advertisement card. Each lambda reduces the dialog's three-argument callback to the simpler one
 * the loader passes in.
 */
#include "frontend/front_end.h"

#include "engine/content/content.h"
#include "flow/startup/game_loader.h"
#include "frontend/house_ad_card.h"
#include "ui/dialogs/dialog_manager.h"

#include <memory>

namespace game {

namespace {

constexpr const char* consentDialog = "ui/frontend/consent";

}  // namespace

void InstallFrontEnd() {
    HouseAdCard::Install();
    auto& screens = GameLoader::ScreensInUse();
    screens.showMessage = [](const std::string& text, std::function<void()> closed) {
        DialogManager::ShowMessage(
            "", text, false, {}, {},
            [closed](DialogResult, const DialogValue&, const DialogValue&) { closed(); });
    };
    screens.askQuestion = [](const std::string& text, std::function<void(bool)> answered) {
        DialogManager::ShowQuestion("", text, false, {}, {},
                                    [answered](DialogResult result, const DialogValue&, const DialogValue&) {
                                        // Anything but Yes answers false, so a question closed
                                        // without a choice counts as a no.
                                        answered(result == DialogResult::Yes);
                                    });
    };
    screens.showConsent = [](std::function<void()> closed) {
        // The template is loaded when consent is asked for, not at installation. The result is
        // ignored: closed() runs whichever way the dialog ends.
        DialogManager::ShowDialog(
            *engine::Content::LoadTemplate(consentDialog), "", "", false, {}, {},
            [closed](DialogResult, const DialogValue&, const DialogValue&) { closed(); });
    };
}

}  // namespace game
