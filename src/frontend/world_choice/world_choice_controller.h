#pragma once
#include "ui/lists/scroll_list_item.h"

#include <glm/glm.hpp>

namespace engine {
class Button;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class DynamicUI;
class FillBar;
class WorldChoicePanel;
class WorldDescriptor;

/// A world's card in the world choice: its picture and name, how far the player got on the chosen
/// difficulty, its best time or rank, its completion reward, and whether it can be played; a locked
/// world is faded under a chain. A tap hands a playable world to the panel that owns the card.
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
    engine::Ref<engine::Node> chainLock;
    engine::Ref<engine::UiText> rankLabel, rankNumberLabel;
    engine::Ref<engine::Node> topScoreObj, rankingContainer, costsContainer, rewardsObj;
    engine::Ref<engine::UiText> rewardLabel;
    bool respondIfLocked = false;
    float alphaDelta = 0.5f;

    bool IsLocked = false;
    int DifficultyId() const { return difficultyId; }
    bool Unlocked() const { return unlocked; }

    void Set(engine::Ref<WorldChoicePanel> panel, const WorldDescriptor& world, bool setLock);
    void OnWorldChange();

protected:
    void pullData() override;

private:
    engine::Ref<WorldChoicePanel> worldChoicePanel;
    int difficultyId = 0;
    bool unlocked = true;
};

/// A panel that a world card hands its world to.
class WorldChoicePanel : public engine::Component {
public:
    static void Describe(engine::TypeInfo<WorldChoicePanel>&) {}
    const WorldDescriptor* ChosenWorld = nullptr;
    virtual void OnWorldChangeTransition(const WorldDescriptor& world) { ChosenWorld = &world; }
};

}  // namespace game
