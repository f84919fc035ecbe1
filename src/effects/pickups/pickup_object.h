#pragma once
#include "core/data/gift_item.h"
#include "core/object_pool.h"
#include "flow/manager/world_component.h"

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {
class MeshRenderer;
class Node;
class TrailRenderer;
}  // namespace engine

namespace game {

class CharacterItem;
class EquipmentItem;
class GameItem;
class MetaChest;
class PlayerController;
class QuestItem;

/// What a pickup is worth to the one who collects it.
enum class PickupType : int32_t {
    Dukats = 0,
    Health = 1,
    Gems = 2,
    Powerup = 3,
    Item = 4,
    GiftBox = 5,
    MetaChest = 6,
    Card = 7,
    QuestItem = 8,
    Crops = 9,
    ZBD = 10,
    CharacterShard = 11,
};
BOOST_DESCRIBE_ENUM(PickupType, Dukats, Health, Gems, Powerup, Item, GiftBox, MetaChest, Card, QuestItem,
                    Crops, ZBD, CharacterShard)

/// Loot on the ground: a coin, a gem, a health pack, a crate. Its pool throws it out of a chest
/// or a dying zombie; it falls, lands, glints, and after a second or so it can be collected. When
/// the player comes within `pickupRange` it flies to them in a quarter of a second and is handed
/// over (`PlayerController::HandlePickup`); a refused one drops back and waits. On the farm a
/// pickup may fly to someone else instead (`isNpcPickup`).
class PickupObject : public WorldComponent, public IPoolableObject {
public:
    static void Describe(engine::TypeInfo<PickupObject>& type);

    static constexpr float FlightSpeed = 4;  ///< flights per second: a quarter of a second each
    static constexpr float LandingProbeRadius = 0.05f;
    /// The flight ends this high above its target's ground point.
    static constexpr float TargetHeight = 1;

    bool SingleInstance() const override { return false; }

    // Pool hooks.
    bool Active() const override { return active; }
    void SetActive(bool value) override { active = value; }
    void PoolInitialize() override;
    void PoolStart() override;
    void PoolStop() override;

    /// Starts the flight to the target at once (the base flies to the player's character).
    void Lock();
    /// Throws it from where it stands: its velocity until it lands.
    void Launch(glm::vec3 velocity) { direction = velocity; }
    bool IsLocked() const { return locked; }
    bool IsCooledDown() const { return cooledDown; }
    float Cooldown() const { return cooldown; }
    glm::vec3 Velocity() const { return direction; }
    /// The node the flight goes to, when it is locked.
    const engine::Ref<engine::Node>& PickupTarget() const { return pickupTarget; }

    PickupType valueType = PickupType::Dukats;
    int32_t amount = 0;
    float pickupRange = 3.5f;
    std::vector<GiftItem> gifts;
    std::shared_ptr<MetaChest> chest;
    std::shared_ptr<EquipmentItem> equipment;

    engine::Ref<engine::MeshRenderer> mainRenderer;
    engine::Ref<engine::TrailRenderer> trailRenderer;
    engine::Ref<engine::Node> randomizedSpin;
    glm::vec3 spinAxis{0, 1, 0};
    /// Degrees a second that `randomizedSpin` keeps turning about `spinAxis` (coins spin).
    float spinSpeed = 0;
    engine::Ref<engine::MeshRenderer> flareRenderer;
    glm::vec3 flareRange{0};
    float flareScaleMin = 1, flareScaleMax = 1;
    float flareFlickerSpeed = 1;
    glm::vec4 flareStartColor{1};
    bool isNpcPickup = false;
    /// The node an NPC pickup flies to.
    engine::Ref<engine::Node> npcTarget;

protected:
    void InternalAwake() override;
    void InternalUpdate() override;

    /// Where the flight goes; the base takes the player's character.
    virtual void SetTarget();
    /// One step of the flight at `pickupPhase`.
    virtual void LerpTarget();
    /// Completes a pickup that went to an NPC.
    virtual void NPCpickUpCollect() {}
    /// Runs once: on landing, or when the cooldown ends in the air.
    virtual void OnCooledDown() {}
    /// The player came into range but may not take it.
    virtual void OnReject(PlayerController& player) {}

    /// The player's character that collects, or null.
    PlayerController* Collector() const;
    void ReturnToPool();

    bool active = false;
    glm::vec3 direction{0};
    float cooldown = 1;
    bool cooledDown = false;
    bool locked = false;
    float pickupPhase = 0;
    glm::vec3 pickupStart{0};
    engine::Ref<engine::Node> pickupTarget;
    engine::Ref<PlayerController> playerInRange;

private:
    void UpdateFlare(float dt);
    void Fly(float dt);
    void Fall(float dt);
    void CoolDown(float dt);
    void LookForCollector();
    void FaceCamera();
    void CoolDownOnce();
    void SetFlareAlpha(float alpha);
    void SetShown(bool shown);

    float flareAlpha = 0;
    float flareShowSpeed = 0, flareHideSpeed = 0, flareWait = 0;
    glm::quat spinBase{1, 0, 0, 0};
};

/// A belt item on the ground; it names itself when it lands and says so when the belt is full.
class ItemPickup : public PickupObject {
public:
    static void Describe(engine::TypeInfo<ItemPickup>& type);
    void SetItem(const std::shared_ptr<GameItem>& value);
    std::shared_ptr<GameItem> item;

protected:
    void OnCooledDown() override;
    void OnReject(PlayerController& player) override;
};

/// A quest item (a gate key) on the ground; it names itself when it lands.
class QuestItemPickup : public PickupObject {
public:
    static void Describe(engine::TypeInfo<QuestItemPickup>& type);
    void SetQuestItem(const std::shared_ptr<QuestItem>& value);
    std::shared_ptr<QuestItem> qitem;

protected:
    void OnCooledDown() override;
};

/// A shard of a character.
class ShardPickup : public PickupObject {
public:
    static void Describe(engine::TypeInfo<ShardPickup>& type);
    void SetCharacter(const std::shared_ptr<CharacterItem>& value) { character = value; }
    std::shared_ptr<CharacterItem> character;
};

/// An equipment card; it names its item when it lands.
class CardPickup : public PickupObject {
public:
    static void Describe(engine::TypeInfo<CardPickup>& type);
    void SetItem(const std::shared_ptr<EquipmentItem>& value) { equipment = value; }

protected:
    void OnCooledDown() override;
};

}  // namespace game
