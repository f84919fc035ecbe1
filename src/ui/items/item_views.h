#pragma once
#include "core/data/items.h"
#include "engine/base/event.h"
#include "engine/scene/component.h"
#include "engine/scene/routine.h"
#include "ui/lists/scroll_list_container.h"
#include "ui/lists/scroll_list_item.h"
#include "ui/panels/panel_switcher.h"

#include <boost/describe/enum.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Button;
class Node;
class RectTransform;
class Template;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class ItemInventory;
class SimpleGrid;
class SimpleRow;

/// What a belt cell shows of an item that fills several slots: a full slot, or its last one.
enum class ItemViewType { EquipedMax, EquipedMin };
BOOST_DESCRIBE_ENUM(ItemViewType, EquipedMax, EquipedMin)

/// The units of an item that a belt cell shows: a full slot (the belt count up to the slot's
/// size) or the item's last slot (the rest, or a whole slot when none is left over). An item
/// whose slot has no size keeps all its units in one slot.
int BeltCellAmount(int equiped, int slotSize, ItemViewType type);

/// The theme's plate of a rarity; the unique items share the legendary plate.
std::string ItemPlateRole(ItemRarity rarity);

/// The account's item inventory, or none before the account is there.
ItemInventory* AccountItems();

/// One belt item with an amount, in a role that says which amount: in the belt, owned outside it,
/// or in a shop. An empty view (no item, or none of it where the role counts) shows its default
/// icon and name.
class ItemView : public engine::Component {
public:
    enum class ItemViewType { EquipedMax, EquipedMin, Unequiped, ShopTurret, ShopItem, InGameShopItem };
    BOOST_DESCRIBE_NESTED_ENUM(ItemViewType, EquipedMax, EquipedMin, Unequiped, ShopTurret, ShopItem,
                               InGameShopItem)
    using Callback = std::function<void(ItemView&)>;

    static void Describe(engine::TypeInfo<ItemView>& type);

    engine::Ref<engine::UiImage> image;
    engine::Ref<engine::UiText> labelAmount, labelName;
    /// The plate under the icon, in the theme's colour of the item's rarity (a sunken socket when
    /// the view is empty).
    engine::Ref<engine::UiImage> plate;
    std::string defaultIcon;
    std::string defaultNameLabel;
    Callback callback;

    ItemIndex::Item Item;
    int Amount = 0;
    ItemViewType ViewType = ItemViewType::EquipedMax;

    /// Follows the inventory's equips and unequips of the shown item; once.
    virtual void Init();
    virtual void SetInfo(ItemIndex::Item item, ItemViewType type, Callback callback);
    virtual void OnClick();
    void SetOnboarding() { onboarding = true; }
    bool Onboarding() const { return onboarding; }

    void OnEquip(const GameItem& item);
    void OnUneqip(const GameItem& item);

protected:
    void OnStart() override;
    void OnDestroy() override;
    /// The tooltip the tap opened, or none.
    engine::Ref<engine::Component> ShowTooltip();

private:
    void Refresh(const GameItem& changed);
    engine::Routine PointAtEquip(engine::Ref<engine::Button> equipButton);

    bool initialized = false;
    bool onboarding = false;
    engine::Subscriptions inventoryEvents;
};

/// A cell of the owned-items grid; without an item it turns into a cell that leads to more.
class UnequipedItemView : public ItemView {
public:
    static void Describe(engine::TypeInfo<UnequipedItemView>& type);

    engine::Ref<engine::Node> itemObject, buyMoreObject;

    void SetInfo(ItemIndex::Item item, ItemViewType type, Callback callback) override;
    void OnClick() override;
};

/// What a cell of the belt offers: the front end's cell and the run's backpack cell.
class IEquipedItemView {
public:
    virtual ~IEquipedItemView() = default;
    virtual ItemIndex::Item GetItem() const = 0;
    virtual int GetAmount() const = 0;
    virtual void SetInfo(ItemIndex::Item item, ItemViewType type) = 0;
    virtual void OnClick() = 0;
};

/// True for a real item: neither a locked slot (none) nor a free one (the index's empty item).
bool IsRealItem(const ItemIndex::Item& item);

/// A cell of the belt in the front end: an item's slot, a free slot (the empty item) or a locked
/// one (no item, a dark icon).
class EquipedItemView : public engine::Component, public IEquipedItemView {
public:
    static void Describe(engine::TypeInfo<EquipedItemView>& type);

    engine::Ref<engine::UiImage> image;
    engine::Ref<engine::UiText> labelAmount, labelName;
    std::string defaultIcon;
    engine::Ref<engine::Node> shadow;

    ItemIndex::Item GetItem() const override { return item; }
    int GetAmount() const override { return amount; }
    void SetInfo(ItemIndex::Item item, ItemViewType type) override;
    void OnClick() override;
    void SetSlotIndex(int index) { slotIndex = index; }
    int SlotIndex() const { return slotIndex; }
    ItemViewType ViewType = ItemViewType::EquipedMin;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    ItemIndex::Item item;
    int amount = 0;
    int slotIndex = 0;
    engine::Subscriptions inventoryEvents;
};

