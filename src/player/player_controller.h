#pragma once
#include "actors/core/actor.h"
#include "engine/base/curve.h"
#include "engine/base/event.h"
#include "engine/scene/routine.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {
class Animator;
class Collider;
class GroundShape;
class MeshRenderer;
class Model;
class Node;
class Template;
struct PostProfile;
}  // namespace engine

namespace game {

class ActorProp;
class CharacterItem;
class CharacterSkin;
class DeveloperKeys;
struct OwnedEquipment;
class LevelTile;
class PerkDescriptor;
class PickupObject;
class PlayerAbility;
class Powerup;
class QuestItem;
class ShootableJoystick;
class TouchJoystick;
class WeaponController;

/// The character the player steers: an `Actor` of the good side, single in its scene, that
/// moves with the joystick or the keys, picks its target by itself (the nearest enemy, weighed
/// by importance) and fires the held weapon whenever it can. Its ability charges over time and
/// goes off when the finger leaves the joystick (or the mouse button is released). It reads the
/// account's equipment, talents and the run's perks into its stats at every stage start, carries
/// one powerup and the stage's quest items, and credits every pickup that reaches it.
class PlayerController : public Actor {
public:
    static void Describe(engine::TypeInfo<PlayerController>& type);
    PlayerController();
    ~PlayerController() override;
    bool SingleInstance() const override { return true; }

    // Set-up and stats.
    /// Rebuilds the stats from the base ones: equipment, talents and perks, then (at a stage
    /// start) the remembered health and powerup.
    void ReadStats(bool stageStart, bool forceUpdate);
    void ReadEquipment();
    void ReadTalents();
    /// Re-applies the starting and the run's perks; `newPerk` is applied for the first time.
    void ReadPerks(const PerkDescriptor* newPerk);
    /// Re-creates the held main weapon from the equipped one.
    void ReloadWeapon();
    void ReloadSettings() override;
    /// Applies one of the character's skins found on the model ("SKIN_" + tag children); only
    /// the first of them wears equipment.
    bool ApplySkin(const CharacterSkin& skin);
    bool ApplySkin(const std::string& skinTag);
    /// Puts on the visuals of everything the account has equipped.
    void ReadEquipmentVisuals();
    /// The account's equipment changed in a slot: the piece taken off goes, the one put on shows.
    void EquipmentChange(const std::shared_ptr<OwnedEquipment>& previous,
                         const std::shared_ptr<OwnedEquipment>& next);
    bool SkinSupportsEquipment() const { return skinSupportsEquipment; }
    /// The worn visuals' copies, in the order they were put on.
    std::vector<engine::Ref<engine::Node>> WornVisuals() const;
    void NotifyLevelUp();
    /// The level's damage and attack speed of the held weapon times the actor's own scales.
    float DamageScale() const override;
    float AttackSpeedScale() const override;
    float walkSpeed() const { return baseSpeed / 2; }

    // Steering, targeting, shooting and the ability.
    /// The best enemy (or, with `neutral`, shootable prop) within `range`: the lowest distance
    /// over importance, the earlier one on a tie; none at exactly `range`.
    Actor* FindTarget(float range, bool neutral);
    /// One attack at the current target.
    bool Shoot();
    /// Whether the ability may go off now (charged, available, free to act).
    bool CanUseAbility();
    bool IsShootingIdle() const { return timeWithoutAttacking > 0.75f; }
    void ResetAimingWeight() { aimingWeight = 0; }
    bool Cheat_ToggleRegeneration();
    /// Seconds of charge of the ability, and the uses taken of its current charge.
    float AbilityCharge() const { return _countAbility; }
    int32_t AbilityUses() const { return _chargeAbility; }
    const std::shared_ptr<PlayerAbility>& Ability() const { return ability; }
    /// The tip of the first stages on how the ability goes off ("Lift finger to dash").
    std::string AbilityTipText() const;
    int32_t AbilityTipsShown() const { return tutoAbilityShownCount; }

    // Pickups, the carried powerup and quest items.
    bool CanPickUp(const PickupObject& pickup) const;
    /// Credits the pickup; true when it is used up.
    bool HandlePickup(PickupObject& pickup);
    void HandlePowerupPickup(const std::shared_ptr<Powerup>& powerup, const std::string& source,
                             int32_t countOverride);
    bool HasPowerup() const { return static_cast<bool>(CurrentPowerup); }
    void KillPowerup() { CurrentPowerup.reset(); }
    void AddQuestItem(const std::shared_ptr<QuestItem>& item, int32_t quantity);
    bool HasQuestItem(const std::string& questItemTag, int32_t requiredQuantity) const;
    int32_t GetQuestItemQuantity(const std::string& questItemTag) const;
    void RemoveQuestItem(const std::string& questItemTag, int32_t quantity);
    void ClearQuestItem(const std::string& questItemTag) { questItemCount.erase(questItemTag); }

