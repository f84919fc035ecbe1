#pragma once
#include "account/storage/storage_provider.h"
#include "engine/base/date_time.h"

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

class UserAccount;

enum class PlayStartType { CHOPPER = 0, BUTTON = 1, NONE = 2 };

/// The player's play sessions and onboarding and shop milestones. A pause of more than five
/// minutes ends a session; sessions and days played are counted in the statistics counters. A
/// few fields are saved with the account, the rest live while the application runs.
class UserHistory {
public:
    static constexpr engine::TimeSpan SessionMinTimeout{5 * engine::TimeSpan::TicksPerMinute};
    static constexpr int DailyCinemaLimit = 3;

    /// A fresh history, first started now.
    UserHistory();

    Json ToJson() const;
    /// Null or an empty object reads as a fresh history; a missing required time throws.
    static std::shared_ptr<UserHistory> FromJson(const Json& json);

    /// Opens a session when the last one ended more than five minutes ago.
    void CheckForSessionStart(bool purchasesReady = true);
    /// The application pauses: the session's time so far is counted.
    void SessionEnd();
    void HomeBaseEntered();
    /// Play starts from the home base, or the application pauses there: the stay is reported and
    /// the way the next run starts is forgotten.
    void HomeBaseLeft();
    bool CanClaimDailyCinema();
    /// Records a home-base event of this visit, each name once.
    void MarkHomebaseEvent(const std::string& eventName);
    bool EventMarked(const std::string& eventName) const;
    void DailyCinemaClaimed();

    /// The shop opens: the marks of its last visit are cleared.
    void EquipmentShopEntered();
    /// The shop closes: the visit is reported with what was bought in it.
    void EquipmentShopLeft();
    void TalentShopEntered();
    void TalentShopLeft();
    void GemsBought(const std::string& packId);
    void DukatsBought(const std::string& packId) { LastBoughtDukats = packId; }
    void SkinBought(const std::string& skinId) { LastBoughtSkin = skinId; }
    void PassBought(const std::string& passId) { LastBoughtPass = passId; }
    void ItemBought(const std::string& itemId) { LastBoughtItem = itemId; }
    /// A chest of that type (its member name, "Common" ...) was bought in the shop.
    void IncreamentChestsBought(const std::string& chestType);
    bool EquipmentShopOccupied() const { return equipmentShopOccuiped; }
    bool TalentShopOccupied() const { return talentShopOccupied; }
    int TotalDaysPlayed() const;
    int SessionsCount() const;
    bool SessionStarted() const { return sessionStarted; }
    const std::optional<engine::DateTime>& SessionStartTime() const { return sessionStartTime; }

    UserAccount* userAccount = nullptr;
    engine::DateTime FirstStartTime;
    engine::DateTime LastSessionEndTime;
    engine::DateTime LastRewardAdShownTime;
    engine::DateTime LastInterstitialAdShownTime;
    std::vector<std::pair<std::string, engine::DateTime>> LastKnownSubscriptionPurchases;
    engine::DateTime LastVIPSubDailyGemReward;
    engine::DateTime LastSilverSubDailyGemReward;
    bool WelcomeGiftCollected = false;
    bool WelcomeGiftShown = false;
    bool ChooseWorldVisitedForTheFirstTime = false;
    bool EquipmentOnboardingDone = false;
    bool ItemsOnboardingCleared = false;
    engine::DateTime LastDailyCinemaPlayed;
    int DailyCinemasPlayedToday = 0;
    /// The tracker of the current or last run, in its own stored form.
    std::optional<Json> GameSessionTracker;
    int EnergySpentInSession = 0;
    bool WorldUnlocked = false;
    bool DifficultyUnlocked = false;
    PlayStartType PlayStart = PlayStartType::CHOPPER;
    engine::DateTime HomeBaseArrivalTime;

    // The marks of this application session and of the shop visit under way; never saved.
    bool DiscordPressed = false, FacebookPressed = false;
    bool EquipmentShopVisited = false, TalentShopVisited = false;
    std::string LastBoughtGems, LastBoughtDukats, LastBoughtSkin, LastBoughtPass, LastBoughtItem;
    std::string WeaponBought, UpgradedTalent;
    std::string RerollTalentViaDukats, RerollTalentViaAD;
    bool DailyAdGemsCollected = false, DailyAdDukatsCollected = false;
    int ChestsBoughtInShop = 0;
    std::string LastBoughtChestType;
    engine::DateTime LastShownBuySlotPopup;
    /// The home-base events marked during this visit.
    std::vector<std::string> homebaseEventMarkups;
    /// The keys of the home-base tiles unlocked during this visit.
    const std::vector<std::string>& UnlockedTiles() const { return unlockedTiles; }
    void UnlockedTile(const std::string& tile);

private:
    std::vector<std::string> unlockedTiles;
    bool equipmentShopOccuiped = false;
    bool gemsBoughtWhileShopVisited = false;
    bool talentShopOccupied = false;
    bool sessionStarted = false;
    std::optional<engine::DateTime> sessionStartTime;
};

}  // namespace game
