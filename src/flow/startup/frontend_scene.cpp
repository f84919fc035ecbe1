/*
 * Uncovers the scene at normal game speed and then turns changes of the application's pause state
 * into ends and starts of the player's session. A start is only noted at first and is booked in a
 * later or the same update, once the purchase manager is ready.
 */
#include "flow/startup/frontend_scene.h"

#include "account/account.h"
#include "account/progress/user_history.h"
#include "account/user_account.h"
#include "engine/content/content_use.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "flow/startup/clapperboard.h"
#include "flow/startup/lifecycle.h"
#include "services/iap_manager.h"

namespace game {

void FrontendScene::Describe(engine::TypeInfo<FrontendScene>& type) {
    type.Field("checkSessionStart", &FrontendScene::checkSessionStart);
}

engine::Ref<FrontendScene> FrontendScene::Instance() {
    if (!engine::Application::Exists()) return {};
    auto& scene = engine::Application::Current().ActiveScene();
    if (scene.Name() != SceneName) return {};
    auto canvas = scene.Find("Canvas");
    return canvas ? canvas->GetComponent<FrontendScene>() : engine::Ref<FrontendScene>();
}

void FrontendScene::OnCreate() {
    engine::Time::SetScale(1);
    // The curtain is first put in place at once, so that opening it is a real transition from
    // closed to open.
    Clapperboard::FullClose();
    Clapperboard::Open();
}

void FrontendScene::OnUpdate() {
    if (!Account::IsAccountInitialized()) return;
    UserAccount& account = Account::MyAccount();
    const bool paused = Lifecycle::IsPaused();
    // Acts on the change only; a pause lasting many updates ends the session once.
    if (paused != wasPaused) {
        wasPaused = paused;
        if (paused) {
            if (account.UserHistory) account.UserHistory->SessionEnd();
        } else {
            checkSessionStart = true;
        }
        // Saved on pausing as well as on resuming, so the session's end is stored before the
        // application may be closed in the background.
        Account::SaveMyAccount();
    }
    // The request stays pending across updates until purchases are ready. It starts out true, so
    // the first session is booked the same way as a resumed one.
    if (checkSessionStart && IAPManager::HasInitializedInstance()) {
        if (account.UserHistory) account.UserHistory->CheckForSessionStart();
        checkSessionStart = false;
    }
}

ENGINE_REGISTER(FrontendScene, engine::Component);
ENGINE_NOT_IN_THIS_GAME(FrontendScene,
                        "the home base is the front end, and nothing loads a separate front-end scene");

}  // namespace game
