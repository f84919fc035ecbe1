#include "player/player_controller.h"
#include "flow/feedback/feedback.h"

#include "account/account.h"
#include "account/inventories/character_inventory.h"
#include "account/inventories/equipment_inventory.h"
#include "account/inventories/talents.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "actors/abilities/player_ability.h"
#include "actors/actions/actor_action.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "core/data/perks.h"
#include "core/data/shop_indices.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "core/physics_layers.h"
#include "core/scene_util.h"
#include "core/util.h"
#include "effects/powerups/powerup.h"
#include "enemies/crowd_control.h"
#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/shape_renderers.h"
#include "engine/gui/rect_transform.h"
#include "engine/physics/character_controller.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/camera/camera_follower.h"
#include "flow/feedback/pooled_particle_effect.h"
#include "flow/level/interactables/interactable_object.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "flow/session/session_weapon.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "player/input/developer_keys.h"
#include "player/input/touch_joystick.h"
#include "player/projectiles/bullet_hell.h"
#include "player/weapons/ammo.h"
#include "player/weapons/weapon_controller.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace game {

namespace {

glm::vec3 Flat(glm::vec3 v) {
    return {v.x, 0, v.z};
}

glm::vec3 NormalizedOrZero(glm::vec3 v, float epsilon = 1e-5f) {
    const float length = glm::length(v);
    return length <= epsilon ? glm::vec3(0) : v / length;
}

float GroundDistance(glm::vec3 a, glm::vec3 b) {
    return glm::length(Flat(a - b));
}

/// The template of a weapon by the tag its equipment names ("shotgun" is templates/weapons/shotgun).
std::shared_ptr<engine::Template> WeaponTemplate(const std::string& tag) {
    if (tag.empty()) return nullptr;
    std::string path = "templates/weapons/" + tag;
    if (auto entry = DataManager::Instance().Weapons().Get(tag); entry && !entry->weaponTemplate.empty())
        path = "templates/" + entry->weaponTemplate;
    if (!engine::Content::Exists(path)) return nullptr;
    return engine::Content::LoadTemplate(path);
}

/// Gives every node of the tree the layer.
void SetLayerOfTree(engine::Node& node, int layer) {
    node.layer = layer;
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        SetLayerOfTree(*node.Child(i), layer);
}

/// Moves every bone of a worn model's copy onto the character's bone of the same name, so that the
/// piece bends with the body; bones the character lacks stay where they are. Hands back the moved ones.
std::vector<engine::Ref<engine::Node>> BindToBones(engine::Node& instance, const engine::Model& body) {
    std::vector<engine::Ref<engine::Node>> moved;
    auto worn = instance.GetComponent<engine::Model>();
    if (!worn) return moved;
    if (!worn->Asset()) worn->Build();
    std::vector<std::pair<engine::Ref<engine::Node>, engine::Ref<engine::Node>>> moves;
    std::vector<engine::Ref<engine::Node>> stack{worn->Root()};
    while (!stack.empty()) {
        engine::Ref<engine::Node> node = stack.back();
        stack.pop_back();
        if (!node) continue;
        for (std::size_t i = 0; i < node->ChildCount(); ++i)
            stack.push_back(node->Child(i));
        if (node == worn->Root()) continue;
        if (auto bone = body.Bone(node->name)) moves.emplace_back(node, bone);
    }
    for (auto& [node, bone] : moves) {
        node->SetParent(bone, false);
        node->SetLocalPosition(glm::vec3(0));
        node->SetLocalRotation(glm::quat(1, 0, 0, 0));
        moved.push_back(node);
    }
    return moved;
}

/// Destroys a worn piece: its copy and the bones that went onto the character's.
void TakeOff(const engine::Ref<engine::Node>& instance, const std::vector<engine::Ref<engine::Node>>& parts) {
    for (const auto& part : parts)
        if (part) engine::Destroy(part);
    if (instance) engine::Destroy(instance);
}

}  // namespace

void PlayerController::Describe(engine::TypeInfo<PlayerController>& type) {
    type.Field("portrait", &PlayerController::portrait);
    type.Field("targetRange", &PlayerController::targetRange);
    type.Field("secondaryTargetRange", &PlayerController::secondaryTargetRange);
    type.Field("targetLostRange", &PlayerController::targetLostRange);
    type.Field("secondaryTargetLostRange", &PlayerController::secondaryTargetLostRange);
    type.Field("reviveDamage", &PlayerController::reviveDamage);
    type.Field("reviveDamageRadius", &PlayerController::reviveDamageRadius);
    type.Field("levelUpSound", &PlayerController::levelUpSound);
    type.Field("coinPickupSound", &PlayerController::coinPickupSound);
    type.Field("gemPickupSound", &PlayerController::gemPickupSound);
    type.Field("giftPickupSound", &PlayerController::giftPickupSound);
    type.Field("healthPickupSound", &PlayerController::healthPickupSound);
    type.Field("powerupPickupSound", &PlayerController::powerupPickupSound);
    type.Field("itemPickupSound", &PlayerController::itemPickupSound);
    type.Field("farmingTools", &PlayerController::farmingTools);
    type.Field("autoShoot", &PlayerController::autoShoot);
    type.Field("ability", &PlayerController::ability);
    type.Field("cooldownMeter", &PlayerController::cooldownMeter);
    type.Field("cooldownColor", &PlayerController::cooldownColor);
    type.Field("cooldownChargedColor", &PlayerController::cooldownChargedColor);
    type.Field("directionsAuraObj", &PlayerController::directionsAuraObj);
    type.Field("weaponAbility", &PlayerController::weaponAbility);
    type.Field("outline2", &PlayerController::outline2);
    type.Field("outlineActiveCurve", &PlayerController::outlineActiveCurve);
    type.Field("outlinWidthValue", &PlayerController::outlinWidthValue);
    type.Field("outlineColor", &PlayerController::outlineColor);
    type.Field("rotationangle", &PlayerController::rotationangle);
    type.Field("stealthMatTintColor", &PlayerController::stealthMatTintColor);
    type.Field("abilityVFX", &PlayerController::abilityVFX);
    type.Field("abilityVFX2", &PlayerController::abilityVFX2);
    type.Field("headAttachmentPoint", &PlayerController::headAttachmentPoint);
}

