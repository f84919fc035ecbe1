// The powerup button from its template beside Martin: what it shows of the carried powerup, the
// space bar that fires it, and the advertisement offer while the run has a powerup to give.
#include "presentation/hud/powerup_panel.h"

#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "effects/powerups/powerup.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/scene/time.h"
#include "flow/session/play_session.h"
#include "player/player_fixture.h"
#include "services/outside_services.h"
#include "ui/dynamic_ui.h"

#include <gtest/gtest.h>

namespace game::player_test {
namespace {

// Builds the powerup panel from its template next to a spawned player and reads the result back
// through view visibility, label texts and the uses left on the carried powerup. Each test first
// sets up the run (its advertisement picks, and once its world) and then calls Open, so the panel
// starts from that state. Input goes in through Space or by calling the panel's handlers directly,
// and frames have to pass before the views follow. Advertisement outcomes come from a scripted
// service whose results are queued before OnAdPick is called.
class PowerupPanelTest : public PlayerTest {
protected:
    void SetUp() override {
        PlayerTest::SetUp();
        martin = &SpawnPlayer("pistol");
        run = GameManager::Session();
        ASSERT_TRUE(run);
        ads = std::make_shared<ScriptedRewardedAds>();
        OutsideServices::Current().rewarded = ads;
    }
    void TearDown() override {
        // The outside services and the time scale are reached through static calls, so they
        // outlive the fixture. Without this reset the scripted advertisements, or a scale of 0.5
        // left by a test that stopped halfway, would reach the next test.
        OutsideServices::Reset();
        engine::Time::SetScale(1);
        PlayerTest::TearDown();
    }
    // ASSERT_TRUE can only be used in a function returning void, so the panel is handed over
    // through the member and not as a return value. The Step before it gives the panel the frame
    // in which it wakes.
    void Open() {
        node = engine::Instantiate(*engine::Content::LoadTemplate("ui/hud/powerup_panel"));
        Step();
        panel = node->GetComponent<PowerupPanel>();
        ASSERT_TRUE(panel && panel->IsInternalAwakeDone());
    }
    bool Shown(const std::string& path) const {
        return node->Find(path)->GetComponent<DynamicUI>()->IsShowingOrShown();
    }
    std::string Text(const std::string& path) const {
        return node->Find(path)->GetComponent<engine::UiText>()->text;
    }
    // Press and release each get a frame of their own, so two calls in a row are two separate
    // presses and not one held key.
    void Space() {
        engine::Input::FeedKey("space", true);
        Step();
        engine::Input::FeedKey("space", false);
        Step();
    }

    PlayerController* martin = nullptr;
    PlaySession* run = nullptr;
    std::shared_ptr<ScriptedRewardedAds> ads;
    engine::Ref<engine::Node> node;
    engine::Ref<PowerupPanel> panel;
};

TEST_F(PowerupPanelTest, APickedUpPowerupShowsAfterHalfASecondAndTheSpaceBarFiresIt) {
    run->PowerupAdPicks = 0;
    Open();
    EXPECT_TRUE(Shown("button/empty"));
    EXPECT_FALSE(Shown("button/ad"));
    martin->HandlePowerupPickup(PowerupIndex::Instance().GetPowerup("frag-grenade"), "zombie", 0);
    // Ten frames end inside the flash. The half second run after the next checks then passes its
    // end, wherever in the flash these frames stopped.
    Step(10);
    EXPECT_FALSE(Shown("button/full")) << "the pickup flash plays first";
    EXPECT_TRUE(node->Find("pickup")->ActiveSelf());
    Run(0.5f);
    EXPECT_TRUE(Shown("button/full"));
    EXPECT_FALSE(Shown("button/empty"));
    EXPECT_EQ(node->Find("button/full/icon")->GetComponent<engine::UiImage>()->icon, "icons/flash-grenade");
    EXPECT_EQ(Text("name/label"), "Frag Grenade");
    EXPECT_EQ(Text("button/full/count/label"), "3");
    EXPECT_FALSE(node->Find("pickup")->ActiveSelf());

    // A dialog that slows the game keeps the key from firing.
    engine::Time::SetScale(0.5f);
    Space();
    EXPECT_EQ(martin->CurrentPowerup->UsesRemaining(), 3);
    engine::Time::SetScale(1);
    // The same press at full speed costs one charge: the uses go from 3 to 2, the label follows,
    // and both the player and the run record it.
    Space();
    EXPECT_EQ(martin->CurrentPowerup->UsesRemaining(), 2);
    EXPECT_EQ(Text("button/full/count/label"), "2");
    EXPECT_TRUE(martin->HasUsedPowerup);
    EXPECT_EQ(run->PowerupChargesUsed, 1);
    // Cooling down: a second press right away is refused.
    panel->OnButtonPress();
    EXPECT_EQ(martin->CurrentPowerup->UsesRemaining(), 2);
}

TEST_F(PowerupPanelTest, WithNothingInHandTheRunsAdvertisementPickGivesAPowerup) {
    run->PowerupAdPicks = 1;
    engine::Instantiate(*engine::Content::LoadTemplate("ui/dialogs/dialog_manager"));
    Open();
    EXPECT_TRUE(Shown("button/ad"));
    EXPECT_FALSE(Shown("button/empty"));
    // One queued result answers one advertisement. The interrupted one gives nothing and leaves
    // the pick unspent, which is why the second OnAdPick below can still succeed with only one
    // pick in the run.
    ads->results.push_back(AdResult::UserInterrrupted);
    panel->OnAdPick();
    EXPECT_FALSE(martin->HasPowerup());
    EXPECT_EQ(ads->shown, std::vector<std::string>{"Powerup"});
    EXPECT_EQ(PowerupPanel::lastTooltipDismiss, run->Stage) << "the tooltip stays away for three stages";

    ads->results.push_back(AdResult::Completed);
    panel->OnAdPick();
    EXPECT_FALSE(martin->HasPowerup()) << "the roulette flips through the powerups first";
    // The wait ends as soon as the powerup arrives and gives up after 900 frames, so a roulette
    // that never stops fails the assertion below instead of hanging the test.
    for (int frame = 0; frame < 900 && !martin->HasPowerup(); ++frame)
        Step();
    ASSERT_TRUE(martin->HasPowerup()) << "the roulette gives the one it stops on";
    EXPECT_EQ(run->PowerupAdPicks, 0);
    Run(1.5f);
    EXPECT_TRUE(Shown("button/full"));
    EXPECT_FALSE(Shown("button/ad"));

    martin->KillPowerup();
    Step();
    EXPECT_TRUE(Shown("button/empty")) << "the pick is spent";
    // With the picks at 0 this call must not reach the advertisement service: the count stays at
    // 2, the interrupted showing and the completed one.
    panel->OnAdPick();
    EXPECT_EQ(ads->shown.size(), 2u);
}

TEST_F(PowerupPanelTest, TheIntroductionWorldWithNothingToOfferHidesTheButton) {
    run->World = DataManager::Instance().Worlds().AllWorlds().At("realistic_intro").get();
    // Both reasons to show the button are taken away before the panel opens: no powerup is carried
    // and no advertisement pick is left.
    run->PowerupAdPicks = 0;
    Open();
    EXPECT_FALSE(panel->UI()->IsShowingOrShown());
    martin->HandlePowerupPickup(PowerupIndex::Instance().GetPowerup("frag-grenade"), "zombie", 0);
    Step();
    EXPECT_TRUE(panel->UI()->IsShowingOrShown()) << "a powerup found there brings it back";
}

}  // namespace
}  // namespace game::player_test
