#pragma once
#include "engine/base/date_time.h"
#include "engine/base/event.h"
#include "flow/manager/game_component.h"

#include <glm/vec2.hpp>

#include <memory>
#include <string>

namespace engine {
class Blocker;
class RectTransform;
class Template;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class DynamicUI;
class LocalizedText;

/// The pause and settings menu of both playing scenes. In a run it shows where the player is
/// (stage, world, difficulty, play time) and the perks taken so far beside the switches for
/// graphics, frame rate, sound and vibration and the way to quit the run; in the home base it
/// opens without the quit button. The game holds while it is open.
class GameMenu : public GameComponent {
public:
    static void Describe(engine::TypeInfo<GameMenu>& type);
    bool SingleInstance() const override { return true; }

    engine::Ref<DynamicUI> menuUI;
    /// "Paused" in a run; in the home base, where nothing is paused, "Settings".
    engine::Ref<LocalizedText> title;
    engine::Ref<engine::UiImage> worldIcon;
    engine::Ref<engine::UiText> worldText, worldTime;
    engine::Ref<engine::Node> quitButton, noAdsButton, ZBDClaim;
    std::shared_ptr<engine::Template> TalentPrefab;
    engine::Ref<engine::Node> PerkContainer, PerkUI;
    /// The switches' block; without perks it moves up to where `SettingsPosWithoutPerks` stands.
    engine::Ref<engine::RectTransform> SettingsMainUI, SettingsPosWithoutPerks;
    /// Where the switches' block was laid out, taken when the menu awakes.
    glm::vec2 SettingsPosDefault{0};
    engine::Ref<engine::UiText> fxLabel, fpsLabel, soundLabel, vibrationsLabel;

    void Show();
    void ShowInHomeBase();
    void Hide();
    bool IsOpen() const;
    /// Opens it where the player is, or closes it.
    void Toggle();

    /// The switches' handlers: the switch has stored its value under its key already.
    void OnToggleFX(const std::string& key, bool value);
    void OnToggleFPS(const std::string& key, bool value);
    void OnToggleSound(const std::string& key, bool value);
    void OnToggleVibrations(const std::string& key, bool value);
    void OnQuit();

    void PullData();

protected:
    void InternalAwake() override;

private:
    void RefreshSwitches();
    bool InRun() const;
    engine::DateTime menuShownTime;
    /// Each sliding switch of the settings block, heard by the handler of its key.
    engine::Subscriptions switchChanges;
};

/// The keyboard's way through the screens: Escape closes the topmost dialog (or the run's
/// statistics over the results), and with none open opens or closes the pause menu.
class KeyboardShortcuts : public engine::Component {
public:
    static void Describe(engine::TypeInfo<KeyboardShortcuts>&) {}

protected:
    void OnUpdate() override;
};

}  // namespace game
