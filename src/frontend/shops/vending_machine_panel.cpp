/*
 * Runs an in-run shop that offers up to one food, one potion and one turret or drone, each paid in
 * the wallet's currency or, for a single discounted item, by a rewarded advertisement. Show binds
 * the panel to a run and its shop, then fills the entries. A tap sends a copy of the entry flying
 * to the buy spot and opens the buy dialog, and OnBuy checks room and payment before Grant hands
 * the item over. `lastClickedItem` and `itemPrice` carry the choice between these steps, while
 * `picked` and `adPending` lock them. A purchase leaves the panel open for the remaining entries;
 * only OnLeave closes it and sends the visit's report.
 */
#include "frontend/shops/vending_machine_panel.h"

#include "account/account.h"
#include "account/inventories/item_inventory.h"
#include "account/inventories/item_purchases.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/data/data_manager.h"
#include "core/data/items.h"
#include "core/data/shop_indices.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_manager.h"
#include "flow/session/game_shop_tracker.h"
#include "flow/session/play_session.h"
#include "presentation/hud/powerup_panel.h"
#include "services/ad_manager.h"
#include "services/analytics.h"
#include "services/iap_manager.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dynamic_ui.h"
#include "ui/items/item_panel.h"
#include "ui/items/item_shop_views.h"
#include "ui/money/flying_coins.h"
#include "ui/shop/pack_entries.h"
#include "ui/widgets/ui_sounds.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>

