// The gun drone's flight and shots, and the rows that a pet item with a gun drone shows.
#include "player/props/gun_drone_prop.h"
#include "flow/feedback/feedback.h"

#include "actors/core/actor.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/equipment_traits.h"
#include "core/util.h"
#include "engine/base/maths.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "player/projectiles/bullet_hell.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {

namespace {

// Finds the gun drone at the root of the item's pet template. The result is null for a null item,
// another kind of item, an empty or unknown template name, or a root without the component. It is
// the template's own component, not a drone placed in the level, so it serves for reading
// configured values and must not be changed.
const GunDroneProp* DroneOf(const EquipmentItem* item) {
    const auto* pet = dynamic_cast<const PetEquipment*>(item);
    // Templates are made in the application's dormant scene; without one there are none to read.
    if (!pet || pet->petTemplate.empty() || !engine::Application::Exists()) return nullptr;
    const std::string path = "templates/" + pet->petTemplate;
    if (!engine::Content::Exists(path)) return nullptr;
    return engine::Content::LoadTemplate(path)->root->GetComponent<GunDroneProp>().Get();
}

}  // namespace

void GunDroneProp::Describe(engine::TypeInfo<GunDroneProp>& type) {
    type.Field("preferedAltitude", &GunDroneProp::preferedAltitude);
    type.Field("speed", &GunDroneProp::speed);
    type.Field("playerDistanceMax", &GunDroneProp::playerDistanceMax);
    type.Field("startupSound", &GunDroneProp::startupSound);
    type.Field("shutdownSound", &GunDroneProp::shutdownSound);
    type.Field("characterController", &GunDroneProp::characterController);
    type.Field("enableCollisions", &GunDroneProp::enableCollisions);
    type.Field("shootingRadius", &GunDroneProp::shootingRadius);
    type.Field("projectileGravity", &GunDroneProp::projectileGravity);
}

void GunDroneProp::InternalAwake() {
    GunTurretProp::InternalAwake();
    // The controller is on only when collisions are wanted; otherwise Fly moves the node itself.
    if (characterController) characterController->SetEnabled(enableCollisions);
}

// Drops the height so that the flying altitude doesn't count in ranges: a drone at (3, 5, 4)
// measures from (3, 0, 4).
glm::vec3 GunDroneProp::GroundPoint() const {
    const glm::vec3 position = Owner().WorldPosition();
    return {position.x, 0, position.z};
}

glm::vec3 GunDroneProp::ScanCentre() const {
    return GroundPoint();
}

void GunDroneProp::CustomSpawn() {
    if (GMgr && !startupSound.clips.empty()) GMgr->View().Play(&startupSound, Owner().WorldPosition(), 0.5f);
    // This class's ScaleToMultiplier just stores its value, which reaches the stats at the next
    // recalculation, here or in ScaleToLevel.
    RecalculateStats();
    // The drone must keep up with its owner. Fly repeats this each frame, so speed follows the
    // owner's highest speed so far and doesn't drop again.
    if (Actor* owner = PropOwner.Get()) speed = std::max(speed, owner->Speed());
    // Holds back the first shot. The clock already runs during the spawn animation, and
    // CustomActivate leaves it alone.
    cooldown = 1;
}

// Doesn't call the turret's version, which would set the cooldown to 0.5 and show the radius
// marker.
void GunDroneProp::CustomActivate() {
    muzzleCountdown = 0;
    recoilPhase = 0;
}

void GunDroneProp::CustomDeactivate() {
    GunTurretProp::CustomDeactivate();
    if (GMgr && !shutdownSound.clips.empty())
        GMgr->View().Play(&shutdownSound, Owner().WorldPosition(), 0.5f);
}

