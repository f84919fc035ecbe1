// The weapons a run carries, their ammunition, and the weapons a stage offers.
#include "flow/feedback/feedback.h"
#include "flow/session/play_session.h"
#include "flow/session/resumed_run.h"

#include "account/inventories/character_inventory.h"
#include "account/inventories/equipment_inventory.h"
#include "account/user_account.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/worlds.h"
#include "core/random/util_random.h"
#include "core/util.h"
#include "engine/base/errors.h"
#include "flow/manager/game_manager.h"
#include "levelgen/room_generator.h"
#include "player/player_controller.h"
#include "player/weapons/weapon_controller.h"
#include "player/weapons/weapon_stats.h"

#include <algorithm>

namespace game {

// The pointer leads into sessionWeapons itself, so it holds only until a weapon is added or
// erased. Null means that the run does not carry the tag.
SessionWeapon* PlaySession::GetSessionWeapon(const std::string& weaponTag) {
    for (auto& weapon : sessionWeapons)
        if (weapon.WeaponTag == weaponTag) return &weapon;
    return nullptr;
}

bool PlaySession::HasSessionWeapon(const std::string& weaponTag) const {
    return std::any_of(sessionWeapons.begin(), sessionWeapons.end(),
                       [&](const SessionWeapon& weapon) { return weapon.WeaponTag == weaponTag; });
}

// The live player decides first; without one, the account's active character does. With neither,
// or with an unknown character, the tag is empty and then protects no carried weapon from being
// dropped in UpdatePickedWeapon.
std::string PlaySession::DefaultWeaponTag() const {
    if (PlayerController* player = Player()) return player->DefaultWeapon;
    if (!Account) return {};
    auto character = DataManager::Instance().Characters().Get(Account->CharacterInventory->ActiveCharacter);
    return character ? character->defaultWeapon : std::string();
}

// A tag already carried only has its ammunition updated, so the list never gains a second entry
// for it here. A new tag is appended first and another weapon dropped afterwards, and the feedback
// hears of the removal before the addition.
void PlaySession::UpdatePickedWeapon(const SessionWeapon& weapon) {
    if (SessionWeapon* held = GetSessionWeapon(weapon.WeaponTag)) {
        // An unlimited reserve is negative and so not 0: a weapon with counts of -1 and 0 is not
        // treated as empty and stays in the hand.
        if (weapon.TotalAmmoCount != 0 || weapon.MagAmmoCount != 0) {
            held->UpdateAmmo(weapon.TotalAmmoCount, weapon.MagAmmoCount);
        } else {
            held->UpdateAmmo(0, 0);
            // An empty weapon is put away for the default one.
            Feedback::Of(GMgr).PutAwayEmptyWeapon();
        }
        return;
    }
    sessionWeapons.push_back(weapon);
    // The first weapon that is neither the new one nor the default gives way. Carrying the default
    // and A, a pick of B makes three entries, drops A and leaves the default and B. Without the
    // default in the list, the oldest entry goes.
    if (sessionWeapons.size() > 2) {
        std::string defaultTag = DefaultWeaponTag();
        auto dropped =
            std::find_if(sessionWeapons.begin(), sessionWeapons.end(), [&](const SessionWeapon& held) {
                return held.WeaponTag != weapon.WeaponTag && held.WeaponTag != defaultTag;
            });
        if (dropped != sessionWeapons.end()) {
            // The tag is copied because erase destroys the element that the iterator points to,
            // and the feedback still needs the name.
            const std::string droppedTag = dropped->WeaponTag;
            sessionWeapons.erase(dropped);
            Feedback::Of(GMgr).RemoveCarriedWeapon(droppedTag);
        }
    }
    // The weapon is looked up again because push_back and erase may both have moved the entries.
    if (const SessionWeapon* added = GetSessionWeapon(weapon.WeaponTag))
        Feedback::Of(GMgr).AddCarriedWeapon(*added);
}

int PlaySession::LastMagAmmoCount(const std::string& weaponTag, int currentMagazineSize) const {
    for (const auto& weapon : sessionWeapons)
        if (weapon.WeaponTag == weaponTag) return weapon.MagAmmoCount;
    return currentMagazineSize;
}

// For a weapon not yet carried, the magazine is taken out of the total: 120 rounds with a magazine
// of 30 leave 90 in reserve, and 20 rounds leave 0.
int PlaySession::LastTotalAmmoCount(const std::string& weaponTag, int totalAmmo,
                                    int currentMagazineSize) const {
    for (const auto& weapon : sessionWeapons)
        if (weapon.WeaponTag == weaponTag) return weapon.TotalAmmoCount;
    // A limited reserve stops at 0; an unlimited one stays negative.
    if (totalAmmo < 0) return totalAmmo;
    return std::max(0, totalAmmo - currentMagazineSize);
}

// MaxAmmoCount includes the magazine, so a maximum of 120 with a magazine of 30 refills to 30
// loaded and 90 in reserve. A negative reserve is left alone, which keeps it unlimited.
void PlaySession::RefillAmmo() {
    for (auto& weapon : sessionWeapons) {
        weapon.MagAmmoCount = weapon.MagazineSize;
        if (weapon.TotalAmmoCount >= 0)
            weapon.TotalAmmoCount = std::max(0, weapon.MaxAmmoCount - weapon.MagazineSize);
    }
}

// Weapons with an unlimited reserve never count against the result, even with a half-empty
// magazine. A run that carries nothing counts as full.
bool PlaySession::HasFullAmmo() const {
    for (const auto& weapon : sessionWeapons)
        if (weapon.TotalAmmoCount >= 0 && weapon.MagAmmoCount + weapon.TotalAmmoCount < weapon.MaxAmmoCount)
            return false;
    return true;
}

namespace {

/// Whether a carried weapon still has what the stats of its level give today.
bool MatchesStats(const SessionWeapon& weapon, const SessionWeapon& today) {
    return weapon.MagazineSize == today.MagazineSize && weapon.MaxAmmoCount == today.MaxAmmoCount &&
           weapon.DamageMin == today.DamageMin && weapon.DamageMax == today.DamageMax &&
           weapon.FireRateAvg == today.FireRateAvg;
}

}  // namespace

// Brings each carried weapon except the default to the stats of its current equipment level,
// keeping its ammunition. A tag that is no weapon, or one without a template, throws and ends the
// check; weapons earlier in the list have been updated by then.
void PlaySession::SessionWeaponCheck() {
    const std::string defaultTag = DefaultWeaponTag();
    for (auto& weapon : sessionWeapons) {
        if (weapon.WeaponTag == defaultTag) continue;
        if (!DataManager::Instance().Equipment().GetWeaponForTag(weapon.WeaponTag))
            throw engine::KeyError("The run carries '" + weapon.WeaponTag + "', which is no weapon");
        // Without an account or its equipment, the stats are those of level 1.
        const int level = Account && Account->EquipmentInventory
                              ? Account->EquipmentInventory->GetEquipmentLevel(weapon.WeaponTag)
                              : 1;
        const auto stats = WeaponStatsFor(weapon.WeaponTag, level);
        if (!stats) throw engine::KeyError("The weapon '" + weapon.WeaponTag + "' has no template to arm");
        SessionWeapon today =
            SessionWeapon::Of(weapon.WeaponTag, *stats, weapon.MagAmmoCount, weapon.TotalAmmoCount);
        if (MatchesStats(weapon, today)) continue;
        // A full magazine stays full at its new size; a larger one takes only what the reserve
        // holds, which stops at 0, and an unlimited reserve stays unlimited.
        if (weapon.IsMagFull() && today.MagazineSize != weapon.MagazineSize) {
            // The unlimited case stands apart because a reserve of -1, used as the upper bound of
            // the clamp below, would take a round out of the magazine instead of filling it.
            if (weapon.TotalAmmoCount < 0) {
                today.MagAmmoCount = today.MagazineSize;
            } else {
                // A positive count moves rounds from reserve to magazine, a negative one moves
                // them back, and the sum stays the same. From 30 loaded and 90 in reserve, a size
                // of 40 gives 40 and 80, and a size of 20 gives 20 and 100. With only 4 in
                // reserve, a size of 40 gives 34 and 0.
                const int taken = std::clamp(today.MagazineSize - weapon.MagAmmoCount, -weapon.MagAmmoCount,
                                             weapon.TotalAmmoCount);
                today.MagAmmoCount = weapon.MagAmmoCount + taken;
                today.TotalAmmoCount = weapon.TotalAmmoCount - taken;
            }
        }
        weapon = today;
    }
}

void RestoreWeaponInHand(const PlaySession& run) {
    if (!run.Account || !run.Account->EquipmentInventory || run.SelectedWeaponTag.empty()) return;
    // The run's first stage carries nothing yet: it holds what the account had equipped.
    if (!run.SessionWeapons().empty() && !run.HasSessionWeapon(run.SelectedWeaponTag)) return;
    if (auto weapon = DataManager::Instance().Equipment().Get(run.SelectedWeaponTag))
        run.Account->EquipmentInventory->EquipItem(*weapon, false, true);
}

// Checkpoint starts are where this code applies equipment levels that changed since the weapons
// were picked up.
void PlaySession::SetCheckpointStart() {
    CheckpointStart = true;
    SessionWeaponCheck();
}

// Pairs of rarity and weight for the stage, with weights of 0 or less left out. The list is empty
// without a generator, and then GetWeaponSwitchOffers has nothing to draw from unless it is given
// overrides.
std::vector<std::pair<int, int>> PlaySession::CurrentStageWeaponSwitch() const {
    std::vector<std::pair<int, int>> weights;
    auto generator = GMgr ? GMgr->Generator() : engine::Ref<RoomGenerator>();
    if (!generator) return weights;
    static constexpr std::pair<const char*, GeneralRarity> kKeys[] = {
        {"common", GeneralRarity::Common},
        {"rare", GeneralRarity::Rare},
        {"epic", GeneralRarity::Epic},
        {"legendary", GeneralRarity::Legendary}};
    for (const auto& [key, rarity] : kKeys)
        if (const int weight = generator->GetWeaponGraphValue(key, false, 0.5f); weight > 0)
            weights.emplace_back(static_cast<int>(rarity), weight);
    return weights;
}

// Draws a rarity for each slot, then a random weapon of it that is neither offered already nor
// excluded. The result has exactly `count` entries, some of which may be null.
std::vector<const EquipmentItem*> PlaySession::GetWeaponSwitchOffers(
    int count, const std::vector<const EquipmentItem*>& excluded,
    const std::vector<std::pair<int, int>>* dropOverrides, bool allowNulls) {
    auto& index = DataManager::Instance().Equipment();
    int latestWorld = 0;
    if (Account)
        if (auto latest = Account->GetLatestUnlockedWorld(0)) latestWorld = latest->ProgressionIndex;
    // Weapons the shop sells are offered only to those who own them; special and ability weapons never.
    auto offerable = [&](const EquipmentItem& item) {
        const auto* weapon = dynamic_cast<const WeaponEquipment*>(&item);
        if (!weapon || weapon->IsAbilityWeapon() || item.specialUse || item.minWorldUnlocked > latestWorld)
            return false;
        // A weapon without a template of its own could not be held.
        if (!WeaponTemplateFor(item.uniqueTag)) return false;
        return !item.showInShop || (Account && Account->EquipmentInventory &&
                                    Account->EquipmentInventory->IsOwned(item.uniqueTag));
    };
    std::vector<FrequencyOf<int>> weights;
    // Both branches of the choice yield a temporary vector, which the range-based loop keeps alive
    // until it ends.
    for (const auto& [rarity, weight] : dropOverrides ? *dropOverrides : CurrentStageWeaponSwitch())
        weights.emplace_back(rarity, static_cast<float>(weight));
    std::vector<const EquipmentItem*> offers;
    auto takeOf = [&](int rarity) -> const EquipmentItem* {
        std::vector<const EquipmentItem*> candidates;
        for (const auto& item :
             index.GetItemsFor(EquipmentSlotType::MainWeapon, static_cast<GeneralRarity>(rarity)))
            if (item && offerable(*item)) candidates.push_back(item.get());
        // Shuffling first makes the first acceptable candidate a random pick.
        Util::Shuffle(candidates, Util::SharedRandom());
        for (const EquipmentItem* item : candidates) {
            const bool offered = std::find(offers.begin(), offers.end(), item) != offers.end();
            // Excluded weapons are matched by tag and may include nulls, while offers already made
            // are matched by pointer.
            const bool carried = std::any_of(
                excluded.begin(), excluded.end(),
                [item](const EquipmentItem* other) { return other && other->uniqueTag == item->uniqueTag; });
            if (!offered && !carried) return item;
        }
        return nullptr;
    };
    for (int slot = 0; slot < count; ++slot) {
        const FrequencyOf<int>* picked = weights.empty() ? nullptr : Util::PickByFrequency(weights, nullptr);
        if (!picked) continue;
        // Overrides may hold any integer, so the rarity is brought into the range that the two
        // searches below walk through.
        const int rarity = std::clamp(picked->Item, static_cast<int>(GeneralRarity::Common),
                                      static_cast<int>(GeneralRarity::Unique));
        const EquipmentItem* found = nullptr;
        // When the drawn rarity has nothing left, lower ones are tried down to Common. Higher ones
        // follow only if nulls are not allowed, so with `allowNulls` a slot stays empty rather
        // than offer something rarer than was drawn.
        for (int r = rarity; r >= static_cast<int>(GeneralRarity::Common) && !found; --r)
            found = takeOf(r);
        for (int r = rarity; r <= static_cast<int>(GeneralRarity::Unique) && !found && !allowNulls; ++r)
            found = takeOf(r);
        if (found) offers.push_back(found);
    }
    // Slots without a weapon leave no gap: if the second of three finds nothing, the result is the
    // first weapon, the third and a null. A negative count gives an empty list.
    offers.resize(static_cast<std::size_t>(std::max(0, count)), nullptr);
    return offers;
}

}  // namespace game
