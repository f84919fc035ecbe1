/*
 * Runs the one menu that is the pause screen in a run and the settings screen in the home base.
 * Toggle picks the form, Show fills the menu afresh each time it opens, and Hide reports the pause
 * that Show began timing. The settings live in UserData: the sliding switches write them, and
 * their callbacks lead to the OnToggle handlers, which apply the change and rewrite the labels
 * from the stored values. The keyboard component passes the escape key on to the menu once dialogs
 * and the results' statistics have had their turn.
 */
#include "frontend/game_menu.h"

#include "account/storage/user_data.h"
#include "core/data/data_manager.h"
#include "core/data/perks.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "core/localization/localized_text.h"
#include "core/util.h"
#include "engine/audio/haptics.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "flow/startup/frame_pacing.h"
#include "flow/startup/game_constants.h"
#include "flow/startup/lifecycle.h"
#include "frontend/end_game/end_game_panel.h"
#include "frontend/world_choice/world_diorama.h"
#include "frontend/world_choice/world_rules.h"
#include "services/analytics.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dynamic_ui.h"
#include "ui/panels/panel_switcher.h"
#include "ui/panels/tab_switcher.h"
#include "ui/tooltips/tooltips.h"
#include "ui/widgets/settings_controls.h"
#include "ui/widgets/ui_sounds.h"

#include <algorithm>
#include <cctype>

namespace game {

ENGINE_REGISTER(GameMenu, GameComponent);
ENGINE_REGISTER(KeyboardShortcuts, engine::Component);

namespace {

// Works byte by byte. The unsigned char parameter matters because toupper is undefined for
// negative values, which plain char can give for bytes above 127.
std::string Upper(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::toupper(c); });
    return text;
}

void SetActive(const engine::Ref<engine::Node>& node, bool active) {
    if (node) node->SetActive(active);
}

void Selection() {
    engine::Haptics::Play(engine::HapticPreset::Selection);
}

/// Flips a stored truth value and saves it, as a sliding switch does.

}  // namespace

void GameMenu::Describe(engine::TypeInfo<GameMenu>& type) {
    type.Field("menuUI", &GameMenu::menuUI).Required();
    type.Field("title", &GameMenu::title);
    type.Field("worldIcon", &GameMenu::worldIcon);
    type.Field("worldText", &GameMenu::worldText);
    type.Field("worldTime", &GameMenu::worldTime);
    type.Field("quitButton", &GameMenu::quitButton);
    type.Field("noAdsButton", &GameMenu::noAdsButton);
    type.Field("ZBDClaim", &GameMenu::ZBDClaim);
    type.Field("TalentPrefab", &GameMenu::TalentPrefab);
    type.Field("PerkContainer", &GameMenu::PerkContainer);
    type.Field("PerkUI", &GameMenu::PerkUI);
    type.Field("SettingsMainUI", &GameMenu::SettingsMainUI);
    type.Field("SettingsPosWithoutPerks", &GameMenu::SettingsPosWithoutPerks);
    type.Field("fxLabel", &GameMenu::fxLabel);
    type.Field("fpsLabel", &GameMenu::fpsLabel);
    type.Field("soundLabel", &GameMenu::soundLabel);
    type.Field("vibrationsLabel", &GameMenu::vibrationsLabel);
    type.Handler("Show", &GameMenu::Show);
    type.Handler("ShowInHomeBase", &GameMenu::ShowInHomeBase);
    type.Handler("Hide", &GameMenu::Hide);
    type.Handler("OnQuit", &GameMenu::OnQuit);
}

