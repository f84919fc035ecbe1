// A run's stages: their start, announcement, end and failure, and the counters that they keep.
#include "flow/feedback/run_screens.h"
#include "flow/session/play_session.h"

#include "account/account.h"
#include "account/inventories/character_inventory.h"
#include "account/inventories/equipment_inventory.h"
#include "account/inventories/item_inventory.h"
#include "account/progress/counters.h"
#include "account/progress/world_progress.h"
#include "account/storage/saved_game.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "core/util.h"
#include "effects/powerups/powerup.h"
#include "enemies/boss_controller.h"
#include "enemies/session_designer.h"
#include "engine/base/log.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/manager/game_manager.h"
#include "flow/session/resumed_run.h"
#include "flow/session/session_tracker.h"
#include "flow/startup/lifecycle.h"
#include "levelgen/room_generator.h"
#include "player/player_controller.h"
#include "player/weapons/weapon_controller.h"
#include "services/analytics.h"

#include <algorithm>
#include <cctype>
#include <optional>

namespace game {

namespace {

/// The stored settings' key of what the stage being played has paid beside its pickups.
constexpr const char* kStageRewardsKey = "session.stageRewards";

/// The stored settings' key of the chests the stage being played has put into the inbox.
constexpr const char* kStageChestsKey = "session.stageChests";

/// The stored settings' key of the belt items, equipment cards and character shards the stage
/// being played has put into the account.
constexpr const char* kStagePickupsKey = "session.stagePickups";

/// The name each kind of pickup is counted under in the stage's record of its pickups.
const char* PickupKindName(StagePickup kind) {
    // NoteStagePickup writes under these names and TakeBackPickups looks them up again. They are
    // part of the stored record, so renaming one would leave the pickups of a record already
    // stored uncounted.
    switch (kind) {
        case StagePickup::Item:
            return "items";
        case StagePickup::Card:
            return "cards";
        case StagePickup::Shard:
            return "shards";
    }
    // Reached just for a value outside the enumeration, such as one made by a cast, so that the
    // function still returns a usable name.
    return "items";
}

/// The record kept under `key` when it belongs to the stage that `run` is playing.
std::optional<Json> StageRecord(const char* key, const PlaySession& run) {
    // Session, stage and world must all match, so a record left by another run or another stage
    // counts as no record. Callers can therefore start afresh from nullopt without clearing old
    // records first. A member that is absent or of the wrong type also fails the match.
    auto record = UserData::GetJSON(key);
    if (!record || !record->is_object()) return std::nullopt;
    const auto session = record->find("sessionID");
    const auto stage = record->find("stage");
    const auto world = record->find("world");
    if (session == record->end() || !session->is_number_integer() || session->get<int>() != run.SessionID ||
        stage == record->end() || !stage->is_number_integer() || stage->get<int>() != run.Stage ||
        world == record->end() || *world != run.WorldTag)
        return std::nullopt;
    return record;
}

int RecordNumber(const std::optional<Json>& record, const char* name) {
    // No record, no such member and a non-integer value all count as 0, which lets callers add the
    // results without checking each case.
    if (!record) return 0;
    const auto found = record->find(name);
    return found != record->end() && found->is_number_integer() ? found->get<int>() : 0;
}

// Used to build counter names. The lambda takes unsigned char because std::tolower is undefined
// for negative values, which a plain char may hold.
std::string Lower(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
    return text;
}

}  // namespace

// Raises the stage's and the world's totals before the record is written, since NoteStageLoot
// stores the totals as they stand. The wallet is not changed here.
void PlaySession::AddPickupGems(int gems) {
    StageGems += gems;
    WorldGems += gems;
    NoteStageLoot();
}

void PlaySession::AddPickupDukats(int dukats) {
    StageDukats += dukats;
    WorldDukats += dukats;
    NoteStageLoot();
}

// Kept in the stored settings beside the account, whose wallet holds the loot: whatever save
// writes the one writes the other, so a quit at any moment finds them agreeing.
void PlaySession::NoteStageLoot() const {
    // Loot is noted for real stages alone. The record is replaced as a whole with the running
    // totals, so writing it twice does no harm, whereas NoteStageReward adds to what it finds.
    if (IsHomeBase() || !UserData::HasProvider()) return;
    UserData::SetJSON(kStageLootKey, Json{{"sessionID", SessionID},
                                          {"world", WorldTag},
                                          {"stage", Stage},
                                          {"dukats", StageDukats},
                                          {"gems", StageGems}});
}

// Adds to the sum already noted for this stage; a record of another stage counts as 0 and is
// overwritten. Negative amounts are ignored one by one: with 50 dukats and 0 gems held, a call
// with 30 and -5 stores 80 and 0.
void NoteStageReward(const PlaySession& run, int dukats, int gems) {
    if (run.IsHomeBase() || !UserData::HasProvider() || (dukats <= 0 && gems <= 0)) return;
    const auto held = StageRecord(kStageRewardsKey, run);
    UserData::SetJSON(kStageRewardsKey, Json{{"sessionID", run.SessionID},
                                             {"world", run.WorldTag},
                                             {"stage", run.Stage},
                                             {"dukats", RecordNumber(held, "dukats") + std::max(0, dukats)},
                                             {"gems", RecordNumber(held, "gems") + std::max(0, gems)}});
}

// Keeps a copy of the whole chest, because TakeBackLootOfReplayedStage finds it in the inbox by
// comparing complete values. The chest passed here must therefore equal the one put into the
// inbox.
void NoteStageChest(const PlaySession& run, const Json& chest) {
    if (run.IsHomeBase() || !UserData::HasProvider()) return;
    const auto held = StageRecord(kStageChestsKey, run);
    Json chests = Json::array();
    if (held && held->contains("chests") && (*held)["chests"].is_array()) chests = (*held)["chests"];
    // Equal chests are appended separately, so two alike are later taken back as two.
    chests.push_back(chest);
    UserData::SetJSON(kStageChestsKey, Json{{"sessionID", run.SessionID},
                                            {"world", run.WorldTag},
                                            {"stage", run.Stage},
                                            {"chests", std::move(chests)}});
}

// Counts pickups per kind and tag in one record. With 2 cards of a tag noted, a call with 3 more
// stores 5 and leaves the other kinds and tags untouched.
void NoteStagePickup(const PlaySession& run, StagePickup kind, const std::string& tag, int amount) {
    if (run.IsHomeBase() || !UserData::HasProvider() || amount <= 0) return;
    Json record =
        StageRecord(kStagePickupsKey, run)
            .value_or(Json{{"sessionID", run.SessionID}, {"world", run.WorldTag}, {"stage", run.Stage}});
    // operator[] adds a null member when this kind has not been counted yet; the next line turns
    // that, or any other non-object, into an empty object so that it can be indexed by tag.
    Json& counted = record[PickupKindName(kind)];
    if (!counted.is_object()) counted = Json::object();
    const int held = counted.contains(tag) && counted[tag].is_number_integer() ? counted[tag].get<int>() : 0;
    counted[tag] = held + amount;
    UserData::SetJSON(kStagePickupsKey, record);
}

namespace {

/// Takes the stage's belt items, equipment cards and character shards back out of the account,
/// as many of each as it still holds: what was used or spent since stays so.
void TakeBackPickups(UserAccount& account, const Json& record) {
    // Visits the noted tags of one kind and hands on the positive integer amounts, so the three
    // callbacks below need not check the record's shape.
    auto each = [&](StagePickup kind, auto&& takeBack) {
        const auto found = record.find(PickupKindName(kind));
        if (found == record.end() || !found->is_object()) return;
        for (const auto& [tag, amount] : found->items())
            if (amount.is_number_integer() && amount.get<int>() > 0) takeBack(tag, amount.get<int>());
    };
    each(StagePickup::Item, [&](const std::string& id, int amount) {
        auto& inventory = account.ItemInventory;
        // An item that the data no longer knows is skipped, and the remaining tags are still
        // handled.
        const auto item = DataManager::Instance().Items().GetItem(id, false);
        if (!inventory || !item) return;
        // Limited to what the inventory reports. With 5 noted, an ItemAmount of 3 and 2 on the
        // belt, taken is 3: 2 are unequipped and then 3 are removed.
        const int taken = std::min(amount, inventory->ItemAmount(*item));
        if (taken <= 0) return;
        // The belt is where the pickup went: it empties first.
        inventory->UnequipItem(*item, std::min(taken, inventory->EquipedItemAmount(*item)));
        inventory->RemoveItem(*item, taken);
    });
    each(StagePickup::Card, [&](const std::string& tag, int amount) {
        const auto equipment = DataManager::Instance().Equipment().Get(tag);
        if (!account.EquipmentInventory || !equipment) return;
        // What was spent cannot be taken back: with 4 cards noted and 1 left, 1 is removed.
        const int taken = std::min(amount, account.EquipmentInventory->GetEquipmentCards(tag));
        if (taken > 0) account.EquipmentInventory->RemoveEquipmentCards(*equipment, taken);
    });
    each(StagePickup::Shard, [&](const std::string& tag, int amount) {
        const auto character = DataManager::Instance().Characters().Get(tag);
        if (!account.CharacterInventory || !character) return;
        // A character without a shard count yields no value, which is taken as 0 and so removes
        // nothing.
        const int taken = std::min(amount, account.CharacterInventory->GetCharacterShards(tag).value_or(0));
        if (taken > 0) account.CharacterInventory->RemoveCharacterShards(*character, taken);
    });
}

}  // namespace

void PlaySession::TakeBackLootOfReplayedStage() {
    // Undoes what an earlier attempt at the current stage paid, using the records kept by the Note
    // functions. Stage, SessionID and WorldTag must already be those of the replayed stage, or no
    // record matches. It has to run before StartStage, which overwrites the loot record with zeros
    // and clears the other three.
    if (!UserData::HasProvider() || !Account || !Account->Wallet) return;
    if (const auto held = StageRecord(kStagePickupsKey, *this)) {
        TakeBackPickups(*Account, *held);
        engine::LogInfo("The replayed stage {} takes back the items, cards and shards it paid before",
                        Stage + 1);
    }
    // Cleared whether or not it matched, so that a second call cannot take the same pickups back
    // again.
    UserData::ClearKey(kStagePickupsKey);
    // A chest of the stage leaves the inbox again, unless it has been opened since.
    if (const auto held = StageRecord(kStageChestsKey, *this);
        held && held->contains("chests") && (*held)["chests"].is_array() && Account->ChestInbox.is_array()) {
        int taken = 0;
        for (const Json& chest : (*held)["chests"]) {
            auto& inbox = Account->ChestInbox;
            // One noted chest removes at most one equal inbox entry. If three equal chests were
            // noted and two remain, two are erased and the third search finds nothing.
            const auto found = std::find(inbox.begin(), inbox.end(), chest);
            if (found == inbox.end()) continue;
            inbox.erase(found);
            ++taken;
        }
        engine::LogInfo("The replayed stage {} takes back the {} chests it paid before", Stage + 1, taken);
    }
    UserData::ClearKey(kStageChestsKey);
    // Both records are read before the keys are cleared, since their amounts are needed below.
    // Loot is what was picked up and rewards are what the stage paid besides.
    const auto loot = StageRecord(kStageLootKey, *this);
    const auto rewards = StageRecord(kStageRewardsKey, *this);
    UserData::ClearKey(kStageRewardsKey);
    if (!loot && !rewards) return;
    // What was spent since stays spent: the wallet never goes below nothing.
    Wallet& wallet = *Account->Wallet;
    // Both sources are added first and the sum is then limited by the wallet: 40 from loot and 30
    // from rewards against a balance of 50 takes 50.
    const int dukats =
        std::min(RecordNumber(loot, "dukats") + RecordNumber(rewards, "dukats"), wallet[Currency::Dukat()]);
    const int gems =
        std::min(RecordNumber(loot, "gems") + RecordNumber(rewards, "gems"), wallet[Currency::Gem()]);
    if (dukats > 0) wallet.RemoveAmount(Currency::Dukat(), dukats, "replayed_stage");
    if (gems > 0) wallet.RemoveAmount(Currency::Gem(), gems, "replayed_stage");
    engine::LogInfo("The replayed stage {} takes back the {} dukats and {} gems it paid before", Stage + 1,
                    dukats, gems);
    // With the loot record gone too, calling this again takes nothing more from the wallet.
    UserData::ClearKey(kStageLootKey);
}

// Saves the run, resets what is counted per stage, and then announces the stage. The run is saved
// before the resets, so the save holds the state in which the stage was entered. The account is
// saved again at the end, once the stage's records have been reset. A null player is accepted.
void PlaySession::StartStage(GameManager& gmgr, PlayerController* player) {
    auto tracker = SessionTracker::Current();
    if (tracker && !IsHomeBase()) {
        SavedGame::SaveRun(*this, tracker.get(), SavedGame::DefaultKey);
        engine::LogInfo("Session auto-saved.");
    }
    Account::SaveMyAccount();
    // These trackers belong to the previous stage, whose FinishStage has reported on them.
    shopTrackers.clear();
    int progress = WorldProgressAt(Difficulty.ID);
    HasWatchedRewardedAd = IsStageFinished = false;
    WarpRankGemReward = StageDukats = StageGems = StageChestsColected = StageItemsUsed = StageBossesKilled =
        0;
    StageKills = 0;
    // Here -1 means that the event has not happened in this stage; 0 would read as a time at the
    // very start. IncrementChestPickup, StageBossGenerated and BossKilled put the stage time in.
    LastStageChestCollected = StageBossArrivalTime = LastStageBossKilledTime = -1;
    // Must follow the zeroing of StageDukats and StageGems: it replaces the previous stage's
    // record with an empty one for this stage.
    NoteStageLoot();
    if (UserData::HasProvider()) {
        // NoteStageReward, NoteStageChest and NoteStagePickup add to a record that matches the
        // stage, so a restarted stage would otherwise go on counting from its earlier attempt.
        UserData::ClearKey(kStageRewardsKey);
        UserData::ClearKey(kStageChestsKey);
        UserData::ClearKey(kStagePickupsKey);
    }
    // Assigns an empty map instead of clearing, since the optional may hold none and DamageDealt
    // counts nothing without it.
    stageWeaponsDealtDamage = std::map<std::string, int>{};
    stageProjectilesFired.clear();
    stageProjectilesHit.clear();
    stagePowerupsUsed.clear();
    zombieDamageDealt.clear();
    IsRerun = Stage < progress;
    // Set before the analytics and AnnounceStage, which both go through GMgr.
    GMgr = &gmgr;
    if (player) player->ReadStats(true, false);
    // A run marked by TriggerCheats does not raise the account's highest stage. The settings are
    // saved right away, but just when the value has grown.
    if (!IsCheating && Stage > UserData::GetInt("account.maxStage", 0)) {
        UserData::SetInt("account.maxStage", Stage);
        UserData::Save();
    }
    AnalyticsManager::EV_StageStart(GMgr.Get(), *this);
    AnnounceStage();
    UpdateCounterPrefixes();
    // The stage's planned enrichers get their start of the stage.
    if (auto generator = gmgr.Generator(); Designer && generator && !IsHomeBase()) {
        // The hook takes a reference, so a stage without designer data passes an empty object.
        const Json* data = StageDesignerData();
        Designer->StageStartHook(*generator, *this, data ? *data : Json::object());
    }
    Account::SaveMyAccount();
}

// Picks one of several announcements, tested from the most special case to the plainest: warp,
// experimental warp checkpoint, boss stage, last stage, first stage, and then the rest.
void PlaySession::AnnounceStage() const {
    if (IsHomeBase() || !World) return;
    RunScreens& screens = RunScreens::Of(GMgr);
    auto upper = [](std::string text) {
        std::transform(text.begin(), text.end(), text.begin(),
                       [](unsigned char c) { return std::toupper(c); });
        return text;
    };
    int stageCount = StageCount();
    // A stage script may name its stage; that name replaces the numbered title.
    auto generator = GMgr ? GMgr->Generator() : engine::Ref<RoomGenerator>();
    const std::string custom = generator ? generator->CustomStageTitle() : std::string();
    // The numbered title is upper-cased, while a script's own title is shown as written.
    std::string title =
        custom.empty() ? upper(LocMan::Format("STAGE_NUMBER_ANNOUNCE", Stage + 1, stageCount)) : custom;
    std::string worldName = World->UIName();
    std::string setting = worldName + " (" + Difficulty.LocName() + ")";
    if (IsWarp) {
        // Stage counts from zero and ranks from one. With five stages to a rank, stage 7 is rank 7
        // / 5 + 1 = 2 and stage 7 % 5 + 1 = 3 within it. The 4 and the 5s in this branch are
        // written out, so they have to change together with WarpRankStages.
        int rank = Stage / WarpRankStages + 1;
        if (Stage % WarpRankStages == 0)
            screens.AnnounceStage(LocMan::Format("WARP_RANK_ANNOUNCE_EXC", rank),
                                  LocMan::Format("WARP_STAGE_ANNOUNCE", 1, 5),
                                  LocMan::Get("STAGE_ANNOUNCE_GET_STARTED"), 2);
        else if (Stage % WarpRankStages == 4)
            screens.AnnounceStage(upper(LocMan::Format("WARP_STAGE_ANNOUNCE", 5, 5)),
                                  LocMan::Format("WARP_RANK_ANNOUNCE", rank),
                                  LocMan::Get("STAGE_ANNOUNCE_ALMOST_THERE"), 2);
        else
            screens.AnnounceStage(upper(LocMan::Format("WARP_STAGE_ANNOUNCE", Stage % WarpRankStages + 1, 5)),
                                  LocMan::Format("WARP_RANK_ANNOUNCE", rank),
                                  LocMan::Get("STAGE_ANNOUNCE_GO"), 2);
        return;
    }
    if (IsWarpExperimental) {
        // StageID counts from one, hence Stage + 1. Just the first entry for the stage is looked
        // at; if it is not marked as a checkpoint, the ordinary announcements below apply.
        for (const auto& checkpoint : World->WarpCheckpoints)
            if (checkpoint.StageID == Stage + 1) {
                if (checkpoint.Checkpoint) {
                    screens.AnnounceStage(title, setting, upper(LocMan::Get("STAGE_ANNOUNCE_CHECKPOINT")),
                                          0.5f);
                    return;
                }
                break;
            }
    }
    const std::string finalTitle = custom.empty() ? LocMan::Get("STAGE_ANNOUNCE_FINAL") : custom;
    // The order decides where cases overlap: a last stage with an end boss gets the boss line, and
    // in a world of a single stage that stage is announced as final, not as the first.
    if (IsEndBossStage())
        screens.AnnounceStage(finalTitle, worldName, LocMan::Get("STAGE_ANNOUNCE_BOSS"), 0.5f);
    else if (Stage + 1 == stageCount)
        screens.AnnounceStage(finalTitle, worldName, LocMan::Get("STAGE_ANNOUNCE_ALMOST_THERE"), 0.5f);
    else if (Stage == 0)
        screens.AnnounceStage(title, setting, LocMan::Get("STAGE_ANNOUNCE_GET_STARTED"), 2);
    else
        screens.AnnounceStage(title, setting, LocMan::Get("STAGE_ANNOUNCE_GO"), 0.5f);
}

// Settles a won stage: it adds up the times, reports, remembers what the player carries, and
// records progress and rewards. The flag is shared with FailStage, so a stage ends once, by
// whichever comes first, until StartStage or IncrementStage resets it.
void PlaySession::FinishStage() {
    if (IsStageFinished) return;
    IsStageFinished = true;
    CheckpointStart = HealOnStart = StageForcedCheckpoint = false;
    // Read before ClearTimer is called further down. Without a game manager the stage adds no
    // time.
    TotalWorldTime += GMgr ? GMgr->StageTime() : 0;
    RealTotalWorldTime += GMgr ? GMgr->RealPlayTime() : 0;
    for (auto& weapon : sessionWeapons)
        weapon.StageEndReload();
    // Reporting must not cost the player the stage: a standard exception is logged and the
    // progress below is still recorded.
    try {
        AnalyticsManager::EV_StageComplete(GMgr.Get(), *this, true);
        if (!StageBosses.empty()) AnalyticsManager::EV_BossLevelReport(GMgr.Get(), *this);
        for (const auto& shop : shopTrackers) {
            if (!shop) continue;
            if (shop->PurchasedViaAd) HasWatchedRewardedAd = true;
            if (shop->Visited < 0)
                AnalyticsManager::EV_Kiosk(GMgr.Get(), *this, shop->Type, shop->PurchasedItems, shop->Items,
                                           shop->PurchasedViaAd, shop->PurchasedViaGems,
                                           shop->ConvertedGemsToDukats, shop->Visited, false);
        }
    } catch (const std::exception& error) {
        engine::LogError("Analytics error : {}", error.what());
    }
    if (GMgr) GMgr->ClearTimer();
    // Stored as "stageEndHealth", which is how the player's health at the end of the stage gets
    // into the next save.
    if (PlayerController* player = Player()) RememberedHealth = player->Health;
    // Grants a pick on stages 8, 18, 28 and so on: (8 + 2) % 10 is 0. As Stage counts from zero,
    // those are announced as 9, 19 and 29.
    if ((Stage + 2) % 10 == 0) PowerupAdPicks += 1;
    if (PlayerController* player = Player()) {
        if (auto held = player->Weapon()) {
            // The weapon in hand is copied into the run's list, and its tag and level are
            // remembered. The world completion counters below use this tag, so they have to come
            // later.
            UpdatePickedWeapon(SessionWeapon::Of(*held));
            SelectedWeaponTag = held->UniqueTag();
            SelectedWeaponLevel = held->Level;
        }
        LeftoverSoftCurrencyDebt = player->SoftCurrencyDebt();
        // A powerup without uses left is not carried on; an empty tag and 0 uses then replace
        // whatever an earlier stage had left here.
        const bool carries = player->CurrentPowerup && player->CurrentPowerup->UsesRemaining() > 0;
        RememberedPowerupTag = carries ? player->CurrentPowerup->UniqueTag() : std::string();
        RememberedPowerupUses = carries ? player->CurrentPowerup->UsesRemaining() : 0;
    }
    if (auto tracker = SessionTracker::Current()) tracker->NotifyStageCompleted(Stage);
    // The ID indexes the account's progress list, so a difficulty beyond its end records nothing.
    if (Account && Difficulty.ID < static_cast<int>(Account->WorldProgress.size())) {
        WorldProgress& progress = *Account->WorldProgress[static_cast<std::size_t>(Difficulty.ID)];
        int recorded = progress.GetProgress(WorldTag);
        if (!IsWarp) {
            // Progress does not go down: with 7 recorded, finishing stage 3 again would give 4 and
            // is skipped.
            if (recorded < Stage + 1) progress.UpdateWorldProgress(WorldTag, Stage + 1, true, false);
        } else if (Stage % WarpRankStages == WarpRankStages - 1 && Stage / WarpRankStages >= recorded) {
            engine::LogInfo("Best rank so far: {}", Stage / WarpRankStages + 1);
            // In warp mode the progress counts ranks, not stages. With five stages to a rank,
            // stage 9 is the last of its rank and 9 / 5 = 1; if 1 is recorded, 2 is stored and the
            // gems are paid. A second finish finds 1 >= 2 false, so a rank pays once.
            progress.UpdateWorldProgress(WorldTag, Stage / WarpRankStages + 1, true, false);
            // The first factor grows by 20 with each rank: 100 for the first, 120 for the second,
            // 140 for the third.
            WarpRankGemReward = Util::CeilPercent(100 + 20 * (Stage / WarpRankStages), Difficulty.Gem);
            Account->Wallet->AddAmount(
                Currency::Gem(), WarpRankGemReward,
                "warp_D" + std::to_string(Difficulty.ID) + "_S" + std::to_string(Stage));
            AnalyticsManager::CUR_EarnCurrency(Currency::Gem(), WarpRankGemReward, FlowPoint::Gameplay,
                                               "WARP_GEM_REWARD");
            engine::LogInfo("Rank reward: {}", WarpRankGemReward);
        }
    }
    if (Stage + 1 == StageCount() && Account) {
        std::string d = Lower(Difficulty.Name);
        static constexpr void (*WorldCompletions[])() = {
            AnalyticsManager::EV_FirstWorldCompleted, AnalyticsManager::EV_SecondWorldCompleted,
            AnalyticsManager::EV_ThirdWorldCompleted, AnalyticsManager::EV_FourthWorldCompleted,
            AnalyticsManager::EV_FifthWorldCompleted, AnalyticsManager::EV_SixthWorldCompleted};
        // The bounds match the six entries of the table above and must grow with it.
        if (WorldID >= 0 && WorldID <= 5) WorldCompletions[WorldID]();
        // RealTotalWorldTime already includes this stage, as it was added near the top.
        Account->Counters().PutNewTime("worldTime." + d + "." + WorldTag + "." + SelectedWeaponTag,
                                       RealTotalWorldTime);
        Account->Counters().IncrementIntCounter("worldCompletion.difficulty." + d + "." + WorldTag, 1);
        Account->Counters().IncrementIntCounter(
            "worldCompletion.weapon." + SelectedWeaponTag + "." + WorldTag, 1);
        Account->Counters().IncrementIntCounter("worldCompletion.general." + WorldTag, 1);
    }
    // Cleared last, because the boss report above depends on the list.
    StageBosses.clear();
}

// Ends a lost stage. Unlike FinishStage it records no progress and leaves the remembered health,
// weapon and powerup as they were, but the time played still counts.
void PlaySession::FailStage() {
    if (IsStageFinished) return;
    IsStageFinished = true;
    CheckpointStart = false;
    TotalWorldTime += GMgr ? GMgr->StageTime() : 0;
    RealTotalWorldTime += GMgr ? GMgr->RealPlayTime() : 0;
    try {
        AnalyticsManager::EV_StageComplete(GMgr.Get(), *this, false);
        AnalyticsManager::EV_GameSessionEnd(*this, SessionTracker::Current().get());
    } catch (const std::exception& error) {
        engine::LogError("Analytics error : {}", error.what());
    }
    if (GMgr) GMgr->ClearTimer();
    if (auto tracker = SessionTracker::Current()) {
        // The tracker hears of the death before it is told that the session is done.
        tracker->NotifyPlayerDied();
        tracker->NotifyDone();
    }
}

// Moves on after a finished stage and does nothing while one is still being played. What depends
// on the stage number is renewed after the increase: the rerun flag, the warp difficulty and, if
// the lists exist, the eligible perks.
void PlaySession::IncrementStage() {
    if (!IsStageFinished) return;
    Stage += 1;
    IsRerun = Stage < WorldProgressAt(Difficulty.ID);
    AdjustWarpDifficulty();
    if (perkListsBuilt) UpdateEligiblePerks();
    // Lets the next stage be finished or failed, and makes a second call in a row do nothing.
    IsStageFinished = false;
}

void PlaySession::AdjustWarpDifficulty() {
    // Starts from originalDifficulty each time, so repeated calls do not pile up. Up to stage 19
    // the argument is 0; stage 25 gives 6.
    Difficulty = IsWarp ? originalDifficulty.Emwarpen(std::max(0, Stage - 19)) : originalDifficulty.Clone();
}

// Has to run again whenever the difficulty or the world changes, since the prefixes are plain
// copies. The trailing dot lets a name be appended directly: a difficulty named "Hard" in a world
// tagged "w1" gives "kills.hard.w1.". The difficulty is lower-cased and the world's tag is not.
void PlaySession::UpdateCounterPrefixes() {
    std::string d = Lower(Difficulty.Name);
    std::string w = WorldTag;
    CounterKillPrefix = "kills." + d + "." + w + ".";
    CounterItemUse = "itemUse." + d + "." + w + ".";
    CounterItemPickup = "itemPickup." + d + "." + w + ".";
    CounterActions = "actions." + d + "." + w + ".";
    CounterSpecialPrefix = "specials." + d + "." + w + ".";
}

// Difficulty 2, world 0 and stage 14 give "D2_W0_S14"; a powerup percentage of 150 makes it
// "D2_W0_S14_PP", while exactly 100 adds nothing.
std::string PlaySession::Signature() const {
    std::string signature =
        "D" + std::to_string(Difficulty.ID) + "_W" + std::to_string(WorldID) + "_S" + std::to_string(Stage);
    if (PowerupPercentage > 100) signature += "_PP";
    return signature;
}

MetaChest PlaySession::GenerateStageChest(MetaChest::ChestType rarity) const {
    MetaChest chest;
    chest.Type = rarity;
    chest.Defered = true;
    // The tag follows from the run's state alone, so chests made in the same stage share it.
    chest.SpecialTag = "STAGE_" + Signature();
    // Without an account there is no progress to capture, and the chest keeps its default
    // snapshot.
    if (Account)
        chest.Progression =
            ProgressionSnapshot::CreateFor(*Account, World ? World->Tag : "", Difficulty.ID, Stage);
    return chest;
}

void PlaySession::IncrementChestPickup() {
    StageChestsColected++;
    ChestsCollected++;
    // Replaces the -1 set by StartStage; with several chests the latest time stays.
    LastStageChestCollected = StageTime();
}

void PlaySession::IncrementPowerupsUsed(const std::string& powerupTag) {
    PowerupChargesUsed++;
    // The first use of a tag creates its entry at 0 before the addition.
    stagePowerupsUsed[powerupTag] += 1;
}

void PlaySession::DamageDealt(int damage, const std::string& weaponTag) {
    // Counts in both maps or in neither. A save with a null "worldWeaponsDealtDamage" leaves the
    // world map missing, so such a run keeps no figures per stage either.
    if (!stageWeaponsDealtDamage || !worldWeaponsDealtDamage) return;
    (*stageWeaponsDealtDamage)[weaponTag] += damage;
    (*worldWeaponsDealtDamage)[weaponTag] += damage;
}

void PlaySession::StageBossGenerated(const BossController* boss) {
    // Only the tag is kept, so the list does not depend on how long the boss lives. A null boss
    // adds no tag but still sets the arrival time.
    if (boss) StageBosses.push_back(boss->uniqueTag);
    StageBossArrivalTime = StageTime();
}

void PlaySession::RegisterFirstZombieKill() {
    if (!Account) return;
    StatCounter* kills = Account->Counters().GetCounter("kills", true);
    // Compares with exactly 1, so this has to be called after the kill has been added to the
    // counter and before the next one is.
    if (kills && kills->HasValue() && kills->IntValue() == 1) FirstZombieKilledTime = SessionTime();
}

void PlaySession::BossKilled() {
    BossesKilled++;
    StageBossesKilled++;
    LastStageBossKilledTime = StageTime();
}

// Either way the resurrection is counted; one paid by an ad also marks the stage as having shown a
// rewarded ad, a flag that StartStage resets.
void PlaySession::IncrementResurrections(bool ad) {
    Resurrections++;
    if (ad)
        HasRevivedViaAd = HasWatchedRewardedAd = true;
    else
        HasRevivedViaGems = true;
}

// The tracker is shared, so purchases noted in it after this call still show when FinishStage
// reads the list.
void PlaySession::IncrementShops(std::shared_ptr<GameShopTracker> tracker) {
    shopTrackers.push_back(std::move(tracker));
    ShopsGenerated++;
}

void PlaySession::RollPowerup(const std::string& powerupTag) {
    HasWatchedRewardedAd = true;
    // The pick is used up even if there is no player to receive the powerup, and the count stops
    // at 0.
    PowerupAdPicks = std::max(0, PowerupAdPicks - 1);
    if (PlayerController* player = Player())
        player->HandlePowerupPickup(PowerupIndex::Instance().GetPowerup(powerupTag), "ad", 0);
}

// The mark is saved with the run as "dirtyCheater", so it outlasts a restart. Further calls change
// nothing and log nothing.
void PlaySession::TriggerCheats() {
    if (IsCheating) return;
    IsCheating = true;
    engine::LogInfo("Started cheating!");
}

// Copies the values as they are now, so it must be called again after the stage or weapon changes.
// ClearCrashReporter lists the same five names; a property added here needs adding there too.
void PlaySession::InformCrashReporter() const {
    Lifecycle::SetCrashReportProperty("world", WorldTag);
    Lifecycle::SetCrashReportProperty("difficulty", std::to_string(Difficulty.ID));
    Lifecycle::SetCrashReportProperty("stage", std::to_string(Stage));
    Lifecycle::SetCrashReportProperty("weapon", SelectedWeaponTag);
    Lifecycle::SetCrashReportProperty("rerun", IsRerun ? "True" : "False");
}

void PlaySession::ClearCrashReporter() {
    for (const char* key : {"world", "difficulty", "stage", "weapon", "rerun"})
        Lifecycle::SetCrashReportProperty(key, "");
}

}  // namespace game
