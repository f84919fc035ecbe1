/*
 * Shows the account's items as single views, as the belt row, as grids and as the page that joins
 * belt and grid. Data runs from ItemInventory through a SetInfo call into icon, labels and plate,
 * and the inventory's events trigger the next redraw. Handlers capture their object, so each
 * subscriber clears its subscriptions in OnDestroy. UtilityBelt ignores equip changes until its
 * SetInfo has laid out the row, and ItemsGrid until it has a list. Belt cells have three states: a
 * null item is a locked slot, the index's empty item an unlocked slot holding nothing, and
 * anything else a real item.
 */
#include "ui/items/item_views.h"

#include "account/account.h"
#include "account/inventories/item_inventory.h"
#include "account/progress/user_history.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/util.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/layout.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/gui/theme.h"
#include "engine/gui/theme_style.h"
#include "engine/scene/node.h"
#include "ui/layout/layout_helpers.h"
#include "ui/lists/simple_grid.h"
#include "ui/panels/tab_switcher.h"
#include "ui/shop/shop_panel.h"
#include "ui/tooltips/item_tooltips.h"
#include "ui/tooltips/tooltips.h"
#include "ui/tutorial/tutorial_cutout.h"
#include "ui/widgets/ui_sounds.h"

#include <algorithm>
#include <cctype>