void GunDroneProp::InternalUpdate() {
    // Calls the grandparent on purpose: the turret's update would advance the clocks, aim and
    // shoot a second time in the same frame.
    ActorProp::InternalUpdate();
    // Runs even when the prop doesn't, so a lit muzzle flash still goes out after a shutdown.
    UpdateFireCycle();
    const glm::vec3 ground = GroundPoint();
    if (IsRunning) {
        UpdateTargeting(ground, targetingRadius);
        Fly();
    }
    // The share of the turn made this frame: 0.2 at a frame of 0.02 s. TurnTowards caps it at 1,
    // which is reached at 0.1 s.
    const float factor = 10 * engine::Time::Delta();
    // Read after UpdateTargeting, so a target found in this frame is turned to at once.
    Actor* target = currentTarget.Get();
    if (target) {
        TurnTowards(
            Unit(glm::vec3(target->GroundPosition().x - ground.x, 0, target->GroundPosition().z - ground.z)),
            factor);
    } else if (glm::dot(glm::vec2(currentInertia.x, currentInertia.z),
                        glm::vec2(currentInertia.x, currentInertia.z)) > 0.01f) {
        // With a horizontal inertia of 0.1 or less (0.01 squared) the drone keeps its heading
        // instead of turning after a tiny drift.
        TurnTowards(Unit(glm::vec3(currentInertia.x, 0, currentInertia.z)), factor);
    }
    // Targets are picked within targetingRadius but shot at within shootingRadius, measured on the
    // ground; Fly closes the gap between the two.
    if (target && IsRunning && recoilPhase <= 0 && cooldown <= 0 && autoShoot && GMgr &&
        glm::distance(ground, target->GroundPosition()) < shootingRadius)
        Shoot(PropOwner.Get(), target->TargetingCenter, target,
              GMgr->BulletHellComponent<BulletHell>().Get());
}

// Builds a wanted move of length 1 at most, smooths it into currentInertia and travels that
// fraction of speed. Without an owner the drone stays where it is.
void GunDroneProp::Fly() {
    Actor* owner = PropOwner.Get();
    if (!owner) return;
    speed = std::max(speed, owner->Speed());
    Actor* target = currentTarget.Get();
    const glm::vec3 position = Owner().WorldPosition();
    glm::vec3 anchor = owner->GroundPosition();
    // With no target of its own, the drone gathers at the owner's target, if there is one, instead
    // of at the owner.
    if (!target)
        if (Actor* ownersTarget = owner->CurrentTarget.Get()) anchor = ownersTarget->GroundPosition();
    glm::vec3 move(0);
    const glm::vec3 toAnchor(anchor.x - position.x, 0, anchor.z - position.z);
    // The leash comes before the chase: beyond playerDistanceMax the drone heads back to its
    // anchor even if its target is out of shooting range.
    if (glm::length(toAnchor) > playerDistanceMax) {
        move += toAnchor;
    } else if (target && glm::distance(GroundPoint(), target->GroundPosition()) > 0.9f * shootingRadius) {
        // Closes in to 0.9 of the shooting radius, 4.5 for a radius of 5, so that small movements
        // of the target don't put it straight out of range.
        const glm::vec3 toTarget = target->GroundPosition() - position;
        move += Unit(glm::vec3(toTarget.x, 0, toTarget.z));
    }
    // Corrects the height gently: at a preferred altitude of 5, a drone at 4.8 gets 0.2 and one at
    // 2 gets the full 0.5.
    move.y += std::clamp(preferedAltitude - position.y, -0.5f, 0.5f);
    // Long moves are cut to length 1, while short ones stay short so that the drone eases into its
    // height.
    if (glm::dot(move, move) > 1) move = glm::normalize(move);
    const float delta = engine::Time::Delta();
    // inertiaDamping is the rate of change that SmoothDamp carries from frame to frame, so nothing
    // else may reset or reuse it. The shorter time of 0.5 makes the drone respond faster while it
    // has a target.
    currentInertia = engine::SmoothDamp(currentInertia, move, inertiaDamping, target ? 0.5f : 1.0f, delta);
    const glm::vec3 motion = currentInertia * speed * delta;
    if (characterController && enableCollisions)
        characterController->Move(motion);
    else
        Owner().SetWorldPosition(position + motion);
}

