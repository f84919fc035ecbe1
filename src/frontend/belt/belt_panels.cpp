/*
 * Runs the utility belt screen, the items shop and the dialogs that sell items, turrets and belt
 * slots. Purchases go through BuyBeltItem and BuyBeltSlot on the current account; after a success
 * the code saves the account and redraws whatever depends on the wallet or the stock. The belt
 * panel keeps its event subscriptions in one set that lives from activation to deactivation, and
 * it runs the first-equip lesson as a routine. BuyTurretDialog reuses BuyItemDialog's display and
 * purchase, and a purchase that finds no room in the belt can lead on to BuySlotDialog.
 */
#include "frontend/belt/belt_panels.h"

#include "account/account.h"
#include "account/inventories/item_inventory.h"
#include "account/inventories/item_purchases.h"
#include "account/progress/user_history.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/data/data_manager.h"
#include "core/localization/loc_man.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/gui/theme.h"
#include "engine/gui/theme_style.h"
#include "engine/scene/node.h"
#include "frontend/main_panel.h"
#include "frontend/onboarding/onboarding_dialogs.h"
#include "player/weapons/weapon_stats.h"
#include "services/analytics.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/items/item_views.h"
#include "ui/layout/layout_helpers.h"
#include "ui/money/amount_views.h"
#include "ui/money/flying_coins.h"
#include "ui/panels/tab_switcher.h"
#include "ui/tutorial/tutorial_cutout.h"
#include "ui/weapons/weapon_views.h"
#include "ui/widgets/ui_sounds.h"

#include <boost/describe/enum_to_string.hpp>

