/*
 * Keeps the run's HUD in step with the session, the player character and the wallet by polling
 * them each frame. MainHUD seeds its cached values and labels on waking, then compares against
 * those caches so that a label is rewritten only on a change. HurtOverlay turns drops in the
 * health fraction into a fading veil and a vibration. LevelUpNotification decides each frame
 * whether its button should show, weighing the perk picker, the item belt and the state of the
 * stage. All three reach the game through the manager and tolerate a missing player character.
 */
#include "presentation/hud/main_hud.h"

#include "account/account.h"
#include "account/progress/counters.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "actors/core/actor.h"
#include "core/currency.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "core/util.h"
#include "engine/audio/haptics.h"
#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/graphics/particles.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "frontend/game_menu.h"
#include "player/player_controller.h"
#include "presentation/hud/announcer.h"
#include "presentation/perk_picker.h"
#include "services/analytics.h"
#include "ui/dynamic_ui.h"
#include "ui/items/item_panel.h"
#include "ui/widgets/fill_bar.h"
#include "ui/widgets/glow.h"
#include "ui/widgets/ui_sounds.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// The key under which the timer's visibility is stored: read on waking, written by the toggle.
// Renaming it would lose the choice a player has already saved.
constexpr const char* kShowSessionTime = "ui.showSessionTime";

// Scene references may be left unset, so this helper and the two below skip whatever is missing.
void SetBar(const engine::Ref<FillBar>& bar, float min, float max, float value) {
    if (!bar) return;
    bar->min = min;
    bar->max = max;
    bar->value = value;
}

void SetText(const engine::Ref<engine::UiText>& label, const std::string& text) {
    if (label) label->text = text;
}

void SetShown(const engine::Ref<engine::Node>& panel, const engine::Ref<DynamicUI>& track, bool shown) {
    if (panel) panel->SetActive(shown);
    if (track) track->ChangeState(shown);
}

// Reads as zero until an account exists, so the HUD can wake and update before the account is
// initialized.
int WalletAmount(const Currency& currency) {
    if (!Account::IsAccountInitialized()) return 0;
    return (*Account::MyAccount().Wallet)[currency];
}

bool SpecialMode() {
    return Account::IsAccountInitialized() && Account::MyAccount().SpecialMode();
}

// The manager may be null, and it may have no announcer; in either case the message is dropped and
// the calling cheat carries on.
void Announce(const GameManager* gmgr, const std::string& text) {
    if (!gmgr) return;
    if (auto announcer = gmgr->MainAnnouncer()) announcer->Show(text, "DEV CHEAT", {}, 2);
}

}  // namespace

void MainHUD::Describe(engine::TypeInfo<MainHUD>& type) {
    type.Field("healthBar", &MainHUD::healthBar);
    type.Field("healingBar", &MainHUD::healingBar);
    type.Field("poisonBar", &MainHUD::poisonBar);
    type.Field("xpBar", &MainHUD::xpBar);
    type.Field("levelLabel", &MainHUD::levelLabel);
    type.Field("dukatLabel", &MainHUD::dukatLabel);
    type.Field("gemLabel", &MainHUD::gemLabel);
    type.Field("avatar", &MainHUD::avatar);
    type.Field("stageLabel", &MainHUD::stageLabel);
    type.Field("timeLabel", &MainHUD::timeLabel);
    type.Field("timerPanel", &MainHUD::timerPanel);
    type.Field("LevelUpFX", &MainHUD::LevelUpFX);
    type.Field("perkPicker", &MainHUD::perkPicker);
    type.Field("healingPanel", &MainHUD::healingPanel);
    type.Field("healingTrack", &MainHUD::healingTrack);
    type.Field("healingText", &MainHUD::healingText);
    type.Field("poisonPanel", &MainHUD::poisonPanel);
    type.Field("poisonTrack", &MainHUD::poisonTrack);
    type.Field("poisonText", &MainHUD::poisonText);
    type.Field("debugPanel", &MainHUD::debugPanel);
    type.Field("hudGroups", &MainHUD::hudGroups);
    type.Handler("OnToggleTimePanel", &MainHUD::OnToggleTimePanel);
    type.Handler("OnMenu", &MainHUD::OnMenu);
    type.Handler("DBG_OnSkipLevel", &MainHUD::DBG_OnSkipLevel);
    type.Handler("DBG_OnToggleRegeneration", &MainHUD::DBG_OnToggleRegeneration);
    type.Handler("DBG_OnPerkCheat", &MainHUD::DBG_OnPerkCheat);
}

