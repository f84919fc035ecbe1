#pragma once
#include "engine/scene/routine.h"
#include "meta/battle_pass.h"
#include "ui/lists/scroll_list_container.h"
#include "ui/lists/scroll_list_item.h"
#include "ui/panels/panel_switcher.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <utility>

namespace engine {
class AudioClip;
class Button;
class Template;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class DynamicUI;
class FillBar;
class RewardItemList;
class SeasonPanel;

/// One node of the season's track: its number, the points inside it, its free reward and its
/// premium one, each claimed by a tap once the node is reached, and the offer to buy the node
/// that the player works on.
class NodeItemView : public ScrollListItem<BPNode*> {
public:
    static void Describe(engine::TypeInfo<NodeItemView>& type);

    engine::Ref<engine::UiImage> background, numberBackground;
    engine::Ref<engine::UiText> nodeNumber, purchasePriceDisplay;
    /// The node's free rewards and its premium ones, each gift a card.
    engine::Ref<RewardItemList> basicRewards, premiumRewards;
    engine::Ref<FillBar> progressBar;
    /// Flashes on the node that a purchase just reached.
    engine::Ref<DynamicUI> nodeBlink;
    engine::Ref<engine::Node> purchaseButton, basicGet, basicCheck, premiumGet, premiumCheck, premiumLock,
        premiumMagic;
    glm::vec4 nodeActiveColor{0.36f, 0.78f, 0.29f, 1}, nodeInactiveColor{0.18f, 0.19f, 0.29f, 1};
    engine::Ref<SeasonPanel> parentPanel;

    void OnClaimBasic();
    void OnClaimPremium();
    void OnPurchaseNode();
    void OnNumberClick();
    /// The premium reward that the season pass would open: says so.
    void OnLockClick();
    /// A reward already taken: says so.
    void OnBasicCheckClick();
    void OnPremiumCheckClick();
    /// The number's tooltip for node `id` of `count`: its chapter, done or with the points it
    /// still needs, and the last node as the season's end.
    static std::pair<std::string, std::string> NumberTooltip(int id, int count, bool unlocked,
                                                             int missingPoints);
    /// Whether the row offers its node for sale: the account's next node, its reward still locked.
    bool OffersPurchase() const;

protected:
    void pullData() override;

private:
    void ShowTooltip(const engine::Ref<engine::Node>& at, const char* title, const char* text);
};

class SeasonNodeList : public ScrollListContainer<BPNode*> {
public:
    static void Describe(engine::TypeInfo<SeasonNodeList>& type) { DescribeList(type); }
};

/// The running season's track on a screen of its own: its nodes, the progress toward the next,
/// the time left, and the next node for 100 gems. Without a season it shows nothing and leaves.
class SeasonPanel : public APanel {
public:
    static void Describe(engine::TypeInfo<SeasonPanel>& type);

    engine::Ref<engine::UiText> restartDays, restartTime, leftNodeText, rightNodeText;
    engine::Ref<engine::Node> leftNodeStart, buySeasonPassFrame, premiumOwnedFrame;
    engine::Ref<FillBar> progressBar, initialNodeBar;
    engine::Ref<SeasonNodeList> nodeList;
    engine::Ref<engine::Button> buySeasonPassButton;
    std::shared_ptr<engine::Template> dailyQuestsDialog, premiumPurchaseConfirmDialog;
    std::shared_ptr<engine::AudioClip> sfxPremiumPurchase, sfxNodeUnlock;
    int lastCreatedSeasonID = -1;
    /// A premium purchase step is under way.
    bool purchasingLock = false;

    UIDisplayState HeaderState() const override { return UIDisplayState::Hidden; }
    UIDisplayState FooterState() const override { return UIDisplayState::Hidden; }
    void Instantiate() override;
    void BeforeActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) override;
    void AfterActivation(const engine::Ref<APanel>&, PanelSwitchMode) override {}
    void BeforeDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) override {}
    void AfterDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) override {}

    /// A row's purchase: pays 100 gems for the node and brings the points to it, in one save.
    void NotifyNodePurchase();
    void OnClose();
    void OnDailyQuests();
    /// Asks to confirm the premium pass; the store sells it, so a yes here buys nothing.
    void OnBuyPremiumPass();
    void UpdateHeader();
    bool Animating() const { return animating; }

protected:
    void OnUpdate() override;

private:
    void RebuildNodes();
    void RefreshRows();
    void UpdateCountdown();
    /// The bars run from the points before a bought node to the node, the node flashes and the
    /// next one offers itself.
    engine::Routine PurchaseAnimation(int startingPoints);
    engine::Ref<NodeItemView> Row(int index) const;
    float accumulator = 0;
    bool animating = false;
};

/// Opens the season's track while a season runs; otherwise it refuses with the error sound.
class SeasonButton : public engine::Component {
public:
    static void Describe(engine::TypeInfo<SeasonButton>& type);
    void OnClick();
};

}  // namespace game