/// Shows an item in a belt cell the way both belts do: its icon and "amount/slot size" and its
/// name, the empty item with an invisible icon, a locked slot with the dark default icon.
struct BeltCellLook {
    glm::vec4 lockedColor{0, 0, 0, 0.375f};
    bool showSlotSize = true;
};
/// Fills a cell and answers the item it then holds (the empty item for an item with no units).
ItemIndex::Item ShowBeltCell(const ItemIndex::Item& item, int amount, const std::string& defaultIcon,
                             const engine::Ref<engine::UiImage>& image,
                             const engine::Ref<engine::UiText>& labelAmount,
                             const engine::Ref<engine::UiText>& labelName, const BeltCellLook& look);

/// The belt's row of cells, one a slot: each item's slots, then the free slots, then (outside a
/// run) the locked ones up to the belt's largest size. It follows the inventory's equips,
/// unequips and new slots.
class UtilityBelt : public engine::Component {
public:
    static void Describe(engine::TypeInfo<UtilityBelt>& type);

    std::shared_ptr<engine::Template> itemViewTemplate;
    engine::Ref<SimpleRow> simpleRow;
    bool inGame = false;
    /// The front end's belt screen that owns the belt; none in a run.
    engine::Ref<engine::Component> beltPanel;

    void SetInfo(engine::Ref<engine::Component> panel);
    bool ShouldUpdate() const;
    void OnEquip(const GameItem& item);
    void OnUnequip(const GameItem& item);
    void OnSlotIncrease();

    /// The cells of the unlocked slots, in slot order; each carries an `IEquipedItemView`.
    const std::vector<engine::Ref<engine::Component>>& EquipedCells() const { return equipedItemViews; }
    /// A cell's view, or nullptr once it is gone.
    static IEquipedItemView* View(const engine::Ref<engine::Component>& cell);
    const std::vector<engine::Ref<EquipedItemView>>& LockedCells() const { return closedItemViews; }
    /// Raised after a cell took an item the belt's owner should hear of.
    engine::Event<const GameItem&> ItemEquipped;

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void MakeCell(int place, const ItemIndex::Item& item, ItemViewType type);

    std::vector<engine::Ref<EquipedItemView>> closedItemViews;
    std::vector<engine::Ref<engine::Component>> equipedItemViews;
    bool laidOut = false;
    engine::Subscriptions inventoryEvents;
};

/// A grid of item views: the owned items outside the belt (and a cell for more), or the shop's
/// turrets and drones or its consumables.
class ItemsGrid : public engine::Component {
public:
    static void Describe(engine::TypeInfo<ItemsGrid>& type);

    std::shared_ptr<engine::Template> itemViewTemplate;
    engine::Ref<SimpleGrid> simpleGrid;
    ItemView::ItemViewType viewType = ItemView::ItemViewType::Unequiped;

    void Init(ItemView::ItemViewType type, ItemView::Callback callback);
    static int GetMaxColumns(ItemView::ItemViewType type);
    const std::vector<ItemIndex::Item>& GameItems() const { return gameItems; }
    void SetGameItems(std::vector<ItemIndex::Item> items);
    const std::vector<engine::Ref<ItemView>>& ItemViews() const { return itemViews; }

protected:
    void OnStart() override;
    void OnDestroy() override;

private:
    void SetGrid();
    bool Shows(const GameItem& item) const;
    void ShowUnequiped();
    bool ShopGrid() const;

    std::vector<ItemIndex::Item> gameItems;
    bool itemsSet = false;
    std::vector<engine::Ref<ItemView>> itemViews;
    ItemView::Callback callback;
    engine::Subscriptions inventoryEvents;
};

/// A page of a tab menu with the belt over the owned items beside it, both laid out afresh each
/// time the page comes in.
class BeltPage : public DefaultPanel {
public:
    static void Describe(engine::TypeInfo<BeltPage>& type);
    engine::Ref<UtilityBelt> belt;
    engine::Ref<ItemsGrid> grid;
    void BeforeActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) override;
};

/// An item of a scrolling list: its icon, name and description.
class GameItemView : public ScrollListItem<std::shared_ptr<GameItem>> {
public:
    static void Describe(engine::TypeInfo<GameItemView>& type);
    engine::Ref<engine::UiImage> itemIcon;
    engine::Ref<engine::UiText> itemDescription, itemName;

protected:
    void pullData() override;
};

/// Items in a scrolling list, one `GameItemView` each.
class GameItemList : public ScrollListContainer<std::shared_ptr<GameItem>> {
public:
    static void Describe(engine::TypeInfo<GameItemList>& type) { DescribeList(type); }
};

}  // namespace game
