#pragma once
#include "engine/base/event.h"
#include "frontend/world_choice/world_choice_controller.h"

#include <memory>
#include <vector>

namespace engine {
class LinearLayout;
class ScrollRect;
class Template;
}  // namespace engine

namespace game {

class DifficultySelector;
class MainPanel;

/// The home screens' world choice: a row of world cards, one per progression world, that snaps
/// to a card when a fling ends. A tapped card becomes the main panel's world, and the panel goes
/// back to it. The first visit ever asks the player, in a bubble, to tap a world.
class ChooseWorldPanel : public WorldChoicePanel {
public:
    static void Describe(engine::TypeInfo<ChooseWorldPanel>& type);

    std::shared_ptr<engine::Template> worldTemplate;
    engine::Ref<engine::ScrollRect> scrollRect;
    engine::Ref<engine::LinearLayout> horizontalLayout;
    engine::Ref<DifficultySelector> difficultySelector;

    /// Marks that card as new now, or as soon as the cards are built.
    void HighlightNewWorld(int index);
    /// The next time the panel shows, that card wears the chain, which then breaks.
    void UnlockWhenShown(int index) { unlockOnShow = index; }
    void OnBackToMain();
    /// Fills every card again for the difficulty that the selector now shows.
    void OnDifficultyChanged();
    /// Where the row stands, from 0 to 1, when that card is in view.
    float WorldScrollNormalizedPosition(int index) const;
    const std::vector<engine::Ref<WorldChoiceController>>& Cards() const { return worldChoices; }

    void OnWorldChangeTransition(const WorldDescriptor& world) override;
    void BeforeActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) override;
    void AfterActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) override;
    UIDisplayState FooterState() const override { return UIDisplayState::Hidden; }

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void BuildCards();
    float SlotWidth() const;
    float ContentWidth() const;
    float ViewWidth() const;
    void CentreCards();

    bool draging = false;
    engine::Ref<MainPanel> mainPanel;
    int newHighlight = -1;
    int unlockOnShow = -1;
    float scrollViewSize = 0;
    float cardWidth = 0;
    std::vector<engine::Ref<WorldChoiceController>> worldChoices;
    bool worldsCreated = false;
    engine::Subscription resumed;
};

}  // namespace game
