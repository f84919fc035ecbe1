// The developer's panel of the home base: dukats, a fresh or a fully open home base and an erased
// account, for an account in special mode only.
#include "frontend/dev_cheat_controller.h"

#include "account/account.h"
#include "account/progress/home_base_progress.h"
#include "account/storage/user_data.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "frontend/front_end_fixture.h"
#include "frontend/main_panel.h"
#include "ui/panels/tab_switcher.h"

#include <gtest/gtest.h>

namespace game {
namespace {

using State = HomeBaseTile::TileState;

// Presses the cheat buttons by calling their handlers and compares the account in memory with the
// copy in UserData. The setup saves the account once, so that there is a stored state to compare
// with or to erase from. One test runs the handlers without special mode and expects no change,
// the other turns the mode on and follows the effects. Clearing the base comes last there, since
// it asks the application to quit.
class DevCheatTest : public test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        MainPanel::ResetStatics();
        Instantiate("ui/frontend/home_base");
        Frames(3);
        auto panel = TabSwitcher::GetPanel<MainPanel>();
        ASSERT_TRUE(panel);
        cheats = panel->GetNode()->Find("dev")->GetComponent<DevCheatController>();
        ASSERT_TRUE(cheats);
        // A plot for sale beside the yard, so that opening the base shows.
        plot = Account::MyAccount().HomeBaseProgress->GetTile(51, 52);
        ASSERT_TRUE(plot);
        Account::SaveMyAccount();
    }
    static int Dukats() { return Account::MyAccount().Wallet->GetAmountOf(Currency::Dukat()).Amount(); }
    // Reads back what was saved, not the live account, so a change that was never saved does not
    // show here. With nothing stored it gives an empty Json.
    static Json Stored() { return UserData::GetJSON("userAccount").value_or(Json()); }
    engine::Ref<DevCheatController> cheats;
    std::shared_ptr<HomeBaseTile> plot;
};

TEST_F(DevCheatTest, EveryButtonDoesNothingOutsideSpecialMode) {
    ASSERT_FALSE(Account::MyAccount().SpecialMode());
    const int dukats = Dukats();
    const State plotState = plot->State;
    const Json stored = Stored();
    // The handlers share one signature, so a list of member pointers runs them through the same
    // checks. A new cheat button has to be added to this list to be covered.
    for (auto press :
         {&DevCheatController::DEV_SC_CHEAT_CLICK, &DevCheatController::DEV_BASE_CLEAR_CHEAT_CLICK,
          &DevCheatController::DEV_BASE_UNLOCK_CHEAT_CLICK, &DevCheatController::DEV_ResetAccount}) {
        ((*cheats).*press)();
        Seconds(0.5);
        EXPECT_FALSE(TopDialog()) << "no developer dialog opens";
    }
    EXPECT_EQ(Dukats(), dukats);
    EXPECT_EQ(plot->State, plotState);
    EXPECT_EQ(Stored(), stored);
    // This key is the one that clearing the base removes, so its presence shows that the clear
    // button was refused too.
    EXPECT_TRUE(Stored().contains("HomeBaseProgress"));
    EXPECT_FALSE(app->QuitRequested());
}

TEST_F(DevCheatTest, InSpecialModeTheButtonsGiveDukatsOpenOrForgetTheBaseAndAskBeforeErasing) {
    UserAccount& account = Account::MyAccount();
    // Holding the built-in token is what puts the account in special mode; the assertion below
    // confirms it before any button is pressed.
    account.SpecialToken = UserAccount::BuiltInSpecialToken;
    ASSERT_TRUE(account.SpecialMode());
    const int dukats = Dukats();
    cheats->DEV_SC_CHEAT_CLICK();
    cheats->DEV_SC_CHEAT_CLICK();
    // Two presses must add up, which a handler that set a fixed amount would fail.
    EXPECT_EQ(Dukats(), dukats + 2 * DevCheatController::CheatDukats);
    EXPECT_EQ(Stored()["Wallet"]["dukat"], dukats + 2 * DevCheatController::CheatDukats) << "saved each time";

    cheats->DEV_BASE_UNLOCK_CHEAT_CLICK();
    for (const auto& tile : account.HomeBaseProgress->ImportantTiles())
        EXPECT_EQ(tile->State, State::LEVEL_1) << tile->UniqueTag();
    EXPECT_EQ(plot->State, State::LEVEL_1);
    Seconds(1);

    // The erasing question answered No keeps the account.
    cheats->DEV_ResetAccount();
    Seconds(0.5);
    ASSERT_TRUE(TopDialog());
    Tap(TopDialog()->GetNode()->FindDeep("no"));
    Seconds(0.5);
    EXPECT_TRUE(UserData::HasKey("userAccount"));
    EXPECT_FALSE(app->QuitRequested());

    // Clearing drops the base from the stored account and keeps the rest, such as the wallet. The
    // checks read the stored copy, as that is what the next start loads.
    cheats->DEV_BASE_CLEAR_CHEAT_CLICK();
    EXPECT_TRUE(UserData::HasKey("userAccount"));
    EXPECT_FALSE(Stored().contains("HomeBaseProgress"));
    EXPECT_TRUE(Stored().contains("Wallet"));
    EXPECT_TRUE(app->QuitRequested());
}

}  // namespace
}  // namespace game