void GameMenu::InternalAwake() {
    if (SettingsMainUI) {
        // Taken before the first Show, which may move the settings block to its place without
        // perks; later openings return to this position.
        SettingsPosDefault = SettingsMainUI->anchoredPosition;
        // The switches store their settings themselves; the menu follows up on each by its key.
        const engine::Ref<GameMenu> self(this);
        for (const auto& toggle : SettingsMainUI->Owner().GetComponentsInChildren<SlidingSwitch>(true)) {
            // Chosen by the switch's key; a switch with any other key keeps a null handler and is
            // skipped, so it works without the menu following it up.
            void (GameMenu::*handler)(const std::string&, bool) = nullptr;
            if (toggle->settingsKey == "settings.gfx.lowPreset") handler = &GameMenu::OnToggleFX;
            if (toggle->settingsKey == "settings.gfx.halfRate") handler = &GameMenu::OnToggleFPS;
            if (toggle->settingsKey == "settings.sfx.enabled") handler = &GameMenu::OnToggleSound;
            if (toggle->settingsKey == "settings.vibrations.enabled") handler = &GameMenu::OnToggleVibrations;
            if (!handler) continue;
            // The callback holds a reference it can test instead of a bare this, so a switch that
            // fires after the menu is gone does nothing.
            switchChanges.Add(toggle->onSwitch.Subscribe([self, handler](const std::string& key, bool value) {
                if (self) (self.Get()->*handler)(key, value);
            }));
        }
    }
    RefreshSwitches();
}

bool GameMenu::InRun() const {
    return Lifecycle::IsGameplay();
}

// Counts a menu that is still opening as open, so a second toggle during the opening closes it
// instead of showing it twice.
bool GameMenu::IsOpen() const {
    return menuUI->IsShowingOrShown();
}

void GameMenu::Toggle() {
    if (IsOpen())
        Hide();
    else if (InRun())
        Show();
    else
        ShowInHomeBase();
}

void GameMenu::Show() {
    // The no-advertisements offer and the satoshi claim have no screens in the game yet.
    SetActive(noAdsButton, false);
    SetActive(ZBDClaim, false);
    // Kept for Hide, which sends it with the pause event.
    menuShownTime = engine::DateTime::UtcNow();
    const PlaySession* session = GameManager::Session();
    // Quitting is withheld only in a run whose world is the introduction. Outside a run the button
    // is switched on here, and ShowInHomeBase has to hide it afterwards.
    SetActive(quitButton, !(InRun() && session && session->World && session->World->IntroWorld));
    if (Manager()) Manager()->StartGameSpeedControl(*menuUI);
    PullData();
    // A setting may have changed while the menu was shut (the game lowers its graphics itself).
    if (SettingsMainUI)
        for (const auto& toggle : SettingsMainUI->Owner().GetComponentsInChildren<SlidingSwitch>(true))
            toggle->PullData();
    if (title) {
        // Setting the tag is followed by an explicit update, so the title changes now; without a
        // LocMan only the tag is changed.
        title->LocalizationTag = InRun() ? "PAUSE_TITLE" : "SETTINGS_TITLE";
        if (LocMan* loc = LocMan::Instance()) title->UpdateLocalization(*loc);
    }
    UISounds::PlayClick();
    RefreshSwitches();
    menuUI->Show();
    // The perks of the run, in the order they apply.
    std::vector<PerkIndex::Perk> perks;
    // Tags that yield no perk are left out, so the list can be shorter than the session's. Outside
    // a run it stays empty, which hides the perk section and moves the settings further down.
    if (session && InRun())
        for (const auto& tag : session->ActivePerks)
            if (auto perk = DataManager::Instance().Perks().GetPerk(tag)) perks.push_back(perk);
    // Stable, so perks of equal phase keep the order in which the session lists them: A, B, C with
    // phases 2, 1, 2 come out as B, A, C.
    std::stable_sort(perks.begin(), perks.end(),
                     [](const auto& a, const auto& b) { return a->applicationPhase < b->applicationPhase; });
    if (PerkContainer) {
        // Clears the badges of the last opening, from the end backwards, so the remaining indices
        // stay valid whether or not a destroyed child leaves its parent at once.
        for (std::size_t i = PerkContainer->ChildCount(); i > 0; --i)
            engine::Destroy(PerkContainer->Child(i - 1));
        if (TalentPrefab)
            for (const auto& perk : perks) {
                auto badge = engine::Instantiate(*TalentPrefab, PerkContainer);
                // The badge template is read by position: its first child is the plate that takes
                // the perk's colour, its second the icon. Reordering the template's children would
                // swap or lose them; missing ones are passed over.
                if (badge->ChildCount() > 0)
                    if (auto plate = badge->Child(0)->GetComponent<engine::UiImage>())
                        plate->color = perk->color;
                if (badge->ChildCount() > 1)
                    if (auto icon = badge->Child(1)->GetComponent<engine::UiImage>()) icon->icon = perk->icon;
                if (auto tip = badge->GetComponent<TooltipButton>()) {
                    tip->tooltipTitle = perk->UIName();
                    tip->tooltipText = perk->UIDescription();
                    // Title and text come from the perk's own display functions, so the tooltip is
                    // told not to localize them.
                    tip->localizeStrings = false;
                }
                badge->SetActive(true);
            }
    }
    // Without perks the block moves to the alternative position, provided one is set; otherwise it
    // returns to the default.
    if (SettingsMainUI)
        SettingsMainUI->anchoredPosition = perks.empty() && SettingsPosWithoutPerks
                                               ? SettingsPosWithoutPerks->anchoredPosition
                                               : SettingsPosDefault;
    SetActive(PerkUI, !perks.empty());
    Selection();
}

