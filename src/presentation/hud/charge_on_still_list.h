#pragma once
#include "actors/core/actor.h"
#include "ui/lists/scroll_list_container.h"
#include "ui/lists/scroll_list_item.h"

#include <glm/glm.hpp>

namespace engine {
class UiImage;
}

namespace game {

class IAE_ChargeOnStill;
using ChargeOnStillEffect = EffectCapability<IAE_ChargeOnStill>;

inline bool operator==(const ChargeOnStillEffect& a, const ChargeOnStillEffect& b) {
    return a.effect == b.effect && a.capability == b.capability;
}

/// One effect that charges while its carrier stands still: its icon over a pie that first fills
/// with the wait before charging, in one colour, then with the charge itself, in the other.
class ChargeOnStillListItem : public ScrollListItem<ChargeOnStillEffect> {
public:
    static void Describe(engine::TypeInfo<ChargeOnStillListItem>& type);

    engine::Ref<engine::UiImage> chargePie, effectImage;
    glm::vec4 delayColor{0.6f, 0.6f, 0.6f, 1}, chargeColor{1, 0.85f, 0.2f, 1};
    /// Whether the pie shows the charge rather than the wait; the template's pie is coloured for it.
    bool charging = true;

protected:
    void pullData() override;
    void OnUpdate() override;
};

/// The charge indicators on the health bar of an actor with charge-on-still effects.
class ChargeOnStillList : public ScrollListContainer<ChargeOnStillEffect> {
public:
    static void Describe(engine::TypeInfo<ChargeOnStillList>& type) { DescribeList(type); }
};

}  // namespace game
