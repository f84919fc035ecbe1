#pragma once
#include "core/data/items.h"
#include "ui/tooltips/tooltips.h"

#include <functional>

namespace engine {
class Button;
class Node;
}  // namespace engine

namespace game {

class ItemView;

/// What the two belt item tooltips share: the item's view, rarity and description, and the arrow
/// that tells where a unit went. Neither opens for an item with no units on its side of the belt.
class BeltItemTooltip : public CustomTooltip {
public:
    static void Describe(engine::TypeInfo<BeltItemTooltip>& type);
    using CustomTooltip::Show;

    engine::Ref<ItemView> itemView;
    engine::Ref<engine::UiText> description, rarity;
    engine::Ref<DynamicUI> arrowUI;

    const ItemIndex::Item& ShownItem() const { return item; }

protected:
    /// Takes the item of the custom data and writes its texts; false, showing nothing, when it has
    /// no units on the tooltip's side of the belt.
    bool TakeItem(const DialogValue& customData, bool equiped);
    ItemIndex::Item item;
};

/// The tooltip of an item in the belt, with a button that takes one slot's worth out of it.
class EquipedItemDialog : public BeltItemTooltip {
public:
    static void Describe(engine::TypeInfo<EquipedItemDialog>& type);
    using CustomTooltip::Show;

    engine::Ref<CustomTooltip> Show(const engine::RectTransform& parentRect, const DialogValue& customData,
                                    const std::string& text, Orientation alignment,
                                    std::function<void()> onHideCallback, bool autoDismiss = true,
                                    bool forceCenter = false) override;
    void OnUnequip();

private:
    int currentSlotsUsed = -1;
};

/// The tooltip of an owned item outside the belt, with a button that puts one unit into it.
class UnequipedItemDialog : public BeltItemTooltip {
public:
    static void Describe(engine::TypeInfo<UnequipedItemDialog>& type);
    using CustomTooltip::Show;

    engine::Ref<engine::Button> equipButton;

    engine::Ref<CustomTooltip> Show(const engine::RectTransform& parentRect, const DialogValue& customData,
                                    const std::string& text, Orientation alignment,
                                    std::function<void()> onHideCallback, bool autoDismiss = true,
                                    bool forceCenter = false) override;
    void OnEquip();

private:
    void Refresh();
};

/// A titled tooltip for an item with a use and a discard button; a failing action is logged and
/// the tooltip hides either way.
class EquipmentTooltip : public TitleTooltip {
public:
    static void Describe(engine::TypeInfo<EquipmentTooltip>& type);
    using TitleTooltip::Show;

    engine::Ref<engine::UiText> itemRarityLabel;

    engine::Ref<CustomTooltip> Show(const engine::RectTransform& parentRect, GameItem& item,
                                    std::function<void()> useAction, std::function<void()> discardAction,
                                    Orientation alignment, std::function<void()> onHideCallback,
                                    bool forceCenter = false);
    engine::Ref<CustomTooltip> Show(glm::vec2 position, GameItem& item, std::function<void()> useAction,
                                    std::function<void()> discardAction, Orientation alignment,
                                    std::function<void()> onHideCallback);
    void OnUse();
    void OnDiscard();

private:
    void Prepare(GameItem& item, std::function<void()> useAction, std::function<void()> discardAction);
    std::function<void()> useAction, discardAction;
};

/// Explains the player's ability; a hand points at its control when the custom data is true.
class AbilityTooltip : public CustomTooltip {
public:
    static void Describe(engine::TypeInfo<AbilityTooltip>& type);
    using CustomTooltip::Show;

    engine::Ref<engine::Node> pointerHand;

    engine::Ref<CustomTooltip> Show(const engine::RectTransform& parentRect, const DialogValue& customData,
                                    const std::string& text, Orientation alignment,
                                    std::function<void()> onHideCallback, bool autoDismiss = true,
                                    bool forceCenter = false) override;
};

}  // namespace game
