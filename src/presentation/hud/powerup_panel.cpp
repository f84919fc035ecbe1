/*
 * Drives the powerup button by polling: InternalUpdate compares the player's powerup with the one
 * last seen and restarts the pickup sequence or falls back to SetEmpty when it changed. The new
 * icon, name and count appear only after a delay, while glow, flare and fill are worked out on
 * each update with a powerup in hand. OnButtonPress fires the powerup, and OnAdPick leads through
 * the advertisement's callback to ShowSpinDialog. The tooltip is governed by tooltipChecked within
 * one panel and by the static lastTooltipDismiss across scenes.
 */
#include "presentation/hud/powerup_panel.h"

#include "account/monetisation/ad_rules.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "effects/powerups/powerup.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "player/player_controller.h"
#include "services/ad_manager.h"
#include "services/analytics.h"
#include "services/outside_services.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dialogs/generic_dialog.h"
#include "ui/dynamic_ui.h"
#include "ui/money/flying_coins.h"
#include "ui/widgets/ui_sounds.h"

#include <algorithm>
#include <cmath>

namespace game {

// Low enough for the tooltip to pass its test from the start: at stage 0, 0 - 3 = -3 is still at
// least -5.
int PowerupPanel::lastTooltipDismiss = -5;

namespace {

void ShowPart(const engine::Ref<DynamicUI>& ui, bool shown, bool instant = false) {
    if (!ui) return;
    if (shown)
        ui->Show(instant);
    else
        ui->Hide(instant);
}

// The colour comes in by value, so the caller's stored one keeps its own alpha. At 0.01 or less
// the image is switched off rather than drawn almost invisible.
void SetAlpha(const engine::Ref<engine::UiImage>& image, glm::vec4 color, float alpha) {
    if (!image) return;
    if (alpha > 0.01f) {
        color.w = alpha;
        image->color = color;
        image->SetEnabled(true);
    } else {
        image->SetEnabled(false);
    }
}

}  // namespace

void PowerupPanel::Describe(engine::TypeInfo<PowerupPanel>& type) {
    // InternalUpdate writes to icon without a null test, so it has to be set; the panels go
    // through ShowPart, which accepts null.
    type.Field("icon", &PowerupPanel::icon).Required();
    type.Field("nameLabel", &PowerupPanel::nameLabel);
    type.Field("namePanel", &PowerupPanel::namePanel);
    type.Field("iconPanel", &PowerupPanel::iconPanel).Required();
    type.Field("emptyPanel", &PowerupPanel::emptyPanel).Required();
    type.Field("adPanel", &PowerupPanel::adPanel).Required();
    type.Field("countLabel", &PowerupPanel::countLabel);
    type.Field("countPanel", &PowerupPanel::countPanel);
    type.Field("fillImage", &PowerupPanel::fillImage);
    type.Field("glowImage", &PowerupPanel::glowImage);
    type.Field("flareImage", &PowerupPanel::flareImage);
    type.Field("adTooltip", &PowerupPanel::adTooltip);
    type.Field("pickupFx", &PowerupPanel::pickupFx);
    type.Field("pointer", &PowerupPanel::pointer);
    type.Field("spinDialog", &PowerupPanel::spinDialog);
    type.Field("pickupAnimationAlpha", &PowerupPanel::pickupAnimationAlpha);
    type.Field("activationAnimationLength", &PowerupPanel::activationAnimationLength);
    type.Field("pickupUIUpdateTimeout", &PowerupPanel::pickupUIUpdateTimeout);
    type.Field("activationSource", &PowerupPanel::activationSource);
    type.Field("defaultPowerupAudio", &PowerupPanel::defaultPowerupAudio);
    type.Handler("OnButtonPress", &PowerupPanel::OnButtonPress);
    type.Handler("OnAdPick", &PowerupPanel::OnAdPick);
    type.Handler("OnTooltipClick", &PowerupPanel::OnTooltipClick);
}

// Returns a pointer the panel does not own, or null without a game manager or character. Callers
// fetch it anew each time instead of keeping it.
PlayerController* PowerupPanel::Player() const {
    if (!GMgr) return nullptr;
    auto player = GMgr->PlayerCharacter<PlayerController>();
    return player ? player.Get() : nullptr;
}

void PowerupPanel::InternalAwake() {
    PlaySession* session = GameManager::Session();
    if (glowImage) {
        // The colour is saved here because SetAlpha later overwrites the image's alpha.
        glowColor = glowImage->color;
        glowImage->SetEnabled(false);
    }
    if (flareImage) {
        flareColor = flareImage->color;
        flareImage->SetEnabled(false);
    }
    // A stage below the stored one means an earlier run left the value behind. After a dismissal
    // at stage 12, a panel waking at stage 1 resets it to -5; otherwise the tooltip would stay
    // away until stage 15.
    if (session && session->Stage < lastTooltipDismiss) lastTooltipDismiss = -5;
    // A powerup picked up in the level flies into this button.
    if (CoinLauncher* launcher = CoinLauncher::Instance())
        launcher->powerupDestination = GetNode()->GetComponent<engine::RectTransform>();
    ShowPart(namePanel, false, true);
    SetEmpty();
    PlayerController* player = Player();
    // In an intro world the whole button stays hidden while there is nothing to offer: no picks,
    // no powerup in hand and none remembered. InternalUpdate shows it again once the carried
    // powerup changes.
    if (session && session->World && session->World->IntroWorld && !session->HasAnyPowerupPicks() &&
        !(player && player->HasPowerup()) && !session->HasRememberedPowerup()) {
        if (IUIElement* ui = UI()) ui->Hide(true);
    }
}

// Of emptyPanel and adPanel one is shown and the other hidden; a missing session counts as having
// no picks.
void PowerupPanel::SetEmpty() {
    PlaySession* session = GameManager::Session();
    ShowPart(namePanel, false);
    ShowPart(iconPanel, false);
    const bool picks = session && session->HasAnyPowerupPicks();
    ShowPart(emptyPanel, !picks);
    ShowPart(adPanel, picks);
    if (fillImage) fillImage->fillAmount = 0;
    if (glowImage) glowImage->SetEnabled(false);
}

void PowerupPanel::InternalUpdate() {
    // The run is looked up each time: a new run replaces the old one under the same scene.
    PlaySession* session = GameManager::Session();
    // The key works only at a time scale of exactly 1, so it does nothing while the game is paused
    // or slowed.
    if (engine::Time::Scale() == 1 && engine::Input::GetKeyDown("space")) OnButtonPress();
    PlayerController* player = Player();
    const float dt = engine::Time::Delta();

    if (!tooltipChecked && session && adTooltip) {
        const float stageTime = session->StageTime();
        // The question is settled once per panel, even if the stage test then fails. Until that
        // moment a carried powerup or a lack of picks leaves it open. After a dismissal at stage
        // 4, stage 6 gives 3 and shows nothing, while stage 7 gives 4 and shows the tooltip.
        if (stageTime > 2 && !(player && player->HasPowerup()) && session->HasAnyPowerupPicks()) {
            tooltipChecked = true;
            if (session->Stage - 3 >= lastTooltipDismiss) adTooltip->Show();
        }
    }
    // Hiding by time leaves lastTooltipDismiss alone, so it does not count as a dismissal.
    if (session && adTooltip && session->StageTime() > 8 && adTooltip->IsShowingOrShown()) adTooltip->Hide();

    const bool playerHas = player && player->HasPowerup();
    const std::shared_ptr<Powerup> carried = player ? player->CurrentPowerup : nullptr;
    // The pointer is compared as well as the flag, since swapping one powerup for another leaves
    // HasPowerup true.
    if (playerHas != hasPowerup || carried != currentPowerup) {
        if (IUIElement* ui = UI()) ui->Show(false);
        hasPowerup = playerHas;
        currentPowerup = carried;
        if (currentPowerup) {
            // Despite its name this counts from the pickup. It times both the flare and the delay
            // after which the button's contents change, so the previous look stays up while
            // pickupFx plays.
            timeSinceActivation = 0;
            powerupUIUpdated = false;
            if (pickupFx) pickupFx->SetActive(true);
        } else {
            SetEmpty();
        }
    }
    if (!currentPowerup) return;

    timeSinceActivation += dt;
    // Moves by 5 a second, so a full fade takes 0.2 seconds; the clamp stops it at either end.
    activeAlpha = std::clamp(activeAlpha + (currentPowerup->IsActive() ? 5 : -5) * dt, 0.0f, 1.0f);
    const float flare = timeSinceActivation < activationAnimationLength
                            ? pickupAnimationAlpha.Evaluate(timeSinceActivation)
                            : 0;

    if (!powerupUIUpdated && timeSinceActivation >= pickupUIUpdateTimeout) {
        powerupUIUpdated = true;
        icon->icon = currentPowerup->icon;
        if (nameLabel) nameLabel->text = currentPowerup->Loc().Name();
        ShowPart(namePanel, true);
        if (currentPowerup->activateOnPickup) {
            if (countLabel) countLabel->text.clear();
            if (countPanel) countPanel->SetActive(false);
        } else {
            if (countLabel) countLabel->text = std::to_string(currentPowerup->UsesRemaining());
            if (countPanel) countPanel->SetActive(true);
        }
        if (fillImage) fillImage->fillAmount = currentPowerup->DisplayTimer();
        ShowPart(iconPanel, true);
        ShowPart(emptyPanel, false);
        ShowPart(adPanel, false);
        if (pickupFx) pickupFx->SetActive(false);
    }

    // Real time keeps the pulse going whatever the time scale.
    const double now = engine::Time::Realtime();
    // The cosine swings the factor between 0.5 and 1, about three times a second. Taking the
    // larger of pulse and flare lets a fresh pickup light the glow even when the powerup is not
    // active.
    const float glow =
        std::max(activeAlpha * (0.25f * static_cast<float>(std::cos(20 * now)) + 0.75f), flare);
    SetAlpha(glowImage, glowColor, glow);
    SetAlpha(flareImage, flareColor, flare);
    if (fillImage) {
        fillImage->fillAmount = currentPowerup->DisplayTimer();
        fillImage->SetEnabled(currentPowerup->IsActive());
    }
}

void PowerupPanel::OnButtonPress() {
    PlaySession* session = GameManager::Session();
    PlayerController* player = Player();
    if (!player || !player->Alive()) return;
    // The powerup may drop itself inside its own activation: hold it for the call.
    const std::shared_ptr<Powerup> powerup = currentPowerup;
    // Activate is reached only if CanBeActivated agrees, and a refusal from either sounds the
    // error. What follows, the use count and the analytics event included, happens only for an
    // activation that succeeded.
    if (!powerup || !powerup->CanBeActivated() || !powerup->Activate()) {
        UISounds::PlayError();
        return;
    }
    player->HasUsedPowerup = true;
    if (session) session->IncrementPowerupsUsed(powerup->UniqueTag());
    if (countLabel) countLabel->text = std::to_string(powerup->UsesRemaining());
    const auto& sound = powerup->activationSound ? powerup->activationSound : defaultPowerupAudio;
    if (activationSource && sound) activationSource->PlayOneShot(sound);
    if (session)
        AnalyticsManager::EV_PowerupUse(Manager().Get(), *session, powerup->UniqueTag(),
                                        player->PowerupSource, powerup->UsesRemaining());
}

void PowerupPanel::OnAdPick() {
    PlaySession* session = GameManager::Session();
    if (!session || !session->HasAnyPowerupPicks()) {
        UISounds::PlayError();
        return;
    }
    if (adTooltip) adTooltip->Hide();
    tooltipChecked = true;
    // Recorded before the advertisement runs, so an interrupted or failed one still holds the
    // tooltip back for the next stages.
    lastTooltipDismiss = session->Stage;
    UISounds::PlayClick();
    engine::Ref<PowerupPanel> self(this);
    AdManager::Instance().ShowRewardedAd(
        [self](AdShowResult result) {
            // The answer may come after the panel is gone, so the reference is tested before use.
            if (!self) return;
            if (result == AdShowResult::Completed) {
                self->ShowSpinDialog();
            } else if (result == AdShowResult::UserInterrrupted) {
                UISounds::PlayError();
            } else {
                auto dialog =
                    DialogManager::ShowMessage(LocMan::Get("ERROR"), LocMan::Get("ERR_ADS_UNAVAILABLE"));
                if (self->Manager() && dialog) self->Manager()->PauseForDialog(dialog);
            }
        },
        "Powerup");
}

void PowerupPanel::ShowSpinDialog() {
    // Looked up again rather than handed over from OnAdPick, since the run may have changed while
    // the advertisement played.
    PlaySession* session = GameManager::Session();
    if (!session) return;
    if (!spinDialog) {
        // Without a roulette the prize is drawn at once.
        if (auto prize = PowerupIndex::Instance().GetRandomPowerup())
            session->RollPowerup(prize->UniqueTag());
        return;
    }
    // The std::any holds a plain PlaySession pointer, so the reader must cast to exactly that
    // type, and the dialog does not own the run.
    auto dialog =
        DialogManager::ShowDialog(*spinDialog, "", "", false, DialogValue(std::any(session)), {}, {});
    if (Manager() && dialog) Manager()->PauseForDialog(dialog);
}

void PowerupPanel::OnTooltipClick() {
    PlaySession* session = GameManager::Session();
    if (adTooltip) adTooltip->Hide();
    // Keeps InternalUpdate from bringing the tooltip back in this panel, even when there is no
    // session to take the stage from.
    tooltipChecked = true;
    if (session) lastTooltipDismiss = session->Stage;
}

void PowerupPanel::ShowPointer() {
    if (pointer) pointer->SetActive(true);
}

void PowerupPanel::HidePointer() {
    if (pointer) pointer->SetActive(false);
}

ENGINE_REGISTER(PowerupPanel, GameComponent);

}  // namespace game
