#pragma once
#include "engine/base/event.h"
#include "flow/manager/game_component.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class Node;
class ParticleSystem;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class Actor;
class DynamicUI;
class FillBar;
class GlowBlink;
class PerkPicker;
class ItemPanel;
class PlaySession;

/// The run's heads-up display: health with the healing and poison still to come, experience and
/// run level, dukats and gems, the character's portrait, the stage and an optional run timer.
/// Labels are rewritten only when what they show changes; the bars follow every frame.
class MainHUD : public GameComponent {
public:
    static void Describe(engine::TypeInfo<MainHUD>& type);
    bool SingleInstance() const override { return true; }

    engine::Ref<FillBar> healthBar, healingBar, poisonBar, xpBar;
    engine::Ref<engine::UiText> levelLabel, dukatLabel, gemLabel;
    engine::Ref<engine::UiImage> avatar;
    engine::Ref<engine::UiText> stageLabel, timeLabel;
    engine::Ref<engine::Node> timerPanel;
    engine::Ref<engine::ParticleSystem> LevelUpFX;
    engine::Ref<PerkPicker> perkPicker;
    engine::Ref<engine::Node> healingPanel;
    engine::Ref<DynamicUI> healingTrack;
    engine::Ref<engine::UiText> healingText;
    engine::Ref<engine::Node> poisonPanel;
    engine::Ref<DynamicUI> poisonTrack;
    engine::Ref<engine::UiText> poisonText;
    engine::Ref<engine::Node> debugPanel;
    /// The HUD's groups that the game hides behind overlays, the top bar first (its last child is
    /// the menu button); handed to the game manager when the scene names none.
    std::vector<engine::Ref<DynamicUI>> hudGroups;

    /// Restarts the level-up burst; the perk picker raises it after its last pick.
    void TriggerFXOnLevelUp();
    /// Holds back `amount` gems from the counter, then counts them up one by one over
    /// `incrementTime` after `initialWait` real seconds (the flying gems land first).
    void DelayGems(int amount, float initialWait, float incrementTime);
    void OnToggleTimePanel();
    /// The menu button: pauses the run behind the game menu.
    void OnMenu();
    void DBG_OnSkipLevel();
    void DBG_OnToggleRegeneration();
    void DBG_OnPerkCheat();

    /// The gems held back from the counter.
    int DelayedGems() const { return delayedGems; }

protected:
    void InternalAwake() override;
    void InternalUpdate() override;
    void InternalDestroy() override;

private:
    engine::Ref<Actor> Character() const;
    void WriteHealing(int queue);
    void WritePoison(int queue);
    void UpdateTimer();

    float delayCooldown = 0;
    int delayedGems = 0;
    float delaySpacing = 0;
    int lastDukats = 0, lastGems = 0, lastHealing = 0, lastLevel = 0, lastPoison = 0;
    float lastTime = -1;
    engine::Subscription levelUpSubscription;
};

/// A red veil at the screen's edges that flashes when the player is hit and stays at low health.
/// It fades with game time, so it holds its colour while the game stands still.
class HurtOverlay : public GameComponent {
public:
    static void Describe(engine::TypeInfo<HurtOverlay>& type);
    bool SingleInstance() const override { return true; }
    float Alpha() const { return overlayColor.w; }

protected:
    void InternalAwake() override;
    void InternalUpdate() override;

private:
    bool firstTime = true;
    float lastHealth = 0;
    int lastMaxHealth = 0;
    engine::Ref<engine::UiImage> overlay;
    glm::vec4 overlayColor{1, 0, 0, 0};
    float vibrationCooldown = 0;
};

/// The level-up button, shown while perk picks wait to be claimed and the picker is closed; it
/// opens the picker. It and the item belt never show at the same time.
class LevelUpNotification : public GameComponent {
public:
    static void Describe(engine::TypeInfo<LevelUpNotification>& type);
    bool SingleInstance() const override { return true; }

    engine::Ref<GlowBlink> blinker;

    void OnClick();
    bool Shown() const { return lastState; }

protected:
    void InternalAwake() override;
    void InternalUpdate() override;

private:
    bool WantsToShow(const PlaySession& session) const;
    bool BeltOpen() const;
    void Blink();

    float blinkCountdown = 0;
    bool lastState = false;
    engine::Ref<PerkPicker> picker;
    engine::Ref<ItemPanel> itemPanel;
};

}  // namespace game
