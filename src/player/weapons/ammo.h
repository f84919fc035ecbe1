#pragma once
#include "engine/content/asset.h"
#include "player/weapons/weapon_stats.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace game {

class ActorEffect;
class ProjectileDescriptor;

/// An ammunition type that an ammunition-based weapon loads: its own shot record (everything
/// but the weapon's damage), bonus damage for every projectile, extra push and critical chance,
/// and effects that ride on every shot and that the player starts when it takes the weapon up.
class Ammo : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<Ammo>& type);

    // Kept with the data; the weapon's own fields govern.
    bool visualAiming = true;
    float throwRecoveryLength = 1;
    bool alignProjectile = false, arcProjectile = false;
    float arcGravity = 1, maxArcScale = 1;
    bool aimAtFeet = false;
    std::shared_ptr<ProjectileDescriptor> projectileDescriptor;

    std::string icon;
    float iconScale = 1;
    std::string uiName, uiDescription;
    std::string uniqueTag = "weapon";
    std::vector<std::shared_ptr<ActorEffect>> effects;
    AmmoStats baseStats;
    std::vector<std::string> weaponTags;

    const std::string& UniqueTag() const { return uniqueTag; }
    const std::string& UIName() const { return uiName; }
    const std::string& UIDescription() const { return uiDescription; }
    /// "AMMO_" + the upper-case tag (hyphens as underscores) + "_NAME".
    std::string NameKey() const;
    std::string DescriptionKey() const;
    /// Ammunition adds no row to the balance table.
    std::vector<std::string> ColumnTitles() const { return {}; }
    std::vector<std::string> DataValues() const { return {}; }

    int32_t Projectiles() const { return baseStats.coreStats.projectiles; }
    const DamageBlock& Damages() const { return baseStats.coreStats.damages; }
    float PushForce() const { return baseStats.pushForce; }
    int32_t CriticalChanceBonus() const { return baseStats.criticalHitChanceBonus; }
    int32_t CriticalDamageBonus() const { return baseStats.criticalHitDamageBonus; }
};

/// Every ammunition type by its tag ("data/ammunition").
class AmmoIndex : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<AmmoIndex>& type);
    /// The game's index, loaded on first use.
    static AmmoIndex& Instance();

    /// The type with that tag, or null.
    std::shared_ptr<Ammo> Get(std::string_view tag) const;

    std::vector<std::shared_ptr<Ammo>> ItemList;
};

}  // namespace game