namespace game {

ENGINE_REGISTER(UtilityBeltPanel, APanel);
ENGINE_REGISTER(ItemsShopPanel, APanel);
ENGINE_REGISTER(BeltButton, engine::Component);
ENGINE_REGISTER(BuyItemDialog, GenericDialog);
ENGINE_REGISTER(BuyTurretDialog, BuyItemDialog);
ENGINE_REGISTER(BuySlotDialog, GenericDialog);
ENGINE_REGISTER(BeltItemsInfoDialog, GenericDialog);

namespace {

// Null stands for no account yet, and callers test for it, so the panels can open before an
// account is there.
UserAccount* CurrentAccount() {
    return Account::IsAccountInitialized() ? &Account::MyAccount() : nullptr;
}

// No account or no wallet counts as not holding the price, which leaves buy buttons disabled.
bool Holds(const MoneyAmount& price) {
    const UserAccount* account = CurrentAccount();
    return account && account->Wallet && account->Wallet->HasAmount(price);
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (!button) return;
    button->interactable = interactable;
    button->Refresh();
}

void ShowNotEnoughGems(const std::shared_ptr<engine::Template>& dialog) {
    if (dialog) DialogManager::ShowDialog(*dialog, "", "", false, {}, {}, {}, true);
}

// The world centre of the image with z at 0, or the origin when there is no image or rect to
// measure.
glm::vec3 CentreOf(const engine::Ref<engine::UiImage>& image) {
    if (!image) return glm::vec3(0);
    const auto rect = image->GetNode()->GetComponent<engine::RectTransform>();
    return rect ? glm::vec3(rect->WorldCenter(), 0) : glm::vec3(0);
}

}  // namespace

// --- UtilityBeltPanel ---

void UtilityBeltPanel::Describe(engine::TypeInfo<UtilityBeltPanel>& type) {
    // Fields that are not required are tested before use in this panel; itemsGrid, utilityBelt,
    // slotPrice and buySlotBtn are used directly and have to be set.
    type.Field("tabSwitcher", &UtilityBeltPanel::tabSwitcher);
    type.Field("equipedItemsRT", &UtilityBeltPanel::equipedItemsRT).Required();
    type.Field("itemsContainer", &UtilityBeltPanel::itemsContainer);
    type.Field("itemsGrid", &UtilityBeltPanel::itemsGrid).Required();
    type.Field("utilityBelt", &UtilityBeltPanel::utilityBelt).Required();
    type.Field("slotPrice", &UtilityBeltPanel::slotPrice).Required();
    type.Field("buySlotBtn", &UtilityBeltPanel::buySlotBtn).Required();
    type.Field("noGemsBtnObj", &UtilityBeltPanel::noGemsBtnObj);
    type.Field("notEnoughGemsDialog", &UtilityBeltPanel::notEnoughGemsDialog).Required();
    type.Field("beltItemsInfoDialog", &UtilityBeltPanel::beltItemsInfoDialog);
    type.Field("equipmentOnboarding", &UtilityBeltPanel::equipmentOnboarding);
    type.Handler("OnItems", &UtilityBeltPanel::OnItems);
    type.Handler("OnItemsShop", &UtilityBeltPanel::OnItemsShop);
    type.Handler("OnBeltItemsInfo", &UtilityBeltPanel::OnBeltItemsInfo);
    type.Handler("OnBuySlot", &UtilityBeltPanel::OnBuySlot);
    type.Handler("OnNotEnoughGems", &UtilityBeltPanel::OnNotEnoughGems);
    type.Handler("OnClose", &UtilityBeltPanel::OnClose);
}

void UtilityBeltPanel::Instantiate() {
    APanel::Instantiate();
    const engine::Ref<UtilityBeltPanel> self(this);
    // BeforeActivation clears this set and subscribes again, so a single equip is not handled
    // twice.
    changes += utilityBelt->ItemEquipped.Subscribe([self](const GameItem& item) {
        if (self) self->ItemEquipped(item);
    });
}

void UtilityBeltPanel::OnDestroy() {
    changes.Clear();
    APanel::OnDestroy();
}

// Leaves the offer in one of three states. If a slot can be added and the price is held, the buy
// button is enabled; if the price is not held, the button is disabled and the no-gems object
// appears; if no slot can be added, both are hidden. Without an inventory the price reads 0 and
// the offer is hidden too.
void UtilityBeltPanel::ShowSlotOffer() {
    const UserAccount* account = CurrentAccount();
    const ItemInventory* inventory = account ? account->ItemInventory.get() : nullptr;
    const bool more = inventory && inventory->CanAddMoreSlots();
    const MoneyAmount price = inventory ? inventory->NextSlotPrice() : MoneyAmount(0, Currency::Gem());
    slotPrice->text = std::to_string(price.Amount());
    SetInteractable(buySlotBtn, more && Holds(price));
    buySlotBtn->GetNode()->SetActive(more);
    // Reads the flag that SetInteractable has just set, so this line has to come after it.
    if (noGemsBtnObj) noGemsBtnObj->SetActive(more && !buySlotBtn->interactable);
}

void UtilityBeltPanel::BeforeActivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    // The cells follow from the screen's size, which only a screen in the scene has.
    Owner().SetActive(true);
    engine::RebuildLayout();
    itemsGrid->Init(ItemView::ItemViewType::Unequiped, {});
    utilityBelt->SetInfo({});
    ShowSlotOffer();
    // What the player puts into the belt or takes out stays so after any relaunch.
    changes.Clear();
    const engine::Ref<UtilityBeltPanel> self(this);
    changes += utilityBelt->ItemEquipped.Subscribe([self](const GameItem& item) {
        if (self) self->ItemEquipped(item);
    });
    // These handlers save only while the panel is active, and they go with the rest of the set
    // when it closes.
    if (UserAccount* account = CurrentAccount(); account && account->ItemInventory) {
        auto save = [self](const GameItem&) {
            if (self && self->IsActiveAndEnabled()) Account::SaveMyAccount();
        };
        changes += account->ItemInventory->OnEquip.Subscribe(save);
        changes += account->ItemInventory->OnUneqip.Subscribe(save);
    }
}

void UtilityBeltPanel::AfterActivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    arrivalTime = engine::DateTime::UtcNow();
    // MinValue stands for no slot bought during this visit; BeforeDeactivation reports it in that
    // form.
    boughtSlots = engine::DateTime::MinValue();
    UserAccount* account = CurrentAccount();
    if (!account || !account->ItemInventory || !account->UserHistory) return;
    // The lesson needs something to equip, so an account with no items at all skips it and may get
    // it on a later visit.
    if (account->UserHistory->ItemsOnboardingCleared ||
        (account->ItemInventory->UnequipedItems().empty() && account->ItemInventory->EquipedItems().empty()))
        return;
    onboarding = true;
    // Emptying the belt first leaves items to equip even for a player who had all of them in it.
    account->ItemInventory->UnequipAllItems();
    StartRoutine(Onboarding());
}

