#pragma once
#include "account/inventories/character_inventory.h"
#include "account/inventories/equipment_inventory.h"
#include "account/inventories/item_inventory.h"
#include "account/inventories/talents.h"
#include "account/progress/counters.h"
#include "account/progress/daily_rewards.h"
#include "account/progress/home_base_progress.h"
#include "account/progress/user_events.h"
#include "account/progress/user_history.h"
#include "account/progress/world_progress.h"
#include "account/storage/storage_provider.h"
#include "account/wallet.h"
#include "engine/base/date_time.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace game {

class Achievements;
class BPNode;
class BPSeason;
class DailyQuest;
class IBPSeasonGenerator;

/// The root of the player's saved progress: wallet, inventories, talents, counters, history,
/// world progress per difficulty, gifts, chests, battle-pass state and the remote values frozen
/// in the account. `Account` holds the one instance; its JSON is what "userAccount" stores.
///
/// The timed products, advertisement rules and limits and the game's own products are kept here
/// in their stored form, unchanged between load and save; their rules are in `TimedProducts`,
/// `AdRules`, `AdWatchLimits` and `GameProducts`, and the chest inbox is read by `MetaChest`.
template <typename Parts, typename Record>
class StoredRecord;

class UserAccount {
public:
    enum class GDPRConsent { NOT_ANSWERED = 0, APPROVED = 1, DISAPPROVED = 2 };

    static constexpr int CheckInterval = 5;
    static constexpr int CheckDailyChestInterval = 1440;
    static constexpr int EnergyNeededToPlay = 10;
    static constexpr int CropMultiplier = 25;
    static constexpr int LatestDataVersion = 15;
    /// The environment variable that holds the token of the developer features.
    static constexpr const char* SpecialTokenSetting = "DEADACRE_SPECIAL_TOKEN";
    static constexpr const char* BuiltInSpecialToken = "BLORMAX";
    /// The names of the account JSON's members, in their stored order.
    static const std::vector<std::string>& MemberNames();

    /// The values of a new account, before the construction completes them.
    struct Members;
    explicit UserAccount(Members members);
    ~UserAccount();
    UserAccount(const UserAccount&) = delete;
    UserAccount& operator=(const UserAccount&) = delete;

    /// Reads the stored form; a missing wallet, world progress or claim set throws.
    static std::unique_ptr<UserAccount> FromJson(const Json& json);
    Json ToJson() const;
    /// The one description of the stored members, from which reading, writing and the member
    /// list follow.
    static const StoredRecord<Members, UserAccount>& StoredForm();

    game::Counters& Counters() { return *counters; }
    game::Counters& DailyCounters() { return *dailyCounters; }
    /// The achievement catalogue of this account, made with it.
    game::Achievements& Achievements() { return *achievements; }
    int PlayerUpgradeLevel() const { return Talents ? Talents->TotalLevel() : 0; }
    bool SpecialMode() const;
    double DukatsPercentageBonus() const;
    void AddEnergySpentInSession(int amount) { UserHistory->EnergySpentInSession += amount; }
    /// The onboarding variant that selects the stage counts, from the frozen remote values.
    int OnboardingVariant() const;

    // Progression.
    bool IsWorldCompleted(int difficulty, const std::string& worldTag) const;
    bool IsWorldLocked(int difficulty, const WorldDescriptor& world) const;
    std::shared_ptr<WorldDescriptor> GetLatestUnlockedWorld(int difficulty) const;
    std::string ProgressionSignature() const;
    /// The world's stages for this account's onboarding variant.
    int StageCount(const WorldDescriptor& world) const;
    /// Repairs the stored progress into an order the player can have reached: every required world
    /// before the latest cleared one cleared, none begun beyond the next. A record stored before
    /// the first world existed counts it cleared where its player went on to a later one.
    void FixProgression();

    // Frozen remote values.
    bool GetSavedBool(const std::string& key);
    std::string GetSavedString(const std::string& key);
    int GetSavedInt(const std::string& key);
    float GetSavedFloat(const std::string& key);

