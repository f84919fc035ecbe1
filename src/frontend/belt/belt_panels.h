#pragma once
#include "core/currency.h"
#include "core/data/items.h"
#include "engine/base/date_time.h"
#include "engine/base/event.h"
#include "engine/scene/routine.h"
#include "ui/dialogs/generic_dialog.h"
#include "ui/panels/panel_switcher.h"

#include <memory>
#include <string>

namespace engine {
class Button;
class Node;
class RectTransform;
class Template;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class EquipmentOnboarding;
class GameItemList;
class ItemView;
class ItemsGrid;
class MoneyAmountView;
class StatView;
class TabSwitcher;
class UtilityBelt;

/// The belt screen of the home base: the belt's row of slots over the items owned outside it. A
/// tapped item's tooltip puts it into the belt or takes it out, and every change is saved at
/// once. The screen sells the next slot for gems and leads to the item shop. On the first visit
/// with items in the stock, it empties the belt and shows the player how to fill it.
class UtilityBeltPanel : public APanel {
public:
    static void Describe(engine::TypeInfo<UtilityBeltPanel>& type);

    engine::Ref<TabSwitcher> tabSwitcher;
    engine::Ref<engine::RectTransform> equipedItemsRT;
    engine::Ref<engine::Node> itemsContainer;
    engine::Ref<ItemsGrid> itemsGrid;
    engine::Ref<UtilityBelt> utilityBelt;
    engine::Ref<engine::UiText> slotPrice;
    engine::Ref<engine::Button> buySlotBtn;
    engine::Ref<engine::Node> noGemsBtnObj;
    std::shared_ptr<engine::Template> notEnoughGemsDialog;
    /// The list of what the belt holds.
    std::shared_ptr<engine::Template> beltItemsInfoDialog;
    /// The two pages that explain the screen, which its help button starts.
    engine::Ref<EquipmentOnboarding> equipmentOnboarding;
    engine::DateTime arrivalTime;
    engine::DateTime boughtSlots;
    std::string firstEquippedItem;
    bool onboarding = false;
    bool itemsOnboarding = false;

    UIDisplayState FooterState() const override { return UIDisplayState::Hidden; }
    void Instantiate() override;
    void BeforeActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) override;
    void AfterActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) override;
    void BeforeDeactivation(const engine::Ref<APanel>& nextPanel, PanelSwitchMode mode) override;
    void AfterDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) override {}

    void OnItems();
    void OnItemsShop();
    void OnBeltItemsInfo();
    void OnBuySlot();
    void OnNotEnoughGems();
    void OnClose();
    void ItemEquipped(const GameItem& item);
    void StartItemOnboaring() { itemsOnboarding = true; }

protected:
    void OnDestroy() override;

private:
    void ShowSlotOffer();
    engine::Routine Onboarding();
    engine::Subscriptions changes;
};

/// The way to the belt screen, at the right of the home base under the daily reward.
class BeltButton : public engine::Component {
public:
    static void Describe(engine::TypeInfo<BeltButton>& type);
    void OnClick();
};

/// The item shop of the belt screen: the shop's belt items in a grid, and the chosen one's
/// description, rarity, stock and price with a buy button.
class ItemsShopPanel : public APanel {
public:
    static void Describe(engine::TypeInfo<ItemsShopPanel>& type);

    engine::Ref<ItemsGrid> itemsGrid;
    engine::Ref<ItemView> selectedItemView;
    engine::Ref<engine::UiText> itemDescription, itemAmountInInv, itemRarity;
    engine::Ref<MoneyAmountView> itemPrice;
    engine::Ref<engine::Button> buyItemBtn;
    ItemIndex::Item selectedItem;

    UIDisplayState FooterState() const override { return UIDisplayState::Hidden; }
    void Instantiate() override;
    void BeforeActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) override;
    void AfterActivation(const engine::Ref<APanel>&, PanelSwitchMode) override {}
    void BeforeDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) override {}
    void AfterDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) override {}

    void SelectItem(ItemIndex::Item item);
    void OnShopItemClick(ItemView& view);
    void OnBuyItem();
    void OnBack();
};

/// Buys one belt item after another for its price and puts each into the belt where it fits;
/// when it does not, it offers a slot, at most once in five minutes. The custom data is the item.
class BuyItemDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<BuyItemDialog>& type);

    engine::Ref<engine::UiImage> weaponImage;
    /// The plate under the icon, in the theme's colour of the item's rarity.
    engine::Ref<engine::UiImage> plate;
    engine::Ref<engine::UiText> weaponName, description, inventoryAmount;
    engine::Ref<MoneyAmountView> priceDisplay;
    engine::Ref<engine::Button> buyButton;
    std::shared_ptr<engine::Template> notEnoughGemsDialog, buySlotDialog;
    ItemIndex::Item item;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnItemBuy();
    void OnClose();

protected:
    /// Buys one and says what came of it; the offer's text is the dialog's own.
    void Buy(const std::string& noSpaceText);
    void ShowItem();
};

/// The purchase dialog of a turret: an item's, with the gun's base damage and fire rate.
class BuyTurretDialog : public BuyItemDialog {
public:
    static void Describe(engine::TypeInfo<BuyTurretDialog>& type);

    engine::Ref<StatView> damageStatView, fireRateStatView;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnTurretBuy();
};

/// Sells the next belt slot for gems; a run's vending machine asks twice the price, and there a
/// short wallet only answers no.
class BuySlotDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<BuySlotDialog>& type);
    /// A slot is offered after a purchase that did not fit at most once in this long.
    static const engine::TimeSpan PopupTimeout;

    engine::Ref<engine::UiText> labelPrice;
    std::shared_ptr<engine::Template> notEnoughGemsDialog;
    bool doublePrice = false;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnBuySlot();
    void OnClose() { Close(true); }
};

/// The items in the belt, each with its icon, name and description.
class BeltItemsInfoDialog : public GenericDialog {
public:
    static void Describe(engine::TypeInfo<BeltItemsInfoDialog>& type);

    engine::Ref<GameItemList> itemList;

    void SetData(const std::string& title, const std::string& text, bool dismissable, DialogValue customData,
                 DialogValue forwardData, DialogCallback callback) override;
    void OnClose() { Close(true); }
};

}  // namespace game