// Teaches in two steps: a message over the belt that a touch anywhere ends, then a pointer at the
// first item, where only a touch inside counts. Each co_await holds the routine until its step is
// over.
engine::Routine UtilityBeltPanel::Onboarding() {
    if (const UserAccount* account = CurrentAccount())
        AnalyticsManager::EV_OnboardingStep(*account, "equip_belt_item");
    TutorialCutout::Step intro;
    intro.mode = CutoutMode::AnywhereIsInside;
    intro.showPointer = false;
    intro.tooltipMessage =
        "This is your belt that you carry into the worlds. Let's equip some more items into it.";
    intro.blackoutAlpha = 0.6f;
    co_await TutorialCutout::ShowAndWait(equipedItemsRT, intro);
    // Read only after the intro has ended, so the second step points at a cell the grid has at
    // that time. With no cell, or one without a button, the lesson ends here.
    const auto& views = itemsGrid->ItemViews();
    if (views.empty() || !views.front()) co_return;
    views.front()->SetOnboarding();
    auto button = views.front()->GetNode()->GetComponent<engine::Button>();
    if (!button) co_return;
    TutorialCutout::Step item;
    item.mode = CutoutMode::AcceptOnlyInside;
    item.showPointer = true;
    item.blackoutAlpha = 0.6f;
    co_await TutorialCutout::ShowAndWait(button, item);
}

// Records only the first item equipped during the lesson: clearing the flag makes later calls
// return at once.
void UtilityBeltPanel::ItemEquipped(const GameItem& item) {
    if (!onboarding) return;
    firstEquippedItem = item.id;
    onboarding = false;
}

void UtilityBeltPanel::BeforeDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    // The routine is stopped before the cutout, so that the end of the first step cannot carry
    // Onboarding into the second.
    StopAllRoutines();
    TutorialCutout::ForceStop();
    changes.Clear();
    AnalyticsManager::EV_BeltPanel(arrivalTime.ToString(), firstEquippedItem, boughtSlots.ToString());
    Account::SaveMyAccount();
}

void UtilityBeltPanel::OnItems() {
    itemsGrid->Init(ItemView::ItemViewType::Unequiped, {});
    if (itemsContainer) itemsContainer->SetActive(true);
}

void UtilityBeltPanel::OnBeltItemsInfo() {
    if (!beltItemsInfoDialog) return;
    UISounds::PlayClick();
    DialogManager::ShowDialog(*beltItemsInfoDialog, "", "", false, {}, {}, {}, true);
}

void UtilityBeltPanel::OnItemsShop() {
    UISounds::PlayClick();
    TabSwitcher::Switch<ItemsShopPanel>();
}

void UtilityBeltPanel::OnClose() {
    UISounds::PlayClick();
    TabSwitcher::Switch<MainPanel>();
}

void UtilityBeltPanel::OnBuySlot() {
    UserAccount* account = CurrentAccount();
    if (!account || !account->ItemInventory) return;
    // The price is asked for again at the click rather than taken from the label. A purchase that
    // fails leaves boughtSlots and the offer as they were.
    if (!BuyBeltSlot(*account, account->ItemInventory->NextSlotPrice())) return;
    boughtSlots = engine::DateTime::UtcNow();
    Account::SaveMyAccount();
    UISounds::PlayClick();
    // The wallet has shrunk and the next slot may have its own price, so the label and both
    // buttons are worked out again.
    ShowSlotOffer();
}

void UtilityBeltPanel::OnNotEnoughGems() {
    UISounds::PlayError();
    ShowNotEnoughGems(notEnoughGemsDialog);
}

// --- BeltButton ---

void BeltButton::Describe(engine::TypeInfo<BeltButton>& type) {
    type.Handler("OnClick", &BeltButton::OnClick);
}

void BeltButton::OnClick() {
    UISounds::PlayClick();
    TabSwitcher::Switch<UtilityBeltPanel>();
}

// --- ItemsShopPanel ---

void ItemsShopPanel::Describe(engine::TypeInfo<ItemsShopPanel>& type) {
    type.Field("itemsGrid", &ItemsShopPanel::itemsGrid).Required();
    type.Field("selectedItemView", &ItemsShopPanel::selectedItemView);
    type.Field("itemDescription", &ItemsShopPanel::itemDescription).Required();
    type.Field("itemAmountInInv", &ItemsShopPanel::itemAmountInInv).Required();
    type.Field("itemRarity", &ItemsShopPanel::itemRarity).Required();
    type.Field("itemPrice", &ItemsShopPanel::itemPrice).Required();
    type.Field("buyItemBtn", &ItemsShopPanel::buyItemBtn).Required();
    type.Handler("OnBuyItem", &ItemsShopPanel::OnBuyItem);
    type.Handler("OnBack", &ItemsShopPanel::OnBack);
}