    /// The battle-pass calendars, the one in use last.
    static const std::vector<std::unique_ptr<IBPSeasonGenerator>>& SeasonGenerators();
    /// The last calendar that runs now, or the first one.
    static const IBPSeasonGenerator& ActiveSeasonGenerator();
    /// The season of the first calendar at this UTC date, or -1 before the calendar starts.
    static int CurrentSeasonID(const engine::DateTime& utc);
    /// The season of the moment, generated for this account when none is held or the held one is
    /// over; none while no calendar runs.
    BPSeason* CurrentSeason();
    bool SeasonActive() { return CurrentSeason() != nullptr; }
    int SeasonDay();
    /// The ID of the season running now, or -1.
    int SeasonID() const;
    /// The quests of the current season day, or none.
    std::vector<DailyQuest>* DailyQuests();
    bool HasPremiumForSeason(int seasonID) const {
        return PremiumSeasonPurchased && LastPremiumSeasonID == seasonID;
    }
    bool HasPremiumForCurrentSeason() const { return SeasonID() >= 0 && HasPremiumForSeason(SeasonID()); }
    bool CanPurchasePremiumSeason() const { return SeasonID() >= 0 && !HasPremiumForCurrentSeason(); }
    bool MarkPremiumPurchased();
    /// Works out the previous and next node from the season points.
    void RecheckSeasonNodes();
    /// Buys the points up to the next node for gems; does not save.
    bool PurchaseSeasonNode();
    /// How far the points have come from the previous node towards the next, from 0 to 1.
    double CurrentNodeProgression() const;
    /// Records a quest that has just been completed: its points and its signature.
    void MarkQuestCompleted(const DailyQuest& quest);
    /// Checks one quest of the day of this kind a call, in turn; answers it when it has just been
    /// completed.
    DailyQuest* CheckOneDailyQuest(int kind);
    BPNode* PreviousSeasonNode = nullptr;
    int PreviousSeasonNodeID = -1;
    BPNode* NextSeasonNode = nullptr;
    int NextSeasonNodeID = -1;
    bool IsSeasonCompleted = false;

    /// The home-base tutorial is done ("BaseFTUE" of the user info, created as "false" and saved
    /// when missing).
    bool HasFinishedBaseFTUE();
    /// The satoshi reward's introduction is done ("ZBDFTUE" of the user info, created as "false"
    /// and saved on the first read).
    bool HasFinishedZBDFTUE();
    /// The subscription offer may be shown: after the home-base tutorial, once a day.
    bool CheckForSubscriptionOffer() { return HasFinishedBaseFTUE() && SubscriptionOfferAvailabe; }

    /// The time until this much energy has come back, or until the limit with 0.
    engine::TimeSpan GetTimeLeft(int energy) const;
    engine::TimeSpan GetDailyTimeLeft() const;
    void ResetDailyChestInterval();

    /// The time-driven update: whole 5-minute steps since the last check and the daily reset.
    void CheckForUpdates();
    void AddMedals(int count) { Medals += count; }
    /// Redeems a gift code into the gift inbox; answers the number of gifts added (0 for a code
    /// already redeemed or one that gives none).
    int ClaimGiftCode(const std::string& giftCode);
    /// The record of a limited stage event, or none.
    UserLimitedEvent* GetLimitedEvent(const std::string& uniqueTag);
    /// Called at each daily reset, after the account's own resets (daily rewards and quests hook in).
    static inline std::function<void(UserAccount&)> OnDailyReset;

