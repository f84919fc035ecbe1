/*
 * Fills and runs the tooltips for belt items, for equipment and for the ability. The two belt
 * tooltips take their item from the custom data through TakeItem, refuse to open when it fails,
 * and otherwise hand over to the base Show; their buttons then move units through the account's
 * item inventory. The equipment tooltip changes no inventory itself but runs the actions its
 * caller passed. In each Show the contents are written before the base Show is called.
 */
#include "ui/tooltips/item_tooltips.h"

#include "account/inventories/item_inventory.h"
#include "core/data/data_manager.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "ui/dynamic_ui.h"
#include "ui/items/item_views.h"
#include "ui/widgets/ui_sounds.h"

#include <boost/describe/enum_to_string.hpp>

#include <cctype>

namespace game {

ENGINE_REGISTER(BeltItemTooltip, CustomTooltip);
ENGINE_REGISTER(EquipedItemDialog, BeltItemTooltip);
ENGINE_REGISTER(UnequipedItemDialog, BeltItemTooltip);
ENGINE_REGISTER(EquipmentTooltip, TitleTooltip);
ENGINE_REGISTER(AbilityTooltip, CustomTooltip);

namespace {

// Gives null when the data holds no item pointer, which TakeItem then turns into a refusal.
ItemIndex::Item ItemOf(const DialogValue& data) {
    const auto* item = DialogValueAs<std::shared_ptr<GameItem>>(data);
    return item ? *item : nullptr;
}

// The text is the enumerator's own name in the code, not a localized one, so renaming a rarity
// changes what the player reads; a value without a described name gives an empty text. The cast to
// unsigned char is needed because toupper is undefined for negative values.
std::string RarityName(ItemRarity rarity, bool upper) {
    std::string name = boost::describe::enum_to_string(rarity, "");
    if (upper)
        for (char& c : name)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return name;
}

void PlayItemSound(const std::string& path) {
    if (!path.empty()) UISounds::Play(engine::Content::Load<engine::AudioClip>(path));
}

}  // namespace

// The required fields are used below without a test; arrowUI is optional and is tested before use.
void BeltItemTooltip::Describe(engine::TypeInfo<BeltItemTooltip>& type) {
    type.Field("itemView", &BeltItemTooltip::itemView).Required();
    type.Field("description", &BeltItemTooltip::description).Required();
    type.Field("rarity", &BeltItemTooltip::rarity).Required();
    type.Field("arrowUI", &BeltItemTooltip::arrowUI);
}

// The flag picks which count must be above zero: with 4 units in the belt and none outside, the
// equipped tooltip opens and the other does not. The item is stored before the check, so after a
// refusal ShownItem gives the refused item.
bool BeltItemTooltip::TakeItem(const DialogValue& customData, bool equiped) {
    item = ItemOf(customData);
    const ItemInventory* inventory = AccountItems();
    if (!item || !inventory ||
        (equiped ? inventory->EquipedItemAmount(*item) : inventory->UnequipedItemAmount(*item)) <= 0)
        return false;
    description->text = item->Loc().Description();
    rarity->text = RarityName(item->rarity, true);
    return true;
}

void EquipedItemDialog::Describe(engine::TypeInfo<EquipedItemDialog>& type) {
    type.Handler("OnUnequip", &EquipedItemDialog::OnUnequip);
}

engine::Ref<CustomTooltip> EquipedItemDialog::Show(const engine::RectTransform& parentRect,
                                                   const DialogValue& customData, const std::string& text,
                                                   Orientation alignment,
                                                   std::function<void()> onHideCallback, bool dismiss,
                                                   bool forceCenter) {
    // An empty reference tells the caller that nothing opened; the base Show is not reached, so
    // the hide callback is not handed on either.
    if (!TakeItem(customData, true)) return {};
    itemView->SetInfo(item, itemView->ViewType, {});
    currentSlotsUsed = AccountItems()->SlotsInUse(*item);
    return CustomTooltip::Show(parentRect, customData, text, alignment, std::move(onHideCallback), dismiss,
                               forceCenter);
}

void EquipedItemDialog::OnUnequip() {
    ItemInventory* inventory = AccountItems();
    if (!item || !inventory) return;
    const int equiped = inventory->EquipedItemAmount(*item);
    // With 5 units to a slot and 12 in the belt, the first call takes 12 % 5 = 2, and the next
    // takes a full 5 of the remaining 10. A slot size of 0 or less takes everything out, and is
    // tested first because a remainder by zero is undefined.
    const int slot = item->maxEquipedAmount;
    // One partly filled slot goes first, then a whole slot at a time.
    const int taken = slot <= 0 ? equiped : (equiped % slot == 0 ? slot : equiped % slot);
    inventory->UnequipItem(*item, taken);
    PlayItemSound(DataManager::Instance().Items().UneqipItemSound);
    itemView->SetInfo(item, itemView->ViewType, {});
    // Closes after every removal, unlike OnEquip, which may stay open for more taps.
    Hide();
}

void UnequipedItemDialog::Describe(engine::TypeInfo<UnequipedItemDialog>& type) {
    type.Field("equipButton", &UnequipedItemDialog::equipButton).Required();
    type.Handler("OnEquip", &UnequipedItemDialog::OnEquip);
}

engine::Ref<CustomTooltip> UnequipedItemDialog::Show(const engine::RectTransform& parentRect,
                                                     const DialogValue& customData, const std::string& text,
                                                     Orientation alignment,
                                                     std::function<void()> onHideCallback, bool dismiss,
                                                     bool forceCenter) {
    if (!TakeItem(customData, false)) return {};
    Refresh();
    return CustomTooltip::Show(parentRect, customData, text, alignment, std::move(onHideCallback), dismiss,
                               forceCenter);
}

// Run at opening and after each equipped unit, because each unit can use up the room in the belt.
// The button works only while one more unit fits.
void UnequipedItemDialog::Refresh() {
    const ItemInventory* inventory = AccountItems();
    itemView->SetInfo(item, ItemView::ItemViewType::Unequiped, {});
    equipButton->interactable = inventory && item && inventory->CanEquipItem(*item, 1);
    equipButton->Refresh();
}

void UnequipedItemDialog::OnEquip() {
    ItemInventory* inventory = AccountItems();
    // The condition itself moves the unit: EquipItem runs only when item and inventory exist, and
    // a false result ends in the error sound with the tooltip still open.
    if (!item || !inventory || !inventory->EquipItem(*item, true, 1)) {
        UISounds::PlayError();
        return;
    }
    if (arrowUI) arrowUI->Show();
    PlayItemSound(DataManager::Instance().Items().EquipItemSound);
    Refresh();
    // Must follow Refresh, which brings interactable up to date. With 3 units outside and room for
    // 2, the first tap keeps the tooltip open and the second closes it, leaving one unit outside.
    if (inventory->UnequipedItemAmount(*item) <= 0 || !equipButton->interactable) Hide();
}

void EquipmentTooltip::Describe(engine::TypeInfo<EquipmentTooltip>& type) {
    type.Field("itemRarityLabel", &EquipmentTooltip::itemRarityLabel).Required();
    type.Handler("OnUse", &EquipmentTooltip::OnUse);
    type.Handler("OnDiscard", &EquipmentTooltip::OnDiscard);
}

// Shared by both Show overloads. The item is not kept, so the later button taps know it only
// through what the caller's actions hold. Here the rarity keeps its normal case and takes its
// colour, while the belt tooltips write it in capitals.
void EquipmentTooltip::Prepare(GameItem& item, std::function<void()> use, std::function<void()> discard) {
    useAction = std::move(use);
    discardAction = std::move(discard);
    itemRarityLabel->text = RarityName(item.rarity, false);
    itemRarityLabel->color = ItemRarityUtils::GetColor(item.rarity);
}

engine::Ref<CustomTooltip> EquipmentTooltip::Show(const engine::RectTransform& parentRect, GameItem& item,
                                                  std::function<void()> use, std::function<void()> discard,
                                                  Orientation alignment, std::function<void()> onHideCallback,
                                                  bool forceCenter) {
    Prepare(item, std::move(use), std::move(discard));
    auto& localized = item.Loc();
    mainText->text = localized.Description();
    return TitleTooltip::Show(parentRect, localized.Name(), "", alignment, std::move(onHideCallback), true,
                              forceCenter);
}

engine::Ref<CustomTooltip> EquipmentTooltip::Show(glm::vec2 position, GameItem& item,
                                                  std::function<void()> use, std::function<void()> discard,
                                                  Orientation alignment,
                                                  std::function<void()> onHideCallback) {
    Prepare(item, std::move(use), std::move(discard));
    auto& localized = item.Loc();
    mainText->text = localized.Description();
    return TitleTooltip::Show(position, localized.Name(), "", alignment, std::move(onHideCallback));
}

// The action runs while the tooltip is still open, and a missing one just closes it. Exceptions
// derived from std::exception stop here, so a failing action doesn't keep the tooltip open;
// OnDiscard works the same way.
void EquipmentTooltip::OnUse() {
    try {
        if (useAction) useAction();
    } catch (const std::exception& error) {
        engine::LogError("Exception on equipment use action: {}", error.what());
    }
    Hide();
}

void EquipmentTooltip::OnDiscard() {
    try {
        if (discardAction) discardAction();
    } catch (const std::exception& error) {
        engine::LogError("Exception on equipment discard action: {}", error.what());
    }
    Hide();
}

void AbilityTooltip::Describe(engine::TypeInfo<AbilityTooltip>& type) {
    type.Field("pointerHand", &AbilityTooltip::pointerHand).Required();
}

engine::Ref<CustomTooltip> AbilityTooltip::Show(const engine::RectTransform& parentRect,
                                                const DialogValue& customData, const std::string& text,
                                                Orientation alignment, std::function<void()> onHideCallback,
                                                bool dismiss, bool forceCenter) {
    // Missing data, or data of another type, gives a null pointer and so hides the hand, just as
    // false does. The flag is used up here: the base Show gets empty data instead.
    const bool* hand = DialogValueAs<bool>(customData);
    pointerHand->SetActive(hand && *hand);
    return CustomTooltip::Show(parentRect, {}, text, alignment, std::move(onHideCallback), dismiss,
                               forceCenter);
}

}  // namespace game
