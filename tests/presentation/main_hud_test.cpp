// The run's heads-up display, read from its template: the hurt veil, the gem count-up, the timer,
// the stage label and the level-up button.
#include "presentation/hud/main_hud.h"

#include "account/wallet.h"
#include "core/currency.h"
#include "engine/audio/haptics.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "presentation/hud_fixture.h"
#include "presentation/perk_picker.h"
#include "ui/dynamic_ui.h"
#include "ui/items/item_panel.h"

#include <gtest/gtest.h>

namespace test {
// Drives a HUD copied from its template by changing the run's state (health, wallet, world time,
// stage, perk picks), stepping frames and reading back what the widgets show. The fixture starts a
// run, copies the HUD and finds its components by node path, so a renamed node in the template
// breaks the tests here. The widgets pick up a change during a step, so a change and its check
// need a Step between them. A test that wants another kind of run has to destroy the copy and make
// a new one.
ENGINE_REGISTER(HudTestVital, game::GameComponent);
}  // namespace test

namespace game {
namespace {

class MainHudTest : public test::HudTest {
protected:
    // The run is started before the HUD is copied, and a frame passes before the components are
    // looked up. The three component references belong to this copy: once a test destroys hud,
    // they must not be used.
    void SetUp() override {
        HudTest::SetUp();
        Run();
        hud = Copy("templates/presentation/hud");
        Step();
        top = hud->Find("Safe/Top")->GetComponent<MainHUD>();
        hurt = hud->Find("Hurt")->GetComponent<HurtOverlay>();
        levelUp = hud->Find("Safe/Bottom/LevelUp")->GetComponent<LevelUpNotification>();
    }
    // Takes a share of the maximum health, not of what is left. The cast cuts fractions off, so a
    // small share of a small maximum costs nothing: 0.05 of 10 is 0.5, which becomes 0.
    void Hit(float fraction) {
        player->Health -= static_cast<int>(fraction * static_cast<float>(player->MaxHealth()));
    }
    engine::Ref<engine::Node> hud;
    engine::Ref<MainHUD> top;
    engine::Ref<HurtOverlay> hurt;
    engine::Ref<LevelUpNotification> levelUp;
};

TEST_F(MainHudTest, AHitFlashesTheVeilAndOnlyTheFirstOfTwoQuickHitsVibrates) {
    // With a maximum of zero, Hit would take nothing and the checks below would fail for the wrong
    // reason.
    ASSERT_GT(player->MaxHealth(), 0);
    EXPECT_EQ(hurt->Alpha(), 0);
    // The counter is static and may hold plays from before this test, so the checks compare
    // against this starting value.
    const int played = engine::Haptics::PlayCount();
    Hit(0.3f);
    Step();
    EXPECT_FLOAT_EQ(hurt->Alpha(), 0.8f) << "a loss of 30 % raises it by 2.4, held at a hit's most";
    EXPECT_EQ(engine::Haptics::LastPlayed(), engine::HapticPreset::MediumImpact);
    EXPECT_EQ(engine::Haptics::PlayCount(), played + 1);
    Step(2);
    Hit(0.05f);
    Step();
    EXPECT_EQ(engine::Haptics::PlayCount(), played + 1) << "within 0.1 s of the last";
    // The two hits leave about 65 % of health, well above the quarter below which the veil stays.
    Step(120);
    EXPECT_FLOAT_EQ(hurt->Alpha(), 0) << "above a quarter of health it fades out";
    EXPECT_FALSE(hud->Find("Hurt")->GetComponent<engine::UiImage>()->Enabled());
}

TEST_F(MainHudTest, AtLowHealthTheVeilNeverFadesAway) {
    // The expected values need this division to come out at a tenth. A maximum of 105 would give
    // 10, or 9.5 %, and a veil of 0.279 instead of 0.27, far outside the tolerance.
    player->Health = player->MaxHealth() / 10;
    Step(300);
    // A steady veil, fainter than a hit's flash: 0.45 of the way from a quarter of health to none.
    EXPECT_NEAR(hurt->Alpha(), 0.45f * 0.6f, 1e-4f);
    // Red at the edges, clear in the middle where the character stands.
    auto veil = hud->Find("Hurt")->GetComponent<engine::UiImage>();
    // The steady strength is carried by the rim's colour, while the image's own colour stays fully
    // transparent.
    EXPECT_NEAR(veil->rimColor.w, 0.45f * 0.6f, 1e-4f);
    EXPECT_EQ(veil->color.w, 0);
    EXPECT_GT(veil->rim, 0);
}

TEST_F(MainHudTest, DelayedGemsCountUpToTheWalletWithoutPassingIt) {
    auto& wallet = *account().Wallet;
    wallet.UpdateAmount(Currency::Gem(), 30, false);
    // The wallet already holds the 30 gems; the label shows them less the delayed ones, so it
    // starts from 0.
    top->DelayGems(30, 0.5f, 0.25f);
    Step();
    auto gems = hud->Find("Safe/Top/gems/label")->GetComponent<engine::UiText>();
    EXPECT_EQ(gems->text, "0");
    // With frames of a sixtieth of a second, 28 have run by now, 0.47 s, just short of the wait.
    Step(27);
    EXPECT_EQ(gems->text, "0") << "waits half a second";
    // Now 38 frames have run, about 0.63 s: past the wait and partway through the count.
    Step(10);
    const int shown = std::stoi(gems->text);
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, 30);
    for (int frame = 0; frame < 4; ++frame) {
        Step(1, 0.5);
        EXPECT_LE(std::stoi(gems->text), 30) << "long frames never pass the wallet";
    }
    EXPECT_EQ(gems->text, "30");
    // Nothing may stay held back, or the label would lag behind the wallet from then on.
    EXPECT_EQ(top->DelayedGems(), 0);
}

TEST_F(MainHudTest, TheTimerShowsTenthsUpToAMinuteAndWholeSecondsAfter) {
    top->OnToggleTimePanel();
    auto label = hud->Find("Safe/Top/timer/face/caption")->GetComponent<engine::UiText>();
    struct Case {
        float time;
        const char* text;
    };
    // The cases sit around the change of format. 59.96 would round to 60.0 in tenths and is
    // written as 60s; 60.4 rounds to 60 and stays in seconds; 60.6 rounds to 61 and becomes 1m
    // 01s.
    for (const Case& c :
         {Case{12.34f, "12.3s"}, Case{59.96f, "60s"}, Case{60.4f, "60s"}, Case{60.6f, "1m 01s"}}) {
        session->GMgr = nullptr;
        // The label must be read with exactly this time: one frame added to 12.34 would already
        // show 12.4s.
        session->RealTotalWorldTime = c.time;
        Step();
        EXPECT_EQ(label->text, c.text) << c.time;
    }
}

TEST_F(MainHudTest, AWarpRunNamesItsRankAndSubstage) {
    // The index counts from zero and a rank has five stages: 7 / 5 = 1 gives rank 2, and 7 % 5 = 2
    // gives stage 3.
    Run("warp", 7);
    auto label = hud->Find("Safe/Top/stage")->GetComponent<engine::UiText>();
    engine::Destroy(hud);
    Step();
    hud = Copy("templates/presentation/hud");
    Step();
    // The earlier label went with the destroyed HUD, so it is looked up again in the new copy.
    label = hud->Find("Safe/Top/stage")->GetComponent<engine::UiText>();
    EXPECT_EQ(label->text, "Rank 2 · stage 3/5");
    // This name contains "warp" as well but is worded as a plain run; index 1 is shown as stage 2.
    Run("realistic-warped", 1);
    engine::Destroy(hud);
    Step();
    hud = Copy("templates/presentation/hud");
    Step();
    EXPECT_EQ(hud->Find("Safe/Top/stage")->GetComponent<engine::UiText>()->text,
              "Stage 2/" + std::to_string(session->StageCount()));
}

TEST_F(MainHudTest, TheLevelUpButtonShowsWhilePicksWaitAndNotOnceTheWorldIsCleared) {
    EXPECT_FALSE(levelUp->Shown());
    session->AwardPerkPick(1);
    Step();
    EXPECT_TRUE(levelUp->Shown());
    Step(30);
    EXPECT_TRUE(levelUp->UI()->IsShowingOrShown());
    // Stages count from zero, so this is the last one.
    session->Stage = session->StageCount() - 1;
    manager->NotifyStageCleared(true, true, false);
    Step();
    EXPECT_FALSE(levelUp->Shown()) << "the last stage is cleared with a pick unclaimed";
}

TEST_F(MainHudTest, TheBeltOpenedOverAWaitingLevelUpKeepsTheButtonHidden) {
    // The first pickup opens the belt where the level-up button stands; the button stays behind it.
    session->AwardPerkPick(1);
    // The button has to be up before the belt opens, so that the test sees it being pushed away
    // and not merely held back.
    Step(30);
    ASSERT_TRUE(levelUp->UI()->IsShowingOrShown());
    auto belt = manager->GetGameComponent<ItemPanel>();
    ASSERT_TRUE(belt);
    belt->ShowInventory();
    // The pick stays unclaimed through these frames, so the button has a reason to come back in
    // each of them.
    Step(60);
    EXPECT_TRUE(belt->OpenBelt);
    EXPECT_FALSE(levelUp->UI()->IsShowingOrShown());
}

}  // namespace
}  // namespace game