// Looked up afresh on each call rather than cached, so callers must check for an empty reference
// each time.
engine::Ref<Actor> MainHUD::Character() const {
    return GMgr ? GMgr->PlayerCharacter<Actor>() : engine::Ref<Actor>();
}

// Seeds each cached value together with its label. InternalUpdate writes a label only when the
// value differs from its cache, so a cache seeded without its label would leave old text standing.
void MainHUD::InternalAwake() {
    // A list that the scene has already given the manager wins; the groups here are only the
    // fallback.
    if (Manager() && Manager()->hudElements.empty()) {
        for (const auto& group : hudGroups)
            Manager()->hudElements.emplace_back(group);
        // A stage that opens on its introduction hid the HUD before the HUD was filed.
        if (!Manager()->HUDVisible)
            for (const auto& group : hudGroups)
                if (group) group->Hide(true);
    }
    // Keeps the burst from playing as the scene opens.
    if (LevelUpFX) LevelUpFX->Stop();
    if (!perkPicker && GMgr) perkPicker = GMgr->GetGameComponent<PerkPicker>();
    // Dropping the old subscription first means that waking again cannot leave two, and that none
    // remains if no picker is found.
    levelUpSubscription.Reset();
    if (perkPicker) levelUpSubscription = perkPicker->OnLevelUp.Subscribe([this] { TriggerFXOnLevelUp(); });

    PlaySession* session = GameManager::Session();
    lastLevel = session ? session->Level : 0;
    lastDukats = WalletAmount(Currency::Dukat());
    lastGems = WalletAmount(Currency::Gem());
    SetText(levelLabel, std::to_string(lastLevel));
    SetText(dukatLabel, Util::ShortenNumberInt(lastDukats, 3));
    SetText(gemLabel, Util::ShortenNumberInt(lastGems, 3));

    auto character = Character();
    // The queues are written out even when zero, because that is what hides their panels at the
    // start.
    lastHealing = character ? character->HealingQueue : 0;
    lastPoison = character ? character->PoisonQueue : 0;
    WriteHealing(lastHealing);
    WritePoison(lastPoison);
    // Without a character the bars get a range of 0 to 1 rather than an empty one.
    const float maxHealth = character ? static_cast<float>(character->MaxHealth()) : 1;
    SetBar(healthBar, 0, maxHealth, character ? static_cast<float>(character->Health) : 0);
    SetBar(healingBar, 0, maxHealth, 0);
    SetBar(poisonBar, 0, maxHealth, 0);
    if (session)
        SetBar(xpBar, static_cast<float>(session->PreviousLevelXP()),
               static_cast<float>(session->NextLevelXP()), static_cast<float>(session->XP));

    // Written only here, so the stage text stands until the HUD wakes again. The counts are
    // zero-based: Stage 0 of 10 reads "Stage 1/10".
    if (session && stageLabel) {
        stageLabel->text = session->IsWarp
                               ? LocMan::Format("RANK_NUMBER_HUD", session->WarpRank() + 1,
                                                session->WarpSubstage() + 1, PlaySession::WarpRankStages)
                               : fmt::format("Stage {0}/{1}", session->Stage + 1, session->StageCount());
    }
    lastTime = session ? session->SessionTime() : 0;
    SetText(timeLabel, Util::FormatTimeFromSeconds(lastTime, false, false));
    // Hidden unless the player has turned the timer on before.
    if (timerPanel) timerPanel->SetActive(UserData::GetBool(kShowSessionTime, false));
}

// Writes the text before switching the panel, so a panel that appears already carries its amount.
// A queue of 0 hides both panel and track.
void MainHUD::WriteHealing(int queue) {
    SetText(healingText, "+" + std::to_string(queue));
    SetShown(healingPanel, healingTrack, queue > 0);
}

void MainHUD::WritePoison(int queue) {
    SetText(poisonText, "-" + std::to_string(queue));
    SetShown(poisonPanel, poisonTrack, queue > 0);
}

