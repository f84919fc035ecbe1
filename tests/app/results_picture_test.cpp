// The results of a run in the home base, drawn offscreen at 540 x 960 over the base's meadow and
// compared loosely with the stored pictures: a lost run with its statistics, a won run, the end
// wheel after it, and the exchange of a run's dukats for gems.
// DEADACRE_STORE_PICTURES stores them anew.
#include "account/account.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/graphics/image.h"
#include "engine/gui/text.h"
#include "engine/gui/theme.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "flow/session/session_tracker.h"
#include "frontend/dialogs/world_end_exchange_dialog.h"
#include "frontend/end_game/end_game_panel.h"
#include "frontend/front_end_fixture.h"
#include "platform/gui/interface.h"
#include "platform/window.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/panels/tab_switcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

std::filesystem::path BuildFolder() {
    return std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path();
}

/// Stored pictures sit beside the tests' sources.
std::filesystem::path DataFolder() {
    return std::filesystem::path(DEADACRE_TESTS_SOURCE) / "app" / "data";
}

class ResultsPicture : public test::FrontEndTest {
protected:
    /// A finished run of the first world, shown on the results panel.
    void Finish(bool won) {
        const auto& world = *game::DataManager::Instance().AllWorlds().At("realistic-warped");
        run = std::make_shared<game::PlaySession>(world.Tag, game::DifficultyScaling::Normal(), 100, false, 7,
                                                  game::Account::MyAccount(), nullptr, false, "frag-grenade");
        run->WorldDukats = 312;
        run->WorldKills = 142;
        run->Stage = won ? world.StageCount() - 1 : 3;
        auto tracker = game::SessionTracker::Start(*run);
        tracker->IsDone = true;
        if (won)
            tracker->LastCompletedStage = world.StageCount() - 1;
        else
            tracker->NotifyPlayerDied();
        panel->Setup(game::Account::MyAccount(), tracker);
        game::TabSwitcher::Switch<game::EndGamePanel>(0);
    }

    /// Draws the interface and compares it with the stored picture of that name.
    void Compare(platform::Interface& ui, const std::string& name) {
        const engine::Image drawn = ui.DrawToImage(540, 960, {0.49f, 0.72f, 0.36f, 1});
        const auto out = std::filesystem::path(testing::TempDir()) / (name + ".png");
        ASSERT_TRUE(drawn.SavePng(out.string()));
        const auto stored = DataFolder() / (name + ".png");
        if (std::getenv("DEADACRE_STORE_PICTURES")) {
            ASSERT_TRUE(drawn.SavePng(stored.string()));
            return;
        }
        const engine::Image expected = engine::Image::LoadPng(stored.string());
        // Drivers differ in the last bits of their rounding: a few pixels may stray, but not a
        // text that moved, clipped or changed.
        EXPECT_LT(engine::ImageDifference(drawn, expected, 24), 0.01f) << "drawn: " << out;
    }

    /// A window for the drawing and the home base's interface with its results panel.
    bool Open() {
        window = platform::Window::Open({.title = "results", .width = 540, .height = 960, .resizable = false},
                                        why);
        if (!window) return false;
        ui = std::make_unique<platform::Interface>(engine::ContentRoot(), BuildFolder() / "icons");
        Instantiate("ui/frontend/home_base");
        Frames(3);
        panel = game::TabSwitcher::Instance()->Switcher()->GetPanel<game::EndGamePanel>();
        why = "no results panel in the home base";
        return static_cast<bool>(panel);
    }

    void TearDown() override {
        ui.reset();
        window.reset();
        FrontEndTest::TearDown();
    }

    std::string why;
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::Interface> ui;
    engine::Ref<game::EndGamePanel> panel;
    std::shared_ptr<game::PlaySession> run;
};

TEST_F(ResultsPicture, DrawsALostRunLikeTheStoredPicture) {
    ASSERT_TRUE(Open()) << why;
    Finish(false);
    Seconds(3);
    Compare(*ui, "results_lost");
    panel->OnClickStatsIcon();
    Seconds(0.5);
    Compare(*ui, "results_stats");
}

TEST_F(ResultsPicture, DrawsAWonRunAndItsWheelLikeTheStoredPictures) {
    ASSERT_TRUE(Open()) << why;
    Finish(true);
    Seconds(3);
    Compare(*ui, "results_won");
    panel->OnClickToContinue(true);
    // The wheel waits with its no-thanks button, which shows after 2 s.
    Seconds(2.5);
    Compare(*ui, "results_wheel");
}

TEST_F(ResultsPicture, DrawsTheHomeBaseWithItsPlayButtonCaptionedAtTitleSize) {
    // The button shows once the character tutorials are behind the player.
    auto& info = game::Account::MyAccount().UserInfoData;
    info["CharFTUE"] = "true";
    info["CharFTUE2"] = "true";
    ASSERT_TRUE(Open()) << why;
    Seconds(1);
    auto play = engine::Application::Current().ActiveScene().FindDeep("play");
    ASSERT_TRUE(play);
    auto caption = play->Find("face/caption");
    ASSERT_TRUE(caption);
    EXPECT_EQ(caption->GetComponent<engine::UiText>()->style.fontSize, engine::Theme::Current().titleSize)
        << "the big green button reads at a title's size, not a caption's";
    Compare(*ui, "home_base");
}

TEST_F(ResultsPicture, DrawsTheExchangeOfDukatsForGemsLikeTheStoredPicture) {
    ASSERT_TRUE(Open()) << why;
    Finish(true);
    Seconds(1);
    game::DialogManager::ShowDialog(*engine::Content::LoadTemplate("ui/frontend/world_end_exchange"), "", "",
                                    true, std::any(run), {}, {});
    Seconds(1);
    Compare(*ui, "results_exchange");
}

}  // namespace
