// The analytics reports of the account, defined beside the account they read.
#include "account/gifts/meta_chest.h"
#include "account/progress/user_history.h"
#include "account/user_account.h"
#include "services/analytics.h"

namespace game {

void AnalyticsManager::EV_AchievementDialog(const UserAccount& account,
                                            const std::vector<std::string>& claimed,
                                            const std::string& openedTime, const std::string& firstClaimed) {
    Report("achievement_dialog", {{"claimed", claimed},
                                  {"opened", openedTime},
                                  {"first", firstClaimed},
                                  {"brand_new", account.BrandNew}});
}

void AnalyticsManager::EV_ChestOpen(const MetaChest& chest) {
    Report("chest_open", {{"chest", MetaChestUtil::TypeName(chest.Type)},
                          {"items", chest.Items.size()},
                          {"tag", chest.SpecialTag}});
}

void AnalyticsManager::EV_ChestPopup(const UserAccount& account, const MetaChest* chest, bool accepted) {
    Report("chest_popup", {{"chest", chest ? MetaChestUtil::TypeName(chest->Type) : ""},
                           {"waiting", account.ChestInbox.size()},
                           {"accepted", accepted}});
}

void AnalyticsManager::EV_DailyRewardDialog(const std::string& openedTime) {
    Report("daily_reward_dialog", {{"opened", openedTime}});
}

void AnalyticsManager::EV_EndScreen(const UserAccount& account, const std::string& arrivalTime,
                                    const std::string& statsPressedTime,
                                    const std::string& leaderboardPressedTime) {
    Report("EndScreen", {{"arrival", arrivalTime},
                         {"statsPressed", statsPressedTime},
                         {"leaderboardPressed", leaderboardPressedTime},
                         {"brand_new", account.BrandNew}});
}

void AnalyticsManager::EV_GemsForAD(int earned) {
    Report("gems_for_ad", {{"gems", earned}});
}

void AnalyticsManager::EV_HomebaseArrival(const UserAccount*, bool activeCheckpoint) {
    Report("homebase_arrival", {{"active_checkpoint", activeCheckpoint}});
}

void AnalyticsManager::EV_HomebaseLeft(const UserAccount* account, double timeInBase) {
    nlohmann::ordered_json fields = {{"seconds", timeInBase}};
    if (account && account->UserHistory)
        fields["play_start"] = static_cast<int>(account->UserHistory->PlayStart);
    Report("homebase_left", std::move(fields));
}

void AnalyticsManager::EV_IAP_GEMS(const std::string& productId, int boughtInGame, bool success) {
    Report("iap_gems", {{"product", productId}, {"amount", boughtInGame}, {"success", success}});
}

void AnalyticsManager::EV_NavigationTracker(const UserAccount* account, const std::string& oldPanel,
                                            const std::string& newPanel, const std::string& inShopSwitch) {
    nlohmann::ordered_json fields = {{"old_panel", oldPanel},
                                     {"new_panel", newPanel},
                                     {"page", inShopSwitch},
                                     {"character-screen-open", newPanel == "character"},
                                     {"home-screen-open", newPanel == "mainMenu"},
                                     {"belt-screen-open", newPanel == "utilityBelt"},
                                     {"talent-screen-open", newPanel == "talents"},
                                     {"shop-screen-open", newPanel == "shop"}};
    if (account) fields["brand_new"] = account->BrandNew;
    Report("navigation", std::move(fields));
}

}  // namespace game
