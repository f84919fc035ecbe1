#pragma once
#include <boost/describe/enum.hpp>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>
#include <vector>

namespace game {

class BPSeason;
class Currency;
class DailyQuest;
class GameItem;
class GameManager;
class MetaChest;
class PlaySession;
class SessionTracker;
class UserAccount;
class UserHistory;
struct OwnedEquipment;

/// How a dead character came back: for gems, with an injection it carried, or after an
/// advertisement.
enum class ReviveType { GEM = 0, INJECTION = 1, AD = 2 };
BOOST_DESCRIBE_ENUM(ReviveType, GEM, INJECTION, AD)

/// Where in the game currency was earned or spent.
enum class FlowPoint { Gameplay, EquipmentShop, TalentShop, WorldEnd };
BOOST_DESCRIBE_ENUM(FlowPoint, Gameplay, EquipmentShop, TalentShop, WorldEnd)

/// The analytics hub. Each report is one JSON line in a size-bounded file in the data folder
/// ("analytics.log", the previous one kept as "analytics.1.log"); nothing leaves the machine. What
/// is reported before the player answers the consent question waits in memory, and the answer
/// writes it or drops it; nothing is written once the player refused.
///
/// The reports of a run carry the run's gameplay fields (its signature, world, stage, difficulty,
/// level, kills and times) and are never written for a run that used cheats. They are defined
/// beside the run (flow/session/run_reports.cpp), the account's beside the account.
class AnalyticsManager {
public:
    static constexpr std::uintmax_t MaxFileBytes = 1024 * 1024;

    /// An empty path keeps the last reports in memory (tests).
    static void SetFolder(const std::filesystem::path& folder);
    static void SetConsent(bool given);
    static bool HasConsent();
    static void Report(const std::string& event, nlohmann::ordered_json fields);
    static std::vector<nlohmann::ordered_json> RecentReports();
    static void Clear();

    static void EV_WalletCashflow(int amount, const Currency& currency, const std::string& source);
    /// The player answered the data-processing question; a refusal is the last report written.
    static void EV_GDPRValidated(bool approved);
    /// A curtain or loading screen came up ("Type": "lock_and_loading", "loading_screen").
    static void EV_LoadingScreen(const std::string& type);
    static void CUR_EarnCurrency(const Currency& currency, int amount, FlowPoint point,
                                 const std::string& itemId);
    static void CUR_SpendCurrency(const Currency& currency, int amount, FlowPoint point,
                                  const std::string& itemId);
    static void EV_FirstWorldCompleted();
    static void EV_SecondWorldCompleted();
    static void EV_ThirdWorldCompleted();
    static void EV_FourthWorldCompleted();
    static void EV_FifthWorldCompleted();
    static void EV_SixthWorldCompleted();
    /// The results' wheel: when it was spun, whether after an advertisement, the multiplier won
    /// (0 when the player declined) and when the wheel came up.
    static void EV_SpinWheel(const std::string& spinTime, bool viaAd, int multiplier,
                             const std::string& wheelShownTime);
    static void EV_EnhancedButtonClick(const std::string& buttonTag);
    static void EV_UserPrompt(const std::string& promptType);
    /// A step of an in-run tutorial was reached, in that stage of that world.
    static void EV_InGameTutorial(const std::string& step, int stage, int worldId);
    /// A step of the home screens' guides, with where the account stands.
    static void EV_OnboardingStep(const UserAccount& account, const std::string& step);

    // The run's reports: nothing for a cheating run.
    /// Nothing without a tracker.
    static void EV_GameSessionStart(const PlaySession& session, const SessionTracker* tracker);
    /// Nothing without a tracker; also reports the run's inventory.
    static void EV_GameSessionEnd(const PlaySession& session, const SessionTracker* tracker);
    static void EV_StageStart(const GameManager* gmgr, const PlaySession& session);
    /// The stage's result with its damage, wallet and weapon figures.
    static void EV_StageComplete(const GameManager* gmgr, const PlaySession& session, bool completed);
    static void EV_BossLevelReport(const GameManager* gmgr, const PlaySession& session);
    static void EV_GameOver(const GameManager* gmgr, const PlaySession& session);
    /// Also a gem spending when the price is above 0.
    static void EV_Revive(const GameManager* gmgr, const PlaySession& session, int gemPrice, ReviveType type);
    static void EV_Kiosk(const GameManager* gmgr, const PlaySession& session, const std::string& type,
                         const std::vector<std::string>& purchasedItems,
                         const std::vector<std::string>& items, bool viaAd, bool viaDukats,
                         bool convertedGemsToDukats, float visited, bool viaGems);
    static void EV_PerkShopBuy(const GameManager* gmgr, const PlaySession& session, const std::string& perk,
                               int price, bool viaAd);
    static void EV_PerkShopLeave(const GameManager* gmgr, const PlaySession& session, const std::string& perk,
                                 int price);
    static void EV_PowerupShopBuy(const GameManager* gmgr, const PlaySession& session,
                                  const std::string& powerup, int price, bool viaAd);
    static void EV_PowerupShopLeave(const GameManager* gmgr, const PlaySession& session,
                                    const std::string& powerup, int price);
    /// Gems exchanged for dukats beside a shop's offer.
    static void EV_ShopSideExchange(const GameManager* gmgr, const PlaySession& session,
                                    const std::string& shop, int gems, int dukats);
    /// The declined and rerolled lists are joined by commas; none is an empty list.
    static void EV_PerkPick(const GameManager* gmgr, const PlaySession& session, const std::string& chosen,
                            const std::vector<std::string>* declined,
                            const std::vector<std::string>* rerolled, bool rerollViaAd,
                            const std::string& transactionType, bool buyGemsPressed);
    static void EV_PowerupUse(const GameManager* gmgr, const PlaySession& session, const std::string& powerup,
                              const std::string& source, int usagesLeft);
    static void EV_PlayerPickup(const GameManager* gmgr, const PlaySession& session, const std::string& kind,
                                const std::string& id);
    static void EV_GameDrop(const GameManager* gmgr, const PlaySession& session, const std::string& dropType,
                            const std::string& dropID);
    static void EV_PauseMenu(const GameManager* gmgr, const PlaySession& session,
                             const std::string& menuShownTime);
    /// Also a gem source "END_CONVERSION" for the gems.
    static void EV_WorldEndExchange(const GameManager* gmgr, const PlaySession& session, int dukats,
                                    int gems);
    static void EV_LevelUpNotification(const GameManager* gmgr, const PlaySession& session, bool shown);
    /// A belt item used in a run, with the player's health as a share of its most and the stage
    /// times at which the belt was last opened and closed (-1 for never, or without a belt).
    static void EV_ItemUse(const GameItem& item, const PlaySession& session, float healthFraction,
                           float beltOpenedTime, float beltClosedTime);