PlayerController::PlayerController() = default;
PlayerController::~PlayerController() = default;

// Set-up.

void PlayerController::InternalAwake() {
    settingUp = true;
    developerKeys = Owner().GetComponent<DeveloperKeys>();
    character = DataManager::Instance().Characters().Get(uniqueTag).get();
    if (character) DefaultWeapon = character->defaultWeapon;
    ReadSkins();
    Actor::InternalAwake();
    if (character) {
        DefaultSecondWeapon = character->defaultSecondWeapon;
        StartingPowerup = character->startingPowerup;
        StartingPerks.clear();
        for (const auto& tag : character->startingPerks)
            if (auto perk = DataManager::Instance().Perks().GetPerk(tag)) StartingPerks.push_back(perk);
    }
    AdditionalPerkPool.clear();
    ApplyProgression();
    if (Session() && Session()->Account && Session()->Account->EquipmentInventory) {
        const engine::Ref<PlayerController> self(this);
        equipmentEvents = Session()->Account->EquipmentInventory->OnSelectionChange.Subscribe(
            [self](std::shared_ptr<OwnedEquipment> previous, std::shared_ptr<OwnedEquipment> next) {
                if (self) self->EquipmentChange(previous, next);
            });
    }
    if (Session()) SetSoftCurrencyDebt(Session()->LeftoverSoftCurrencyDebt);
    if (Session() && Session()->Stage == 0 && !StartingPowerup.empty())
        HandlePowerupPickup(PowerupIndex::Instance().GetPowerup(StartingPowerup), "starting_powerup",
                            Session()->RememberedPowerupUses);
    if (!weapon) ReloadWeapon();
    if (GMgr)
        if (auto generator = GMgr->Generator(); generator && generator->IsRoomGenerated())
            SetToStartingPosition();
    ReloadSettings();
    ReadEquipmentVisuals();
    if (ability) _countAbility = ability->cooldown;
    baseSpeed = Speed();
    settingUp = false;
}

void PlayerController::InternalDestroy() {
    Actor::InternalDestroy();
    equipmentEvents.Reset();
}

void PlayerController::ApplyProgression() {
    if (!character || !Session() || !Session()->Account || !Session()->Account->CharacterInventory) return;
    const auto& inventory = *Session()->Account->CharacterInventory;
    for (int level = 0; level < static_cast<int>(character->progression.size()); ++level) {
        const int index = inventory.GetProgressionIndexForLevel(uniqueTag, level);
        if (index < 0) break;
        const auto& choices = character->progression[static_cast<std::size_t>(level)].choices;
        if (index >= static_cast<int>(choices.size())) break;
        const auto& node = choices[static_cast<std::size_t>(index)];
        switch (node.type) {
            case CharacterItem::ProgressType::STARTING_POWERUP:
                StartingPowerup = node.data;
                break;
            case CharacterItem::ProgressType::STARTING_SECOND_WEAPON:
                DefaultSecondWeapon = node.data;
                break;
            case CharacterItem::ProgressType::STARTING_PERK:
                if (auto perk = DataManager::Instance().Perks().GetPerk(node.data))
                    StartingPerks.push_back(perk);
                break;
            case CharacterItem::ProgressType::PERK:
                AdditionalPerkPool.push_back(node.data);
                break;
            default:
                break;
        }
    }
}

void PlayerController::ReadSkins() {
    skins.clear();
    availableSkins.clear();
    for (std::size_t i = 0; i < Owner().ChildCount(); ++i) {
        auto child = Owner().Child(i);
        const std::string& name = child->name;
        if (!name.starts_with("SKIN_")) continue;
        // The skin's model may not have made its bones yet when the character wakes with it.
        if (auto model = child->GetComponent<engine::Model>();
            model && !model->Asset() && !model->model.empty())
            model->Build();
        Skin skin;
        skin.tag = name.substr(5);
        skin.object = child;
        skin.skinAnimator = child->GetComponent<engine::Animator>();
        skin.skinWeaponMarker = Util::FindInDescendants(child, "ShotgunPlaceholder");
        skin.backWeaponMarker = Util::FindInDescendants(child, "BackPlaceholder");
        skin.meleeWeaponMarker = Util::FindInDescendants(child, "MeleePlaceholder");
        if (!skin.skinWeaponMarker)
            Util::Panic("Skin '" + skin.tag + "' doesn't have a 'ShotgunPlaceholder' and thus is broken!");
        if (!skin.backWeaponMarker)
            Util::Panic("Skin '" + skin.tag + "' doesn't have a 'BackPlaceholder' and thus is broken!");
        if (!skin.meleeWeaponMarker)
            Util::Panic("Skin '" + skin.tag + "' doesn't have a 'MeleePlaceholder' and thus is broken!");
        if (!skins.empty()) child->SetActive(false);
        availableSkins.push_back(skin.tag);
        skins.push_back(std::move(skin));
    }
}

