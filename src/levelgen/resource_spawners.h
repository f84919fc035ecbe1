#pragma once
#include "levelgen/generation_task.h"

#include <string>

namespace game {

/// Spreads the stage's dukats, satoshi, gems and powerups over the generated zombies as the drops
/// of their deaths. In the worlds of the progression the stage's share of the world's budget
/// replaces the graphs' amounts, so that a world pays out the same whatever its stages draw.
class EnemyResourceDropsGenerator : public IResourceSpawner {
public:
    int32_t Priority() const override { return 100; }
    std::string Name() const override { return "Resource distributor"; }
    void Perform(RoomGenerator& gen) override;
};

}  // namespace game

namespace game {

/// Switches on the stage's med cabinets, as many as the stage graph asks for, and marks the
/// first ones as opened by an advertisement.
class MedCabinetGenerator : public ILootSpawner {
public:
    int32_t Priority() const override { return 0; }
    std::string Name() const override { return "Med Cabinet Generator"; }
    void Perform(RoomGenerator& gen) override;
};

/// Switches on the stage's powerup chests, as many as the stage graph asks for.
class PowerUpChestGenerator : public ILootSpawner {
public:
    int32_t Priority() const override { return 0; }
    std::string Name() const override { return "Powerup Chests Generator"; }
    void Perform(RoomGenerator& gen) override;
};

/// Switches on the stage's weapon crates, as many as the weapon graph asks for.
class WeaponCrateGenerator : public ILootSpawner {
public:
    int32_t Priority() const override { return 0; }
    std::string Name() const override { return "Weapon Crates Generator"; }
    void Perform(RoomGenerator& gen) override;
};

/// Switches on the stage's ammo crates, as many as the weapon graph asks for.
class AmmoChestGenerator : public ILootSpawner {
public:
    int32_t Priority() const override { return 0; }
    std::string Name() const override { return "Ammo Crates Generator"; }
    void Perform(RoomGenerator& gen) override;
};

/// Switches on the stage's loot chests and fills them: dukats, gems and health from the
/// difficulty's ranges, and the loot graph's common, rare and legendary items dealt among them.
class LootGenerator : public ILootSpawner {
public:
    int32_t Priority() const override { return 0; }
    std::string Name() const override { return "Loot generator"; }
    void Perform(RoomGenerator& gen) override;
};

}  // namespace game

namespace game {

/// Gives the stage's chest keys to its zombies, to drop when they die: unique enemies first, then
/// bosses, then rare enemies, then the rest, each group in a shuffled order. A rerun of a stage
/// gives none.
class MetaChestGenerator : public ILootSpawner {
public:
    int32_t Priority() const override { return 0; }
    std::string Name() const override { return "Meta chest generator"; }
    void Perform(RoomGenerator& gen) override;
};

}  // namespace game
