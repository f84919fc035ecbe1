// What the player's character does with the loot that reaches it: money goes into the wallet and
// the run at once, health heals, belt items go onto the belt, gifts and chests into the account's
// inboxes, and a powerup becomes the one it carries.
#include <boost/describe/enum_to_string.hpp>
#include "account/account.h"
#include "account/gifts/meta_chest.h"
#include "account/inventories/character_inventory.h"
#include "account/inventories/equipment_inventory.h"
#include "account/inventories/item_inventory.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/characters.h"
#include "core/data/equipment.h"
#include "core/data/gift_item.h"
#include "core/data/items.h"
#include "core/localization/loc_man.h"
#include "effects/pickups/pickup_object.h"
#include "effects/pickups/pickup_pools.h"
#include "effects/powerups/powerup.h"
#include "effects/powerups/powerup_pickup.h"
#include "engine/base/log.h"
#include "engine/graphics/camera.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/node.h"
#include "flow/feedback/feedback.h"
#include "flow/feedback/pooled_particle_effect.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "flow/session/resumed_run.h"
#include "player/player_controller.h"
#include "services/analytics.h"

namespace game {

namespace {

// Shared by the pickup flashes below except health's, which passes its own 0.5.
constexpr float FlashTime = 0.25f;

}  // namespace

// Answers without changing anything, so it can be asked before HandlePickup. Only belt items can
// be refused, and only when the inventory reports no room for that item. If the session, account
// or inventory needed for the check is absent, the answer is yes and the decision is left to
// HandlePickup, which returns false for an item it cannot store.
bool PlayerController::CanPickUp(const PickupObject& pickup) const {
    if (pickup.valueType != PickupType::Item) return true;
    const auto* item = dynamic_cast<const ItemPickup*>(&pickup);
    PlaySession* session = Session();
    if (!item || !item->item || !session || !session->Account || !session->Account->ItemInventory)
        return true;
    return session->Account->ItemInventory->GetMaxPickupCount(*item->item) > 0;
}

// Replaces the carried powerup with a copy of the given one. A countOverride of zero or less keeps
// the copy's own count; a positive one sets both the maximum and the remaining uses, so 4 gives a
// powerup with 4 of 4 uses left.
void PlayerController::HandlePowerupPickup(const std::shared_ptr<Powerup>& powerup, const std::string& source,
                                           int32_t countOverride) {
    // This test comes before the Kill, so a null powerup leaves the carried one in place.
    if (!powerup) return;
    if (CurrentPowerup) CurrentPowerup->Kill();
    // The count is written to a copy because the pickup's own powerup is a shared object, and
    // other holders would otherwise see the changed maximum.
    auto copy = powerup->Copy();
    if (countOverride > 0) {
        copy->maxUses = countOverride;
        copy->SetUsesRemaining(countOverride);
    }
    FlashColor({0.75f, 0.5f, 1, 0.5f}, FlashTime);
    if (const PlaySession* session = Session())
        AnalyticsManager::EV_PlayerPickup(Manager().Get(), *session, "powerup", powerup->UniqueTag());
    // Powerups brought back under the "stats_restore" source leave PowerupSource alone, so it
    // keeps naming where the powerup first came from.
    if (source != "stats_restore") PowerupSource = source;
    // CurrentPowerup is set before PickedUpBy runs, so code called from there already finds the
    // new powerup as the carried one.
    CurrentPowerup = copy;
    copy->PickedUpBy(Manager().Get(), Session(), this);
}

// Powerups are recognised by their class and finished first; everything else is sorted by
// valueType. The session, account and manager may each be null, so the steps that need them are
// guarded one by one, and sound and flash can still run when there is no wallet to credit.
bool PlayerController::HandlePickup(PickupObject& pickup) {
    PlaySession* session = Session();
    UserAccount* account = session ? session->Account : nullptr;
    Feedback& view = Feedback::Of(GMgr);
    auto play = [&](const SoundGroup& sound) {
        if (!sound.clips.empty()) view.Play(&sound, GroundPosition(), 1);
    };
    const glm::vec3 at = TargetingCenter;

    if (auto* powerupPickup = dynamic_cast<PowerupPickup*>(&pickup)) {
        if (!powerupPickup->powerup) return true;
        // The old powerup has to be dropped here, because HandlePowerupPickup kills it and puts
        // the new one in its place. One with no uses left is not dropped. The droppedBySwap mark
        // matters when the dropped powerup is picked up again: it keeps the count boost from being
        // added a second time.
        if (CurrentPowerup && CurrentPowerup->UsesRemaining() > 0 && GMgr && GMgr->PowerupPool)
            if (auto asset = PowerupIndex::Instance().GetPowerup(CurrentPowerup->UniqueTag()))
                if (auto dropped = GMgr->PowerupPool->SpawnPowerup(GroundPosition(), asset,
                                                                   CurrentPowerup->UsesRemaining()))
                    dropped->droppedBySwap = true;
        HasPickedUpPowerup = true;
        // An amount of at least 1 wins over the powerup's own maximum. With amount 0, maxUses 3
        // and a boost of 1 the player gets 4 uses; with amount 2 and the swap mark set it gets
        // exactly 2.
        int32_t uses = pickup.amount >= 1 ? pickup.amount : powerupPickup->powerup->maxUses;
        // A powerup that a swap dropped gives back exactly the uses it had: the boost counted once.
        if (!powerupPickup->droppedBySwap && CurrentStats) uses += CurrentStats->powerupCountBoost;
        HandlePowerupPickup(powerupPickup->powerup, "zombie", uses);
        if (GMgr) {
            if (auto effects = GMgr->GetGameComponent<EffectsContainer>())
                effects->SpawnAt("PowerUpCollect_FX", GetNode(), glm::vec3(0), false);
            // The icon flies from where the pickup was to the powerup button.
            if (GMgr->MainCamera)
                view.FlyPowerupHome(*powerupPickup->powerup,
                                    GMgr->MainCamera->WorldToScreenPoint(pickup.Owner().WorldPosition()));
        }
        play(powerupPickupSound);
        return true;
    }

    switch (pickup.valueType) {
        case PickupType::Dukats: {
            view.ShowPopup(PopupKind::Dukats, at, pickup.amount);
            // The run's multiplier applies to both the wallet and the run's tally, so the two stay
            // equal: 5 dukats at a multiplier of 2 add 10 to each. Without a session the
            // multiplier counts as 1.
            const int32_t credited = pickup.amount * (session ? session->dropMultiplier : 1);
            if (account && account->Wallet)
                account->Wallet->AddAmount(MoneyAmount::For(credited, CurrencyID::Dukat));
            if (session) session->AddPickupDukats(credited);
            play(coinPickupSound);
            FlashColor({1, 1, 0.5f, 0.5f}, FlashTime);
            return true;
        }
        case PickupType::Health:
            view.ShowPopup(PopupKind::Heal, at, pickup.amount);
            Heal(pickup.amount, true, true);
            play(healthPickupSound);
            FlashColor({1, 0.5f, 0.75f, 0.75f}, 0.5f);
            return true;
        // Gems are credited as they are; the drop multiplier used for dukats does not touch them.
        case PickupType::Gems:
            view.ShowPopup(PopupKind::Gems, at, pickup.amount);
            if (account && account->Wallet)
                account->Wallet->AddAmount(MoneyAmount::For(pickup.amount, CurrencyID::Gem));
            if (session) session->AddPickupGems(pickup.amount);
            play(gemPickupSound);
            FlashColor({1, 0.5f, 1, 0.5f}, FlashTime);
            return true;
        case PickupType::Item: {
            auto* itemPickup = dynamic_cast<ItemPickup*>(&pickup);
            if (!itemPickup || !itemPickup->item || !account || !account->ItemInventory) return false;
            // The room is read before AddItem, since adding changes what the inventory can still
            // take. With no room the method leaves here, before any sound, counter or stage note.
            const int32_t room = account->ItemInventory->GetMaxPickupCount(*itemPickup->item);
            if (room <= 0) return false;
            account->ItemInventory->AddItem(*itemPickup->item, pickup.amount);
            account->ItemInventory->EquipItem(*itemPickup->item, true, pickup.amount);
            if (session) NoteStagePickup(*session, StagePickup::Item, itemPickup->item->id, pickup.amount);
            play(itemPickupSound);
            FlashColor({1, 1, 1, 0.5f}, FlashTime);
            if (GMgr) view.BeltPickup();
            // The lifetime counter's key is the session's prefix joined with the item's id, and it
            // rises by the amount rather than by one per pickup. Cards use the same prefix with
            // their uniqueTag.
            if (session && account)
                account->Counters().IncrementIntCounter(session->CounterItemPickup + itemPickup->item->id,
                                                        pickup.amount);
            return room >= pickup.amount;
        }
        case PickupType::MetaChest:
            if (pickup.chest) {
                view.ShowChest(at, pickup.chest->Type);
                if (account) {
                    // The chest is stored as JSON, and the stage note is given that same stored
                    // entry through back(). Nothing may be pushed onto ChestInbox between the two
                    // lines, or the note would describe another chest.
                    account->ChestInbox.push_back(pickup.chest->ToJson());
                    if (session) NoteStageChest(*session, account->ChestInbox.back());
                }
            }
            if (session) session->IncrementChestPickup();
            play(giftPickupSound);
            FlashColor({1, 0.8f, 0.2f, 0.5f}, FlashTime);
            return true;
        case PickupType::QuestItem:
            if (auto* quest = dynamic_cast<QuestItemPickup*>(&pickup))
                AddQuestItem(quest->qitem, pickup.amount);
            play(itemPickupSound);
            FlashColor({1, 1, 1, 0.5f}, FlashTime);
            return true;
        // This currency goes to the wallet only; unlike dukats and gems it is not added to a tally
        // of the run.
        case PickupType::ZBD:
            view.ShowPopup(PopupKind::ZBD, at, pickup.amount);
            if (account && account->Wallet)
                account->Wallet->AddAmount(MoneyAmount::For(pickup.amount, Currency::ZBD()), "ZBD Drops");
            play(coinPickupSound);
            FlashColor({1, 1, 0.5f, 0.5f}, FlashTime);
            return true;
        case PickupType::GiftBox:
            // Each gift in the box is judged on its own, so one that finds no room shows its
            // message and the rest are still tried. The box returns true whatever the outcome.
            for (const GiftItem& gift : pickup.gifts) {
                const GiftItem::ClaimStatus status =
                    account ? gift.CheckWith(*account) : GiftItem::ClaimStatus::Error;
                // OK can only come from CheckWith, because a missing account gives Error. That is
                // why the account is used here without another null test.
                if (status == GiftItem::ClaimStatus::OK) {
                    account->GiftInventory.push_back(gift.ToJson());
                    view.ShowPopup(PopupKind::GiftBox, at, 0);
                    play(giftPickupSound);
                    FlashColor({1, 0.8f, 0.2f, 0.5f}, FlashTime);
                    // The first box ever pauses the game for a tip on where its gifts went.
                    view.ShowFirstGiftBoxTip();
                    if (session)
                        AnalyticsManager::EV_PlayerPickup(
                            Manager().Get(), *session, "gift",
                            std::string(boost::describe::enum_to_string(gift.GiftType, "")) + ": " +
                                gift.TagData);
                } else {
                    view.ShowPopup(
                        PopupKind::ErrorMessage, at,
                        LocMan::Get(status == GiftItem::ClaimStatus::NoRoom ? "POPUP_ERR_NO_ROOM"
                                                                            : "POPUP_ERR_CANT_PICK_UP"));
                }
            }
            return true;
        case PickupType::Card:
            if (!pickup.equipment) return false;
            // The stage note is tied to the cards being added and is skipped without an equipment
            // inventory. The lifetime counter further down needs only a session and an account.
            if (account && account->EquipmentInventory) {
                account->EquipmentInventory->AddEquipmentCards(*pickup.equipment, pickup.amount, true);
                if (session)
                    NoteStagePickup(*session, StagePickup::Card, pickup.equipment->uniqueTag, pickup.amount);
            }
            play(itemPickupSound);
            view.ShowCard(at, *pickup.equipment, pickup.amount);
            FlashColor({1, 1, 1, 0.5f}, FlashTime);
            if (session)
                AnalyticsManager::EV_PlayerPickup(Manager().Get(), *session, "equipment_card",
                                                  pickup.equipment->uniqueTag);
            if (session && account)
                account->Counters().IncrementIntCounter(
                    session->CounterItemPickup + pickup.equipment->uniqueTag, pickup.amount);
            return true;
        case PickupType::Crops: {
            // The farm's crops are corn until the farm grows other kinds.
            const Currency& crop = Currency::CropsCorn();
            view.ShowPopup(PopupKind::Crops, at, pickup.amount);
            if (account && account->Wallet) account->Wallet->AddAmount(crop, pickup.amount, "Farming");
            play(itemPickupSound);
            // Crops are the one case here that saves the account at once, after both the wallet
            // and the farmed counter have been updated, so the save holds the two together.
            if (account) {
                account->Counters().IncrementIntCounter("wallet." + crop.Key + ".farmed", pickup.amount);
                Account::SaveMyAccount();
            }
            return true;
        }
        case PickupType::CharacterShard: {
            auto* shard = dynamic_cast<ShardPickup*>(&pickup);
            if (!shard || !shard->character) return false;
            // The order of this chain matters: the shards are added even without a session, and
            // the stage note is written only when AddCharacterShards reports success. Sound,
            // analytics and flash follow either way.
            if (account && account->CharacterInventory &&
                account->CharacterInventory->AddCharacterShards(shard->character->uniqueTag, pickup.amount,
                                                                true) &&
                session)
                NoteStagePickup(*session, StagePickup::Shard, shard->character->uniqueTag, pickup.amount);
            play(giftPickupSound);
            if (session)
                AnalyticsManager::EV_PlayerPickup(Manager().Get(), *session, "character_shard",
                                                  shard->character->uniqueTag);
            FlashColor({1, 1, 1, 0.5f}, FlashTime);
            return true;
        }
        // A type with no case above is refused without any effect.
        default:
            return false;
    }
}

}  // namespace game
