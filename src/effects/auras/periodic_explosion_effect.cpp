/*
 * Sets off a damaging blast around the effect's owner, again and again. Starting the effect rolls
 * the first wait, shows a ground marker or a custom visual, and fixes the damage from the owner's
 * scale at that moment. Updates then run the wait down and pass the blast to CrowdControl. Scale
 * edits the settings, so it has to come before the start for its damage to count. The custom
 * visual is removed on death as well as on stop.
 */
#include "effects/auras/periodic_explosion_effect.h"

#include "actors/core/actor.h"
#include "core/data/data_manager.h"
#include "core/data/equipment_traits.h"
#include "core/random/util_random.h"
#include "core/util.h"
#include "enemies/crowd_control.h"
#include "engine/base/number_format.h"
#include "engine/base/numeric.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/feedback/feedback.h"
#include "flow/manager/game_manager.h"

#include <boost/describe/enum_to_string.hpp>

#include <cctype>

namespace game {

void PeriodicExplosionEffect::Describe(engine::TypeInfo<PeriodicExplosionEffect>& type) {
    type.Field("radius", &PeriodicExplosionEffect::radius);
    type.Field("scaleRadius", &PeriodicExplosionEffect::scaleRadius);
    type.Field("falloff", &PeriodicExplosionEffect::falloff);
    type.Field("ignoreFrozen", &PeriodicExplosionEffect::ignoreFrozen);
    type.Field("periodMin", &PeriodicExplosionEffect::periodMin);
    type.Field("periodMax", &PeriodicExplosionEffect::periodMax);
    type.Field("damageMin", &PeriodicExplosionEffect::damageMin);
    type.Field("damageMax", &PeriodicExplosionEffect::damageMax);
    type.Field("scaleDamage", &PeriodicExplosionEffect::scaleDamage);
    type.Field("damageType", &PeriodicExplosionEffect::damageType);
    type.Field("damageOrigin", &PeriodicExplosionEffect::damageOrigin);
    type.Field("damageTag", &PeriodicExplosionEffect::damageTag);
    type.Field("actorBound", &PeriodicExplosionEffect::actorBound);
    type.Field("showDamageVisual", &PeriodicExplosionEffect::showDamageVisual);
    type.Field("customAuraTemplate", &PeriodicExplosionEffect::customAuraTemplate);
    type.Field("customAuraScaleMultiplier", &PeriodicExplosionEffect::customAuraScaleMultiplier);
}

// A maximum at or below the minimum gives `periodMin` with no random draw, so the defaults 3 and 3
// make a steady beat of 3 seconds.
void PeriodicExplosionEffect::RollCooldown() {
    cooldown = periodMax > periodMin ? Util::EngineRange(periodMin, periodMax) : periodMin;
}

void PeriodicExplosionEffect::InternalStartEffect() {
    // Without this roll the initial 0 would set off a blast at the first update in a fight.
    RollCooldown();
    Actor* owner = Owner.Get();
    if (owner && owner->groundMarker && !customAuraTemplate)
        owner->groundMarker->StartWith(radius, DamageColors::Get(damageType), 1);
    if (customAuraTemplate && owner) {
        auraInstance = engine::Instantiate(*customAuraTemplate, owner->GetNode());
        auraInstance->SetLocalPose(glm::vec3(0), glm::quat(1, 0, 0, 0));
        auraInstance->SetLocalScale(glm::vec3(customAuraScaleMultiplier * radius));
    }
    // Read once: a later change of the owner's damage scale has no effect until the next start.
    // With a multiplier of 1.24, damage of 10 to 20 becomes 12 to 25 after rounding.
    multiplier = owner ? owner->DamageScale() : 1;
    scaledDamageMin = engine::RoundToInt(static_cast<float>(damageMin) * multiplier);
    scaledDamageMax = engine::RoundToInt(static_cast<float>(damageMax) * multiplier);
}

void PeriodicExplosionEffect::InternalUpdate() {
    Actor* owner = Owner.Get();
    // The countdown waits while the owner cannot fight.
    if (!owner || !owner->IsMobile() || !owner->HasTarget()) return;
    cooldown -= engine::Time::Delta();
    if (cooldown > 0) return;
    // Rolled before the lookup of CrowdControl, so a blast that cannot be placed is skipped for a
    // whole period and not retried on the next frame. Time past zero is dropped, not carried over.
    RollCooldown();
    GameManager* manager = GMgr.Get();
    CrowdControl* crowd = manager ? manager->Crowd<CrowdControl>().Get() : nullptr;
    if (!crowd) return;
    crowd->Explosion(owner->GroundPosition(), radius, damageType, scaledDamageMin, scaledDamageMax,
                     damageOrigin, actorBound ? owner->BaseTag : damageTag, 0, falloff, owner->GetTeam(),
                     owner, nullptr, showDamageVisual, ignoreFrozen, nullptr);
    // The owner is looked up again because the blast may have removed it, which would leave the
    // earlier pointer dangling.
    if (Actor* still = Owner.Get(); still && still->groundMarker)
        still->groundMarker->StartWith(radius, DamageColors::Get(damageType), 1);
}

// Removes the visual at the moment of death, without waiting for InternalStopEffect. The unnamed
// flag is left alone, so this effect does not hold up a death.
void PeriodicExplosionEffect::OnDeath(bool&) {
    if (auraInstance) engine::Destroy(auraInstance);
}

void PeriodicExplosionEffect::InternalStopEffect() {
    if (auraInstance) engine::Destroy(auraInstance);
}

void PeriodicExplosionEffect::Scale(float percentage) {
    if (scaleDamage) {
        // The settings themselves are overwritten, so calls compound: 20 scaled by 1.5 twice
        // becomes 30, then 45.
        damageMin = engine::RoundToInt(static_cast<float>(damageMin) * percentage);
        damageMax = engine::RoundToInt(static_cast<float>(damageMax) * percentage);
    }
    if (scaleRadius) radius *= percentage;
}

std::string PeriodicExplosionEffect::GenerateInfoText() {
    std::string type = DamageTypeName(damageType);
    for (char& c : type)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return std::to_string(damageMin) + "-" + std::to_string(damageMax) + " " + type + " damage in " +
           engine::FormatFloat(radius) + "m radius every " + engine::FormatFloat(periodMin) + "-" +
           engine::FormatFloat(periodMax) + "s";
}

void PeriodicExplosionEffect::GatherTraits(const EquipmentLevel& equipment,
                                           std::vector<std::shared_ptr<EquipmentTrait>>& traits, float scale,
                                           float) {
    // Divides by the mean wait, so the periods must not add up to 0. With 3 and 3, damage of 30 to
    // 60 reads as 10 to 20 per second.
    const float perSecond = 1 / ((periodMin + periodMax) / 2);
    const float damageScale = scaleDamage ? scale : 1;
    const int32_t b1 = engine::RoundToInt(perSecond * static_cast<float>(damageMin));
    const int32_t b2 = engine::RoundToInt(perSecond * static_cast<float>(damageMax));
    const int32_t s1 = engine::RoundToInt(perSecond * static_cast<float>(damageMin) * damageScale);
    const int32_t s2 = engine::RoundToInt(perSecond * static_cast<float>(damageMax) * damageScale);
    const float reach = scaleRadius ? radius * scale : radius;
    std::string label = std::to_string(b1) + "-" + std::to_string(b2);
    // Half the difference of the sums is the rise of the average: 10 to 20 scaled to 15 to 30
    // gives (45 - 30) / 2 = 7.5.
    const float gain = static_cast<float>((s1 + s2) - (b1 + b2)) * 0.5f;
    if (gain != 0) label += Util::NiceRound(gain, true);
    label += " DPS";
    const std::string name = DamageTypeUtil::GetLocalizedName(damageType);
    const glm::vec4 color = DamageColors::Get(damageType);
    CustomTrait::Look look;
    look.mainIcon = DataManager::Instance().GetDamageTypeIcon(static_cast<int32_t>(damageType));
    look.mainIconScale = 0.6f;
    look.mainIconColor = color;
    look.background = DataManager::Instance().Icons().Get("aura", "aura");
    // Moves the colour halfway to white: a channel of 0.2 becomes 0.6, and an alpha of 1 stays 1.
    look.backgroundColor = color + (glm::vec4(1) - color) * 0.5f;
    look.frameColor = {0, 0, 0, 1};
    traits.push_back(std::make_shared<CustomTrait>(equipment, label, name + " damage aura",
                                                   "Deals " + std::to_string(s1) + "-" + std::to_string(s2) +
                                                       " " + name + " damage per second in a " +
                                                       Util::NiceRound(reach) + "m radius around you",
                                                   look));
}

ENGINE_REGISTER(PeriodicExplosionEffect, ActorEffect);

}  // namespace game
