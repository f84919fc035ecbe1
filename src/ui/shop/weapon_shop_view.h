#pragma once
#include "ui/dialogs/generic_dialog.h"
#include "ui/weapons/weapon_views.h"

#include <glm/vec4.hpp>

#include <memory>

namespace engine {
class Node;
class Template;
class UiImage;
class UiText;
}  // namespace engine

namespace game {

/// A weapon of the weapon shop: its picture, name and price; a sold marker once the player owns
/// it; the world that unlocks it and a darkened picture while that world is not reached. A tap on
/// a weapon still for sale opens its purchase dialog, which takes the payment.
class WeaponShopView : public IWeaponView {
public:
    static void Describe(engine::TypeInfo<WeaponShopView>& type);

    engine::Ref<engine::UiImage> weaponImage;
    glm::vec4 lockedColor{0.2f, 0.2f, 0.2f, 1};
    engine::Ref<engine::UiText> labelPrice, labelName, labelUnlockedWhen;
    engine::Ref<engine::Node> objSold, availableBox, unavailableBox;
    std::shared_ptr<engine::Template> buyWeaponDialog;

    void Init(const std::shared_ptr<EquipmentItem>& item) override;
    void SetInfo();
    void OnClick();
    void OnBuy(DialogResult result, const DialogValue& customResult, const DialogValue& forwardData);
    WeaponState State() const { return state; }

protected:
    void pullData() override { Init(MyItem()); }

private:
    /// Locked until the first fill.
    WeaponState state = static_cast<WeaponState>(4);
};

}  // namespace game
