#pragma once
#include "core/data/data_manager.h"

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game {

/// One difficulty level of a run: percentages, prices, exchange rates and ranges.
/// The three presets are shared and never changed; every run works on copies.
class DifficultyScaling {
public:
    int32_t ID = 0;
    std::string Name = "NORMAL";
    int32_t Health = 100, Damage = 100, XP = 100, Dukat = 100, ZBD = 100, Gem = 100, Energy = 100;
    int32_t EntryAddition = 0, Powerup = 100, EnemyCount = 100, EnemySpeed = 100, EnemyAttack = 100;
    int32_t EnemyProjectileSpeed = 100, PowerPlayPrice = 50, PowerupBasePrice = 10, PowerupPricePerStage = 2;
    int32_t DukatsToGemsExchangeRate = 75, GemsToDukatsExchangeRate = 15;
    int32_t ReviveGemsBaseCost = 50, ReviveGemsCostPerStage = 5;
    int32_t ChestDukatsMin = 5, ChestDukatsMax = 10, ChestGemsMin = 0, ChestGemsMax = 1;
    int32_t ChestHealsMin = 3, ChestHealsMax = 5;

    static const DifficultyScaling& Normal();
    static const DifficultyScaling& Nightmare();
    static const DifficultyScaling& Hell();
    /// Exactly three, `Levels()[ID]` is the preset with that ID.
    static const std::array<const DifficultyScaling*, 3>& Levels();
    static constexpr int LevelCount = DifficultyLevelCount;
    /// The level of a stored number, clamped into the table.
    static const DifficultyScaling& LevelClamped(int number);

    /// The localised name, "DIFFICULTY_" + ID.
    std::string LocName() const;
    /// The account's count of runs started at this level: "world." + `Name` + "." + what was
    /// started (a world's tag, or "regular" and "intro" for the runs the game starts by itself) +
    /// "." + how ("started", or "checkpointStart" for a run taken up again). Saved accounts hold
    /// these counts under exactly these names.
    std::string StartCounter(std::string_view subject, std::string_view how = "started") const;
    DifficultyScaling Clone() const { return *this; }
    DifficultyScaling Emwarpen(int additionalLevels) const;
    /// Always `ReviveGemsBaseCost` (the stage is ignored; this stays).
    int GetReviveCostForStage(int stage) const;

    static float GetHealthMultiplier(float d);
    static float GetDamageMultiplier(float d);
    static float GetAttackSpeedMultiplier(float d);
    static float GetProjectileSpeedMultiplier(float d);
    static float GetMovementSpeedMultiplier(float d);
};

/// The experience caps of the run levels.
class LevelThresholds {
public:
    static constexpr int32_t FirstLevel = 100;
    static constexpr double NextLevelMultiplier = 1.4;
    static constexpr int32_t RoundingQuantum = 100;
    static constexpr int32_t LevelCap = 20;
    /// 21 entries: 0, 100, 200, 400, ... 201600.
    static const std::vector<int32_t>& Caps();
    static int GetLevelForXP(int xp);
};

}  // namespace game
