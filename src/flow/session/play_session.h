#pragma once
#include "account/gifts/meta_chest.h"
#include "account/storage/storage_provider.h"
#include "engine/scene/object.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/game_shop_tracker.h"
#include "flow/session/session_weapon.h"

#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace game {

class UserAccount;
class WorldDescriptor;
class GameManager;
class PlayerController;
class PerkDescriptor;
class EquipmentItem;
class BossController;
class SessionDesigner;
template <typename Parts, typename Record>
class StoredRecord;

/// The state of one run: world, difficulty and seed, stage, run level and
/// experience, perks, the weapons carried and their ammunition, what is carried between stages,
/// the run's totals and the current stage's counters, and its saved JSON form. The game manager
/// holds the current one (`GameManager::Session`), so it outlives every scene load.
///
/// Its saved form is one list of members (`StoredForm`, play_session_save.cpp) that both writes
/// and reads it; the other files hold its stages, its perks and its weapons.
class PlaySession : public std::enable_shared_from_this<PlaySession> {
public:
    static constexpr int WarpRankStages = 5;
    static constexpr int MaxResurrections = 1;
    static constexpr bool UsePerkRarity = true;
    /// The stage level stops here (`LevelThresholds::LevelCap` is 20; this stays).
    static constexpr int MaxRunLevel = 19;

    /// A new run at stage 0. `world` is a world tag; throws for an unknown one.
    PlaySession(const std::string& world, const DifficultyScaling& difficulty, int powerupPercentage,
                bool dirtyCheating, int sessionSeed, UserAccount& account, PlayerController* playerController,
                bool tooYoungToDie, const std::string& startingPowerup);
    /// A new run that starts at a checkpoint stage.
    PlaySession(const std::string& world, const DifficultyScaling& difficulty, int startStage,
                int powerupPercentage, bool dirtyCheating, int sessionSeed, UserAccount& account,
                PlayerController* playerController, bool tooYoungToDie, const std::string& startingPowerup);
    /// A run restored from its JSON form; throws when the form cannot be used.
    PlaySession(const Json& json, UserAccount& account);
    virtual ~PlaySession();

    virtual Json SerializeToJSON() const;
    virtual void DeserializeFromJSON(const Json& json);

    // Derived values.
    /// The game manager's player character, or null.
    PlayerController* Player() const;
    float StageTime() const;
    float SessionTime() const { return TotalWorldTime + StageTime(); }
    float RealPlaySessionTime() const;
    int WarpRank() const { return Stage / WarpRankStages; }
    int WarpSubstage() const { return Stage % WarpRankStages; }
    int StageCount() const;
    bool HasNextStageInCurrentWorld() const;
    bool HasAnyNextStage() const;
    bool IsEndBossStage() const;
    bool IntroMode() const;
    bool IsHomeBase() const;
    int FlatProgressionID() const;
    float DifficultyScale() const;
    int ReviveCost() const;
    int MaxReviveCost() const;
    bool CanRessurect() const { return Resurrections <= MaxResurrections; }
    bool HasRememberedPowerup() const { return RememberedPowerupUses > 0; }
    bool HasAnyPowerupPicks() const { return PowerupAdPicks > 0; }
    bool HasUnclaimedPerks() const { return UnclaimedPerks > 0; }
    const Json* StageDesignerData() const;
    const std::vector<std::string>& WarpPoints() const { return warpPoints; }
    const std::map<std::string, int>& ZombieDamageDealt() const { return zombieDamageDealt; }
    std::vector<std::pair<std::string, int>> ZombieDamageDealtSorted() const;