// The order matters for gems: the counter is drawn from the held amount first and gems are
// released afterwards, so a release shows on the next frame.
void MainHUD::InternalUpdate() {
    PlaySession* session = GameManager::Session();
    if (auto character = Character()) {
        const float maxHealth = static_cast<float>(character->MaxHealth());
        const float health = static_cast<float>(character->Health);
        SetBar(healthBar, 0, maxHealth, health);
        // The three bars share one scale and nest. With health 50, poison 10 and healing 20 they
        // stand at 50, 60 and 80, so each queue's stretch is the gap to the bar before it.
        SetBar(healingBar, 0, maxHealth,
               health + static_cast<float>(character->HealingQueue + character->PoisonQueue));
        SetBar(poisonBar, 0, maxHealth, health + static_cast<float>(character->PoisonQueue));
        // The assignment inside the call updates the cache and the label together; the level,
        // dukat and gem labels below do the same.
        if (character->HealingQueue != lastHealing) WriteHealing(lastHealing = character->HealingQueue);
        if (character->PoisonQueue != lastPoison) WritePoison(lastPoison = character->PoisonQueue);
    }
    if (session) {
        SetBar(xpBar, static_cast<float>(session->PreviousLevelXP()),
               static_cast<float>(session->NextLevelXP()), static_cast<float>(session->XP));
        if (session->Level != lastLevel) SetText(levelLabel, std::to_string(lastLevel = session->Level));
    }
    const int dukats = WalletAmount(Currency::Dukat());
    if (dukats != lastDukats) SetText(dukatLabel, Util::ShortenNumberInt(lastDukats = dukats, 3));
    // The wallet is expected to hold the delayed gems already. With 120 in the wallet and 20 held
    // back the counter shows 100, then climbs to 120.
    const int gems = WalletAmount(Currency::Gem()) - delayedGems;
    if (gems != lastGems) SetText(gemLabel, Util::ShortenNumberInt(lastGems = gems, 3));

    if (delayedGems > 0) {
        // Unscaled time lets the count go on while game time is slowed or stopped.
        if (delayCooldown > 0) delayCooldown -= engine::Time::UnscaledDelta();
        // Adding the spacing instead of resetting it keeps the pace on long frames: at -0.5 with a
        // spacing of 0.2, three gems are released and 0.1 is left. With a spacing of 0 the check
        // on delayedGems is what ends the loop.
        while (delayCooldown <= 0 && delayedGems > 0) {
            delayCooldown += delaySpacing;
            --delayedGems;
        }
    }
    UpdateTimer();
}

// Does nothing while the panel is hidden, so lastTime grows stale; the first frame after showing
// it then finds a difference and rewrites the label.
void MainHUD::UpdateTimer() {
    PlaySession* session = GameManager::Session();
    if (!timerPanel || !timerPanel->ActiveSelf() || !session) return;
    const float time = session->RealPlaySessionTime();
    // Past a minute the label changes at most once per whole second: 75.4 rounds to 75 and stays
    // until 76.
    if (time > 60) {
        const float rounded = static_cast<float>(Util::RoundToInt(time));
        if (rounded == lastTime) return;
        lastTime = rounded;
        SetText(timeLabel, Util::FormatTimeFromSeconds(rounded, false, false));
    } else {
        // Up to a minute the comparison is in tenths: 12.34 gives 123 and stores about 12.3. The
        // stored value is rounded again when compared, because 123 * 0.1f need not be exactly
        // 12.3.
        const float tenths = static_cast<float>(Util::RoundToInt(time * 10.0));
        if (tenths == static_cast<float>(Util::RoundToInt(lastTime * 10.0))) return;
        lastTime = tenths * 0.1f;
        SetText(timeLabel, Util::FormatTimeFromSeconds(time, false, false));
    }
}

// Stopping first makes a second level-up restart a burst that is still playing.
void MainHUD::TriggerFXOnLevelUp() {
    if (!LevelUpFX) return;
    LevelUpFX->Stop();
    LevelUpFX->Play();
}

// Ten gems with a wait of 1 and an increment time of 2 get a spacing of 0.2: the first counts
// after 1 second, the last after about 2.8. Calls add up: the amounts are summed, the longer wait
// is kept, and the newest spacing applies to everything still held.
void MainHUD::DelayGems(int amount, float initialWait, float incrementTime) {
    // Also guards the division below against zero.
    if (amount <= 0) return;
    delayedGems += amount;
    delayCooldown = std::max(delayCooldown, initialWait);
    delaySpacing = incrementTime / static_cast<float>(amount);
}

void MainHUD::OnToggleTimePanel() {
    UISounds::PlayClick();
    if (!timerPanel) return;
    // The panel's own active flag is the state being toggled; the saved setting only follows it.
    const bool shown = !timerPanel->ActiveSelf();
    timerPanel->SetActive(shown);
    UserData::SetBool(kShowSessionTime, shown);
    UserData::Save();
    // On special accounts the debug panel follows the timer, so this one button opens both.
    if (SpecialMode() && debugPanel) debugPanel->SetActive(shown);
}

void MainHUD::OnMenu() {
    UISounds::PlayClick();
    if (!GMgr) return;
    if (auto menu = GMgr->GetGameComponent<GameMenu>()) menu->Show();
}

