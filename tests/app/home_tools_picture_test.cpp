// Screens of the home base drawn offscreen at 540 x 960 and compared loosely with the stored
// pictures: a developer's account with the gift-code button under the header and the developers'
// tools, and two world cards, a playable one and a locked one. DEADACRE_STORE_PICTURES stores them
// anew.
#include "account/account.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/graphics/image.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/widgets.h"
#include "frontend/front_end_fixture.h"
#include "frontend/main_panel.h"
#include "frontend/world_choice/world_choice_controller.h"
#include "platform/gui/interface.h"
#include "platform/window.h"
#include "ui/dynamic_ui.h"
#include "ui/panels/tab_switcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

// Each test calls Open, builds its screen through the front end fixture, lets the animations
// settle and hands the result to Compare.
class HomeToolsPicture : public test::FrontEndTest {
protected:
    // A failed ASSERT only leaves this function, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
    // stop before they use a null window or interface.
    void Open() {
        std::string why;
        window =
            platform::Window::Open({.title = "tools", .width = 540, .height = 960, .resizable = false}, why);
        ASSERT_TRUE(window) << why;
        // The icons lie in the build folder, two levels above the executable:
        // /build/tests/app_test leads to /build/icons. The lookup goes through /proc and so works
        // on Linux only.
        ui = std::make_unique<platform::Interface>(
            engine::ContentRoot(),
            std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "icons");
    }
    // The drawn picture is saved before anything is compared, so it is there to look at when the
    // test fails.
    void Compare(const std::string& name) {
        const engine::Image drawn = ui->DrawToImage(540, 960, {0.49f, 0.72f, 0.36f, 1});
        const auto out = std::filesystem::path(testing::TempDir()) / (name + ".png");
        ASSERT_TRUE(drawn.SavePng(out.string()));
        const auto stored = std::filesystem::path(DEADACRE_TESTS_SOURCE) / "app" / "data" / (name + ".png");
        // When storing, the new picture replaces the old one and nothing is compared, so such a
        // run says nothing about changes.
        if (std::getenv("DEADACRE_STORE_PICTURES")) {
            ASSERT_TRUE(drawn.SavePng(stored.string()));
            return;
        }
        EXPECT_LT(engine::ImageDifference(drawn, engine::Image::LoadPng(stored.string()), 24), 0.01f)
            << "drawn: " << out;
    }
    // The interface is released while its window still exists, and both before the base fixture
    // takes its own parts down.
    void TearDown() override {
        ui.reset();
        window.reset();
        FrontEndTest::TearDown();
    }
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::Interface> ui;
};

TEST_F(HomeToolsPicture, ADevelopersHomeBaseShowsTheToolsAndTheGiftCodeEntry) {
    ASSERT_NO_FATAL_FAILURE(Open());
    // Set before the home base is made, so that the panel finds a developer's account when it
    // starts.
    game::Account::MyAccount().SpecialToken = game::UserAccount::BuiltInSpecialToken;
    Instantiate("ui/frontend/home_base");
    Frames(3);
    auto panel = game::TabSwitcher::GetPanel<game::MainPanel>();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->GetNode()->Find("dev")->ActiveSelf()) << "special mode keeps the tools";
    // Shown by hand, so the picture does not depend on the conditions under which the button
    // appears.
    panel->giftClaimingButton->Show();
    Seconds(1);
    Compare("home_tools");
}

TEST_F(HomeToolsPicture, AWorldCardShowsItsRewardStripAndALockedOneItsChain) {
    ASSERT_NO_FATAL_FAILURE(Open());
    auto screen = engine::MakeScreenCanvas(app->ActiveScene(), "Cards", 10)->Find("safe");
    const auto& worlds = game::DataManager::Instance().ProgressionWorlds();
    for (int index : {0, 1}) {
        auto card = engine::Instantiate(*engine::Content::LoadTemplate("ui/frontend/world_card"), screen);
        auto rect = card->GetComponent<engine::RectTransform>();
        // With both anchors on the same point the card keeps its own size, and anchoredPosition
        // counts from the middle of the screen. The centres end up 310 to either side, 620 apart.
        rect->anchorMin = rect->anchorMax = {0.5f, 0.5f};
        rect->anchoredPosition = {0, index == 0 ? 310.0f : -310.0f};
        // World 0 is the playable card and world 1 the locked one, which holds as long as the
        // fixture's account has not opened the second world.
        card->GetComponent<game::WorldChoiceController>()->Set({}, *worlds[index], false);
    }
    Seconds(1);
    Compare("world_cards");
}

}  // namespace
