#include "frontend/achievements/achievements_panel.h"

#include "account/account.h"
#include "account/progress/counters.h"
#include "account/user_account.h"
#include "core/data/data_catalogues.h"
#include "core/data/data_manager.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "frontend/front_end_fixture.h"
#include "meta/achievements.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class MedalStrip : public test::FrontEndTest {
protected:
    engine::Ref<AchievementsPanel> Strip(int medals) {
        Account::MyAccount().Medals = medals;
        auto node = Instantiate("ui/achievements/achievements_button");
        Frames();
        return node->GetComponent<AchievementsPanel>();
    }
    static float Fill(const AchievementsPanel& strip) {
        return strip.progressFill->GetNode()->GetComponent<engine::RectTransform>()->anchorMax.x;
    }
    static bool Glowing(const AchievementsPanel& strip) { return strip.glows.front()->ActiveInHierarchy(); }
};

// A gain from 10 to 20 medals waits a second and a half, then counts up in half a second to 20
// exactly, through the values between; the bar follows towards the next rank at 30.
TEST_F(MedalStrip, AGainWaitsThenCountsUpToExactlyTheNewCount) {
    auto strip = Strip(10);
    ASSERT_TRUE(strip);
    EXPECT_EQ(strip->medalsLabel->text, "10/30");
    EXPECT_FLOAT_EQ(Fill(*strip), 0);
    Account::MyAccount().Medals = 20;
    Seconds(1.4);
    EXPECT_EQ(strip->medalsLabel->text, "10/30") << "the count-up waits";
    std::vector<std::string> shown;
    for (int frame = 0; frame < 60; ++frame) {
        Frames();
        if (shown.empty() || shown.back() != strip->medalsLabel->text)
            shown.push_back(strip->medalsLabel->text);
    }
    EXPECT_EQ(shown.back(), "20/30");
    EXPECT_GT(shown.size(), 4u) << "it counts through the values between";
    EXPECT_FLOAT_EQ(Fill(*strip), 0.5f);
    EXPECT_EQ(strip->lastMedalCount, 20);
}

// The rank's name and the medals: below the top the next rank's mark, at the top the count alone
// with a full bar.
TEST_F(MedalStrip, TheTopRankShowsTheCountAloneWithAFullBar) {
    const auto& ranks = DataManager::Instance().Ranks();
    auto strip = Strip(ranks.back().MedalsRequired + 5);
    EXPECT_EQ(strip->medalsLabel->text, std::to_string(ranks.back().MedalsRequired + 5));
    EXPECT_FLOAT_EQ(Fill(*strip), 1);
    strip->SetValuesForMedals(ranks[1].MedalsRequired);
    EXPECT_EQ(strip->medalsLabel->text,
              fmt::format("{}/{}", ranks[1].MedalsRequired, ranks[2].MedalsRequired));
    EXPECT_EQ(strip->rankLabel->text, "SCAVENGER");
}

// The strip glows while an achievement waits to be claimed, not while the header is disabled,
// and goes dark once it is claimed.
TEST_F(MedalStrip, GlowsWhileAnAchievementWaitsToBeClaimed) {
    auto strip = Strip(0);
    Seconds(2);
    EXPECT_FALSE(Glowing(*strip));
    UserAccount& account = Account::MyAccount();
    account.Counters().IncrementIntCounter("actions.normal.graveyard.death", 1);
    strip->ApplyDisplayState(UIDisplayState::Disabled);
    Seconds(2);
    EXPECT_FALSE(Glowing(*strip)) << "a disabled header does not call";
    strip->ApplyDisplayState(UIDisplayState::Visible);
    Seconds(2);
    EXPECT_TRUE(Glowing(*strip));
    ASSERT_TRUE(account.Achievements().Get("death-1")->Claim());
    Seconds(2);
    EXPECT_FALSE(Glowing(*strip));
}

}  // namespace
}  // namespace game