    // Designer-set fields of the character's template.
    std::string portrait;
    float targetRange = 8, secondaryTargetRange = 8;
    float targetLostRange = 10, secondaryTargetLostRange = 10;
    DamageBlock reviveDamage;
    float reviveDamageRadius = 3;
    SoundGroup levelUpSound, coinPickupSound, gemPickupSound, giftPickupSound, healthPickupSound,
        powerupPickupSound, itemPickupSound;
    std::vector<std::shared_ptr<engine::Template>> farmingTools;
    bool autoShoot = true;
    /// The character's ability; a fresh copy is performed at each use.
    std::shared_ptr<PlayerAbility> ability;
    /// The ring round the character's feet that fills as the ability charges; shown while the
    /// ability may be used.
    engine::Ref<engine::GroundShape> cooldownMeter;
    /// The object of the ability's on-screen animation, which the first lessons switch on.
    engine::Ref<engine::Node> abilityAnim;
    /// The mark on the ground that points where the charged ability will go.
    engine::Ref<engine::Node> directionsAuraObj;
    /// A second weapon shown with the ability: on the back, and in the hand while the ability runs.
    engine::Ref<WeaponController> weaponAbility;
    /// The model whose outline pulses while the ability is charged (the applied skin's when none
    /// is set): its width is `outlineActiveCurve` over each second times `outlinWidthValue`.
    engine::Ref<engine::Model> outline2;
    engine::Curve outlineActiveCurve = engine::Curve::Constant(1);
    float outlinWidthValue = 0.05f;
    glm::vec4 outlineColor{1, 0.76f, 0.2f, 1};
    /// The ring's colours while it fills and once it is full.
    glm::vec4 cooldownColor{1, 1, 1, 0.35f}, cooldownChargedColor{1, 0.76f, 0.2f, 0.9f};
    /// Where rigid head pieces sit; the applied skin's "head" bone when none is set.
    engine::Ref<engine::Node> headAttachmentPoint;
    float rotationangle = -1;
    /// The body's tint while the character hides.
    glm::vec4 stealthMatTintColor{0, 0, 0, 1};
    /// Hides the character for `duration` seconds: it goes over to the zombies' side, so that
    /// none of them takes it for a target, its body takes `stealthMatTintColor`, and the screen
    /// takes `look` when one is given. A second call starts the time again with its own look.
    void StealthMode(float duration, const engine::PostProfile* look);
    bool InStealth() const { return stealthRoutine.IsRunning(); }
    /// Props that the character's abilities placed, oldest first.
    std::vector<engine::Ref<ActorProp>> propsList;
    std::shared_ptr<engine::Template> abilityVFX, abilityVFX2;

