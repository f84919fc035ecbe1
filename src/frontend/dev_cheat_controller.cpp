/*
 * Runs the developer's shortcuts on the player's account, each behind the same special-mode test.
 * They work in two ways. Adding currency and opening plots change the loaded account and save it,
 * and the plots also need a new home-base session and scene. Clearing the home base and erasing
 * the account edit the stored data instead, then ask the application to quit.
 */
#include "frontend/dev_cheat_controller.h"

#include "account/account.h"
#include "account/progress/home_base_progress.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "flow/manager/game_manager.h"
#include "flow/startup/clapperboard.h"
#include "flow/startup/game_constants.h"
#include "flow/startup/lifecycle.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/widgets/ui_sounds.h"

namespace game {

namespace {

// The order matters: with no account initialized the answer is false and MyAccount() is not
// called.
bool Special() {
    return Account::IsAccountInitialized() && Account::MyAccount().SpecialMode();
}

}  // namespace

void DevCheatController::Describe(engine::TypeInfo<DevCheatController>& type) {
    type.Handler("DEV_SC_CHEAT_CLICK", &DevCheatController::DEV_SC_CHEAT_CLICK);
    type.Handler("DEV_BASE_CLEAR_CHEAT_CLICK", &DevCheatController::DEV_BASE_CLEAR_CHEAT_CLICK);
    type.Handler("DEV_BASE_UNLOCK_CHEAT_CLICK", &DevCheatController::DEV_BASE_UNLOCK_CHEAT_CLICK);
    type.Handler("DEV_ResetAccount", &DevCheatController::DEV_ResetAccount);
}

void DevCheatController::DEV_SC_CHEAT_CLICK() {
    if (!Special()) return;
    Account::MyAccount().Wallet->AddAmount(Currency::Dukat(), CheatDukats, "cheat");
    Account::SaveMyAccount();
    UISounds::PlayClick();
}

void DevCheatController::DEV_BASE_CLEAR_CHEAT_CLICK() {
    if (!Special()) return;
    engine::LogInfo("[DEV] GUI Home base reset");
    // Works on the stored JSON, not on the loaded account. With nothing stored it starts from an
    // empty object, so the erase and the write below still have something to act on.
    Json stored = UserData::GetJSON("userAccount").value_or(Json::object());
    if (stored.is_object()) stored.erase("HomeBaseProgress");
    UserData::SetJSON("userAccount", stored);
    UserData::Save();
    engine::Application::Current().RequestQuit();
}

void DevCheatController::DEV_BASE_UNLOCK_CHEAT_CLICK() {
    if (!Special()) return;
    auto& account = Account::MyAccount();
    if (account.HomeBaseProgress)
        for (const auto& tile : account.HomeBaseProgress->ImportantTiles())
            if (tile) tile->SetTileState(HomeBaseTile::TileState::LEVEL_1);
    Account::SaveMyAccount();
    auto session = GameManager::MakeHomeBaseSession();
    GameManager::SetSession(session, false);
    Lifecycle::SetCrashReportProperty("world", GameConstants::HomeBaseWorldTag);
    // Behind the closed curtain the home base is built again, its plots open.
    auto registry = GameRegistry::GetInstance();
    // The load may run after this handler has returned, so it keeps a Ref and tests it.
    engine::Ref<GameManager> manager(static_cast<GameManager*>(registry.Get()));
    auto load = [manager] {
        if (manager) manager->LoadScene(GameManager::HomebaseScene);
    };
    // With no clapperboard there is no curtain to wait for, and the scene loads at once.
    if (Clapperboard::Exists())
        Clapperboard::Close(load);
    else
        load();
}

// Does not test special mode itself; DEV_ResetAccount does so before calling.
void AskToResetAccount() {
    DialogManager::ShowQuestion("", "Reset account data and quit the game?", true, {}, {},
                                [](DialogResult result, const DialogValue&, const DialogValue&) {
                                    if (result != DialogResult::Yes) return;
                                    engine::LogInfo("[DEV_BUILD] GUI account reset");
                                    // Clears this one key and saves before quitting is requested,
                                    // so the removal is handed to storage first.
                                    UserData::ClearKey("userAccount");
                                    UserData::Save();
                                    DialogManager::ShowMessage(
                                        "", "If you see this, kill the app immediately from task manager.");
                                    engine::Application::Current().RequestQuit();
                                });
}

void DevCheatController::DEV_ResetAccount() {
    if (Special()) AskToResetAccount();
}

ENGINE_REGISTER(DevCheatController, engine::Component);

}  // namespace game