bool PlayerController::ApplySkin(const CharacterSkin& skin) {
    if (skin.TargetCharacter != uniqueTag) {
        engine::LogError("Skin '{}' isn't for character '{}'!", skin.SkinTag, uniqueTag);
        return false;
    }
    return ApplySkin(skin.SkinTag);
}

bool PlayerController::ApplySkin(const std::string& skinTag) {
    const auto found = std::find(availableSkins.begin(), availableSkins.end(), skinTag);
    if (found == availableSkins.end()) {
        engine::LogError("Character '{}' doesn't have the skin resources for '{}'!", uniqueTag, skinTag);
        return false;
    }
    const auto index = static_cast<std::size_t>(found - availableSkins.begin());
    for (std::size_t i = 0; i < skins.size(); ++i) {
        Skin& skin = skins[i];
        if (i != index) {
            if (skin.object) skin.object->SetActive(false);
            continue;
        }
        if (skin.object) skin.object->SetActive(true);
        modelObject = skin.object;
        modelAnimator = skin.skinAnimator;
        // The skin's animator is the model's now: without its parameters he could not fall.
        CheckAnimationState();
        wpHandIdle = skin.skinWeaponMarker;
        weaponsContainer = skin.skinWeaponMarker;
        backpack = skin.backWeaponMarker;
        if (skin.skinWeaponMarker) {
            baseWpHandleIdlePosition = skin.skinWeaponMarker->WorldPosition();
            baseWpHandleIdleRotation = skin.skinWeaponMarker->WorldRotation();
        }
        ReindexRenderers(skin.object);
        UpdateMaterials(true);
    }
    appliedSkin = static_cast<int32_t>(index);
    engine::LogInfo("Applied skin '{}' to the player character.", skinTag);
    // Only the first skin is made to wear equipment; the others come as they are.
    if (index == 0) {
        skinSupportsEquipment = true;
        ReadEquipmentVisuals();
    } else {
        skinSupportsEquipment = false;
        RemoveEquipmentVisuals();
    }
    return true;
}

void PlayerController::ReadEquipmentVisuals() {
    PlaySession* session = Session();
    if (!session || !session->Account || !session->Account->EquipmentInventory) return;
    // The held weapon is the run's to make; only what the character wears is looked at here.
    for (EquipmentSlotType slot : EquipmentSlotTypeUtil::Slots())
        if (slot != EquipmentSlotType::MainWeapon)
            if (auto equipped = session->Account->EquipmentInventory->Equipped(slot))
                EquipmentChange(nullptr, equipped);
}

void PlayerController::EquipmentChange(const std::shared_ptr<OwnedEquipment>& previous,
                                       const std::shared_ptr<OwnedEquipment>& next) {
    auto isWeapon = [](const std::shared_ptr<OwnedEquipment>& entry) {
        return entry && entry->definition && entry->definition->targetSlot == EquipmentSlotType::MainWeapon;
    };
    // A weapon picked in a run goes into the hand through its item, and the switcher keeps its
    // rounds: nothing to wear changes.
    if (isWeapon(previous) || isWeapon(next)) return;
    if (previous && previous->definition) {
        ReadStats(false, true);
        const EquipmentItem& item = *previous->definition;
        const std::string visual = item.VisualTemplate();
        if (item.attachmentPoint != EquipmentAttachmentPoint::None && !visual.empty())
            for (auto it = wornVisuals.begin(); it != wornVisuals.end();) {
                if (it->head == (item.attachmentPoint == EquipmentAttachmentPoint::HeadRigid) &&
                    it->visual == visual) {
                    TakeOff(it->instance, it->parts);
                    it = wornVisuals.erase(it);
                } else {
                    ++it;
                }
            }
    }
    if (!skinSupportsEquipment || !next || !next->definition || appliedSkin < 0) return;
    const EquipmentItem& item = *next->definition;
    const std::string visual = item.VisualTemplate();
    if (item.attachmentPoint == EquipmentAttachmentPoint::None || visual.empty()) return;
    const bool head = item.attachmentPoint == EquipmentAttachmentPoint::HeadRigid;
    for (const WornVisual& worn : wornVisuals)
        if (worn.head == head && worn.visual == visual) return;
    const std::string path = "templates/" + visual;
    if (!engine::Content::Exists(path)) {
        engine::LogError("The visual '{}' of '{}' doesn't exist!", visual, item.uniqueTag);
        return;
    }
    const engine::Ref<engine::Node> skin = skins[static_cast<std::size_t>(appliedSkin)].object;
    auto model = skin ? skin->GetComponent<engine::Model>() : engine::Ref<engine::Model>();
    engine::Ref<engine::Node> instance;
    std::vector<engine::Ref<engine::Node>> parts;
    if (head) {
        engine::Ref<engine::Node> point = headAttachmentPoint;
        if (!point && model) point = model->Bone("head");
        if (!point) return;
        instance = engine::Instantiate(*engine::Content::LoadTemplate(path), point);
        instance->SetLocalPosition(glm::vec3(0));
        instance->SetLocalRotation(glm::quat(1, 0, 0, 0));
    } else {
        if (!model) return;
        instance = engine::Instantiate(*engine::Content::LoadTemplate(path), skin);
        parts = BindToBones(*instance, *model);
    }
    SetLayerOfTree(*instance, Owner().layer);
    wornVisuals.push_back({head, visual, instance, std::move(parts)});
    ReindexRenderers(skin);
    UpdateMaterials(true);
}