// The node is activated and the layout rebuilt before Init, so the grid is built in a laid-out
// screen. The first item is then selected, which gives the details something to show.
void ItemsShopPanel::Instantiate() {
    APanel::Instantiate();
    Owner().SetActive(true);
    engine::RebuildLayout();
    const engine::Ref<ItemsShopPanel> self(this);
    itemsGrid->Init(ItemView::ItemViewType::ShopItem, [self](ItemView& view) {
        if (self) self->OnShopItemClick(view);
    });
    const auto& items = itemsGrid->GameItems();
    if (!items.empty()) SelectItem(items.front());
}

void ItemsShopPanel::BeforeActivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    if (!Instantiated()) Instantiate();
    // Selecting the same item again refreshes its owned count and the buy button, since the stock
    // and wallet may have changed while the shop was closed.
    SelectItem(selectedItem);
}

// The item is taken by value because callers pass selectedItem itself: the copy can be moved back
// into the member without harm. A null item blanks the labels and the price and disables the buy
// button.
void ItemsShopPanel::SelectItem(ItemIndex::Item item) {
    selectedItem = std::move(item);
    if (selectedItemView) selectedItemView->SetInfo(selectedItem, ItemView::ItemViewType::ShopItem, {});
    if (!selectedItem) {
        SetLabel(itemDescription, "");
        SetLabel(itemAmountInInv, "");
        SetLabel(itemRarity, "");
        itemPrice->SetAmount(std::nullopt);
        SetInteractable(buyItemBtn, false);
        return;
    }
    const UserAccount* account = CurrentAccount();
    // An account without an inventory counts as owning none.
    const int owned =
        account && account->ItemInventory ? account->ItemInventory->ItemAmount(*selectedItem) : 0;
    SetLabel(itemDescription, selectedItem->UIDescription());
    SetLabel(itemAmountInInv, "IN INVENTORY: " + std::to_string(owned));
    // A rarity value without a described name gives an empty label, through the second argument.
    itemRarity->text = UpperCase(boost::describe::enum_to_string(selectedItem->rarity, ""));
    itemRarity->color = ItemRarityUtils::GetColor(selectedItem->rarity);
    itemPrice->SetAmount(selectedItem->price);
    SetInteractable(buyItemBtn, Holds(selectedItem->price));
}

void ItemsShopPanel::OnShopItemClick(ItemView& view) {
    UISounds::PlayClick();
    // The shop's last cell sells a belt slot through its own dialog.
    if (view.Item) SelectItem(view.Item);
}

void ItemsShopPanel::OnBuyItem() {
    UserAccount* account = CurrentAccount();
    if (!selectedItem || !account) return;
    // Any result but Bought ends with the error sound, before anything is saved or redrawn.
    if (BuyBeltItem(*account, *selectedItem) != ItemPurchase::Bought) {
        UISounds::PlayError();
        return;
    }
    Account::SaveMyAccount();
    UISounds::PlayClick();
    // The bought item's card counts it at once.
    for (const auto& view : itemsGrid->ItemViews())
        if (view && view->Item == selectedItem) view->SetInfo(view->Item, view->ViewType, view->callback);
    // Updates the count and checks the price against what is left: with 50 held and a price of 30,
    // the first purchase leaves 20 and the button goes off.
    SelectItem(selectedItem);
}

void ItemsShopPanel::OnBack() {
    UISounds::PlayClick();
    TabSwitcher::Switch<UtilityBeltPanel>(0.3f);
}

// --- BuyItemDialog ---

void BuyItemDialog::Describe(engine::TypeInfo<BuyItemDialog>& type) {
    type.Field("weaponImage", &BuyItemDialog::weaponImage).Required();
    type.Field("plate", &BuyItemDialog::plate);
    type.Field("weaponName", &BuyItemDialog::weaponName).Required();
    type.Field("priceDisplay", &BuyItemDialog::priceDisplay).Required();
    type.Field("description", &BuyItemDialog::description).Required();
    type.Field("inventoryAmount", &BuyItemDialog::inventoryAmount).Required();
    type.Field("buyButton", &BuyItemDialog::buyButton).Required();
    type.Field("notEnoughGemsDialog", &BuyItemDialog::notEnoughGemsDialog).Required();
    type.Field("buySlotDialog", &BuyItemDialog::buySlotDialog).Required();
    type.Handler("OnItemBuy", &BuyItemDialog::OnItemBuy);
    type.Handler("OnClose", &BuyItemDialog::OnClose);
}

