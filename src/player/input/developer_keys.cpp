/*
 * Turns the keys pressed in this frame into direct changes to the player, its weapon, its run and
 * the pools that drop pickups. Poll is one chain of independent checks, so several keys pressed in
 * the same frame all act, in the order written here. The session, the manager and its pools may
 * each be missing, and a key either does nothing or does less without them. The positions in the
 * powerup and item lists are kept on the player, so this component holds no state of its own.
 */
#include "player/input/developer_keys.h"

#include "account/gifts/meta_chest.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "actors/actions/actor_action.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "core/data/worlds.h"
#include "core/random/util_random.h"
#include "effects/pickups/pickup_pools.h"
#include "effects/powerups/powerup.h"
#include "effects/powerups/powerup_pickup.h"
#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "player/player_controller.h"
#include "player/weapons/weapon_controller.h"

#include <algorithm>

namespace game {

void DeveloperKeys::Poll(PlayerController& player) {
    // A time scale below 1, as in a pause or slow motion, switches every key off, and not just
    // those that act on the run.
    if (!player.CheatHotkeysEnabled || engine::Time::Scale() < 1) return;
    const engine::Ref<GameManager>& manager = player.Manager();
    if (engine::Input::GetKeyDown("f")) {
        player.autoShoot = !player.autoShoot;
        engine::LogInfo("[CHEAT] Auto-shoot: {}", player.autoShoot ? "True" : "False");
        if (player.Session()) player.Session()->TriggerCheats();
    }
    if (engine::Input::GetKeyDown("h")) {
        engine::LogInfo("[CHEAT] Regeneration: {}", player.Cheat_ToggleRegeneration() ? "True" : "False");
    }
    if (engine::Input::GetKeyDown("r") && player.Weapon()) player.Weapon()->Cheat_Reload(player);
    if (engine::Input::GetKeyDown("q") && player.Weapon()) {
        // The loop takes each entry by reference, so the new bounds are written over the old ones
        // and nothing here keeps the former values.
        for (DamageStat& damage : player.Weapon()->Damages().Damages) {
            damage.Min = 1000;
            damage.Max = 2000;
        }
        engine::LogInfo("[CHEAT] Quad-damage");
        if (player.Session()) player.Session()->TriggerCheats();
    }
    if (engine::Input::GetKeyDown("x")) {
        // Shift is read as held and not as newly pressed, so it may go down any time before X.
        const DamageType type =
            engine::Input::GetKey("left shift") ? DamageType::Poison : DamageType::Piercing;
        engine::LogInfo("[CHEAT] Self-damage");
        if (player.Session()) player.Session()->TriggerCheats();
        player.Damage(player.TargetingCenter, {0, 0, 1}, &player, &player, Team::Neutral, 20, false, type,
                      DamageSource::Self, DamageOrigin::Residual, "DEBUG", 0);
    }
    PlaySession* session = player.Session();
    // The experience that the next run level still lacks.
    auto levelUp = [session] { session->AwardXP(std::max(0, session->NextLevelXP() - session->XP), false); };
    // `levelUp` uses the session unchecked, so a key that calls it must test the session first, as
    // here and below. With 100 XP needed and 30 held it awards 70; at or past the threshold the
    // bound makes the award 0 and never negative.
    if (engine::Input::GetKeyDown("l") && session) {
        engine::LogInfo("[CHEAT] Level-up");
        session->TriggerCheats();
        levelUp();
    }
    if (engine::Input::GetKeyDown("t") && session && session->Level <= 29) {
        engine::LogInfo("[CHEAT] Level 30 boost");
        session->TriggerCheats();
        // The count is fixed before the first award, so the level rising inside the loop does not
        // shorten it: level 29 gets 2 awards and level 1 gets 30. The check above keeps the count
        // at 2 or more.
        for (int32_t times = 31 - session->Level; times > 0; --times)
            levelUp();
    }
    if (engine::Input::GetKeyDown("m")) {
        engine::LogInfo("[CHEAT] +1000 dukats");
        if (session) session->TriggerCheats();
        // The money needs a session, an account and a wallet; when one is missing the rest of this
        // key's work still goes on.
        if (auto* account = session ? session->Account : nullptr; account && account->Wallet)
            account->Wallet->AddAmount(Currency::Dukat(), 1000, "cheat");
        // The same key also performs the ally action, if the index knows it. This part needs
        // neither session nor account.
        engine::LogInfo("[CHEAT] Effects test");
        if (auto ally = ActorActionIndex::Instance().GetAction("spawn-ally"))
            player.PerformAction(ally, true, true, false, true, 1);
    }
    // Read once for the four keys below that drop something, so all of them drop at the
    // character's own position.
    const glm::vec3 here = player.Owner().WorldPosition();
    if (engine::Input::GetKeyDown("p")) {
        engine::LogInfo("[CHEAT] Spawn powerup");
        if (session) session->TriggerCheats();
        const auto& powerups = PowerupIndex::Instance().powerups;
        if (!powerups.empty() && manager && manager->PowerupPool) {
            // The index moves on before it is used, so it names the last powerup dropped. With 5
            // powerups it runs 3, 4, 0, and the remainder also brings back an index left over from
            // a longer list.
            player.cheat_powerupID = (player.cheat_powerupID + 1) % static_cast<int32_t>(powerups.size());
            manager->PowerupPool->SpawnPowerup(here,
                                               powerups[static_cast<std::size_t>(player.cheat_powerupID)]);
        }
    }
    if (engine::Input::GetKeyDown("c") && manager && manager->ChestPool) {
        MetaChest chest;
        chest.Type = static_cast<MetaChest::ChestType>(Util::EngineRange(0, 4));
        chest.Defered = true;
        chest.SpecialTag = "CHEAT";
        // Without a session and account the chest still drops, with its progression left as
        // constructed. A session without a world passes an empty tag.
        if (session && session->Account)
            chest.Progression =
                ProgressionSnapshot::CreateFor(*session->Account, session->World ? session->World->Tag : "",
                                               session->Difficulty.ID, session->Stage);
        engine::LogInfo("[CHEAT] Spawn chest: {}", MetaChestUtil::TypeName(chest.Type));
        if (session) session->TriggerCheats();
        manager->ChestPool->SpawnChest(here, chest);
    }
    if (engine::Input::GetKeyDown("v") && manager && manager->CardPool) {
        // The items are copied into a vector for the random pick. The log line, the cheat mark and
        // the drop all wait for the pick to return an item.
        std::vector<std::shared_ptr<EquipmentItem>> items;
        for (const auto& item : DataManager::Instance().Equipment().ItemList)
            items.push_back(item);
        if (auto item = Util::PickAtRandom(items)) {
            engine::LogInfo("[CHEAT] Spawn card: {}", item->uniqueTag);
            if (session) session->TriggerCheats();
            manager->CardPool->SpawnCard(here, item, 1);
        }
    }
    if (engine::Input::GetKeyDown("i")) {
        engine::LogInfo("[CHEAT] Spawn item");
        if (session) session->TriggerCheats();
        // The run is already marked at this point, even if the list turns out empty or there is no
        // pool to drop from.
        const auto& items = DataManager::Instance().Items().items;
        if (!items.empty() && manager && manager->ItemPool) {
            player.cheat_itemID = (player.cheat_itemID + 1) % static_cast<int32_t>(items.size());
            manager->ItemPool->SpawnItem(here, items[static_cast<std::size_t>(player.cheat_itemID)], 1);
        }
    }
    // Only the manager is needed: without a session the stage is skipped all the same and there is
    // no run to mark.
    if (engine::Input::GetKeyDown("n") && manager) {
        engine::LogInfo("[CHEAT] Skip stage");
        if (session) session->TriggerCheats();
        manager->Cheat_SkipStage();
    }
    if (engine::Input::GetKeyDown("o")) {
        engine::LogInfo("[CHEAT] Heal over time");
        if (session) session->TriggerCheats();
        player.Heal(40, true, true);
    }
}

ENGINE_REGISTER(DeveloperKeys, engine::Component);

}  // namespace game
