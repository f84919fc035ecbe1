#pragma once
#include "actors/actions/actor_action.h"

#include <cstdint>
#include <string>

namespace game {

/// Heals the performer where it stands, at once or over time: bandages, food and the medkit. A
/// performer already at full health refuses it, so an item that heals is not spent for nothing.
class HealAction : public ActorAction {
public:
    static void Describe(engine::TypeInfo<HealAction>& type);
    std::string GenerateInfoText() override;
    /// The medkit ("medkit") shakes the camera on its cusp.
    void OnAnimationCusp() override;

    /// Hit points healed at scale 1.
    int32_t health = 20;
    bool overtime = false;
    float screenShake = 0.3f;

protected:
    /// Heals on perform, not on the cusp.
    bool InternalPerform(float scale) override;
};

}  // namespace game