    // Stage lifecycle and counters.
    void StartStage(GameManager& gmgr, PlayerController* player);
    void FinishStage();
    void FailStage();
    void IncrementStage();
    void AdjustWarpDifficulty();
    void UpdateCounterPrefixes();
    /// The stage announcement through the scene's announcer (none in the home base).
    void AnnounceStage() const;
    std::string Signature() const;
    void IncrementKillCounter() { StageKills++, WorldKills++; }
    void IncrementSpecialKillCounter() { SpecialWorldKills++; }
    /// Counts gems or dukats picked up, which the wallet has already taken, and notes them as the
    /// stage's loot, saved with the account's next save.
    void AddPickupGems(int gems);
    void AddPickupDukats(int dukats);
    /// A run resumed after a quit starts its stage again, and its loot comes again: what the player
    /// took of it before the quit leaves the wallet, so that the stage pays it once.
    void TakeBackLootOfReplayedStage();
    void IncrementChestPickup();
    /// A chest that this stage grants, its contents made only when it is opened, from the progress of
    /// now: tagged "STAGE_" and the run's signature.
    MetaChest GenerateStageChest(MetaChest::ChestType rarity) const;
    void IncrementItemUse() { StageItemsUsed++; }
    void IncrementObjectiveCompleted() { ObjectivesCompleted++; }
    void IncrementHealingDone(int amount) { HealingDone += amount; }
    void IncrementPowerupsUsed(const std::string& powerupTag);
    void IncrementProjectilesFired(const std::string& weaponTag, int count) {
        stageProjectilesFired[weaponTag] += count;
    }
    void IncrementProjectilesHit(const std::string& weaponTag) { stageProjectilesHit[weaponTag] += 1; }
    void DamageDealt(int damage, const std::string& weaponTag);
    /// A hit the player took: counted by its kind for the stage and in the run's whole total.
    void RegisterStageDamageDealt(const std::string& zombieType, int damage) {
        zombieDamageDealt[zombieType] += damage;
        WorldDamageTaken += damage;
    }
    void RegisterFirstZombieKill();
    void BossArrived() { StageBossArrivalTime = StageTime(); }
    /// The stage generated its boss: the boss (null for an enemy that only stands in for one) is
    /// listed for the stage's boss report and the boss's time starts.
    void StageBossGenerated(const BossController* boss);
    void BossKilled();
    void IncrementResurrections(bool ad);
    void IncrementInjections() { Injections++; }
    void DecrementInjections() { Injections--, HasRevivedViaInjection = true; }
    void IncrementShops(std::shared_ptr<GameShopTracker> tracker);
    void GemsConverted() { HasConvertedGemsToDukats = true; }
    void DukatsConverted() { HasConvertedDukatsToGems = true; }
    void RewardedWatched() { HasWatchedRewardedAd = true; }
    /// Spends an advertisement powerup pick (the player picks the powerup up).
    void RollPowerup(const std::string& chosenPowerup);
    void MultiplierStart() { dropMultiplier = 2; }
    void FreeLegendaryWeaponTaken() { TookFreeLegendaryWeapon = true; }
    void ConfirmedStart() { FreshStart = false; }
    void ForceCheckpoint() { StageForcedCheckpoint = true; }
    void CheckpointHealUpBuff() { HealOnStart = true; }
    bool IsEventKeySet(const std::string& key) const { return eventKeys.count(key) > 0; }
    void SetEventKey(const std::string& key) { eventKeys.insert(key); }
    void ClearEventKey(const std::string& key) { eventKeys.erase(key); }
    void TriggerCheats();
    void InformCrashReporter() const;
    static void ClearCrashReporter();

    // Experience, levels and perks.
    int AwardXP(int xp, bool autoPick);
    int NextLevelXP() const;
    int PreviousLevelXP() const;
    int AwardWeaponXP(int xp);
    void AwardPerkPick(int count) { UnclaimedPerks += count; }
    void IncreaseUnclaimedPerks() { UnclaimedPerks += 1; }
    void CheckInitialPerks();
    void UpdateEligiblePerks();
    const std::vector<const PerkDescriptor*>& EligiblePerks();
    const std::vector<const PerkDescriptor*>& GetAllEligiblePerks() { return EligiblePerks(); }
    const std::vector<const PerkDescriptor*>& DummyPerks();
    bool CanActivatePerk(const PerkDescriptor& perk, bool ignoreLevels) const;
    std::vector<const PerkDescriptor*> GetEligibleSelection(int count, bool injectHealing);
    const PerkDescriptor* GetRandomEligibleCoolPerk();
    const PerkDescriptor* GetRandomEligiblePerk(bool includeHealing,
                                                const std::vector<const PerkDescriptor*>* exclusionList);
    bool AddPerk(const PerkDescriptor& perk, GameManager* gmgr, bool firstTime, bool fromLevelUp);
    int RerollCost() const { return Level + 5 * rerolls + 5; }
    void IncrementRerolls(bool ad);

    // Run weapons.
    const std::vector<SessionWeapon>& SessionWeapons() const { return sessionWeapons; }
    SessionWeapon* GetSessionWeapon(const std::string& weaponTag);
    bool HasSessionWeapon(const std::string& weaponTag) const;
    /// A ready-made session weapon (a chest or picker sets the weapon up itself).
    void UpdatePickedWeapon(const SessionWeapon& weapon);
    /// The stored magazine of a known weapon, else `currentMagazineSize`.
    int LastMagAmmoCount(const std::string& weaponTag, int currentMagazineSize) const;
    /// The stored reserve, else the weapon's total minus a magazine (a limited one stops at 0).
    int LastTotalAmmoCount(const std::string& weaponTag, int totalAmmo, int currentMagazineSize) const;
    void RefillAmmo();
    bool HasFullAmmo() const;
    void SessionWeaponCheck();
    void SetCheckpointStart();
    void CopySessionWeaponData(const PlaySession& other) { sessionWeapons = other.sessionWeapons; }
    /// The rarity weights of weapon offers at the current stage (from the room generator).
    std::vector<std::pair<int, int>> CurrentStageWeaponSwitch() const;
    std::vector<const EquipmentItem*> GetWeaponSwitchOffers(
        int count, const std::vector<const EquipmentItem*>& excluded,
        const std::vector<std::pair<int, int>>* dropOverrides, bool allowNulls);
    /// The tag of the player's default weapon (or the active character's without a player).
    std::string DefaultWeaponTag() const;

