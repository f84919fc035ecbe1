#include "frontend/achievements/achievements_dialog.h"

#include "account/account.h"
#include "account/progress/counters.h"
#include "account/user_account.h"
#include "frontend/front_end_fixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class AchievementsSort : public test::FrontEndTest {};

std::vector<std::string> Tags(const std::vector<Achievement*>& list) {
    std::vector<std::string> tags;
    for (const Achievement* achievement : list)
        tags.push_back(achievement ? achievement->UniqueTag() : "|");
    return tags;
}

// One claimed, one claimable and two hidden slaying achievements: the list shows the claimable
// one first and the claimed one below the line; the onboarding lists the open ones once, then
// the claimable one.
TEST_F(AchievementsSort, ClaimableFirstAndTheClaimedBelowTheLineEachGroupOnce) {
    UserAccount& account = Account::MyAccount();
    account.Counters().IncrementIntCounter("actions.normal.graveyard.death", 1);
    ASSERT_TRUE(account.Achievements().Get("death-1")->Claim());
    account.Counters().IncrementIntCounter("kills.normal.graveyard.zombie", 100);
    const auto slaying = account.Achievements().GetAchievements(Achievement::Sort::Slaying);
    EXPECT_EQ(Tags(AchievementsDialog::SortAchievementList(slaying)),
              (std::vector<std::string>{"kills-100", "kills-1000", "kills-10000", "|", "death-1"}));
    EXPECT_EQ(Tags(AchievementsDialog::SortAchievementList(slaying, true)),
              (std::vector<std::string>{"kills-1000", "kills-10000", "|", "kills-100"}));
}

}  // namespace
}  // namespace game
