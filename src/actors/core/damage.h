#pragma once
#include "engine/content/field_codec.h"

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace engine {
template <typename T>
class TypeInfo;
}

namespace game {

/// The kinds of harm; designers store them by name, saves and tables by number.
enum class DamageType : int32_t {
    Claw = 0,
    Piercing = 1,
    Acid = 2,
    Fire = 3,
    Ice = 4,
    Electricity = 5,
    Poison = 6
};
BOOST_DESCRIBE_ENUM(DamageType, Claw, Piercing, Acid, Fire, Ice, Electricity, Poison)

/// The side an actor fights on. Nobody is hurt by their own side.
enum class Team : int32_t { Good = 0, Bad = 1, Neutral = 2 };
BOOST_DESCRIBE_ENUM(Team, Good, Bad, Neutral)

/// How a hit arrived: it picks the resistances that apply and whether it can be dodged or
/// reflected.
enum class DamageSource : int32_t {
    Projectile = 0,
    Channel = 1,
    Explosion = 2,
    Melee = 3,
    GroundHazard = 4,
    Self = 5,
    Reflection = 6,
};
BOOST_DESCRIBE_ENUM(DamageSource, Projectile, Channel, Explosion, Melee, GroundHazard, Self, Reflection)

/// What produced a hit; its name is part of the kill counters' tags.
enum class DamageOrigin : int32_t {
    Melee = 0,
    NativeProjectile = 1,
    WeaponDirect = 2,
    WeaponRicochet = 3,
    WeaponIndirect = 4,
    Environment = 5,
    Residual = 6,
    Powerup = 7,
    PetProjectile = 8,
    PetChannel = 9,
    PetMelee = 10,
    Item = 11,
    NativeEffect = 12,
    DeathExplosion = 13,
    SpecialProjectile = 14,
    Aura = 15,
    Reflection = 16,
    ReviveExplosion = 17,
};
BOOST_DESCRIBE_ENUM(DamageOrigin, Melee, NativeProjectile, WeaponDirect, WeaponRicochet, WeaponIndirect,
                    Environment, Residual, Powerup, PetProjectile, PetChannel, PetMelee, Item, NativeEffect,
                    DeathExplosion, SpecialProjectile, Aura, Reflection, ReviveExplosion)

/// How big a body is: it scales sliding, hit sounds and the size of death effects.
enum class ActorSize : int32_t { Tiny = 0, Small = 1, Medium = 2, Large = 3, ExtraLarge = 4, Epic = 5 };
BOOST_DESCRIBE_ENUM(ActorSize, Tiny, Small, Medium, Large, ExtraLarge, Epic)

/// The member name of a damage type, "Claw" to "Poison"; "?" for other values.
std::string DamageTypeName(DamageType type);
std::string DamageOriginName(DamageOrigin origin);

/// One damage type's share of a hit: a roll from `Min` up to, not including, `Max`.
struct DamageStat {
    DamageStat() = default;
    explicit DamageStat(DamageType type) : Name(DamageTypeName(type)), Type(type) {}
    DamageStat(DamageType type, int32_t value) : DamageStat(type) { Min = Max = value; }
    DamageStat(DamageType type, int32_t min, int32_t max) : DamageStat(type) {
        Min = min;
        Max = max;
    }

    /// A roll from the shared unseeded generator; `Min` when the range is empty.
    int32_t Roll() const;
    bool HasValue() const { return Max > 0; }
    /// "3-5 fire damage".
    std::string ToString() const;

    std::string Name = "Piercing";
    DamageType Type = DamageType::Piercing;
    int32_t Min = 0;
    int32_t Max = 0;
};

/// The damage of one hit, attack or weapon: one stat per damage type, in type order. Content
/// writes it as the types that do damage: {"Claw": [8, 12], "Fire": 3}.
class DamageBlock {
public:
    static constexpr int32_t DamageTypesCount = 7;

    DamageBlock();

    DamageStat& GetDamage(DamageType type) { return Damages.at(static_cast<std::size_t>(type)); }
    const DamageStat& GetDamage(DamageType type) const { return Damages.at(static_cast<std::size_t>(type)); }
    DamageStat& Claw() { return GetDamage(DamageType::Claw); }
    DamageStat& Piercing() { return GetDamage(DamageType::Piercing); }
    DamageStat& Acid() { return GetDamage(DamageType::Acid); }
    DamageStat& Fire() { return GetDamage(DamageType::Fire); }
    DamageStat& Ice() { return GetDamage(DamageType::Ice); }
    DamageStat& Electricity() { return GetDamage(DamageType::Electricity); }
    DamageStat& Poison() { return GetDamage(DamageType::Poison); }

    int32_t MaxDamage() const;
    int32_t MinDamage() const;
    bool AnyValues() const { return MaxDamage() > 0; }
    DamageType GetHighestDamageType();
    float GetAveragedSum() const;