void BuyItemDialog::SetData(const std::string& title, const std::string& text, bool, DialogValue custom,
                            DialogValue forward, DialogCallback callback) {
    // The item is copied before custom is moved on below. Custom data of another type keeps the
    // item the dialog already had.
    if (const auto* shown = DialogValueAs<ItemIndex::Item>(custom)) item = *shown;
    ShowItem();
    GenericDialog::SetData(title, text, false, std::move(custom), std::move(forward), std::move(callback));
    // The caller's choice is ignored: the dialog closes through OnClose, or through Buy when the
    // money is short.
    dismissable = false;
}

// Runs when the dialog opens and again after a purchase, so that the owned amount follows the
// stock. Without an item the views keep what they show.
void BuyItemDialog::ShowItem() {
    if (!item) return;
    weaponImage->icon = item->icon;
    weaponImage->GetNode()->SetLocalScale(glm::vec3(item->iconScale, item->iconScale, 1));
    if (plate) engine::ApplyThemeRole(plate->Owner(), ItemPlateRole(item->rarity), engine::Theme::Current());
    weaponName->text = item->UIName();
    description->text = item->UIDescription();
    priceDisplay->SetAmount(item->price);
    const UserAccount* account = CurrentAccount();
    inventoryAmount->text =
        std::to_string(account && account->ItemInventory ? account->ItemInventory->ItemAmount(*item) : 0);
}

// Buys one item and tries to put it into the belt. Short money closes this dialog in favour of the
// gems one, a full stock leaves it open, and a success also keeps it open for another purchase.
// The text passed in is shown only if a belt slot is offered afterwards.
void BuyItemDialog::Buy(const std::string& noSpaceText) {
    UserAccount* account = CurrentAccount();
    if (!item || !account || !account->ItemInventory) return;
    switch (BuyBeltItem(*account, *item)) {
        case ItemPurchase::Short:
            ShowNotEnoughGems(notEnoughGemsDialog);
            Close(true);
            return;
        case ItemPurchase::Full:
            // The stock takes no more of it: nothing is paid.
            UISounds::PlayError();
            return;
        case ItemPurchase::Bought:
            break;
    }
    const bool equipped = account->ItemInventory->EquipItem(*item, true, 1);
    // Because of the short circuit, the slot offer is considered only when the item did not go
    // into the belt. PopupTimeout, five minutes, is passed along with the current time.
    const bool offer =
        !equipped && OfferSlotAfterPurchase(*account, engine::DateTime::Now(), BuySlotDialog::PopupTimeout);
    account->UserHistory->ItemBought(item->id);
    // Saved after the equip and the history entry, so one save holds the purchase and both of its
    // effects.
    Account::SaveMyAccount();
    UISounds::PlayClick();
    if (offer && buySlotDialog)
        DialogManager::ShowDialog(*buySlotDialog, "", noSpaceText, false, {}, {}, {}, true);
    ShowItem();
    CoinLauncher::LaunchItems(*item, CentreOf(weaponImage), 1);
}

void BuyItemDialog::OnItemBuy() {
    Buy(LocMan::Get("NOT_ENOUGH_BELT_SPACE_TEXT"));
}

void BuyItemDialog::OnClose() {
    UISounds::PlayClick();
    Close(true);
}

// --- BuyTurretDialog ---

void BuyTurretDialog::Describe(engine::TypeInfo<BuyTurretDialog>& type) {
    type.Field("damageStatView", &BuyTurretDialog::damageStatView).Required();
    type.Field("fireRateStatView", &BuyTurretDialog::fireRateStatView).Required();
    type.Handler("OnTurretBuy", &BuyTurretDialog::OnTurretBuy);
}

