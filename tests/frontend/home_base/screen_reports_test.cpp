// The home base's screens file their analytics reports when the player leaves them, by whatever
// way, and a move between panels or shop pages is reported with the panels' keys.
#include "account/account.h"
#include "account/gifts/meta_chest.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "engine/content/content.h"
#include "engine/scene/node.h"
#include "frontend/achievements/achievements_dialog.h"
#include "frontend/chests/chest_claim_dialog.h"
#include "frontend/daily/daily_cinema.h"
#include "frontend/daily/daily_rewards.h"
#include "frontend/front_end_fixture.h"
#include "frontend/main_panel.h"
#include "services/analytics.h"
#include "services/outside_services.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/panels/tab_switcher.h"
#include "ui/shop/shop_panel.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Brings up the home base, lets its opening settle and then empties the analytics, so a test finds
// only what it caused itself. Each test shows or leaves screens by calling their handlers directly
// and then reads the filed reports back by event name.
class ScreenReports : public test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        MainPanel::ResetStatics();
        base = Instantiate("ui/frontend/home_base");
        Seconds(1);
        // Clearing comes last, after the home base has had its second to run: a report filed by
        // its opening would otherwise spoil the exact counts the tests compare.
        AnalyticsManager::Clear();
    }
    void TearDown() override {
        // The cinema test puts its own advertisements into the shared services; without this reset
        // they would still be there for the next test.
        OutsideServices::Reset();
        FrontEndTest::TearDown();
    }
    // The loaded template is dereferenced at once, so the path must name an existing one. The
    // result is the general dialog, and callers cast it to the kind they expect.
    engine::Ref<GenericDialog> Show(const std::string& path, DialogValue custom = {}) {
        return DialogManager::ShowDialog(*engine::Content::LoadTemplate(path), "", "", true,
                                         std::move(custom), {}, {});
    }
    engine::Ref<engine::Node> base;
};

// The reminder of waiting chests reports its answer with the first chest that waits, and
// leaving one panel for another reports both panels' keys.
TEST_F(ScreenReports, TheChestReminderAndAMoveBetweenPanelsAreReported) {
    UserAccount& account = Account::MyAccount();
    // One waiting chest serves both showings. The first is declined and the second accepted, so
    // the two reports come in that order.
    account.ChestInbox.push_back(ChestOf(MetaChest::ChestType::Legendary, 1).ToJson());
    auto declined = Show("ui/chests/chest_claim").As<ChestClaimDialog>();
    ASSERT_TRUE(declined);
    Seconds(0.5);
    declined->OnClose();
    Seconds(1);
    auto accepted = Show("ui/chests/chest_claim").As<ChestClaimDialog>();
    ASSERT_TRUE(accepted);
    Seconds(0.5);
    accepted->OnClaim();
    Seconds(1);
    const auto popups = Reports("chest_popup");
    ASSERT_EQ(popups.size(), 2u);
    EXPECT_EQ(popups[0]["chest"], "Legendary");
    EXPECT_EQ(popups[0]["accepted"], false);
    EXPECT_EQ(popups[1]["accepted"], true);

    const auto moves = Reports("navigation");
    // Stops the test here when there is no move, because back() on an empty list is undefined.
    ASSERT_FALSE(moves.empty()) << "the claim led to the shop";
    EXPECT_EQ(moves.back()["old_panel"], "mainMenu");
    EXPECT_EQ(moves.back()["new_panel"], "shop");
    EXPECT_EQ(moves.back()["shop-screen-open"], true);
    EXPECT_EQ(moves.back()["home-screen-open"], false);
    // A move between panels carries an empty page. The page is filled once the shop switches its
    // own page, as the "offers" check below shows.
    EXPECT_EQ(moves.back()["page"], "");

    auto shop = TabSwitcher::GetPanel<ShopPanel>();
    ASSERT_TRUE(shop);
    shop->OnSwitchToGems();
    EXPECT_EQ(Reports("navigation").back()["page"], "offers");
    // The failed purchase of product1 is reported with success false, while the successful one of
    // dukats1 is not reported at all: the product decides, not the result.
    shop->OnProductPurchased("product1", false);
    shop->OnProductPurchased("dukats1", true);
    const auto packs = Reports("iap_gems");
    ASSERT_EQ(packs.size(), 1u) << "only gem packs are reported";
    EXPECT_EQ(packs[0]["product"], "product1");
    EXPECT_EQ(packs[0]["success"], false);
}

// The daily rewards dialog reports its opening however it is left; the achievements dialog what
// was claimed in it; the cinema button the gems an advertisement earned.
TEST_F(ScreenReports, TheDailyAchievementAndCinemaScreensReportHowTheyWereLeft) {
    auto daily = Show("ui/daily/daily_rewards").As<DailyRewardsDialog>();
    ASSERT_TRUE(daily);
    Seconds(0.5);
    daily->OnClose();
    Seconds(1);
    daily = Show("ui/daily/daily_rewards").As<DailyRewardsDialog>();
    Seconds(0.5);
    // Two claims with no frame between them, as a double tap would give. With the earlier close
    // that makes two reports, where a second claim that counted would make three.
    daily->ClaimReward();
    daily->ClaimReward();
    Seconds(1);
    const auto days = Reports("daily_reward_dialog");
    ASSERT_EQ(days.size(), 2u) << "a second tap reports nothing more";
    EXPECT_FALSE(days[1]["opened"].get<std::string>().empty());

    auto achievements = Show("ui/achievements/achievements").As<AchievementsDialog>();
    ASSERT_TRUE(achievements);
    Seconds(1);
    achievements->OnClose();
    Seconds(1);
    const auto dialogs = Reports("achievement_dialog");
    ASSERT_EQ(dialogs.size(), 1u);
    // Nothing was claimed before closing, so the report is still filed, with an empty list and an
    // empty first entry.
    EXPECT_TRUE(dialogs[0]["claimed"].empty());
    EXPECT_EQ(dialogs[0]["first"], "");

    auto ads = std::make_shared<ScriptedRewardedAds>();
    ads->results = {AdResult::Completed};
    // The scripted advertisement has to be in place before the button is pressed, since the press
    // is what plays it.
    OutsideServices::Current().rewarded = ads;
    auto cinema = base->GetComponentInChildren<DailyCinemaButton>(true);
    ASSERT_TRUE(cinema);
    cinema->EarnGemsViaAd();
    Seconds(1);
    const auto gems = Reports("gems_for_ad");
    ASSERT_EQ(gems.size(), 1u);
    EXPECT_EQ(gems[0]["gems"], 10);
}

}  // namespace
}  // namespace game