    /// Gives the block exactly one entry per type (new ones typed by their index, extra ones
    /// dropped); true when it changed anything.
    bool EnsureCompleteness();
    /// The other block made whole; the other is left as it is.
    void CopyFrom(const DamageBlock& other);
    void CopyFrom(const DamageBlock& other, int32_t multiplier);
    void CopyFrom(const DamageBlock& other, float multiplier);
    /// The sum of two blocks times a factor; throws when their types differ at some index.
    void CopyFrom(const DamageBlock& first, const DamageBlock& second, float multiplier);
    /// Adds multiplier times the other block.
    void MAD(const DamageBlock& other, int32_t multiplier);
    void Scale(float multiplier);
    /// "3-5 fire damage, 1-2 claw damage", or "No damage".
    std::string ToString() const;
    /// Types and ranges, not names.
    bool operator==(const DamageBlock& other) const;
    int32_t GetHashCode() const;

    std::vector<DamageStat> Damages;
};

/// How much of one damage type an actor shrugs off; negative percentages make it worse.
struct ResistanceStat {
    ResistanceStat() = default;
    explicit ResistanceStat(DamageType type) : Name(DamageTypeName(type)), Type(type) {}
    ResistanceStat(DamageType type, int32_t percent) : ResistanceStat(type) { Percent = percent; }

    /// The damage left of a hit of that type, the percentage rounded up; other types pass.
    int32_t Apply(int32_t damageValue, DamageType type) const;
    bool HasValue() const { return Percent != 0; }
    /// "+25% fire resistance".
    std::string ToString() const;
    /// The percent on an equipment trait, with the gain at that scale in green.
    std::string AsTraitLabel(float scale, bool combine) const;

    std::string Name = "Piercing";
    DamageType Type = DamageType::Piercing;
    int32_t Percent = 0;
};

/// One resistance per damage type, in type order. Content writes it as {"Fire": 25}.
class ResistanceBlock {
public:
    static constexpr int32_t DamageTypesCount = DamageBlock::DamageTypesCount;

    ResistanceBlock();

    ResistanceStat& GetResistance(DamageType type) { return Resistances.at(static_cast<std::size_t>(type)); }
    const ResistanceStat& GetResistance(DamageType type) const {
        return Resistances.at(static_cast<std::size_t>(type));
    }
    bool EnsureCompleteness();
    void Scale(float percentage);
    /// "+10% all resistances", "+25% fire resistance, -5% ice resistance" or "No resistances".
    std::string ToString() const;

    std::vector<ResistanceStat> Resistances;
};

/// The numbers of an actor. Templates hold one as their base; the actor rebuilds a copy of it
/// from its effects and the difficulty.
struct ActorStats {
    static void Describe(engine::TypeInfo<ActorStats>& type);

    /// The resistances against a hit that arrived that way.
    const ResistanceBlock& ResistancesFor(DamageSource source) const;

    int32_t maxHealth = 100;
    float speed = 10;
    float damageMultiplier = 1;
    float attackSpeedMultiplier = 1;
    float reloadSpeedMultiplier = 1;
    float projectileSpeedMultiplier = 1;
    float healthDropChance = 0;
    int32_t healthDropHealAmount = 5;
    int32_t startingPerks = 0;
    int32_t levelUpHeal = 0;
    float aimingMovementPenalty = 0.4f;
    int32_t recoveryPerSecond = 10;
    float dodgeChance = 0;
    float damageReflection = 0;
    float xpMultiplier = 1;
    float softPriceMultiplier = 1;
    float softCurrencyDropMultiplier = 1;
    float projectileReflectionChance = 0;
    float standStillFireBoost = 0;
    int32_t powerupCountBoost = 0;
    float powerupPowerBoost = 1;
    float rage = 0;
    float fury = 0;
    float agility = 0;
    ResistanceBlock groundResistances;
    ResistanceBlock blastResistances;
    ResistanceBlock directResistances;
    ResistanceBlock projectileResistances;
    float painChance = 0.1f;
    float painLength = 1;
};

/// The colour in which hits of a type are shown.
struct DamageColors {
    static glm::vec4 Get(DamageType type);
    /// The colour of the type with the largest maximum.
    static glm::vec4 Get(const DamageBlock& block);
};

struct DamageTypeUtil {
    static const std::array<DamageType, 7>& Types();
    static const std::array<DamageType, 5>& ElementalTypes();
    static bool IsElemental(DamageType type);
    /// The icon key of the type (the data manager's damage-type icons).
    static std::string GetIcon(DamageType type);
    /// The text of "DMG_" and the upper-case type name.
    static std::string GetLocalizedName(DamageType type);
    /// The localized elemental types joined by ", ", rebuilt when the language changes.
    static std::string GetElementalList();
};

struct TeamUtil {
    /// Whose AI an attack of this team warns: `Bad` for `Good`, `Good` for the others.
    static Team Opposite(Team team);
};

struct ActorSizeUtils {
    static float HeightScale(ActorSize size);
    static float AreaScale(ActorSize size);
    static float VolumeScale(ActorSize size);
};

}  // namespace game

template <>
struct engine::FieldCodec<game::DamageBlock> : engine::BasicCodec<game::DamageBlock> {
    static void Read(const nlohmann::ordered_json& value, game::DamageBlock& target, ReadContext& context);
    static nlohmann::ordered_json Write(const game::DamageBlock& value);
};

template <>
struct engine::FieldCodec<game::ResistanceBlock> : engine::BasicCodec<game::ResistanceBlock> {
    static void Read(const nlohmann::ordered_json& value, game::ResistanceBlock& target,
                     ReadContext& context);
    static nlohmann::ordered_json Write(const game::ResistanceBlock& value);
};
