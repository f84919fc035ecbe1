#pragma once
#include "engine/scene/routine.h"
#include "ui/panels/panel_switcher.h"

#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
class RectTransform;
}  // namespace engine

namespace game {

class DifficultySelector;
class DynamicUI;
class EnhancedButton;
class FrontEndEvent;
class MetaChest;
class SessionTracker;
class UserAccount;
class WorldDescriptor;
class DifficultyScaling;

/// The home tab of the home base's screens: it chooses the world and difficulty of the next run,
/// starts runs, sends a brand-new player straight into the introduction, and hosts the front-end
/// event queue, which each activation checks and the panel then runs one event at a time. In the
/// home base it covers nothing of the walkable base, and its own play button stays hidden.
class MainPanel : public APanel {
public:
    static void Describe(engine::TypeInfo<MainPanel>& type);

    engine::Ref<DifficultySelector> selectedDifficulty;
    engine::Ref<EnhancedButton> playButton;
    engine::Ref<DynamicUI> newDifficultyNotification;
    engine::Ref<DynamicUI> giftClaimingButton;
    engine::Ref<engine::Node> festivalButton;
    /// Where the developer gems fly from.
    engine::Ref<engine::RectTransform> dbgGemsImage;
    std::string playButtonFrame;
    std::vector<std::string> difficultySkins;
    std::vector<std::shared_ptr<FrontEndEvent>> eventTemplates;

    /// The world of the next run: the stored one, else the first progression world.
    const WorldDescriptor* ChosenWorld();
    void SetChosenWorld(const WorldDescriptor* world) { chosenWorld = world; }
    /// Chooses the world and difficulty and stores both.
    void SetWorld(const DifficultyScaling& difficulty, const WorldDescriptor& world);
    void OnRefreshData();
    void RefreshButton();

    void OnPlay();
    void StartGameplay();
    /// Leaves for a run already handed to the game manager (a resumed one).
    void StartTransitionToGameplay();
    /// The next activation opens the chest screen instead of the event queue: on the chests
    /// already handed to it, or on the inbox.
    void GoToChestsWhenActivated(bool chestsAlreadyPrepared);
    bool GameplayStarting() const { return gameplayStarting; }

    void OnSecretTap();
    void OnEnterGiftCode();
    void DEV_GiveGems();
    void DEV_GiveEnergy();
    void DEV_GoToChests();
    void DEV_ResetAccount();
    void DEV_AddGift();
    /// The last text entered in the developer gift entry.
    std::string DEV_lastGiftData;
    void OnDebugButton() {}

    void BeforeActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) override;
    void AfterActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) override;
    void BeforeDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) override {}
    void AfterDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) override {}
    UIDisplayState FooterState() const override { return UIDisplayState::Hidden; }

    /// The queue's state, for the screens that wait on it.
    const std::deque<std::shared_ptr<FrontEndEvent>>& QueuedEvents() const { return specialEventQueue; }
    const std::shared_ptr<FrontEndEvent>& CurrentEvent() const { return currentSpecialEvent; }
    /// Whether the next check pass is the program's first.
    static bool FirstEventCheck();
    /// The program starts again (tests, relaunches).
    static void ResetStatics();

protected:
    void OnUpdate() override;

private:
    /// The introduction run of a brand-new account; false when the player stays on the panel.
    bool StartIntroduction(UserAccount& account);
    static std::vector<MetaChest> InboxChests(const UserAccount& account);
    /// Switches to the chest screen, with these chests or with those it was already given.
    void OpenChests(std::optional<std::vector<MetaChest>> chests);
    void StoreChoice(const WorldDescriptor& world, int difficulty);
    engine::Routine LoadGameplayScene();

    bool gameplayStarting = false;
    bool immediatellyOpenChests = false;
    bool chestsAlreadySetUp = false;
    double lastSecretTap = -1;
    int secretTapsCount = 0;
    const WorldDescriptor* chosenWorld = nullptr;
    std::shared_ptr<SessionTracker> sessionForEvents;
    std::shared_ptr<SessionTracker> sessionForQueue;
    std::deque<std::shared_ptr<FrontEndEvent>> specialEventQueue;
    std::shared_ptr<FrontEndEvent> currentSpecialEvent;
};

}  // namespace game
