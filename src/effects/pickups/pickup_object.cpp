/*
 * Drives the life of a pooled pickup from launch to hand-over. PoolStart resets a copy, Launch
 * gives it a velocity, and InternalUpdate then falls or flies it each frame, depending on
 * `locked`. Once the cooldown has run out, LookForCollector locks it on a target, and Fly either
 * returns it to the pool or unlocks it again after a refusal. Subclasses hook into this through
 * OnCooledDown and OnReject to show popups. Updates do nothing while `active` is false, so every
 * step that may return the pickup has to be followed by a check of that flag.
 */
#include "effects/pickups/pickup_object.h"
#include "flow/feedback/feedback.h"

#include "core/data/equipment.h"
#include "core/data/items.h"
#include "core/localization/loc_man.h"
#include "core/physics_layers.h"
#include "core/random/util_random.h"
#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/shape_renderers.h"
#include "engine/physics/physics.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/camera/camera_follower.h"
#include "flow/manager/game_manager.h"
#include "player/player_controller.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {

// The payload fields (`gifts`, `chest`, `equipment`) are not listed, since the spawning pool fills
// them at run time.
void PickupObject::Describe(engine::TypeInfo<PickupObject>& type) {
    type.Field("valueType", &PickupObject::valueType);
    type.Field("amount", &PickupObject::amount);
    // The range test in LookForCollector is strict, so a range of zero would keep the player from
    // ever collecting it.
    type.Field("pickupRange", &PickupObject::pickupRange).NonZero();
    type.Field("mainRenderer", &PickupObject::mainRenderer);
    type.Field("trailRenderer", &PickupObject::trailRenderer);
    type.Field("randomizedSpin", &PickupObject::randomizedSpin);
    type.Field("spinAxis", &PickupObject::spinAxis);
    type.Field("spinSpeed", &PickupObject::spinSpeed);
    type.Field("flareRenderer", &PickupObject::flareRenderer);
    type.Field("flareRange", &PickupObject::flareRange);
    type.Field("flareScaleMin", &PickupObject::flareScaleMin);
    type.Field("flareScaleMax", &PickupObject::flareScaleMax);
    // UpdateFlare divides the pause between glints by this value.
    type.Field("flareFlickerSpeed", &PickupObject::flareFlickerSpeed).NonZero();
    type.Field("flareStartColor", &PickupObject::flareStartColor);
    type.Field("isNpcPickup", &PickupObject::isNpcPickup);
    type.Field("npcTarget", &PickupObject::npcTarget);
}

void PickupObject::InternalAwake() {
    WorldComponent::InternalAwake();
    SetFlareAlpha(0);
}

void PickupObject::PoolInitialize() {
    active = false;
    // Keeps the authored rotation before PoolStart turns the node. Each reuse starts from this
    // base, so random angles do not pile up from one life to the next.
    if (randomizedSpin) spinBase = randomizedSpin->LocalRotation();
    SetShown(false);
}

// Clears what the last life left behind, including the velocity, so Launch has to come after this
// call. It leaves `active` alone, and InternalUpdate stays idle until that flag is set.
void PickupObject::PoolStart() {
    // Between 1 and 1.3 seconds, so pickups dropped together do not all become collectable in the
    // same frame.
    cooldown = 1 + Util::EngineRange(0.0f, 0.3f);
    locked = false;
    cooledDown = false;
    pickupPhase = 0;
    playerInRange = nullptr;
    pickupTarget = nullptr;
    direction = glm::vec3(0);
    SetEnabled(true);
    if (randomizedSpin) {
        const float angle = Util::EngineRange(0.0f, 360.0f);
        // Multiplying on the right turns about the node's own axis. `spinAxis` must not have zero
        // length here, because it is normalized.
        randomizedSpin->SetLocalRotation(spinBase *
                                         glm::angleAxis(glm::radians(angle), glm::normalize(spinAxis)));
    }
    SetShown(true);
    flareAlpha = 0;
    flareShowSpeed = 0;
    flareHideSpeed = 0;
    flareWait = Util::EngineRange(0.1f, 0.5f);
    SetFlareAlpha(0);
}

void PickupObject::PoolStop() {
    active = false;
    locked = false;
    SetEnabled(false);
    SetShown(false);
}

// Does no more than PoolStop. The fields keep their values, so a caller can still read them
// afterwards.
void PickupObject::ReturnToPool() {
    PoolStop();
}

void PickupObject::SetShown(bool shown) {
    // This switches the scene node, which is separate from the pickup's own `active` flag.
    if (OwnerOrNull()) Owner().SetActive(shown);
}

PlayerController* PickupObject::Collector() const {
    GameManager* manager = Manager().Get();
    return manager ? manager->PlayerCharacter().Get() : nullptr;
}