void GunDroneProp::Shoot(Actor* shooter, glm::vec3 targetPoint, Actor* targetActor, BulletHell* bulletHell) {
    if (!CanShoot()) return;
    const glm::vec3 muzzle = MuzzlePosition();
    // Keeps the height difference, unlike the turret's level shot, so the drone can fire down from
    // its altitude.
    glm::vec3 aim = targetPoint - muzzle;
    // Closer than 1 to the muzzle the direction swings wildly or vanishes, so the gun fires the
    // way it faces.
    if (glm::length(aim) < 1) aim = (mainModel ? *mainModel : Owner()).Forward();
    FireVolley(shooter, muzzle, Unit(aim), projectileGravity, bulletHell);
}

void PetEquipment::GatherCustomTraits(std::vector<std::shared_ptr<EquipmentTrait>>& traits, int32_t level) {
    // Pets without a gun drone get no rows.
    if (!DroneOf(this)) return;
    // The rows point at the item without owning it: items live as long as the game's data.
    LevelOf<std::shared_ptr<EquipmentItem>> source{
        std::shared_ptr<EquipmentItem>(std::shared_ptr<EquipmentItem>(), this), level};
    traits.push_back(std::make_shared<PetDamageTrait>(source));
    traits.push_back(std::make_shared<PetFireRateTrait>(source));
}

const GunDroneProp* PetTrait::Drone() const {
    return DroneOf(Source.Item.get());
}

// Falls back to default stats without a drone, so the labels need no null check.
WeaponStats PetTrait::StatsAt(int32_t level) const {
    const GunDroneProp* drone = Drone();
    return drone ? drone->StatsAt(level) : WeaponStats{};
}

std::string PetTrait::Badge() const {
    return Source.Item ? Source.Item->icon : std::string();
}

float PetTrait::BadgeScale() const {
    return Source.Item ? 2 * Source.Item->shopIconScale : 2;
}

// Shows the base range and, above level 0, how much the average has grown. With 10-20 at the base
// and 15-27 now, the gain is 42 / 2 - 30 / 2 = 6.0. StatsAt caps the level at maxLevel, so the
// gain stops growing there.
std::string PetDamageTrait::MainLabel() const {
    const WeaponStats base = StatsAt(0);
    const int32_t min = base.Damages().MinDamage(), max = base.Damages().MaxDamage();
    std::string label = fmt::format("{}-{}", min, max);
    if (Source.Level > 0) {
        const WeaponStats now = StatsAt(Source.Level);
        const int32_t sumNow = now.Damages().MinDamage() + now.Damages().MaxDamage();
        const float gain = static_cast<float>(sumNow) * 0.5f - static_cast<float>(min + max) * 0.5f;
        label += LevelGain + Util::AmericanCulture.Format(gain, "0.0") + GainEnd;
    }
    return label;
}

std::string PetDamageTrait::TooltipText() const {
    return "Base damage of your pet.\n(" +
           DamageTypeUtil::GetLocalizedName(StatsAt(0).Damages().GetHighestDamageType()) + ")";
}

std::string PetDamageTrait::MainIcon() const {
    return DataManager::Instance().GetDamageTypeIcon(
        static_cast<int32_t>(StatsAt(0).Damages().GetHighestDamageType()));
}

// Uses the configured rate, without the owner's attack speed that a placed drone adds in
// RecalculateStats.
std::string PetFireRateTrait::MainLabel() const {
    const float base = StatsAt(0).fireRate;
    std::string label = Util::AmericanCulture.Format(base, "0.0");
    if (Source.Level > 0)
        label +=
            LevelGain + Util::AmericanCulture.Format(StatsAt(Source.Level).fireRate - base, "0.0") + GainEnd;
    return label + " APS";
}

std::string PetFireRateTrait::MainIcon() const {
    return DataManager::Instance().Icons().Get("speed");
}

ENGINE_REGISTER(GunDroneProp, GunTurretProp);

}  // namespace game
