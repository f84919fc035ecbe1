// The player's character: its set-up from the designers' data and the account, its frame and the
// quest items it carries. Its looks, stats, steering and damage each have a file of their own.
#include "player/player_controller.h"

#include "account/inventories/character_inventory.h"
#include "account/inventories/equipment_inventory.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "actors/abilities/player_ability.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/items.h"
#include "core/data/perks.h"
#include "effects/powerups/powerup.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/shape_renderers.h"
#include "engine/physics/character_controller.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "flow/session/play_session.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "player/input/developer_keys.h"
#include "player/weapons/weapon_controller.h"

#include <algorithm>

namespace game {

// Binds the character's designer-set fields by name, sets the character up, runs its frame and
// counts its quest items. Set-up takes the character's entry by `uniqueTag`, lets the account's
// progression choices override or extend it, then readies the weapon, the place, the skin and the
// ability's charge. Each frame goes from state to aim, from aim to input and shot, and only then
// to movement and the placing of weapons, so later steps use what earlier ones settled. The
// equipment subscription made in set-up lives until the character is destroyed. Quest items are
// kept in one map from item id to item and quantity.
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
    type.Field("abilityAnim", &PlayerController::abilityAnim);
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
    // Stays true until the last line of the set-up, so code called in between can tell set-up from
    // play.
    settingUp = true;
    developerKeys = Owner().GetComponent<DeveloperKeys>();
    character = DataManager::Instance().Characters().Get(uniqueTag).get();
    // The default weapon and the skins are in place before the base class wakes; the second
    // weapon, powerup and perks are filled in only after it. With no entry for the tag these
    // fields keep the values they had.
    if (character) DefaultWeapon = character->defaultWeapon;
    ReadSkins();
    Actor::InternalAwake();
    if (character) {
        DefaultSecondWeapon = character->defaultSecondWeapon;
        StartingPowerup = character->startingPowerup;
        // Cleared here and not in `ApplyProgression`, which appends to this list. The order
        // matters: clearing after that call would lose the perks chosen in the progression.
        StartingPerks.clear();
        for (const auto& tag : character->startingPerks)
            if (auto perk = DataManager::Instance().Perks().GetPerk(tag)) StartingPerks.push_back(perk);
    }
    AdditionalPerkPool.clear();
    ApplyProgression();
    if (Session() && Session()->Account && Session()->Account->EquipmentInventory) {
        const engine::Ref<PlayerController> self(this);
        // The handler outlives this call, so it holds its own reference and tests it before use.
        // `InternalDestroy` ends the subscription.
        equipmentEvents = Session()->Account->EquipmentInventory->OnSelectionChange.Subscribe(
            [self](std::shared_ptr<OwnedEquipment> previous, std::shared_ptr<OwnedEquipment> next) {
                if (self) self->EquipmentChange(previous, next);
            });
    }
    if (Session()) SetSoftCurrencyDebt(Session()->LeftoverSoftCurrencyDebt);
    // Only stage 0 hands out the starting powerup; a later stage does not grant it again here.
    // This must follow `ApplyProgression`, which may have replaced the tag.
    if (Session() && Session()->Stage == 0 && !StartingPowerup.empty())
        HandlePowerupPickup(PowerupIndex::Instance().GetPowerup(StartingPowerup), "starting_powerup",
                            Session()->RememberedPowerupUses);
    // Skipped when an earlier step has already put a weapon in place.
    if (!weapon) ReloadWeapon();
    if (GMgr)
        if (auto generator = GMgr->Generator(); generator && generator->IsRoomGenerated())
            SetToStartingPosition();
    ReloadSettings();
    ReadEquipmentVisuals();
    // The charge starts at the full cooldown and not at zero: with a cooldown of 5 it begins at 5,
    // so the first use needs no wait for charging.
    if (ability) _countAbility = ability->cooldown;
    // Read last, so it includes whatever the steps above did to the speed. `walkSpeed()` is half
    // of it: 4 here gives 2.
    baseSpeed = Speed();
    settingUp = false;
}

