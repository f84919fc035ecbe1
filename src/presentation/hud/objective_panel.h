#pragma once
#include "flow/manager/game_component.h"
#include "ui/lists/scroll_list_item.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class DynamicUI;
class StageObjective;
class Wiggle;

/// One objective of the running stage event on the HUD: its message with the count, its reward,
/// the success or fail mark and, for a timed one, a fuse that burns down with the seconds left.
class ObjectivePanel : public ScrollListItem<std::shared_ptr<StageObjective>> {
public:
    static void Describe(engine::TypeInfo<ObjectivePanel>& type);

    engine::Ref<DynamicUI> MyUI;
    float ExtendedHeight = 50, CompactHeight = 30;
    engine::Ref<engine::UiText> ObjectiveText;
    engine::Ref<engine::Node> BonusBox;
    engine::Ref<DynamicUI> SuccessIcon, FailIcon;
    engine::Ref<engine::UiImage> RewardImage;
    /// Pulses the reward while the objective can still be won.
    engine::Ref<Wiggle> RewardPulser;
    engine::Ref<engine::UiText> RewardQuantity;
    engine::Ref<engine::Node> FuseContainer;
    engine::Ref<engine::UiImage> FuseImage;
    engine::Ref<engine::Node> FuseFlare;
    engine::Ref<engine::UiText> TimeLabel;
    engine::Ref<engine::UiImage> FuseBackground;
    glm::vec4 FuseGoodColor{0, 1, 0, 1}, FuseBadColor{1, 0, 0, 1};

    /// Binds an objective and redraws the panel.
    void Bind(std::shared_ptr<StageObjective> objective) { SetMyItem(std::move(objective)); }

protected:
    void pullData() override;
    void OnUpdate() override;

private:
    void WriteText();
    void FuseStep(const StageObjective& objective);
    void ColourReward(bool failed);

    glm::vec2 anchor{0};
    std::string lastMessage;
    int lastQuantity = 0, lastQuantityMax = 0;
    /// The fuse's texture window, in hundredths.
    glm::vec4 uvRect{0, 0, 100, 1};
};

/// Binds the objectives of the level's running stage event to the HUD's panels, in order, and
/// hides the panels while no event runs or a cut-scene plays.
class ObjectiveStatusContainer : public GameComponent {
public:
    static void Describe(engine::TypeInfo<ObjectiveStatusContainer>& type);
    bool SingleInstance() const override { return true; }

    std::vector<engine::Ref<ObjectivePanel>> panels;

protected:
    void InternalAwake() override;
    void InternalUpdate() override;

private:
    const std::vector<std::shared_ptr<StageObjective>>* ActiveObjectives() const;
    std::vector<std::shared_ptr<StageObjective>> objectives;
};

}  // namespace game
