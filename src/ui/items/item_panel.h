#pragma once
#include "core/data/items.h"
#include "engine/base/curve.h"
#include "engine/scene/routine.h"
#include "flow/manager/game_component.h"
#include "ui/items/item_views.h"

#include <memory>
#include <vector>

namespace engine {
class Animator;
class AudioClip;
class Node;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class ActorEffect;
class CustomTooltip;
class DynamicUI;
class GenericDialog;
class ItemInUseList;
class LevelUpNotification;
class PerkPicker;

/// A cell of the run's backpack: a tap uses one unit of its item; the discard button throws one
/// slot's worth away after asking.
class InGameItemView : public GameComponent, public IEquipedItemView {
public:
    static void Describe(engine::TypeInfo<InGameItemView>& type);
    bool SingleInstance() const override { return false; }

    engine::Ref<engine::UiImage> image;
    engine::Ref<engine::UiText> labelAmount, labelName;
    std::string defaultIcon;
    engine::Ref<engine::Node> selectionBorder;
    /// The discard control, shown only on a slot that holds an item.
    engine::Ref<engine::Node> discardObject;
    engine::Ref<ItemInUseList> itemsInUseList;

    ItemIndex::Item GetItem() const override { return item; }
    int GetAmount() const override { return amount; }
    void SetInfo(ItemIndex::Item item, ItemViewType type) override;
    void OnClick() override;
    void OnDiscardSelectedItem();
    void Deselect();
    ItemViewType ViewType() const { return viewType; }

private:
    void ActivationCallback(const std::vector<std::shared_ptr<ActorEffect>>& effects);

    bool selected = false;
    int amount = 0;
    ItemIndex::Item item;
    ItemViewType viewType = ItemViewType::EquipedMin;
};

/// A small timer of an effect that an item put on the player, with a count for untimed repeats.
class EffectInUseView : public engine::Component {
public:
    static void Describe(engine::TypeInfo<EffectInUseView>& type);

    engine::Ref<engine::UiImage> timer, itemImage;
    engine::Ref<engine::UiText> itemAmount;
    glm::vec4 negativeEffectColor{0.821f, 0.073f, 0.104f, 1};
    glm::vec4 positiveEffectColor{0.361f, 0.868f, 0.143f, 1};

    void SetData(std::shared_ptr<ActorEffect> effect, bool positive, int amount);
    void IncreaseAmount(int value);
    const std::shared_ptr<ActorEffect>& MyItem() const { return effect; }
    int Amount() const { return amount; }

protected:
    void OnUpdate() override;

private:
    void RefreshCount();
    std::shared_ptr<ActorEffect> effect;
    int amount = 0;
};

/// The strip of effects in use: one view per timed use, one per tag for untimed effects.
class ItemInUseList : public GameComponent {
public:
    static void Describe(engine::TypeInfo<ItemInUseList>& type);
    bool SingleInstance() const override { return false; }

    std::shared_ptr<engine::Template> viewTemplate;
    engine::Ref<engine::Node> container;

    void AddEffect(const std::shared_ptr<ActorEffect>& effect);
    const std::vector<engine::Ref<EffectInUseView>>& ItemsInUse() const { return itemsInUse; }

private:
    std::vector<engine::Ref<EffectInUseView>> itemsInUse;
};

/// The run's item belt: a backpack button that slides the row of belt cells open and closed. It
/// flashes at pickups and when the belt is full, opens by itself at the first pickup ever, and
/// gives way to the perk picker and the level-up button: it never shows beside either.
class ItemPanel : public GameComponent {
public:
    static void Describe(engine::TypeInfo<ItemPanel>& type);
    bool SingleInstance() const override { return true; }

    engine::Ref<DynamicUI> itemUI;
    engine::Ref<UtilityBelt> belt;
    engine::Ref<DynamicUI> mainButtonUI, infoButtonUI;
    std::shared_ptr<engine::Template> infoDialog;
    engine::Ref<engine::Animator> bagpackAnimator;
    engine::Ref<engine::UiImage> mainGlow, signalGlow;
    engine::Curve flashAlphaCurve = engine::Curve::Linear(0, 1, 1, 0);
    engine::Ref<engine::Node> OpenFlashFx;
    std::shared_ptr<engine::AudioClip> inventoryOpen, inventoryClose, inventoryFull;

    bool OpenBelt = false;
    float LastOpenedTime = -1, LastClosedTime = -1;

    void OnClick();
    void OnInfo();
    void QuickHideInventory();
    void SignalPickup(bool fromVM);
    void SignalFull();
    void SignalForShop();
    void SignalForShopEnd();
    void TemporaryHideInventory(bool instant);
    void ShowInventory();
    void HideInventory();

    bool TemporaryClosed() const { return temporaryClosed; }
    bool Animating() const { return animating; }
    bool Flashing() const { return flashing; }
    const engine::Ref<CustomTooltip>& TutorialTooltip() const { return tutorialTooltip; }

protected:
    void InternalAwake() override;
    void InternalDestroy() override;
    void InternalUpdate() override;

private:
    engine::Routine Slide(float length);
    void Flash(glm::vec4 color);
    void SetAnimatorBool(const char* name, bool value);
    bool AnythingEquiped() const;
    /// The belt closes once the last equipped item has left it.
    void OnItemRemoved(const GameItem& item);
    /// A slot more: the belt row is laid out again.
    void OnSlotIncrease();
    bool PickerVisible();
    bool LevelUpVisible();
    float StageTime() const;

    bool animating = false;
    bool eventsRegistered = false;
    bool flashing = false;
    float flashTime = 0;
    glm::vec4 glowColor{1, 1, 1, 0};
    engine::Ref<LevelUpNotification> levelUpNotification;
    engine::Ref<PerkPicker> perkPicker;
    bool showTooltip = false;
    bool temporaryClosed = false;
    engine::Ref<CustomTooltip> tutorialTooltip;
    engine::Subscriptions inventoryEvents;
};

}  // namespace game