    std::shared_ptr<TalentsCollection> Talents;
    std::shared_ptr<game::Wallet> Wallet;
    UserEventCollection UserEvents;
    std::vector<std::unique_ptr<game::WorldProgress>> WorldProgress;
    Json UserInfoData;
    bool FirstSession = false;
    std::shared_ptr<game::EquipmentInventory> EquipmentInventory;
    std::shared_ptr<game::ItemInventory> ItemInventory;
    game::DailyRewardsAccount DailyRewardsAccount;
    std::shared_ptr<game::SkinInventory> SkinInventory;
    std::shared_ptr<game::UserHistory> UserHistory;
    Json TimedProductManager;
    Json UserAdRule;
    Json UserAdWatchLimiters;
    std::shared_ptr<game::HomeBaseProgress> HomeBaseProgress;
    std::shared_ptr<game::CharacterInventory> CharacterInventory;
    Json GameProductManager;
    std::vector<std::string> ClaimedAchievements;
    std::vector<Json> CompletedQuests;
    std::vector<Json> ClaimedNodeRewards;
    int SeasonPoints = 0;
    int SeasonPointsID = -1;
    Json CounterData = Json::object();
    Json DailyCounterData = Json::object();
    int LastPremiumSeasonID = -1;
    bool PremiumSeasonPurchased = false;
    std::string FirstWeaponKey;
    bool SkipIntro = false;
    std::vector<std::string> PendingSpecialEvents;
    Json GiftInventory = Json::array();
    std::vector<std::string> ClaimedGifts;
    Json ChestInbox = Json::array();
    bool BrandNew = false;
    int DataVersion = 0;
    std::string SpecialToken;
    Json BestKnownScores = Json::object();
    engine::DateTime LastCheck;
    engine::DateTime LastDailyChestCheck;
    engine::DateTime LastDailyCounterCheckpoint;
    int DailyChestAvailableCount = 0;
    int TenjinConversionValue = 0;
    GDPRConsent GDPRConsentAnswer = GDPRConsent::NOT_ANSWERED;
    game::FreeChestsAccount FreeChests;
    std::vector<UserLimitedEvent> LimitedEvents;
    Json SavedConfig = Json::object();
    int IncomeCorn = 0;
    int IncomeTomato = 0;
    int IncomePumpkin = 0;
    bool SubscriptionOfferAvailabe = false;
    bool SubscriptionDailyRewardReady = false;
    int Medals = 0;

private:
    void Construct(bool subscriptionOffer, bool subscriptionReward);
    void PerformedFixedStepUpdate(std::int64_t steps);
    void DailyReset();
    void CheckSeason();
    /// Claims the gifts of every daily update reward that the account may have, without expiry.
    void CheckDailyRewards();
    void CheckSubDailyRewards();
    void MakeAchievements();

    std::unique_ptr<game::Counters> dailyCounters;
    std::unique_ptr<game::Counters> counters;
    /// Made with the account; the achievement and season rules are the meta game's.
    std::shared_ptr<game::Achievements> achievements;
    std::shared_ptr<BPSeason> generatedSeason;
    /// The round robin of the day's quests, and the season, day and quest count it was made for.
    int dqRobin = 0;
    std::vector<bool> dqState;
    int dqSeason = -1, dqDay = -1;
};

/// Every member that the construction takes, by name.
struct UserAccount::Members {
    std::shared_ptr<TalentsCollection> Talents;
    std::shared_ptr<game::Wallet> Wallet;
    UserEventCollection UserEvents;
    std::optional<std::vector<std::unique_ptr<game::WorldProgress>>> WorldProgress;
    std::shared_ptr<game::UserHistory> UserHistory;
    std::shared_ptr<game::ItemInventory> ItemInventory;
    std::shared_ptr<game::SkinInventory> SkinInventory;
    std::shared_ptr<game::CharacterInventory> CharacterInventory;
    std::shared_ptr<game::EquipmentInventory> EquipmentInventory;
    Json TimedProductManager, UserAdRule, UserAdWatchLimiters, GameProductManager;
    std::shared_ptr<game::HomeBaseProgress> HomeBaseProgress;
    std::optional<game::DailyRewardsAccount> DailyRewardsAccount;
    std::optional<std::vector<std::string>> ClaimedAchievements;
    std::optional<std::vector<Json>> CompletedQuests, ClaimedNodeRewards;
    int SeasonPoints = 0, SeasonPointsID = 0;
    Json CounterData, DailyCounterData;
    int LastPremiumSeasonID = 0;
    bool PremiumSeasonPurchased = false;
    std::string FirstWeaponKey;
    bool SkipIntro = false;
    std::vector<std::string> PendingSpecialEvents;
    Json GiftInventory;
    std::vector<std::string> ClaimedGifts;
    Json ChestInbox;
    bool BrandNew = false;
    int DataVersion = 0;
    std::string SpecialToken;
    Json BestKnownScores;
    engine::DateTime LastCheck, LastDailyChestCheck, LastDailyCounterCheckpoint;
    int DailyChestAvailableCount = 0, TenjinConversionValue = 0;
    std::optional<game::FreeChestsAccount> FreeChests;
    std::vector<UserLimitedEvent> LimitedEvents;
    Json SavedConfig;
    int IncomeCorn = 0, IncomeTomato = 0, IncomePumpkin = 0;
    int Medals = 0;
    // Applied before the construction's periodic check, so that its daily reset has the last word.
    bool SubscriptionOfferAvailabe = false, SubscriptionDailyRewardReady = false;
};

}  // namespace game