std::vector<engine::Ref<engine::Node>> PlayerController::WornVisuals() const {
    std::vector<engine::Ref<engine::Node>> instances;
    for (const WornVisual& worn : wornVisuals)
        instances.push_back(worn.instance);
    return instances;
}

void PlayerController::RemoveEquipmentVisuals() {
    for (const WornVisual& worn : wornVisuals)
        TakeOff(worn.instance, worn.parts);
    wornVisuals.clear();
}

void PlayerController::ReloadSettings() {
    Actor::ReloadSettings();
    CheatHotkeysEnabled = UserData::GetBool("cheat.hotkeys", false);
    cheat_Regeneration = UserData::GetBool("cheat.regeneration", false);
    if (cheat_Regeneration && Session()) Session()->TriggerCheats();
    if (character && !character->defaultSkin.empty()) {
        if (auto skin = DataManager::Instance().CharacterSkins().Get(character->defaultSkin))
            ApplySkin(*skin);
        else
            engine::LogError("Skin '{}' doesn't exist!", character->defaultSkin);
    } else if (!skins.empty() && appliedSkin < 0) {
        ApplySkin(skins.front().tag);
    }
}

engine::Ref<engine::Node> PlayerController::HandMarker() const {
    if (appliedSkin >= 0 && appliedSkin < static_cast<int32_t>(skins.size()))
        return skins[static_cast<std::size_t>(appliedSkin)].skinWeaponMarker;
    return wpHandIdle;
}

// Stats.

void PlayerController::ReadStats(bool stageStart, bool forceUpdate) {
    ForceClearAllEffects();
    ReadEquipment();
    ReadTalents();
    ReadPerks(nullptr);
    RecalculateStats(forceUpdate);
    if (!stageStart || !Session()) return;
    if (Session()->Stage > 0 && !Session()->HealOnStart && Session()->RememberedHealth > 0)
        Health = std::min(MaxHealth(), Session()->RememberedHealth);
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
            const auto equipped = session->Account->EquipmentInventory->Equipped(slot);
            if (equipped && equipped->definition)
                equipped->definition->Equip(this, equipped->level, equipmentFirstTime);
        }
    equipmentFirstTime = false;
}

void PlayerController::ReadTalents() {
    PlaySession* session = Session();
    if (!session || !session->Account || !session->Account->Talents) return;
    for (const auto& talent : session->Account->Talents->Talents())
        if (talent->Level > 0) talent->ApplyTo(GMgr.Get(), session, session->Stage == 0);
}

void PlayerController::ReadPerks(const PerkDescriptor* newPerk) {
    ClearPerks();
    if (!Session()) return;
    std::vector<std::shared_ptr<PerkDescriptor>> perks = StartingPerks;
    for (const auto& tag : Session()->ActivePerks) {
        auto perk = DataManager::Instance().Perks().GetPerk(tag);
        if (!perk) {
            engine::LogError("Perk '{}' is in active list, but it doesn't exist?", tag);
            continue;
        }
        perks.push_back(perk);
    }
    std::stable_sort(perks.begin(), perks.end(),
                     [](const auto& a, const auto& b) { return a->applicationPhase < b->applicationPhase; });
    for (const auto& perk : perks) {
        perk->Apply(GMgr.Get(), Session(), newPerk && perk->uniqueTag == newPerk->uniqueTag, 1);
        if (perk->consumable) std::erase(Session()->ActivePerks, perk->uniqueTag);
    }
    Session()->UpdateEligiblePerks();
}

void PlayerController::ResetToBaseStats() {
    Actor::ResetToBaseStats();
    if (settingUp && !weapon) return;
    if (!weapon) ReloadWeapon();
    if (WeaponController* held = weapon.Get()) {
        held->StartEffectApplication();
        const int32_t magazine = held->CurrentStats().magazineSize;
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
    if (weapon) {
        engine::Destroy(weapon->GetNode());
        weapon = {};
    }
    if (Session() && Session()->IsHomeBase()) return;
    std::string tag = DefaultWeapon;
    int32_t level = 1;
    if (Session() && Session()->Account && Session()->Account->EquipmentInventory)
        if (auto equipped = Session()->Account->EquipmentInventory->Equipped(EquipmentSlotType::MainWeapon)) {
            if (equipped->definition) tag = equipped->definition->uniqueTag;
            level = equipped->level;
        }
    std::string templateTag = tag;
    if (auto item = DataManager::Instance().Equipment().Get(tag))
        if (auto* weaponItem = dynamic_cast<WeaponEquipment*>(item.get()))
            templateTag = weaponItem->weaponTemplate;
    auto found = WeaponTemplate(templateTag);
    if (!found) found = startingWeapon;
    if (!found) return;
    EquipWeapon(found, level);
    WeaponController* held = weapon.Get();
    if (!held) return;
    const int32_t magazine = held->CurrentStats().magazineSize;
    const int32_t mag = Session() ? Session()->LastMagAmmoCount(held->uniqueTag, magazine) : -1;
    const int32_t total =
        Session() ? Session()->LastTotalAmmoCount(held->uniqueTag, held->CurrentTotalAmmoCount(), magazine)
                  : 0;
    held->Equip(mag, Session() ? total : held->CurrentTotalAmmoCount() + magazine);
    if (const auto& ammo = held->CurrentAmmo())
        for (const auto& effect : ammo->effects)
            if (effect) ApplyEffect(effect);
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
        const float rate = held && (held->melee || held->throwable) && CurrentStats
                               ? CurrentStats->attackSpeedMultiplier * held->BaseAvgFireRate()
                               : 1;
        modelAnimator->SetFloat(animAttackSpeed, rate);
    }
}

