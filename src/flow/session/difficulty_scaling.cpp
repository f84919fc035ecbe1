/*
 * Builds the three difficulty presets once from a table and computes the curves that turn a
 * difficulty scale into multipliers, along with the experience caps of the run levels. The presets
 * are given out as const references, and a run that needs harder numbers gets a changed copy from
 * `Emwarpen`. The multiplier curves take the scale as a plain number and read no preset.
 */
#include "flow/session/difficulty_scaling.h"

#include "core/localization/loc_man.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {

DifficultyScaling MakePreset(int id) {
    DifficultyScaling d;
    struct Row {
        const char* name;
        int health, damage, xp, dukat, gem, powerup, enemyCount, enemySpeed, enemyAttack, projectile;
        int powerPlay, powerupBase, powerupPerStage, dukatsToGems, reviveBase, revivePerStage;
        int chestDukatsMin, chestDukatsMax, chestGemsMax;
    };
    // Values are matched to `Row` by position alone, so a new column has to go in at the same
    // place in the struct and in all three rows.
    static const Row rows[3] = {
        {"NORMAL", 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 50, 10, 1, 100, 60, 5, 20, 50, 5},
        {"NIGHTMARE", 150, 200, 120, 120, 120, 120, 110, 125, 130, 120, 100, 20, 2, 100, 60, 10, 30, 60, 10},
        {"HELL", 200, 350, 150, 150, 150, 130, 120, 150, 160, 150, 200, 30, 3, 100, 60, 20, 40, 80, 20},
    };
    // The index is not checked; `Presets` passes 0, 1 and 2, which also become the `ID`.
    const Row& row = rows[id];
    d.ID = id;
    d.Name = row.name;
    d.Health = row.health;
    d.Damage = row.damage;
    d.XP = row.xp;
    d.Dukat = row.dukat;
    // Fields given a literal here and below are the same on every level.
    d.ZBD = 100;
    d.Gem = row.gem;
    d.Energy = 100;
    d.EntryAddition = 0;
    d.Powerup = row.powerup;
    d.EnemyCount = row.enemyCount;
    d.EnemySpeed = row.enemySpeed;
    d.EnemyAttack = row.enemyAttack;
    d.EnemyProjectileSpeed = row.projectile;
    d.PowerPlayPrice = row.powerPlay;
    d.PowerupBasePrice = row.powerupBase;
    d.PowerupPricePerStage = row.powerupPerStage;
    d.DukatsToGemsExchangeRate = row.dukatsToGems;
    d.GemsToDukatsExchangeRate = 15;
    d.ReviveGemsBaseCost = row.reviveBase;
    d.ReviveGemsCostPerStage = row.revivePerStage;
    d.ChestDukatsMin = row.chestDukatsMin;
    d.ChestDukatsMax = row.chestDukatsMax;
    d.ChestGemsMin = 0;
    d.ChestGemsMax = row.chestGemsMax;
    d.ChestHealsMin = 3;
    d.ChestHealsMax = 5;
    return d;
}

// `levels` points at the members of this same object, so a copy would still point into the
// original. Use it by reference.
struct Presets {
    DifficultyScaling normal = MakePreset(0);
    DifficultyScaling nightmare = MakePreset(1);
    DifficultyScaling hell = MakePreset(2);
    std::array<const DifficultyScaling*, 3> levels{&normal, &nightmare, &hell};
};

const Presets& ThePresets() {
    static const Presets presets;
    return presets;
}

}  // namespace

const DifficultyScaling& DifficultyScaling::Normal() {
    return ThePresets().normal;
}

const DifficultyScaling& DifficultyScaling::Nightmare() {
    return ThePresets().nightmare;
}

const DifficultyScaling& DifficultyScaling::Hell() {
    return ThePresets().hell;
}

const std::array<const DifficultyScaling*, 3>& DifficultyScaling::Levels() {
    return ThePresets().levels;
}

