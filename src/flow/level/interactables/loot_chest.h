#pragma once
#include "core/data/items.h"
#include "engine/base/curve.h"
#include "engine/scene/ease.h"
#include "engine/scene/routine.h"
#include "flow/feedback/sound_effect.h"
#include "flow/level/interactables/interactable_object.h"
#include "flow/session/session_weapon.h"

#include <memory>
#include <optional>
#include <vector>

namespace engine {
class Animator;
class Collider;
class Material;
class Model;
class Node;
}  // namespace engine

namespace game {

class EquipmentItem;
class Powerup;

/// A chest on a stage tile that the player opens by standing at it. The stage's loot step decides
/// whether it stands there at all and, by `SetDrops`, what it holds; a chest nobody filled gives a
/// few dukats and one random item.
///
/// Opening runs a phase from 0 to `openingLength` at `openingSpeed` a second: the lid follows
/// `lidAngle`, the glow `glowAlpha` and `glowScale`, and the loot drops when the phase passes
/// `dropTimeout` (once, also when a long frame jumps past the end; never for a drop time of 0 or
/// less, nor for one past the end).
class LootChest : public InteractableObject {
public:
    static void Describe(engine::TypeInfo<LootChest>& type);

    /// Replaces the loot: the lists (none for a missing one) and the amounts.
    void SetDrops(const std::vector<ItemIndex::Item>* items,
                  const std::vector<std::shared_ptr<QuestItem>>* questItems, int32_t dukats, int32_t gems,
                  int32_t health);
    /// Adds to the loot, as a stage event does when it hides keys in the chest.
    void AppendDrops(const std::vector<ItemIndex::Item>* items,
                     const std::vector<std::shared_ptr<QuestItem>>* questItems, int32_t dukats, int32_t gems,
                     int32_t health);

    bool CanCurrentlyBeUsed(PlayerController& player, bool attempted) override;
    void OnInteractionStart(PlayerController& player) override;
    void OnInteractionStop(PlayerController* player, bool completed) override;
    void InternalActivate(PlayerController& player) override;
    /// Throws the loot out of `itemSpawnOrigin` through the scene's pickup pools.
    virtual void DropItems();
    /// Lets the lid fall back from the phase `time`; the chest takes no use meanwhile.
    engine::Routine CloseChest(float time);

    const std::vector<ItemIndex::Item>& DropItemList() const { return dropItems; }
    const std::vector<std::shared_ptr<QuestItem>>& DropQuestItems() const { return dropQuestItems; }
    int32_t DropDukats() const { return dropDukats; }
    int32_t DropGems() const { return dropGems; }
    int32_t DropHealth() const { return dropHealth; }
    bool ManualDrops() const { return manualDrops; }
    bool IsClosing() const { return closing; }
    bool IsUsed() const { return isUsed; }

    bool shouldAnimate = true;
    /// Plays the lid's opening (its bool "Open") when the chest is used.
    engine::Ref<engine::Animator> lidAnimator;
    /// A lid turned about its own x axis by `lidAngle` (degrees over the phase).
    engine::Ref<engine::Node> lidObject;
    engine::Ref<engine::Node> glowObject;
    engine::Ref<engine::Model> glowRenderer;
    float dropTimeout = 0.6f;
    float openingLength = 1;
    float openingSpeed = 1;
    /// The marker over a closed chest, which shrinks with `approachPivot` once the player starts.
    engine::Ref<engine::Node> indicator, approachPivot, approachOscillator;
    glm::vec3 approachMinPosition{0}, approachMaxPosition{0};
    std::vector<engine::Ref<engine::Collider>> collidersToDisable;
    /// The opening's three curves over the phase; every chest's content gives them.
    engine::Curve lidAngle = NoCurve(), glowAlpha = NoCurve(), glowScale = NoCurve();
    SoundGroup lidOpenSound, itemSpawnSound;
    engine::Ref<engine::Node> itemSpawnOrigin;
    /// Where the chest's own hints show.
    engine::Ref<engine::Node> ToolTipPosition;

protected:
    void InternalUpdate() override;

    /// The opening; the kinds change its first step, its drop and its end.
    engine::Routine AnimateOpen(engine::Ref<PlayerController> player);
    /// The kind's first step; false ends the opening there.
    virtual bool PrepareOpening(PlayerController* player) { return true; }
    virtual void DropAction() { DropItems(); }
    virtual void EndOpening() {}
    /// Asks for a rewarded advertisement under `placement`; drops when it was watched in the run
    /// of `run`, else closes and can be used again. Nothing while one is on.
    void OnWatchAd(const char* placement, RunHandle run);
    void OnWatchAd(const char* placement) { OnWatchAd(placement, CurrentRun::Handle(this)); }
    /// The lid falls back and the chest can be used again.
    void RefuseAd();
    virtual void AdRefused() {}
    /// Once a lid that an advertisement's refusal let fall has closed.
    virtual void OnClosed() {}
    static engine::Curve NoCurve() { return engine::Curve(std::vector<engine::CurveKey>{}); }

