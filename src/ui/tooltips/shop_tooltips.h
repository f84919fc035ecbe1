#pragma once
#include "core/currency.h"
#include "ui/tooltips/tooltips.h"

#include <string>

namespace engine {
class Button;
class Template;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

class WeaponController;

/// A weapon of the shop: its icon and name, with a buy button while it is not owned (and its gem
/// price) and an equip button once it is owned and not in the hand.
class WeaponDialog : public CustomTooltip {
public:
    static void Describe(engine::TypeInfo<WeaponDialog>& type);
    using CustomTooltip::Show;

    engine::Ref<engine::UiImage> weaponView, weaponShadow;
    engine::Ref<engine::Button> buyButton, equipButton;
    engine::Ref<engine::UiText> labelPrice;

    engine::Ref<CustomTooltip> Show(const engine::RectTransform& parentRect,
                                    const engine::Ref<WeaponController>& weapon, Orientation alignment);
    const engine::Ref<WeaponController>& Weapon() const { return weapon; }
    /// Equips the weapon, keeps that and hides.
    void OnSelect();
    /// Hides for the shop's weapon page.
    void OnWeaponInfo();
    void OnClose() { Hide(); }
    /// The purchase happens in the shop's own dialog.
    void OnWeaponBuy() {}

private:
    void SetView();
    engine::Ref<WeaponController> weapon;
};

/// The offer of a locked belt slot: its gem price, and a buy button for the next slot in line
/// while the wallet holds the price. Slots further along ask for the earlier ones first.
class BuySlotTooltip : public CustomTooltip {
public:
    static void Describe(engine::TypeInfo<BuySlotTooltip>& type);
    using CustomTooltip::Show;

    engine::Ref<engine::UiText> labelPrice;
    engine::Ref<engine::Button> buyButton;
    std::shared_ptr<engine::Template> notEnoughGemsDialog;
    MoneyAmount price;

    /// The custom data is the slot's position, counted from 1.
    engine::Ref<CustomTooltip> Show(const engine::RectTransform& parentRect, const DialogValue& customData,
                                    const std::string& text, Orientation alignment,
                                    std::function<void()> onHideCallback, bool autoDismiss = true,
                                    bool forceCenter = false) override;
    /// At a point, for a price in gems that the custom data gives.
    engine::Ref<CustomTooltip> Show(glm::vec2 position, const DialogValue& customData,
                                    const std::string& text, Orientation alignment,
                                    std::function<void()> onHideCallback) override;
    void OnBuy();
    /// The gems the slot at that position costs: the fourth, fifth and sixth slot have prices.
    static int SlotPrice(int position);

private:
    void ShowPrice(bool canBuy);
};

}  // namespace game
