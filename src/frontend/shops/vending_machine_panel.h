#pragma once
#include "core/currency.h"
#include "engine/base/curve.h"
#include "engine/base/event.h"
#include "engine/scene/routine.h"
#include "levelgen/shops/world_shop.h"
#include "ui/dialogs/generic_dialog.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Node;
class RectTransform;
class Template;
class UiImage;
}  // namespace engine

namespace game {

class DynamicUI;
class GameItem;
class GemPackController;
class InGameItemShopView;
class ItemPanel;
class PowerupPanel;

/// The run's vending machine: a food, a potion and a turret or drone, one of them on special
/// offer. A tapped entry flies into the buy spot and the buy dialog opens; a purchase pays gems
/// (or an advertisement for an offer that asks one), puts the item into the belt and flies it into
/// the backpack. Leaving closes the overlay; the machine stays open for another visit.
class VendingMachinePanel : public ShopPicker<VendingMachineShop::Item> {
public:
    using VendingMachineData = game::VendingMachineData;
    static void Describe(engine::TypeInfo<VendingMachinePanel>& type);

    engine::Ref<InGameItemShopView> foodItemView, potionItemView, turretItemView;
    engine::Ref<InGameItemShopView> selectedItemView;
    std::vector<engine::Ref<GemPackController>> gemPacks;
    engine::Ref<engine::UiImage> bagPlaceholder;
    engine::Curve selectionCurve = engine::Curve::EaseInOut(0, 0, 1, 1);
    engine::Curve boughtItemCurve = engine::Curve::Linear(0, 1, 1, 0.3f);
    engine::Ref<engine::RectTransform> selectedItemTransform, boughtItemTransform;
    engine::Ref<DynamicUI> buyDialog;
    engine::Ref<InGameItemShopView> dialogItemView;
    std::shared_ptr<engine::Template> buySlotDialog, noSlotsDialog;
    engine::Ref<DynamicUI> notEnoughGemsDialog;

    bool adCost = false;
    std::shared_ptr<GameItem> discountedItem;
    engine::Ref<ItemPanel> itemPanel;
    std::optional<MoneyAmount> itemPrice;
    engine::Ref<InGameItemShopView> lastClickedItem;
    engine::Ref<WorldShop<VendingMachineData>> myShop;
    engine::Ref<PowerupPanel> PowerPanel;
    bool PowerPanelIsVisible = false;
    RunHandle session;

    bool Show(PlaySession& run, WorldShop<VendingMachineData>& shop) override;
    void OnItemClick(InGameItemShopView& entry);
    void OnBuy();
    void OnCancel();
    void OnLeave();
    void OnGemPack();
    void OnProductPurchased(const std::string& productId, bool success);
    void OnNoGems(DialogResult result);
    /// While an advertisement for the offer is on.
    bool AdPending() const { return adPending; }

protected:
    void InternalDestroy() override;

private:
    void PrepareItems(PlaySession& run);
    void Fill(InGameItemShopView& entry, const std::shared_ptr<GameItem>& item, PlaySession& run, bool badge);
    void Grant(PlaySession& run, const GameItem& item, bool viaAd);
    engine::Routine SelectionAnimation();
    engine::Routine BoughtAnimation(float pause);

    engine::Subscription purchases;
    bool adPending = false;
};

}  // namespace game