const DifficultyScaling& DifficultyScaling::LevelClamped(int number) {
    // A stored 7 gives the last level and -2 the first.
    return *Levels()[static_cast<std::size_t>(std::clamp(number, 0, LevelCount - 1))];
}

std::string DifficultyScaling::LocName() const {
    return LocMan::Get("DIFFICULTY_" + std::to_string(ID));
}

std::string DifficultyScaling::StartCounter(std::string_view subject, std::string_view how) const {
    // On the HELL preset, subject "regular" with the default `how` gives
    // "world.HELL.regular.started".
    std::string tag = "world." + Name + ".";
    tag += subject;
    tag += ".";
    tag += how;
    return tag;
}

// Works on a copy, so a shared preset stays untouched. Ten levels on HELL raise health from 200 to
// 210, damage from 350 to 370, enemy speed from 150 to 170, enemy attack from 160 to 180 and
// projectile speed from 150 to 155.
DifficultyScaling DifficultyScaling::Emwarpen(int additionalLevels) const {
    // Negative input adds nothing, and input above 80 counts as 80.
    int levels = std::clamp(additionalLevels, 0, 80);
    DifficultyScaling warped = *this;
    warped.Health += levels;
    warped.Damage += 2 * levels;
    warped.EnemySpeed += 2 * levels;
    warped.EnemyAttack += 2 * levels;
    // Integer division: an odd level adds nothing until the next one completes the pair.
    warped.EnemyProjectileSpeed += levels / 2;
    return warped;
}

int DifficultyScaling::GetReviveCostForStage(int) const {
    return ReviveGemsBaseCost;
}

float DifficultyScaling::GetHealthMultiplier(float d) {
    // Both branches meet at 1. A scale of 0.5 stays 0.5, while 3 gives 1.7.
    return d < 1 ? d : 1 + 0.35f * (d - 1);
}

float DifficultyScaling::GetDamageMultiplier(float d) {
    // Grows slightly faster than a straight line: a scale of 11 gives 2 to the power 1.15, about
    // 2.22.
    return d < 1 ? d : std::pow(1 + 0.1f * (d - 1), 1.15f);
}

float DifficultyScaling::GetAttackSpeedMultiplier(float) {
    return 1;
}

float DifficultyScaling::GetProjectileSpeedMultiplier(float d) {
    // Below 1 only half of the drop is applied, so 0.5 gives 0.75; above it the root flattens the
    // rise, so 5 gives 1.8.
    return d < 1 ? d + 0.5f * (1 - d) : 1 + 0.4f * std::sqrt(d - 1);
}

float DifficultyScaling::GetMovementSpeedMultiplier(float d) {
    // Gentler both ways than the projectile curve: 0.5 gives 0.875 and 5 gives 1.3.
    return d < 1 ? d + 0.75f * (1 - d) : 1 + 0.15f * std::sqrt(d - 1);
}

const std::vector<int32_t>& LevelThresholds::Caps() {
    static const std::vector<int32_t> caps = [] {
        std::vector<int32_t> made(LevelCap + 1);
        made[0] = 0;
        made[1] = FirstLevel;
        // Each cap is 1.4 times the last plus one quantum, rounded to a multiple of 100: 100
        // becomes 240 and then 200, and 200 becomes 380 and then 400. Without the added quantum,
        // 140 would round back to 100 and the caps would never grow.
        for (int n = 2; n <= LevelCap; ++n)
            made[n] = static_cast<int32_t>(std::nearbyint(
                          (made[n - 1] * NextLevelMultiplier + RoundingQuantum) / RoundingQuantum)) *
                      RoundingQuantum;
        return made;
    }();
    return caps;
}

int LevelThresholds::GetLevelForXP(int xp) {
    const auto& caps = Caps();
    // The level is the index of the first cap above `xp`: 0 to 99 is level 1, and exactly 100 is
    // already level 2. Negative experience gives 0, and reaching the cap at index 19 gives level
    // 20.
    for (int i = 0; i < LevelCap; ++i)
        if (xp < caps[i]) return i;
    return LevelCap;
}

}  // namespace game
