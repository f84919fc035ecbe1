/*
 * Chooses what each kind of shop has on offer. A shop's PrepareItem draws from the game's data and
 * the running session, hands the result to Store, and returns false when it has nothing to offer,
 * in which case nothing is stored. The talent shop differs: it passes the visit on to the manager
 * instead of preparing goods here. Random choices come from the application's shared generator, so
 * the order of the draws affects the outcome.
 */
#include "levelgen/shops/world_shop.h"
#include "levelgen/shops/world_shop_steps.h"

#include "account/inventories/equipment_inventory.h"
#include "account/inventories/talents.h"
#include "account/progress/world_progress.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/game_products.h"
#include "core/data/items.h"
#include "core/data/perks.h"
#include "core/data/worlds.h"
#include "effects/powerups/powerup.h"
#include "engine/scene/application.h"
#include "flow/manager/game_manager.h"
#include "flow/session/game_shop_tracker.h"
#include "flow/session/play_session.h"

namespace game {

bool IAPShop::PrepareItem(PlaySession& session) {
    Store(session, DataManager::Instance().Products().ProductList);
    return true;
}

bool PerkShop::PrepareItem(PlaySession& session) {
    auto selection = session.GetEligibleSelection(1, true);
    // The selection can be empty or hold a null entry, so both are tested before its tag is read.
    if (selection.empty() || !selection.front()) return false;
    Store(session, DataManager::Instance().Perks().GetPerk(selection.front()->uniqueTag));
    return true;
}

// Forgets the earlier offer before choosing a new one, so when no perk is eligible the shop is
// left without one.
void PerkShop::SetOnboarding(PlaySession& session) {
    Onboarding = true;
    Forget();
    auto selection = session.GetEligibleSelection(1, false);
    if (!selection.empty() && selection.front())
        Store(session, DataManager::Instance().Perks().GetPerk(selection.front()->uniqueTag));
}

bool PerkOrHealShop::PrepareItem(PlaySession& session) {
    const PerkDescriptor* cool = session.GetRandomEligibleCoolPerk();
    std::vector<std::shared_ptr<PerkDescriptor>> candidates;
    for (const auto& perk : DataManager::Instance().Perks().perks)
        if (perk && perk->healingPoints > 0 && session.CanActivatePerk(*perk, false))
            candidates.push_back(perk);
    // The offer is a pair, the cool perk first and a healing perk second; if either is missing,
    // there is no offer at all.
    if (!cool || candidates.empty()) return false;
    // The result is used as an index unchecked, so this relies on Range leaving out its upper
    // bound: three candidates give 0, 1 or 2.
    const int32_t pick =
        engine::Application::Current().GetRandom().Range(0, static_cast<int32_t>(candidates.size()));
    Store(session, {DataManager::Instance().Perks().GetPerk(cool->uniqueTag), candidates[pick]});
    return true;
}

bool PowerupShop::PrepareItem(PlaySession& session) {
    Store(session, PowerupIndex::Instance().GetRandomCoolPowerup());
    return true;
}

VendingMachineData::VendingMachineData(std::vector<std::shared_ptr<GameItem>> items)
    : PreparedItems(std::move(items)) {
    auto& random = engine::Application::Current().GetRandom();
    OfferIndex = random.Range(0, 3);
    AdOffer = random.Value() < adCostItemChance;
}

bool VendingMachineShop::PrepareItem(PlaySession& session) {
    const ItemIndex& index = DataManager::Instance().Items();
    std::vector<std::shared_ptr<GameItem>> items;
    auto& random = engine::Application::Current().GetRandom();
    // Takes one random item from each stock, in the order food, potion, turret or drone. An empty
    // stock is skipped before the draw, as it has no valid index.
    for (const auto& stock : {index.FoodItems(true), index.PotionItems(true), index.TurretsAndDrones(true)})
        if (!stock.empty()) items.push_back(stock[random.Range(0, static_cast<int32_t>(stock.size()))]);
    Store(session, VendingMachineData(std::move(items)));
    return true;
}

void TalentShop::OnActivate(PlaySession& session, engine::Ref<Actor>) {
    if (auto manager = Manager()) manager->NotifyShopEnter<Picker, WorldShop<Item>>(session, *this);
}

std::vector<std::shared_ptr<EquipmentItem>> WeaponShop::OfferFor(const UserAccount& account) {
    std::vector<std::shared_ptr<EquipmentItem>> offer;
    auto latest = account.WorldProgress.at(0)->LatestUnlockedWorld();
    // With no unlocked world the progress is 0, which admits just the weapons whose
    // minWorldUnlocked is 0 or less. At progress 2 a weapon asking for 2 passes and one asking for
    // 3 does not.
    const int progress = latest ? latest->ProgressionIndex : 0;
    for (const auto& item : DataManager::Instance().Equipment().GetItemsFor(EquipmentSlotType::MainWeapon)) {
        const auto* weapon = dynamic_cast<const WeaponEquipment*>(item.get());
        if (!weapon || weapon->IsAbilityWeapon() || weapon->minWorldUnlocked > progress) continue;
        // A weapon marked showInShop is offered only to an account that owns it, so an account
        // without an equipment inventory gets none of these. Unmarked weapons need no ownership.
        if (weapon->showInShop &&
            !(account.EquipmentInventory && account.EquipmentInventory->IsOwned(weapon->uniqueTag)))
            continue;
        offer.push_back(item);
    }
    return offer;
}

bool WeaponShop::PrepareItem(PlaySession& session) {
    // Without an account an empty offer is stored, and the shop still counts as prepared.
    Store(session, session.Account ? OfferFor(*session.Account) : Item{});
    return true;
}

// Explicit instantiations: they emit the members of WorldShop for each shop's Item type in this
// translation unit, so a new Item type needs its own line.
template class WorldShop<IAPShop::Item>;
template class WorldShop<PerkShop::Item>;
template class WorldShop<PerkOrHealShop::Item>;
template class WorldShop<PowerupShop::Item>;
template class WorldShop<TalentShop::Item>;
template class WorldShop<VendingMachineShop::Item>;
template class WorldShop<WeaponShop::Item>;

ENGINE_REGISTER(IAPShop, WorldService);
ENGINE_REGISTER(PerkShop, WorldService);
ENGINE_REGISTER(PerkOrHealShop, WorldService);
ENGINE_REGISTER(PowerupShop, WorldService);
ENGINE_REGISTER(TalentShop, WorldService);
ENGINE_REGISTER(VendingMachineShop, WorldService);
ENGINE_REGISTER(WeaponShop, WorldService);

}  // namespace game