// The cheat handlers are registered unconditionally; the SpecialMode check at the top of each is
// what keeps them inert for ordinary accounts.
void MainHUD::DBG_OnSkipLevel() {
    if (!SpecialMode()) return;
    engine::LogInfo("[DEV_BUILD] GUI skip stage");
    Announce(Manager().Get(), "Skipping stage!");
    if (PlaySession* session = GameManager::Session()) session->TriggerCheats();
    if (Manager()) Manager()->Cheat_SkipStage();
}

// The toggle runs while the announcement's argument is evaluated, so regeneration switches even if
// there is no announcer to report it.
void MainHUD::DBG_OnToggleRegeneration() {
    if (!SpecialMode()) return;
    engine::LogInfo("[DEV_BUILD] GUI regeneration toggle");
    auto player = GMgr ? GMgr->PlayerCharacter() : engine::Ref<PlayerController>();
    if (!player) return;
    // Switching it on also marks the run as cheating.
    Announce(Manager().Get(), player->Cheat_ToggleRegeneration() ? "Regeneration ON" : "Regeneration OFF");
}

void MainHUD::DBG_OnPerkCheat() {
    if (!SpecialMode()) return;
    engine::LogInfo("[DEV_BUILD] GUI perk pick cheat");
    if (Manager()) Manager()->StartPerkPicking();
}

// The subscribed callback captures this, so it must not outlive the component.
void MainHUD::InternalDestroy() {
    levelUpSubscription.Reset();
}

ENGINE_REGISTER(MainHUD, GameComponent);

// The hurt overlay.

void HurtOverlay::Describe(engine::TypeInfo<HurtOverlay>&) {}

void HurtOverlay::InternalAwake() {
    overlay = GetNode()->GetComponent<engine::UiImage>();
}

// The colour's alpha is the only state of the veil: it fades, is raised by a hit, then is held
// between the low-health floor and the cap before it reaches the image.
void HurtOverlay::InternalUpdate() {
    auto character = GMgr ? GMgr->PlayerCharacter<Actor>() : engine::Ref<Actor>();
    if (!character) return;
    const float fraction = character->HealthFraction();
    const int maxHealth = character->MaxHealth();
    // The first frame with a character only records its health, so a run that starts below full
    // health does not open with a flash.
    if (firstTime) {
        firstTime = false;
        lastHealth = fraction;
        lastMaxHealth = maxHealth;
    }
    const float dt = engine::Time::Delta();
    // A full unit of alpha fades per second of game time, so a flash of 0.4 is gone in 0.4
    // seconds.
    overlayColor.w = std::clamp(overlayColor.w - dt, 0.0f, 1.0f);
    if (vibrationCooldown > 0) vibrationCooldown -= dt;
    if (fraction != lastHealth) {
        const float loss = lastHealth - fraction;
        // A change of maximum health moves the fraction without any hit, so it must not flash.
        if (maxHealth == lastMaxHealth && loss > 0) {
            // Losing 5% of health adds 0.4; a loss of 10% or more reaches the 0.8 cap applied
            // below.
            overlayColor.w = std::clamp(overlayColor.w + loss * 8, 0.0f, 1.0f);
            if (Manager()->VibrationsEnabled && vibrationCooldown <= 0) {
                // Spaces the vibrations at least 0.1 seconds apart, so rapid hits do not merge
                // into one long buzz.
                vibrationCooldown = 0.1f;
                engine::Haptics::Play(loss > 0.2f ? engine::HapticPreset::MediumImpact
                                                  : engine::HapticPreset::LightImpact);
            }
        }
        lastMaxHealth = maxHealth;
        lastHealth = fraction;
    }
    // Low health keeps a steady veil, well short of a hit's flash: the fight must stay readable.
    constexpr float kLowHealthVeil = 0.45f, kHitVeil = 0.8f;
    // The floor starts below a quarter of health: 0 at 25%, 0.225 at 12.5% and 0.45 at zero. Being
    // applied every frame, it stops the fade above from going lower.
    overlayColor.w = std::min(
        kHitVeil, std::max(overlayColor.w, kLowHealthVeil * (1 - std::clamp(4 * fraction, 0.0f, 1.0f))));
    // Checked only after the state is updated, so Alpha() stays correct without an image.
    if (!overlay) return;
    // The veil is the shape's wide soft rim: red at the screen's edges, clear where the player
    // stands, so a hit or the death spin still shows the character.
    overlay->rimColor = overlayColor;
    overlay->color = glm::vec4(glm::vec3(overlayColor), 0);
    // An all but invisible veil is switched off rather than drawn.
    overlay->SetEnabled(overlayColor.w > 0.01f);
}

