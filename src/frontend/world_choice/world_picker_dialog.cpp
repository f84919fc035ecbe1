/*
 * Shows one progression world at a time and starts a run in it, either a fresh one or one restored
 * from the saved game. SetData comes first: it looks for a resumable save, chooses the world to
 * show and fills in prices and buttons. If it set checkpointExists, OnFullyShown later launches
 * the coroutine that asks the player about that save. The normal, legendary and resumed starts all
 * end in Start, which reads currWorldIndex, so whatever SetDisplayData showed last is the world
 * that gets played.
 */
#include "frontend/world_choice/world_picker_dialog.h"

#include "account/account.h"
#include "account/progress/user_history.h"
#include "account/storage/saved_game.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "engine/audio/haptics.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/tween.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "flow/session/session_tracker.h"
#include "flow/startup/game_constants.h"
#include "frontend/home_base/home_base_exit.h"
#include "frontend/world_choice/world_diorama.h"
#include "frontend/world_choice/world_rules.h"
#include "services/analytics.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dynamic_ui.h"
#include "ui/widgets/ui_sounds.h"

#include <algorithm>
#include <charconv>

namespace game {

ENGINE_REGISTER(WorldPickerDialog, GenericDialog);

namespace {

// Shared by the fade in SetDisplayData and the check in Switch; both must use the same id, or
// presses would no longer wait for the fade.
constexpr const char* kWorldSwitchFade = "WorldSwitchFade";

const HashList<WorldIndex::World>& Worlds() {
    return DataManager::Instance().ProgressionWorlds();
}

}  // namespace

// The three Required fields are the ones the code below dereferences without a check. The other
// fields may be empty, and each use of them tests for that first.
void WorldPickerDialog::Describe(engine::TypeInfo<WorldPickerDialog>& type) {
    type.Field("worldName", &WorldPickerDialog::worldName).Required();
    type.Field("worldBgList", &WorldPickerDialog::worldBgList);
    type.Field("refillEnergyDialog", &WorldPickerDialog::refillEnergyDialog);
    type.Field("checkpointDialog", &WorldPickerDialog::checkpointDialog);
    type.Field("PlayButton", &WorldPickerDialog::PlayButton).Required();
    type.Field("legendaryStartPriceView", &WorldPickerDialog::legendaryStartPriceView).Required();
    type.Field("SwitchButtons", &WorldPickerDialog::SwitchButtons);
    type.Field("LockItems", &WorldPickerDialog::LockItems);
    type.Field("unLockItems", &WorldPickerDialog::unLockItems);
    type.Handler("OnPrevious", &WorldPickerDialog::OnPrevious);
    type.Handler("OnNext", &WorldPickerDialog::OnNext);
    type.Handler("OnPlay", &WorldPickerDialog::OnPlay);
    type.Handler("OnLegendaryStart", &WorldPickerDialog::OnLegendaryStart);
    type.Handler("BuyEnergy", &WorldPickerDialog::BuyEnergy);
    type.Handler("OnClose", &WorldPickerDialog::OnClose);
}

// The caller's dismissable argument is ignored: the base always gets false. Two paths lead out,
// one for a save on a warp checkpoint, which returns early, and one for everything else, which
// falls through to the default world at the end.
void WorldPickerDialog::SetData(const std::string& title, const std::string& text, bool, DialogValue custom,
                                DialogValue forward, DialogCallback callback) {
    GenericDialog::SetData(title, text, false, std::move(custom), std::move(forward), std::move(callback));
    dismissable = false;
    engine::Ref<WorldPickerDialog> self(this);
    // Energy can change while the picker is open, for instance after a refill, so the price colour
    // is refreshed on each change. Currencies are compared by address, and other currencies are
    // ignored.
    walletChange =
        Account::MyAccount().Wallet->OnAmountChange.Subscribe([self](const Currency& currency, int) {
            if (self && &currency == &Currency::Energy()) self->SetPrices();
        });
    // The flag keeps a second SetData on the same dialog from adding another listener, which would
    // offer the checkpoint twice.
    if (UI && !listening) {
        listening = true;
        fullyShown = UI->FullyShown.AddListener([self] {
            if (self) self->OnFullyShown();
        });
    }
    // Reset before the search, so a result from an earlier SetData cannot trigger the offer.
    checkpointExists = false;
    if (UserData::HasKey(SavedGame::DefaultKey)) {
        auto saved = SavedGame::Load(UserData::GetJSON(SavedGame::DefaultKey));
        if (!saved) {
            engine::LogInfo("CHECKPOINT: No save found");
        } else {
            // An exception while the run is rebuilt is logged and the picker carries on with the
            // default world. The save is not cleared in that case, nor when the player is dead.
            try {
                PlaySession session(saved->Session, Account::MyAccount());
                if (session.RememberedHealth < 1 || UserData::GetBool("account.currentlyDead", false)) {
                    engine::LogInfo("CHECKPOINT: Player is dead");
                } else {
                    const WorldDescriptor* world = session.World;
                    bool onCheckpoint = false;
                    if (world && world->WarpExperimental && !session.CheckpointStart) {
                        auto tracker = SessionTracker::Load(saved->Tracker);
                        // Without a readable tracker the session's own stage stands in for the
                        // last advanced one.
                        const int last = tracker ? tracker->LastAdvancedStage() : session.Stage;
                        // A point that does not jump matches when its stage comes right after the
                        // last advanced one; a jumping point matches on that stage itself. With
                        // last = 4, a plain point with StageID 5 matches, and so does a jumping
                        // point with StageID 4.
                        for (const auto& point : world->WarpCheckpoints)
                            if (point.Checkpoint && ((point.StageID - 1 == last && !point.JumpToNextStage) ||
                                                     (point.StageID == last && point.JumpToNextStage))) {
                                onCheckpoint = true;
                                break;
                            }
                    }
                    if (onCheckpoint) {
                        // Start takes its world from currWorldIndex, so the picker must show the
                        // saved run's world before the resume is offered. A negative
                        // ProgressionIndex falls back to 0.
                        SetDisplayData(std::max(world->ProgressionIndex, 0));
                        checkpointExists = true;
                        // The prices and the switch buttons are set on this path too, so that
                        // the picker works when the player declines the checkpoint.
                        UpdateButtonStates();
                        SetPrices();
                        return;
                    }
                    engine::LogInfo("CHECKPOINT: Saved session not on warp checkpoint");
                    SavedGame::ClearDefaultSession();
                }
            } catch (const std::exception& error) {
                engine::LogWarning("CHECKPOINT: The saved run cannot be read: {}", error.what());
            }
        }
    }
    SetDisplayData(std::max(Worlds().At(GameConstants::DefaultWorldTag)->ProgressionIndex, 0));
    UpdateButtonStates();
    SetPrices();
}

void WorldPickerDialog::SetPrices() {
    PlayButton->text = std::to_string(PlayPrice);
    // Only the colour tells the player that energy is short: white when there is enough, red when
    // not. The button stays active, because OnPlay then offers the refill.
    const bool affordable =
        (*Account::MyAccount().Wallet)[Currency::Energy()] >= UserAccount::EnergyNeededToPlay;
    PlayButton->color = affordable ? glm::vec4(1) : glm::vec4(0.94f, 0.29f, 0.29f, 1);
    legendaryStartPriceView->text = std::to_string(LegendaryStartPrice);
}

// The index must be valid in the progression list, since it is used unchecked; callers clamp it or
// take it from a world's ProgressionIndex. It does not touch the switch buttons, so
// UpdateButtonStates has to follow.
void WorldPickerDialog::SetDisplayData(int index) {
    currWorldIndex = index;
    const WorldDescriptor& world = *Worlds()[index];
    // One of the diorama's layers fades in; the switch buttons wait for it.
    for (const auto& image : worldBgList)
        if (image) {
            // Every layer gets the new picture but turns fully transparent, so only the randomly
            // picked one becomes visible.
            image->icon.clear();
            image->texture = WorldDiorama(world);
            image->color.w = 0;
        }
    if (!worldBgList.empty()) {
        const auto pick = static_cast<std::size_t>(
            engine::Application::Current().GetRandom().Range(0, static_cast<int>(worldBgList.size())));
        // Both lambdas check the image, as it may be gone before the fade ends; the getter then
        // reports 1, the end value.
        if (engine::Ref<engine::UiImage> image = worldBgList[pick])
            engine::Tweens::To<float>([image] { return image ? image->color.w : 1.0f; },
                                      [image](const float& alpha) {
                                          if (image) image->color.w = alpha;
                                      },
                                      1.0f, 0.15f, image)
                ->SetUnscaled()
                ->SetId(kWorldSwitchFade);
    }
    // Locked is judged on difficulty 0, the lowest. A locked world can still be browsed, but its
    // name is hidden.
    const bool locked = WorldRules::IsLocked(Account::MyAccount(), world, 0);
    worldName->text = locked ? "???" : WorldRules::Name(world);
    for (const auto& item : LockItems)
        if (item) item->SetActive(locked);
    for (const auto& item : unLockItems)
        if (item) item->SetActive(!locked);
}

// Hides the step that would leave the list. With a single world, index 0 is both first and last,
// so both buttons disappear.
void WorldPickerDialog::UpdateButtonStates() {
    if (SwitchButtons.size() < 2) return;
    if (SwitchButtons[0]) SwitchButtons[0]->GetNode()->SetActive(currWorldIndex != 0);
    if (SwitchButtons[1]) SwitchButtons[1]->GetNode()->SetActive(currWorldIndex != Worlds().Count() - 1);
}

void WorldPickerDialog::Switch(const engine::Ref<engine::Node>& button) {
    // Presses during the 0.15 second fade are dropped, not queued.
    if (engine::Tweens::IsTweening(kWorldSwitchFade)) return;
    const std::string& name = button->name;
    int step = 0;
    // std::from_chars rejects a leading plus sign, so it is skipped by hand. "+1" and "1" both
    // give 1, "-1" gives -1, and a name that does not start with a number leaves the world
    // unchanged.
    const char* first = name.data() + (name.starts_with('+') ? 1 : 0);
    if (std::from_chars(first, name.data() + name.size(), step).ec != std::errc()) return;
    // The clamp keeps the index in the list: with 3 worlds, a step of 1 from index 2 stays at 2.
    SetDisplayData(std::clamp(currWorldIndex + step, 0, Worlds().Count() - 1));
    UpdateButtonStates();
}

void WorldPickerDialog::OnPrevious() {
    if (SwitchButtons.size() > 0 && SwitchButtons[0]) Switch(SwitchButtons[0]->GetNode());
}

void WorldPickerDialog::OnNext() {
    if (SwitchButtons.size() > 1 && SwitchButtons[1]) Switch(SwitchButtons[1]->GetNode());
}

void WorldPickerDialog::OnFullyShown() {
    if (checkpointExists) StartRoutine(ResumeCheckpoint());
}

// Reads the save again and suspends until the checkpoint dialog closes.
engine::Routine WorldPickerDialog::ResumeCheckpoint() {
    auto saved = SavedGame::Load(UserData::GetJSON(SavedGame::DefaultKey));
    if (!saved || !checkpointDialog) co_return;
    auto session = std::make_shared<PlaySession>(saved->Session, Account::MyAccount());
    // Shared between the dialog's callback and this coroutine, which reads it after the wait. It
    // starts as None, so closing without an answer counts as declining.
    auto answer = std::make_shared<std::pair<DialogResult, DialogValue>>(DialogResult::None, DialogValue{});
    auto dialog = DialogManager::ShowDialog(
        *checkpointDialog, LocMan::Get("RESUME_CHECKPOINT_DIALOG_TITLE"),
        LocMan::Get("RESUME_CHECKPOINT_DIALOG_TEXT") + session->Signature(), false, std::any(session), {},
        [answer](DialogResult result, const DialogValue&, const DialogValue& forward) {
            *answer = {result, forward};
        });
    co_await WaitForDialog(dialog);
    if (answer->first == DialogResult::Yes) {
        // The session handed back by the dialog is preferred; if the forwarded value is missing,
        // null or of another type, the one loaded above is used.
        const auto* resumed = DialogValueAs<std::shared_ptr<PlaySession>>(answer->second);
        const PlaySession& run = resumed && *resumed ? **resumed : *session;
        // Rebuilt in memory only: the checkpoint dialog may have changed the run (a bonus perk).
        auto record = SavedGame::Save(run.SerializeToJSON(), saved->Tracker, "");
        engine::LogInfo("Starting gameplay from checkpoint: {}", run.Signature());
        Start(record->jsonData, false);
    } else {
        // The saved run is given up: it ends here.
        AnalyticsManager::EV_GameSessionEnd(*session, SessionTracker::Current().get());
        SavedGame::ClearDefaultSession();
    }
}

void WorldPickerDialog::OnPlay() {
    // Energy is only checked here, not deducted.
    if ((*Account::MyAccount().Wallet)[Currency::Energy()] < UserAccount::EnergyNeededToPlay) {
        BuyEnergy();
        return;
    }
    engine::Haptics::Play(engine::HapticPreset::Selection);
    Start(std::nullopt, false);
}

void WorldPickerDialog::OnLegendaryStart() {
    // Payment comes first, and a failed one stops here, so Start is reached only once the gems are
    // paid.
    if (!Account::MyAccount().Wallet->PayAmount(MoneyAmount(LegendaryStartPrice, Currency::Gem()),
                                                "legendary_start")) {
        DialogManager::ShowMessage("", "Not enough gems!");
        return;
    }
    Start(std::nullopt, true);
}

// An empty savedRun means a new run. With an exit set, the picker closes and the exit carries the
// start on; otherwise the game manager starts directly and the start is recorded as a button
// start.
void WorldPickerDialog::Start(std::optional<Json> savedRun, bool legendary) {
    const WorldDescriptor& world = *Worlds()[currWorldIndex];
    if (exit) {
        // A local reference is taken before OnClose, so the call after it does not depend on the
        // closing dialog's field.
        auto leaving = exit;
        OnClose();
        leaving->StartHelicoLiftOff(world, std::move(savedRun), legendary);
        return;
    }
    Account::MyAccount().UserHistory->PlayStart = PlayStartType::BUTTON;
    if (auto manager = GameManager::GetInstance())
        manager->StartGameplay(world, std::move(savedRun), legendary);
}

void WorldPickerDialog::BuyEnergy() {
    engine::Haptics::Play(engine::HapticPreset::Selection);
    UISounds::PlayClick();
    Wallet& wallet = *Account::MyAccount().Wallet;
    // The refill is offered only below the energy limit; at or above it the press just gives its
    // click and haptic.
    if (refillEnergyDialog && wallet[Currency::Energy()] < Wallet::GetCurrentLimitFor(&Currency::Energy()))
        DialogManager::ShowDialog(*refillEnergyDialog, "", "", true, {}, {}, {});
}

void WorldPickerDialog::OnClose() {
    engine::Haptics::Play(engine::HapticPreset::Selection);
    // Dropping the subscription stops energy changes from refreshing the prices of a closed
    // picker.
    walletChange = {};
    Close(true);
}

}  // namespace game
