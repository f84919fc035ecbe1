// The player's character's stats, read anew from the account's equipment and talents and the run's
// perks, and the held weapon: made from the equipped one, its rounds kept by the run, and placed in
// the hand or on the back every frame.
#include "player/player_controller.h"

#include "account/inventories/equipment_inventory.h"
#include "account/inventories/talents.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/perks.h"
#include "core/data/shop_indices.h"
#include "effects/powerups/powerup.h"
#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/post_profile.h"
#include "engine/graphics/shape_renderers.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/routine.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "flow/session/session_weapon.h"
#include "player/weapons/ammo.h"
#include "player/weapons/weapon_controller.h"

#include <algorithm>

namespace game {

namespace {

/// The template of a weapon by the tag its equipment names ("shotgun" is templates/weapons/shotgun).
std::shared_ptr<engine::Template> WeaponTemplate(const std::string& tag) {
    // An empty tag or a missing file gives null instead of a failed load, which lets ReloadWeapon
    // fall back to startingWeapon.
    if (tag.empty()) return nullptr;
    std::string path = "templates/weapons/" + tag;
    // A weapon entry that names its own template wins over the path built from the tag.
    if (auto entry = DataManager::Instance().Weapons().Get(tag); entry && !entry->weaponTemplate.empty())
        path = "templates/" + entry->weaponTemplate;
    if (!engine::Content::Exists(path)) return nullptr;
    return engine::Content::LoadTemplate(path);
}

}  // namespace

// Stats.

void PlayerController::ReadStats(bool stageStart, bool forceUpdate) {
    // Old effects go first because equipment, talents and perks are all applied again below. The
    // recalculation comes last, when every source has made its contribution.
    ForceClearAllEffects();
    ReadEquipment();
    ReadTalents();
    ReadPerks(nullptr);
    RecalculateStats(forceUpdate);
    if (!stageStart || !Session()) return;
    // The remembered health is put back after the recalculation, since it is capped by the new
    // maximum: 120 remembered against a maximum of 100 gives 100.
    if (Session()->Stage > 0 && !Session()->HealOnStart && Session()->RememberedHealth > 0)
        Health = std::min(MaxHealth(), Session()->RememberedHealth);
    // In this mode a later stage starts with a little help: 49 health becomes 59, while 50 stays
    // as it is.
    if (Session()->Stage > 0 && Session()->IsTooYoungToDie && Health <= 49) Health += 10;
    if (Session()->HasRememberedPowerup())
        HandlePowerupPickup(PowerupIndex::Instance().GetPowerup(Session()->RememberedPowerupTag),
                            "stats_restore", Session()->RememberedPowerupUses);
}

void PlayerController::ReadEquipment() {
    // The main weapon is the session's to hand out; every other slot's item goes on at its level.
    PlaySession* session = Session();
    if (session && session->Account && session->Account->EquipmentInventory)
        for (EquipmentSlotType slot : EquipmentSlotTypeUtil::Slots()) {
            if (slot == EquipmentSlotType::MainWeapon) continue;
            const auto equipped = session->Account->EquipmentInventory->GetEquippedItem(slot);
            if (equipped && equipped->definition)
                equipped->definition->Equip(this, equipped->level, equipmentFirstTime);
        }
    // Equip is told of a first time only in the first pass after the flag was set; later reads put
    // the same items on with false.
    equipmentFirstTime = false;
}

void PlayerController::ReadTalents() {
    PlaySession* session = Session();
    if (!session || !session->Account || !session->Account->Talents) return;
    // Talents at level 0 are passed over. The last argument is true only while the session stands
    // at stage 0.
    for (const ITalent& talent : *session->Account->Talents)
        if (talent.Level() > 0) talent.ApplyTo(Manager().Get(), session, session->Stage == 0);
}

// A non-null newPerk marks the perk with that tag as just taken when it is applied. ReadStats
// passes null, so a plain re-read treats none as new.
void PlayerController::ReadPerks(const PerkDescriptor* newPerk) {
    ClearPerks();
    if (!Session()) return;
    // This is a copy, so the perks added and sorted below leave StartingPerks untouched.
    std::vector<std::shared_ptr<PerkDescriptor>> perks = StartingPerks;
    for (const auto& tag : Session()->ActivePerks) {
        auto perk = DataManager::Instance().Perks().GetPerk(tag);
        if (!perk) {
            engine::LogError("Perk '{}' is in active list, but it doesn't exist?", tag);
            continue;
        }
        perks.push_back(perk);
    }
    // Perks go on by phase, and the stable sort keeps the list's order within a phase: starting
    // perks come before the run's own. Phases 2, 1, 1 become 1, 1, 2 with the two equal ones in
    // their old order.
    std::stable_sort(perks.begin(), perks.end(),
                     [](const auto& a, const auto& b) { return a->applicationPhase < b->applicationPhase; });
    for (const auto& perk : perks) {
        perk->Apply(Manager().Get(), Session(), newPerk && perk->uniqueTag == newPerk->uniqueTag, 1);
        // A consumable perk leaves the run once applied, so the next read doesn't apply it again.
        // The loop walks the local list, so erasing from ActivePerks doesn't disturb it.
        if (perk->consumable) std::erase(Session()->ActivePerks, perk->uniqueTag);
    }
    Session()->UpdateEligiblePerks();
}

void PlayerController::ResetToBaseStats() {
    Actor::ResetToBaseStats();
    // During setup a missing weapon is left missing; at other times it is made here, so that the
    // effects that follow find a weapon to act on.
    if (settingUp && !weapon) return;
    if (!weapon) ReloadWeapon();
    if (WeaponController* held = weapon.Get()) {
        // This opens the weapon's effect application, which PostStatsCalculation closes. The two
        // calls must stay paired around the recalculation.
        held->StartEffectApplication();
        const int32_t magazine = held->CurrentStats().magazineSize;
        // The session's remembered rounds are used so that a change of stats doesn't refill the
        // weapon. Without a session the magazine starts full.
        const int32_t mag = Session() ? Session()->LastMagAmmoCount(held->uniqueTag, magazine) : magazine;
        const int32_t total = Session() ? Session()->LastTotalAmmoCount(
                                              held->uniqueTag, held->CurrentTotalAmmoCount(), magazine)
                                        : held->CurrentTotalAmmoCount();
        held->Equip(mag, total);
    }
}

void PlayerController::PostStatsCalculation() {
    Actor::PostStatsCalculation();
    if (weapon) weapon->EndEffectApplication();
}

void PlayerController::ReloadWeapon() {
    // The old weapon goes before any early return below, so at the home base, or when no template
    // is found, the hand ends up empty.
    if (weapon) {
        engine::Destroy(weapon->GetNode());
        weapon = {};
    }
    if (Session() && Session()->IsHomeBase()) return;
    std::string tag = DefaultWeapon;
    int32_t level = 1;
    if (Session() && Session()->Account && Session()->Account->EquipmentInventory)
        if (auto equipped =
                Session()->Account->EquipmentInventory->GetEquippedItem(EquipmentSlotType::MainWeapon)) {
            if (equipped->definition) tag = equipped->definition->uniqueTag;
            level = equipped->level;
        }
    // A weapon's item may name a template different from its own tag, so the item is asked before
    // the template is looked up.
    std::string templateTag = tag;
    if (auto item = DataManager::Instance().Equipment().Get(tag))
        if (auto* weaponItem = dynamic_cast<WeaponEquipment*>(item.get()))
            templateTag = weaponItem->weaponTemplate;
    auto found = WeaponTemplate(templateTag);
    if (!found) found = startingWeapon;
    if (!found) return;
    EquipWeapon(found, level);
    // The weapon is read again after equipping, because the old reference was cleared and the new
    // one may be empty.
    WeaponController* held = weapon.Get();
    if (!held) return;
    const int32_t magazine = held->CurrentStats().magazineSize;
    const int32_t mag = Session() ? Session()->LastMagAmmoCount(held->uniqueTag, magazine) : -1;
    const int32_t total =
        Session() ? Session()->LastTotalAmmoCount(held->uniqueTag, held->CurrentTotalAmmoCount(), magazine)
                  : 0;
    // Without a session the magazine's size is added to the total: a magazine of 6 and a total of
    // 24 pass -1 and 30. With one, both counts come from the run.
    held->Equip(mag, Session() ? total : held->CurrentTotalAmmoCount() + magazine);
    // The ammo's effects go on the character itself, not on the weapon; empty entries are skipped.
    if (const auto& ammo = held->CurrentAmmo())
        for (const auto& effect : ammo->effects)
            if (effect) ApplyEffect(effect);
    // The hand marker takes the weapon's resting pose, so each weapon can sit in the hand in its
    // own way.
    if (auto hand = HandMarker()) {
        if (auto rest = held->GetRestTransform()) {
            hand->SetLocalPosition(rest->LocalPosition());
            hand->SetLocalRotation(rest->LocalRotation());
        }
    }
    if (modelAnimator) {
        modelAnimator->SetInteger("Idle", static_cast<int32_t>(held->idleType));
        modelAnimator->SetInteger("AimIdle", static_cast<int32_t>(held->aimIdleType));
    }
    RecordWeapon();
}

void PlayerController::RecordWeapon() {
    if (Session() && weapon) Session()->UpdatePickedWeapon(SessionWeapon::Of(*weapon));
}

void PlayerController::InternalOnReload() {
    // The base handler runs before the rounds are recorded, and the event is raised last, so its
    // listeners find the run's record already updated.
    Actor::InternalOnReload();
    RecordWeapon();
    OnReloadEvent.Raise();
}

void PlayerController::InternalOnNoWeaponAmmo() {
    Actor::InternalOnNoWeaponAmmo();
    RecordWeapon();
}

void PlayerController::UpdateAnimatorStats() {
    Actor::UpdateAnimatorStats();
    if (!modelAnimator) return;
    WeaponController* held = weapon.Get();
    if (!animAttackSpeed.empty() && modelAnimator->HasParameter(animAttackSpeed)) {
        // Only melee and thrown weapons drive the attack animation's speed: a multiplier of 1.5
        // and a base rate of 2 give 3. Other weapons, or missing stats, leave it at 1.
        const float rate = held && (held->melee || held->throwable) && CurrentStats
                               ? CurrentStats->attackSpeedMultiplier * held->BaseAvgFireRate()
                               : 1;
        modelAnimator->SetFloat(animAttackSpeed, rate);
    }
}

float PlayerController::DamageScale() const {
    const float own = Actor::DamageScale();
    WeaponController* held = weapon.Get();
    // The held weapon's scaling for its level multiplies the character's own: 1.2 times 1.5 gives
    // 1.8. An empty hand changes nothing.
    return held ? own * held->GetDamageScalingForLevel(held->Level, this) : own;
}

float PlayerController::AttackSpeedScale() const {
    const float own = Actor::AttackSpeedScale();
    WeaponController* held = weapon.Get();
    return held ? own * held->GetAttackSpeedScalingForLevel(held->Level, this) : own;
}

void PlayerController::UpdateWeapon() {
    if (Session() && Session()->IsHomeBase() && !Isincrop) return;
    Actor::UpdateWeapon();
}

void PlayerController::PlaceWeapons() {
    WeaponController* held = weapon.Get();
    if (!held) return;
    const bool aiming = useAimingLayer && !usingAbility;
    engine::Ref<engine::Node> hand = HandMarker();
    // While the ability runs, the main weapon moves to the back and the ability's weapon takes the
    // melee marker; afterwards they change back.
    if (usingAbility && appliedSkin >= 0)
        hand = skins[static_cast<std::size_t>(appliedSkin)].backWeaponMarker;
    if (hand) held->UpdateWeapon(*hand, aiming ? aimingWeight : 0);
    if (WeaponController* second = weaponAbility.Get(); second && appliedSkin >= 0) {
        const Skin& skin = skins[static_cast<std::size_t>(appliedSkin)];
        if (auto marker = usingAbility ? skin.meleeWeaponMarker : skin.backWeaponMarker)
            second->UpdateWeapon(*marker, 0);
    }
    // The charge ring keeps its place on the ground: it starts at the top of the screen whichever
    // way the character turns.
    if (engine::GroundShape* ring = cooldownMeter.Get())
        ring->Owner().SetWorldRotation(glm::quat(1, 0, 0, 0));
}

void PlayerController::StealthMode(float duration, const engine::PostProfile* look) {
    // An earlier stealth must stop first, or its ending would cut the new one short: started at 0
    // and again at 3 for 5 seconds each, it would end at 5 instead of 8.
    stealthRoutine.Stop();
    // The profile is copied because the routine runs on after this call, when the caller's object
    // may be gone.
    stealthRoutine =
        StartRoutine(Stealth(duration, look ? std::make_shared<engine::PostProfile>(*look) : nullptr));
}

engine::Routine PlayerController::Stealth(float duration, std::shared_ptr<engine::PostProfile> look) {
    if (look && Manager()) Manager()->ApplyProcessProfile(look);
    SwitchTeam(Team::Bad);
    TintBody(stealthMatTintColor);
    co_await engine::Seconds(duration);
    // The tint goes back to white, not to a remembered colour.
    TintBody(glm::vec4(1));
    SwitchTeam(Team::Good);
    if (Manager()) Manager()->ApplyProcessProfile(nullptr);
}

// The body's first renderer carries the tint, on a copy of its material of its own.
void PlayerController::TintBody(glm::vec4 color) {
    const auto renderers = Owner().GetComponentsInChildren<engine::MeshRenderer>(false);
    if (!renderers.empty() && renderers.front())
        renderers.front()->MaterialInstance().SetColor("color", color);
}

}  // namespace game
