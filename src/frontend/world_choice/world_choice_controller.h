#pragma once
#include "engine/scene/routine.h"
#include "ui/lists/scroll_list_item.h"
#include "ui/panels/panel_switcher.h"

#include <glm/glm.hpp>

namespace engine {
class Button;
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class DynamicUI;
class TooltipButton;
class UserAccount;
class FillBar;
class GiftAmountView;
class MoneyAmountView;
class WorldChoicePanel;
class WorldDescriptor;

/// A world's card in the world choice: its picture and name, how far the player got on the chosen
/// difficulty, its best time or rank, its completion reward, and whether it can be played; a locked
/// world is faded under a chain, which breaks when the world opens. A tap hands a playable world to
/// the panel that owns the card.
class WorldChoiceController : public ScrollListItem<const WorldDescriptor*> {
public:
    static void Describe(engine::TypeInfo<WorldChoiceController>& type);

    engine::Ref<engine::UiText> worldName, worldDescription;
    engine::Ref<engine::UiImage> worldImage;
    engine::Ref<FillBar> stageInfoBar;
    engine::Ref<engine::UiText> stageInfoLabel;
    engine::Ref<DynamicUI> newWorldNotification;
    engine::Ref<engine::Node> recordTime;
    engine::Ref<engine::UiText> recordTimeLabel;
    /// The chain over a locked card: its links fly apart when the world opens.
    engine::Ref<engine::Node> chainLock;
    engine::Ref<DynamicUI> unlockFlare;
    engine::Ref<engine::UiText> rankLabel, rankNumberLabel;
    engine::Ref<engine::Node> topScoreObj, rankingContainer, costsContainer, rewardsObj;
    /// The strip under the picture: what a clear pays and the chest keys the world can drop.
    engine::Ref<MoneyAmountView> costView, rewardView;
    engine::Ref<engine::Node> costsArrow;
    engine::Ref<GiftAmountView> keysView;
    /// The badge of a special event running in this world, an icon on a glow; a tap names and
    /// explains the event.
    engine::Ref<engine::Node> specialEventObject;
    engine::Ref<TooltipButton> eventTooltip;
    engine::Ref<engine::UiImage> eventIcon, eventGlow;
    bool respondIfLocked = false;
    float alphaDelta = 0.5f;

    bool IsLocked = false;
    int DifficultyId() const { return difficultyId; }
    bool Unlocked() const { return unlocked; }

    void Set(engine::Ref<WorldChoicePanel> panel, const WorldDescriptor& world, bool setLock);
    void OnWorldChange();
    /// The world's description in a bubble over its picture, on a playable card only.
    void OnShowDescriptionTooltip();
    /// The chain breaks, a flare lights the card, and a bubble asks the player to pick the world.
    void AnimateUnlock();
    bool IsAnimatingUnlock() const { return animatingUnlock; }

protected:
    void pullData() override;

private:
    void ShowSpecialEvent(UserAccount& account, const WorldDescriptor& world);
    engine::Routine UnlockRoutine();
    engine::Ref<WorldChoicePanel> worldChoicePanel;
    bool animatingUnlock = false;
    int difficultyId = 0;
    bool unlocked = true;
};

/// A panel that a world card hands its world to.
class WorldChoicePanel : public APanel {
public:
    static void Describe(engine::TypeInfo<WorldChoicePanel>&) {}
    const WorldDescriptor* ChosenWorld = nullptr;
    virtual void OnWorldChangeTransition(const WorldDescriptor& world) { ChosenWorld = &world; }
    void BeforeActivation(const engine::Ref<APanel>&, PanelSwitchMode) override {}
    void AfterActivation(const engine::Ref<APanel>&, PanelSwitchMode) override {}
    void BeforeDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) override {}
    void AfterDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) override {}
};

}  // namespace game