    // Run-time state that others read and write.
    const CharacterItem* character = nullptr;
    /// The run this character plays, while a playing scene is loaded.
    PlaySession* Session() const { return RunSession(); }
    std::string DefaultWeapon, DefaultSecondWeapon, StartingPowerup;
    std::vector<std::shared_ptr<PerkDescriptor>> StartingPerks;
    std::vector<std::string> AdditionalPerkPool;
    std::vector<std::string> availableSkins;
    engine::Ref<TouchJoystick> touchJoystick;
    engine::Ref<ShootableJoystick> shootableJoystick;
    bool Isincrop = false;
    bool isInteracting = false;
    engine::Event<> OnShoot, OnReloadEvent;
    std::shared_ptr<Powerup> CurrentPowerup;
    std::string PowerupSource;
    bool HasPickedUpPowerup = false, HasUsedPowerup = false;
    std::string KilledBy;
    LevelTile* EndFirstInvisible = nullptr;
    LevelTile* StartFirstInvisible = nullptr;
    glm::vec3 TutorialTarget{0};
    /// The stored switch "cheat.hotkeys", read with the settings: the developer's keys work while on.
    bool CheatHotkeysEnabled = false;
    bool cheat_Regeneration = false;
    /// Where the developer's powerup and item keys stand in their lists.
    int32_t cheat_powerupID = -1, cheat_itemID = -1;

protected:
    void InternalAwake() override;
    void InternalDestroy() override;
    void InternalUpdate() override;
    bool SpecialTargeting() const override;
    void InternalOnReload() override;
    void InternalOnNoWeaponAmmo() override;
    void UpdateAnimatorStats() override;
    void PostStatsCalculation() override;
    void ResetToBaseStats() override;
    void UpdateWeapon() override;
    void HandleHit(glm::vec3 position, glm::vec3 direction, Actor* shooter, Actor* target, int32_t damage,
                   DamageType type, DamageSource source, DamageOrigin origin) override;
    void HandleDeath() override;
    int32_t PostprocessDamage(int32_t pts, Actor* shooter, Actor* target, Team damageTeam, bool isCritical,
                              DamageSource source, DamageOrigin origin,
                              const std::string& damageTag) override;
    void InternalResurrect() override;

private:
    void ReadSkins();
    engine::Routine Stealth(float duration, std::shared_ptr<engine::PostProfile> look);
    void TintBody(glm::vec4 color);
    engine::RoutineHandle stealthRoutine;
    /// Puts the player on the start tile's centre the first time a generated stage is there.
    void SetToStartingPosition();
    void ApplyProgression();
    void UpdateTargeting();
    void UpdateSecondaryTargeting();
    void UpdateClearShot();
    void UpdateInput();
    void UpdateAbility();
    /// The charge ring, the direction mark and the pulsing outline, for this frame's charge.
    void ShowAbilityCharge(bool available, bool charged);
    /// Whether this frame may show the tip on how the charged ability goes off.
    bool ShouldTeachAbility() const;
    void HideAbilityTip();
    void UpdateInteractables();
    void PlaceWeapons();
    void FindInvisibleTiles();
    bool OnSafeTile() const;
    bool ShouldDropTarget(const Actor& target, float lostRange) const;
    void RecordWeapon();
    /// The hand, back and melee markers of the applied skin.
    engine::Ref<engine::Node> HandMarker() const;

    /// One skin of the model: its object, its animator, and where it holds, carries and swings
    /// weapons.
    struct Skin {
        std::string tag;
        engine::Ref<engine::Node> object;
        engine::Ref<engine::Animator> skinAnimator;
        engine::Ref<engine::Node> skinWeaponMarker, backWeaponMarker, meleeWeaponMarker;
    };
    std::vector<Skin> skins;
    struct WornVisual {
        /// On the head's rigid point, else bound to the body's bones.
        bool head = false;
        std::string visual;
        engine::Ref<engine::Node> instance;
        /// The bones of a body piece, moved onto the character's.
        std::vector<engine::Ref<engine::Node>> parts;
    };
    std::vector<WornVisual> wornVisuals;
    engine::Subscription equipmentEvents;
    void RemoveEquipmentVisuals();
    int32_t appliedSkin = -1;
    /// The renderers whose outline pulses, found once for the model they belong to.
    engine::Ref<engine::Model> outlinedModel;
    std::vector<engine::Ref<engine::MeshRenderer>> outlinedRenderers;
    bool skinSupportsEquipment = true;
    glm::vec3 baseWpHandleIdlePosition{0};
    glm::quat baseWpHandleIdleRotation{1, 0, 0, 0};
    bool equipmentFirstTime = true;
    float baseSpeed = 0;
    int32_t farmToolIndexEquip = 0;
    bool cutscenePlaying = false;
    std::unordered_map<std::string, std::pair<std::shared_ptr<QuestItem>, int32_t>> questItemCount;
    /// The developer's keys on the character's node, if its template has them.
    engine::Ref<DeveloperKeys> developerKeys;

    std::array<engine::Ref<Actor>, 32> targetsCache;
    std::array<engine::Ref<engine::Collider>, 32> scanCache;
    std::array<engine::Ref<engine::Collider>, 8> interactablesCache;
    float targetingDelay = 0;
    bool reviveDamageFired = false;
    /// The delay that follows a resurrection, during which the revive burst may go off.
    bool resurrectionDelay = false;
    float timeWithoutAttacking = 0;
    int32_t _chargeAbility = 1;
    bool _canUseAbility = false;
    int32_t seenStickPresses = 0;
    float _countAbility = 0;
    bool tutoAbilityisShown = false;
    int32_t tutoAbilityShownCount = 0;
    bool settingUp = false;
    bool startingPositionSet = false;
};

}  // namespace game
