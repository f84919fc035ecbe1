#pragma once
#include "flow/manager/game_component.h"
#include "ui/panels/panel_switcher.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {
class Selectable;
class Template;
}  // namespace engine

namespace engine {
class Template;
}  // namespace engine

namespace game {

class AchievementsPanel;
class DynamicUI;

/// The home base's interface root: it keeps the account's daily housekeeping ticking while the
/// player is in the base and books the visits and the player's application sessions. The
/// home-base exit hides and shows it around the lift-off.
class HomeBaseUI : public engine::Component {
public:
    static void Describe(engine::TypeInfo<HomeBaseUI>& type);

    static bool Initialized();
    /// The root of the scene, or nullptr.
    static HomeBaseUI* GetInstance();

    engine::Ref<DynamicUI> UI;
    void Show();
    void Hide();
    /// The menu button: the pause and settings menu, as the home base shows it.
    void OpenMenu();
    std::shared_ptr<engine::Template> achievementsDialog;
    void OnAchievements();

    /// An application-session start waits to be booked once purchases are ready: from the start
    /// and after every resume of the application.
    bool checkSessionStart = true;

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine PeriodicChecks();

    bool wasPaused = false;
};

/// The home base's header with the currency counters: shown, disabled (visible, inert) or hidden
/// at the wish of the panel in front. Found at "Canvas/SafeArea/HomeBaseUI/HomeHeader".
class FrontendHeader : public GameComponent {
public:
    static constexpr const char* Path = "Canvas/SafeArea/HomeBaseUI/HomeHeader";
    static void Describe(engine::TypeInfo<FrontendHeader>& type);
    bool SingleInstance() const override { return true; }

    engine::Ref<DynamicUI> MyUI;
    std::vector<engine::Ref<engine::Node>> InteractiveVisuals;
    std::vector<engine::Ref<engine::Selectable>> InteractiveControls;
    /// The medal strip: it follows the header's state.
    engine::Ref<game::AchievementsPanel> AchievementsPanel;
    std::shared_ptr<engine::Template> refillEnergyDialog;
    std::shared_ptr<engine::Template> dailyQuestsDialog;

    /// The scene's header, or empty; the static operations do nothing without one.
    static engine::Ref<FrontendHeader> Instance();
    static void ApplyState(UIDisplayState state);
    static void Show();
    static void Hide();
    static void InstantShow();
    static void InstantHide();

    virtual void ApplyDisplayState(UIDisplayState state);
    void BuyEnergy();
    /// Both lead to their section of the shop.
    /// The yard's tile, whose mailbox is the base's shop of gem and dukat packs.
    static constexpr glm::ivec2 ProductShopTile{51, 51};
    /// Opens the product shop of the base's yard through the game's shop routine; false when
    /// the base has none.
    bool OpenProductShop();
    void BuyGems();
    void BuyDukats();
    /// Today's quests while a season runs; otherwise the error sound.
    void OnQuestsClick();
    UIDisplayState State() const { return state; }

protected:
    void InternalAwake() override;
    void InternalDestroy() override;

private:
    UIDisplayState state = UIDisplayState::Visible;
};

}  // namespace game
