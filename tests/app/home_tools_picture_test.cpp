// The home base of a developer's account, drawn offscreen at 540 x 960 and compared loosely with
// the stored picture: the gift-code button under the header and the developers' tools with the
// stored-settings editor. DEADACRE_STORE_PICTURES stores it anew.
#include "account/account.h"
#include "account/user_account.h"
#include "engine/content/content_root.h"
#include "engine/graphics/image.h"
#include "frontend/front_end_fixture.h"
#include "frontend/main_panel.h"
#include "platform/gui/interface.h"
#include "platform/window.h"
#include "ui/dynamic_ui.h"
#include "ui/panels/tab_switcher.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>

namespace {

class HomeToolsPicture : public test::FrontEndTest {
protected:
    void TearDown() override {
        ui.reset();
        window.reset();
        FrontEndTest::TearDown();
    }
    std::unique_ptr<platform::Window> window;
    std::unique_ptr<platform::Interface> ui;
};

TEST_F(HomeToolsPicture, ADevelopersHomeBaseShowsTheToolsAndTheGiftCodeEntry) {
    std::string why;
    window = platform::Window::Open({.title = "tools", .width = 540, .height = 960, .resizable = false}, why);
    ASSERT_TRUE(window) << why;
    ui = std::make_unique<platform::Interface>(
        engine::ContentRoot(),
        std::filesystem::read_symlink("/proc/self/exe").parent_path().parent_path() / "icons");
    game::Account::MyAccount().SpecialToken = game::UserAccount::BuiltInSpecialToken;
    Instantiate("ui/frontend/home_base");
    Frames(3);
    auto panel = game::TabSwitcher::GetPanel<game::MainPanel>();
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->GetNode()->Find("dev")->ActiveSelf()) << "special mode keeps the tools";
    panel->giftClaimingButton->Show();
    Seconds(1);
    const engine::Image drawn = ui->DrawToImage(540, 960, {0.49f, 0.72f, 0.36f, 1});
    const auto out = std::filesystem::path(testing::TempDir()) / "home_tools.png";
    ASSERT_TRUE(drawn.SavePng(out.string()));
    const auto stored = std::filesystem::path(DEADACRE_TESTS_SOURCE) / "app" / "data" / "home_tools.png";
    if (std::getenv("DEADACRE_STORE_PICTURES")) {
        ASSERT_TRUE(drawn.SavePng(stored.string()));
        return;
    }
    EXPECT_LT(engine::ImageDifference(drawn, engine::Image::LoadPng(stored.string()), 24), 0.01f)
        << "drawn: " << out;
}

}  // namespace