float PlayerController::DamageScale() const {
    const float own = Actor::DamageScale();
    WeaponController* held = weapon.Get();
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

// Hits, death and resurrection.

int32_t PlayerController::PostprocessDamage(int32_t pts, Actor*, Actor*, Team, bool, DamageSource,
                                            DamageOrigin, const std::string&) {
    if (!Session() || !Session()->IsTooYoungToDie) return pts;
    if (Health - pts > Util::CeilPercent(Health, 70)) return pts;
    if (pts >= Health) return 0;
    return std::min(engine::ToInt32(HealthFraction() * static_cast<float>(pts)), Health - 1);
}

void PlayerController::HandleHit(glm::vec3 position, glm::vec3 direction, Actor* shooter, Actor* target,
                                 int32_t damage, DamageType type, DamageSource source, DamageOrigin origin) {
    Actor::HandleHit(position, direction, shooter, target, damage, type, source, origin);
    if (shooter && GMgr) GMgr->View().Shake(0.3f);
    if (Session())
        Session()->RegisterStageDamageDealt(
            shooter ? shooter->BaseTag : std::string(DamageOriginName(origin)), damage);
}

void PlayerController::HandleDeath() {
    ClearHealthQueues();
    PlayDeathAnimation();
    aimingWeight = 0;
    SetTarget(nullptr);
    HideAbilityTip();
}

void PlayerController::InternalResurrect() {
    targetingDelay = 1.5f;
    resurrectionDelay = true;
    _countAbility = 0;
}

void PlayerController::SetToStartingPosition() {
    RoomGenerator* generator = GMgr ? GMgr->Generator().Get() : nullptr;
    if (!startingPositionSet && generator && generator->StartTile) {
        startingPositionSet = true;
        TeleportTo(generator->StartTile->Center);
        if (characterController) characterController->SetEnabled(true);
    }
    UpdateMarkers();
}

void PlayerController::NotifyLevelUp() {
    FlashColor({1, 235.0f / 255, 4.0f / 255, 1}, 2);
    if (GMgr) {
        GMgr->View().ShowPopup(PopupKind::LevelUp, TargetingCenter, 0);
        if (auto effects = GMgr->GetGameComponent<EffectsContainer>())
            effects->SpawnAt("LevelUpEffect", GetNode(), glm::vec3(0), false);
        GMgr->View().Shake(0.3f);
        if (!levelUpSound.clips.empty()) GMgr->View().Play(&levelUpSound, GroundPosition(), 1);
    }
}

// The frame.

bool PlayerController::OnSafeTile() const {
    return IsOnSafeTile();
}

void PlayerController::InternalUpdate() {
    Actor::InternalUpdate();
    if (!Alive() && IsControlAllowed) {
        moveDelta = glm::vec3(0);
        return;
    }
    // The developer's keys go before the aim and the shot, which then see what a key changed.
    if (developerKeys) developerKeys->Poll(*this);
    if (cheat_Regeneration && Alive())
        Health += (MaxHealth() - Health) / 3 + 1, Health = std::min(Health, MaxHealth());
    cutscenePlaying = GMgr && GMgr->CutscenePlaying();
    if (GMgr) FindInvisibleTiles();
    if (CurrentPowerup) CurrentPowerup->Update(engine::Time::Delta());
    if (IsMobile() && !cutscenePlaying) {
        UpdateTargeting();
        UpdateSecondaryTargeting();
    }
    UpdateClearShot();
    if (!cutscenePlaying && GMgr) {
        UpdateInput();
        if (IsControlAllowed && CurrentTarget && CanAttack() && autoShoot) {
            bool success = false, clearShotIssue = false;
            AutoAttack(true, success, clearShotIssue, false);
            if (success) {
                timeWithoutAttacking = 0;
                RecordWeapon();
                OnShoot.Raise();
            }
        }
        UpdateAbility();
    }
    UpdateMovement();
    timeWithoutAttacking += engine::Time::Delta();
    if (Owner().WorldPosition().y != 0 && !IsPositionControlledByEffects) {
        glm::vec3 position = Owner().WorldPosition();
        position.y = 0;
        if (characterController) characterController->SetEnabled(false);
        Owner().SetWorldPosition(position);
        if (characterController) characterController->SetEnabled(true);
    }
    if (Alive() && IsMobile() && !IsInPain()) UpdateInteractables();
    PlaceWeapons();
}

void PlayerController::FindInvisibleTiles() {
    EndFirstInvisible = StartFirstInvisible = nullptr;
    LevelTile* current = CurrentTile();
    if (!current || !current->Active) return;
    for (LevelTile* tile = current->TowardEnd; tile; tile = tile->TowardEnd)
        if (!tile->Active) {
            EndFirstInvisible = tile;
            break;
        }
    for (LevelTile* tile = current->TowardStart; tile; tile = tile->TowardStart)
        if (!tile->Active) {
            StartFirstInvisible = tile;
            break;
        }
}

Actor* PlayerController::FindTarget(float range, bool neutral) {
    if (!GMgr) return nullptr;
    const glm::vec3 origin = GroundPosition();
    const std::size_t found = engine::Physics::OverlapSphere(
        origin + glm::vec3(0, 1, 0), range + 1, scanCache, RuntimeConstants::Layers().ActorsScan);
    Actor* choice = nullptr;
    float choiceScore = std::numeric_limits<float>::max();
    float choiceDistance = 0;
    std::size_t candidates = 0;
    for (std::size_t i = 0; i < found; ++i) {
        engine::Collider* collider = scanCache[i].Get();
        if (!collider) continue;
        auto candidateRef = collider->Owner().GetComponentInParent<Actor>();
        Actor* candidate = candidateRef.Get();
        if (!candidate || candidate == this) continue;
        bool seen = false;
        for (std::size_t j = 0; j < candidates && !seen; ++j)
            seen = targetsCache[j].Get() == candidate;
        if (seen || candidates >= targetsCache.size()) continue;
        targetsCache[candidates++] = candidate;
        candidate->UpdateVisibility();
        const bool teamFits = neutral ? candidate->team == Team::Neutral
                                      : candidate->team != team && candidate->team != Team::Neutral;
        if (!teamFits || !candidate->Alive() || !candidate->IsVisible() || !candidate->IsTargetable() ||
            candidate->IsOnSafeTile())
            continue;
        const float distance = GroundDistance(origin, candidate->GroundPosition());
        const float score = distance / std::max(candidate->targetImportance, 1e-6f);
        if (!choice || score < choiceScore) {
            choice = candidate;
            choiceScore = score;
            choiceDistance = distance;
        }
    }
    for (std::size_t j = 0; j < candidates; ++j)
        targetsCache[j] = {};
    if (choice && choiceDistance < range && choice->Alive() && choice->IsVisible() && choice->IsValidTarget)
        return choice;
    return nullptr;
}

bool PlayerController::ShouldDropTarget(const Actor& target, float lostRange) const {
    return GroundDistance(GroundPosition(), target.GroundPosition()) > lostRange || !target.Alive() ||
           !target.IsTargetable() || OnSafeTile() || target.team == team;
}

void PlayerController::UpdateTargeting() {
    if (GMgr && GMgr->IsInPreStartPhase()) return;
    const float weaponRange = weapon ? weapon->range : 0;
    if (Actor* current = CurrentTarget.Get()) {
        if (ShouldDropTarget(*current, std::max(targetLostRange, weaponRange + 2))) {
            SetTarget(nullptr);
        } else if (current != SecondaryTarget.Get()) {
            const float distance = GroundDistance(GroundPosition(), current->GroundPosition());
            Actor* better = FindTarget(0.85f * distance, false);
            if (better && better != current && !OnSafeTile()) SetTarget(better);
            return;
        } else {
            return;
        }
    }
    if (targetingDelay > 0) {
        targetingDelay -= engine::Time::Delta();
        // The burst is the revive's own: it goes off only in the delay after a resurrection.
        if (targetingDelay <= 0.75f && resurrectionDelay && !reviveDamageFired) {
            reviveDamageFired = true;
            if (auto crowd = GMgr ? GMgr->Crowd() : engine::Ref<CrowdControl>{})
                crowd->Explosion(GroundPosition(), reviveDamageRadius, reviveDamage,
                                 DamageOrigin::ReviveExplosion, "player-revive", 2, 1, team, this, nullptr,
                                 true, false, nullptr);
        }
        if (targetingDelay > 0) return;
        resurrectionDelay = false;
    }
    if (OnSafeTile()) return;
    if (Actor* found = FindTarget(std::max(weaponRange, targetRange), false)) SetTarget(found);
}

void PlayerController::UpdateSecondaryTargeting() {
    if (GMgr && GMgr->IsInPreStartPhase()) return;
    if (Actor* secondary = SecondaryTarget.Get(); secondary && secondary != CurrentTarget.Get()) {
        if (ShouldDropTarget(*secondary, secondaryTargetLostRange)) {
            SetSecondaryTarget(nullptr);
            return;
        }
        Actor* better = FindTarget(0.85f * secondaryTargetRange, true);
        if (better && better != secondary && !OnSafeTile()) SetSecondaryTarget(better);
        return;
    }
    if (!SecondaryTarget && targetingDelay <= 0 && !OnSafeTile())
        if (Actor* found = FindTarget(secondaryTargetRange, true)) SetSecondaryTarget(found);
}

void PlayerController::UpdateClearShot() {
    Actor* secondary = SecondaryTarget.Get();
    if (!secondary || !weapon || !(weapon->ConventionalWeapon() || weapon->throwable)) return;
    glm::vec3 from = TargetingCenter, to = secondary->TargetingCenter;
    from.y = std::max(from.y, 1.1f);
    to.y = std::max(to.y, 1.1f);
    const glm::vec3 offset = to - from;
    const float length = glm::length(offset);
    hasSecondaryClearShot =
        length <= 0 || !engine::Physics::SphereCast(from, 1, offset / length, length,
                                                    RuntimeConstants::Layers().ClearShotCheck);
}

void PlayerController::UpdateInput() {
    float horizontal = engine::Input::GetAxis("Horizontal");
    float vertical = engine::Input::GetAxis("Vertical");
    TouchJoystick* stick = touchJoystick.Get();
    if (stick && stick->Output() != glm::vec2(0)) {
        horizontal = stick->Output().x;
        vertical = stick->Output().y;
    }
    glm::vec2 input(horizontal, vertical);
    // Keys give a diagonal of length above 1; it walks no faster than the stick.
    if (glm::length(input) > 1) input = glm::normalize(input);
    if (stick && stick->SpecialPressed()) {
        if (SecondaryTarget && SecondaryTarget.Get() != CurrentTarget.Get())
            SwitchToSecondaryTarget();
        else if (!SecondaryTarget && shootableJoystick)
            shootableJoystick->Reset();
    } else if (CurrentTarget && CurrentTarget.Get() == SecondaryTarget.Get()) {
        SetTarget(nullptr);
    }
    float x = input.x, z = input.y;
    if (GMgr)
        if (auto camera = GMgr->CameraController();
            camera && camera->mode == CameraMode::DynamicThirdPerson) {
            const glm::vec3 forward = NormalizedOrZero(Flat(camera->Owner().Forward()));
            const glm::vec3 right =
                NormalizedOrZero(Flat(camera->Owner().WorldRotation() * glm::vec3(1, 0, 0)));
            x = input.y * forward.x + input.x * right.x;
            z = input.y * forward.z + input.x * right.z;
        }
    const float penalty = CurrentStats ? CurrentStats->aimingMovementPenalty : 0;
    const glm::vec3 movement = glm::vec3(x, 0, z) * Speed() * (1 - penalty * engine::Clamp01(aimingWeight));
    const float squared = glm::dot(movement, movement);
    if (squared >= 0.25f && CurrentAction && CurrentAction->PreventsMovement &&
        CurrentAction->CanBeInterruptedByPerformer())
        CurrentAction->Interrupt();
    if (squared >= 0.1f && !usingAbility) abilityDirection = NormalizedOrZero(movement);
    if (IsControlAllowed) {
        moveDelta = movement;
        if (CurrentTarget && IsMobile())
            ForceOrientation(
                NormalizedOrZero(Flat(CurrentTarget->Owner().WorldPosition() - Owner().WorldPosition())));
        else
            UnforceOrientation();
    }
}

bool PlayerController::Shoot() {
    if (!CanAttack()) return false;
    timeWithoutAttacking = 0;
    if (hasNativeMeleeAttack && TargetSpacing <= nativeMeleeRangeStart) return PerformNativeMeleeAttack(true);
    if (weapon && CurrentTarget) return FireWeaponAtTarget();
    if (hasNativeRangedAttack && TargetSpacing <= nativeRangedRangeStart)
        return PerformNativeRangedAttack(true);
    return false;
}

bool PlayerController::CanUseAbility() {
    if (!ability) return false;
    auto crowd = GMgr ? GMgr->Crowd() : engine::Ref<CrowdControl>{};
    const bool available = ability->useWhenNoZombie || !crowd || !crowd->CheckForCompletion();
    return available && _countAbility >= ability->cooldown && !isInteracting && IsMobile() &&
           CanChargeEffects;
}

void PlayerController::UpdateAbility() {
    TouchJoystick* stick = touchJoystick.Get();
    if (!ability || !stick || (Session() && Session()->IsHomeBase())) {
        ShowAbilityCharge(false, false);
        return;
    }
    auto crowd = GMgr ? GMgr->Crowd() : engine::Ref<CrowdControl>{};
    const bool available = ability->useWhenNoZombie || !crowd || !crowd->CheckForCompletion();
    const bool charged = _countAbility >= ability->cooldown;
    // A quick click presses and lifts within one frame: it counts as a lift after a drag.
    const bool pressedSince = stick->Presses() != seenStickPresses;
    seenStickPresses = stick->Presses();
    if (!stick->IsDragging() && (_canUseAbility || pressedSince) && charged && available && !isInteracting &&
        IsMobile()) {
        _chargeAbility += 1;
        if (_chargeAbility >= ability->abilityCharge) {
            _chargeAbility = 0;
            _countAbility = 0;
        }
        PerformAction(ability, true, true, false, true, 1);
        HideAbilityTip();
        tutoAbilityisShown = false;
    }
    _canUseAbility = stick->IsDragging();
    _countAbility += engine::Time::Delta() * (Session() && Session()->IsTooYoungToDie ? 1.8f : 1.0f);
    ShowAbilityCharge(available, _countAbility >= ability->cooldown);
    if (charged && available && ShouldTeachAbility()) {
        // The first stage of the first world says, a few times, how the charged ability goes off.
        if (stick->topAnchor) Feedback::Of(GMgr).ShowAbilityTip(*stick->topAnchor, AbilityTipText());
        tutoAbilityisShown = true;
        ++tutoAbilityShownCount;
    }
}

void PlayerController::ShowAbilityCharge(bool available, bool charged) {
    if (engine::GroundShape* ring = cooldownMeter.Get()) {
        ring->SetEnabled(available);
        const float share = ability && ability->cooldown > 0 ? _countAbility / ability->cooldown : 1;
        ring->kind = engine::GroundShapeKind::Arc;
        ring->fromDegrees = 0;
        ring->toDegrees = std::clamp(share * 360, 0.0f, 360.0f);
        // Full, it glows: the gold fades out toward its rim.
        ring->innerColor = charged ? cooldownChargedColor : cooldownColor;
        ring->outerColor = charged ? glm::vec4(glm::vec3(cooldownChargedColor), 0.25f) : cooldownColor;
    }
    const bool ready = available && charged;
    if (engine::Node* aura = directionsAuraObj.Get()) {
        const glm::vec3 way = Flat(abilityDirection);
        const bool shown = ready && glm::dot(way, way) > 1e-6f;
        aura->SetActive(shown);
        if (shown) aura->SetWorldRotation(glm::quatLookAtLH(glm::normalize(way), glm::vec3(0, 1, 0)));
    }
    engine::Ref<engine::Model> outlined = outline2;
    if (!outlined && appliedSkin >= 0)
        if (auto skin = skins[static_cast<std::size_t>(appliedSkin)].object)
            outlined = skin->GetComponent<engine::Model>();
    if (outlined.Get() != outlinedModel.Get()) {
        for (const auto& renderer : outlinedRenderers)
            if (renderer) renderer->outline.enabled = false;
        outlinedModel = outlined;
        outlinedRenderers =
            outlined ? outlined->Renderers() : std::vector<engine::Ref<engine::MeshRenderer>>{};
    }
    const float pulse = outlineActiveCurve.Evaluate(static_cast<float>(std::fmod(engine::Time::Now(), 1.0)));
    const float width = ready ? pulse * outlinWidthValue : 0;
    for (const auto& renderer : outlinedRenderers)
        if (renderer) renderer->outline = {width > 0, width, outlineColor};
}

bool PlayerController::ShouldTeachAbility() const {
    if (tutoAbilityisShown || tutoAbilityShownCount >= 3 || !Session() || Session()->Stage != 0) return false;
    if (GMgr && (GMgr->IsInWeaponPicker || GMgr->IsInPerkPicker)) return false;
    const auto& worlds = DataManager::Instance().ProgressionWorlds();
    return worlds.Count() > 0 && worlds[0]->Tag == Session()->WorldTag;
}

std::string PlayerController::AbilityTipText() const {
    return "Lift finger to " + (ability ? LocMan::Get(ability->tutoName) : std::string());
}

void PlayerController::HideAbilityTip() {
    Feedback::Of(GMgr).HideAbilityTip();
}

void PlayerController::UpdateInteractables() {
    // The object within reach in front of the character, which it faces (or which can be used
    // from any side), takes the character's attention: a fight goes first unless it says otherwise.
    const glm::vec3 forward = Owner().Forward();
    const std::size_t found = engine::Physics::OverlapSphere(TargetingCenter + forward, 1, interactablesCache,
                                                             RuntimeConstants::Layers().InteractablesScan,
                                                             engine::QueryTriggers::Collide);
    if (found == 0) {
        CanChargeEffects = true;
        return;
    }
    for (std::size_t i = 0; i < found; ++i) {
        engine::Collider* collider = interactablesCache[i].Get();
        auto object = collider ? collider->Owner().GetComponent<InteractableObject>()
                               : engine::Ref<InteractableObject>{};
        if (!object || !(object->attackPriority || !CurrentTarget)) continue;
        if (!object->omnidirectional && glm::dot(forward, object->WorldSpaceForward()) >= -0.5f) continue;
        object->ContributeConfirm(*this);
        CanChargeEffects = false;
        if (CurrentTarget) {
            targetingDelay = std::max(targetingDelay, 0.25f);
            SetTarget(nullptr);
        }
        break;
    }
    for (std::size_t i = 0; i < found; ++i)
        interactablesCache[i] = {};
}

void PlayerController::PlaceWeapons() {
    WeaponController* held = weapon.Get();
    if (!held) return;
    const bool aiming = useAimingLayer && !usingAbility;
    engine::Ref<engine::Node> hand = HandMarker();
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

bool PlayerController::SpecialTargeting() const {
    if (!modelAnimator || modelAnimator->LayerCount() < 3) return false;
    return modelAnimator->CurrentState(2).name != "Idle";
}

bool PlayerController::Cheat_ToggleRegeneration() {
    cheat_Regeneration = !cheat_Regeneration;
    if (cheat_Regeneration && Session()) Session()->TriggerCheats();
    return cheat_Regeneration;
}

// Pickups and quest items.

void PlayerController::AddQuestItem(const std::shared_ptr<QuestItem>& item, int32_t quantity) {
    if (!item) return;
    auto [entry, made] = questItemCount.try_emplace(item->id, item, quantity);
    if (!made) entry->second.second += quantity;
}

bool PlayerController::HasQuestItem(const std::string& questItemTag, int32_t requiredQuantity) const {
    const auto found = questItemCount.find(questItemTag);
    return found != questItemCount.end() && found->second.second >= requiredQuantity;
}

int32_t PlayerController::GetQuestItemQuantity(const std::string& questItemTag) const {
    const auto found = questItemCount.find(questItemTag);
    return found == questItemCount.end() ? 0 : found->second.second;
}

void PlayerController::RemoveQuestItem(const std::string& questItemTag, int32_t quantity) {
    const auto found = questItemCount.find(questItemTag);
    if (found != questItemCount.end()) found->second.second = std::max(0, found->second.second - quantity);
}

ENGINE_REGISTER(PlayerController, Actor);
GAME_REQUIRES(PlayerController, "RoomComponent", "BulletHell");

}  // namespace game
