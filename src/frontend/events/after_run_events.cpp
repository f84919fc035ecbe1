/*
 * Decides what follows a finished or interrupted run and plays it on the home screens: resuming a
 * save, showing results, and announcing new worlds, difficulties and weapons. Each event pairs
 * InternalCheck, which tests the condition, with InternalRun, a routine that usually opens a
 * dialog or panel and suspends until the player is done with it. What a check stores in the event,
 * such as the new weapons, is read later by its routine, so the check has to come first. The saved
 * run is read from UserData; the other events judge the SessionTracker they are handed.
 */
#include "frontend/events/after_run_events.h"

#include "account/inventories/equipment_inventory.h"
#include "account/storage/saved_game.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "flow/session/current_run.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "flow/session/resumed_run.h"
#include "flow/session/session_tracker.h"
#include "flow/startup/lifecycle.h"
#include "frontend/end_game/end_game_panel.h"
#include "frontend/main_panel.h"
#include "frontend/world_choice/choose_world_panel.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/panels/tab_switcher.h"

namespace game {

ENGINE_REGISTER(SavedSessionEvent, FrontEndEvent);
ENGINE_REGISTER(PostGameplayEvent, FrontEndEvent);
ENGINE_REGISTER(NewWorldEvent, FrontEndEvent);
ENGINE_REGISTER(NewDifficultyLevelEvent, FrontEndEvent);
ENGINE_REGISTER(NewWeaponEvent, FrontEndEvent);
ENGINE_REGISTER(CampainCompletedEvent, FrontEndEvent);

namespace {

// A tracker with no world counts as outside the introduction. The tracker itself must exist, so
// both checks that call this test their pointer first.
bool InIntro(const SessionTracker& tracker) {
    return tracker.World && tracker.World->IntroWorld;
}

}  // namespace

// --- A saved run --------------------------------------------------------------------------------

bool SavedSessionEvent::InternalCheck(UserAccount& account, std::shared_ptr<SessionTracker>) {
    index = -1;
    if (!UserData::HasKey(SavedGame::DefaultKey)) return false;
    auto saved = SavedGame::Load(UserData::GetJSON(SavedGame::DefaultKey));
    if (!saved) return false;
    try {
        PlaySession session(saved->Session, account);
        // The save can go on as it stands only if the account is not marked dead and the
        // remembered health is not 0. Either sign of death leads to the checkpoint test below.
        if (!UserData::GetBool("account.currentlyDead", false) && session.RememberedHealth != 0) return true;
        if (session.World && session.World->WarpExperimental) {
            const auto& checkpoints = session.World->WarpCheckpoints;
            // Keeps the last checkpoint the run has passed. The list must ascend by StageID,
            // because the first one not yet reached ends the loop. With StageIDs 5, 10 and 15 and
            // Stage 9, the values 4 and 9 pass and 14 stops it, so index is 1. If none passes,
            // index stays -1 and the save is cleared below.
            for (std::size_t i = 0; i < checkpoints.size(); ++i) {
                if (checkpoints[i].StageID - 1 > session.Stage) break;
                index = static_cast<int>(i);
            }
            if (index >= 0) return true;
        }
    } catch (const std::exception& error) {
        // A saved run that does not load is left as it is.
        engine::LogWarning("The saved run cannot be read: {}", error.what());
        return false;
    }
    // Reached only by a save that loaded but has neither a living player nor a passed checkpoint.
    // Clearing it keeps later checks from building the same session again.
    SavedGame::ClearDefaultSession();
    return false;
}

engine::Routine SavedSessionEvent::InternalRun(UserAccount& account, std::shared_ptr<SessionTracker>) {
    auto saved = SavedGame::Load(UserData::GetJSON(SavedGame::DefaultKey));
    if (!saved) co_return;
    // The session built by the check was local to it, so the run is rebuilt from the save; this
    // one is handed on to CurrentRun.
    auto session = std::make_shared<PlaySession>(saved->Session, account);
    // Shared with the dialog's callback, so it lives as long as either side needs it. It starts as
    // None, so a dialog that closes without reporting an answer counts as a refusal and the save
    // is cleared.
    auto answer = std::make_shared<DialogResult>(DialogResult::None);
    auto dialog = DialogManager::ShowPositiveQuestion(
        LocMan::Get("RESUME_SESSION_DIALOG_TITLE"),
        LocMan::Get("RESUME_SESSION_DIALOG_TEXT") + session->Signature(), false, {}, {},
        [answer](DialogResult result, const DialogValue&, const DialogValue&) { *answer = result; });
    co_await WaitForDialog(dialog);
    if (*answer != DialogResult::Yes) {
        SavedGame::ClearDefaultSession();
        co_return;
    }
    engine::LogInfo("Starting gameplay from loaded save: {}", session->Signature());
    RestoreWeaponInHand(*session);
    // The tracker is restored together with the session. The history, Lifecycle and CurrentRun are
    // all set before the transition below, so that gameplay starts with them in place.
    auto tracker = SessionTracker::Start(SessionTracker::Load(saved->Tracker), *session);
    account.UserHistory->GameSessionTracker =
        tracker ? std::optional<Json>(tracker->SerializeToJSON()) : std::nullopt;
    Lifecycle::SetSessionTracker(tracker);
    CurrentRun::Replace(session, false);
    if (auto main = TabSwitcher::GetPanel<MainPanel>()) main->StartTransitionToGameplay();
}

// --- The results --------------------------------------------------------------------------------

namespace {

// The run whose results were shown last: a home base built again without a run between (the
// developer's open plots) does not show them a second time.
struct ShownResults {
    // Weak, so remembering the run does not keep its tracker alive. Once the tracker is gone, lock
    // gives null, which cannot equal the session that the check has already found to be non-null.
    std::weak_ptr<SessionTracker> run;
};

}  // namespace

bool PostGameplayEvent::InternalCheck(UserAccount&, std::shared_ptr<SessionTracker> session) {
    if (!session || session->IsAborted || session->IsCrashed || InIntro(*session)) return false;
    if (engine::AppStatic<ShownResults>().run.lock() == session) return false;
    const auto state = session->State();
    return state == SessionTracker::SessionState::EndedByCompletion ||
           state == SessionTracker::SessionState::EndedByDeath;
}

engine::Routine PostGameplayEvent::InternalRun(UserAccount& account,
                                               std::shared_ptr<SessionTracker> session) {
    TabSwitcher* tabs = TabSwitcher::Instance();
    auto panel = tabs ? tabs->Switcher()->GetPanel<EndGamePanel>() : engine::Ref<EndGamePanel>();
    try {
        // Thrown and caught in the same function, so a missing switcher or panel and a failing
        // Setup share one way out: log it and end the event.
        if (!panel) throw engine::Error("the home base has no end-of-run panel");
        panel->Setup(account, session);
    } catch (const std::exception& error) {
        engine::LogError("Failed to set up post-gameplay panel, skipping ({})\n", error.what());
        co_return;
    }
    // Marked only after Setup has succeeded, so results that could not be prepared are not counted
    // as shown.
    engine::AppStatic<ShownResults>().run = session;
    TabSwitcher::Switch<EndGamePanel>(0);
    // The wait below ends when the main panel is active. Without this pause, a look taken before
    // the switch has taken hold could find it still active and end the event at once.
    co_await engine::RealSeconds(0.5);
    co_await engine::Until([] {
        TabSwitcher* tabs = TabSwitcher::Instance();
        return !tabs || (tabs->Switcher()->ActivePanel().As<MainPanel>() && !tabs->IsInTransition());
    });
    co_await engine::RealSeconds(0.5);
}

// --- A new weapon ------------------------------------------------------------------------------

void NewWeaponEvent::Describe(engine::TypeInfo<NewWeaponEvent>& type) {
    type.Field("newWeaponDialog", &NewWeaponEvent::newWeaponDialog).Required();
    type.Field("buyNewWeaponOnboardingDialog", &NewWeaponEvent::buyNewWeaponOnboardingDialog);
    type.Field("buyWeaponDialog", &NewWeaponEvent::buyWeaponDialog);
}

bool NewWeaponEvent::InternalCheck(UserAccount& account, std::shared_ptr<SessionTracker> session) {
    // The equipment is examined before the run is judged, so newItems is refilled even when this
    // returns false. Clearing first keeps the weapons of an earlier check from being announced
    // again, and the cast drops equipment that is not a weapon.
    newItems.clear();
    if (account.EquipmentInventory)
        for (auto& item : account.EquipmentInventory->CheckForNewEquipment(false))
            if (std::dynamic_pointer_cast<WeaponEquipment>(item)) newItems.push_back(item);
    return session && session->Achievement() == SessionTracker::CompletionAchievement::UnlockedNewWorld &&
           !newItems.empty();
}

engine::Routine NewWeaponEvent::InternalRun(UserAccount& account, std::shared_ptr<SessionTracker>) {
    if (!newItems.empty() && newWeaponDialog) {
        // The type is spelled out because std::any keeps the exact type it was given: the dialog
        // can only take the weapon out as a shared_ptr to EquipmentItem.
        std::shared_ptr<EquipmentItem> weapon = newItems.front();
        if (account.EquipmentInventory && account.EquipmentInventory->IsOwned(weapon->uniqueTag))
            account.EquipmentInventory->EquipItem(*weapon, true);
        auto dialog = DialogManager::ShowDialog(*newWeaponDialog, "", "", false, std::any(weapon), {}, {});
        co_await WaitForDialog(dialog);
    }
    co_await engine::NextFrame();
}

// --- New worlds and difficulties ------------------------------------------------------------------

bool NewWorldEvent::InternalCheck(UserAccount&, std::shared_ptr<SessionTracker> session) {
    return session && session->Achievement() == SessionTracker::CompletionAchievement::UnlockedNewWorld &&
           !InIntro(*session);
}

void NewWorldEvent::ImmediateAction(UserAccount&, std::shared_ptr<SessionTracker> session) {
    auto main = TabSwitcher::GetPanel<MainPanel>();
    if (!main || !session || !session->World) return;
    auto& worlds = DataManager::Instance().ProgressionWorlds();
    const int next = session->World->ProgressionIndex + 1;
    // A run in the last world has no next one. With five worlds, index 3 gives 4, which is chosen
    // at the run's own difficulty; index 4 gives 5 and leaves the selection alone.
    if (next < 0 || next >= worlds.Count()) return;
    main->SetWorld(DifficultyScaling::LevelClamped(session->difficultyID), *worlds[next]);
}

engine::Routine NewWorldEvent::InternalRun(UserAccount& account, std::shared_ptr<SessionTracker> session) {
    // Chosen a second time, because an event that ran since this one was queued may have set
    // another world.
    ImmediateAction(account, session);
    // The world choice opens on the new world's card, whose chain breaks; the event ends once the
    // player has picked a world or gone back home.
    TabSwitcher* tabs = TabSwitcher::Instance();
    auto choice = tabs ? tabs->Switcher()->GetPanel<ChooseWorldPanel>() : engine::Ref<ChooseWorldPanel>();
    // A run without a world gives -1, which fails the range test below and ends the event without
    // opening the world choice.
    const int next = session && session->World ? session->World->ProgressionIndex + 1 : -1;
    if (!choice || next < 0 || next >= DataManager::Instance().ProgressionWorlds().Count()) {
        co_await engine::NextFrame();
        co_return;
    }
    choice->HighlightNewWorld(next);
    choice->UnlockWhenShown(next);
    TabSwitcher::Switch<ChooseWorldPanel>();
    // Two waits are needed: the main panel may still be active here, so waiting for it alone could
    // end at once. The world choice must have arrived first, and a missing tab switcher ends
    // either wait.
    co_await engine::Until([choice] {
        TabSwitcher* tabs = TabSwitcher::Instance();
        return !choice || !tabs || (tabs->Switcher()->ActivePanel() == choice && !tabs->IsInTransition());
    });
    co_await engine::Until([] {
        TabSwitcher* tabs = TabSwitcher::Instance();
        return !tabs || (tabs->Switcher()->ActivePanel().As<MainPanel>() && !tabs->IsInTransition());
    });
    co_await engine::NextFrame();
}

bool NewDifficultyLevelEvent::InternalCheck(UserAccount&, std::shared_ptr<SessionTracker> session) {
    // The last difficulty has no successor and is left to CampainCompletedEvent, so at most one of
    // the two applies. With a LevelCount of 3, IDs 0 and 1 pass here and 2 passes there.
    return session && session->HasCompletedDifficultyLevelFirstTime() &&
           session->difficultyID < DifficultyScaling::LevelCount - 1;
}

void NewDifficultyLevelEvent::ImmediateAction(UserAccount&, std::shared_ptr<SessionTracker> session) {
    auto main = TabSwitcher::GetPanel<MainPanel>();
    auto& worlds = DataManager::Instance().ProgressionWorlds();
    if (!main || !session || worlds.Count() == 0) return;
    main->SetWorld(DifficultyScaling::LevelClamped(session->difficultyID + 1), *worlds[0]);
}

engine::Routine NewDifficultyLevelEvent::InternalRun(UserAccount& account,
                                                     std::shared_ptr<SessionTracker> session) {
    const DifficultyScaling& next = DifficultyScaling::LevelClamped(session->difficultyID + 1);
    std::string text = LocMan::Get("DIFFICULTY_UNLOCKED_DIALOG_TEXT");
    // Only the first {0} is replaced, and a translation without it is shown unchanged.
    if (auto at = text.find("{0}"); at != std::string::npos) text.replace(at, 3, next.LocName());
    auto dialog = DialogManager::ShowMessage("", text, false);
    co_await WaitForDialog(dialog);
    ImmediateAction(account, session);
    co_await engine::NextFrame();
}

bool CampainCompletedEvent::InternalCheck(UserAccount&, std::shared_ptr<SessionTracker> session) {
    return session && session->HasCompletedDifficultyLevelFirstTime() &&
           session->difficultyID + 1 == DifficultyScaling::LevelCount;
}

engine::Routine CampainCompletedEvent::InternalRun(UserAccount&, std::shared_ptr<SessionTracker>) {
    engine::LogInfo("Mad lad's actually done it...");
    // The co_await is also what makes this function a coroutine; without one it would have to
    // return a Routine of its own.
    co_await engine::NextFrame();
}

}  // namespace game