// Show must come first, since it turns the quit button on when no run is under way; the lines
// after it then have the last word.
void GameMenu::ShowInHomeBase() {
    Show();
    SetActive(quitButton, false);
    SetActive(noAdsButton, false);
}

void GameMenu::Hide() {
    menuUI->Hide();
    // The event is sent whenever a session exists, which is a wider test than InRun.
    if (const PlaySession* session = GameManager::Session())
        AnalyticsManager::EV_PauseMenu(Manager().Get(), *session, menuShownTime.ToString());
    Selection();
}

// Fills the header for one of two cases. Unless there is a session with a world and a run is under
// way, it shows the home base and returns early, so the code below can use the session and its
// world freely.
void GameMenu::PullData() {
    const PlaySession* session = GameManager::Session();
    if (!session || !session->World || !InRun()) {
        // The home base: its own name and picture, and no clock.
        auto& worlds = DataManager::Instance().AllWorlds();
        if (worldText) worldText->text = LocMan::Get("WORLD_HOME_BASE_NAME");
        if (worldTime) worldTime->text = "";
        if (worldIcon && worlds.ContainsKey(GameConstants::HomeBaseWorldTag)) {
            // The named icon is cleared as the texture is set, so the image is left with one
            // source for its picture.
            worldIcon->icon.clear();
            worldIcon->texture = WorldDiorama(*worlds.At(GameConstants::HomeBaseWorldTag));
        }
        return;
    }
    if (worldIcon) {
        worldIcon->icon.clear();
        worldIcon->texture = WorldDiorama(*session->World);
    }
    // Rank and stage are counted from zero in the session, so stage 0 reads as 1 to the player. A
    // warp world shows the rank in place of the stage.
    std::string where = session->World->Warp
                            ? LocMan::Get("RANK") + " " + std::to_string(session->WarpRank() + 1)
                            : LocMan::Get("STAGE_NAME") + " " + std::to_string(session->Stage + 1);
    if (worldText)
        worldText->text =
            where + "\n" + WorldRules::Name(*session->World) + "\n" + session->Difficulty.LocName();
    // The run's time so far, as the HUD's timer and the run's results count it: not the stage's.
    if (worldTime)
        worldTime->text = Util::FormatTimeFromSeconds(session->RealPlaySessionTime(), false, false);
}

// Builds each label from the stored value, not from a switch's state. The defaults for settings
// never stored are high graphics, full frame rate, and sound and vibrations on. "On" in the frame
// rate label means that the rate is halved.
void GameMenu::RefreshSwitches() {
    auto onOff = [](bool on) { return LocMan::Get(on ? "SETTINGS_ON" : "SETTINGS_OFF"); };
    if (fxLabel)
        fxLabel->text = LocMan::Get("SETTINGS_GRAPHICS") + ": " +
                        LocMan::Get(UserData::GetBool("settings.gfx.lowPreset", false) ? "SETTINGS_LOW"
                                                                                       : "SETTINGS_HIGH");
    if (fpsLabel)
        fpsLabel->text = LocMan::Get("SETTINGS_HALF_RATE") + ": " +
                         onOff(UserData::GetBool("settings.gfx.halfRate", false));
    if (soundLabel)
        soundLabel->text =
            LocMan::Get("SETTINGS_SOUND") + ": " + onOff(UserData::GetBool("settings.sfx.enabled", true));
    if (vibrationsLabel)
        vibrationsLabel->text = LocMan::Get("SETTINGS_VIBRATIONS") + ": " +
                                onOff(UserData::GetBool("settings.vibrations.enabled", true));
}

