/*
 * Does the arithmetic and wording of damage and resistances, and carries both between content JSON
 * and memory. A block is a vector indexed by the number of the damage type, so work that pairs two
 * blocks first brings both to seven entries through `Complete` or `WholeStats`. Float factors go
 * through `ScaledDamage`, so damage and resistances round alike. The codecs at the end start from
 * a default block, fill in the types that the JSON names, and leave out zero entries when writing.
 */
#include "actors/core/damage.h"

#include "actors/core/actor_detail.h"

#include "core/data/data_manager.h"
#include "core/localization/loc_man.h"
#include "engine/base/errors.h"
#include "engine/base/random.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"

#include <fmt/format.h>
#include <boost/describe/enum_to_string.hpp>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>

namespace game {
namespace {

std::string Lower(std::string text) {
    // The cast to unsigned char is needed because `tolower` is undefined for negative values,
    // which bytes above 127 become where char is signed.
    for (char& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

std::string Upper(std::string text) {
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

/// A damage value times a factor, rounded half to even in single precision; a result that does
/// not fit in 32 bits becomes the smallest 32-bit number.
int32_t ScaledDamage(int32_t value, float multiplier) {
    // `nearbyint` follows the current rounding mode, by default half to even: 5 times 0.5 is 2.5
    // and gives 2, while 7 times 0.5 is 3.5 and gives 4.
    const float product = static_cast<float>(value) * multiplier;
    const float rounded = std::nearbyint(product);
    // Written as a negated range so that NaN, for which every comparison is false, is caught too.
    // The upper bound is exclusive because a float cannot hold 2147483647, and converting a value
    // outside the range would be undefined.
    if (!(rounded >= -2147483648.0f && rounded < 2147483648.0f)) return std::numeric_limits<int32_t>::min();
    return static_cast<int32_t>(rounded);
}

/// One entry per type: new ones typed by their index, extra ones dropped.
template <typename Entry>
bool Complete(std::vector<Entry>& entries) {
    constexpr std::size_t count = DamageBlock::DamageTypesCount;
    // Only the count is looked at: seven entries pass as whole whatever their types and order are.
    if (entries.size() == count) return false;
    if (entries.size() > count) {
        entries.resize(count);
        return true;
    }
    // Starts at the present size, so existing entries keep their values. A vector of five gains
    // Electricity (5) and Poison (6), both at zero.
    for (std::size_t index = entries.size(); index < count; ++index)
        entries.emplace_back(static_cast<DamageType>(index));
    return true;
}

/// The stats of a block as they are once it is made whole, without changing it: its own when it
/// is whole already, else a whole copy in `scratch`.
const std::vector<DamageStat>& WholeStats(const DamageBlock& block, std::vector<DamageStat>& scratch) {
    // The result refers either to the block's own vector or to `scratch`, so both must outlive its
    // use. The copy is made only for a block that is not whole.
    if (block.Damages.size() == DamageBlock::DamageTypesCount) return block.Damages;
    scratch = block.Damages;
    Complete(scratch);
    return scratch;
}

// Negative numbers bring their own minus when formatted, so they get no prefix here; zero gets a
// plus.
std::string Sign(int32_t value) {
    return value >= 0 ? "+" : "";
}

}  // namespace

// These names are also the JSON keys of the codecs and, in upper case, part of the localization
// keys, so renaming an enumerator changes what content and translations must say.
std::string DamageTypeName(DamageType type) {
    return boost::describe::enum_to_string(type, "?");
}

std::string DamageOriginName(DamageOrigin origin) {
    return boost::describe::enum_to_string(origin, "?");
}

int32_t DamageStat::Roll() const {
    // A fixed value returns without drawing from the shared generator, so it does not advance the
    // sequence that other rolls use.
    if (Min == Max) return Min;
    return actor_detail::SharedRandom().Range(Min, Max);
}

std::string DamageStat::ToString() const {
    return fmt::format("{}-{} {} damage", Min, Max, Lower(DamageTypeName(Type)));
}

DamageBlock::DamageBlock() {
    // `Damages` starts empty, so this adds all seven types at zero, which lets `GetDamage` index
    // by type from the start.
    Complete(Damages);
}

int32_t DamageBlock::MaxDamage() const {
    int32_t sum = 0;
    for (const DamageStat& stat : Damages)
        sum += stat.Max;
    return sum;
}

int32_t DamageBlock::MinDamage() const {
    int32_t sum = 0;
    for (const DamageStat& stat : Damages)
        sum += stat.Min;
    return sum;
}

DamageType DamageBlock::GetHighestDamageType() {
    // Completing first guarantees an entry at index 0 to compare against, and is why this method
    // cannot be const.
    EnsureCompleteness();
    std::size_t best = 0;
    // Minimum plus maximum is twice the average, which orders the types without halving. Claw 2-10
    // gives 12 and Fire 7-7 gives 14, so Fire wins in spite of its lower maximum. The strict
    // comparison leaves ties to the lower index.
    for (std::size_t index = 1; index < Damages.size(); ++index)
        if (Damages[index].Min + Damages[index].Max > Damages[best].Min + Damages[best].Max) best = index;
    return Damages[best].Type;
}

float DamageBlock::GetAveragedSum() const {
    float sum = 0;
    for (const DamageStat& stat : Damages)
        if (stat.Max > 0) sum += static_cast<float>(stat.Min + stat.Max);
    // Halving once, in float, keeps half points: Claw 8-12 with Fire 3-3 gives (20 + 6) / 2 = 13,
    // and a lone 1-2 gives 1.5.
    return sum / 2;
}

bool DamageBlock::EnsureCompleteness() {
    return Complete(Damages);
}

void DamageBlock::CopyFrom(const DamageBlock& other) {
    Damages = other.Damages;
    Complete(Damages);
}

// The type of the factor picks the overload: a whole one multiplies exactly, a float one rounds
// every bound.
void DamageBlock::CopyFrom(const DamageBlock& other, int32_t multiplier) {
    CopyFrom(other);
    for (DamageStat& stat : Damages) {
        stat.Min *= multiplier;
        stat.Max *= multiplier;
    }
}

void DamageBlock::CopyFrom(const DamageBlock& other, float multiplier) {
    CopyFrom(other);
    for (DamageStat& stat : Damages) {
        // The bounds are rounded separately, so a range can close up: 3-5 times 0.5 gives 1.5 and
        // 2.5, which both round to 2.
        stat.Min = ScaledDamage(stat.Min, multiplier);
        stat.Max = ScaledDamage(stat.Max, multiplier);
    }
}

void DamageBlock::CopyFrom(const DamageBlock& first, const DamageBlock& second, float multiplier) {
    std::vector<DamageStat> firstWhole, secondWhole;
    // Both sources are resolved before this block is completed, so either may be this block
    // itself. If it was short, a copy has been taken by now; if it was whole, completing it
    // changes nothing and the reference stays good.
    const std::vector<DamageStat>& a = WholeStats(first, firstWhole);
    const std::vector<DamageStat>& b = WholeStats(second, secondWhole);
    EnsureCompleteness();
    for (std::size_t index = 0; index < Damages.size(); ++index) {
        // The types are checked index by index, so when a later pair differs, the entries before
        // it already hold their new values.
        if (a[index].Type != b[index].Type)
            throw engine::Error("Damage block params are not compatable between each other");
        DamageStat& stat = Damages[index];
        stat.Type = a[index].Type;
        // Adds before scaling so that rounding happens once: 1 and 2 at 0.5 give 1.5, hence 2,
        // whereas scaling each first would give 0 and 1.
        stat.Min = ScaledDamage(a[index].Min + b[index].Min, multiplier);
        stat.Max = ScaledDamage(a[index].Max + b[index].Max, multiplier);
        stat.Name = a[index].Name;
    }
}

void DamageBlock::MAD(const DamageBlock& other, int32_t multiplier) {
    std::vector<DamageStat> otherWhole;
    const std::vector<DamageStat>& stats = WholeStats(other, otherWhole);
    EnsureCompleteness();
    for (std::size_t index = 0; index < Damages.size(); ++index) {
        // Entries are paired by index alone, without the type check of the two-block `CopyFrom`,
        // and this block keeps its own types and names.
        Damages[index].Min += multiplier * stats[index].Min;
        Damages[index].Max += multiplier * stats[index].Max;
    }
}

// Rounds on every call, so factors do not chain exactly: 1 scaled twice by 1.5 becomes 2 and then
// 3, while once by 2.25 it becomes 2.
void DamageBlock::Scale(float multiplier) {
    EnsureCompleteness();
    for (DamageStat& stat : Damages) {
        stat.Min = ScaledDamage(stat.Min, multiplier);
        stat.Max = ScaledDamage(stat.Max, multiplier);
    }
}

std::string DamageBlock::ToString() const {
    std::string text;
    for (const DamageStat& stat : Damages) {
        if (stat.Max <= 0) continue;
        // The separator depends on text already written, not on the index, so skipped types leave
        // no stray comma.
        if (!text.empty()) text += ", ";
        text += stat.ToString();
    }
    return text.empty() ? "No damage" : text;
}

bool DamageBlock::operator==(const DamageBlock& other) const {
    // A block with missing entries differs from a completed one even if the extra entries are all
    // zero.
    if (Damages.size() != other.Damages.size()) return false;
    for (std::size_t index = 0; index < Damages.size(); ++index) {
        const DamageStat& a = Damages[index];
        const DamageStat& b = other.Damages[index];
        if (a.Type != b.Type || a.Min != b.Min || a.Max != b.Max) return false;
    }
    return true;
}

int32_t DamageBlock::GetHashCode() const {
    int32_t hash = 0;
    // Uses the same fields as `operator==` and leaves out the name, so equal blocks hash equally.
    // Zero entries still count through their type: a default block gives 13 * (0 + 1 + ... + 6) =
    // 273.
    for (const DamageStat& stat : Damages)
        hash += static_cast<int32_t>(stat.Type) * 13 + stat.Min * 7 + stat.Max;
    return hash;
}

int32_t ResistanceStat::Apply(int32_t damageValue, DamageType type) const {
    if (type != Type) return damageValue;
    // Adding 99 before the division rounds a positive result up: 10 damage at 25% gives (750 + 99)
    // / 100 = 8, and 1 damage at 99% still gives 1. The clamp makes 100% and above leave nothing
    // instead of turning negative, while -50% raises 10 to 15.
    return (damageValue * std::max(0, 100 - Percent) + 99) / 100;
}

std::string ResistanceStat::ToString() const {
    return fmt::format("{}{}% {} resistance", Sign(Percent), Percent, Lower(DamageTypeName(Type)));
}

std::string ResistanceStat::AsTraitLabel(float scale, bool combine) const {
    // With 20 percent and a scale of 1.5 this is 30: combined, the label reads "+30%"; otherwise
    // it shows +20 followed by a coloured +10. When rounding leaves no difference, the plain
    // percentage is enough.
    const int32_t scaled = ScaledDamage(Percent, scale);
    const int32_t difference = scaled - Percent;
    if (combine || difference == 0) return fmt::format("{}{}%", Sign(scaled), combine ? scaled : Percent);
    return fmt::format("{}{}<color=#00ff00ff>{}{}</color>%", Sign(Percent), Percent,
                       difference > 0 ? "+" : "", difference);
}

ResistanceBlock::ResistanceBlock() {
    Complete(Resistances);
}

bool ResistanceBlock::EnsureCompleteness() {
    return Complete(Resistances);
}

// Despite its name the parameter is a plain factor: 1.5 turns 20% into 30%. Only the entries
// present are scaled; nothing is completed.
void ResistanceBlock::Scale(float percentage) {
    for (ResistanceStat& stat : Resistances)
        stat.Percent = ScaledDamage(stat.Percent, percentage);
}

std::string ResistanceBlock::ToString() const {
    if (Resistances.empty()) return "No resistances";
    bool same = true;
    // Compares every entry with the first, so seven entries of 10 become one "+10% all
    // resistances" instead of seven phrases.
    for (const ResistanceStat& stat : Resistances)
        same = same && stat.Percent == Resistances.front().Percent;
    if (same) {
        const int32_t percent = Resistances.front().Percent;
        if (percent == 0) return "No resistances";
        return fmt::format("{}{}% all resistances", Sign(percent), percent);
    }
    std::string text;
    for (const ResistanceStat& stat : Resistances) {
        if (stat.Percent == 0) continue;
        if (!text.empty()) text += ", ";
        text += stat.ToString();
    }
    return text.empty() ? "No resistances" : text;
}

// The strings are the names under which the fields are described, separate from the member names,
// so renaming a member leaves them alone. None is marked required.
void ActorStats::Describe(engine::TypeInfo<ActorStats>& type) {
    type.Field("maxHealth", &ActorStats::maxHealth);
    type.Field("speed", &ActorStats::speed);
    type.Field("damageMultiplier", &ActorStats::damageMultiplier);
    type.Field("attackSpeedMultiplier", &ActorStats::attackSpeedMultiplier);
    type.Field("reloadSpeedMultiplier", &ActorStats::reloadSpeedMultiplier);
    type.Field("projectileSpeedMultiplier", &ActorStats::projectileSpeedMultiplier);
    type.Field("healthDropChance", &ActorStats::healthDropChance);
    type.Field("healthDropHealAmount", &ActorStats::healthDropHealAmount);
    type.Field("startingPerks", &ActorStats::startingPerks);
    type.Field("levelUpHeal", &ActorStats::levelUpHeal);
    type.Field("aimingMovementPenalty", &ActorStats::aimingMovementPenalty);
    type.Field("recoveryPerSecond", &ActorStats::recoveryPerSecond);
    type.Field("dodgeChance", &ActorStats::dodgeChance);
    type.Field("damageReflection", &ActorStats::damageReflection);
    type.Field("xpMultiplier", &ActorStats::xpMultiplier);
    type.Field("softPriceMultiplier", &ActorStats::softPriceMultiplier);
    type.Field("softCurrencyDropMultiplier", &ActorStats::softCurrencyDropMultiplier);
    type.Field("projectileReflectionChance", &ActorStats::projectileReflectionChance);
    type.Field("standStillFireBoost", &ActorStats::standStillFireBoost);
    type.Field("powerupCountBoost", &ActorStats::powerupCountBoost);
    type.Field("powerupPowerBoost", &ActorStats::powerupPowerBoost);
    type.Field("rage", &ActorStats::rage);
    type.Field("fury", &ActorStats::fury);
    type.Field("agility", &ActorStats::agility);
    // The four resistance blocks have a `FieldCodec` of their own, at the end of this file.
    type.Field("groundResistances", &ActorStats::groundResistances);
    type.Field("blastResistances", &ActorStats::blastResistances);
    type.Field("directResistances", &ActorStats::directResistances);
    type.Field("projectileResistances", &ActorStats::projectileResistances);
    type.Field("painChance", &ActorStats::painChance);
    type.Field("painLength", &ActorStats::painLength);
}

const ResistanceBlock& ActorStats::ResistancesFor(DamageSource source) const {
    switch (source) {
        case DamageSource::Projectile:
            return projectileResistances;
        case DamageSource::Explosion:
            return blastResistances;
        case DamageSource::GroundHazard:
            return groundResistances;
        // Channel, Melee, Self and Reflection end here, as would any source added without a case
        // of its own. The reference points into this object and must not outlive it.
        default:
            return directResistances;
    }
}

glm::vec4 DamageColors::Get(DamageType type) {
    // With no default label, compilers that warn about switches can point out a type that was
    // added without a colour; values outside the enum fall through to white.
    switch (type) {
        case DamageType::Claw:
            return {0.7f, 0.7f, 0.7f, 1};
        case DamageType::Piercing:
            return {1, 1, 1, 1};
        case DamageType::Acid:
            return {0, 1, 0, 1};
        case DamageType::Fire:
            return {1, 0.25f, 0, 1};
        case DamageType::Ice:
            return {0.3f, 0.7f, 1, 1};
        case DamageType::Electricity:
            return {0.6f, 0.3f, 1, 1};
        case DamageType::Poison:
            return {0.85f, 1, 0, 1};
    }
    return {1, 1, 1, 1};
}

glm::vec4 DamageColors::Get(const DamageBlock& block) {
    // Judges by maximum alone, unlike `GetHighestDamageType`: Claw 2-10 beats Fire 7-7 here. The
    // index itself becomes the type, so the entries must be in type order. An empty block is never
    // indexed and gets the Claw colour.
    std::size_t best = 0;
    for (std::size_t index = 1; index < block.Damages.size(); ++index)
        if (block.Damages[index].Max > block.Damages[best].Max) best = index;
    return Get(static_cast<DamageType>(best));
}

const std::array<DamageType, 7>& DamageTypeUtil::Types() {
    static const std::array<DamageType, 7> types{
        DamageType::Claw, DamageType::Piercing,    DamageType::Acid,  DamageType::Fire,
        DamageType::Ice,  DamageType::Electricity, DamageType::Poison};
    return types;
}

const std::array<DamageType, 5>& DamageTypeUtil::ElementalTypes() {
    static const std::array<DamageType, 5> types{DamageType::Acid, DamageType::Fire, DamageType::Ice,
                                                 DamageType::Electricity, DamageType::Poison};
    return types;
}

bool DamageTypeUtil::IsElemental(DamageType type) {
    const auto value = static_cast<int32_t>(type);
    // Acid (2) to Poison (6) must stay contiguous and agree with `ElementalTypes`; a new or
    // renumbered type means changing both.
    return value >= 2 && value <= 6;
}

std::string DamageTypeUtil::GetIcon(DamageType type) {
    return DataManager::Instance().GetDamageTypeIcon(static_cast<int32_t>(type));
}

std::string DamageTypeUtil::GetLocalizedName(DamageType type) {
    return LocMan::Get("DMG_" + Upper(DamageTypeName(type)));
}

std::string DamageTypeUtil::GetElementalList() {
    struct Cache {
        std::string language;
        std::string list;
    };
    static Cache outside;
    // The application's cache is used only while an application exists; outside one, the
    // function's own static takes its place.
    Cache& cache = engine::Application::Exists() ? engine::AppStatic<Cache>() : outside;
    const std::string language = LocMan::Instance() ? LocMan::Instance()->LanguageTag() : std::string();
    // The empty-list test is needed besides the language: without a `LocMan` the first call finds
    // an empty tag on both sides, and the language alone would not start the build.
    if (cache.list.empty() || cache.language != language) {
        // The loop appends, so the list in the former language has to go first.
        cache.list.clear();
        for (DamageType type : ElementalTypes()) {
            if (!cache.list.empty()) cache.list += ", ";
            cache.list += GetLocalizedName(type);
        }
        cache.language = language;
    }
    return cache.list;
}

Team TeamUtil::Opposite(Team team) {
    return team == Team::Good ? Team::Bad : Team::Good;
}

float ActorSizeUtils::HeightScale(ActorSize size) {
    static constexpr float sizes[] = {0.5f, 1, 1.6f, 2.2f, 2.7f, 3.5f};
    // The table is indexed by the number of the size, and the clamp keeps stray values inside it:
    // -1 counts as Tiny, 9 as Epic. A new size needs both an entry and a higher bound.
    return sizes[static_cast<std::size_t>(std::clamp(static_cast<int32_t>(size), 0, 5))];
}

float ActorSizeUtils::AreaScale(ActorSize size) {
    const float h = HeightScale(size);
    // Small is the unit at 1; Tiny at half the height has a quarter of the area and, in
    // `VolumeScale`, an eighth of the volume.
    return h * h;
}

float ActorSizeUtils::VolumeScale(ActorSize size) {
    const float h = HeightScale(size);
    return h * h * h;
}

}  // namespace game

namespace engine {
namespace {

/// The type named by a key, or none.
std::optional<game::DamageType> TypeNamed(const std::string& name) {
    // The match is exact and case-sensitive: "Fire" is found, "fire" is not.
    for (game::DamageType type : game::DamageTypeUtil::Types())
        if (game::DamageTypeName(type) == name) return type;
    return std::nullopt;
}

// `entries` must already be whole, since the type's number is used as an index; both callers
// assign a default block first. An unknown key is reported and skipped, so the keys after it are
// still read.
template <typename Entry, typename Fill>
void ReadTyped(const nlohmann::ordered_json& value, std::vector<Entry>& entries, ReadContext& context,
               Fill fill) {
    if (!value.is_object()) return context.Fail("expected an object keyed by damage type");
    for (const auto& [key, entry] : value.items()) {
        // Open for one iteration, so that it also covers failures raised inside `fill`.
        ReadContext::Scope scope(context, key);
        const auto type = TypeNamed(key);
        if (!type) {
            context.Fail("not a damage type");
            continue;
        }
        fill(entries.at(static_cast<std::size_t>(*type)), entry);
    }
}

}  // namespace

void FieldCodec<game::DamageBlock>::Read(const nlohmann::ordered_json& value, game::DamageBlock& target,
                                         ReadContext& context) {
    // Starting afresh means that types the JSON does not name end at zero instead of keeping the
    // target's earlier values.
    target = game::DamageBlock();
    ReadTyped(value, target.Damages, context,
              [&](game::DamageStat& stat, const nlohmann::ordered_json& entry) {
                  // A single number sets both bounds, so 3 becomes 3-3 and [8, 12] becomes 8-12.
                  // Any other form is reported, and the stat stays at zero.
                  if (entry.is_number_integer()) {
                      stat.Min = stat.Max = entry.get<int32_t>();
                  } else if (entry.is_array() && entry.size() == 2 && entry[0].is_number_integer() &&
                             entry[1].is_number_integer()) {
                      stat.Min = entry[0].get<int32_t>();
                      stat.Max = entry[1].get<int32_t>();
                  } else {
                      context.Fail("expected a whole number or [min, max]");
                  }
              });
}

nlohmann::ordered_json FieldCodec<game::DamageBlock>::Write(const game::DamageBlock& value) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const game::DamageStat& stat : value.Damages) {
        // Both bounds must be zero for a type to be left out, as reading restores exactly that. A
        // fixed 3 is written as [3, 3], which reads back the same.
        if (stat.Min == 0 && stat.Max == 0) continue;
        json[game::DamageTypeName(stat.Type)] = nlohmann::ordered_json::array({stat.Min, stat.Max});
    }
    return json;
}

void FieldCodec<game::ResistanceBlock>::Read(const nlohmann::ordered_json& value,
                                             game::ResistanceBlock& target, ReadContext& context) {
    target = game::ResistanceBlock();
    ReadTyped(value, target.Resistances, context,
              [&](game::ResistanceStat& stat, const nlohmann::ordered_json& entry) {
                  // Fractions such as 25.5 and quoted numbers are refused, and the resistance then
                  // stays at 0.
                  if (entry.is_number_integer())
                      stat.Percent = entry.get<int32_t>();
                  else
                      context.Fail("expected a whole percentage");
              });
}

nlohmann::ordered_json FieldCodec<game::ResistanceBlock>::Write(const game::ResistanceBlock& value) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    for (const game::ResistanceStat& stat : value.Resistances)
        if (stat.Percent != 0) json[game::DamageTypeName(stat.Type)] = stat.Percent;
    return json;
}

}  // namespace engine