    glm::vec3 SpawnOrigin() const;
    glm::vec3 ThrowDirection() const;
    void PoseLid(float phase);
    void ShowGlow(bool shown);
    void PlaySounds(const SoundGroup& sounds) const;
    void SetOwnCollider(bool enabled);
    /// The run's state of the weapon that chests refill: the first carried beside the default
    /// weapon, or else the default one.
    SessionWeapon* RunWeapon() const;

    int32_t dropDukats = 0, dropGems = 0, dropHealth = 0;
    std::vector<ItemIndex::Item> dropItems;
    std::vector<std::shared_ptr<QuestItem>> dropQuestItems;
    bool manualDrops = false;
    bool closing = false;
    bool isUsed = false;
    bool adPending = false;

public:
    bool AdPending() const { return adPending; }
};

/// The look of a chest that is paid for with an advertisement: its box and lid take `adMaterial`,
/// a plain one `defaultMaterial`.
struct ChestLook {
    void Show(bool advertisement) const;

    engine::Ref<engine::Model> chestMesh, chestLidMesh;
    std::shared_ptr<const engine::Material> defaultMaterial, adMaterial;
};

/// Drops one powerup: the forced one, or a random one of the index.
class PowerUpChest : public LootChest {
public:
    static void Describe(engine::TypeInfo<PowerUpChest>& type);
    void DropItems() override;

    /// Asks for the advertisement the open chest waits for; nothing while one is on, nor when
    /// the chest waits for none.
    void OnWatchAd();
    /// The player turned the advertisement down: the lid falls back and the chest can be opened
    /// again.
    void DeclineAd();
    /// Open at its drop, waiting for an advertisement that has not been asked for yet.
    bool WaitsForAd() const { return adOffered; }

    bool forced = false;
    std::string forcedPowerup;

protected:
    /// An advertisement chest asks the player through the game manager's overlay, and without
    /// one asks for the advertisement at once.
    void DropAction() override;

private:
    bool adOffered = false;
    /// The run the chest was opened in: its powerup drops for no other.
    RunHandle offerRun;
};

/// Holds a weapon for the player to swap with the one in hand, through the weapon picker. After
/// a swap it holds the weapon the player left and can be used again to swap back.
class WeaponChest : public LootChest {
public:
    static void Describe(engine::TypeInfo<WeaponChest>& type);
    /// Forces the weapon the chest offers, with its ammunition (none: full).
    void SetDrop(std::shared_ptr<EquipmentItem> weaponItem, std::optional<SessionWeapon> ammo);
    void DropItems() override;
    void SetWatchAdToUse(bool active) override;
    const EquipmentItem* WeaponChoice() const { return weaponChoice.get(); }

    ChestLook look;
    /// How far up the offered weapon bobs, and how long one way takes.
    float BobAnimationZPos = 0.5f;
    float BobAnimationTime = 1;
    engine::Ease BobAnimationTween = engine::Ease::OutBack;

protected:
    bool PrepareOpening(PlayerController* player) override;
    void DropAction() override;
    void EndOpening() override { isUsed = true; }
    void AdRefused() override;
    void OnClosed() override { SetOwnCollider(true); }
    engine::Routine WeaponSwitch(std::shared_ptr<EquipmentItem> currentWeapon,
                                 std::shared_ptr<EquipmentItem> choice, bool shouldWait);
    /// The weapon the player would hand over: the run's weapon that is not the default, else the
    /// equipped main weapon.
    std::shared_ptr<EquipmentItem> HeldWeapon(bool equippedFallback) const;

    /// Shows the weapon's models over the open chest, bobbing.
    void ShowWeapon(const std::shared_ptr<EquipmentItem>& weapon);
    void ClearShownWeapon();
    static glm::vec3 NotRecorded() { return glm::vec3(-9999); }

    std::shared_ptr<EquipmentItem> weaponChoice, forcedDrop;
    /// Where `itemSpawnOrigin` stood before any bobbing.
    glm::vec3 OriginPos = NotRecorded();
    std::optional<SessionWeapon> forcedSessionWeapon, crateSessionWeapon;
};

/// Refills the ammunition of the run's weapon; it refuses, with a word from the player, a weapon
/// that is full (and a legendary one, unless the chest is paid for with an advertisement).
class AmmoChest : public LootChest {
public:
    static void Describe(engine::TypeInfo<AmmoChest>& type);
    bool CanCurrentlyBeUsed(PlayerController& player, bool attempted) override;
    bool CanUseAmmoChest();
    /// Whether the run's weapon takes these rounds now, without a word from the player.
    bool WouldRefill() const;
    void DropItems() override;
    void SetWatchAdToUse(bool active) override;

    ChestLook look;

protected:
    bool PrepareOpening(PlayerController* player) override;
    void DropAction() override;
    void OnClosed() override { SetOwnCollider(true); }

private:
    float lastHint = -1000;
};

}  // namespace game