namespace game {

namespace {

// Durations in seconds, counted with unscaled time, so the animations also run while game time is
// slowed or held.
constexpr float FlightTime = 0.75f;
constexpr float BounceTime = 0.35f;
constexpr float BoughtTime = 0.5f;
// Radians about the z axis, roughly 22 degrees.
constexpr float SpotTilt = 0.3868697f;

// A missing transform reads as the origin, so the animations still have an end point.
glm::vec2 At(const engine::Ref<engine::RectTransform>& rect) {
    return rect ? rect->anchoredPosition : glm::vec2(0);
}

engine::Ref<engine::RectTransform> RectOf(const engine::Component& component) {
    return component.GetNode()->GetComponent<engine::RectTransform>();
}

glm::quat SpotRotation() {
    return glm::angleAxis(SpotTilt, glm::vec3(0, 0, 1));
}

}  // namespace

// Most fields marked Required are used later without a null test. A field that content may leave
// out, such as `bagPlaceholder`, needs a test wherever it is used.
void VendingMachinePanel::Describe(engine::TypeInfo<VendingMachinePanel>& type) {
    type.Field("foodItemView", &VendingMachinePanel::foodItemView).Required();
    type.Field("potionItemView", &VendingMachinePanel::potionItemView).Required();
    type.Field("turretItemView", &VendingMachinePanel::turretItemView).Required();
    type.Field("selectedItemView", &VendingMachinePanel::selectedItemView).Required();
    type.Field("gemPacks", &VendingMachinePanel::gemPacks);
    type.Field("bagPlaceholder", &VendingMachinePanel::bagPlaceholder);
    type.Field("selectionCurve", &VendingMachinePanel::selectionCurve);
    type.Field("boughtItemCurve", &VendingMachinePanel::boughtItemCurve);
    type.Field("selectedItemTransform", &VendingMachinePanel::selectedItemTransform).Required();
    type.Field("boughtItemTransform", &VendingMachinePanel::boughtItemTransform).Required();
    type.Field("buyDialog", &VendingMachinePanel::buyDialog).Required();
    type.Field("dialogItemView", &VendingMachinePanel::dialogItemView).Required();
    type.Field("buySlotDialog", &VendingMachinePanel::buySlotDialog).Required();
    type.Field("noSlotsDialog", &VendingMachinePanel::noSlotsDialog).Required();
    type.Field("notEnoughGemsDialog", &VendingMachinePanel::notEnoughGemsDialog).Required();
    type.Handler("OnBuy", &VendingMachinePanel::OnBuy);
    type.Handler("OnCancel", &VendingMachinePanel::OnCancel);
    type.Handler("OnLeave", &VendingMachinePanel::OnLeave);
    type.Handler("OnGemPack", &VendingMachinePanel::OnGemPack);
}

bool VendingMachinePanel::Show(PlaySession& run, WorldShop<VendingMachineData>& shop) {
    // Leaves before any state changes when the shop has nothing for this run. PrepareItems
    // dereferences the same lookup and relies on this test.
    if (!shop.GetItemFor(run)) return false;
    session = CurrentRun::Handle(run, this);
    myShop = engine::Ref<WorldShop<VendingMachineData>>(&shop);
    itemPrice = MoneyAmount(0, Currency::Gem());
    lastClickedItem = {};
    adPending = false;
    picked = false;
    if (shop.ShopTracker && Manager()) shop.ShopTracker->ShopVisited(*Manager());
    PrepareItems(run);
    const auto& packs = DataManager::Instance().GemPacks().gemPacks;
    // The shorter list sets the limit: with three views and five packs, the first three packs are
    // shown.
    for (std::size_t i = 0; i < std::min(gemPacks.size(), packs.size()); ++i)
        if (gemPacks[i]) gemPacks[i]->SetGemPack(packs[i]);

    const engine::Ref<VendingMachinePanel> self(this);
    // The old subscription is dropped first, so reopening the panel does not leave an earlier one
    // behind when there is no store.
    purchases = {};
    if (auto* store = IAPManager::Instance())
        purchases = store->OnProductPurchased.Subscribe([self](const std::string& id, bool success) {
            if (self) self->OnProductPurchased(id, success);
        });
    if (IUIElement* ui = UI()) ui->Show(false);
    buyDialog->Hide(0.0f);
    notEnoughGemsDialog->Hide(0.0f);
    selectedItemView->GetNode()->SetActive(false);

    if (GMgr) {
        itemPanel = GMgr->GetGameComponent<ItemPanel>();
        PowerPanel = GMgr->GetGameComponent<PowerupPanel>();
    }
    // Remembers whether the powerup panel was hidden here, so that OnLeave brings it back only if
    // it was visible before.
    PowerPanelIsVisible = false;
    if (PowerPanel)
        if (IUIElement* panel = PowerPanel->UI(); panel && panel->IsVisible()) {
            PowerPanelIsVisible = true;
            panel->Hide(false);
        }
    // Paired with SignalForShopEnd in OnLeave.
    if (itemPanel) itemPanel->SignalForShop();
    return true;
}

// Takes the first prepared item of each kind and ignores later ones; a kind with no item has its
// entry switched off. `myShop` must already be set.
void VendingMachinePanel::PrepareItems(PlaySession& run) {
    const VendingMachineData& data = *myShop->GetItemFor(run);
    std::shared_ptr<GameItem> food, potion, turret;
    for (const auto& item : data.PreparedItems) {
        if (!item) continue;
        if (!food && item->type == ItemType::FOOD) food = item;
        if (!potion && item->type == ItemType::POTION) potion = item;
        if (!turret && item->TurretOrDrone()) turret = item;
    }
    adCost = data.AdOffer;
    // Index 0 means the food, 1 the potion and any other value the turret. If that kind is missing
    // the result is null, so with index 1 and no potion no item is discounted and OnBuy never
    // takes the advertisement path. It has to be set before the loop, because Fill compares
    // against it.
    discountedItem = data.OfferIndex == 0 ? food : data.OfferIndex == 1 ? potion : turret;
    std::vector<std::string> offered;
    for (const auto& [entry, item] :
         {std::pair{foodItemView, food}, {potionItemView, potion}, {turretItemView, turret}}) {
        entry->GetNode()->SetActive(static_cast<bool>(item));
        if (!item) continue;
        Fill(*entry, item, run, true);
        offered.push_back(item->id);
    }
    if (myShop->ShopTracker) myShop->ShopTracker->SetItems(offered);
}

// Shared by the three entries, the dialog's view and the flying copy. The discount is decided by
// pointer identity, not by id, so the views must be given the very object kept in
// `discountedItem`.
void VendingMachinePanel::Fill(InGameItemShopView& entry, const std::shared_ptr<GameItem>& item,
                               PlaySession& run, bool badge) {
    const engine::Ref<VendingMachinePanel> self(this);
    const bool discounted = item && item == discountedItem;
    // The tap handler is attached to the dialog's view and the flying copy too; OnItemClick turns
    // those two away.
    entry.SetInfo(item, ItemView::ItemViewType::InGameShopItem, run, discounted, badge && adCost,
                  [self](ItemView& tapped) {
                      if (!self) return;
                      if (auto* shopEntry = dynamic_cast<InGameItemShopView*>(&tapped))
                          self->OnItemClick(*shopEntry);
                  });
}

void VendingMachinePanel::OnItemClick(InGameItemShopView& entry) {
    PlaySession* run = session.Get();
    if (picked || adPending || !run || !entry.Item || &entry == selectedItemView.Get() ||
        &entry == dialogItemView.Get())
        return;
    // Ends a flight still under way, which would otherwise go on moving the shared copy and open
    // the dialog for the earlier choice. The entry chosen before then comes back into view.
    StopAllRoutines();
    if (lastClickedItem) lastClickedItem->Show();
    buyDialog->Hide();

    Fill(*dialogItemView, entry.Item, *run, true);
    lastClickedItem = engine::Ref<InGameItemShopView>(&entry);
    entry.Hide();
    Fill(*selectedItemView, entry.Item, *run, false);
    if (entry.background && selectedItemView->background)
        selectedItemView->background->icon = entry.background->icon;
    // Anchored positions are carried over unconverted, so the copy and the entries need matching
    // anchors and parent space.
    if (auto copy = RectOf(*selectedItemView)) copy->anchoredPosition = At(RectOf(entry));
    selectedItemView->GetNode()->SetLocalRotation(glm::quat(1, 0, 0, 0));
    selectedItemView->GetNode()->SetActive(true);
    // Read from the dialog's view after it is filled, so the amount OnBuy checks and Grant removes
    // is the one belonging to the item on offer there.
    itemPrice = dialogItemView->Price();
    StartRoutine(SelectionAnimation());
}

// Flies the copy from the tapped entry to the buy spot, opens the dialog on arrival, then plays a
// squash. The panel and the copy may vanish during a wait, so both are tested after each one,
// before `node` is touched again.
engine::Routine VendingMachinePanel::SelectionAnimation() {
    const engine::Ref<VendingMachinePanel> self(this);
    const auto copy = RectOf(*selectedItemView);
    if (!copy || !lastClickedItem) co_return;
    const glm::vec2 from = At(RectOf(*lastClickedItem));
    const glm::vec2 spot = At(selectedItemTransform);
    const glm::quat spotRotation = SpotRotation();
    engine::Node& node = *selectedItemView->GetNode();
    for (float elapsed = 0; elapsed <= FlightTime; elapsed += engine::Time::UnscaledDelta()) {
        const float t = std::clamp(elapsed / FlightTime, 0.0f, 1.0f);
        // x moves evenly while y follows the curve. From (0, 100) to (200, 20), at t = 0.5 with a
        // curve value of 0.8, the copy is at (100, 36).
        copy->anchoredPosition = {from.x + (spot.x - from.x) * t,
                                  from.y - (from.y - spot.y) * selectionCurve.Evaluate(t)};
        node.SetLocalRotation(glm::slerp(glm::quat(1, 0, 0, 0), spotRotation, t));
        // Fades out faster than the flight: fully transparent at t = 2/3, half a second in.
        if (bagPlaceholder) bagPlaceholder->color = glm::vec4(1, 1, 1, 1 - std::min(1.0f, 1.5f * t));
        co_await engine::NextFrame();
        if (!self || !copy) co_return;
    }
    // The last frame of the loop can fall short of t = 1, so the end pose is set outright.
    copy->anchoredPosition = spot;
    node.SetLocalRotation(spotRotation);
    buyDialog->Show();
    const glm::vec2 end = spot - glm::vec2(0, 10);
    for (float elapsed = 0; elapsed <= BounceTime; elapsed += engine::Time::UnscaledDelta()) {
        // Half a sine wave: 0 at the start, 1 at 0.175 s and 0 again at 0.35 s. At the peak the
        // copy is 1.15 wide and 0.8 high, tipped 80 degrees about x and moved 10 units along
        // negative y.
        const float s = std::clamp(std::sin(glm::pi<float>() * elapsed / BounceTime), 0.0f, 1.0f);
        node.SetLocalScale({1 + 0.15f * s, 1 - 0.2f * s, 1});
        node.SetLocalRotation(glm::angleAxis(glm::radians(-80 * s), glm::vec3(1, 0, 0)) * spotRotation);
        copy->anchoredPosition = spot + (end - spot) * s;
        co_await engine::NextFrame();
        if (!self || !copy) co_return;
    }
    node.SetLocalScale(glm::vec3(1));
    node.SetLocalRotation(spotRotation);
    copy->anchoredPosition = spot;
}

// The tests run in order: a slot for the item, room in its stock, then payment. A press while an
// advertisement is on or after leaving is dropped silently; a missing choice, run or account plays
// the error sound.
void VendingMachinePanel::OnBuy() {
    UISounds::PlayClick();
    PlaySession* run = session.Get();
    if (picked || adPending) return;
    if (!run || !lastClickedItem || !lastClickedItem->Item || !itemPrice || !run->Account ||
        !run->Account->ItemInventory || !run->Account->Wallet) {
        UISounds::PlayError();
        return;
    }
    UserAccount& account = *run->Account;
    ItemInventory& inventory = *account.ItemInventory;
    const std::shared_ptr<GameItem> item = lastClickedItem->Item;
    // A full belt alone does not stop the sale: it goes on if the inventory can still equip this
    // item. Otherwise the choice is undone, and a new slot is offered if the inventory can grow.
    if (!inventory.AreThereFreeSlots() && !inventory.CanEquipNotYetOwnedItem(*item, 1)) {
        OnCancel();
        const engine::Ref<VendingMachinePanel> self(this);
        if (inventory.CanAddMoreSlots())
            DialogManager::ShowDialog(
                *buySlotDialog, "", "", false, true, {},
                [self](DialogResult result, const DialogValue&, const DialogValue&) {
                    if (self) self->OnNoGems(result);
                },
                true);
        else
            DialogManager::ShowDialog(*noSlotsDialog, "", "", false, {}, {}, {}, true);
        return;
    }
    // A stock already at its most units takes no more: nothing is paid, nor an advertisement shown.
    if (!inventory.CanFitItem(*item, 1)) {
        UISounds::PlayError();
        return;
    }
    // Comes before the wallet test, so the discounted item needs no gems when the offer is an
    // advertisement.
    if (adCost && item == discountedItem) {
        // Set before the call, so that an answer arriving at once still finds the flag to clear.
        // Until then taps on entries, buying and leaving are ignored.
        adPending = true;
        const engine::Ref<VendingMachinePanel> self(this);
        AdManager::Instance().ShowRewardedAd(
            [self, item](AdShowResult result) {
                if (!self) return;
                // Cleared before the result is judged, so a failed advertisement does not leave
                // the panel locked. The run is looked up again because it may have ended in the
                // meantime.
                self->adPending = false;
                PlaySession* live = self->session.Get();
                if (result != AdShowResult::Completed || !live || self->picked) {
                    UISounds::PlayError();
                    return;
                }
                self->Grant(*live, *item, true);
            },
            "Vending_machine");
        return;
    }
    if (!account.Wallet->HasAmount(*itemPrice)) {
        OnCancel();
        notEnoughGemsDialog->Show();
        UISounds::PlayError();
        return;
    }
    Grant(*run, *item, false);
}

// Callers have already checked the account, room and payment. `item` must be held by the caller,
// since the selection is cleared in here.
void VendingMachinePanel::Grant(PlaySession& run, const GameItem& item, bool viaAd) {
    UserAccount& account = *run.Account;
    account.ItemInventory->AddItem(item, 1);
    account.ItemInventory->EquipItem(item, true, 1);
    account.Counters().IncrementIntCounter(ItemPurchaseCounter(item), 1);
    // Comes before the save, so the item, the counter and the payment are stored together.
    if (!viaAd) account.Wallet->RemoveAmount(*itemPrice, "buy_belt_item_vm");
    Account::SaveMyAccount();
    // The sold entry is switched off rather than shown again, as OnCancel would do.
    if (lastClickedItem) lastClickedItem->GetNode()->SetActive(false);
    if (myShop && myShop->ShopTracker) myShop->ShopTracker->PurchasedItem(viaAd, !viaAd, false, item.id);
    buyDialog->Hide();
    // With no selection left, another press on buy ends at OnBuy's first checks instead of paying
    // twice.
    lastClickedItem = {};
    StopAllRoutines();
    // After an advertisement the animation waits half a second; a paid purchase starts it without
    // waiting a frame.
    StartRoutine(BoughtAnimation(viaAd ? 0.5f : 0.0f));
}

// Moves the copy from the buy spot to the bag, scaled by `boughtItemCurve`, and signals the pickup
// once it gets there.
engine::Routine VendingMachinePanel::BoughtAnimation(float pause) {
    const engine::Ref<VendingMachinePanel> self(this);
    for (float waited = 0; waited < pause; waited += engine::Time::UnscaledDelta()) {
        co_await engine::NextFrame();
        if (!self) co_return;
    }
    engine::LogInfo("Bought Item Animation started.");
    const auto copy = RectOf(*selectedItemView);
    if (!copy) co_return;
    const glm::vec2 spot = At(selectedItemTransform);
    const glm::vec2 bag = At(boughtItemTransform);
    engine::Node& node = *selectedItemView->GetNode();
    for (float elapsed = 0; elapsed <= BoughtTime; elapsed += engine::Time::UnscaledDelta()) {
        const float t = std::clamp(elapsed / BoughtTime, 0.0f, 1.0f);
        copy->anchoredPosition = spot + (bag - spot) * t;
        node.SetLocalRotation(glm::slerp(glm::quat(1, 0, 0, 0), SpotRotation(), t));
        node.SetLocalScale(glm::vec3(boughtItemCurve.Evaluate(t)));
        co_await engine::NextFrame();
        if (!self || !copy) co_return;
    }
    if (itemPanel) itemPanel->SignalPickup(true);
    node.SetActive(false);
    if (bagPlaceholder) bagPlaceholder->color = glm::vec4(1);
    // The same copy serves the next choice, so its scale is put back.
    node.SetLocalScale(glm::vec3(1));
}

// Undoes the current choice, both as the content's handler and for OnBuy and OnGemPack. It also
// works with nothing chosen, and stops a bought item's animation if one is playing.
void VendingMachinePanel::OnCancel() {
    buyDialog->Hide();
    if (lastClickedItem) lastClickedItem->Show();
    lastClickedItem = {};
    StopAllRoutines();
    selectedItemView->GetNode()->SetActive(false);
    if (bagPlaceholder) bagPlaceholder->color = glm::vec4(1);
}

// Answers the slot dialog: No leads on to the gem dialog, and other results do nothing here.
void VendingMachinePanel::OnNoGems(DialogResult result) {
    if (result == DialogResult::No) notEnoughGemsDialog->Show();
}

void VendingMachinePanel::OnGemPack() {
    UISounds::PlayClick();
    OnCancel();
    notEnoughGemsDialog->Hide();
}

// Launches gems from the view whose pack matches the product. The report goes out for failures and
// unmatched products as well.
void VendingMachinePanel::OnProductPurchased(const std::string& productId, bool success) {
    if (success)
        for (const auto& pack : gemPacks)
            if (pack && pack->PackId() == productId)
                CoinLauncher::LaunchGems(glm::vec3(RectOf(*pack)->WorldCenter(), 0),
                                         pack->packDescriptor.amount);
    AnalyticsManager::EV_IAP_GEMS(productId, 1, success);
}

void VendingMachinePanel::OnLeave() {
    if (picked || adPending) return;
    purchases = {};
    // Set before closing, so a second call returns early and a late advertisement answer grants
    // nothing.
    picked = true;
    StopAllRoutines();
    selectedItemView->GetNode()->SetActive(false);
    buyDialog->Hide();
    if (IUIElement* ui = UI()) ui->Hide(false);
    if (itemPanel) itemPanel->SignalForShopEnd();
    if (PowerPanelIsVisible && PowerPanel)
        if (IUIElement* panel = PowerPanel->UI()) panel->Show(false);
    PlaySession* run = session.Get();
    // The panel is already closed by now; a run that has ended only costs the report.
    if (!run || !myShop || !myShop->ShopTracker) return;
    const GameShopTracker& record = *myShop->ShopTracker;
    AnalyticsManager::EV_Kiosk(Manager().Get(), *run, "vending_machine", record.PurchasedItems, record.Items,
                               record.PurchasedViaAd, record.PurchasedViaDukats, record.ConvertedGemsToDukats,
                               record.Visited, record.PurchasedViaGems);
}

// Covers a panel destroyed without OnLeave, so the store does not keep its subscription.
void VendingMachinePanel::InternalDestroy() {
    purchases = {};
}

ENGINE_REGISTER(VendingMachinePanel, GameComponent);

}  // namespace game