void GameMenu::OnToggleFX(const std::string&, bool) {
    // Warns when the player picks high graphics while automatic adjustment is on and nothing was
    // adjusted by hand before. The switch has already stored its value, so lowPreset false means
    // high was just chosen. This test has to precede the next line, which sets the manual mark and
    // so silences the warning from then on.
    if (UserData::GetBool("settings.gfx.autoAdjustment", false) &&
        !UserData::GetBool("settings.gfx.manualAdjustment", false) &&
        !UserData::GetBool("settings.gfx.lowPreset", false))
        DialogManager::ShowMessage(Upper(LocMan::Get("WARNING")), LocMan::Get("DLG_PERFORMANCE_WARNING"));
    UserData::SetBool("settings.gfx.manualAdjustment", true);
    // The other graphics settings follow from this one: low true stores flares and shadows as
    // false and lowParticles as true. They are stored and saved before the manager is told to
    // reload.
    const bool low = UserData::GetBool("settings.gfx.lowPreset", false);
    UserData::SetBool("settings.gfx.flares", !low);
    UserData::SetBool("settings.gfx.shadows", !low);
    UserData::SetBool("settings.gfx.lowParticles", low);
    UserData::Save();
    if (Manager()) Manager()->ReloadSettings();
    RefreshSwitches();
    Selection();
}

void GameMenu::OnToggleFPS(const std::string&, bool) {
    const bool half = UserData::GetBool("settings.gfx.halfRate", false);
    engine::LogInfo("[SETTINGS] frame rate {}", half ? "halved" : "full");
    // Takes no argument, so the new rate is not handed over here; unlike the other handlers, this
    // one does not reload the manager's settings.
    ApplyFramePacing();
    RefreshSwitches();
    Selection();
}

void GameMenu::OnToggleSound(const std::string&, bool) {
    if (Manager()) Manager()->ReloadSettings();
    RefreshSwitches();
    Selection();
}

void GameMenu::OnToggleVibrations(const std::string&, bool) {
    if (Manager()) Manager()->ReloadSettings();
    RefreshSwitches();
    Selection();
}

void GameMenu::OnQuit() {
    Selection();
    // The question can outlive the menu, so the callback tests this reference before using it.
    engine::Ref<GameMenu> self(this);
    DialogManager::ShowQuestion(LocMan::Get("DLG_QUIT_THE_GAME"), LocMan::Get("DLG_QUIT_CONFIRMATION"), true,
                                {}, {}, [self](DialogResult result, const DialogValue&, const DialogValue&) {
                                    Selection();
                                    if (result != DialogResult::Yes || !self) return;
                                    // Hides the menu directly, before the return to the front end
                                    // begins. Hide is not called on this path, so its pause event
                                    // is not sent.
                                    self->menuUI->InstantHide();
                                    if (self->Manager()) self->Manager()->ReturnToFrontEnd();
                                });
}

// One press does one thing: it closes the uppermost open dialog, else the results' statistics,
// else it toggles the menu. Each step returns once it has acted, so a dialog over the menu closes
// without the menu closing too.
void KeyboardShortcuts::OnUpdate() {
    if (!engine::Input::GetKeyDown("escape")) return;
    if (DialogManager::Exists()) {
        // Walked from the top down, passing over empty entries and dialogs already hidden: with A
        // open below a hidden B, the press closes A.
        const auto& stack = DialogManager::Instance().Stack();
        for (auto dialog = stack.rbegin(); dialog != stack.rend(); ++dialog)
            if (*dialog && (*dialog)->IsShowingOrShown()) {
                (*dialog)->Close(false);
                return;
            }
    }
    // The run's statistics over the results close as a dialog would.
    if (TabSwitcher* tabs = TabSwitcher::Instance())
        if (auto results =
                tabs->Switcher() ? tabs->Switcher()->GetPanel<EndGamePanel>() : engine::Ref<EndGamePanel>();
            results && results->StatsOpen()) {
            results->CloseStatsUI();
            return;
        }
    auto manager = GameManager::GetInstance();
    if (!manager) return;
    if (auto menu = manager->GetGameComponent<GameMenu>()) menu->Toggle();
}

}  // namespace game