void PickupObject::InternalUpdate() {
    if (!active) return;
    WorldComponent::InternalUpdate();
    const float dt = engine::Time::Delta();
    UpdateFlare(dt);
    if (locked) {
        Fly(dt);
        // Fly may have returned the pickup to the pool. Going on would run the cooldown and could
        // lock a hidden copy on the player again.
        if (!active) return;
    } else {
        Fall(dt);
    }
    CoolDown(dt);
    // Multiplying on the left turns about `spinAxis` in the parent's space, on top of the current
    // rotation. At 180 degrees a second and a frame of 0.05 s, this adds 9 degrees.
    if (randomizedSpin && spinSpeed != 0)
        randomizedSpin->SetLocalRotation(
            glm::angleAxis(glm::radians(spinSpeed * dt), glm::normalize(spinAxis)) *
            randomizedSpin->LocalRotation());
    FaceCamera();
}

void PickupObject::UpdateFlare(float dt) {
    if (!flareRenderer) return;
    if (flareWait > 0) {
        flareWait -= dt;
        if (flareWait <= 0) {
            flareShowSpeed = Util::EngineRange(2.0f, 5.0f) * flareFlickerSpeed;
            // The glint moves and rescales only here, while its alpha is 0, so the jump is not
            // seen. `flareRange` is a half extent: 0.2 gives offsets from -0.2 to 0.2.
            const float x = Util::EngineRange(-flareRange.x, flareRange.x);
            const float y = Util::EngineRange(-flareRange.y, flareRange.y);
            const float z = Util::EngineRange(-flareRange.z, flareRange.z);
            const float scale = Util::EngineRange(flareScaleMin, flareScaleMax);
            flareRenderer->Owner().SetLocalPosition({x, y, z});
            flareRenderer->Owner().SetLocalScale(glm::vec3(scale));
        }
    } else if (flareShowSpeed > 0) {
        flareAlpha += dt * flareShowSpeed;
        if (flareAlpha >= 1) {
            flareAlpha = 1;
            flareShowSpeed = 0;
            flareHideSpeed = Util::EngineRange(1.0f, 3.0f) * flareFlickerSpeed;
        }
    } else if (flareHideSpeed > 0) {
        flareAlpha -= dt * flareHideSpeed;
        if (flareAlpha <= 0) {
            flareAlpha = 0;
            flareHideSpeed = 0;
            flareWait = Util::EngineRange(0.5f, 1.0f) / flareFlickerSpeed;
        }
    }
    SetFlareAlpha(flareAlpha);
}

void PickupObject::SetFlareAlpha(float alpha) {
    if (!flareRenderer) return;
    glm::vec4 color = flareStartColor;
    // Scales the authored alpha instead of replacing it: a start alpha of 0.8 at half strength
    // gives 0.4.
    color.w = alpha * flareStartColor.w;
    flareRenderer->MaterialInstance().SetColor("color", color);
}

// Advances the flight and hands the pickup over once the phase reaches 1. With frames of 0.1 s the
// phase runs 0.4, 0.8, 1.2: two moves, then the hand-over, with no last move onto the target.
void PickupObject::Fly(float dt) {
    pickupPhase += dt * FlightSpeed;
    if (pickupPhase < 1) {
        LerpTarget();
        return;
    }
    if (isNpcPickup) {
        // The pickup is already inactive and hidden when the NPC hook runs.
        ReturnToPool();
        NPCpickUpCollect();
        return;
    }
    PlayerController* player = Collector();
    try {
        const bool taken = player && player->HandlePickup(*this);
        if (taken) {
            ReturnToPool();
        } else {
            // After a refusal it falls again from where the flight ended. Clearing `playerInRange`
            // makes the player count as newly arrived, so the next search can call OnReject again.
            locked = false;
            playerInRange = nullptr;
        }
    } catch (const std::exception& error) {
        engine::LogError("Error in handling the pickup: {}\n", error.what());
        // A failed hand-over uses the pickup up. Left locked with its phase past 1, it would try
        // again on every update.
        ReturnToPool();
    }
}

// Reads the target's position each step, so the flight follows a moving target. From (0, 0, 0) to
// a target at (4, 0, 0), phase 0.5 gives (2, 0.5, 0). Without a target the pickup stays put while
// the phase still runs on.
void PickupObject::LerpTarget() {
    if (!pickupTarget) return;
    const glm::vec3 end = pickupTarget->WorldPosition() + glm::vec3(0, TargetHeight, 0);
    const float t = std::clamp(pickupPhase, 0.0f, 1.0f);
    Owner().SetWorldPosition(pickupStart + (end - pickupStart) * t);
}

// Runs every frame while unlocked, also after landing, so a pickup whose support disappears starts
// to fall again.
void PickupObject::Fall(float dt) {
    const glm::vec3 position = Owner().WorldPosition();
    direction += engine::Physics::Gravity() * dt;
    const glm::vec3 step = direction * dt;
    glm::vec3 next = position + step;
    const bool blocked = next.y < 0 || engine::Physics::CheckSphere(next, LandingProbeRadius,
                                                                    RuntimeConstants::Layers().PickupCheck,
                                                                    engine::QueryTriggers::Ignore);
    if (blocked) {
        // Drops the sideways part of the step, so a pickup that hits something stays at its old x
        // and z instead of sliding into it.
        next.x -= step.x;
        next.z -= step.z;
        next.y = std::max(next.y, 0.0f) - step.y;
        next.y = std::max(next.y, 0.0f);
        direction = glm::vec3(0);
        // Landing announces the pickup but does not shorten the cooldown, which alone decides when
        // the search for a collector begins.
        CoolDownOnce();
    }
    Owner().SetWorldPosition(next);
}

