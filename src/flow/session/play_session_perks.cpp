// A run's experience and levels, and the perks that they let the player pick.
#include "flow/session/play_session.h"

#include "account/inventories/equipment_inventory.h"
#include "account/user_account.h"
#include "actors/abilities/player_ability.h"
#include "actors/core/actor.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/perks.h"
#include "core/random/util_random.h"
#include "core/util.h"
#include "engine/base/log.h"
#include "engine/base/numeric.h"
#include "flow/manager/game_manager.h"
#include "player/player_controller.h"
#include "player/weapons/weapon_controller.h"

#include <algorithm>

namespace game {

// Scales the amount by the player's multiplier, adds it to the run's running total and pays out
// every level that total now covers. XP is not reset on a level-up, so it is compared with
// cumulative thresholds, and one large award can raise several levels. At MaxRunLevel, XP still
// grows but brings no further level.
int PlaySession::AwardXP(int xp, bool autoPick) {
    if (PlayerController* player = Player(); player && player->CurrentStats)
        xp = engine::RoundToInt(static_cast<float>(xp) * player->CurrentStats->xpMultiplier);
    XP += xp;
    // Each pass grants one level, one unclaimed perk and one heal. Level must rise first, because
    // NextLevelXP and the perks' level gates read it. The lists are rebuilt before the manager is
    // notified, so they already match the new level.
    while (XP >= NextLevelXP() && Level < MaxRunLevel) {
        Level += 1;
        UnclaimedPerks += 1;
        if (auto actor = GMgr ? GMgr->PlayerCharacter<Actor>() : engine::Ref<Actor>();
            actor && actor->CurrentStats)
            actor->Heal(actor->CurrentStats->levelUpHeal, false, true);
        UpdateEligiblePerks();
        if (GMgr) GMgr->NotifyLevelUp(*this, autoPick);
    }
    // The scaled amount, not the one passed in: 10 with a multiplier of 1.5 returns 15.
    return xp;
}

// The total XP at which the current level ends, looked up by Level itself: level 3 reads entry 3,
// while PreviousLevelXP reads entry 2. The clamp keeps the index within 0 to LevelCap, so the
// table needs LevelCap + 1 entries.
int PlaySession::NextLevelXP() const {
    return LevelThresholds::Caps()[static_cast<std::size_t>(std::clamp(Level, 0, LevelThresholds::LevelCap))];
}

int PlaySession::PreviousLevelXP() const {
    return LevelThresholds::Caps()[static_cast<std::size_t>(
        std::clamp(Level - 1, 0, LevelThresholds::LevelCap))];
}

// Credits mastery to the equipment record behind the weapon in hand. The amount is returned
// unchanged even when no weapon, account or record is there to take it, and xpMultiplier is not
// applied here.
int PlaySession::AwardWeaponXP(int xp) {
    PlayerController* player = Player();
    auto weapon = player ? player->Weapon() : engine::Ref<WeaponController>();
    if (weapon && Account && Account->EquipmentInventory)
        if (auto item = DataManager::Instance().Equipment().Get(weapon->uniqueTag))
            Account->EquipmentInventory->AddEquipmentMastery(*item, xp, true);
    return xp;
}

void PlaySession::CheckInitialPerks() {
    PlayerController* player = Player();
    if (!player || !player->CurrentStats || initialPerksChecked) return;
    // Set only once the player's stats exist, so a call that comes too early can be repeated,
    // while the starting perks are still granted once.
    initialPerksChecked = true;
    UnclaimedPerks += player->CurrentStats->startingPerks;
}

void PlaySession::EnsurePerkLists() {
    if (!perkListsBuilt) UpdateEligiblePerks();
}

// Rebuilds the perk lists from the run's present state and restarts both rotations. It must run
// after any change that CanActivatePerk reads, as AwardXP and AddPerk do, or offers would follow
// the old state. References returned by EligiblePerks and DummyPerks see their contents replaced.
void PlaySession::UpdateEligiblePerks() {
    perkListsBuilt = true;
    eligiblePerks.clear();
    eligibleCoolPerks.clear();
    dummyPerks.clear();
    const auto& all = DataManager::Instance().Perks().perks;
    for (const auto& perk : all) {
        if (!perk) continue;
        if (CanActivatePerk(*perk, false)) {
            eligiblePerks.push_back(perk.get());
            if (perk->isCool) eligibleCoolPerks.push_back(perk.get());
            dummyPerks.push_back(perk.get());
        } else if (CanActivatePerk(*perk, true)) {
            // Perks held back only by stage, progression, mode or level still serve as dummies,
            // though they cannot be picked.
            dummyPerks.push_back(perk.get());
        }
    }
    // Tops the dummies up to two with random perks, whether or not they are eligible; the same
    // perk can appear twice.
    while (dummyPerks.size() < 2 && !all.empty())
        dummyPerks.push_back(
            all[static_cast<std::size_t>(Util::EngineRange(0, static_cast<int>(all.size())))].get());
    std::string names;
    for (const auto* perk : eligiblePerks)
        names += (names.empty() ? "" : ", ") + perk->name;
    engine::LogInfo("PERKS UPDATE: {}", names);
    shuffledPerks = eligiblePerks;
    Util::Shuffle(shuffledPerks, Util::SharedRandom());
    eligibleRobin = 0;
    shuffledCoolPerks = eligibleCoolPerks;
    Util::Shuffle(shuffledCoolPerks, Util::SharedRandom());
    eligibleCoolRobin = 0;
}

const std::vector<const PerkDescriptor*>& PlaySession::EligiblePerks() {
    EnsurePerkLists();
    return eligiblePerks;
}

const std::vector<const PerkDescriptor*>& PlaySession::DummyPerks() {
    EnsurePerkLists();
    return dummyPerks;
}

// Decides whether the run may take the perk now. With ignoreLevels, the stage, progression, intro,
// warp and level gates are skipped, but requirements, conflicts, ownership and the perk's own
// level chain still count.
bool PlaySession::CanActivatePerk(const PerkDescriptor& perk, bool ignoreLevels) const {
    for (const auto& required : perk.requirements)
        if (std::find(ActivePerks.begin(), ActivePerks.end(), required) == ActivePerks.end()) return false;
    // A conflict matches as a prefix, so "armor" would block on an active "armor_2" as well;
    // requirements above need the exact tag.
    for (const auto& active : ActivePerks)
        for (const auto& conflict : perk.conflicts)
            if (active.rfind(conflict, 0) == 0) return false;
    if (!ignoreLevels) {
        if (Stage < perk.minStage) return false;
        if (std::max(0, FlatProgressionID()) < perk.minProgression) return false;
        if (IntroMode() && !perk.allowInIntro) return false;
        if (IsWarp && !perk.allowInWarp) return false;
        const PlayerController* player = Player();
        // Starting perks count as levels: level 3 with 2 starting perks passes a minLevel of 5.
        const int bonus = player && player->CurrentStats ? player->CurrentStats->startingPerks : 0;
        if (Level + bonus < perk.minLevel) return false;
    }
    // Consumables never enter ActivePerks, so they can be taken repeatedly and skip the ownership,
    // pool and level chain checks.
    if (perk.consumable) return true;
    if (std::find(ActivePerks.begin(), ActivePerks.end(), perk.uniqueTag) != ActivePerks.end()) return false;
    // Without a character yet, the run has neither an ability nor an additional pool.
    static const std::vector<std::string> noPool;
    const PlayerController* player = Player();
    std::optional<std::string> ability;
    if (player && player->Ability()) ability = player->Ability()->Tag;
    if (!perk.IsApplicableTo(ability, player ? player->AdditionalPerkPool : noPool)) return false;
    if (perk.perkLevel < 1) return true;
    // Levelled perks are taken in order: with level 2 active only level 3 passes, and with none
    // active only level 1. The first match decides, which relies on AddPerk removing the lower
    // levels.
    for (const auto& active : ActivePerks) {
        std::string prefix;
        int level = PerkDescriptor::GetPerkLevel(active, &prefix);
        if (prefix == perk.commonName) return perk.perkLevel == level + 1;
    }
    return perk.perkLevel == 1;
}

const PerkDescriptor* PlaySession::GetRandomEligibleCoolPerk() {
    EnsurePerkLists();
    if (shuffledCoolPerks.empty()) return nullptr;
    // The index advances before it is read, so after a rebuild entry 0 comes last, and no entry
    // repeats until the whole list has been served.
    eligibleCoolRobin = (eligibleCoolRobin + 1) % static_cast<int>(shuffledCoolPerks.size());
    return shuffledCoolPerks[static_cast<std::size_t>(eligibleCoolRobin)];
}

const PerkDescriptor* PlaySession::GetRandomEligiblePerk(
    bool includeHealing, const std::vector<const PerkDescriptor*>* exclusionList) {
    EnsurePerkLists();
    if (shuffledPerks.empty()) return nullptr;
    std::vector<const PerkDescriptor*> candidates;
    for (const auto* perk : shuffledPerks)
        if (!exclusionList ||
            std::find(exclusionList->begin(), exclusionList->end(), perk) == exclusionList->end())
            candidates.push_back(perk);
    auto nextRobin = [this] {
        eligibleRobin = (eligibleRobin + 1) % static_cast<int>(shuffledPerks.size());
        return shuffledPerks[static_cast<std::size_t>(eligibleRobin)];
    };
    auto weighted = [&]() -> const PerkDescriptor* {
        std::vector<FrequencyOf<const PerkDescriptor*>> table;
        for (const auto* perk : candidates)
            table.emplace_back(perk, perk->Frequency());
        auto* picked = Util::PickByFrequency(table, &Util::SharedRandom());
        return picked ? picked->Item : nullptr;
    };
    if (includeHealing) return IsCool ? nextRobin() : weighted();
    // Redraws until a perk that doesn't heal turns up, at most once per candidate. Weighted draws
    // can repeat, so null is possible even when such a perk exists, and callers must check for it.
    for (std::size_t attempt = 0; attempt < candidates.size(); ++attempt) {
        const PerkDescriptor* perk = IsCool ? nextRobin() : weighted();
        if (perk && !perk->IsHealingPerk()) return perk;
    }
    return nullptr;
}

// Builds an offer of distinct perks: cool ones first in a cool run, then random eligible ones, and
// finally perhaps a healing perk. The result can be shorter than count.
std::vector<const PerkDescriptor*> PlaySession::GetEligibleSelection(int count, bool injectHealing) {
    EnsurePerkLists();
    std::vector<const PerkDescriptor*> healing;
    for (const auto& perk : DataManager::Instance().Perks().perks)
        if (perk && perk->IsHealingPerk() && CanActivatePerk(*perk, false)) healing.push_back(perk.get());
    // Healing on its way counts: a character about to be healed up needs no healing perk.
    float healthFraction = 1, comingFraction = 1;
    if (PlayerController* player = Player(); player && player->MaxHealth() > 0) {
        healthFraction = player->HealthFraction();
        comingFraction = player->HealthWithQueueFraction();
    }
    // Once covered, by queued healing or by a healing perk already chosen, the filling loop below
    // asks for no more healing perks.
    bool covered = comingFraction > 0.75f;
    std::vector<const PerkDescriptor*> selection;
    auto contains = [&](const PerkDescriptor* perk) {
        return std::find(selection.begin(), selection.end(), perk) != selection.end();
    };
    if (IsCool)
        for (int i = 0; i < count; ++i)
            if (const PerkDescriptor* perk = GetRandomEligibleCoolPerk(); perk && !contains(perk)) {
                selection.push_back(perk);
                if (perk->IsHealingPerk()) covered = true;
            }
    // The number of tries is bounded because draws can return null or a perk already selected;
    // without the bound a small pool could loop forever.
    for (std::size_t tries = 0; tries < eligiblePerks.size() && static_cast<int>(selection.size()) < count;
         ++tries) {
        const PerkDescriptor* perk = GetRandomEligiblePerk(!covered, &selection);
        if (perk && !contains(perk)) {
            selection.push_back(perk);
            if (perk->IsHealingPerk()) covered = true;
        }
    }
    Util::Shuffle(selection, Util::SharedRandom());
    bool hasHealing =
        std::any_of(selection.begin(), selection.end(), [](auto* perk) { return perk->IsHealingPerk(); });
    // A healing perk is forced in when the offer came up short, or on request for a hurt player
    // who has claimed a perk before. At 40% health with 60% counting the queue it is injected;
    // with 80% counting the queue, only a short offer brings it.
    if (!hasHealing && !healing.empty() &&
        (static_cast<int>(selection.size()) < count ||
         (injectHealing && !covered && PerksClaimed >= 1 && healthFraction < 0.5f))) {
        engine::LogInfo("Injecting a healing perk!");
        const PerkDescriptor* injected = Util::PickAtRandom(healing);
        // It replaces the first entry instead of lengthening the offer. The shuffle above makes
        // the lost perk a random one.
        if (selection.empty())
            selection.push_back(injected);
        else
            selection[0] = injected;
    }
    return selection;
}

// Takes the perk into the run, returning false if it no longer qualifies. The check must precede
// the removal of lower levels, since it reads them to confirm that this level is next.
bool PlaySession::AddPerk(const PerkDescriptor& perk, GameManager* gmgr, bool firstTime, bool fromLevelUp) {
    if (!CanActivatePerk(perk, false)) return false;
    // A higher level replaces the lower ones: taking level 3 removes the tags ending in "_1" and
    // "_2".
    if (perk.perkLevel > 1)
        for (int k = 1; k < perk.perkLevel; ++k)
            std::erase(ActivePerks, perk.commonName + "_" + std::to_string(k));
    PerksClaimed += 1;
    if (fromLevelUp && UnclaimedPerks > 0) UnclaimedPerks -= 1;
    if (perk.consumable) {
        if (!const_cast<PerkDescriptor&>(perk).Apply(gmgr, this, firstTime, 1)) return false;
        UpdateEligiblePerks();
        return true;
    }
    ActivePerks.push_back(perk.uniqueTag);
    if (PlayerController* player = Player()) player->ReadPerks(&perk);
    // Owning the perk can unlock, block or advance others, so the lists are rebuilt after its tag
    // is in ActivePerks.
    UpdateEligiblePerks();
    return true;
}

// Rerolls paid for by an advertisement count too, and each adds 5 to RerollCost: at level 4 it
// goes 9, 14, 19.
void PlaySession::IncrementRerolls(bool ad) {
    rerolls += 1;
    if (ad) HasWatchedRewardedAd = true;
}

}  // namespace game
