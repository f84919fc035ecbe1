/*
 * Checks the home base guide's rules on money and unlocking, and when a newcomer gets the play
 * button, by calling the functions directly without making any screen. The tests share the
 * account's wallet: they set the dukats, ask the guide and compare its answer or the new balance.
 * Prices are tried from both sides, one dukat short and exactly enough, since that is where the
 * answers change.
 */
#include "frontend/onboarding/home_base_tutorial.h"
#include "account/account_fixture.h"
#include "account/progress/home_base_progress.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "frontend/home_base/home_base_exit.h"

namespace {

using game::Currency;
namespace guide = game::home_base_guide;

class HomeBaseGuide : public test::AccountTest {
protected:
    game::Wallet& Wallet() { return *game::Account::MyAccount().Wallet; }
    // Sets the balance rather than adding to it, so a test can go from 370 down to 19.
    void Hold(int dukats) { Wallet().UpdateAmount(Currency::Dukat(), dukats, false); }
    int Dukats() { return Wallet()[Currency::Dukat()]; }
};

TEST_F(HomeBaseGuide, AMerchantsPriceIsToppedUpToExactlyWhatItCosts) {
    // From 120 the top-up adds 130; at 250 or above it adds nothing, and a richer purse of 900 is
    // not cut down.
    const struct {
        int held, expected;
    } cases[] = {{0, 250}, {120, 250}, {249, 250}, {250, 250}, {900, 900}};
    for (const auto& each : cases) {
        Hold(each.held);
        guide::TopUp(Wallet(), 250);
        EXPECT_EQ(Dukats(), each.expected) << "holding " << each.held;
    }
}

TEST_F(HomeBaseGuide, APlotCountsAsUnlockedFromItsFirstLevelUp) {
    using State = game::HomeBaseTile::TileState;
    const struct {
        State state;
        bool unlocked;
    } cases[] = {{State::UNDISCOVERED, false},
                 {State::LOCKED, false},
                 {State::LEVEL_1, true},
                 {State::LEVEL_2, true},
                 {State::LEVEL_3, true}};
    for (const auto& [state, unlocked] : cases)
        EXPECT_EQ(guide::IsUnlocked(state), unlocked) << static_cast<int>(state);
}

TEST_F(HomeBaseGuide, ThePlayButtonPointsTheWayOnlyWhenThePlotIsOutOfReachAndTheCarouselSeen) {
    // This plot has its own price of 370, so the fallback of 20 passed below is ignored until the
    // price is removed.
    game::HomeBaseTile plot(54, 51, game::HomeBaseTile::TileState::LOCKED, 5,
                            game::MoneyAmount::For(370, Currency::Dukat()), std::nullopt, 0);
    Hold(369);
    EXPECT_TRUE(guide::ShouldPointAtPlay(Wallet(), &plot, 20, true));
    EXPECT_FALSE(guide::ShouldPointAtPlay(Wallet(), &plot, 20, false));
    Hold(370);
    EXPECT_FALSE(guide::ShouldPointAtPlay(Wallet(), &plot, 20, true));
    // Without a price of its own the plot costs the guide's fallback.
    plot.Price.reset();
    Hold(19);
    EXPECT_EQ(guide::UnlockPrice(&plot, 20).Amount(), 20);
    EXPECT_TRUE(guide::ShouldPointAtPlay(Wallet(), &plot, 20, true));
    // A missing plot is treated like one without a price: the fallback of 20 applies.
    EXPECT_TRUE(guide::ShouldPointAtPlay(Wallet(), nullptr, 20, true));
    Hold(20);
    EXPECT_FALSE(guide::ShouldPointAtPlay(Wallet(), nullptr, 20, true));
}

TEST_F(HomeBaseGuide, ANewcomersPlayButtonWaitsForTheCharacterTutorials) {
    auto& account = game::Account::MyAccount();
    EXPECT_FALSE(game::PlayButton::ShowsForNewcomer(account));
    account.UserInfoData["CharFTUE"] = "true";
    account.UserInfoData["CharFTUE2"] = "true";
    EXPECT_TRUE(game::PlayButton::ShowsForNewcomer(account));
}

}  // namespace
