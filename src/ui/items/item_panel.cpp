/*
 * Runs the item belt during a run: cells show and use equipped items, a list shows the effects
 * they caused, and the panel opens and closes the belt. A click on a cell activates its item, and
 * the first applied effect comes back through a callback into the list. The panel keeps whether
 * the belt is open in `OpenBelt` and whether it is only covered for now in `temporaryClosed`; its
 * update uses both to hide the belt under the perk picker and bring it back. Inventory events
 * refresh the belt or close it when it runs empty.
 */
#include "ui/items/item_panel.h"

#include "account/account.h"
#include "account/inventories/item_inventory.h"
#include "account/progress/counters.h"
#include "account/user_account.h"
#include "actors/core/actor.h"
#include "core/data/data_manager.h"
#include "core/localization/loc_man.h"
#include "effects/actor_effect.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_manager.h"
#include "player/player_controller.h"
#include "presentation/hud/main_hud.h"
#include "presentation/perk_picker.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dynamic_ui.h"
#include "ui/lists/simple_grid.h"
#include "ui/tooltips/tooltips.h"
#include "ui/widgets/ui_sounds.h"

namespace game {

ENGINE_REGISTER(InGameItemView, GameComponent);
ENGINE_REGISTER(EffectInUseView, engine::Component);
ENGINE_REGISTER(ItemInUseList, GameComponent);
ENGINE_REGISTER(ItemPanel, GameComponent);

namespace {

// Stands for a free cell; `SetInfo` is given it to clear a cell after a discard.
const ItemIndex::Item& EmptyItem() {
    return DataManager::Instance().Items().Empty();
}

}  // namespace

// --- InGameItemView ---

void InGameItemView::Describe(engine::TypeInfo<InGameItemView>& type) {
    type.Field("image", &InGameItemView::image).Required();
    type.Field("labelAmount", &InGameItemView::labelAmount);
    type.Field("labelName", &InGameItemView::labelName);
    type.Field("defaultIcon", &InGameItemView::defaultIcon);
    type.Field("selectionBorder", &InGameItemView::selectionBorder);
    type.Field("discardObject", &InGameItemView::discardObject);
    type.Field("itemsInUseList", &InGameItemView::itemsInUseList);
    type.Handler("OnClick", &InGameItemView::OnClick);
    type.Handler("OnDiscardSelectedItem", &InGameItemView::OnDiscardSelectedItem);
    type.Handler("Deselect", &InGameItemView::Deselect);
}

// The amount stays 0 for an empty item or without an inventory. What the cell keeps is the item
// `ShowBeltCell` returns, so later clicks and discards act on what is displayed.
void InGameItemView::SetInfo(ItemIndex::Item shown, ItemViewType type) {
    viewType = type;
    amount = 0;
    const ItemInventory* inventory = AccountItems();
    if (shown && inventory)
        amount = BeltCellAmount(inventory->EquipedItemAmount(*shown), shown->maxEquipedAmount, type);
    // The run's cells show the bare amount; a free slot is barely there.
    item = ShowBeltCell(shown, amount, defaultIcon, image, labelAmount, labelName,
                        BeltCellLook{glm::vec4(0, 0, 0, 0.1f), false});
    if (discardObject) discardObject->SetActive(IsRealItem(item));
}

void InGameItemView::OnClick() {
    if (!IsRealItem(item)) return;
    UISounds::PlayClick();
    // Held in a local because the use may refill this cell, and with it `item`, before `Activate`
    // returns.
    auto used = item;
    auto player = GMgr ? GMgr->PlayerCharacter() : engine::Ref<PlayerController>();
    // A weak hold instead of a bare `this`: the effects callback and the refresh below both check
    // that the view still exists.
    const engine::Ref<InGameItemView> self(this);
    // The use takes the unit out of the belt through the item's use event.
    used->Activate(player.Get(), [self](const GameItem::AppliedEffects& effects) {
        if (self) self->ActivationCallback(effects);
    });
    // The belt may have freed this cell while the unit left it: show what the cell holds now,
    // or a freed cell would take the item back and the belt would show units twice.
    if (self) SetInfo(item, viewType);
}

void InGameItemView::ActivationCallback(const std::vector<std::shared_ptr<ActorEffect>>& effects) {
    // Only the first effect gets a view, so an item with several effects appears once in the list.
    if (!effects.empty() && itemsInUseList) itemsInUseList->AddEffect(effects.front());
}

void InGameItemView::OnDiscardSelectedItem() {
    if (!IsRealItem(item)) return;
    const auto shown = item;
    // An amount of 3 gives the name followed by "x3", a blank line and the question for several
    // units; an amount of 1 takes the question for a single one.
    const std::string text = fmt::format(
        "{} x{}\n\n{}", shown->Loc().Name(), amount,
        LocMan::Get(amount > 1 ? "DLG_DISCARD_ITEMS_CONFIRM_MULTI" : "DLG_DISCARD_ITEMS_CONFIRM_SINGLE"));
    const engine::Ref<InGameItemView> self(this);
    DialogManager::ShowQuestion("", text, true, {}, std::any(shown),
                                [self, shown](DialogResult result, const DialogValue&, const DialogValue&) {
                                    // No and a plain close leave the belt as it is.
                                    if (result != DialogResult::Yes) return;
                                    // Looked up when the answer comes, not when the question is
                                    // asked. The discard goes ahead even if this view is gone by
                                    // then; only clearing the cell needs the view.
                                    if (ItemInventory* inventory = AccountItems())
                                        inventory->DiscardBeltItem(*shown);
                                    if (self) self->SetInfo(EmptyItem(), ItemViewType::EquipedMin);
                                });
}

void InGameItemView::Deselect() {
    selected = false;
    if (selectionBorder) selectionBorder->SetActive(false);
}

// --- EffectInUseView ---

void EffectInUseView::Describe(engine::TypeInfo<EffectInUseView>& type) {
    type.Field("timer", &EffectInUseView::timer).Required();
    type.Field("itemImage", &EffectInUseView::itemImage).Required();
    type.Field("itemAmount", &EffectInUseView::itemAmount).Required();
    type.Field("negativeEffectColor", &EffectInUseView::negativeEffectColor);
    type.Field("positiveEffectColor", &EffectInUseView::positiveEffectColor);
}

// Starts with a full timer, which an untimed effect keeps. A null effect leaves the icon empty,
// and `OnUpdate` then does nothing.
void EffectInUseView::SetData(std::shared_ptr<ActorEffect> shown, bool positive, int count) {
    effect = std::move(shown);
    amount = count;
    itemImage->icon = effect ? effect->Icon : std::string();
    timer->fillAmount = 1;
    timer->color = positive ? positiveEffectColor : negativeEffectColor;
    RefreshCount();
}

// Going from 1 to 2 brings up the label with "x2"; a single use shows no number.
void EffectInUseView::IncreaseAmount(int value) {
    amount += value;
    RefreshCount();
}

void EffectInUseView::RefreshCount() {
    // Once shown, the count stays.
    if (amount <= 1) return;
    itemAmount->text = fmt::format("x{}", amount);
    itemAmount->Owner().SetActive(true);
}

void EffectInUseView::OnUpdate() {
    if (!effect || !effect->IsTimed()) return;
    if (effect->TimeRemaining > 0) {
        // With 3 s left of 12 the timer is filled to 0.25.
        timer->fillAmount = effect->TimeRemaining / effect->Duration;
    } else {
        // The expired view is switched off but stays in the list that made it.
        Owner().SetActive(false);
    }
}

// --- ItemInUseList ---

void ItemInUseList::Describe(engine::TypeInfo<ItemInUseList>& type) {
    type.Field("viewTemplate", &ItemInUseList::viewTemplate).Required();
    type.Field("container", &ItemInUseList::container).Required();
}

// Timed effects each get a view of their own, because each runs down its own timer. Untimed ones
// with the same tag share a view: the second use raises its count to 2 instead of adding a row.
void ItemInUseList::AddEffect(const std::shared_ptr<ActorEffect>& effect) {
    if (!effect) return;
    engine::Ref<EffectInUseView> same;
    for (const auto& view : itemsInUse)
        if (view && view->MyItem() && view->MyItem()->Tag == effect->Tag) {
            same = view;
            break;
        }
    if (effect->IsTimed() || !same) {
        auto node = engine::Instantiate(*viewTemplate, container);
        auto view = node->GetComponent<EffectInUseView>();
        if (!view) return;
        view->SetData(effect, true, 1);
        itemsInUse.push_back(view);
        // Switched on only after it has its data.
        node->SetActive(true);
        return;
    }
    same->IncreaseAmount(1);
}

// --- ItemPanel ---

void ItemPanel::Describe(engine::TypeInfo<ItemPanel>& type) {
    type.Field("itemUI", &ItemPanel::itemUI).Required();
    type.Field("belt", &ItemPanel::belt).Required();
    type.Field("mainButtonUI", &ItemPanel::mainButtonUI).Required();
    type.Field("infoButtonUI", &ItemPanel::infoButtonUI).Required();
    type.Field("infoDialog", &ItemPanel::infoDialog).Required();
    type.Field("bagpackAnimator", &ItemPanel::bagpackAnimator);
    type.Field("mainGlow", &ItemPanel::mainGlow).Required();
    type.Field("signalGlow", &ItemPanel::signalGlow).Required();
    type.Field("flashAlphaCurve", &ItemPanel::flashAlphaCurve);
    type.Field("OpenFlashFx", &ItemPanel::OpenFlashFx).Required();
    type.Field("inventoryOpen", &ItemPanel::inventoryOpen);
    type.Field("inventoryClose", &ItemPanel::inventoryClose);
    type.Field("inventoryFull", &ItemPanel::inventoryFull);
    type.Handler("OnClick", &ItemPanel::OnClick);
    type.Handler("OnInfo", &ItemPanel::OnInfo);
    type.Handler("QuickHideInventory", &ItemPanel::QuickHideInventory);
}

// Sets up the belt and the backpack button. It may run more than once: the display is set again
// each time, while `eventsRegistered` keeps the inventory handlers from being subscribed twice.
void ItemPanel::InternalAwake() {
    belt->SetInfo({});
    if (GMgr) {
        levelUpNotification = GMgr->GetGameComponent<LevelUpNotification>();
        perkPicker = GMgr->GetGameComponent<PerkPicker>();
    }
    LastOpenedTime = LastClosedTime = -1;
    // Items carried in from the home base can be used from the start; otherwise the backpack
    // comes with the first pickup.
    if (AnythingEquiped())
        mainButtonUI->Show(true);
    else
        mainButtonUI->Hide(true);
    if (eventsRegistered) return;
    eventsRegistered = true;
    if (ItemInventory* inventory = AccountItems()) {
        inventoryEvents +=
            inventory->OnRemove.Subscribe([this](const GameItem& item) { OnItemRemoved(item); });
        inventoryEvents += inventory->OnSlotIncrease.Subscribe([this] { OnSlotIncrease(); });
    }
}

// Using or discarding the last equipped item closes an open belt; a closed one needs nothing.
void ItemPanel::OnItemRemoved(const GameItem&) {
    if (OpenBelt && !AnythingEquiped()) HideInventory();
}

void ItemPanel::OnSlotIncrease() {
    belt->SetInfo({});
}

void ItemPanel::InternalDestroy() {
    // The handlers capture `this`, so the subscriptions must end with the panel.
    inventoryEvents.Clear();
}

bool ItemPanel::AnythingEquiped() const {
    const ItemInventory* inventory = AccountItems();
    return inventory && !inventory->EquipedItems().empty();
}

bool ItemPanel::PickerVisible() {
    // The pickers may come into the scene after the belt.
    if (!perkPicker && GMgr) perkPicker = GMgr->GetGameComponent<PerkPicker>();
    const IUIElement* ui = perkPicker ? perkPicker->UI() : nullptr;
    return ui && ui->IsVisible();
}

// Looks the notification up again while it is missing, as the picker is; without one the answer is
// false.
bool ItemPanel::LevelUpVisible() {
    if (!levelUpNotification && GMgr) levelUpNotification = GMgr->GetGameComponent<LevelUpNotification>();
    const IUIElement* ui = levelUpNotification ? levelUpNotification->UI() : nullptr;
    return ui && ui->IsVisible();
}

float ItemPanel::StageTime() const {
    return GMgr ? GMgr->StageTime() : 0;
}

void ItemPanel::SetAnimatorBool(const char* name, bool value) {
    if (bagpackAnimator) bagpackAnimator->SetBool(name, value);
}

// Opens the belt with a slide and a sound when the panel is active, or at once and silently when
// it is not. `OpenBelt` has to be set before the slide starts, because `Slide` takes its direction
// from it.
void ItemPanel::ShowInventory() {
    OpenFlashFx->SetActive(true);
    OpenBelt = true;
    if (belt->ShouldUpdate()) belt->SetInfo({});
    if (Owner().ActiveInHierarchy()) {
        if (IUIElement* ui = levelUpNotification ? levelUpNotification->UI() : nullptr) ui->Hide(false);
        // A slide still running would clear `animating` in the middle of the new one.
        StopAllRoutines();
        StartRoutine(Slide(0.25f));
        UISounds::Play(inventoryOpen);
    } else {
        if (IUIElement* ui = levelUpNotification ? levelUpNotification->UI() : nullptr) ui->Hide(true);
        itemUI->Show(true);
        if (AnythingEquiped()) infoButtonUI->Show(true);
    }
    LastOpenedTime = StageTime();
}

// Closes the belt for good, unlike `TemporaryHideInventory`: with `OpenBelt` cleared the update
// does not bring it back. The info button is hidden by `Slide`, which sees the cleared flag.
void ItemPanel::HideInventory() {
    OpenFlashFx->SetActive(false);
    OpenBelt = false;
    if (tutorialTooltip) tutorialTooltip->Hide();
    StopAllRoutines();
    StartRoutine(Slide(0.25f));
    itemUI->Hide(false);
    UISounds::Play(inventoryClose);
    LastClosedTime = StageTime();
}

engine::Routine ItemPanel::Slide(float length) {
    animating = true;
    if (OpenBelt) {
        itemUI->Show(false);
        if (AnythingEquiped()) infoButtonUI->Show(false);
        if (bagpackAnimator) {
            // Ends the pickup reaction at once and moves the animator 0.15 s into its resting
            // state.
            bagpackAnimator->SetBool("receivingItem", false);
            bagpackAnimator->Play("Stationary", 0, 0);
            bagpackAnimator->Update(0.15f);
        }
    } else {
        infoButtonUI->Hide(false);
        // The level-up button may show again at once.
        if (levelUpNotification) levelUpNotification->ForceUpdate();
    }
    co_await engine::RealSeconds(length);
    animating = false;
    // Read only after the wait, so a caller may still ask for the tooltip just after starting the
    // slide, as `SignalPickup` does. By then the belt has had time to open and the first cell can
    // be pointed at.
    if (showTooltip) {
        const auto& cells = belt->simpleRow->Cells();
        if (!cells.empty() && cells.front())
            tutorialTooltip = TooltipManager::ShowTitleTooltip(
                *cells.front(), LocMan::Get("FIRST_ITEM_USE_TOOLTIP_TITLE"),
                LocMan::Get("FIRST_ITEM_USE_TOOLTIP_TEXT"), PointyPanel::Orientation::Bottom);
        if (tutorialTooltip) tutorialTooltip->MarkAsHint();
        co_await engine::RealSeconds(1.25);
        showTooltip = false;
    }
}

// `OpenBelt` is left as it is and copied into `temporaryClosed`, so only a belt that was open is
// brought back later.
void ItemPanel::TemporaryHideInventory(bool instant) {
    temporaryClosed = OpenBelt;
    if (tutorialTooltip) tutorialTooltip->Hide();
    itemUI->Hide(instant);
    infoButtonUI->Hide(instant);
}

// Hides at once without a slide, a sound or a new `LastClosedTime`, and clears `OpenBelt` so that
// the belt stays closed.
void ItemPanel::QuickHideInventory() {
    OpenBelt = false;
    if (tutorialTooltip) tutorialTooltip->Hide();
    itemUI->Hide(true);
    infoButtonUI->Hide(true);
}

// Fades a running flash, then settles the belt against the pickers. The flash runs on unscaled
// time and lasts 1 s: `fullBag` is cleared from 0.5 s on, the glows and `receivingItem` at the
// end.
void ItemPanel::InternalUpdate() {
    if (flashing) {
        flashTime += engine::Time::UnscaledDelta();
        if (flashTime >= 0.5f) SetAnimatorBool("fullBag", false);
        if (flashTime >= 1) {
            flashing = false;
            mainGlow->SetEnabled(false);
            signalGlow->SetEnabled(false);
            SetAnimatorBool("receivingItem", false);
        } else {
            glowColor.w = flashAlphaCurve.Evaluate(flashTime);
            mainGlow->color = glowColor;
            signalGlow->color = glowColor;
        }
    }
    const bool picker = PickerVisible();
    // Without the `temporaryClosed` test the belt would be hidden again on every frame the picker
    // is visible.
    if (picker && OpenBelt && !temporaryClosed) {
        TemporaryHideInventory(true);
        return;
    }
    // The belt returns only when both the picker and the level-up notification are gone and
    // something is still equipped; until then it stays marked as covered and is tested again each
    // frame.
    if (!picker && !LevelUpVisible() && OpenBelt && temporaryClosed && AnythingEquiped()) {
        temporaryClosed = false;
        ShowInventory();
    }
}

void ItemPanel::OnClick() {
    // Remembered before the flag is cleared: a covered belt still has `OpenBelt` set, and without
    // this the click would close it instead of showing it.
    const bool wasHidden = temporaryClosed;
    temporaryClosed = false;
    if (!GMgr) return;
    auto player = GMgr->PlayerCharacter<Actor>();
    if (!player || !player->Alive()) return;
    if (!OpenBelt || wasHidden) {
        ShowInventory();
    } else if (!(animating && showTooltip)) {
        HideInventory();
    }
}

void ItemPanel::OnInfo() {
    auto dialog = DialogManager::ShowDialog(*infoDialog, "", "", true, {}, {}, {});
    // Handed to the speed control, which asks the dialog, and through it its `UI` element, what
    // speed the game should have while it is open.
    if (dialog && Manager()) Manager()->StartGameSpeedControl(*dialog);
}

// The given alpha is dropped: the glow starts at 0 and follows `flashAlphaCurve` from the next
// update. A flash that begins during another restarts the time, so one at 0.8 s goes back to 0.
void ItemPanel::Flash(glm::vec4 color) {
    glowColor = glm::vec4(glm::vec3(color), 0);
    mainGlow->color = glowColor;
    signalGlow->color = glowColor;
    mainGlow->SetEnabled(true);
    signalGlow->SetEnabled(true);
    flashTime = 0;
    flashing = true;
}

void ItemPanel::SignalPickup(bool fromVM) {
    SetAnimatorBool("receivingItem", true);
    Flash(glm::vec4(1));
    if (!fromVM && Account::IsAccountInitialized()) {
        const StatCounter* counter = Account::MyAccount().Counters().GetCounter("itemPickup");
        // A missing counter and a count of 0 both mean a first pickup, which opens the belt by
        // itself and explains it. Signal before counting: a pickup already counted would read as 1
        // and skip this.
        if (!counter || counter->IntValue() == 0) {
            ShowInventory();
            showTooltip = true;
        }
    }
    // The button may have been hidden since the start, when nothing was equipped.
    mainButtonUI->Show(false);
}

// Flashes red and sets `fullBag`, which the update clears again after 0.5 s.
void ItemPanel::SignalFull() {
    SetAnimatorBool("fullBag", true);
    Flash(glm::vec4(1, 0, 0, 1));
    UISounds::Play(inventoryFull);
}

// Unlike the pickup and full signals this one has no time limit: `readyForItem` stays set until
// `SignalForShopEnd`.
void ItemPanel::SignalForShop() {
    SetAnimatorBool("readyForItem", true);
}

void ItemPanel::SignalForShopEnd() {
    SetAnimatorBool("readyForItem", false);
}

}  // namespace game
