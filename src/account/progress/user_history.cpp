/*
 * Tracks when the player's sessions start and end, what is done during visits to the home base and
 * shops, and the daily cinema allowance, and reports these to analytics. SessionEnd only stamps
 * the time of a pause; the next CheckForSessionStart decides whether that pause closed the
 * session. Entering the home base or a shop resets its visit marks, and leaving sends the report,
 * so the calls must come in pairs. The account pointer may be null, in which case counters are
 * left alone. FromJson restores the saved part; session and visit marks start afresh.
 */
#include "account/progress/user_history.h"

#include "account/storage/saved_game.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "core/json_dates.h"
#include "core/json_read.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "services/analytics.h"

#include <algorithm>

namespace game {

UserHistory::UserHistory() : FirstStartTime(engine::DateTime::Now()) {}

// These keys are the storage format, including the spelling "lastIntestitialAdShownTime", which
// FromJson expects as well; renaming one on one side loses the stored value.
Json UserHistory::ToJson() const {
    Json json = {{"firstStartTime", DateText(FirstStartTime)},
                 {"lastSessionEndTime", DateText(LastSessionEndTime)},
                 {"lastRewardAdShownTime", DateText(LastRewardAdShownTime)},
                 {"lastIntestitialAdShownTime", DateText(LastInterstitialAdShownTime)},
                 {"welcomeGiftCollected", WelcomeGiftCollected},
                 {"lastVIPSubDailyGemReward", DateText(LastVIPSubDailyGemReward)},
                 {"lastSilverSubDailyGemReward", DateText(LastSilverSubDailyGemReward)},
                 {"chooseWorldVisitedForTheFirstTime", ChooseWorldVisitedForTheFirstTime},
                 {"lastDailyCinemaPlayed", DateText(LastDailyCinemaPlayed)},
                 {"dailyCinemasPlayedToday", DailyCinemasPlayedToday},
                 {"equipmentOnboardingDone", EquipmentOnboardingDone},
                 {"itemsOnboardingCleared", ItemsOnboardingCleared}};
    if (GameSessionTracker) json["sessionTracker"] = *GameSessionTracker;
    // The list becomes an object keyed by its first member, so if a key occurs twice the later
    // date wins.
    Json purchases = Json::object();
    for (const auto& [key, date] : LastKnownSubscriptionPurchases)
        purchases[key] = DateText(date);
    json["lastKnownSubscriptionPurchases"] = std::move(purchases);
    return json;
}

std::shared_ptr<UserHistory> UserHistory::FromJson(const Json& json) {
    auto history = std::make_shared<UserHistory>();
    if (json.is_null() || (json.is_object() && json.empty())) return history;
    if (!json.is_object()) throw engine::FormatError("A stored history must be a JSON object");
    // Checks first because operator[] on a const Json must not be given an absent key. Three
    // members are required this way; the others have fallbacks.
    auto required = [&](const char* key) -> const Json& {
        if (!json.contains(key))
            throw engine::KeyError(std::string("The stored history lacks \"") + key + "\"");
        return json[key];
    };
    history->FirstStartTime = ReadDate(required("firstStartTime"));
    history->LastSessionEndTime = ReadDate(required("lastSessionEndTime"));
    const auto& purchases = required("lastKnownSubscriptionPurchases");
    if (!purchases.is_object())
        throw engine::FormatError("Stored subscription purchases are not a JSON object");
    for (const auto& [key, date] : purchases.items())
        history->LastKnownSubscriptionPurchases.emplace_back(key, ReadDate(date));
    history->LastRewardAdShownTime = ReadMember(json, "lastRewardAdShownTime", ReadDate, engine::DateTime());
    history->LastInterstitialAdShownTime =
        ReadMember(json, "lastIntestitialAdShownTime", ReadDate, engine::DateTime());
    history->LastVIPSubDailyGemReward =
        ReadMember(json, "lastVIPSubDailyGemReward", ReadDate, engine::DateTime());
    history->LastSilverSubDailyGemReward =
        ReadMember(json, "lastSilverSubDailyGemReward", ReadDate, engine::DateTime());
    history->WelcomeGiftCollected = ReadMember(json, "welcomeGiftCollected", ReadBool, false);
    history->ChooseWorldVisitedForTheFirstTime =
        ReadMember(json, "chooseWorldVisitedForTheFirstTime", ReadBool, false);
    // Records without this key take the date from a separate UserData entry. An empty or
    // unreadable text gives the default date, which counts as long ago, so the cinema can be
    // claimed.
    if (json.contains("lastDailyCinemaPlayed")) {
        history->LastDailyCinemaPlayed = ReadDate(json["lastDailyCinemaPlayed"]);
    } else {
        try {
            auto legacy = UserData::GetString("last_pressed_earn_gems", "");
            history->LastDailyCinemaPlayed =
                legacy.empty() ? engine::DateTime()
                               : engine::DateTime::TryParse(legacy).value_or(engine::DateTime());
        } catch (const std::exception& error) {
            engine::LogWarning("[UserHistroy] Error parsing 'lastDailyCinemaPlayed': {}\n", error.what());
        }
    }
    history->DailyCinemasPlayedToday = ReadMember(json, "dailyCinemasPlayedToday", ReadInt32, 0);
    // Must follow the reading of both the date and the count. A stored count of 3 from yesterday
    // becomes 0, while one from today is kept.
    if (history->LastDailyCinemaPlayed.Date() < engine::DateTime::Now().Date())
        history->DailyCinemasPlayedToday = 0;
    history->EquipmentOnboardingDone = ReadMember(json, "equipmentOnboardingDone", ReadBool, false);
    history->ItemsOnboardingCleared = ReadMember(json, "itemsOnboardingCleared", ReadBool, false);
    // An empty object counts as no tracker, so GameSessionTracker stays unset.
    if (json.contains("sessionTracker") && json["sessionTracker"].is_object() &&
        !json["sessionTracker"].empty())
        history->GameSessionTracker = json["sessionTracker"];
    return history;
}

// With a pause stamped at 12:00, a call at 12:04 changes nothing, and one at 12:06 reports the old
// session's end and opens a new one. A further call at 12:07 finds a start later than the stamp
// and a session already started, so it returns.
void UserHistory::CheckForSessionStart(bool purchasesReady) {
    engine::LogInfo("Check for session start");
    auto now = engine::DateTime::Now();
    // Exactly five minutes is not enough. On a fresh history the end time is the default date, so
    // the timeout has long passed.
    if (!(now - LastSessionEndTime > SessionMinTimeout) || !purchasesReady) return;
    // True when the stamped end belongs to an earlier session: either this process has not started
    // one yet, or the current one began before the stamp. The very first start has no end to
    // report.
    if (LastSessionEndTime != engine::DateTime() &&
        (!sessionStartTime || *sessionStartTime < LastSessionEndTime)) {
        // Reported before the energy and the marks below are reset, so that the report receives
        // the values of the session that ended.
        AnalyticsManager::EV_UserSessionEnd(*this);
        EnergySpentInSession = 0;
        sessionStarted = false;
    }
    if (sessionStarted) return;
    WorldUnlocked = DifficultyUnlocked = false;
    DiscordPressed = FacebookPressed = false;
    EquipmentShopVisited = TalentShopVisited = false;
    LastBoughtGems.clear();
    UpgradedTalent.clear();
    WeaponBought.clear();
    sessionStartTime = now;
    if (userAccount) {
        userAccount->Counters().IncrementIntCounter("sessions.count");
        // Compares the last end with today. After an end on Monday at 23:50, a session on Tuesday
        // at 00:10 adds a day; another later on Tuesday does not.
        if (LastSessionEndTime.Date() != now.Date())
            userAccount->Counters().IncrementIntCounter("sessions.day");
    }
    // WelcomeGiftShown is not saved, so it is derived from the saved collected flag, before the
    // start is reported.
    if (!WelcomeGiftShown) WelcomeGiftShown = WelcomeGiftCollected;
    AnalyticsManager::EV_UserSessionStart(*this);
    sessionStarted = true;
}

// The end is stamped before the early return, so the timeout works without an account too.
// sessionStarted stays true, which lets a short pause resume the same session.
void UserHistory::SessionEnd() {
    auto now = engine::DateTime::Now();
    LastSessionEndTime = now;
    // Before any session has started there is no time to count: the start would be year 1.
    if (!sessionStartTime || !userAccount) return;
    userAccount->Counters().AddTime("sessions-time-sum",
                                    static_cast<float>((now - *sessionStartTime).TotalSeconds()));
}

void UserHistory::MarkHomebaseEvent(const std::string& eventName) {
    if (!EventMarked(eventName)) homebaseEventMarkups.push_back(eventName);
}

// Names are compared exactly. The list covers one visit, as HomeBaseEntered empties it.
bool UserHistory::EventMarked(const std::string& eventName) const {
    return std::find(homebaseEventMarkups.begin(), homebaseEventMarkups.end(), eventName) !=
           homebaseEventMarkups.end();
}

void UserHistory::UnlockedTile(const std::string& tile) {
    if (std::find(unlockedTiles.begin(), unlockedTiles.end(), tile) == unlockedTiles.end())
        unlockedTiles.push_back(tile);
}

// Arrival is taken in UTC, and HomeBaseLeft must use the same clock for the length of stay; the
// session times use Now instead.
void UserHistory::HomeBaseEntered() {
    HomeBaseArrivalTime = engine::DateTime::UtcNow();
    unlockedTiles.clear();
    homebaseEventMarkups.clear();
    if (userAccount) userAccount->BrandNew = false;
    bool activeCheckpoint = false;
    // No stored run, or one that Load returns as null, is reported as having no active checkpoint.
    if (UserData::HasKey(SavedGame::DefaultKey))
        if (auto saved = SavedGame::Load(UserData::GetJSON(SavedGame::DefaultKey)))
            activeCheckpoint = saved->IsOnActiveWarpCheckpoint();
    AnalyticsManager::EV_HomebaseArrival(userAccount, activeCheckpoint);
}

void UserHistory::HomeBaseLeft() {
    const double seconds = (engine::DateTime::UtcNow() - HomeBaseArrivalTime).TotalSeconds();
    AnalyticsManager::EV_HomebaseLeft(userAccount, seconds);
    // Reset before the next report, which therefore receives a history whose PlayStart is already
    // NONE.
    PlayStart = PlayStartType::NONE;
    AnalyticsManager::EV_FTUEEvent(*this);
}

// Not a pure query: on a new day it also resets the count. After three claims yesterday it sets 0
// and returns true; after three more today, 3 < 3 is false.
bool UserHistory::CanClaimDailyCinema() {
    if (LastDailyCinemaPlayed.Date() < engine::DateTime::Now().Date()) {
        DailyCinemasPlayedToday = 0;
        return true;
    }
    return DailyCinemasPlayedToday < DailyCinemaLimit;
}

// Does not check the limit or the day itself. Call CanClaimDailyCinema first: once the date is set
// to now, the change of day can no longer be seen and yesterday's count would go on.
void UserHistory::DailyCinemaClaimed() {
    LastDailyCinemaPlayed = engine::DateTime::Now();
    ++DailyCinemasPlayedToday;
}

// Reads the counter that CheckForSessionStart raises; without an account or such a counter the
// answer is 0.
int UserHistory::TotalDaysPlayed() const {
    auto* counter = userAccount ? userAccount->Counters().GetCounter("sessions.day", true) : nullptr;
    return counter ? counter->IntValue() : 0;
}

int UserHistory::SessionsCount() const {
    auto* counter = userAccount ? userAccount->Counters().GetCounter("sessions.count", true) : nullptr;
    return counter ? counter->IntValue() : 0;
}

void UserHistory::EquipmentShopEntered() {
    ChestsBoughtInShop = 0;
    // Lets GemsBought tell a purchase made in a shop from one made elsewhere.
    // EquipmentShopVisited, by contrast, outlasts the visit until the next session starts.
    equipmentShopOccuiped = true;
    gemsBoughtWhileShopVisited = false;
    EquipmentShopVisited = true;
    LastBoughtChestType.clear();
    LastBoughtGems.clear();
    LastBoughtSkin.clear();
    LastBoughtDukats.clear();
    LastBoughtPass.clear();
    LastBoughtItem.clear();
    DailyAdGemsCollected = DailyAdDukatsCollected = false;
}

void UserHistory::EquipmentShopLeft() {
    equipmentShopOccuiped = false;
    AnalyticsManager::EV_EquipmentShop(*this);
}

// LastBoughtGems is not cleared here, unlike in EquipmentShopEntered, so it may still name an
// earlier pack. The gems flag, shared by both shops, is reset instead.
void UserHistory::TalentShopEntered() {
    talentShopOccupied = true;
    TalentShopVisited = true;
    gemsBoughtWhileShopVisited = false;
    RerollTalentViaAD.clear();
    RerollTalentViaDukats.clear();
    UpgradedTalent.clear();
    DailyAdGemsCollected = false;
}

void UserHistory::TalentShopLeft() {
    talentShopOccupied = false;
    // The flag shows whether the pack was bought during this visit; a pack left over from before
    // is reported as empty text.
    AnalyticsManager::EV_TalentShop(*this, gemsBoughtWhileShopVisited ? LastBoughtGems : "");
}

// Outside both shops just the pack name is kept. With several purchases the last one wins.
void UserHistory::GemsBought(const std::string& packId) {
    if (equipmentShopOccuiped || talentShopOccupied) gemsBoughtWhileShopVisited = true;
    LastBoughtGems = packId;
}

// The count covers the visit, but the type is that of the last chest: two of different types give
// a count of 2 and the second type.
void UserHistory::IncreamentChestsBought(const std::string& chestType) {
    ++ChestsBoughtInShop;
    LastBoughtChestType = chestType;
}

}  // namespace game
