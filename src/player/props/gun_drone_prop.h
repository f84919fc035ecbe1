#pragma once
#include "flow/manager/game_component.h"
#include "player/weapons/weapon_stats.h"

namespace game {

/// The gun drone that a pet item brings along: it flies after its owner and shoots what the owner
/// fights. So far it holds its weapon's stats, which the pet item's rows show at the item's level.
class GunDroneProp : public GameComponent {
public:
    static void Describe(engine::TypeInfo<GunDroneProp>& type);
    bool SingleInstance() const override { return false; }

    /// The stats at level 0, and how they grow with the level.
    WeaponStats baseStats;
    WeaponStatsLeveling statsLevelIncrement;
    int32_t maxLevel = 20;

    /// The base stats leveled to `level`, clamped to 0..maxLevel.
    WeaponStats StatsAt(int32_t level) const;
};

}  // namespace game
