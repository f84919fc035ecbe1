#pragma once
#include "core/currency.h"
#include "core/data/equipment_slot.h"
#include "engine/base/event.h"
#include "engine/scene/routine.h"
#include "ui/dialogs/generic_dialog.h"
#include "ui/panels/panel_switcher.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class Button;
class EventTrigger;
class Node;
class RectTransform;
class Slider;
class Template;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class DynamicUI;
class EquipmentItem;
class EquipmentOnboarding;
class MoneyAmountView;
class PlayerController;
class PlayerStats;
class TabSwitcher;
struct OwnedEquipment;

/// One equipment card of the character screen: the item's icon on its rarity's plate, its name,
/// rarity, level and card progress. The card's first child is its front face, whose last child is
/// the padlock; its second child is the face of an empty place.
class CharacterUpgradeCard : public engine::Component {
public:
    static void Describe(engine::TypeInfo<CharacterUpgradeCard>& type);

    engine::Ref<engine::UiImage> BG, CardIcon;
    engine::Ref<engine::UiText> Title, TotalCount, CurrentCount, Level, Rarity;
    engine::Ref<engine::Slider> LevelSlider;
    engine::Ref<engine::Node> FX, OnUpgradeFX, Info, LevelUp;
    int cardLevel = -1;
    std::function<void()> OnClick, OnUpgrade;

    const std::shared_ptr<EquipmentItem>& Item() const { return item; }

    /// The item's picture, plate, rarity and name, with `cardLevel` -1 for a card without a level.
    /// The selection flag has no effect on the card.
    void SetData(const std::shared_ptr<EquipmentItem>& shown, int currentCount, int totalCount,
                 bool isSelected, int level);
    /// `cardType` is the theme role of the plate; empty keeps the plate as it is.
    void SetData(const std::string& cardItem, const std::string& cardType, const std::string& cardRarity,
                 const std::string& cardTitle, int currentCount, int totalCount, bool isSelected, int level);
    void EnableCard();
    void DisableCard();
    void LockCard();
    void OnClickUpgrade();
    void OnEquip();
    void OnUnequip();

private:
    std::shared_ptr<EquipmentItem> item;
};

/// The character screen: the six equipment slots with what each holds, the character's health and
/// speed, and every owned item as a card (then an empty card that leads to the shop's chests, then
/// the items known only by their cards, locked). A card or a slot opens the item's popup with its
/// level, cards, price and traits, to equip it or raise its level for dukats and cards.
class CharacterUpgradePanel : public APanel {
public:
    static void Describe(engine::TypeInfo<CharacterUpgradePanel>& type);
    /// Of the equip and upgrade effects' waits: the share of the popup's hiding they wait.
    static constexpr float EffectDelayShare = 0.8f;
    /// The sway turns the other way this often, in seconds.
    static constexpr float SwayPeriod = 3;

    std::shared_ptr<engine::AudioClip> OnUpgradeSound, OnEquipSound;
    engine::Ref<TabSwitcher> tabSwitcher;
    engine::Ref<engine::Node> subscene;
    engine::Ref<PlayerController> playerCharacter;
    engine::Ref<PlayerStats> playerStats;
    engine::Ref<engine::RectTransform> infoContainer;
    std::shared_ptr<engine::Template> infoPrefab;
    std::shared_ptr<engine::Template> CardPrefab;
    engine::Ref<engine::Node> ItemContainer;
    std::vector<engine::Ref<engine::Node>> EquipmentSlots;
    engine::Ref<MoneyAmountView> UpgradeGems;
    float RotateSensitivity = 10;
    float SlowRotateSensitivity = 0.5f;
    std::shared_ptr<engine::Template> SkinSelectionDialogue;
    std::shared_ptr<engine::Template> NotEnoughtRequiredItemsDialog;
    engine::Ref<engine::UiImage> PopupCardBG;
    engine::Ref<engine::UiText> PopupHeader, PopupRarity;
    engine::Ref<engine::UiImage> PopupIcon;
    engine::Ref<engine::Button> EquipButton, UpgradeButton;
    engine::Ref<DynamicUI> Popup;
    engine::Ref<engine::Slider> PopupItemSlider;
    engine::Ref<engine::UiText> PopupLevel, PopupCurrentSliderCount;
    /// Backgrounds by rarity, as theme roles: the first that names the rarity in lower case.
    std::vector<std::string> SlotBGs, PopUpBGs;
    /// The slot's background while no item of its kind is owned, and while none is equipped.
    std::string LockedBG, EmptyBG;
    engine::Ref<engine::UiText> SortType;
    engine::Ref<engine::Node> PopupLevelUpIcon;
    engine::Ref<engine::Node> OnEquipFX, OnUpgradeFX;
    /// Where the preview scene stands the character shown: without a preview character of its
    /// own, the look (model and animation) of the character standing in the base is copied there.
    engine::Ref<engine::Node> previewStand;
    /// The preview's place on screen: a drag across it turns the character.
    engine::Ref<engine::EventTrigger> previewDrag;

