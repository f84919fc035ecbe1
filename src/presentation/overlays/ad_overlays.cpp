/*
 * Runs three panels that trade a watched ad for a reward. The cabinet and chest questions keep
 * their button usable only while the current terminal or chest waits for an ad, pass the click on
 * to it, and close through the manager. The free weapon panel starts the ad itself and hands out
 * the weapon in the callback. Its update also shows a reminder tooltip for a few seconds, spaced
 * by the stage of the last reminder, which outlives a single panel.
 */
#include "presentation/overlays/ad_overlays.h"

#include "engine/audio/haptics.h"
#include "engine/content/type_info.h"
#include "engine/gui/selectable.h"
#include "engine/scene/application.h"
#include "flow/manager/game_manager.h"
#include "flow/session/current_run.h"
#include "flow/session/play_session.h"
#include "services/ad_manager.h"
#include "ui/dynamic_ui.h"
#include "ui/tooltips/tooltips.h"

#include <cmath>

namespace game {

ENGINE_REGISTER(MedicCabinetOverlay, MedicCabinetPanel);
ENGINE_REGISTER(PowerUpChestOverlay, PowerUpChestPanel);
ENGINE_REGISTER(FreeWeaponPanel, GameComponent);

namespace {

void ShowMain(const engine::Ref<DynamicUI>& ui, bool active) {
    if (!ui) return;
    if (active)
        ui->Show();
    else if (ui->IsShowingOrShown())
        ui->Hide();
}

void SetLive(const engine::Ref<engine::Button>& button, bool live) {
    if (button && button->interactable != live) button->interactable = live;
}

}  // namespace

// The medical cabinet's question.

void MedicCabinetOverlay::Describe(engine::TypeInfo<MedicCabinetOverlay>& type) {
    type.Field("MainUI", &MedicCabinetOverlay::MainUI).Required();
    type.Field("healButton", &MedicCabinetOverlay::healButton).Required();
    type.Handler("OnClickClose", &MedicCabinetOverlay::OnClickClose);
    type.Handler("OnClickHealAds", &MedicCabinetOverlay::OnClickHealAds);
}

void MedicCabinetOverlay::Show(bool active) {
    ShowMain(MainUI, active);
}

void MedicCabinetOverlay::InternalUpdate() {
    // Read anew on each update, so the button goes dead once the terminal is cleared or stops
    // waiting.
    SetLive(healButton, currentHealingTerminal && currentHealingTerminal->WaitsForAd());
}

void MedicCabinetOverlay::OnClickClose() {
    if (auto manager = Manager()) manager->ClosePopUpHealing();
    engine::Haptics::Play(engine::HapticPreset::Selection);
}

void MedicCabinetOverlay::OnClickHealAds() {
    if (!currentHealingTerminal) return;
    currentHealingTerminal->OnWatchAd();
    // Answers the click, not the outcome of the ad, which is not looked at here.
    engine::Haptics::Play(engine::HapticPreset::Success);
}

// The powerup chest's question.

void PowerUpChestOverlay::Describe(engine::TypeInfo<PowerUpChestOverlay>& type) {
    type.Field("MainUI", &PowerUpChestOverlay::MainUI).Required();
    type.Field("openButton", &PowerUpChestOverlay::openButton).Required();
    type.Handler("OnClickClose", &PowerUpChestOverlay::OnClickClose);
    type.Handler("OnClickOpen", &PowerUpChestOverlay::OnClickOpen);
}

void PowerUpChestOverlay::Show(bool active) {
    ShowMain(MainUI, active);
}

void PowerUpChestOverlay::InternalUpdate() {
    SetLive(openButton, currentChest && currentChest->WaitsForAd());
}

void PowerUpChestOverlay::OnClickClose() {
    if (auto manager = Manager()) manager->ClosePopUpPowerUpChest();
    engine::Haptics::Play(engine::HapticPreset::Selection);
}

void PowerUpChestOverlay::OnClickOpen() {
    if (!currentChest) return;
    currentChest->OnWatchAd();
    engine::Haptics::Play(engine::HapticPreset::Success);
}

// The free weapon.

void FreeWeaponPanel::Describe(engine::TypeInfo<FreeWeaponPanel>& type) {
    type.Field("mainUI", &FreeWeaponPanel::mainUI).Required();
    type.Field("adTooltip", &FreeWeaponPanel::adTooltip);
    type.Field("weaponRates", &FreeWeaponPanel::weaponRates);
    type.Handler("OnClick", &FreeWeaponPanel::OnClick);
}

// The stage of the last reminder, returned by reference so that callers can write it. The start
// value of -5 lets the check in InternalUpdate pass from stage 0 on, since 0 - 3 is above -5.
int& FreeWeaponPanel::lastTooltipDismiss() {
    struct Slot {
        int stage = -5;
    };
    return engine::AppStatic<Slot>().stage;
}

void FreeWeaponPanel::InternalAwake() {
    PlaySession* run = GameManager::Session();
    if (!run) return;
    if (run->TookFreeLegendaryWeapon && mainUI) mainUI->Hide(mainUI->DefaultHideLength);
    // A stage below the remembered one means the stages have started over. With 7 remembered and a
    // run at stage 1, the reminder would otherwise wait until stage 10.
    if (run->Stage < lastTooltipDismiss()) lastTooltipDismiss() = -5;
}

void FreeWeaponPanel::InternalUpdate() {
    PlaySession* run = GameManager::Session();
    if (!run || !adTooltip || !GMgr) return;
    const float stageTime = GMgr->StageTime();
    if (!tooltipChecked && stageTime > 2) {
        // One decision per panel, taken once the stage is more than two seconds old. After a
        // reminder at stage 4 the next can come due at stage 7. The stage is noted when the
        // reminder falls due, even if a lesson's bubble then covers its whole time.
        tooltipChecked = true;
        if (run->Stage - 3 >= lastTooltipDismiss()) {
            reminderDue = true;
            lastTooltipDismiss() = run->Stage;
        }
    }
    // The reminder gives way to a lesson's bubble, whose chest or cabinet may lie under it, and
    // comes back for what is left of its time once the bubble has gone.
    const bool shown = !adTooltip->IsHidden() && !adTooltip->IsHiding();
    const bool wanted = reminderDue && stageTime <= 8 && !LessonBubbleShows();
    // A tooltip that is hiding counts as not shown, so it can be called back midway.
    if (wanted && !shown) adTooltip->Show(adTooltip->DefaultShowLength);
    if (!wanted && shown) adTooltip->Hide(adTooltip->DefaultHideLength);
}

bool FreeWeaponPanel::LessonBubbleShows() {
    TooltipManager* tips = TooltipManager::Find();
    const auto bubble = tips ? tips->GetTooltip("IngameTooltip") : engine::Ref<CustomTooltip>();
    return bubble && bubble->IsHint() && bubble->UI && bubble->UI->IsShowingOrShown();
}

void FreeWeaponPanel::OnClick() {
    PlaySession* run = GameManager::Session();
    if (adPending || !run || run->TookFreeLegendaryWeapon) return;
    adPending = true;
    // The callback may run long after this click, so it holds its own copies: the panel is tested
    // before its members are touched, and the run is fetched anew through the handle.
    const engine::Ref<FreeWeaponPanel> self(this);
    const RunHandle handle = CurrentRun::Handle(this);
    AdManager::Instance().ShowRewardedAd(
        [self, handle](AdShowResult result) {
            if (!self) return;
            // Cleared before the result is looked at, so that after an ad that was not completed
            // the player can click again.
            self->adPending = false;
            PlaySession* live = handle.Get();
            if (result != AdShowResult::Completed || !live || live->TookFreeLegendaryWeapon) return;
            live->FreeLegendaryWeaponTaken();
            RarityWeights weights;
            // Rates become whole weights, with halves rounded away from zero: 2.5 gives 3 and 0.4
            // gives 0.
            for (const RarityRate& rate : self->weaponRates)
                weights.emplace_back(static_cast<int>(rate.Item),
                                     static_cast<int>(std::lround(rate.frequency)));
            if (auto manager = self->Manager()) manager->TriggerWeaponSwitch(*live, weights, false);
            if (self->mainUI) self->mainUI->Hide(self->mainUI->DefaultHideLength);
        },
        "legendary_weapon");
}

}  // namespace game
