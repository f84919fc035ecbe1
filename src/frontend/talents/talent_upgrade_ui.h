#pragma once
#include "engine/base/event.h"
#include "engine/scene/routine.h"
#include "levelgen/shops/world_shop.h"
#include "ui/dialogs/generic_dialog.h"

#include <map>
#include <memory>
#include <string>

namespace engine {
class Button;
class Node;
class Template;
class UiText;
}  // namespace engine

namespace game {

class DynamicUI;
class ITalent;
class TalentViewController;
class TalentsCollection;
class UpgradeButton;

/// The talent trainer's screen in the home base: every talent as a card, and one button that
/// buys a raise of a random talent for dukats. The cards flash while the raise is drawn; the
/// raised talent then comes to the front, where the player keeps it or rerolls it once onto
/// another talent, for gems or an advertisement.
class TalentUpgradeUI : public ShopPicker<TalentShop::Item> {
public:
    static constexpr float FlashTime = 0.35f;
    static void Describe(engine::TypeInfo<TalentUpgradeUI>& type);

    engine::Ref<DynamicUI> MainUI;
    engine::Ref<engine::Node> grid;
    std::shared_ptr<engine::Template> talentViewPrefab;
    engine::Ref<UpgradeButton> upgradeButton;
    /// Over the upgrade button while the wallet lacks its price: it says so.
    engine::Ref<engine::Node> noDukatsButton;
    engine::Ref<engine::Button> keepButton;
    engine::Ref<DynamicUI> upfrontTalentParent;
    engine::Ref<DynamicUI> buttonsContainerUI;
    engine::Ref<engine::Node> rerollOptions;
    engine::Ref<engine::UiText> rerollPrice;
    engine::Ref<TalentViewController> upfrontTalentView;
    engine::Ref<engine::UiText> prevTalentAmount;
    /// Beside it, what the talent gives at its new level.
    engine::Ref<engine::UiText> nextTalentAmount;
    /// The block around the value before the raise; the content places it, the screen leaves it be.
    engine::Ref<engine::Node> previousTalentParent;
    engine::Ref<engine::UiText> upfrontTalentDesc;
    std::shared_ptr<engine::Template> notEnoughDukatsDialog, notEnoughGemsDialog;
    engine::Ref<engine::UiText> continueLabel;
    float upgradeAnimationTime = 2;
    float upgradedTalentAnimationTime = 3;
    bool OnboardingInProcess = false;

    bool Show(PlaySession& session, WorldShop<TalentShop::Item>& shop) override;
    /// The gems of a reroll for an upgrade of that many dukats.
    static int RerollPriceFor(int dukats);
    int UpgradePrice() const;
    bool Animating() const { return animating; }
    const std::map<std::string, engine::Ref<TalentViewController>>& TalentViews() const {
        return talentViews;
    }

    void UpgradeRandomTalent();
    void RerollTalent();
    void RerollTalentAd();
    void OnKeep();
    void OnNoGemsUpgrade();
    void OnClickClose();
    void ShowUpgradeButtonIfEnabled();
    void BeginOnboarding() { OnboardingInProcess = true; }
    void BuyGems() {}
    void DEV_ResetTalents() {}
    void DEV_GiveTalent() {}

protected:
    void InternalDestroy() override;
    void OnLateUpdate() override;

private:
    void BuildGrid();
    void RefreshButtons();
    void DefrontTalent(engine::Ref<TalentViewController> view, float time);
    void TakeTalentUpfront(float time);
    engine::Routine Animate(int price, bool reroll, bool advert);
    void OnTalentUpgrade(ITalent& talent);
    void OnTalentDowngrade(ITalent& talent);
    void StopAnimations();

    engine::Ref<TalentViewController> currentUpfrontTalent;
    bool downfrontAfterUpfront = false;
    bool animating = false;
    const ITalent* lastUpgradedTalent = nullptr;
    std::shared_ptr<TalentsCollection> talentsCollection;
    std::map<std::string, engine::Ref<TalentViewController>> talentViews;
    engine::Subscription upgrades, downgrades;
    engine::RoutineHandle animation, scaling;
};

/// Tells the player that talent levels above their talents' limits were given to other talents.
/// The custom data, a text, replaces the message when the dialog has a label for it.
class TalentLevelsReorderedDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<TalentLevelsReorderedDialog>& type);

    engine::Ref<engine::UiText> excessLevelsLabel;

    /// Shows the notice, to be waited on with `WaitForDialog`.
    static engine::Ref<GenericDialog> Show(const engine::Template& dialog, DialogValue text = {});

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnClose() { Close(true); }
};

}  // namespace game
