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

/// The tooltip of an item in the belt: its view, rarity and description, and a button that takes
/// one slot's worth out of the belt. It does not open for an item with no units in the belt.
class EquipedItemDialog : public CustomTooltip {
public:
    static void Describe(engine::TypeInfo<EquipedItemDialog>& type);
    using CustomTooltip::Show;

    engine::Ref<ItemView> itemView;
    engine::Ref<engine::UiText> description, rarity;
    engine::Ref<DynamicUI> arrowUI;

    engine::Ref<CustomTooltip> Show(const engine::RectTransform& parentRect, const DialogValue& customData,
                                    const std::string& text, Orientation alignment,
                                    std::function<void()> onHideCallback, bool autoDismiss = true,
                                    bool forceCenter = false) override;
    void OnUnequip();
    const ItemIndex::Item& ShownItem() const { return item; }

private:
    ItemIndex::Item item;
    int currentSlotsUsed = -1;
};

/// The tooltip of an owned item outside the belt: its view, rarity and description, and a button
/// that puts one unit into the belt. It does not open for an item with no units outside the belt.
class UnequipedItemDialog : public CustomTooltip {
public:
    static void Describe(engine::TypeInfo<UnequipedItemDialog>& type);
    using CustomTooltip::Show;

    engine::Ref<ItemView> itemView;
    engine::Ref<engine::UiText> description, rarity;
    engine::Ref<engine::Button> equipButton;
    engine::Ref<DynamicUI> arrowUI;

    engine::Ref<CustomTooltip> Show(const engine::RectTransform& parentRect, const DialogValue& customData,
                                    const std::string& text, Orientation alignment,
                                    std::function<void()> onHideCallback, bool autoDismiss = true,
                                    bool forceCenter = false) override;
    void OnEquip();
    const ItemIndex::Item& ShownItem() const { return item; }

private:
    void Refresh();
    ItemIndex::Item item;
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
