#pragma once
#include "actors/core/damage.h"
#include "effects/actor_effect.h"

#include <boost/describe/enum.hpp>

#include <memory>
#include <string>
#include <vector>

namespace game {

/// How an effect's resistance block changes the owner's block of the same kind.
enum class ResistanceMode : int32_t { DontTouch = 0, Add = 1, Replace = 2, PercentageChange = 3 };
BOOST_DESCRIBE_ENUM(ResistanceMode, DontTouch, Add, Replace, PercentageChange)

/// Changes the owner's four blocks of damage resistances (from the ground, from explosions, from
/// direct hits, from projectiles), each by its own mode: armour, and the adrenaline shot.
class ResistanceEffect : public ActorEffect, public IAE_Stats {
public:
    static void Describe(engine::TypeInfo<ResistanceEffect>& type);

    void OnStatsCalculation() override;
    void Scale(float percentage) override;
    std::string GenerateInfoText() override;
    void GatherTraits(const EquipmentLevel& equipment, std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                      float scale, float nextScale) override;
    bool HasValue() const;

    /// The resistance step shared with other stat effects: each damage type's percent of `owner`
    /// changed by the mode and the effect's percent of that type.
    static void ApplyBlock(ResistanceMode mode, const ResistanceBlock& effect, ResistanceBlock& owner);
    /// Whether every damage type has the same percent in the block.
    static bool AreElementsSameInBlock(const ResistanceBlock& block);
    /// Whether the damage type has the same percent in all four blocks.
    static bool IsElementSameAcrossBlocks(DamageType type, const ResistanceBlock& ground,
                                          const ResistanceBlock& blast, const ResistanceBlock& direct,
                                          const ResistanceBlock& projectile);
    /// As few trait rows as the four blocks allow: one for all sources, one for all elemental
    /// types, rows per source, or rows per damage type.
    static void AssembleResistances(const EquipmentLevel& equipment,
                                    std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                                    ResistanceMode groundMode, const ResistanceBlock& ground,
                                    ResistanceMode blastMode, const ResistanceBlock& blast,
                                    ResistanceMode directMode, const ResistanceBlock& direct, float scale,
                                    ResistanceMode projectileMode, const ResistanceBlock& projectile);

    ResistanceMode groundMode = ResistanceMode::DontTouch;
    ResistanceBlock groundResistances;
    ResistanceMode blastMode = ResistanceMode::DontTouch;
    ResistanceBlock blastResistances;
    ResistanceMode directMode = ResistanceMode::DontTouch;
    ResistanceBlock directResistances;
    ResistanceMode projectileMode = ResistanceMode::DontTouch;
    ResistanceBlock projectileResistances;
};

}  // namespace game