void BuyTurretDialog::SetData(const std::string& title, const std::string& text, bool dismiss,
                              DialogValue custom, DialogValue forward, DialogCallback callback) {
    // The base call comes first because it sets item, which the stats below are read from.
    BuyItemDialog::SetData(title, text, dismiss, std::move(custom), std::move(forward), std::move(callback));
    // The cast gives null for an empty item and for one that is not a turret; both stats then show
    // 0 instead of values from an earlier turret.
    const auto* turret = dynamic_cast<const TurretItem*>(item.get());
    const WeaponStats* stats = turret ? turret->TurretStats() : nullptr;
    if (!stats) {
        damageStatView->SetInfo(0, 0);
        fireRateStatView->SetInfo(0, 0);
        return;
    }
    damageStatView->SetInfo(static_cast<float>(stats->Damages().MinDamage()),
                            static_cast<float>(stats->Damages().MaxDamage()));
    // The fire rate is a single number, so it fills both ends of a view that takes a range, as the
    // damage above does with its minimum and maximum.
    fireRateStatView->SetInfo(stats->fireRate, stats->fireRate);
}

void BuyTurretDialog::OnTurretBuy() {
    Buy("YOU DON'T HAVE ENOUGH SPACE IN THE UTILITY BELT. WANT TO BUY MORE?");
}

// --- BuySlotDialog ---

const engine::TimeSpan BuySlotDialog::PopupTimeout = engine::TimeSpan::FromMinutes(5);

void BuySlotDialog::Describe(engine::TypeInfo<BuySlotDialog>& type) {
    type.Field("labelPrice", &BuySlotDialog::labelPrice).Required();
    type.Field("notEnoughGemsDialog", &BuySlotDialog::notEnoughGemsDialog).Required();
    type.Handler("OnBuySlot", &BuySlotDialog::OnBuySlot);
    type.Handler("OnClose", &BuySlotDialog::OnClose);
}

void BuySlotDialog::SetData(const std::string& title, const std::string& text, bool, DialogValue custom,
                            DialogValue forward, DialogCallback callback) {
    // A custom value of true doubles the price; false, or data of another type, keeps it plain.
    // The flag is copied into doublePrice because the pointer looks into custom, which is moved on
    // right after.
    const bool* twice = DialogValueAs<bool>(custom);
    doublePrice = twice && *twice;
    GenericDialog::SetData(title, text, false, std::move(custom), std::move(forward), std::move(callback));
    dismissable = false;
    const UserAccount* account = CurrentAccount();
    const int price =
        account && account->ItemInventory ? account->ItemInventory->NextSlotPrice().Amount() : 0;
    // A next slot at 40 shows 80 when doubled. Without an account or inventory the label shows 0,
    // and OnBuySlot then returns without buying.
    labelPrice->text = std::to_string(doublePrice ? 2 * price : price);
}

// Works out the price again with the same doubling as SetData, so it follows the inventory at the
// click. Once there is an account with an inventory, every outcome closes the dialog.
void BuySlotDialog::OnBuySlot() {
    UserAccount* account = CurrentAccount();
    if (!account || !account->ItemInventory) return;
    MoneyAmount price = account->ItemInventory->NextSlotPrice();
    // The doubled amount keeps the currency of the plain price.
    if (doublePrice) price = MoneyAmount(2 * price.Amount(), price.GetCurrency());
    if (BuyBeltSlot(*account, price)) {
        Account::SaveMyAccount();
        UISounds::PlayClick();
    } else if (doublePrice) {
        // A doubled offer that cannot be paid answers No to whoever opened the dialog, without the
        // error sound or the gems dialog of the plain one.
        Result = DialogResult::No;
    } else {
        UISounds::PlayError();
        ShowNotEnoughGems(notEnoughGemsDialog);
    }
    Close(true);
}

void BeltItemsInfoDialog::Describe(engine::TypeInfo<BeltItemsInfoDialog>& type) {
    type.Field("itemList", &BeltItemsInfoDialog::itemList).Required();
    type.Handler("OnClose", &BeltItemsInfoDialog::OnClose);
}

void BeltItemsInfoDialog::SetData(const std::string& title, const std::string& text, bool, DialogValue custom,
                                  DialogValue forward, DialogCallback callback) {
    // Without an account the list is set empty, so it does not keep rows from an earlier opening.
    std::vector<std::shared_ptr<GameItem>> items;
    if (Account::IsAccountInitialized())
        for (const auto& item : Account::MyAccount().ItemInventory->EquipedItems())
            items.push_back(item);
    itemList->Set(items);
    GenericDialog::SetData(title, text, false, std::move(custom), std::move(forward), std::move(callback));
}

}  // namespace game