ENGINE_REGISTER(HurtOverlay, GameComponent);

// The level-up button.

void LevelUpNotification::Describe(engine::TypeInfo<LevelUpNotification>& type) {
    type.Field("blinker", &LevelUpNotification::blinker);
    type.Handler("OnClick", &LevelUpNotification::OnClick);
}

// A belt that has not been found counts as closed.
bool LevelUpNotification::BeltOpen() const {
    return itemPanel && itemPanel->OpenBelt;
}

void LevelUpNotification::Blink() {
    if (blinker) blinker->Blink();
}

// Sets the first state without animation. A button shown here is not counted, reported or blinked;
// those belong to the change of state in InternalUpdate.
void LevelUpNotification::InternalAwake() {
    if (GMgr) {
        picker = GMgr->GetGameComponent<PerkPicker>();
        itemPanel = GMgr->GetGameComponent<ItemPanel>();
    }
    PlaySession* session = GameManager::Session();
    // The belt must be there and closed for the button to show at once.
    const bool shown = GMgr && session && itemPanel && !itemPanel->OpenBelt && WantsToShow(*session);
    lastState = shown;
    if (IUIElement* ui = UI()) shown ? ui->Show(true) : ui->Hide(true);
}

// Picks must be waiting and the picker must not be visible. Once the stage is cleared the button
// also needs a further stage in this world, so it stays away after the last one.
bool LevelUpNotification::WantsToShow(const PlaySession& session) const {
    const IUIElement* pickerUI = picker ? picker->UI() : nullptr;
    return session.HasUnclaimedPerks() && !(pickerUI && pickerUI->IsVisible()) &&
           (!Manager()->IsStageCleared() || session.HasNextStageInCurrentWorld());
}

void LevelUpNotification::InternalUpdate() {
    // The belt and the picker may wake after this button: without the belt it would show again
    // over the open belt every frame.
    if (GMgr && !itemPanel) itemPanel = GMgr->GetGameComponent<ItemPanel>();
    if (GMgr && !picker) picker = GMgr->GetGameComponent<PerkPicker>();
    IUIElement* ui = UI();
    PlaySession* session = GameManager::Session();
    // Without a session the button goes at once, and clearing lastState makes OnClick refuse.
    if (!GMgr || !session) {
        if (lastState) {
            lastState = false;
            if (ui) ui->Hide(true);
        }
        return;
    }
    const bool shown = WantsToShow(*session);
    // Runs once per change, which is why the counter and the analytics event sit here: each counts
    // appearances, not frames.
    if (shown != lastState) {
        // The button takes precedence on appearing: an open belt is put away first.
        if (shown && BeltOpen()) itemPanel->TemporaryHideInventory(false);
        lastState = shown;
        if (ui) shown ? ui->Show(false) : ui->Hide(false);
        auto* dynamic = dynamic_cast<DynamicUI*>(ui);
        // Holds the blink back until the show animation has had time to finish. The cast also
        // yields null for a missing UI, which falls back to a quarter of a second.
        blinkCountdown = dynamic ? dynamic->DefaultShowLength : 0.25f;
        if (shown) {
            if (Account::IsAccountInitialized())
                Account::MyAccount().Counters().IncrementIntCounter("level_up_notification_nb", 1);
            if (const PlaySession* session = GameManager::Session())
                AnalyticsManager::EV_LevelUpNotification(Manager().Get(), *session, true);
        }
    } else if (!BeltOpen() && ui && shown && !ui->IsShowingOrShown()) {
        // The button is still wanted but something else has hidden its UI; it returns once the
        // belt is closed.
        ui->Show(false);
    }
    if (blinkCountdown > 0) {
        blinkCountdown -= engine::Time::UnscaledDelta();
        // The countdown is set on hiding too, so the blink needs the button to be wanted when it
        // ends.
        if (blinkCountdown <= 0 && shown) Blink();
    }
}

// Follows lastState rather than what is on screen, so a click during the hide animation gets the
// error sound. The button is not hidden here; InternalUpdate does that once the picker is visible.
void LevelUpNotification::OnClick() {
    if (!lastState) {
        UISounds::PlayError();
        return;
    }
    UISounds::PlayClick();
    if (Manager()) Manager()->StartPerkPicking();
    if (const PlaySession* session = GameManager::Session())
        AnalyticsManager::EV_LevelUpNotification(Manager().Get(), *session, false);
}

ENGINE_REGISTER(LevelUpNotification, GameComponent);

}  // namespace game
