/*
 * Changes the owner's stats, or those of the weapon a player holds, and describes each change as a
 * trait row. Most effects supply only a modifier, a row description and perhaps a text, while
 * three class templates do the shared work: one modifies an actor stat, one multiplies it, one
 * modifies a weapon stat. They write into the current stats in place, so effects build on what
 * earlier ones left there. Rows take one path: icon and badge keys are resolved to icons, then
 * MakeTrait builds the trait. The remaining effects act on events such as a reload or the start of
 * the effect, or answer questions about a bullet's place in the magazine.
 */
#include "effects/stats/stat_effects.h"

#include "actors/abilities/player_ability.h"
#include "actors/actions/actor_action.h"
#include "actors/core/actor.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/equipment_traits.h"
#include "core/localization/loc_man.h"
#include "core/random/util_random.h"
#include "core/text/number_text.h"
#include "core/util.h"
#include "enemies/zombie_controller.h"
#include "engine/content/content.h"
#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "player/player_controller.h"
#include "player/weapons/weapon_controller.h"

namespace game {
namespace {

using namespace stat_trait_colors;

// Expects icons that are already resolved, not keys. Without a badge argument the look's badge
// stays an empty string, and the badge colour then has nothing to colour.
std::shared_ptr<EquipmentTrait> MakeTrait(const EquipmentLevel& equipment, std::string mainLabel,
                                          std::string tooltipTitle, std::string tooltipText, std::string icon,
                                          glm::vec4 iconColor, std::string badge = {},
                                          glm::vec4 badgeColor = White) {
    CustomTrait::Look look;
    look.mainIcon = std::move(icon);
    look.mainIconColor = iconColor;
    look.badge = std::move(badge);
    look.badgeColor = badgeColor;
    look.frameColor = {0, 0, 0, 1};
    return std::make_shared<CustomTrait>(equipment, std::move(mainLabel), std::move(tooltipTitle),
                                         std::move(tooltipText), std::move(look));
}

std::string IconOf(const char* key) {
    return DataManager::Instance().Icons().Get(key, key);
}

/// An icon by key; the empty key stands for the run's money (dukats).
std::string RowIcon(const char* key) {
    // Looks at the first character, so the key may be empty but must not be null.
    if (!*key) return DataManager::Instance().CurrencyIcons().Get(Currency::Dukat().Key);
    return IconOf(key);
}

/// The badges named after damage types show that type's icon.
std::string BadgeIcon(const char* key) {
    // Rows without a badge come through here with an empty key and must get an empty string back,
    // not the result of an icon lookup.
    if (!*key) return {};
    // Only these two types are tried. The name of another damage type would be looked up as an
    // ordinary icon key, so a row that wants such a badge needs its type added to this list.
    for (DamageType type : {DamageType::Claw, DamageType::Piercing})
        if (DamageTypeName(type) == key)
            return DataManager::Instance().GetDamageTypeIcon(static_cast<int32_t>(type));
    return IconOf(key);
}

/// "+20" for 1.2, "-10" for 0.9: the part of a multiplier above 1, in per cent.
std::string MultiplierText(float multiplier) {
    // A negative number brings its own minus, so only the plus has to be written; a multiplier of
    // exactly 1 counts as a plus. The per cent sign is left to the caller.
    return (multiplier >= 1 ? "+" : "") + numtext::Float((multiplier - 1) * 100);
}

}  // namespace

// Stat is a pointer to a member of ActorStats given as a template argument, so each stat gets a
// class of its own and no lookup is needed while stats are calculated.
template <typename Modifier, auto Stat>
void OwnerStatEffect<Modifier, Stat>::OnStatsCalculation() {
    Actor* owner = Owner.Get();
    // An effect without an owner, or with an owner whose current stats do not exist yet, changes
    // nothing.
    if (!owner || !owner->CurrentStats) return;
    // The first star binds tighter than the member access: CurrentStats is dereferenced, then Stat
    // picks the field. The modifier is applied once per calculation, while WeaponStatEffect
    // repeats it for LevelIterations.
    modification.ModifyInPlace(*owner->CurrentStats.*Stat);
}

// Row decides whether the effect shows at all: an empty optional means that it still works on the
// stat but adds no trait.
template <typename Modifier, auto Stat>
void OwnerStatEffect<Modifier, Stat>::GatherTraits(const EquipmentLevel& equipment,
                                                   std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                                                   float scale, float nextScale) {
    const std::optional<StatTraitRow> row = Row();
    if (!row) return;
    // The figure is made once here and handed to TooltipText, so that an effect can place it
    // anywhere in its sentence.
    const std::string combined = modification.GetScalingInfo(scale, nextScale, true, PercentLabel());
    traits.push_back(MakeTrait(equipment, MainLabel(scale, nextScale), row->title,
                               TooltipText(combined, *row), RowIcon(row->icon), row->iconColor,
                               BadgeIcon(row->badge), row->badgeColor));
}

// Multiplies what is already there, so several of these effects compound: 1.2 and 1.5 on a stat of
// 1 leave 1.8. An amount added to the stat before this call is multiplied too, one added later is
// not.
template <auto Stat>
void OwnerMultiplierEffect<Stat>::OnStatsCalculation() {
    Actor* owner = Owner.Get();
    if (!owner || !owner->CurrentStats) return;
    *owner->CurrentStats.*Stat *= multiplier;
}

template <auto Stat>
std::string OwnerMultiplierEffect<Stat>::GenerateInfoText() {
    // The suffix has to bring the per cent sign and the stat's name, since MultiplierText ends
    // with the bare number.
    return MultiplierText(multiplier) + InfoSuffix();
}

// The template bodies are in this .cpp, so other sources can link only against the pairs listed
// here. A new stat effect needs its own line, with a modifier that fits the type of the stat.
template class OwnerStatEffect<ValueModifierFloat, &ActorStats::agility>;
template class OwnerStatEffect<ValueModifierFloat, &ActorStats::damageReflection>;
template class OwnerStatEffect<ValueModifierFloat, &ActorStats::dodgeChance>;
template class OwnerStatEffect<ValueModifierFloat, &ActorStats::fury>;
template class OwnerStatEffect<ValueModifierInt, &ActorStats::levelUpHeal>;
template class OwnerStatEffect<ValueModifierFloat, &ActorStats::healthDropChance>;
// Needed even though MaxHealthEffect has its own OnStatsCalculation, because its trait row still
// comes from the template.
template class OwnerStatEffect<ValueModifierInt, &ActorStats::maxHealth>;
template class OwnerStatEffect<ValueModifierFloat, &ActorStats::painChance>;
template class OwnerStatEffect<ValueModifierInt, &ActorStats::powerupCountBoost>;
template class OwnerStatEffect<ValueModifierFloat, &ActorStats::powerupPowerBoost>;
template class OwnerStatEffect<ValueModifierFloat, &ActorStats::projectileReflectionChance>;
template class OwnerStatEffect<ValueModifierFloat, &ActorStats::rage>;
template class OwnerStatEffect<ValueModifierFloat, &ActorStats::softCurrencyDropMultiplier>;
template class OwnerStatEffect<ValueModifierFloat, &ActorStats::softPriceMultiplier>;
template class OwnerStatEffect<ValueModifierFloat, &ActorStats::standStillFireBoost>;
template class OwnerStatEffect<ValueModifierFloat, &ActorStats::xpMultiplier>;
template class OwnerMultiplierEffect<&ActorStats::attackSpeedMultiplier>;
template class OwnerMultiplierEffect<&ActorStats::damageMultiplier>;
template class OwnerMultiplierEffect<&ActorStats::speed>;

// The owner's stats.

void AgilityEffect::Describe(engine::TypeInfo<AgilityEffect>& type) {
    // The modifier is a member of the base template, so the address has the base's type. Naming
    // the field type explicitly leaves the compiler only a conversion to do, from a base member
    // pointer to one of the effect.
    type.Field<ValueModifierFloat>("agilityModification", &AgilityEffect::modification);
}

void DamageReflectionEffect::Describe(engine::TypeInfo<DamageReflectionEffect>& type) {
    type.Field<ValueModifierFloat>("damageReflectionModification", &DamageReflectionEffect::modification);
}

std::optional<StatTraitRow> DamageReflectionEffect::Row() const {
    // The order is title, tooltip text, icon key, icon colour, badge key, badge colour. The
    // tooltip text is empty because TooltipText below writes the whole sentence. Claw is one of
    // the names that BadgeIcon turns into a damage type's icon.
    return StatTraitRow{"Damage reflection", "", "ricochet", Reflection, "Claw", Yellow};
}

// Overridden because the figure stands in the middle of the sentence, where a text added after it
// would not do.
std::string DamageReflectionEffect::TooltipText(const std::string& combined, const StatTraitRow&) const {
    return "You reflect " + combined + " of incoming melee damage back to the attacker";
}

void DodgeChanceEffect::Describe(engine::TypeInfo<DodgeChanceEffect>& type) {
    type.Field<ValueModifierFloat>("chanceModification", &DodgeChanceEffect::modification);
}

std::optional<StatTraitRow> DodgeChanceEffect::Row() const {
    // Badge key and colour are left out, so the row keeps the defaults that StatTraitRow gives
    // them.
    return StatTraitRow{"Dodge chance", " to your chance to dodge incoming attacks", "dodge", Yellow};
}

void FuryEffect::Describe(engine::TypeInfo<FuryEffect>& type) {
    type.Field<ValueModifierFloat>("furyModification", &FuryEffect::modification);
}

void HealOnLevelUpEffect::Describe(engine::TypeInfo<HealOnLevelUpEffect>& type) {
    type.Field<ValueModifierInt>("levelUpHealModification", &HealOnLevelUpEffect::modification);
}

std::optional<StatTraitRow> HealOnLevelUpEffect::Row() const {
    return StatTraitRow{"Heal on level up", " HP every time you level-up", "heal", Health, "xp", Yellow};
}

void HealthDropChanceEffect::Describe(engine::TypeInfo<HealthDropChanceEffect>& type) {
    type.Field<ValueModifierFloat>("healthDropChanceModification", &HealthDropChanceEffect::modification);
}

std::optional<StatTraitRow> HealthDropChanceEffect::Row() const {
    return StatTraitRow{
        "Health drop chance", " chance for enemies to drop healing pickups", "heal", Health, "dice", White};
}

void MaxHealthEffect::Describe(engine::TypeInfo<MaxHealthEffect>& type) {
    type.Field<ValueModifierInt>("maxHealthModification", &MaxHealthEffect::modification);
}

// Replaces the template's version so that a change of the maximum keeps the owner equally healthy:
// 50 of 100 becomes 75 of 150 when the maximum grows by half.
void MaxHealthEffect::OnStatsCalculation() {
    Actor* owner = Owner.Get();
    if (!owner || !owner->CurrentStats) return;
    // Must be read before the maximum changes. Read afterwards, it would set the old health
    // against the new maximum, 50 of 150 in the example, and the share would shrink.
    const float fraction = owner->HealthFraction();
    const int32_t before = owner->CurrentStats->maxHealth;
    // Modify returns the new value and leaves its argument alone, so before is still there for the
    // comparison.
    owner->CurrentStats->maxHealth = modification.Modify(before);
    // When the maximum stays the same, current health is not written at all, which also spares it
    // a needless round trip through a fraction.
    if (owner->CurrentStats->maxHealth != before) owner->SetHealthFraction(fraction);
}

std::optional<StatTraitRow> MaxHealthEffect::Row() const {
    return StatTraitRow{"Max health", " to your starting and maximum health", "max-health", Health};
}

void PainChanceEffect::Describe(engine::TypeInfo<PainChanceEffect>& type) {
    type.Field<ValueModifierFloat>("painChanceModification", &PainChanceEffect::modification);
}

std::optional<StatTraitRow> PainChanceEffect::Row() const {
    return StatTraitRow{
        "Stagger chance", " chance to stagger when hurt", "pain", {1, 0.4f, 0.1f, 1}, "dice", White};
}

void PowerupCountBoostEffect::Describe(engine::TypeInfo<PowerupCountBoostEffect>& type) {
    type.Field<ValueModifierInt>("powerupCountBoostModification", &PowerupCountBoostEffect::modification);
}

std::optional<StatTraitRow> PowerupCountBoostEffect::Row() const {
    return StatTraitRow{"Powerup count boost", " to your charges for each new powerup", "powerup-charges",
                        stat_trait_colors::Powerup};
}

void PowerupPowerBoostEffect::Describe(engine::TypeInfo<PowerupPowerBoostEffect>& type) {
    type.Field<ValueModifierFloat>("powerupPowerBoostModification", &PowerupPowerBoostEffect::modification);
}

std::optional<StatTraitRow> PowerupPowerBoostEffect::Row() const {
    return StatTraitRow{"Powerup potency", " stronger powerup effects", "powerup-potency",
                        stat_trait_colors::Powerup};
}

void ProjectileReflectionChanceEffect::Describe(engine::TypeInfo<ProjectileReflectionChanceEffect>& type) {
    type.Field<ValueModifierFloat>("projectileReflectionChanceModification",
                                   &ProjectileReflectionChanceEffect::modification);
}

std::optional<StatTraitRow> ProjectileReflectionChanceEffect::Row() const {
    // Shares the ricochet icon and its colour with damage reflection; the badge is what tells the
    // two rows apart.
    return StatTraitRow{"Projectile reflection",
                        " to your chance to reflect enemy projectiles",
                        "ricochet",
                        Reflection,
                        "Piercing",
                        Yellow};
}

void RageEffect::Describe(engine::TypeInfo<RageEffect>& type) {
    type.Field<ValueModifierFloat>("rageModification", &RageEffect::modification);
}

void SoftCurrencyDropMultiplierEffect::Describe(engine::TypeInfo<SoftCurrencyDropMultiplierEffect>& type) {
    type.Field<ValueModifierFloat>("softCurrencyDropMultiplierModification",
                                   &SoftCurrencyDropMultiplierEffect::modification);
}

std::optional<StatTraitRow> SoftCurrencyDropMultiplierEffect::Row() const {
    // The empty icon key makes RowIcon take the dukat icon. The tooltip text is empty as well,
    // since the sentence needs the currency's name.
    return StatTraitRow{"Dukat Drop", "", "", White};
}

std::string SoftCurrencyDropMultiplierEffect::TooltipText(const std::string& combined,
                                                          const StatTraitRow&) const {
    // The name is read from Currency each time, so the tooltip follows the currency's own data and
    // not a fixed word.
    return combined + " increase to your in-game " + Currency::Dukat().Name + " drops";
}

void SoftPriceMultiplierEffect::Describe(engine::TypeInfo<SoftPriceMultiplierEffect>& type) {
    type.Field<ValueModifierFloat>("softPriceMultiplierModification",
                                   &SoftPriceMultiplierEffect::modification);
}

std::optional<StatTraitRow> SoftPriceMultiplierEffect::Row() const {
    // As with the drop row, the empty icon key selects the dukat icon and TooltipText supplies the
    // sentence.
    return StatTraitRow{"Prices", "", "", White};
}

std::string SoftPriceMultiplierEffect::TooltipText(const std::string& combined, const StatTraitRow&) const {
    return combined + " to your in-game " + Currency::Dukat().Name + " prices";
}

void StandStillFireBoostEffect::Describe(engine::TypeInfo<StandStillFireBoostEffect>& type) {
    type.Field<ValueModifierFloat>("standStillFireRateBoostModification",
                                   &StandStillFireBoostEffect::modification);
}

std::optional<StatTraitRow> StandStillFireBoostEffect::Row() const {
    return StatTraitRow{"Stand-still fire rate", " to your weapon fire rate (APS) while standing still",
                        "accuracy", Yellow};
}

void XPMultiplierEffect::Describe(engine::TypeInfo<XPMultiplierEffect>& type) {
    type.Field<ValueModifierFloat>("xpMultiplierModification", &XPMultiplierEffect::modification);
}

std::optional<StatTraitRow> XPMultiplierEffect::Row() const {
    return StatTraitRow{"XP boost", " boost to your XP gains", "xp", Yellow};
}

// Puts the unit behind the figure on the row itself. The last argument, for which the template
// passes PercentLabel(), is fixed to false here.
std::string XPMultiplierEffect::MainLabel(float scale, float nextScale) const {
    return modification.GetScalingInfo(scale, nextScale, false, false) + " XP";
}

// Multipliers of the owner's stats.

void AttackSpeedEffect::Describe(engine::TypeInfo<AttackSpeedEffect>& type) {
    type.Field<float>("multiplier", &AttackSpeedEffect::multiplier);
}

// The row's label is given both scales, while the tooltip states only the value at the present
// one. GetScaledModifier has to come first, because the percentage is taken from the scaled
// multiplier.
void AttackSpeedEffect::GatherTraits(const EquipmentLevel& equipment,
                                     std::vector<std::shared_ptr<EquipmentTrait>>& traits, float scale,
                                     float nextScale) {
    traits.push_back(MakeTrait(
        equipment, EquipmentTrait::GetMultiplierLabel(multiplier, scale, nextScale, true), "Attack speed",
        "Modifies your weapon's attack speed (APS) by " +
            Util::GetRelativePercentage(Util::GetScaledModifier(multiplier, scale), true),
        IconOf("speed"), Yellow));
}

void DamageMultiplierEffect::Describe(engine::TypeInfo<DamageMultiplierEffect>& type) {
    type.Field<float>("multiplier", &DamageMultiplierEffect::multiplier);
}

// Shows the unscaled bonus and, in green, what the scale adds to it. If 1.2 is scaled to 1.3, the
// first part is made from 1.2 and the green part from 1.3 - 1.2 + 1 = 1.1, so 20 is followed by
// 10.
std::string DamageMultiplierEffect::MainLabel(float scale) const {
    std::string label = Util::GetRelativePercentage(multiplier, false);
    // At scale 1 there is nothing gained to show, so the label is the base figure alone.
    if (scale != 1) {
        const float scaled = Util::GetScaledModifier(multiplier, scale);
        // GetRelativePercentage expects a multiplier, not a difference, and the added 1 turns the
        // gain back into one.
        label +=
            "<color=#00ff00ff>" + Util::GetRelativePercentage(scaled - multiplier + 1, false) + "</color>";
    }
    // One sign closes the whole label, outside the colour tag; both figures were asked for with
    // false, unlike the tooltip's.
    return label + "%";
}

// The tooltip gives the total after scaling, so in the example of MainLabel it is made from 1.3 as
// one figure, not as base and gain.
void DamageMultiplierEffect::GatherTraits(const EquipmentLevel& equipment,
                                          std::vector<std::shared_ptr<EquipmentTrait>>& traits, float scale,
                                          float) {
    traits.push_back(
        MakeTrait(equipment, MainLabel(scale), "Damage",
                  "Modifies your weapon's base damage by " +
                      Util::GetRelativePercentage(Util::GetScaledModifier(multiplier, scale), true),
                  IconOf("damage"), {1, 0.5f, 0, 1}));
}

void MovementSpeedEffect::Describe(engine::TypeInfo<MovementSpeedEffect>& type) {
    type.Field<float>("multiplier", &MovementSpeedEffect::multiplier);
}

void MovementSpeedEffect::GatherTraits(const EquipmentLevel& equipment,
                                       std::vector<std::shared_ptr<EquipmentTrait>>& traits, float scale,
                                       float nextScale) {
    traits.push_back(MakeTrait(
        equipment, EquipmentTrait::GetMultiplierLabel(multiplier, scale, nextScale, true), "Movement speed",
        Util::GetRelativePercentage(Util::GetScaledModifier(multiplier, scale), true) +
            " to your movement speed",
        IconOf("movement-speed"), Yellow));
}

void MeleeDamageEffect::Describe(engine::TypeInfo<MeleeDamageEffect>& type) {
    type.Field("multiplier", &MeleeDamageEffect::multiplier);
}

void MeleeDamageEffect::OnStatsCalculation() {
    Actor* owner = Owner.Get();
    // The cast gives null for a missing owner as well as for an actor of another kind, so one test
    // covers both. The result itself is not needed, as nativeMelee belongs to Actor.
    if (!dynamic_cast<ZombieController*>(owner)) return;
    owner->nativeMelee.damage.Scale(multiplier);
}

std::string MeleeDamageEffect::GenerateInfoText() {
    return MultiplierText(multiplier) + "% melee damage";
}

// The held weapon of a player's character.

namespace {

/// The weapon whose current stats a weapon effect changes: the one a player's character holds.
WeaponController* HeldWeaponOfPlayer(const engine::Ref<Actor>& owner) {
    // Null comes back in two cases, when the owner is missing or no player and when the player
    // holds no weapon, so callers have to check the result.
    auto* player = dynamic_cast<PlayerController*>(owner.Get());
    return player ? player->Weapon().Get() : nullptr;
}

}  // namespace

// The effect follows the weapon held at the time of the calculation; one that is put away is not
// touched by later calls.
template <typename Modifier>
void WeaponStatEffect<Modifier>::OnStatsCalculation() {
    WeaponController* weapon = HeldWeaponOfPlayer(Owner);
    // The weapon may be null here and nothing else checks it before it is used, so IsApplicableTo
    // has to answer false for null.
    if (!IsApplicableTo(weapon)) return;
    // A reference into the weapon's current stats, chosen by the concrete effect; a copy here
    // would lose the change.
    Value& stat = Target(weapon->CurrentStats());
    // Every round starts from the result of the last. With three rounds, a modifier that adds 5
    // adds 15, and one that works in proportion compounds.
    for (int32_t i = 0; i < LevelIterations; ++i)
        modification.ModifyInPlace(stat);
}

// Unlike the owner's effects, a weapon effect always has a row. The row's tooltip text is joined
// directly to the figure, so it must begin with a space.
template <typename Modifier>
void WeaponStatEffect<Modifier>::GatherTraits(const EquipmentLevel& equipment,
                                              std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                                              float scale, float nextScale) {
    const StatTraitRow row = Row();
    traits.push_back(MakeTrait(equipment, modification.GetScalingInfo(scale, nextScale, false, true),
                               row.title,
                               modification.GetScalingInfo(scale, nextScale, true, true) + row.tooltip,
                               RowIcon(row.icon), row.iconColor, BadgeIcon(row.badge), row.badgeColor));
}

// Two instantiations serve all weapon effects, because the stat is picked by Target at run time
// and not by a template argument.
template class WeaponStatEffect<ValueModifierInt>;
template class WeaponStatEffect<ValueModifierFloat>;

void CriticalChanceEffect::Describe(engine::TypeInfo<CriticalChanceEffect>& type) {
    type.Field<ValueModifierInt>("criticalHitChance", &CriticalChanceEffect::modification);
}

// Has to return the field of the stats passed in, since the template writes through this
// reference.
int32_t& CriticalChanceEffect::Target(WeaponStats& stats) const {
    return stats.criticalHitChance;
}

StatTraitRow CriticalChanceEffect::Row() const {
    return StatTraitRow{
        "Critical hit chance", " chance to do a critical hit", "critical", Critical, "dice", Yellow};
}

void CriticalHitDamage::Describe(engine::TypeInfo<CriticalHitDamage>& type) {
    type.Field<ValueModifierInt>("criticalHitDamage", &CriticalHitDamage::modification);
}

int32_t& CriticalHitDamage::Target(WeaponStats& stats) const {
    return stats.criticalHitDamage;
}

StatTraitRow CriticalHitDamage::Row() const {
    return StatTraitRow{
        "Critical hit damage", " damage on critical hits", "critical", Critical, "Claw", Yellow};
}

void PushForceEffect::Describe(engine::TypeInfo<PushForceEffect>& type) {
    type.Field<ValueModifierFloat>("pushForce", &PushForceEffect::modification);
}

float& PushForceEffect::Target(WeaponStats& stats) const {
    return stats.pushForce;
}

StatTraitRow PushForceEffect::Row() const {
    return StatTraitRow{"Push force", " pushback on targets", "critical", Critical, "knockback", Yellow};
}

void PushbacksIncreaseEffect::Describe(engine::TypeInfo<PushbacksIncreaseEffect>& type) {
    type.Field("pushback", &PushbacksIncreaseEffect::pushback);
}

// Covers the weapon's half of the pushbacks; abilities get the same modifier through
// AbilityStatsModifier. It is applied once, without regard to LevelIterations.
void PushbacksIncreaseEffect::OnStatsCalculation() {
    if (WeaponController* weapon = HeldWeaponOfPlayer(Owner))
        pushback.ModifyInPlace(weapon->CurrentStats().pushForce);
}

AbilityStats PushbacksIncreaseEffect::AbilityStatsModifier() {
    AbilityStats stats;
    // A copy of the modifier, so the stats returned stay valid without the effect and do not
    // follow later changes to it. Only the push force is set here.
    stats.pushForce = std::make_shared<ValueModifierFloat>(pushback);
    return stats;
}

std::string PushbacksIncreaseEffect::GenerateInfoText() {
    // The amount is read as a share of the base value: 0.25 is shown as 25%.
    return "Increase all pushbacks base value by " + numtext::Float(pushback.amount * 100) + "%";
}

void PushbacksIncreaseEffect::GatherTraits(const EquipmentLevel& equipment,
                                           std::vector<std::shared_ptr<EquipmentTrait>>& traits, float,
                                           float) {
    traits.push_back(
        MakeTrait(equipment, "???", "Pusback increase", "TO BE IMPLEMENTED", IconOf("question"), White));
}

// Effects that change the owner in other ways.

void AbilityChargeEffect::Describe(engine::TypeInfo<AbilityChargeEffect>& type) {
    type.Field("additionnalCharge", &AbilityChargeEffect::additionnalCharge);
}

void ActionOnReloadEffect::Describe(engine::TypeInfo<ActionOnReloadEffect>& type) {
    type.Field("targetAction", &ActionOnReloadEffect::targetAction);
    type.Field("activateOnStart", &ActionOnReloadEffect::activateOnStart);
    type.Field("actionActivationChance", &ActionOnReloadEffect::actionActivationChance);
}

void ActionOnReloadEffect::OnReload(bool startOfReload) {
    // Only one end of a reload counts, the one chosen by activateOnStart; a call for the other end
    // returns before a random number is drawn.
    if (startOfReload != activateOnStart || !targetAction) return;
    Actor* owner = Owner.Get();
    if (!owner) return;
    const float draw = Util::EngineRange(0.0f, 1.0f);
    // A chance of 0.25 lets about one reload in four through, and a chance of 1 accepts any draw
    // from the range.
    if (draw <= actionActivationChance) owner->PerformAction(targetAction, true, true, false, true, 1);
}

void ChangeAbilityEffect::Describe(engine::TypeInfo<ChangeAbilityEffect>& type) {
    type.Field("changeAbilityTo", &ChangeAbilityEffect::changeAbilityTo);
    type.Field("abilityVFXTemplate", &ChangeAbilityEffect::abilityVFXTemplate);
    type.Field("abilityVFXTemplate2", &ChangeAbilityEffect::abilityVFXTemplate2);
}

std::string ChangeAbilityEffect::GenerateInfoText() {
    if (!changeAbilityTo) return "Ability change for nothing";
    return "Ability change for " + changeAbilityTo->Name + " (" + changeAbilityTo->ClassName() + ")";
}

void ChangeAbilityEffect::InternalStartEffect() {
    // The new ability stays after the effect stops.
    auto* player = dynamic_cast<PlayerController*>(Owner.Get());
    // Both are needed, a player as owner and an ability to give; otherwise the player keeps
    // ability and visuals as they are.
    if (!player || !changeAbilityTo) return;
    player->ability = changeAbilityTo;
    // The visuals are optional and independent of each other. An empty template leaves the
    // player's present one in place, even though the ability has changed.
    if (abilityVFXTemplate) player->abilityVFX = abilityVFXTemplate;
    if (abilityVFXTemplate2) player->abilityVFX2 = abilityVFXTemplate2;
}

void EmpowerMagazineSectionEffect::Describe(engine::TypeInfo<EmpowerMagazineSectionEffect>& type) {
    type.Field("fromLast", &EmpowerMagazineSectionEffect::fromLast);
    type.Field("percentile", &EmpowerMagazineSectionEffect::percentile);
    type.Field("percentage", &EmpowerMagazineSectionEffect::percentage);
    type.Field("bulletCount", &EmpowerMagazineSectionEffect::bulletCount);
    type.Field("multiplier", &EmpowerMagazineSectionEffect::multiplier);
}

// Tells whether a bullet lies in the empowered part of the magazine, counted from either end. The
// index starts at 0.
bool EmpowerMagazineSectionEffect::MagPositionCheck(int32_t bulletIndex, int32_t magazineSize) {
    // Turns the index into a place counted from 1 at the chosen end. In a magazine of 10, index 0
    // is place 1 from the front and place 10 from the back, and index 9 is place 1 from the back.
    const int32_t position = fromLast ? magazineSize - bulletIndex : bulletIndex + 1;
    // By share, a percentage of 0.25 and a magazine of 8 empower places 1 and 2, as 2 / 8 is still
    // 0.25 and 3 / 8 is above it. An empty magazine gives false before the division, and the casts
    // keep that division from being cut to whole numbers.
    if (percentile)
        return magazineSize != 0 &&
               static_cast<float>(position) / static_cast<float>(magazineSize) <= percentage;
    // By count, the size matters only for finding the place from the back: a bulletCount of 3
    // empowers places 1 to 3.
    return position <= bulletCount;
}

std::string EmpowerMagazineSectionEffect::GenerateInfoText() {
    return "Bullet deals " + numtext::Float(multiplier) + "x more damage if empowered";
}

void ActionOnReloadEffect::GatherTraits(const EquipmentLevel& equipment,
                                        std::vector<std::shared_ptr<EquipmentTrait>>& traits, float, float) {
    // Without an action there is nothing to promise, and the action's name is read below.
    if (!targetAction) return;
    // Used twice, as the row's label and inside the tooltip, so the two cannot differ.
    const std::string chance = numtext::Float(actionActivationChance * 100) + "%";
    traits.push_back(MakeTrait(
        equipment, chance, LocMan::Get("TRAIT_RELOAD_ACTION_TITLE"),
        LocMan::Format(activateOnStart ? "TRAIT_RELOAD_ACTION_START_TEXT" : "TRAIT_RELOAD_ACTION_END_TEXT",
                       chance, targetAction->Name),
        IconOf("time"), Yellow));
}

void ChangeAbilityEffect::GatherTraits(const EquipmentLevel& equipment,
                                       std::vector<std::shared_ptr<EquipmentTrait>>& traits, float, float) {
    // The name and the icon come from the new ability itself, so without one no row can be made.
    if (!changeAbilityTo) return;
    traits.push_back(MakeTrait(equipment, changeAbilityTo->Name, LocMan::Get("TRAIT_ABILITY_CHANGE_TITLE"),
                               LocMan::Format("TRAIT_ABILITY_CHANGE_TEXT", changeAbilityTo->Name),
                               changeAbilityTo->icon, White));
}

void EmpowerMagazineSectionEffect::GatherTraits(const EquipmentLevel& equipment,
                                                std::vector<std::shared_ptr<EquipmentTrait>>& traits, float,
                                                float) {
    const std::string times = numtext::Float(multiplier) + "x";
    // Follows the same switch as MagPositionCheck, so the text names the share or the count that
    // is really tested. This phrase is then set into the sentence for the first or the last shots.
    const std::string shots = percentile
                                  ? LocMan::Format("TRAIT_EMPOWERED_SHARE", numtext::Float(percentage * 100))
                                  : LocMan::Format("TRAIT_EMPOWERED_COUNT", bulletCount);
    traits.push_back(MakeTrait(
        equipment, times, LocMan::Get("TRAIT_EMPOWERED_TITLE"),
        LocMan::Format(fromLast ? "TRAIT_EMPOWERED_LAST_TEXT" : "TRAIT_EMPOWERED_FIRST_TEXT", shots, times),
        IconOf("magazine"), Yellow));
}

// The concrete effects are registered, each under its own type; the class templates behind them
// are not, so a new effect needs a line here as well as its Describe.
ENGINE_REGISTER(AgilityEffect, ActorEffect);
ENGINE_REGISTER(DamageReflectionEffect, ActorEffect);
ENGINE_REGISTER(DodgeChanceEffect, ActorEffect);
ENGINE_REGISTER(FuryEffect, ActorEffect);
ENGINE_REGISTER(HealOnLevelUpEffect, ActorEffect);
ENGINE_REGISTER(HealthDropChanceEffect, ActorEffect);
ENGINE_REGISTER(MaxHealthEffect, ActorEffect);
ENGINE_REGISTER(PainChanceEffect, ActorEffect);
ENGINE_REGISTER(PowerupCountBoostEffect, ActorEffect);
ENGINE_REGISTER(PowerupPowerBoostEffect, ActorEffect);
ENGINE_REGISTER(ProjectileReflectionChanceEffect, ActorEffect);
ENGINE_REGISTER(RageEffect, ActorEffect);
ENGINE_REGISTER(SoftCurrencyDropMultiplierEffect, ActorEffect);
ENGINE_REGISTER(SoftPriceMultiplierEffect, ActorEffect);
ENGINE_REGISTER(StandStillFireBoostEffect, ActorEffect);
ENGINE_REGISTER(XPMultiplierEffect, ActorEffect);
ENGINE_REGISTER(AttackSpeedEffect, ActorEffect);
ENGINE_REGISTER(DamageMultiplierEffect, ActorEffect);
ENGINE_REGISTER(MovementSpeedEffect, ActorEffect);
ENGINE_REGISTER(MeleeDamageEffect, ActorEffect);
ENGINE_REGISTER(CriticalChanceEffect, ActorEffect);
ENGINE_REGISTER(CriticalHitDamage, ActorEffect);
ENGINE_REGISTER(PushForceEffect, ActorEffect);
ENGINE_REGISTER(PushbacksIncreaseEffect, ActorEffect);
ENGINE_REGISTER(AbilityChargeEffect, ActorEffect);
ENGINE_NOT_IN_THIS_GAME(AbilityChargeEffect,
                        "its extra charges are read by no ability, so an item or perk carrying it would "
                        "promise what never happens");
ENGINE_REGISTER(ActionOnReloadEffect, ActorEffect);
ENGINE_REGISTER(ChangeAbilityEffect, ActorEffect);
ENGINE_REGISTER(EmpowerMagazineSectionEffect, ActorEffect);

}  // namespace game