    // The account's reports, and those of the home base's screens.
    /// The achievements dialog closed: what was claimed in it, when it opened, and the account's
    /// very first claim when it was made there.
    static void EV_AchievementDialog(const UserAccount& account, const std::vector<std::string>& claimed,
                                     const std::string& openedTime, const std::string& firstClaimed);
    /// A chest of the opening screen was emptied.
    static void EV_ChestOpen(const MetaChest& chest);
    /// The reminder of waiting chests was answered; `chest` is the first that waits, if any.
    static void EV_ChestPopup(const UserAccount& account, const MetaChest* chest, bool accepted);
    /// The daily rewards dialog closed, by whatever way.
    static void EV_DailyRewardDialog(const std::string& openedTime);
    static void EV_EndScreen(const UserAccount& account, const std::string& arrivalTime,
                             const std::string& statsPressedTime, const std::string& leaderboardPressedTime);
    /// Gems earned by watching an advertisement.
    static void EV_GemsForAD(int earned);
    static void EV_HomebaseArrival(const UserAccount* account, bool activeCheckpoint);
    static void EV_HomebaseLeft(const UserAccount* account, double timeInBase);
    /// The start of a play session, and the end of the last one, as the history counts them.
    static void EV_UserSessionStart(const UserHistory& history);
    static void EV_UserSessionEnd(const UserHistory& history);
    /// What the home base's first visits have done, reported as the player leaves it.
    static void EV_FTUEEvent(const UserHistory& history);
    /// A visit to the shop or to the talent trainer, with what was bought in it.
    static void EV_EquipmentShop(const UserHistory& history);
    static void EV_TalentShop(const UserHistory& history, const std::string& packId);
    /// A piece of equipment put on (`previous` is what the slot held, or none), or raised a level.
    static void EV_EquipmentChange(const OwnedEquipment* previous, const OwnedEquipment& equipped);
    static void EV_EquipmentUpgrade(const OwnedEquipment& entry, int cardsLeft);
    static void EV_CharacterUpgrade(const std::string& characterTag, int level, int shardsLeft);
    static void EV_DailyRewardClaimed(const std::string& rewardKey, int amount);
    // The season's reports.
    static void EV_SeasonCompleted(const BPSeason& season);
    static void EV_GameplayQuestCompleted(const DailyQuest& quest);
    // The home base's screens.
    /// The belt screen left: when it was entered, the first item put on the belt and the slots bought.
    static void EV_BeltPanel(const std::string& arrivalTime, const std::string& firstEquippedItem,
                             const std::string& boughtSlots);
    /// A talent raised at the trainer for `price` (0 when free), or rerolled (`viaAd` for an advertisement).
    static void EV_TalentBuy(const std::string& talent, int price);
    static void EV_TalentReroll(const std::string& talent, int price, bool viaAd);
    /// A weapon bought for `price` gems (also a gem spending in the shop), or put in hand.
    static void EV_WeaponBuy(const std::string& weapon, int price);
    static void EV_WeaponEquip(const std::string& weapon);
    /// A purchase of a gem pack ended; `boughtInGame` is 0 for a purchase from the shop's rows.
    static void EV_IAP_GEMS(const std::string& productId, int boughtInGame, bool success);
    /// A move between the home base's panels, named by their keys, or between the shop's pages
    /// (`inShopSwitch`, empty for a move between panels).
    static void EV_NavigationTracker(const UserAccount* account, const std::string& oldPanel,
                                     const std::string& newPanel, const std::string& inShopSwitch);
};

}  // namespace game
