#pragma once
#include "account/gifts/meta_chest.h"
#include "engine/scene/routine.h"
#include "meta/gift_display.h"
#include "ui/panels/panel_switcher.h"

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class Button;
class CanvasGroup;
class RectTransform;
class Template;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class ChestOpenAnimationEvent;
class LootItemCard;

/// The chest opening screen, a full-screen tab of the home base: the chests of a queue come in
/// one at a time, each tap on the chest turns over its next card, and once every chest is empty a
/// recap shows all their cards with an offer to double the lot for gems.
///
/// A chest is one transaction: at its first tap the screen claims all its items, takes it out of
/// the inbox, counts it and saves, and the taps after that only show what it gave. So a player who
/// leaves mid-chest, or whose game is killed, finds either the chest still waiting or everything
/// it held, and never both. Doubling claims the queue's items once more in one save.
class ChestOpenPanel : public APanel {
public:
    static void Describe(engine::TypeInfo<ChestOpenPanel>& type);
    static constexpr float MaxSpeed = 1.5f;
    static constexpr int DoublingPrice = 500;
    /// The card's own size, and the widest a recap card gets.
    static constexpr float LootCardWidth = 300;
    static constexpr float LootCardAspect = 1.4f;
    static constexpr float RecapCardWidth = 200;

    /// The relay on the chest that sounds the moments of its animation.
    engine::Ref<ChestOpenAnimationEvent> AnimationEventTrigger;
    std::shared_ptr<engine::AudioClip> LootCardsRecapSound, OnClickTapToContinue, OnLootScreenAppear,
        ChestIncoming;
    /// The queue that callers fill before they switch to the screen.
    std::vector<MetaChest> ChestsToOpen;
    /// The chest's animation: "ChestKind" is the chest's type number, "Open" lets the lid go for
    /// the first card, "HalfOpen" lets it out again for each card after, and "Hide" sends the
    /// emptied chest away for the next.
    engine::Ref<engine::Animator> ChestAnimator;
    engine::Ref<engine::CanvasGroup> LootRecapUI, ChestOpenUI;
    /// The chest's picture; its look follows the chest's kind.
    engine::Ref<engine::UiImage> ChestImage;
    int ChestToOpen = -1;
    int Items = -1;
    engine::Ref<engine::UiText> ChestNumberText;
    engine::Ref<engine::Button> ChestArea;
    std::shared_ptr<engine::Template> LootPrefab;
    /// Where the card of the chest being opened lies.
    engine::Ref<engine::RectTransform> CardParent;
    engine::Ref<LootItemCard> InstantiatedPrefab;
    engine::Ref<engine::RectTransform> LootRecapContainer;
    std::shared_ptr<engine::Template> LootRecapPrefab;
    engine::Ref<engine::CanvasGroup> NoThanksButton;
    engine::Ref<engine::UiText> DoubleGemAmount;
    engine::Ref<engine::Button> DoubleButton;
    std::shared_ptr<engine::Template> NoGemsPrefab;
    float LootRecapWaveDelay = 1;
    engine::Ref<engine::Node> TapToOpenText;
    bool IsChestOpening = false;
    /// Raised to 500 when the recap is built.
    int requiredGems = 50;
    /// Each revealed item's tag, and whether it was equipment the player did not have.
    std::vector<std::pair<std::string, bool>> WeaponStatus;

    UIDisplayState HeaderState() const override { return UIDisplayState::Hidden; }
    UIDisplayState FooterState() const override { return UIDisplayState::Hidden; }
    void BeforeActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) override;
    void AfterActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) override;
    void BeforeDeactivation(const engine::Ref<APanel>& nextPanel, PanelSwitchMode mode) override;
    void AfterDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) override {}

    void SetOnboarding(int step) { onboarding = step; }
    void OnClickChestArea();
    void OnClickDouble();
    void OnBackToPrevPanel();
    void OnClickToShop();
    void ShowUI() { ShowChest(); }
    void EnableCardPop();
    void PlayRecapSound();

    /// The queue as the screen took it, its deferred chests filled.
    const std::vector<MetaChest>& Queue() const { return chestsToOpen; }
    float ChestSpeed() const { return chestSpeed; }
    bool ShowsRecap() const { return recapShown; }
    bool Doubled() const { return doubled; }

private:
    struct Card {
        GiftDisplayData data;
        bool isNew = false;
        bool upgradable = false;
    };

    void ShowChest();
    /// Claims the chest being opened whole, the first time it is tapped.
    void OpenChest();
    void FinishChest();
    void RevealNextItem();
    void FillCard(LootItemCard& card, const GiftItem& gift, const Card& shown) const;
    void ClearItems();
    void SetLootRecapUIData();
    void ClearRecap();
    /// Lays the recap's grid out for this many cards and gives the scale of a card.
    float FitRecap(std::size_t total);
    void Leave(const engine::Ref<APanel>& panel);
    engine::Routine EnableAfter(engine::Ref<engine::Button> button, float seconds);
    engine::Routine FadeInNoThanks();
    engine::Routine LeaveAfterDoubling();
    engine::Routine Wave();

    std::vector<MetaChest> chestsToOpen;
    /// Each chest's stored form as the inbox holds it, to find it there.
    std::vector<Json> storedForms;
    std::vector<std::vector<Card>> cards;
    std::vector<bool> opened;
    engine::Ref<APanel> prevPanel;
    int onboarding = 0;
    float chestSpeed = 1;
    bool recapShown = false;
    bool doubled = false;
    bool leaving = false;
};

}  // namespace game
