/*
 * Shows a charge-on-still effect as an icon over a pie. pullData sets the icon and empties the
 * pie, and OnUpdate refills it from the effect's capability, first with the wait and then with the
 * charge.
 */
#include "presentation/hud/charge_on_still_list.h"

#include "effects/actor_effect.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"

namespace game {

ENGINE_REGISTER(ChargeOnStillListItem, engine::Component);
ENGINE_REGISTER(ChargeOnStillList, engine::Component);

void ChargeOnStillListItem::Describe(engine::TypeInfo<ChargeOnStillListItem>& type) {
    type.Field("chargePie", &ChargeOnStillListItem::chargePie).Required();
    type.Field("effectImage", &ChargeOnStillListItem::effectImage).Required();
    type.Field("delayColor", &ChargeOnStillListItem::delayColor);
    type.Field("chargeColor", &ChargeOnStillListItem::chargeColor);
}

void ChargeOnStillListItem::pullData() {
    const ChargeOnStillEffect& shown = MyItem();
    if (shown.effect) effectImage->icon = shown.effect->Icon;
    chargePie->fillAmount = 0;
}

void ChargeOnStillListItem::OnUpdate() {
    IAE_ChargeOnStill* charge = MyItem().capability;
    if (!charge) return;
    const float delay = charge->DelayPercent();
    // The wait takes precedence: the charge shows only when DelayPercent is not above 0. The flag
    // charging remembers the phase, so the colour is written only when it changes.
    if (delay > 0) {
        chargePie->fillAmount = delay;
        if (charging) {
            charging = false;
            chargePie->color = delayColor;
        }
    } else {
        chargePie->fillAmount = charge->ChargePercent();
        if (!charging) {
            charging = true;
            chargePie->color = chargeColor;
        }
    }
}

}  // namespace game