namespace game {

ENGINE_REGISTER(ItemView, engine::Component);
ENGINE_REGISTER(UnequipedItemView, ItemView);
ENGINE_REGISTER(EquipedItemView, engine::Component);
ENGINE_REGISTER(UtilityBelt, engine::Component);
ENGINE_REGISTER(ItemsGrid, engine::Component);
ENGINE_REGISTER(GameItemView, engine::Component);
ENGINE_REGISTER(GameItemList, engine::Component);
ENGINE_REGISTER(BeltPage, APanel);

std::string ItemPlateRole(ItemRarity rarity) {
    switch (rarity) {
        case ItemRarity::Common:
            return "plate.common";
        case ItemRarity::Rare:
            return "plate.rare";
        case ItemRarity::Epic:
            return "plate.epic";
        default:
            return "plate.legendary";
    }
}

namespace {

const ItemIndex::Item& EmptyItem() {
    return DataManager::Instance().Items().Empty();
}

// Compares ids rather than pointers, because an inventory event brings a GameItem while the views
// hold entries of the index. A null entry, such as a locked slot, matches nothing.
bool Same(const ItemIndex::Item& shown, const GameItem& changed) {
    return shown && shown->id == changed.id;
}

}  // namespace

// Splits an equipped total over cells: EquipedMax is a cell filled as far as the total allows,
// EquipedMin the last one with the remainder. With 7 equipped and a slot size of 3, they give 3
// and 1; with 6, the remainder of 0 means a full last cell, so 3. A slot size of zero or less puts
// the whole total in one cell, which also keeps the modulo from dividing by zero.
int BeltCellAmount(int equiped, int slotSize, ItemViewType type) {
    if (equiped <= 0) return 0;
    if (slotSize <= 0) return equiped;
    if (type == ItemViewType::EquipedMax) return std::min(equiped, slotSize);
    const int rest = equiped % slotSize;
    return rest == 0 ? slotSize : rest;
}

// Returns null until the account is initialized, so callers have to test the result before using
// it.
ItemInventory* AccountItems() {
    if (!Account::IsAccountInitialized()) return nullptr;
    return Account::MyAccount().ItemInventory.get();
}

// Tells a real item from both other cell states. The id is compared as well as the pointer, so a
// separate object with the id "empty" also counts as no item.
bool IsRealItem(const ItemIndex::Item& item) {
    return item && item != EmptyItem() && item->id != "empty";
}

// Draws one belt cell and returns the item the cell should now hold, which the caller must store.
// That result can differ from the argument: an item with an amount of zero or less comes back as
// the empty item, so the cell counts as free.
ItemIndex::Item ShowBeltCell(const ItemIndex::Item& item, int amount, const std::string& defaultIcon,
                             const engine::Ref<engine::UiImage>& image,
                             const engine::Ref<engine::UiText>& labelAmount,
                             const engine::Ref<engine::UiText>& labelName, const BeltCellLook& look) {
    if (!item) {
        SetIcon(image, defaultIcon, look.lockedColor, 1);
        SetLabel(labelAmount, "");
        SetLabel(labelName, "");
        return nullptr;
    }
    if (amount > 0) {
        SetIcon(image, item->icon, glm::vec4(1), item->iconScale);
        SetLabel(labelAmount, look.showSlotSize ? fmt::format("{}/{}", amount, item->maxEquipedAmount)
                                                : std::to_string(amount));
        SetLabel(labelName, UpperCase(item->Loc().Name()));
        return item;
    }
    // The icon is set with zero alpha, so an unlocked but empty slot looks blank, whereas a locked
    // one shows the default icon.
    SetIcon(image, item->icon, glm::vec4(0), item->iconScale);
    SetLabel(labelAmount, "");
    SetLabel(labelName, "");
    return EmptyItem();
}

// --- ItemView ---

void ItemView::Describe(engine::TypeInfo<ItemView>& type) {
    type.Field("image", &ItemView::image).Required();
    type.Field("labelAmount", &ItemView::labelAmount);
    type.Field("labelName", &ItemView::labelName);
    type.Field("plate", &ItemView::plate);
    type.Field("defaultIcon", &ItemView::defaultIcon);
    type.Field("defaultNameLabel", &ItemView::defaultNameLabel);
    type.Field("ViewType", &ItemView::ViewType);
    type.Handler("OnClick", &ItemView::OnClick);
}

void ItemView::OnStart() {
    Init();
}

void ItemView::Init() {
    // Subscribing twice would redraw the view twice for each change, so calls after the first do
    // nothing.
    if (initialized) return;
    initialized = true;
    ItemInventory* inventory = AccountItems();
    if (!inventory) return;
    inventoryEvents += inventory->OnEquip.Subscribe([this](const GameItem& item) { OnEquip(item); });
    inventoryEvents += inventory->OnUneqip.Subscribe([this](const GameItem& item) { OnUneqip(item); });
}

void ItemView::OnDestroy() {
    inventoryEvents.Clear();
}

// Works in two steps: it counts the item in the way the view type asks for, then draws either the
// item or the default look. The amount is always taken from the inventory, so calling this again
// with the same item is how a view is refreshed.
void ItemView::SetInfo(ItemIndex::Item item, ItemViewType type, Callback newCallback) {
    Item = std::move(item);
    ViewType = type;
    Amount = 0;
    const ItemInventory* inventory = AccountItems();
    if (Item && inventory) {
        switch (type) {
            case ItemViewType::EquipedMax:
                // The enum is written with its namespace because BeltCellAmount takes that one,
                // while the plain name inside this class finds the class's own.
                Amount = BeltCellAmount(inventory->EquipedItemAmount(*Item), Item->maxEquipedAmount,
                                        game::ItemViewType::EquipedMax);
                break;
            case ItemViewType::EquipedMin:
                Amount = BeltCellAmount(inventory->EquipedItemAmount(*Item), Item->maxEquipedAmount,
                                        game::ItemViewType::EquipedMin);
                break;
            case ItemViewType::Unequiped:
                Amount = inventory->UnequipedItemAmount(*Item);
                break;
            case ItemViewType::ShopTurret:
            case ItemViewType::ShopItem:
                Amount = inventory->ItemAmount(*Item);
                break;
            case ItemViewType::InGameShopItem:
                break;
        }
    }
    callback = std::move(newCallback);
    const bool shop = type == ItemViewType::ShopTurret || type == ItemViewType::ShopItem ||
                      type == ItemViewType::InGameShopItem;
    // Shop entries stay up at an amount of 0, since they offer things the player may not own; an
    // in-run shop entry always has 0 here. Belt and unequipped views drop the item at 0, and with
    // Item null they no longer match later changes in Refresh.
    if (!Item || (!shop && Amount == 0)) {
        Item = nullptr;
        if (image) {
            image->icon = defaultIcon;
            image->Owner().SetLocalScale(glm::vec3(1));
        }
        SetLabel(labelAmount, "");
        SetLabel(labelName, defaultNameLabel);
        if (plate) engine::ApplyThemeRole(plate->Owner(), "inset", engine::Theme::Current());
        return;
    }
    SetIcon(image, Item->icon, glm::vec4(1), Item->iconScale);
    if (plate) engine::ApplyThemeRole(plate->Owner(), ItemPlateRole(Item->rarity), engine::Theme::Current());
    const bool belt = type == ItemViewType::EquipedMax || type == ItemViewType::EquipedMin;
    // Belt views show the amount against the slot size, such as 2/3; the others show the plain
    // count.
    SetLabel(labelAmount,
             belt ? fmt::format("{}/{}", Amount, Item->maxEquipedAmount) : std::to_string(Amount));
    SetLabel(labelName, UpperCase(Item->Loc().Name()));
}

// Shop types have no tooltip and get an empty reference, which OnClick takes as nothing to point
// at.
engine::Ref<engine::Component> ItemView::ShowTooltip() {
    auto rect = Owner().GetComponent<engine::RectTransform>();
    if (!rect) return {};
    if (ViewType == ItemViewType::EquipedMax || ViewType == ItemViewType::EquipedMin)
        return TooltipManager::ShowEquipedItemDialog(*rect, Item);
    if (ViewType == ItemViewType::Unequiped) return TooltipManager::ShowUnequipedItemDialog(*rect, Item);
    return {};
}

void ItemView::OnClick() {
    auto shown = ShowTooltip();
    if (callback) callback(*this);
    // The belt's introduction points at the tooltip's equip button next; it ends with the first
    // equip (OnEquip) or once the player has tapped through the cut-out.
    if (!onboarding || ViewType != ItemViewType::Unequiped) return;
    if (auto dialog = shown.As<UnequipedItemDialog>(); dialog && dialog->equipButton)
        StartRoutine(PointAtEquip(dialog->equipButton));
}

// The button reference is taken by value, so it lives in the coroutine's frame across the waits.
// The onboarding flag stays up until the cut-out is finished, which lets an equip made meanwhile
// end the introduction through OnEquip instead.
engine::Routine ItemView::PointAtEquip(engine::Ref<engine::Button> equipButton) {
    co_await engine::Seconds(0.25);
    TutorialCutout::Step step;
    step.mode = CutoutMode::AnywhereIsInside;
    step.showPointer = false;
    step.blackoutAlpha = 0.6f;
    co_await TutorialCutout::ShowAndWait(equipButton, step);
    onboarding = false;
    if (Account::IsAccountInitialized()) Account::MyAccount().UserHistory->ItemsOnboardingCleared = true;
}

void ItemView::Refresh(const GameItem& changed) {
    // A view on its way out (a grid rebuilt by the same change) hears the change too.
    if (IsDestroying()) return;
    if (ViewType != ItemViewType::EquipedMax && ViewType != ItemViewType::EquipedMin &&
        ViewType != ItemViewType::Unequiped)
        return;
    if (!Same(Item, changed)) return;
    SetInfo(Item, ViewType, {});
}

void ItemView::OnEquip(const GameItem& item) {
    Refresh(item);
    // Any item's equip ends the introduction, not just this view's. Stopping the routine means
    // PointAtEquip never reaches its last lines, so the flag, the cut-out and the history entry
    // are all dealt with here.
    if (onboarding) {
        StopAllRoutines();
        onboarding = false;
        TutorialCutout::ForceStop();
        if (Account::IsAccountInitialized()) Account::MyAccount().UserHistory->ItemsOnboardingCleared = true;
    }
}

void ItemView::OnUneqip(const GameItem& item) {
    Refresh(item);
}

// --- UnequipedItemView ---

void UnequipedItemView::Describe(engine::TypeInfo<UnequipedItemView>& type) {
    type.Field("itemObject", &UnequipedItemView::itemObject);
    type.Field("buyMoreObject", &UnequipedItemView::buyMoreObject);
}

void UnequipedItemView::SetInfo(ItemIndex::Item item, ItemViewType type, Callback newCallback) {
    // Read before the move below, which would leave the pointer null. It follows the argument and
    // not Item, which the base clears when the amount is 0.
    const bool given = item != nullptr;
    ItemView::SetInfo(std::move(item), type, std::move(newCallback));
    if (buyMoreObject) buyMoreObject->SetActive(!given);
    if (itemObject) itemObject->SetActive(given);
}

void UnequipedItemView::OnClick() {
    UISounds::PlayClick();
    if (Item) {
        ItemView::OnClick();
        return;
    }
    // A cell without an item leads to the shop. The equipment section is chosen before the tab
    // switch, and if the panel is not found the switch is still requested.
    engine::LogInfo("SWITCH TO EQUIPMENT");
    if (auto shop = TabSwitcher::GetPanel<ShopPanel>()) shop->ForceSwitchToEquipment(shop->titleDrones, 0);
    TabSwitcher::Switch<ShopPanel>();
}

// --- EquipedItemView ---

void EquipedItemView::Describe(engine::TypeInfo<EquipedItemView>& type) {
    type.Field("image", &EquipedItemView::image).Required();
    type.Field("labelAmount", &EquipedItemView::labelAmount);
    type.Field("labelName", &EquipedItemView::labelName);
    type.Field("defaultIcon", &EquipedItemView::defaultIcon);
    type.Field("shadow", &EquipedItemView::shadow);
    type.Handler("OnClick", &EquipedItemView::OnClick);
}

void EquipedItemView::OnStart() {
    ItemInventory* inventory = AccountItems();
    if (!inventory) return;
    // Redraws on a change to any item, with no id test, because recounting an unaffected item
    // gives the same amount. The last ViewType is reused, so the cell keeps its role as a full or
    // a remainder cell until the belt gives it another.
    auto refresh = [this](const GameItem&) {
        if (!IsDestroying()) SetInfo(item, ViewType);
    };
    inventoryEvents += inventory->OnEquip.Subscribe(refresh);
    inventoryEvents += inventory->OnUneqip.Subscribe(refresh);
}

void EquipedItemView::OnDestroy() {
    inventoryEvents.Clear();
}

void EquipedItemView::SetInfo(ItemIndex::Item shown, ItemViewType type) {
    ViewType = type;
    amount = 0;
    const ItemInventory* inventory = AccountItems();
    if (shown && inventory)
        amount = BeltCellAmount(inventory->EquipedItemAmount(*shown), shown->maxEquipedAmount, type);
    // Storing the returned item is what marks a used-up cell as free, so UtilityBelt::OnEquip can
    // find it.
    item = ShowBeltCell(shown, amount, defaultIcon, image, labelAmount, labelName, {});
}

void EquipedItemView::OnClick() {
    UISounds::PlayClick();
    if (!IsRealItem(item)) return;
    if (auto rect = Owner().GetComponent<engine::RectTransform>())
        TooltipManager::ShowEquipedItemDialog(*rect, item);
}

// --- UtilityBelt ---

void UtilityBelt::Describe(engine::TypeInfo<UtilityBelt>& type) {
    type.Field("itemViewTemplate", &UtilityBelt::itemViewTemplate).Required();
    type.Field("simpleRow", &UtilityBelt::simpleRow).Required();
    type.Field("inGame", &UtilityBelt::inGame);
}

void UtilityBelt::OnStart() {
    ItemInventory* inventory = AccountItems();
    if (!inventory) return;
    inventoryEvents += inventory->OnEquip.Subscribe([this](const GameItem& item) { OnEquip(item); });
    inventoryEvents += inventory->OnUneqip.Subscribe([this](const GameItem& item) { OnUnequip(item); });
    inventoryEvents += inventory->OnSlotIncrease.Subscribe([this] { OnSlotIncrease(); });
}

void UtilityBelt::OnDestroy() {
    inventoryEvents.Clear();
}

void UtilityBelt::SetInfo(engine::Ref<engine::Component> panel) {
    beltPanel = std::move(panel);
    equipedItemViews.clear();
    closedItemViews.clear();
    const ItemInventory* inventory = AccountItems();
    const int unlocked = inventory ? inventory->UnlockedSlots : 0;
    // A belt in a run has cells for unlocked slots only; elsewhere the row also has a locked cell
    // for each remaining slot up to the maximum.
    const int places = inGame ? unlocked : ItemInventory::MAX_BELT_SLOTS;
    // The row's cells follow from its size; its layout destroys the cells of the last one with
    // their views.
    engine::RebuildLayout();
    simpleRow->Init(places, places, 0.9f);
    laidOut = true;
    int place = 0;
    if (inventory) {
        for (const auto& item : inventory->EquipedItems()) {
            // An item that takes three slots gets two EquipedMax cells and then one EquipedMin, so
            // 7 with a slot size of 3 reads 3, 3, 1. The bound on place stops the row from
            // overflowing if the items need more slots than there are places.
            const int slots = inventory->SlotsInUse(*item);
            for (int slot = 0; slot < slots && place < places; ++slot)
                MakeCell(place++, item,
                         slot + 1 < slots ? ItemViewType::EquipedMax : ItemViewType::EquipedMin);
        }
    }
    while (place < std::min(unlocked, places))
        MakeCell(place++, EmptyItem(), ItemViewType::EquipedMin);
    if (!inGame)
        while (place < ItemInventory::MAX_BELT_SLOTS)
            MakeCell(place++, nullptr, ItemViewType::EquipedMin);
}

void UtilityBelt::MakeCell(int place, const ItemIndex::Item& item, ItemViewType type) {
    auto node = engine::Instantiate(*itemViewTemplate, GetNode());
    node->SetActive(true);
    engine::Ref<engine::Component> cell;
    // The first component that implements IEquipedItemView is used, so the same belt works with
    // different cell templates. A template with none is an error, since the cell could not be
    // filled.
    for (const auto& component : node->GetComponents<engine::Component>())
        if (View(component)) {
            cell = component;
            break;
        }
    if (!cell) throw engine::Error("a belt cell's template has no belt cell view");
    View(cell)->SetInfo(item, type);
    // Empty unlocked cells go into equipedItemViews too, because OnEquip looks for its free cell
    // there. Locked cells are numbered from 1 and kept in row order, which OnSlotIncrease depends
    // on.
    if (item) {
        equipedItemViews.push_back(cell);
    } else if (auto locked = node->GetComponent<EquipedItemView>()) {
        locked->SetSlotIndex(place + 1);
        closedItemViews.push_back(locked);
    }
    simpleRow->SetCellContent(place, node->GetComponent<engine::RectTransform>());
}

IEquipedItemView* UtilityBelt::View(const engine::Ref<engine::Component>& cell) {
    return dynamic_cast<IEquipedItemView*>(cell.Get());
}

void UtilityBelt::OnEquip(const GameItem& changed) {
    if (!laidOut || IsDestroying()) return;
    const ItemInventory* inventory = AccountItems();
    if (!inventory) return;
    const int slots = inventory->SlotsInUse(changed);
    IEquipedItemView* freeCell = nullptr;
    ItemIndex::Item item;
    int showing = 0;
    for (const auto& ref : equipedItemViews) {
        IEquipedItemView* cell = View(ref);
        if (!cell) continue;
        const auto shown = cell->GetItem();
        // Remembers the first unlocked cell with nothing in it, so a new item fills the row from
        // the front.
        if (!freeCell && shown && !IsRealItem(shown)) freeCell = cell;
        if (Same(shown, changed)) {
            item = shown;
            if (showing < slots) cell->SetInfo(shown, ItemViewType::EquipedMax);
            ++showing;
        }
    }
    // No cell shows this item yet, so its index entry is looked up by id.
    if (!item) item = ItemInventory::Known(changed.id);
    // A free cell is taken only when the item needs more slots than it has cells. Going from 3 to
    // 4 with a slot size of 3 and two slots in use, the new cell gets the remainder, 1.
    if (freeCell && showing < slots && item) freeCell->SetInfo(item, ItemViewType::EquipedMin);
    // Raised after the cells are updated, so listeners find the belt already redrawn.
    ItemEquipped.Raise(changed);
}

void UtilityBelt::OnUnequip(const GameItem& changed) {
    if (!laidOut || IsDestroying()) return;
    const ItemInventory* inventory = AccountItems();
    if (!inventory) return;
    const int slots = inventory->SlotsInUse(changed);
    int counted = 0;
    for (const auto& ref : equipedItemViews) {
        IEquipedItemView* cell = View(ref);
        if (!cell) continue;
        const auto shown = cell->GetItem();
        if (!Same(shown, changed)) continue;
        ++counted;
        // The cell at the new slot count becomes the remainder cell, those after it are emptied,
        // and those before it stay full. Going from 4 to 3 with a slot size of 3 leaves one slot:
        // the first cell shows 3 and the second is cleared. With no slots left, each cell of the
        // item is cleared.
        if (counted == slots)
            cell->SetInfo(shown, ItemViewType::EquipedMin);
        else if (counted > slots)
            cell->SetInfo(EmptyItem(), ItemViewType::EquipedMin);
    }
}

void UtilityBelt::OnSlotIncrease() {
    if (closedItemViews.empty() || IsDestroying()) return;
    // The front entry is the locked cell nearest the start of the row, so slots open in order. It
    // becomes an empty cell and joins the list that OnEquip searches.
    auto first = closedItemViews.front();
    closedItemViews.erase(closedItemViews.begin());
    if (!first) return;
    first->SetInfo(EmptyItem(), ItemViewType::EquipedMin);
    equipedItemViews.push_back(first);
}

// Compares the sum of the cells' amounts with the inventory for each equipped item. Cells of 3, 3
// and 1 agree with 7 equipped; a different sum means the row is out of step and should be laid out
// again.
bool UtilityBelt::ShouldUpdate() const {
    const ItemInventory* inventory = AccountItems();
    if (!inventory) return false;
    for (const auto& item : inventory->EquipedItems()) {
        int sum = 0;
        for (const auto& ref : equipedItemViews)
            if (IEquipedItemView* cell = View(ref); cell && Same(cell->GetItem(), *item))
                sum += cell->GetAmount();
        if (sum != inventory->EquipedItemAmount(*item)) return true;
    }
    return false;
}

// --- ItemsGrid ---

void ItemsGrid::Describe(engine::TypeInfo<ItemsGrid>& type) {
    type.Field("itemViewTemplate", &ItemsGrid::itemViewTemplate).Required();
    type.Field("simpleGrid", &ItemsGrid::simpleGrid).Required();
    type.Field("viewType", &ItemsGrid::viewType);
}

int ItemsGrid::GetMaxColumns(ItemView::ItemViewType type) {
    return type == ItemView::ItemViewType::Unequiped ? 4 : 3;
}

bool ItemsGrid::ShopGrid() const {
    return viewType == ItemView::ItemViewType::ShopTurret || viewType == ItemView::ItemViewType::ShopItem;
}

void ItemsGrid::OnStart() {
    ItemInventory* inventory = AccountItems();
    if (!inventory) return;
    inventoryEvents += inventory->OnEquip.Subscribe([this](const GameItem& item) {
        // An equip can use up a shown item, so the grid is rebuilt only if it shows that item. For
        // an unequip it is the reverse: a new item needs a new cell, while the view of one already
        // shown refreshes itself.
        if (!IsDestroying() && !ShopGrid() && itemsSet && Shows(item)) ShowUnequiped();
    });
    inventoryEvents += inventory->OnUneqip.Subscribe([this](const GameItem& item) {
        if (!IsDestroying() && !ShopGrid() && itemsSet && !Shows(item)) ShowUnequiped();
    });
}

void ItemsGrid::OnDestroy() {
    inventoryEvents.Clear();
}

bool ItemsGrid::Shows(const GameItem& item) const {
    return std::any_of(gameItems.begin(), gameItems.end(),
                       [&](const auto& shown) { return Same(shown, item); });
}

void ItemsGrid::ShowUnequiped() {
    const ItemInventory* inventory = AccountItems();
    gameItems = inventory ? inventory->UnequipedItems() : std::vector<ItemIndex::Item>{};
    // The closing null entry gives the grid one cell without an item, which UnequipedItemView
    // turns into its way to the shop.
    gameItems.push_back(nullptr);
    itemsSet = true;
    SetGrid();
}

// Only stores the list; Init draws it, and just for types without a list of their own, as the
// others replace it.
void ItemsGrid::SetGameItems(std::vector<ItemIndex::Item> items) {
    gameItems = std::move(items);
    itemsSet = true;
}

void ItemsGrid::Init(ItemView::ItemViewType type, ItemView::Callback newCallback) {
    callback = std::move(newCallback);
    viewType = type;
    const ItemInventory* inventory = AccountItems();
    // Decides whether a shop grid ends with a null entry, which ItemShopView shows as the next
    // belt slot. Without an inventory the entry is added as well.
    const bool roomForMore = !inventory || inventory->UnlockedSlots <= 4;
    const auto& index = DataManager::Instance().Items();
    switch (type) {
        case ItemView::ItemViewType::Unequiped:
            ShowUnequiped();
            return;
        case ItemView::ItemViewType::ShopTurret:
            gameItems = index.TurretsAndDrones(true);
            if (roomForMore) gameItems.push_back(nullptr);
            itemsSet = true;
            break;
        case ItemView::ItemViewType::ShopItem:
            gameItems = index.Consumeables(true);
            if (roomForMore) gameItems.push_back(nullptr);
            itemsSet = true;
            break;
        default:
            break;
    }
    SetGrid();
}

void ItemsGrid::SetGrid() {
    itemViews.clear();
    const int columns = GetMaxColumns(viewType);
    auto rect = Owner().GetComponent<engine::RectTransform>();
    const float width = rect ? rect->Rect().size.x : 0;
    // The last argument is a tenth of a column's width: 800 wide with 4 columns gives 20. Without
    // a rectangle it is 0.
    simpleGrid->Init(columns, static_cast<int>(gameItems.size()), width / static_cast<float>(columns) / 10);
    for (std::size_t k = 0; k < gameItems.size(); ++k) {
        auto node = engine::Instantiate(*itemViewTemplate, GetNode());
        node->SetActive(true);
        auto view = node->GetComponent<ItemView>();
        if (!view) throw engine::Error("an item grid's template has no item view");
        view->SetInfo(gameItems[k], viewType, callback);
        itemViews.push_back(view);
        simpleGrid->SetCellContent(static_cast<int>(k), node->GetComponent<engine::RectTransform>());
    }
}

// --- BeltPage ---

void BeltPage::Describe(engine::TypeInfo<BeltPage>& type) {
    type.Field("belt", &BeltPage::belt).Required();
    type.Field("grid", &BeltPage::grid).Required();
}

void BeltPage::BeforeActivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    // The cells follow from the page's size, which only a page in the scene has; the slide puts
    // it on the screen right after.
    Owner().SetActive(true);
    engine::RebuildLayout();
    belt->SetInfo({});
    // The grid reads its width during this call, so the page must already be active and laid out.
    grid->Init(ItemView::ItemViewType::Unequiped, {});
}

// --- GameItemView ---

void GameItemView::Describe(engine::TypeInfo<GameItemView>& type) {
    type.Field("itemIcon", &GameItemView::itemIcon).Required();
    type.Field("itemDescription", &GameItemView::itemDescription).Required();
    type.Field("itemName", &GameItemView::itemName).Required();
}

// With no item the view returns early and keeps what it showed before.
void GameItemView::pullData() {
    const auto& item = MyItem();
    if (!item) return;
    itemIcon->icon = item->icon;
    itemDescription->text = item->UIDescription();
    itemName->text = item->UIName();
}

}  // namespace game