void PickupObject::CoolDownOnce() {
    if (cooledDown) return;
    // Set before the hook, so landing and the end of the cooldown cannot both trigger it.
    cooledDown = true;
    OnCooledDown();
}

// The frame in which the cooldown ends still returns early; the search starts with the next
// update.
void PickupObject::CoolDown(float dt) {
    if (cooldown > 0) {
        cooldown -= dt;
        if (cooldown <= 0) CoolDownOnce();
        return;
    }
    LookForCollector();
}

// Does not look at the cooldown, so a caller can start the flight early. The cooldown then keeps
// counting during the flight.
void PickupObject::Lock() {
    locked = true;
    pickupPhase = 0;
    SetTarget();
    pickupStart = Owner().WorldPosition();
}

void PickupObject::SetTarget() {
    if (isNpcPickup) {
        pickupTarget = npcTarget;
        return;
    }
    PlayerController* player = Collector();
    pickupTarget = player ? player->GetNode() : nullptr;
}

// An NPC pickup locks without a range test. For the player, `playerInRange` remembers the last
// frame, so a refusal is reported once on entering the range, while CanPickUp is asked every frame
// and the pickup leaves as soon as it is allowed.
void PickupObject::LookForCollector() {
    if (locked) return;
    if (isNpcPickup) {
        Lock();
        return;
    }
    PlayerController* player = Collector();
    const bool wasInRange = static_cast<bool>(playerInRange);
    playerInRange = nullptr;
    if (!player) return;
    // Measured to a point above the ground, so the reach along the floor is a little shorter: with
    // a range of 3.5 and the pickup at ground level it is about 3.35.
    const glm::vec3 target = player->GroundPosition() + glm::vec3(0, TargetHeight, 0);
    if (glm::distance(Owner().WorldPosition(), target) >= pickupRange) return;
    playerInRange = player;
    const bool allowed = player->CanPickUp(*this);
    if (allowed)
        Lock();
    else if (!wasInRange)
        OnReject(*player);
}

// Turns the pickup's own node, after the spin has been applied to `randomizedSpin`.
void PickupObject::FaceCamera() {
    GameManager* manager = Manager().Get();
    if (!manager) return;
    if (auto camera = manager->CameraController<CameraFollower>())
        Owner().SetWorldRotation(camera->FlatForwardRotation());
}

void ItemPickup::Describe(engine::TypeInfo<ItemPickup>& type) {}

void ItemPickup::SetItem(const std::shared_ptr<GameItem>& value) {
    item = value;
    valueType = PickupType::Item;
}

// Needs `item` by the time it lands or cools down; without one it shows no name.
void ItemPickup::OnCooledDown() {
    GameManager* manager = Manager().Get();
    if (!manager || !item) return;
    manager->View().ShowPopup(PopupKind::ItemName, Owner().WorldPosition() + glm::vec3(0, 1, 0),
                              item->Loc().Name());
}

void ItemPickup::OnReject(PlayerController&) {
    GameManager* manager = Manager().Get();
    if (!manager) return;
    manager->View().ShowPopup(PopupKind::ErrorMessage, Owner().WorldPosition() + glm::vec3(0, 1, 0),
                              LocMan::Get("POPUP_ERR_BELT_IS_FULL"));
    manager->View().BeltFull();
}

void QuestItemPickup::Describe(engine::TypeInfo<QuestItemPickup>& type) {}

void QuestItemPickup::SetQuestItem(const std::shared_ptr<QuestItem>& value) {
    qitem = value;
    valueType = PickupType::QuestItem;
}

void QuestItemPickup::OnCooledDown() {
    GameManager* manager = Manager().Get();
    if (!manager || !qitem) return;
    manager->View().ShowPopup(PopupKind::ItemName, Owner().WorldPosition() + glm::vec3(0, 1, 0),
                              qitem->Loc().Name());
}

void ShardPickup::Describe(engine::TypeInfo<ShardPickup>& type) {}

// The card's item lives in the base class field `equipment`, and SetItem leaves `valueType` as the
// pool set it.
void CardPickup::Describe(engine::TypeInfo<CardPickup>& type) {}

void CardPickup::OnCooledDown() {
    GameManager* manager = Manager().Get();
    if (!manager || !equipment) return;
    manager->View().ShowPopup(PopupKind::ItemName, Owner().WorldPosition() + glm::vec3(0, 1, 0),
                              equipment->Loc().Name());
}

ENGINE_REGISTER(PickupObject, WorldComponent);
ENGINE_REGISTER(ItemPickup, PickupObject);
ENGINE_REGISTER(QuestItemPickup, PickupObject);
ENGINE_REGISTER(ShardPickup, PickupObject);
ENGINE_REGISTER(CardPickup, PickupObject);

}  // namespace game
