// The prize of a watched advertisement: the card flips through the other powerups, slower and
// slower, opens on the prize and gives it to the run once.
#include "account/account.h"
#include "effects/powerups/powerup.h"
#include "engine/content/content.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "flow/manager/game_manager.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "frontend/dialogs/powerup_spin_dialog.h"
#include "frontend/front_end_fixture.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

// Follows the prize card frame by frame, recording each name shown and the time between flips, and
// then checks when the run receives the prize. The setup changes two things shared by the process,
// the powerup index and the current session, and TearDown puts the index back and clears the
// session. The run's count of advertisement picks tells whether the prize was given, and how
// often.
class PowerupSpinTest : public test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // Two more powerups beside the game's own, so that the card always has others to flip
        // through.
        auto& index = PowerupIndex::Instance();
        kept = index.powerups;
        for (const char* tag : {"spin-a", "spin-b"}) {
            // A copy is renamed, as the index holds shared pointers and renaming the original
            // would change the game's own powerup. Distinct names let the set of shown names tell
            // the cards apart.
            auto other = index.powerups.front()->Copy();
            other->uniqueTag = tag;
            other->uiName = tag;
            index.powerups.push_back(other);
        }
        run = std::make_shared<PlaySession>("realistic-warped", DifficultyScaling::Normal(), 100, false, 7,
                                            Account::MyAccount(), nullptr, false, "frag-grenade");
        // Starting at 2 makes a double gift visible: one prize leaves 1, a second would leave 0.
        run->PowerupAdPicks = 2;
        GameManager::SetSession(run, false);
    }
    void TearDown() override {
        GameManager::SetSession(nullptr, false);
        PowerupIndex::Instance().powerups = kept;
        FrontEndTest::TearDown();
    }
    std::vector<std::shared_ptr<Powerup>> kept;
    std::shared_ptr<PlaySession> run;
};

TEST_F(PowerupSpinTest, TheCardFlipsThroughTheOthersSlowerAndSlowerAndGivesThePrizeOnce) {
    auto dialog = DialogManager::ShowDialog(*engine::Content::LoadTemplate("ui/frontend/powerup_spin"), "",
                                            "", false, std::any(run.get()), {}, {})
                      .As<PowerupSpinDialog>();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(dialog->Prize());
    const std::string prize = dialog->Prize()->uiName;
    std::set<std::string> shown;
    std::vector<double> flipTimes;
    int last = dialog->CountDown();
    double lastFlip = clockSeconds;
    // The reference is tested first because the dialog may be destroyed during a frame. The limit
    // of 5 seconds ends the loop if the countdown stalls.
    while (dialog && dialog->CountDown() > 0 && clockSeconds < 5) {
        // The name is read while the countdown is above zero, so the prize, which appears at zero,
        // stays out of the set.
        shown.insert(dialog->powerupName->text);
        Frames();
        if (dialog && dialog->CountDown() != last) {
            flipTimes.push_back(clockSeconds - lastFlip);
            lastFlip = clockSeconds;
            last = dialog->CountDown();
        }
    }
    ASSERT_EQ(flipTimes.size(), 10u);
    EXPECT_NEAR(flipTimes.front(), 0.1, 0.03);
    // The gaps grow from 0.1 seconds to 1 / 3.78, about 0.26. Flips are noticed on whole frames,
    // hence the tolerance.
    EXPECT_NEAR(flipTimes.back(), 1 / 3.78, 0.03);
    EXPECT_FALSE(shown.contains(prize)) << "the flips show only the other powerups";
    EXPECT_EQ(shown.size(), PowerupIndex::Instance().powerups.size() - 1) << "and each of them";

    Seconds(0.3);
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->powerupName->text, prize);
    EXPECT_FLOAT_EQ(dialog->masterTransform->LocalScale().x, 1);
    EXPECT_EQ(run->PowerupAdPicks, 2) << "the prize comes after the flash";
    Seconds(1.5);
    EXPECT_EQ(run->PowerupAdPicks, 1);
    EXPECT_TRUE(run->HasWatchedRewardedAd);
    EXPECT_TRUE(!dialog || !dialog->IsShowingOrShown());
    // Another second passes to show that nothing gives the prize again after the dialog has gone.
    Seconds(1);
    EXPECT_EQ(run->PowerupAdPicks, 1);
}

}  // namespace
}  // namespace game
