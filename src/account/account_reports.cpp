// The analytics reports of the account, defined beside the account they read.
#include "account/progress/user_history.h"
#include "account/user_account.h"
#include "services/analytics.h"

namespace game {

void AnalyticsManager::EV_EndScreen(const UserAccount& account, const std::string& arrivalTime,
                                    const std::string& statsPressedTime,
                                    const std::string& leaderboardPressedTime) {
    Report("EndScreen", {{"arrival", arrivalTime},
                         {"statsPressed", statsPressedTime},
                         {"leaderboardPressed", leaderboardPressedTime},
                         {"brand_new", account.BrandNew}});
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

}  // namespace game