    // Fields.
    const WorldDescriptor* World = nullptr;
    std::string WorldTag;
    int WorldID = -1;
    DifficultyScaling Difficulty;
    DifficultyScaling originalDifficulty;
    int PowerupPercentage = 100;
    int SessionSeed = 0;
    int SessionID = 0;
    bool IsWarp = false;
    bool IsWarpExperimental = false;
    int worldVariant = 0;
    /// The world's plan of stage enrichments, one object a stage, made when the run began and
    /// saved with it; the designer that made it comes back from the world on loading.
    std::optional<Json> DesignerData;
    std::shared_ptr<SessionDesigner> Designer;
    UserAccount* Account = nullptr;
    /// The manager of the stage being played; empty between stages, while the next one is made.
    engine::Ref<GameManager> GMgr;
    bool IsCheating = false;
    bool IsCool = false;
    bool IsTooYoungToDie = false;
    bool IsRerun = false;

    int Stage = 0;
    int Level = 1;
    int XP = 0;
    int UnclaimedPerks = 0;
    int PerksClaimed = 0;
    std::vector<std::string> ActivePerks;
    int rerolls = 0;
    bool initialPerksChecked = false;
    bool IsStageFinished = false;

    int RememberedHealth = 0;
    std::string SelectedWeaponTag;
    int SelectedWeaponLevel = 0;
    std::string RememberedPowerupTag;
    int RememberedPowerupUses = 0;
    float LeftoverSoftCurrencyDebt = 0;
    bool HealOnStart = false;
    bool CheckpointStart = false;
    bool FreshStart = false;
    bool TookFreeLegendaryWeapon = false;
    int dropMultiplier = 1;
    int PowerupAdPicks = 0;
    std::set<std::string> eventKeys;

    float TotalWorldTime = 0;
    float RealTotalWorldTime = 0;
    int WorldDukats = 0, WorldGems = 0, WorldKills = 0, SpecialWorldKills = 0;
    int ChestsCollected = 0, BossesKilled = 0, ObjectivesCompleted = 0;
    int HealingDone = 0, PowerupChargesUsed = 0;
    /// All the damage the player took in the run, over every stage and every life.
    int WorldDamageTaken = 0;
    int Resurrections = 0, Injections = 0;
    int ShopsGenerated = 0;
    int WarpRankGemReward = 0;
    bool HasConvertedGemsToDukats = false;
    std::optional<std::map<std::string, int>> worldWeaponsDealtDamage = std::map<std::string, int>{};
    std::map<std::string, int> zombieDamageDealt;
    bool HasConvertedDukatsToGems = false, HasRevivedViaAd = false, HasRevivedViaGems = false;
    bool HasRevivedViaInjection = false;

    // Stage counters.
    int StageDukats = 0, StageGems = 0, StageKills = 0, StageChestsColected = 0, StageItemsUsed = 0;
    float LastStageChestCollected = -1;
    std::optional<std::map<std::string, int>> stageWeaponsDealtDamage = std::map<std::string, int>{};
    std::map<std::string, int> stageProjectilesFired, stageProjectilesHit, stagePowerupsUsed;
    float StageBossArrivalTime = -1;
    int StageBossesKilled = 0;
    float LastStageBossKilledTime = -1;
    bool HasWatchedRewardedAd = false;
    bool StageForcedCheckpoint = false;
    float FirstZombieKilledTime = -1;
    std::vector<std::shared_ptr<GameShopTracker>> shopTrackers;
    /// Unique tags of the bosses generated in the stage.
    std::vector<std::string> StageBosses;
    std::string CounterKillPrefix, CounterItemUse, CounterItemPickup, CounterActions, CounterSpecialPrefix;

private:
    /// The saved run's members in their stored order.
    static const StoredRecord<PlaySession, PlaySession>& StoredForm();
    /// The world of that tag; throws for an unknown one.
    static const WorldDescriptor& WorldByTag(const std::string& tag);
    void SetDefaults(UserAccount& account);
    void BuildWarpPoints();
    int WorldProgressAt(int difficultyID) const;
    void EnsurePerkLists();
    void NoteStageLoot() const;

    /// The stored settings' key of the loot that the stage being played has paid.
    static constexpr const char* kStageLootKey = "session.stageLoot";

    std::vector<std::string> warpPoints;
    std::vector<SessionWeapon> sessionWeapons;
    bool perkListsBuilt = false;
    std::vector<const PerkDescriptor*> eligiblePerks, eligibleCoolPerks, shuffledPerks, shuffledCoolPerks,
        dummyPerks;
    int eligibleRobin = 0, eligibleCoolRobin = 0;
};

}  // namespace game
