/*
 * Puts effects to work on the world around their owner: rings of projectiles, electric strikes, an
 * aura that hands another effect to nearby actors, acid spills and a slide of the owner itself.
 * The start hook prepares the running numbers, in several effects by the owner's damage scale, and
 * the update hook spends them frame by frame. Where `Scale` changes base numbers, it has to come
 * before the start to count in the numbers taken there. The aura remembers the copies it has
 * handed out and takes them back when an actor drops out of a scan or the aura stops.
 */
#include "effects/auras/aura_effects.h"

#include "actors/core/actor.h"
#include "core/data/data_manager.h"
#include "core/data/equipment_traits.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "core/random/util_random.h"
#include "core/text/number_text.h"
#include "core/util.h"
#include "effects/pickups/pickup_pools.h"
#include "enemies/crowd_control.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/number_format.h"
#include "engine/base/numeric.h"
#include "engine/content/content.h"
#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/world.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/feedback/feedback.h"
#include "flow/level/hazards/ground_hazard.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "player/projectiles/bullet_hell.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>
#include <span>

namespace game {
namespace {

// A null owner answers false, so callers may use the owner once this has returned true.
bool MobileAndTargeting(const Actor* owner) {
    return owner && owner->IsMobile() && owner->HasTarget();
}

// Rounds to a whole number after the multiplication: 7 at 1.2 is 8.4 and gives 8. Small values may
// therefore not change at all, as 1 at 1.2 stays 1.
int32_t ScaledBy(int32_t value, float multiplier) {
    return engine::RoundToInt(static_cast<float>(value) * multiplier);
}

// Equal or reversed bounds give `min` without drawing a random number.
int32_t RollRange(int32_t min, int32_t max) {
    return max > min ? Util::EngineRange(min, max) : min;
}

float RollRange(float min, float max) {
    return max > min ? Util::EngineRange(min, max) : min;
}

// Null when the manager is gone or has no crowd component; the callers then skip their scan.
CrowdControl* CrowdOf(const engine::Ref<GameManager>& manager) {
    GameManager* gm = manager.Get();
    return gm ? gm->Crowd<CrowdControl>().Get() : nullptr;
}

bool IsBoss(const Actor& actor) {
    return actor.GetActorType() == ActorType::BossEnemy || actor.GetActorType() == ActorType::UniqueEnemy;
}

// Direction on the ground plane, with height ignored: from (0, 0, 0) to (3, 5, 4) it is (0.6, 0,
// 0.8). Points on the same spot give a zero vector, since dividing by a length of 0 would yield
// NaN.
glm::vec3 FlatDirection(glm::vec3 from, glm::vec3 to) {
    glm::vec3 delta = to - from;
    delta.y = 0;
    const float length = glm::length(delta);
    return length < 0.00001f ? glm::vec3(0) : delta / length;
}

}  // namespace

// Pulser.

void PulserEffect::Describe(engine::TypeInfo<PulserEffect>& type) {
    type.Field("damageTag", &PulserEffect::damageTag);
    type.Field("damage", &PulserEffect::damage);
    type.Field("projectile", &PulserEffect::projectile).Required();
    type.Field("projectileSpeed", &PulserEffect::projectileSpeed);
    type.Field("timeout", &PulserEffect::timeout);
    type.Field("projectileCount", &PulserEffect::projectileCount);
    type.Field("originHeight", &PulserEffect::originHeight);
}

void PulserEffect::InternalStartEffect() {
    // A full timeout passes before the first volley.
    cooldown = timeout;
    // The owner's damage scale goes into a separate block, so `damage` stays the base value that
    // the texts show and that the next start scales afresh.
    scaledDamage.CopyFrom(damage);
    if (Actor* owner = Owner.Get()) scaledDamage.Scale(owner->DamageScale());
}

void PulserEffect::InternalUpdate() {
    Actor* owner = Owner.Get();
    // The cooldown stands still while the owner cannot move or has no target; it goes on from the
    // same value afterwards.
    if (!MobileAndTargeting(owner)) return;
    if (cooldown > 0) {
        cooldown -= engine::Time::Delta();
        return;
    }
    // Restarted before the checks below, so a volley that cannot be fired is given up and the next
    // try comes a full timeout later.
    cooldown = timeout;
    GameManager* manager = GMgr.Get();
    BulletHell* bullets = manager ? manager->BulletHellComponent().Get() : nullptr;
    if (!bullets || !projectile || projectileCount <= 0) return;
    const glm::vec3 origin = owner->GroundPosition() + glm::vec3(0, originHeight, 0);
    const glm::vec3 gravity = glm::vec3(0, -1, 0) * projectile->projectileGravityMultiplier;
    for (int32_t i = 0; i < projectileCount; ++i) {
        // Spreads the volley evenly over a full circle: 4 projectiles leave at 0, 90, 180 and 270
        // degrees. The first flies along world +X, whichever way the owner faces.
        const float angle =
            glm::radians(360.0f / static_cast<float>(projectileCount) * static_cast<float>(i));
        const glm::vec3 velocity = glm::vec3(std::cos(angle), 0, std::sin(angle)) * projectileSpeed;
        bullets->Fire(owner, DamageOrigin::Aura, damageTag, *projectile, scaledDamage, false, origin,
                      velocity, gravity, 0, false, false, true, 1, nullptr, nullptr, nullptr, 0, nullptr);
    }
}

std::string PulserEffect::GenerateInfoText() {
    return "Fires " + std::to_string(projectileCount) + " projectiles with " + damage.ToString() + " every " +
           engine::FormatFloat(timeout) + "s";
}

void PulserEffect::GatherTraits(const EquipmentLevel& equipment,
                                std::vector<std::shared_ptr<EquipmentTrait>>& traits, float scale,
                                float nextScale) {
    // Both levels are computed on copies, so building the tooltip leaves the effect's own damage
    // alone.
    DamageBlock now = damage, next = damage;
    now.Scale(scale);
    next.Scale(nextScale);
    const DamageType type = now.GetHighestDamageType();
    std::string label = std::to_string(now.MinDamage()) + "-" + std::to_string(now.MaxDamage());
    // The gain is the change of the range's midpoint: from 10-20 to 12-24 the sums are 30 and 36,
    // which gives 3. A gain of 0 adds nothing to the label, and a loss brings its own minus sign.
    const float gain =
        static_cast<float>((next.MinDamage() + next.MaxDamage()) - (now.MinDamage() + now.MaxDamage())) *
        0.5f;
    if (gain != 0)
        label +=
            std::string("<color=#00ff00ff>") + (gain >= 0 ? "+" : "") + numtext::Float(gain) + "</color>";
    const std::string name = DamageTypeUtil::GetLocalizedName(type);
    CustomTrait::Look look;
    look.mainIcon = DataManager::Instance().GetDamageTypeIcon(static_cast<int32_t>(type));
    look.mainIconColor = DamageColors::Get(type);
    look.frameColor = {0, 0, 0, 1};
    traits.push_back(std::make_shared<CustomTrait>(
        equipment, label, LocMan::Get("TRAIT_PULSE_TITLE"),
        LocMan::Format("TRAIT_PULSE_TEXT", numtext::Float(timeout), projectileCount,
                       std::to_string(now.MinDamage()) + "-" + std::to_string(now.MaxDamage()), name),
        look));
}

// Zapper.

void ZapperEffect::Describe(engine::TypeInfo<ZapperEffect>& type) {
    type.Field("radius", &ZapperEffect::radius);
    type.Field("scaleRadius", &ZapperEffect::scaleRadius);
    type.Field("damageMin", &ZapperEffect::damageMin);
    type.Field("damageMax", &ZapperEffect::damageMax);
    type.Field("damageOrigin", &ZapperEffect::damageOrigin);
    type.Field("damageTag", &ZapperEffect::damageTag);
    type.Field("cooldownMin", &ZapperEffect::cooldownMin);
    type.Field("cooldownMax", &ZapperEffect::cooldownMax);
    type.Field("arcingSounds", &ZapperEffect::arcingSounds);
}

// Fixes the running damage for this run from the base range. A `Scale` after this point changes
// the base range but not the strikes of the running copy.
void ZapperEffect::InternalStartEffect() {
    const Actor* owner = Owner.Get();
    const float multiplier = owner ? owner->DamageScale() : 1;
    scaledDamageMin = ScaledBy(damageMin, multiplier);
    scaledDamageMax = ScaledBy(damageMax, multiplier);
}

void ZapperEffect::InternalUpdate() {
    Actor* owner = Owner.Get();
    // Counts down even without a target. When a scan is not possible or finds nobody, the method
    // returns with the cooldown still at or below 0, so the scan is repeated each frame until
    // somebody comes into reach.
    zapCooldown -= engine::Time::Delta();
    GameManager* manager = GMgr.Get();
    if (zapCooldown > 0 || !owner || !manager) return;
    CrowdControl* crowd = CrowdOf(GMgr);
    if (!crowd) return;
    const int32_t found = crowd->ActorScan(owner->GroundPosition(), radius, sphereCheck,
                                           CrowdControl::AreaMask, static_cast<int32_t>(ScanSize));
    if (found <= 0) return;
    // The upper end is exclusive, so the index stays within the found entries. If the draw hits
    // the owner itself or a vanished actor, nothing is struck, yet the cooldown below restarts all
    // the same.
    Actor* picked = sphereCheck[static_cast<std::size_t>(Util::EngineRange(0, found))].Get();
    if (picked && picked != owner) {
        if (manager->ArcPool)
            manager->ArcPool->Bolt(engine::Ref<Actor>(owner), engine::Ref<Actor>(picked), 0.25f, false, true);
        const int32_t points = RollRange(scaledDamageMin, scaledDamageMax);
        // A roll of 0 still shows the bolt and plays the sound but deals no damage.
        if (points > 0) {
            glm::vec3 direction = picked->TargetingCenter - owner->TargetingCenter;
            const float length = glm::length(direction);
            direction = length < 0.00001f ? glm::vec3(0) : direction / length;
            picked->Damage(picked->TargetingCenter, direction, owner, picked, owner->GetTeam(), points, false,
                           DamageType::Electricity, DamageSource::Channel, damageOrigin, damageTag, 0);
        }
        if (!arcingSounds.empty()) manager->View().Play(arcingSounds, owner->TargetingCenter, 1);
    }
    // Drops the references of this scan, so the reused array does not carry them into the next
    // one.
    std::fill(sphereCheck.begin(), sphereCheck.end(), engine::Ref<Actor>());
    zapCooldown = RollRange(cooldownMin, cooldownMax);
}

// Strength changes the damage and, if wanted, the radius; the pause between strikes stays the
// same.
void ZapperEffect::Scale(float percentage) {
    damageMin = ScaledBy(damageMin, percentage);
    damageMax = ScaledBy(damageMax, percentage);
    if (scaleRadius) radius *= percentage;
}

std::string ZapperEffect::GenerateInfoText() {
    return std::to_string(damageMin) + "-" + std::to_string(damageMax) + " electricity damage in " +
           engine::FormatFloat(radius) + "m radius every " + engine::FormatFloat(cooldownMin) + "-" +
           engine::FormatFloat(cooldownMax) + "s";
}

// The inflicting aura.

void InflictEffectEffect::Describe(engine::TypeInfo<InflictEffectEffect>& type) {
    type.Field("radius", &InflictEffectEffect::radius);
    type.Field("scaleRadius", &InflictEffectEffect::scaleRadius);
    type.Field("maxActors", &InflictEffectEffect::maxActors);
    // With 0 the countdown would never rise above zero again and the aura would scan every frame.
    type.Field("timeInterval", &InflictEffectEffect::timeInterval).NonZero();
    type.Field("effect", &InflictEffectEffect::effect).Required();
    type.Field("scaleEffect", &InflictEffectEffect::scaleEffect);
    type.Field("self", &InflictEffectEffect::self);
    type.Field("sameTeam", &InflictEffectEffect::sameTeam);
    type.Field("otherTeams", &InflictEffectEffect::otherTeams);
    type.Field("excludeBosses", &InflictEffectEffect::excludeBosses);
    type.Field("showRadius", &InflictEffectEffect::showRadius);
    type.Field("radiusColor", &InflictEffectEffect::radiusColor);
}

// The aura scales and hands out its own copy, because scaling `effect` itself would change the
// shared asset. An existing copy is kept, so a `Scale` made before the start survives the call in
// the start hook.
void InflictEffectEffect::MakeLocalInstance() {
    if (!localInstance && effect) localInstance = effect->Copy();
}

void InflictEffectEffect::InternalStartEffect() {
    MakeLocalInstance();
    buffer.clear();
    actorList.clear();
    scanTimestamp.clear();
    // The first scan runs at once, so actors already in reach need not wait an interval.
    PerformScan();
    countDown = timeInterval;
}

void InflictEffectEffect::InternalUpdate() {
    countDown -= engine::Time::Delta();
    if (countDown > 0) return;
    // Adding the interval instead of setting it keeps the overshoot: with an interval of 0.5, a
    // countdown at -0.02 goes to 0.48, so the scans do not drift with the frame rate.
    countDown += timeInterval;
    PerformScan();
}

// Marks and sweeps. The first pass stamps each accepted actor with the current frame and gives
// newcomers a copy; the second takes out those without the fresh stamp. `actorList`,
// `scanTimestamp` and `buffer` are parallel: entry i of each belongs to the same actor, so entries
// must be added and removed in all three together.
void InflictEffectEffect::PerformScan() {
    Actor* owner = Owner.Get();
    CrowdControl* crowd = CrowdOf(GMgr);
    if (!owner || !crowd || !localInstance) return;
    const std::int64_t frame = engine::Time::Frame();
    const float reach = radius * radiusScale;
    int32_t found = crowd->ActorScan(owner->GroundPosition(), reach, sphereCheck, CrowdControl::AreaMask,
                                     static_cast<int32_t>(ScanSize));
    // With more finds than places, the order decides who is covered, so it is shuffled to make the
    // choice random. Each scan draws anew: with 5 eligible actors and 3 places, an actor covered
    // before may miss out this time and lose its copy.
    if (found > maxActors) {
        // Fisher-Yates over the found entries, with the engine's random source.
        for (int32_t i = found - 1; i > 0; --i)
            std::swap(sphereCheck[static_cast<std::size_t>(i)],
                      sphereCheck[static_cast<std::size_t>(Util::EngineRange(0, i + 1))]);
    }
    int32_t counted = 0;
    for (int32_t i = 0; i < found && counted < maxActors; ++i) {
        Actor* actor = sphereCheck[static_cast<std::size_t>(i)].Get();
        if (!actor) continue;
        const bool ownTeam = actor->GetTeam() == owner->GetTeam();
        // The owner counts as a member of its own team, so `self` has an effect only together with
        // `sameTeam`.
        if (ownTeam && !sameTeam) continue;
        if (actor == owner && !self) continue;
        if (!ownTeam && !otherTeams) continue;
        if (excludeBosses && IsBoss(*actor)) continue;
        // Counted after the filters, so rejected actors take no place. Actors that already carry a
        // copy do take one, which keeps the limit valid for old and new together.
        ++counted;
        const auto known =
            std::ranges::find_if(actorList, [&](const auto& entry) { return entry.Get() == actor; });
        // A known actor only gets a fresh stamp. If its copy has run out meanwhile, it gets no new
        // one until a scan has missed it and a later one finds it again.
        if (known != actorList.end()) {
            scanTimestamp[static_cast<std::size_t>(known - actorList.begin())] = frame;
            continue;
        }
        auto copy = actor->ApplyEffect(localInstance, 0, true, owner,
                                       FlatDirection(owner->GroundPosition(), actor->GroundPosition()));
        actorList.emplace_back(actor);
        scanTimestamp.push_back(frame);
        buffer.push_back(std::move(copy));
    }
    // The index moves on only past a kept entry, because erasing shifts the next entry into the
    // current place. Dead or vanished actors are dropped without stopping their copies.
    for (std::size_t i = 0; i < actorList.size();) {
        Actor* actor = actorList[i].Get();
        const bool gone = !actor || !actor->Alive();
        if (!gone && scanTimestamp[i] >= frame) {
            ++i;
            continue;
        }
        // A copy that ran out by itself was stopped already; stopping it again would find no owner.
        if (!gone && buffer[i] && buffer[i]->IsActive) buffer[i]->StopEffect();
        actorList.erase(actorList.begin() + static_cast<std::ptrdiff_t>(i));
        scanTimestamp.erase(scanTimestamp.begin() + static_cast<std::ptrdiff_t>(i));
        buffer.erase(buffer.begin() + static_cast<std::ptrdiff_t>(i));
    }
    std::fill(sphereCheck.begin(), sphereCheck.end(), engine::Ref<Actor>());
    // Drawn at every scan, even when nobody was in reach, and with the scaled reach that the scan
    // used.
    if (showRadius)
        if (auto& markers = crowd->explosionMarkers)
            markers->ShowBlast(owner->GroundPosition(), reach, radiusColor, 0.5f);
}

// Takes back the copies still running on living actors. Without this, untimed copies would stay on
// them after the aura has ended.
void InflictEffectEffect::InternalStopEffect() {
    for (std::size_t i = 0; i < actorList.size(); ++i) {
        const Actor* actor = actorList[i].Get();
        if (actor && actor->Alive() && buffer[i] && buffer[i]->IsActive) buffer[i]->StopEffect();
    }
    actorList.clear();
    scanTimestamp.clear();
    buffer.clear();
}

// May return a copy that has already run out, since entries are removed only by a scan or the
// stop; check `IsActive` where that matters.
std::shared_ptr<ActorEffect> InflictEffectEffect::CopyOn(const Actor& actor) const {
    for (std::size_t i = 0; i < actorList.size(); ++i)
        if (actorList[i].Get() == &actor) return buffer[i];
    return nullptr;
}

// Scales the aura's own copy, from which later copies are made; copies already handed out keep
// their strength. `radius` stays as it is and the factor is kept beside it: 4 m at 1.5 gives a
// reach of 6 m.
void InflictEffectEffect::Scale(float percentage) {
    MakeLocalInstance();
    if (scaleEffect && localInstance) localInstance->Scale(percentage);
    radiusScale = scaleRadius ? percentage : 1;
}

std::string InflictEffectEffect::GenerateInfoText() {
    return "Inflicts effect [" + (effect ? effect->Info() : std::string()) + "] in " +
           engine::FormatFloat(radius) + "m radius";
}

void InflictEffectEffect::GatherTraits(const EquipmentLevel& equipment,
                                       std::vector<std::shared_ptr<EquipmentTrait>>& traits, float scale,
                                       float nextScale) {
    // Prefers the scaled copy and falls back to the asset when neither `Scale` nor the start has
    // made one.
    const std::shared_ptr<ActorEffect>& shown = localInstance ? localInstance : effect;
    if (!shown) return;
    std::vector<std::shared_ptr<EquipmentTrait>> own;
    // The inner effect describes itself into a separate list, so that only its rows, not those
    // already in `traits`, are wrapped with the aura background and the reach.
    shown->GatherTraits(equipment, own, scale, nextScale);
    const std::string reach = Util::NiceRound(radius * radiusScale) + "m";
    for (const auto& row : own) {
        CustomTrait::Look look;
        look.mainIcon = row->MainIcon();
        look.mainIconScale = 0.7f;
        look.mainIconColor = row->MainIconColor();
        look.mainIconShadow = row->MainIconShadow();
        look.background = DataManager::Instance().Icons().Get("aura", "aura");
        look.frameColor = {0, 0, 0, 1};
        traits.push_back(std::make_shared<CustomTrait>(
            equipment, row->MainLabel(), row->TooltipTitle() + " (" + reach + ")",
            "In " + reach + " radius: " + row->TooltipText(), look));
    }
}

// Coins at death.

void RitchEffect::Describe(engine::TypeInfo<RitchEffect>& type) {
    type.Field("coinDropMin", &RitchEffect::coinDropMin);
    type.Field("coinDropMax", &RitchEffect::coinDropMax);
}

void RitchEffect::OnDeath(bool&) {
    const PlaySession* session = GameManager::Session();
    const WorldDescriptor* world = session ? session->World : nullptr;
    if (world && !world->CanDropSoftCurrency) return;
    GameManager* manager = GMgr.Get();
    Actor* owner = Owner.Get();
    if (!manager || !owner) return;
    if (auto* pool = manager->DukatPool.Get())
        pool->SpawnDukats(owner->TargetingCenter, RollRange(coinDropMin, coinDropMax));
}

void RitchEffect::Scale(float percentage) {
    coinDropMin = ScaledBy(coinDropMin, percentage);
    coinDropMax = ScaledBy(coinDropMax, percentage);
}

std::string RitchEffect::GenerateInfoText() {
    return "Drop " + std::to_string(coinDropMin) + "-" + std::to_string(coinDropMax) + " Dukats on death";
}

// Acid spills.

void SwamperEffect::Describe(engine::TypeInfo<SwamperEffect>& type) {
    type.Field("acidMin", &SwamperEffect::acidMin);
    type.Field("acidMax", &SwamperEffect::acidMax);
    type.Field("spillTemplate", &SwamperEffect::spillTemplate).Required();
    type.Field("count", &SwamperEffect::count);
}

void SwamperEffect::InternalStartEffect() {
    // -1 stands for no spill yet and makes the first threshold one step below full health.
    lastSpawned = -1;
    const Actor* owner = Owner.Get();
    const float multiplier = owner ? owner->DamageScale() : 1;
    scaledAcidMin = ScaledBy(acidMin, multiplier);
    scaledAcidMax = ScaledBy(acidMax, multiplier);
}

void SwamperEffect::InternalUpdate() {
    Actor* owner = Owner.Get();
    if (!MobileAndTargeting(owner) || !spillTemplate) return;
    const int32_t maxHealth = owner->MaxHealth();
    // Splits the health into `count` + 1 steps and puts a spill at each step down: with 100 health
    // and a count of 3 a step is 25, so the spills come at 75, 50 and 25. Only one is made per
    // frame, so a hit that crosses two thresholds makes the second in a later frame. Thresholds
    // crossed without a target wait for one.
    const int32_t threshold = maxHealth - (lastSpawned + 2) * (maxHealth / (count + 1));
    if (owner->Health > threshold) return;
    ++lastSpawned;
    const Actor* target = owner->CurrentTarget.Get();
    const glm::vec3 at = target->GroundPosition();
    auto spill = engine::Instantiate(*spillTemplate);
    // The spill appears under the target, not the owner, and at a fixed world height whatever the
    // target's own height.
    spill->SetWorldPosition({at.x, 0.02f, at.z});
    if (auto hazard = spill->GetComponent<GroundHazardController>()) {
        // Replaces the template's damage with the range taken at the start, so spills follow the
        // owner's damage scale.
        hazard->damageMin = scaledAcidMin;
        hazard->damageMax = scaledAcidMax;
        hazard->ScaleUp(0.5f);
    }
}

void SwamperEffect::Scale(float percentage) {
    acidMin = ScaledBy(acidMin, percentage);
    acidMax = ScaledBy(acidMax, percentage);
}

std::string SwamperEffect::GenerateInfoText() {
    return "Spawns " + std::to_string(acidMin) + " - " + std::to_string(acidMax) + " acid spills";
}

// Slides.

void LandSlideEffect::Describe(engine::TypeInfo<LandSlideEffect>& type) {
    type.Field("slideLength", &LandSlideEffect::slideLength);
    type.Field("speed", &LandSlideEffect::speed);
    type.Field("allowActions", &LandSlideEffect::allowActions);
    type.Field("slowdownMultiplier", &LandSlideEffect::slowdownMultiplier);
    type.Field("slowdownCutoff", &LandSlideEffect::slowdownCutoff);
    // With 0 the slowdown loop would take nothing off its buffer and could end only through the
    // cutoff.
    type.Field("slowdownTick", &LandSlideEffect::slowdownTick).NonZero();
}

void LandSlideEffect::InternalStartEffect() {
    glm::vec3 flat = IncomingDirection;
    flat.y = 0;
    const float length = glm::length(flat);
    // Without a usable direction the owner stays in place, but the effect still ends, since the
    // covered length grows from `speed` and not from real movement.
    movementVector = length < 0.00001f ? glm::vec3(0) : flat / length * speed;
    lengthCovered = 0;
    slowdownBuffer = 0;
}

void LandSlideEffect::InternalUpdate() {
    Actor* owner = Owner.Get();
    engine::CharacterController* controller = owner ? owner->CharacterController().Get() : nullptr;
    if (!controller || !controller->Enabled()) {
        StopEffect();
        return;
    }
    const float dt = engine::Time::Delta();
    slowdownBuffer += dt;
    // Slows down once per full tick, whatever the frame rate: with a tick of 0.1, a frame of 0.25
    // slows twice and leaves 0.05 for the next. `speed` and `movementVector` must shrink together,
    // as one measures the distance and the other moves the owner.
    while (slowdownBuffer > slowdownTick) {
        speed *= slowdownMultiplier;
        movementVector *= slowdownMultiplier;
        slowdownBuffer -= slowdownTick;
        if (speed < slowdownCutoff) {
            StopEffect();
            return;
        }
    }
    // Hitting something sideways ends the slide early; contact with the ground alone does not.
    if (engine::Has(controller->Move(movementVector * dt), engine::CollisionFlags::Sides)) {
        StopEffect();
        return;
    }
    lengthCovered += speed * dt;
    if (lengthCovered > slideLength) StopEffect();
}

void LandSlideEffect::Scale(float percentage) {
    slideLength *= percentage;
    speed *= percentage;
    // Scales the loss per tick, not the multiplier: 0.9 at strength 2 loses 0.2 and becomes 0.8.
    // The floor of 0 matters for strong scaling: 0.4 at 2 would give -0.2 and turn the slide
    // around at each tick.
    slowdownMultiplier = std::max(0.0f, 1 - (1 - slowdownMultiplier) * percentage);
}

std::string LandSlideEffect::GenerateInfoText() {
    return slideLength > 0 ? "Slide away from source" : "Slide towards the source";
}

ENGINE_REGISTER(PulserEffect, ActorEffect);
ENGINE_REGISTER(ZapperEffect, ActorEffect);
ENGINE_REGISTER(InflictEffectEffect, ActorEffect);
ENGINE_REGISTER(RitchEffect, ActorEffect);
ENGINE_NOT_IN_THIS_GAME(RitchEffect,
                        "nothing calls a death effect's OnDeath, so it would never drop its coins");
ENGINE_REGISTER(SwamperEffect, ActorEffect);
ENGINE_REGISTER(LandSlideEffect, ActorEffect);

}  // namespace game