    bool IsDragging = false;
    std::vector<float> RotateSide{-0.5f, 0.5f};
    float AccumulatedTime = 0;
    int LastSelectedSlot = -1;
    /// The equipment tab's button that a guided flow points at; the screen itself does not use it.
    engine::Ref<engine::Button> onboardingEquipmentBtn;
    /// The two pages that explain the screen, which its help button starts; the item onboarding
    /// waits while they show.
    engine::Ref<EquipmentOnboarding> equipmentOnboarding;
    std::string lastSelectedItem;
    std::string lastSkin;
    bool onboardingEquiping = false;
    bool onboardingUpgrade = false;
    engine::Ref<engine::RectTransform> panelTransform;
    MoneyAmount PopupUpgradePrice;
    int SortOrder = 1;

    bool OnboardingInProcess() const { return onboardingUpgrade || onboardingEquiping; }
    void SetOnboaring(bool equipIntro);

    /// The name a slot shows: the localized one, or, when its key is missing, the type's name split
    /// at its capitals.
    static std::string SlotName(EquipmentSlotType slot);
    /// A type's name as words: "MainWeapon" reads "Main Weapon".
    static std::string SplitTypeName(const std::string& type);
    /// The owned entries of every slot, ordered for the list: by slot (the last slot first) when
    /// `sortOrder` is not 0, else by rarity (the rarest first); then the higher level first.
    static std::vector<std::shared_ptr<OwnedEquipment>> SortedEntries(int sortOrder);

    void BeforeActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) override;
    void AfterActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) override;
    void BeforeDeactivation(const engine::Ref<APanel>& nextPanel, PanelSwitchMode mode) override;
    void AfterDeactivation(const engine::Ref<APanel>& nextPanel, PanelSwitchMode mode) override;
    void Instantiate() override;
    UIDisplayState FooterState() const override { return UIDisplayState::Hidden; }

    void OnDrag(float horizontalMovement);
    void OnEndDrag() { IsDragging = false; }
    void OnClickSkins();
    void OnToggleSlot(const engine::Ref<engine::Node>& slot);
    void OnClickSort();
    void OnClickPlusIcon();
    void ClosePopUp();
    void UpgradeRefresh();
    void Update3D();
    void ShowList();
    void OnItemClick(const std::shared_ptr<OwnedEquipment>& entry);
    void OnItemEquip(const std::shared_ptr<OwnedEquipment>& entry);
    void ShowSlotOnEquipFX(const engine::Ref<engine::Node>& slot);
    void UpdateItemInfo(const std::shared_ptr<OwnedEquipment>& entry);
    void CheckForAnyUpgrades();
    void UpdateStats();
    /// The popup's equip and upgrade buttons.
    void OnEquipClick();
    void OnUpgradeClick();
    /// Back to the home base.
    void OnBack();

    const std::shared_ptr<OwnedEquipment>& PopupEntry() const { return popupEntry; }

protected:
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void SetSlots();
    /// Puts the shown character's look on the preview's stand, unless it stands there already.
    void ShowPreviewLook();
    void TurnCharacter(float degrees);
    engine::Routine EquipFlow(std::shared_ptr<OwnedEquipment> entry);
    engine::Routine UpgradeEffects(float delay, bool last);
    engine::Routine FirstOnboardingStep(engine::Ref<engine::Button> card);
    engine::Routine PopupOnboarding(EquipmentSlotType slot);
    engine::Routine AfterOnboardingUpgrade();
    engine::Routine AfterOnboardingEquip(EquipmentSlotType slot);
    engine::Ref<engine::Button> CardButtonFor(const std::string& tag) const;
    PlayerController* Preview() const;

    std::shared_ptr<OwnedEquipment> popupEntry;
    std::vector<engine::Ref<engine::Node>> traitRows;
    std::vector<engine::Subscription> slotClicks;
    std::vector<engine::Subscription> dragListeners;
    /// The copy of the look on the stand, and the model it shows.
    engine::Ref<engine::Node> previewFigure;
    std::string previewLook;
    /// What the figure wears: for each piece, whether it sits on the head, and its look.
    std::vector<std::pair<bool, std::string>> previewWorn;
};

/// The tab of the character screen: its own panel switcher, whose first panel is the screen.
class EquipmentPanel : public APanel {
public:
    static void Describe(engine::TypeInfo<EquipmentPanel>& type);

    engine::Ref<PanelSwitcher> equipmentPanelSwitcher;
    engine::Ref<CharacterUpgradePanel> characterUpgradePanel;

    /// Opens the tab, from the character carousel.
    static void Open();
    UIDisplayState FooterState() const override { return UIDisplayState::Hidden; }
    void BeforeActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) override;
    void AfterActivation(const engine::Ref<APanel>&, PanelSwitchMode) override {}
    void BeforeDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) override {}
    void AfterDeactivation(const engine::Ref<APanel>& nextPanel, PanelSwitchMode mode) override;
};

/// Says what an equipment upgrade lacks, cards or dukats, and leads to the shop's chests or its
/// dukats. The forward data is the reason code.
class EquipmentPanelItemsMissingDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<EquipmentPanelItemsMissingDialog>& type);

    engine::Ref<engine::Node> DialogContainer;
    int DialogueType = -1;

    /// 0: the cards, level or mastery fall short; 1: only the dukats do; 2: both; -1: nothing.
    static int ReasonCode(bool conditionsHold, bool walletHoldsPrice);

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnClose();
    void OnClickGetMore();
};

}  // namespace game
