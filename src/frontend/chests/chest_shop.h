#pragma once
#include "account/gifts/meta_chest.h"
#include "core/data/shop_indices.h"
#include "ui/dialogs/dialog_value.h"
#include "ui/dialogs/generic_dialog.h"
#include "ui/lists/scroll_list_container.h"
#include "ui/lists/scroll_list_item.h"
#include "ui/shop/shop_lists.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class AudioClip;
class Button;
class Graphic;
class Node;
class RectTransform;
class Template;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class MoneyAmountView;
class Wiggle;

/// Hands chests to the chest screen and switches to it.
namespace ChestHandOver {
void Open(std::vector<MetaChest> chests);
/// A chest of the inbox of that type, or none.
std::optional<MetaChest> FirstInInbox(const UserAccount& account, MetaChest::ChestType type);
}  // namespace ChestHandOver

/// One chest of the shop: its name, picture and price, or the key that opens it for free when a
/// chest of its type waits in the inbox. Buying pays, puts the chest in the inbox and saves in one
/// step, and the chest screen then opens it.
class ChestShopView : public ScrollListItem<const ChestIndex::ChestShopDescriptor*> {
public:
    static void Describe(engine::TypeInfo<ChestShopView>& type);

    engine::Ref<engine::UiText> nameLabel, nameOutline, descriptionLabel, descriptionOutline;
    engine::Ref<engine::UiImage> chestImg, keyImage;
    engine::Ref<MoneyAmountView> priceLabel;
    engine::Ref<engine::Node> moneyPriceObj, keyPriceObj;
    /// The texts whose outline takes the chest's colour.
    engine::Ref<engine::UiText> moneyAmountOutline, keyPriceOutline, keyAmountOutline;
    engine::Ref<engine::UiImage> backgroundImg, priceTagImg;
    /// Draws the eye to a chest that a waiting chest opens for free.
    engine::Ref<Wiggle> wiggle;
    std::shared_ptr<engine::Template> notEnoughGemsDialog;
    std::optional<MetaChest> chest;
    MetaChest::ChestType chestType = MetaChest::ChestType::Common;

    bool HasKey() const { return hasKey; }
    MetaChest::ChestType ChestType() const { return chestType; }
    void OnClick();
    void GiveChest();
    /// The purchase question's answer: only `Yes` buys.
    void QuestionDialogCallback(DialogResult result, const DialogValue& customResult,
                                const DialogValue& forwardData);

protected:
    void pullData() override;
    /// The key may have come or gone while the shop was away.
    void OnEnable() override {
        if (MyItem()) pullData();
    }

private:
    void NotEnoughGems();
    bool hasKey = false;
};

/// The free gold chest: once a week, by a tap.
class FreeGoldChestButton : public engine::Component {
public:
    static void Describe(engine::TypeInfo<FreeGoldChestButton>& type);

    engine::Ref<engine::UiText> Text1, Text2;
    engine::Ref<engine::Button> ChestButton;
    engine::Ref<engine::Node> Content;
    /// The free offers' area: taller while the week's chest waits, to show it.
    engine::Ref<engine::RectTransform> FreebiesRect;

    void OnClaim();
    void Refresh();

protected:
    void OnEnable() override { Refresh(); }
};

/// The free silver chest: once a day, for an advertisement. Until then it counts down.
class FreeSilverChestButton : public engine::Component {
public:
    static void Describe(engine::TypeInfo<FreeSilverChestButton>& type);

    engine::Ref<engine::UiText> Text1, Text2;
    engine::Ref<engine::Button> ChestButton;
    /// Wiggles while the day's chest waits.
    engine::Ref<Wiggle> WiggleAnimation;
    /// Greyed out while the chest counts down.
    std::vector<engine::Ref<engine::Graphic>> ItemsToDisable;

    void OnClaim();
    void CheckTime();

protected:
    void OnUpdate() override;

private:
    float sinceCheck = 1;
    bool waitingForAd = false;
};

/// Shows how many chests wait in the inbox, while any do and no dialog covers it, and leads to
/// the shop's chests, where each waiting chest is a key.
class ChestInboxButton : public engine::Component {
public:
    static void Describe(engine::TypeInfo<ChestInboxButton>& type);

    engine::Ref<engine::Node> Content;
    engine::Ref<engine::UiText> CountLabel;
    engine::Ref<engine::UiImage> ChestIcon;
    /// Plays on a press instead of the click, when given.
    std::shared_ptr<engine::AudioClip> ClickSound;
    /// The shop's place among the main tabs.
    int shopTab = 4;

    void OnClick();

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    int lastCount = -1;
    /// Whether no dialog covered the button when it last came up.
    bool lastClear = true;
};

}  // namespace game
