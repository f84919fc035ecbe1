/*
 * Effects that react to what their owner's attacks do: strike an actor or the scenery, land an
 * ability hit, or kill. A callback tests its conditions, such as a living owner, the weapon
 * filter, a chance or the boss rule, then applies an effect to the actor hit or hands a splash or
 * blast to CrowdControl for those nearby. Helpers at the top supply the rolls, the weapon lookup
 * and the equipment rows. Owner, weapon and GameManager are looked up at the time of the callback,
 * since they may be gone when a shot lands.
 */
#include "effects/hits/hit_effects.h"

#include "actors/abilities/taunt_dummy_actor.h"
#include "actors/core/actor.h"
#include "core/data/data_manager.h"
#include "core/data/equipment_traits.h"
#include "core/localization/loc_man.h"
#include "core/random/util_random.h"
#include "core/text/number_text.h"
#include "core/util.h"
#include "enemies/crowd_control.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/base/numeric.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "flow/feedback/feedback.h"
#include "flow/level/hazards/ground_hazard.h"
#include "flow/manager/game_manager.h"
#include "flow/manager/world_component.h"
#include "player/player_controller.h"
#include "player/weapons/weapon_controller.h"

#include <cctype>

namespace game {
namespace {

constexpr glm::vec4 Yellow{1, 0.92156863f, 0.015686275f, 1};

// Unique enemies count as bosses too, so `allowOnBosses` governs both kinds.
bool IsBoss(const Actor& actor) {
    return actor.GetActorType() == ActorType::BossEnemy || actor.GetActorType() == ActorType::UniqueEnemy;
}

// A chance of 1 or more succeeds without a draw. That also covers results above 1 from
// PerSecondOfFire on slow weapons: a chance of 1 at half a shot per second gives 2.
bool ChancePasses(float chance) {
    return chance >= 1 || Util::EngineRange(0.0f, 1.0f) <= chance;
}

// A maximum of 0 or below yields 0 even when the minimum is positive. The item text of
// InflictOnAbilityHitEffect reads a duration of 0 as the target effect's own default.
float RollDuration(float durationMin, float durationMax) {
    return durationMax > 0 ? Util::EngineRange(durationMin, durationMax) : 0;
}

// Null means either no owner or an owner without a weapon; HitWeaponFilter::Passes and
// PerSecondOfFire both accept it.
WeaponController* WeaponOf(const engine::Ref<Actor>& owner) {
    Actor* actor = owner.Get();
    return actor ? actor->Weapon().Get() : nullptr;
}

/// A chance per hit turned into one per second of fire, for weapons that shoot.
float PerSecondOfFire(float chance, const engine::Ref<Actor>& owner) {
    const WeaponController* weapon = WeaponOf(owner);
    // Melee weapons and empty hands keep the plain chance per hit, since the conversion below
    // counts projectiles fired.
    if (!weapon || (weapon->weaponClass & static_cast<int32_t>(WeaponClass::Melee)) != 0) return chance;
    // With a fire rate of 5 and 2 projectiles, 10 hits are possible per second, so a chance of 0.5
    // becomes 0.05 per hit. A rate of 0 leaves the chance as it is and avoids the division.
    const float shots = weapon->CurrentStats().fireRate * static_cast<float>(weapon->Projectiles());
    return shots > 0 ? chance / shots : chance;
}

std::string Percent(float fraction) {
    return engine::FormatFloat(fraction * 100);
}

/// The target effect's rows, each marked as coming from a hit.
void OnHitRows(const std::shared_ptr<ActorEffect>& target, const EquipmentLevel& equipment,
               std::vector<std::shared_ptr<EquipmentTrait>>& traits, float scale, float nextScale) {
    if (!target) return;
    // Collected apart from `traits` so that the plain rows do not reach the item; each is copied
    // into a new row with the hit wording. When the target gives none, `traits` stays as it was,
    // and InflictEffectOnImpact::GatherTraits relies on that.
    std::vector<std::shared_ptr<EquipmentTrait>> own;
    target->GatherTraits(equipment, own, scale, nextScale);
    for (const auto& row : own) {
        CustomTrait::Look look;
        look.mainIcon = row->MainIcon();
        look.mainIconScale = row->MainIconScale();
        look.mainIconColor = row->MainIconColor();
        look.mainIconShadow = row->MainIconShadow();
        look.background = row->Background();
        look.backgroundScale = row->BackgroundScale();
        look.backgroundColor = row->BackgroundColor();
        look.badge = DataManager::Instance().Icons().Get("damage", "damage");
        look.badgeColor = Yellow;
        look.frameColor = {0, 0, 0, 1};
        traits.push_back(std::make_shared<CustomTrait>(equipment, row->MainLabel(),
                                                       row->TooltipTitle() + " (on hit)",
                                                       "On hit: " + row->TooltipText(), look));
    }
}

/// The burst of blood and the stain of a body that explodes.
void BurstBody(GameManager* manager, const Actor& body) {
    // Reads the body's position and size, so callers have to run it before they destroy the node.
    if (!manager) return;
    const float height = ActorSizeUtils::HeightScale(body.sizeClass);
    manager->View().SplatterBurst(body.TargetingCenter, body.gibsOnExplode, glm::vec3(0), 2 * height);
    manager->View().Stain(body.TargetingCenter, 1 + height);
}

}  // namespace

bool HitWeaponFilter::Passes(const WeaponController* weapon) const {
    // Without a weapon there is nothing to compare, so the hit passes if no class, no tag and no
    // minimum level of 1 or more is asked for.
    if (!weapon) return !filterByClass && !filterByTag && minWeaponLevel < 1;
    // Every class bit of the weapon must be allowed: bits 011 against a filter of 001 leave 010
    // and fail, while 001 against 011 passes.
    if (filterByClass && (weapon->weaponClass & ~weaponClass) != 0) return false;
    if (filterByTag && weapon->UniqueTag() != weaponTag) return false;
    return weapon->Level >= minWeaponLevel;
}

// T must derive from HitWeaponFilter, since the casts turn pointers to the filter's members into
// pointers to members of T for Field. The body lives in this source file, so a type described in
// another one could not instantiate it from there.
template <typename T>
void HitWeaponFilter::DescribeFilter(engine::TypeInfo<T>& type) {
    type.Field("filterByClass", static_cast<bool T::*>(&HitWeaponFilter::filterByClass));
    type.Field("weaponClass", static_cast<int32_t T::*>(&HitWeaponFilter::weaponClass));
    type.Field("filterByTag", static_cast<bool T::*>(&HitWeaponFilter::filterByTag));
    type.Field("weaponTag", static_cast<std::string T::*>(&HitWeaponFilter::weaponTag));
    type.Field("minWeaponLevel", static_cast<int32_t T::*>(&HitWeaponFilter::minWeaponLevel));
}

// On hit.

void InflictEffectOnHit::Describe(engine::TypeInfo<InflictEffectOnHit>& type) {
    // These strings are the keys used in content, so a renamed key has to be changed in the data
    // as well.
    type.Field("targetEffect", &InflictEffectOnHit::targetEffect).Required();
    type.Field("durationMin", &InflictEffectOnHit::durationMin);
    type.Field("durationMax", &InflictEffectOnHit::durationMax);
    type.Field("inflictChance", &InflictEffectOnHit::inflictChance);
    type.Field("normalizePerSecond", &InflictEffectOnHit::normalizePerSecond);
    type.Field("allowOnBosses", &InflictEffectOnHit::allowOnBosses);
    DescribeFilter(type);
}

void InflictEffectOnHit::OnActorHitCallback(Actor& hitActor, glm::vec3, glm::vec3 direction) {
    // A shot still in flight after its perk was taken away has nobody to work for.
    if (!Owner.IsAlive() || !targetEffect) return;
    // Tests the weapon held when the hit lands, which may differ from the one that fired if the
    // owner switched during the flight.
    if (!IsApplicable(WeaponOf(Owner))) return;
    const float chance = normalizePerSecond ? PerSecondOfFire(inflictChance, Owner) : inflictChance;
    if (!ChancePasses(chance)) return;
    if (IsBoss(hitActor) && !allowOnBosses) return;
    hitActor.ApplyEffect(targetEffect, RollDuration(durationMin, durationMax), true, Owner.Get(), direction);
}

// Durations and target effect are scaled, the chance is not. A further call works on the result of
// the last one, so factors multiply.
void InflictEffectOnHit::Scale(float percentage) {
    durationMin *= percentage;
    durationMax *= percentage;
    if (targetEffect) targetEffect = targetEffect->GetScaled(percentage);
}

std::string InflictEffectOnHit::GenerateInfoText() {
    return Percent(inflictChance) + "% chance to inflict effect on target [" +
           (targetEffect ? targetEffect->Info() : std::string()) + "]";
}

void InflictEffectOnHit::GatherTraits(const EquipmentLevel& equipment,
                                      std::vector<std::shared_ptr<EquipmentTrait>>& traits, float scale,
                                      float nextScale) {
    OnHitRows(targetEffect, equipment, traits, scale, nextScale);
}

// Smite.

void SmiteOnHit::Describe(engine::TypeInfo<SmiteOnHit>& type) {
    type.Field("inflictChance", &SmiteOnHit::inflictChance);
    type.Field("allowOnBosses", &SmiteOnHit::allowOnBosses);
    type.Field("showThunder", &SmiteOnHit::showThunder);
    type.Field("explodeTarget", &SmiteOnHit::explodeTarget);
    type.Field("showPopup", &SmiteOnHit::showPopup);
    type.Field("screenShake", &SmiteOnHit::screenShake);
    type.Field("sounds", &SmiteOnHit::sounds);
    DescribeFilter(type);
}

void SmiteOnHit::OnActorHitCallback(Actor& hitActor, glm::vec3, glm::vec3) {
    Actor* owner = Owner.Get();
    if (!owner || !Owner.IsAlive()) return;
    // The owner and players are ruled out before the roll, as a success goes straight to KillBy
    // with no damage figure to soften it.
    if (&hitActor == owner || hitActor.GetActorType() == ActorType::Player) return;
    if (!IsApplicable(WeaponOf(Owner))) return;
    if (!ChancePasses(inflictChance)) return;
    if (IsBoss(hitActor) && !allowOnBosses) return;
    // The code below still reads the victim, so the actor has to stay in place through this call;
    // its removal waits for the end.
    hitActor.KillBy(owner, DamageOrigin::SpecialProjectile, DamageSource::Channel, Tag);
    GameManager* manager = GMgr.Get();
    if (showPopup && manager)
        manager->View().ShowPopup(PopupKind::ItemName, hitActor.TargetingCenter, "SMITE!");
    if (showThunder && manager && manager->ArcPool)
        manager->ArcPool->Bolt(hitActor.GroundPosition() + glm::vec3(0, 10, 0), hitActor.GroundPosition(),
                               0.35f, false, true);
    // Both sides must agree: the effect asks for the explosion and the actor permits instant
    // removal. Otherwise the victim is killed but its node is not destroyed here.
    const bool explode = explodeTarget && hitActor.instantDestroyable;
    if (explode) BurstBody(manager, hitActor);
    if (manager) {
        if (screenShake > 0) manager->View().Shake(screenShake);
        if (!sounds.empty()) manager->View().Play(sounds, hitActor.GroundPosition(), 1);
    }
    // Has to stay last: the burst and the sounds above read the actor's position.
    if (explode) engine::Destroy(hitActor.GetNode());
}

std::string SmiteOnHit::GenerateInfoText() {
    return Percent(inflictChance) + "% chance to smite the target on hit";
}

// Impacts.

void InflictOnImpact::Describe(engine::TypeInfo<InflictOnImpact>& type) {
    type.Field("onlyOnHit", &InflictOnImpact::onlyOnHit);
    DescribeFilter(type);
}

void InflictOnImpact::OnActorHitCallback(Actor&, glm::vec3 position, glm::vec3) {
    InflictEffect(position);
}

// A hit on an actor goes through in any case; `onlyOnHit` just silences shots that strike scenery.
void InflictOnImpact::OnEnvironmentHitCallback(engine::Collider*, glm::vec3 position, glm::vec3) {
    if (!onlyOnHit) InflictEffect(position);
}

void InflictEffectOnImpact::Describe(engine::TypeInfo<InflictEffectOnImpact>& type) {
    type.Field("targetEffect", &InflictEffectOnImpact::targetEffect).Required();
    type.Field("radius", &InflictEffectOnImpact::radius);
    type.Field("maxActors", &InflictEffectOnImpact::maxActors);
    type.Field("durationMin", &InflictEffectOnImpact::durationMin);
    type.Field("durationMax", &InflictEffectOnImpact::durationMax);
    type.Field("allowOnBosses", &InflictEffectOnImpact::allowOnBosses);
}

void InflictEffectOnImpact::OnActorHitCallback(Actor&, glm::vec3 position, glm::vec3) {
    InflictEffect(position);
}

// Splashes off scenery as well, with no look at `onlyOnHit`, so a near miss against a wall can
// still reach actors within the radius.
void InflictEffectOnImpact::OnEnvironmentHitCallback(engine::Collider*, glm::vec3 position, glm::vec3) {
    InflictEffect(position);
}

void InflictEffectOnImpact::InflictEffect(glm::vec3 position) {
    // Without a living caster the splash would know no sides and land on the owner's own.
    if (!Owner.IsAlive() || !targetEffect) return;
    GameManager* manager = GMgr.Get();
    CrowdControl* crowd = manager ? manager->Crowd<CrowdControl>().Get() : nullptr;
    if (!crowd) return;
    // The duration is rolled once per splash, so the actors reached share one value.
    // `allowOnBosses` is inverted because this argument asks for bosses to be left out.
    crowd->SplashEffect(position, radius, targetEffect, 1, RollDuration(durationMin, durationMax), maxActors,
                        Owner.Get(), false, false, true, !allowOnBosses, cameraShakeDefinition);
}

// Radius and `maxActors` stay fixed, so scaling changes how long and how strongly the splash acts,
// not how far it reaches.
void InflictEffectOnImpact::Scale(float percentage) {
    durationMin *= percentage;
    durationMax *= percentage;
    if (targetEffect) targetEffect = targetEffect->GetScaled(percentage);
}

std::string InflictEffectOnImpact::GenerateInfoText() {
    return "Inflict effect on impact [" + (targetEffect ? targetEffect->Info() : std::string()) + "]";
}

void InflictEffectOnImpact::GatherTraits(const EquipmentLevel& equipment,
                                         std::vector<std::shared_ptr<EquipmentTrait>>& traits, float scale,
                                         float nextScale) {
    // The count is taken first since `traits` may already hold rows of other effects; a test for
    // an empty list would not show whether this target added one.
    const std::size_t before = traits.size();
    OnHitRows(targetEffect, equipment, traits, scale, nextScale);
    // A status that tells nothing of itself (a slide, a stun) is shown by where it lands.
    if (traits.size() != before || !targetEffect || targetEffect->LocNameKey.empty()) return;
    const std::string name = targetEffect->LocName();
    const std::string reach = numtext::Float(radius) + "m";
    CustomTrait::Look look;
    look.mainIcon = targetEffect->Icon.empty() ? DataManager::Instance().Icons().Get("damage", "damage")
                                               : targetEffect->Icon;
    look.badge = DataManager::Instance().Icons().Get("damage", "damage");
    look.badgeColor = Yellow;
    look.frameColor = {0, 0, 0, 1};
    traits.push_back(
        std::make_shared<CustomTrait>(equipment, reach, LocMan::Format("TRAIT_IMPACT_TITLE", name),
                                      LocMan::Format("TRAIT_IMPACT_TEXT", maxActors, reach, name), look));
}

void TauntOnImpactEffect::Describe(engine::TypeInfo<TauntOnImpactEffect>& type) {
    type.Field("tauntTargetTemplate", &TauntOnImpactEffect::tauntTargetTemplate).Required();
    type.Field("tauntEffect", &TauntOnImpactEffect::tauntEffect).Required();
    type.Field("damage", &TauntOnImpactEffect::damage);
    type.Field("tauntRadius", &TauntOnImpactEffect::tauntRadius);
    type.Field("damageRadius", &TauntOnImpactEffect::damageRadius);
    type.Field("pushForce", &TauntOnImpactEffect::pushForce);
    type.Field("maxActors", &TauntOnImpactEffect::maxActors);
    type.Field("durationMin", &TauntOnImpactEffect::durationMin);
    type.Field("durationMax", &TauntOnImpactEffect::durationMax);
    type.Field("inflictChance", &TauntOnImpactEffect::inflictChance);
    type.Field("allowOnBosses", &TauntOnImpactEffect::allowOnBosses);
}

void TauntOnImpactEffect::InflictEffect(glm::vec3 position) {
    if (Util::EngineRange(0.0f, 1.0f) > inflictChance || !tauntTargetTemplate) return;
    // One roll serves both the decoy and the taunt, so the taunt is given the same length as the
    // decoy's life.
    const float lifetime = RollDuration(durationMin, durationMax);
    auto decoy = engine::Instantiate(*tauntTargetTemplate);
    // Replaces the height of the hit: a shot that strikes a wall at 1.7 still puts the decoy at
    // 0.05.
    decoy->SetWorldPosition({position.x, 0.05f, position.z});
    auto dummy = decoy->GetComponentInChildren<TauntDummyActor>(true);
    if (dummy) dummy->ArmDummy(damage, damageRadius, pushForce, lifetime);
    if (auto world = decoy->GetComponent<WorldComponent>()) world->UpdateTiling(false);
    GameManager* manager = GMgr.Get();
    CrowdControl* crowd = manager ? manager->Crowd<CrowdControl>().Get() : nullptr;
    // Without a dummy there is no source to name for the taunt, so no enemy is affected although
    // the decoy has been placed.
    if (!crowd || !dummy) return;
    // The dummy, not the owner, is passed as the source, so this works without a living owner,
    // unlike InflictEffectOnImpact.
    crowd->SplashEffect(position, tauntRadius, tauntEffect, 1, lifetime, maxActors, dummy.Get(), false, false,
                        true, !allowOnBosses, cameraShakeDefinition);
}

std::string TauntOnImpactEffect::GenerateInfoText() {
    return "Force nearby enemies to attack given target for " + engine::FormatFloat(DefaultDuration) +
           "s when impacted";
}

void SpawnSpillOnImpact::Describe(engine::TypeInfo<SpawnSpillOnImpact>& type) {
    type.Field("chance", &SpawnSpillOnImpact::chance);
    type.Field("targetSpill", &SpawnSpillOnImpact::targetSpill);
    type.Field("explosionEffect", &SpawnSpillOnImpact::explosionEffect);
}

void SpawnSpillOnImpact::InflictEffect(glm::vec3 position) {
    // One draw decides for both the explosion and the spill; either template may be missing, and
    // the other still appears.
    if (Util::EngineRange(0.0f, 1.0f) > chance) return;
    if (explosionEffect) engine::Instantiate(*explosionEffect)->SetWorldPosition(position);
    if (targetSpill) {
        auto spill = engine::Instantiate(*targetSpill);
        // The spill is put at a height of 0.02 wherever the shot struck, while the explosion keeps
        // the height of the hit.
        spill->SetWorldPosition({position.x, 0.02f, position.z});
        if (auto hazard = spill->GetComponent<GroundHazardController>()) hazard->ScaleUp(0.5f);
    }
}

std::string SpawnSpillOnImpact::GenerateInfoText() {
    return "Inflict effect on impact [" +
           (targetSpill && targetSpill->root ? targetSpill->root->name : std::string()) + "]";
}

// Ability hits.

void InflictOnAbilityHitEffect::Describe(engine::TypeInfo<InflictOnAbilityHitEffect>& type) {
    type.Field("target", &InflictOnAbilityHitEffect::target);
    type.Field("chance", &InflictOnAbilityHitEffect::chance);
    type.Field("duration", &InflictOnAbilityHitEffect::duration);
    type.Field("effect", &InflictOnAbilityHitEffect::effect).Required();
    type.Field("vfxTemplate", &InflictOnAbilityHitEffect::vfxTemplate);
}

void InflictOnAbilityHitEffect::InternalStartEffect() {
    if (!vfxTemplate) return;
    // Writes into the player's single slot, so with several such effects the one started last sets
    // the visual. Owners of another kind are left alone.
    if (auto* player = dynamic_cast<PlayerController*>(Owner.Get())) player->abilityVFX = vfxTemplate;
}

// `target` is not read here, though the item text depends on it, so the caller has to pick the
// actor that fits it.
void InflictOnAbilityHitEffect::TriggerEffect(Actor& actor) {
    if (Util::EngineRange(0.0f, 1.0f) > chance || !effect) return;
    actor.ApplyEffect(effect, duration, true, Owner.Get(), glm::vec3(0));
}

void InflictOnAbilityHitEffect::Scale(float percentage) {
    if (effect) effect = effect->GetScaled(percentage);
}

std::string InflictOnAbilityHitEffect::GenerateInfoText() {
    return "Inflicts " + (effect ? effect->LocName() : std::string()) +
           " when landing a hit with the ability";
}

void InflictOnAbilityHitEffect::GatherTraits(const EquipmentLevel& equipment,
                                             std::vector<std::shared_ptr<EquipmentTrait>>& traits,
                                             float scale, float nextScale) {
    if (!effect) return;
    const std::size_t before = traits.size();
    effect->GatherTraits(equipment, traits, scale, nextScale);
    // A status that tells nothing of itself (a stun) is shown by what the ability does with it.
    if (traits.size() != before || effect->LocNameKey.empty()) return;
    const std::string name = effect->LocName();
    // A duration of 0 shows the effect's default: with `duration` 0 and a default of 2, the label
    // gives 2 seconds.
    const std::string seconds = numtext::Float(duration > 0 ? duration : effect->DefaultDuration) + "s";
    const std::string share = numtext::Float(chance * 100) + "%";
    std::string text;
    if (target == EffectTarget::Player)
        text = LocMan::Format("TRAIT_ABILITY_SELF_TEXT", name, seconds);
    else if (chance >= 1)
        text = LocMan::Format("TRAIT_ABILITY_HIT_TEXT", name, seconds);
    else
        text = LocMan::Format("TRAIT_ABILITY_HIT_CHANCE_TEXT", share, name, seconds);
    CustomTrait::Look look;
    look.mainIcon =
        effect->Icon.empty() ? DataManager::Instance().Icons().Get("damage", "damage") : effect->Icon;
    look.mainIconColor = Yellow;
    look.frameColor = {0, 0, 0, 1};
    traits.push_back(std::make_shared<CustomTrait>(
        equipment, seconds, LocMan::Format("TRAIT_ABILITY_HIT_TITLE", name), text, look));
}

// Bursting corpses.

void TargetExplodeEffect::Describe(engine::TypeInfo<TargetExplodeEffect>& type) {
    type.Field("chance", &TargetExplodeEffect::chance);
    type.Field("normalizePerSecond", &TargetExplodeEffect::normalizePerSecond);
    type.Field("ownerTeam", &TargetExplodeEffect::ownerTeam);
    type.Field("maxSize", &TargetExplodeEffect::maxSize);
    type.Field("radius", &TargetExplodeEffect::radius);
    type.Field("falloff", &TargetExplodeEffect::falloff);
    type.Field("damageType", &TargetExplodeEffect::damageType);
    type.Field("damageMinFixed", &TargetExplodeEffect::damageMinFixed);
    type.Field("damageMaxFixed", &TargetExplodeEffect::damageMaxFixed);
    type.Field("damageMinHealth", &TargetExplodeEffect::damageMinHealth);
    type.Field("damageMaxHealth", &TargetExplodeEffect::damageMaxHealth);
    type.Field("weaponBound", &TargetExplodeEffect::weaponBound);
    type.Field("customDamageTag", &TargetExplodeEffect::customDamageTag);
    type.Field("pushForce", &TargetExplodeEffect::pushForce);
}

std::string TargetExplodeEffect::DamageTag() const {
    // Only a player with a weapon in hand has a weapon's tag to lend.
    if (weaponBound)
        if (auto* player = dynamic_cast<PlayerController*>(Owner.Get()))
            if (const WeaponController* weapon = player->Weapon().Get()) return weapon->UniqueTag();
    return customDamageTag;
}

void TargetExplodeEffect::OnActorKillCallback(Actor& deadActor) {
    Actor* owner = Owner.Get();
    if (&deadActor == owner || deadActor.GetActorType() == ActorType::Player) return;
    const float odds = normalizePerSecond ? PerSecondOfFire(chance, Owner) : chance;
    // The chance is drawn last, so bodies that cannot be removed or are larger than `maxSize` use
    // up no draw. A body of exactly `maxSize` qualifies.
    if (!deadActor.instantDestroyable || deadActor.sizeClass > maxSize || !ChancePasses(odds)) return;
    const auto health = static_cast<float>(deadActor.MaxHealth());
    // The share is of maximum health, not of what was left at death: for 200 health, a fixed 5 and
    // a share of 0.1 this gives 5 + 20 = 25.
    const int32_t damageMin = damageMinFixed + engine::RoundToInt(damageMinHealth * health);
    const int32_t damageMax = damageMaxFixed + engine::RoundToInt(damageMaxHealth * health);
    const std::string tag = DamageTag();
    GameManager* manager = GMgr.Get();
    CrowdControl* crowd = manager ? manager->Crowd<CrowdControl>().Get() : nullptr;
    const glm::vec3 center = deadActor.TargetingCenter;
    if (crowd) {
        // The owner may be null here, since a kill counts even after it is gone; the blast is then
        // neutral, as it is when `ownerTeam` is off.
        const Team team = ownerTeam && owner ? owner->GetTeam() : Team::Neutral;
        crowd->Explosion(center, radius, damageType, damageMin, damageMax, DamageOrigin::DeathExplosion, tag,
                         pushForce, falloff, team, nullptr, nullptr, true, false, cameraShakeDefinition);
        if (crowd->explosionMarkers)
            crowd->explosionMarkers->ShowBlast(center, radius, DamageColors::Get(damageType), 0.5f);
    }
    BurstBody(manager, deadActor);
    // Follows BurstBody, which reads the body, and runs even when no CrowdControl was found, so
    // the corpse then vanishes without a blast.
    engine::Destroy(deadActor.GetNode());
    engine::LogInfo("A killed target exploded, dealing {} damage", tag);
}

void TargetExplodeEffect::Scale(float percentage) {
    // Fixed amounts are rounded to whole points at every call, while the health shares keep their
    // fractions; chance and radius do not scale.
    damageMinFixed = engine::RoundToInt(static_cast<float>(damageMinFixed) * percentage);
    damageMaxFixed = engine::RoundToInt(static_cast<float>(damageMaxFixed) * percentage);
    damageMinHealth *= percentage;
    damageMaxHealth *= percentage;
}

std::string TargetExplodeEffect::GenerateInfoText() {
    std::string type = DamageTypeName(damageType);
    for (char& c : type)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    std::string text = Percent(chance) + "% chance that killed target will explode and deal " +
                       Percent(damageMinHealth) + "-" + Percent(damageMaxHealth) + "% ";
    if (damageMaxFixed > 0)
        text += "+" + std::to_string(damageMinFixed) + "-" + std::to_string(damageMaxFixed) + ") ";
    return text + "of its health as " + type + " damage in " + engine::FormatFloat(radius) + "m radius";
}

void TargetExplodeEffect::GatherTraits(const EquipmentLevel& equipment,
                                       std::vector<std::shared_ptr<EquipmentTrait>>& traits, float scale,
                                       float) {
    // Shares of 0.1 and 0.3 at a scale of 1.5 average 0.3 against 0.2 before, so the label shows
    // 15 to 45 with a gain of 10.
    const float average = (damageMinHealth * scale + damageMaxHealth * scale) / 2;
    std::string label =
        Util::NiceRound(damageMinHealth * scale * 100) + "-" + Util::NiceRound(damageMaxHealth * scale * 100);
    // Fixed equipment effects pass exactly 1, so they show no gain.
    if (scale != 1)
        label += "<color=#00ff00ff>" +
                 Util::NiceRound((average - (damageMinHealth + damageMaxHealth) / 2) * 100, true) +
                 "</color>";
    CustomTrait::Look look;
    look.mainIcon = DataManager::Instance().Icons().Get("explode", "explode");
    look.mainIconColor = {1, 0.4f, 0.3f, 1};
    look.frameColor = {0, 0, 0, 1};
    traits.push_back(std::make_shared<CustomTrait>(
        equipment, label, "Target explode",
        Util::NiceRound(chance * 100) + "% chance that a dying enemy will explode, dealing " +
            Util::NiceRound(average * 100) + "% of its HP as damage in a " + Util::NiceRound(radius) +
            "m radius",
        look));
}

ENGINE_REGISTER(InflictEffectOnHit, ActorEffect);
ENGINE_REGISTER(SmiteOnHit, ActorEffect);
ENGINE_REGISTER(InflictOnImpact, ActorEffect);
// This and the next two name InflictOnImpact as their base, not ActorEffect, since they build on
// its InflictEffect step.
ENGINE_REGISTER(InflictEffectOnImpact, InflictOnImpact);
ENGINE_REGISTER(TauntOnImpactEffect, InflictOnImpact);
ENGINE_REGISTER(SpawnSpillOnImpact, InflictOnImpact);
ENGINE_REGISTER(InflictOnAbilityHitEffect, ActorEffect);
ENGINE_REGISTER(TargetExplodeEffect, ActorEffect);

}  // namespace game