void PlayerController::InternalDestroy() {
    Actor::InternalDestroy();
    equipmentEvents.Reset();
}

void PlayerController::ApplyProgression() {
    // Without a character, a run or an account inventory nothing changes, and the character's own
    // defaults stand.
    if (!character || !Session() || !Session()->Account || !Session()->Account->CharacterInventory) return;
    const auto& inventory = *Session()->Account->CharacterInventory;
    for (int level = 0; level < static_cast<int>(character->progression.size()); ++level) {
        const int index = inventory.GetProgressionIndexForLevel(uniqueTag, level);
        // A negative index means no choice for this level, and it ends the whole walk. With
        // indices 1, 0, -1 for levels 0 to 2, two nodes are applied and level 3 is not looked at.
        if (index < 0) break;
        const auto& choices = character->progression[static_cast<std::size_t>(level)].choices;
        // An index past the list also stops the walk, as with index 2 where a level offers two
        // choices.
        if (index >= static_cast<int>(choices.size())) break;
        const auto& node = choices[static_cast<std::size_t>(index)];
        switch (node.type) {
            case CharacterItem::ProgressType::STARTING_POWERUP:
                // Powerup and second weapon are single values, so the highest level that sets one
                // wins; perks add up instead.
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
                // Kept as a tag, without a lookup, unlike the starting perks, which are resolved
                // at once and dropped when unknown.
                AdditionalPerkPool.push_back(node.data);
                break;
            // Other node types are passed over, and the walk goes on to the next level.
            default:
                break;
        }
    }
}

void PlayerController::ReloadSettings() {
    Actor::ReloadSettings();
    CheatHotkeysEnabled = UserData::GetBool("cheat.hotkeys", false);
    cheat_Regeneration = UserData::GetBool("cheat.regeneration", false);
    // Regeneration that comes on from the stored setting marks the run just as the toggle does.
    if (cheat_Regeneration && Session()) Session()->TriggerCheats();
    // A named default skin is applied at every reload. If its tag is unknown the error is logged
    // and the skin stays as it is; the fallback below belongs only to characters that name no
    // default.
    if (character && !character->defaultSkin.empty()) {
        if (auto skin = DataManager::Instance().CharacterSkins().Get(character->defaultSkin))
            ApplySkin(*skin);
        else
            engine::LogError("Skin '{}' doesn't exist!", character->defaultSkin);
    } else if (!skins.empty() && appliedSkin < 0) {
        // `appliedSkin` starts at -1, so the first skin found is used only while none has been
        // applied, and a reload does not replace one already worn.
        ApplySkin(skins.front().tag);
    }
}

void PlayerController::SetToStartingPosition() {
    RoomGenerator* generator = GMgr ? GMgr->Generator().Get() : nullptr;
    // The flag makes the teleport happen once. While the generator or its start tile is absent the
    // flag stays down, so a later call can still place the character.
    if (!startingPositionSet && generator && generator->StartTile) {
        startingPositionSet = true;
        TeleportTo(generator->StartTile->Center);
        if (characterController) characterController->SetEnabled(true);
    }
    // Runs on every call, including those that do not move the character.
    UpdateMarkers();
}

// The frame.

bool PlayerController::OnSafeTile() const {
    return IsOnSafeTile();
}

