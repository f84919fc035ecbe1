#pragma once
#include "core/data/gift_item.h"
#include "engine/animation/controller.h"
#include "engine/base/event.h"
#include "engine/scene/component.h"
#include "meta/gift_display.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace engine {
class CanvasGroup;
class RectTransform;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class ChestOpenPanel;
class FillBar;

/// Marks the opening screen's chest pose after the lid has let a card out: leaving it is when the
/// card waiting there turns face up. Its two events are shared by every chest that uses it.
class ChestDefaultStateBehavior : public engine::StateBehaviour {
public:
    static engine::Event<>& OnEnter();
    static engine::Event<>& OnExit();
    void OnStateEnter(engine::Animator&, int) override;
    void OnStateExit(engine::Animator&, int) override;
};

/// Marks the chest's hiding pose, when one chest leaves for the next.
class ChestHideStateBehavior : public engine::StateBehaviour {
public:
    static engine::Event<>& OnEnter();
    static engine::Event<>& OnExit();
    void OnStateEnter(engine::Animator&, int) override;
    void OnStateExit(engine::Animator&, int) override;
};

/// One card of a chest opening: it lies face down until the lid opens, then shows what the chest
/// gave, how many cards of it the player now holds of the next level's need, and whether it is new.
/// In the recap it scales in, and it can count up to a doubled reward.
class LootItemCard : public engine::Component {
public:
    static void Describe(engine::TypeInfo<LootItemCard>& type);
    static constexpr float RevealSeconds = 0.2f;

    engine::Ref<engine::UiImage> BG;
    engine::Ref<engine::RectTransform> IconScaling;
    engine::Ref<engine::UiImage> CardIcon;
    engine::Ref<engine::UiText> Title, Count, TotalCount, CurrentCount, Level, Rarity;
    engine::Ref<FillBar> LevelSlider;
    std::vector<engine::Ref<engine::Node>> FX;
    engine::Ref<engine::CanvasGroup> Cg;
    std::string UnknownImage = "perspective-dice-six-faces-random";
    engine::Ref<engine::Node> Info;
    float LootRecapScaleInTime = 0.2f;
    engine::Ref<engine::Node> DoubleFX, NewCardTag, UpgradeText;
    engine::Ref<ChestOpenPanel> ChestPanel;

    int cardCount = 0, cardLevel = 0, previousCount = 0, totalCount = 0;
    bool isNew = false;
    GiftItem sourceItem;
    glm::vec3 startingScale{1};

    void SetData(const GiftItem& item, const std::string& cardItem, const std::string& cardType,
                 const std::string& cardRarity, const std::string& cardTitle, int cardCount, int totalCount,
                 float iconScale, int currentCount, int previousCount, bool isNew, int cardLevel,
                 bool upgradable);
    /// Shows the card's back and makes it the one that the next opening of the lid reveals.
    void SetAnimationData();
    void ShowRecap(float delay);
    void ShowDoubleFX(float delay);
    void Hide();
    /// Hands the taps back to the opening screen once the reveal has played.
    void EnableControl();
    /// Stops every card's reveal and count tweens.
    static void KillAnims();

    bool Revealed() const { return revealed; }

protected:
    void OnDestroy() override;

private:
    void Reveal();

    engine::Subscription reveal;
    std::string faceIcon;
    bool revealed = false;
};

}  // namespace game
