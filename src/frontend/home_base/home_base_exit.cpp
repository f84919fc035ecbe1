/*
 * Takes the player from the home base into a run. Walking into the exit's trigger or a gate, or
 * pressing the play button, opens the world picker, and the exit leaves the picker a reference to
 * itself. StartHelicoLiftOff then hides the base's interface, waits out the departure and starts
 * the gameplay. Once set, liftingOff stays set and turns away further pickers and starts. The play
 * button decides on awaking whether it shows, then counts the time until its wiggle.
 */
#include "frontend/home_base/home_base_exit.h"

#include "account/account.h"
#include "account/inventories/character_inventory.h"
#include "account/progress/user_history.h"
#include "account/storage/saved_game.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "engine/audio/haptics.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "flow/level/level_ender.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "frontend/home_base/character_switch.h"
#include "frontend/home_base/home_base_ui.h"
#include "frontend/world_choice/world_picker_dialog.h"
#include "player/player_controller.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dynamic_ui.h"

#include <algorithm>

namespace game {

ENGINE_REGISTER(HomeBaseExit, GameComponent);
ENGINE_REGISTER(PlayButton, GameComponent);

namespace {

engine::Ref<WorldPickerDialog> ShowPicker(const engine::Template& picker,
                                          const engine::Ref<GameManager>& manager) {
    // The cast leaves an empty Ref if the dialog is not a world picker; the game is then not
    // paused, and callers must test the result.
    auto dialog = DialogManager::ShowDialog(picker, "", "", false, {}, {}, {}).As<WorldPickerDialog>();
    if (dialog && manager) manager->PauseForDialog(dialog);
    return dialog;
}

}  // namespace

void HomeBaseExit::Describe(engine::TypeInfo<HomeBaseExit>& type) {
    type.Field("worldPickerDialog", &HomeBaseExit::worldPickerDialog).Required();
    type.Field("departure", &HomeBaseExit::departure);
    type.Handler("OpenPicker", &HomeBaseExit::OpenPicker);
}

void HomeBaseExit::OnTriggerEnter(engine::Collider& other) {
    if (liftingOff || !GMgr) return;
    auto player = GMgr->PlayerCharacter();
    // Compares the nodes that own the two components, so other things entering the trigger do not
    // open the picker.
    if (!player || &player->Owner() != &other.Owner()) return;
    OpenPicker();
}

void HomeBaseExit::InternalUpdate() {
    if (!GMgr) return;
    // Starting from 0, the countdown runs out on the first update, so the gates are looked up at
    // once and then about every second.
    gatesAge -= engine::Time::Delta();
    if (gatesAge <= 0) {
        gatesAge = 1;
        gates = WayOut::InScene(Owner().GetScene());
    }
    auto player = GMgr->PlayerCharacter();
    if (!player) return;
    const glm::vec3 feet = player->GroundPosition();
    const bool inside = std::any_of(gates.begin(), gates.end(), [&feet](const engine::Ref<WayOut>& gate) {
        // The list can be up to a second old, so a gate may have gone or been switched off since
        // the search.
        return gate && gate->IsActiveAndEnabled() && gate->Contains(feet);
    });
    // Only the step from outside to inside counts. With updates reading out, in, in, out, in, the
    // picker is asked for at the second and the fifth; closing it while still standing in the gate
    // does not bring it back.
    if (inside && !inGate) OpenPicker();
    inGate = inside;
}

void HomeBaseExit::OpenPicker() {
    if (liftingOff) return;
    // The trigger, a gate and the play button can all ask, so an open picker anywhere in the stack
    // blocks another.
    for (const auto& dialog : DialogManager::Instance().Stack())
        if (dialog.As<WorldPickerDialog>()) return;
    if (auto picker = ShowPicker(*worldPickerDialog, Manager()))
        picker->exit = engine::Ref<HomeBaseExit>(this);
}

void HomeBaseExit::StartHelicoLiftOff(const WorldDescriptor& world, std::optional<Json> savedRun,
                                      bool legendary) {
    if (liftingOff) return;
    // Set before the routine starts, so a second call during the wait cannot begin another run.
    liftingOff = true;
    // The routine keeps only the world's address, so the descriptor must outlive the wait; the
    // saved run is moved in and belongs to the routine.
    StartRoutine(LiftOff(&world, std::move(savedRun), legendary));
}

engine::Routine HomeBaseExit::LiftOff(const WorldDescriptor* world, std::optional<Json> savedRun,
                                      bool legendary) {
    if (auto* root = HomeBaseUI::GetInstance()) root->Hide();
    FrontendHeader::Hide();
    if (departure) departure->Show(LiftOffSeconds);
    // Waits exactly as long as the departure was told to take, so the run starts as it ends.
    co_await engine::RealSeconds(LiftOffSeconds);
    // Written before StartGameplay, so the new run finds it already in place.
    Account::MyAccount().UserHistory->PlayStart = PlayStartType::CHOPPER;
    if (Manager()) Manager()->StartGameplay(*world, std::move(savedRun), legendary);
}

void PlayButton::Describe(engine::TypeInfo<PlayButton>& type) {
    type.Field("worldPickerDialog", &PlayButton::worldPickerDialog).Required();
    type.Field("wiggle", &PlayButton::wiggle);
    type.Field("pointerObj", &PlayButton::pointerObj);
    type.Handler("OnPlay", &PlayButton::OnPlay);
}

bool PlayButton::ShowsForNewcomer(const UserAccount& account) {
    bool freeCharacter = false;
    // A character counts if it is not owned yet, costs 0 or less and is available to this account.
    // One is enough, so the search stops there.
    for (const auto& character : DataManager::Instance().Characters().ItemList)
        if (character && !account.CharacterInventory->HasCharacter(character->uniqueTag) &&
            character->price.Amount() <= 0 && character->IsAvailable(account)) {
            freeCharacter = true;
            break;
        }
    if (freeCharacter)
        return CharacterSwitchDialog::HasFinishedFTUE() && CharacterSwitchDialog::HasFinishedFTUE2();
    return CharacterSwitchDialog::HasFinishedFTUE2();
}

void PlayButton::InternalAwake() {
    phase = 0;
    if (!ShowsForNewcomer(Account::MyAccount())) {
        engine::LogInfo("DISABLED PLAY BUTTON");
        // Not final: the check for a saved run below can switch the button back on.
        Owner().SetActive(false);
    }
    // A resumable run can always be played from here.
    if (UserData::HasKey(SavedGame::DefaultKey) && !UserData::GetBool("account.currentlyDead", false))
        if (auto saved = SavedGame::Load(UserData::GetJSON(SavedGame::DefaultKey))) {
            // A save that cannot be turned into a session leaves the button as the tutorial check
            // set it.
            try {
                PlaySession session(saved->Session, Account::MyAccount());
                // The session is built just to read its health: a run remembered at 0.5 does not
                // bring the button back, one at 1 does.
                if (session.RememberedHealth >= 1) Owner().SetActive(true);
            } catch (const std::exception&) {
            }
        }
}

void PlayButton::InternalUpdate() {
    // Idle time does not build up while the wiggle is running.
    if (wiggle && wiggle->Enabled()) return;
    phase += engine::Time::Delta();
    if (phase > WIGGLE_WAIT && wiggle) wiggle->SetEnabled(true);
}

void PlayButton::StartWiggle() {
    // Goes one frame past the wait, so the next update finds the phase above 90 and starts the
    // wiggle without idling first.
    phase = engine::Time::Delta() + WIGGLE_WAIT;
}

void PlayButton::OnPlay() {
    engine::Haptics::Play(engine::HapticPreset::Selection);
    // The exit is preferred because its OpenPicker refuses during a lift-off or with a picker
    // already open, and links the picker back to it.
    if (auto exit = GMgr ? GMgr->GetGameComponent<HomeBaseExit>() : engine::Ref<HomeBaseExit>()) {
        exit->OpenPicker();
        return;
    }
    ShowPicker(*worldPickerDialog, Manager());
}

}  // namespace game