void PlayerController::InternalUpdate() {
    Actor::InternalUpdate();
    // A dead character under control stops here, with its movement cleared so that none is left
    // over. When control is not allowed the frame goes on even in death, which is why later steps
    // ask `Alive()` themselves.
    if (!Alive() && IsControlAllowed) {
        moveDelta = glm::vec3(0);
        return;
    }
    // The developer's keys go before the aim and the shot, which then see what a key changed.
    if (developerKeys) developerKeys->Poll(*this);
    // Heals a third of the missing health plus one each frame: at 40 of 100 it adds 21 and gives
    // 61. The extra point makes sure the last stretch is closed, and the minimum keeps it from
    // passing the maximum.
    if (cheat_Regeneration && Alive())
        Health += (MaxHealth() - Health) / 3 + 1, Health = std::min(Health, MaxHealth());
    // Read once, before targeting and input, so both follow the same answer within a frame.
    cutscenePlaying = GMgr && GMgr->CutscenePlaying();
    if (GMgr) FindInvisibleTiles();
    if (CurrentPowerup) CurrentPowerup->Update(engine::Time::Delta());
    if (IsMobile() && !cutscenePlaying) {
        UpdateTargeting();
        UpdateSecondaryTargeting();
    }
    // Comes after both targets are updated and before the attack that may depend on them.
    UpdateClearShot();
    if (!cutscenePlaying && GMgr) {
        UpdateInput();
        if (IsControlAllowed && CurrentTarget && CanAttack() && autoShoot) {
            bool success = false, clearShotIssue = false;
            // `success` tells whether a shot really went off; only then are the idle clock
            // restarted, the weapon recorded and the listeners told.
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
    // Added after the shot's reset, so a frame that fires ends at one delta, not zero. With deltas
    // of 0.02, `IsShootingIdle()` turns true at the 38th frame counted from the shot, at 0.76.
    timeWithoutAttacking += engine::Time::Delta();
    // Keeps the character on the ground plane after movement, unless an effect controls its
    // position. The controller is off while the position is written directly, and on again
    // afterwards.
    if (Owner().WorldPosition().y != 0 && !IsPositionControlledByEffects) {
        glm::vec3 position = Owner().WorldPosition();
        position.y = 0;
        if (characterController) characterController->SetEnabled(false);
        Owner().SetWorldPosition(position);
        if (characterController) characterController->SetEnabled(true);
    }
    if (Alive() && IsMobile() && !IsInPain()) UpdateInteractables();
    // Last, so the weapons are placed from the position that movement and the height correction
    // have settled.
    PlaceWeapons();
}

void PlayerController::FindInvisibleTiles() {
    // Cleared first, so neither pointer keeps a tile from an earlier frame when there is no active
    // current tile or no inactive one in that direction.
    EndFirstInvisible = StartFirstInvisible = nullptr;
    LevelTile* current = CurrentTile();
    if (!current || !current->Active) return;
    // Stops at the nearest inactive tile. If the next tile is active and the one after is not, the
    // latter is taken; if all are active the pointer stays null.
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

bool PlayerController::Cheat_ToggleRegeneration() {
    cheat_Regeneration = !cheat_Regeneration;
    // Switching on marks the run; switching off does not undo that. The new state is not stored,
    // so the next `ReloadSettings` puts the stored value back.
    if (cheat_Regeneration && Session()) Session()->TriggerCheats();
    return cheat_Regeneration;
}

// Pickups and quest items.

void PlayerController::AddQuestItem(const std::shared_ptr<QuestItem>& item, int32_t quantity) {
    if (!item) return;
    // Inserts only when the id is new. Adding 2 and then 3 of one item gives 5, and the entry
    // keeps the item object from the first call.
    auto [entry, made] = questItemCount.try_emplace(item->id, item, quantity);
    if (!made) entry->second.second += quantity;
}

bool PlayerController::HasQuestItem(const std::string& questItemTag, int32_t requiredQuantity) const {
    const auto found = questItemCount.find(questItemTag);
    // An item never added fails even for a required quantity of 0, whereas one whose count has
    // dropped to 0 passes that test.
    return found != questItemCount.end() && found->second.second >= requiredQuantity;
}

int32_t PlayerController::GetQuestItemQuantity(const std::string& questItemTag) const {
    const auto found = questItemCount.find(questItemTag);
    return found == questItemCount.end() ? 0 : found->second.second;
}

void PlayerController::RemoveQuestItem(const std::string& questItemTag, int32_t quantity) {
    const auto found = questItemCount.find(questItemTag);
    // The count stops at zero: taking 5 from 3 leaves 0. The entry itself remains until
    // `ClearQuestItem` erases it, and an unknown tag is ignored.
    if (found != questItemCount.end()) found->second.second = std::max(0, found->second.second - quantity);
}

ENGINE_REGISTER(PlayerController, Actor);
GAME_REQUIRES(PlayerController, "RoomComponent", "BulletHell");

}  // namespace game
