#pragma once
#include "effects/actor_effect.h"

#include <memory>
#include <string>
#include <vector>

namespace game {

/// Heals its owner a share of its maximum health once a second, as long as the owner is up and
/// has taken no damage for a moment: the regeneration perks.
class RegenerationEffect : public ActorEffect, public IAE_PerFrame {
public:
    static void Describe(engine::TypeInfo<RegenerationEffect>& type);

    void Scale(float percentage) override { percentPerSecond *= percentage; }
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel& equipment, std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                      float scale, float nextScale) override;

    /// Per cent of the maximum health healed each second.
    float percentPerSecond = 5;
    /// Seconds without damage before the healing starts.
    float timeWithoutDamage = 0.5f;

protected:
    void InternalUpdate() override;

private:
    float timeout = 1;
};

}  // namespace game
