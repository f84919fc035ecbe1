/*
 * Checks the grid of home base tiles, which are created from data tables when they are first asked
 * for and then move through their states by upgrades. Small tables take the place of the shipped
 * ones, so positions, prices and rewards can be followed by hand. The tests fetch a tile before
 * they upgrade it, and the saved form holds the fetched tiles. Unlocks are also counted in the
 * account's counters.
 */
#include "account/account_fixture.h"

namespace {

using game::HomeBaseProgress;
using State = game::HomeBaseTile::TileState;

/// A strip of tiles along x at y = 0: x = 0 is an open start tile, then indexes 1, 2, 4; x = 4 has none.
class HomeBase : public test::AccountTest {
protected:
    void SetUp() override {
        AccountTest::SetUp();
        // The first line is the header; the rows after it give x = 0 to 4 the indexes 0, 1, 2, 4
        // and -1.
        UseTable("base-progression", "0\n0\n1\n2\n4\n-1\n");
        UseTable("home-tile-price", "Progression,tile price\n0,10\n1,20\n2,30\n3,40\n4,50\n");
        UseTable("base-hc-rewards", "x,y,hc_reward\n1,0,7\n0,0,0\n2,0,9\n");
        // The account's home base was read before the tables changed: a new one reads them.
        auto& account = game::Account::MyAccount();
        account.HomeBaseProgress = std::make_shared<HomeBaseProgress>();
        // A home base made by hand has no link to the account's counters yet. Without this line
        // the unlock would not show up in the account's counters, where a test looks for it.
        account.HomeBaseProgress->counters = &account.Counters();
        // A plain pointer into the object the account owns; it is valid as long as the account
        // keeps this home base.
        home = account.HomeBaseProgress.get();
    }
    HomeBaseProgress* home = nullptr;
};

TEST_F(HomeBase, TilesAreCreatedFromTheTableOnFirstAccess) {
    // An index of -1, a negative coordinate and a column beyond the table all give null and not an
    // error.
    EXPECT_EQ(home->GetTile(4, 0), nullptr);
    EXPECT_EQ(home->GetTile(-1, 0), nullptr);
    EXPECT_EQ(home->GetTile(0, 100), nullptr);
    auto start = home->GetTile(0, 0);
    ASSERT_TRUE(start);
    EXPECT_EQ(start->State, State::LEVEL_1);
    EXPECT_EQ(start->Price->Amount(), 10);
    // Discovered next to the open start tile, since the progression allows index 1; index 2 waits.
    EXPECT_EQ(home->GetTile(1, 0)->State, State::LOCKED);
    EXPECT_EQ(home->GetTile(1, 0)->HCReward, 7);
    EXPECT_EQ(home->GetTile(2, 0)->State, State::UNDISCOVERED);
    // The table has a reward of 9 for this tile, but an undiscovered tile does not carry it yet.
    EXPECT_EQ(home->GetTile(2, 0)->HCReward, 0);
    EXPECT_EQ(home->ImportantTiles().size(), 3u);
}

TEST_F(HomeBase, UnlockingCountsOnceAndTheTopLevelStops) {
    home->GetTile(1, 0);
    // Three upgrades take the tile from LOCKED through LEVEL_1 and LEVEL_2 to LEVEL_3. The first
    // one alone is an unlock, so the counter stays at 1.
    for (int i = 0; i < 3; ++i)
        home->UpgradeTile(1, 0);
    EXPECT_EQ(game::Account::MyAccount().Counters().GetCounter("meta.base.tile_unlock")->IntValue(), 1);
    EXPECT_EQ(home->GetTile(1, 0)->State, State::LEVEL_3);
    EXPECT_FALSE(home->CanUpgrade(*home->GetTile(1, 0)));
    EXPECT_EQ(home->MaxBaseProgression, 1);
    // The tile at 0, 0 was not fetched in this test, and upgrading does not create it but throws.
    EXPECT_THROW(home->UpgradeTile(0, 0), engine::KeyError);
}

TEST_F(HomeBase, SavedTilesComeBackAndBadPositionsAreSkipped) {
    home->GetTile(1, 0);
    home->UpgradeTile(1, 0);
    // Price and farm data are changed from what the tables give, so the round trip shows that the
    // saved values win over the tables.
    home->GetTile(1, 0)->UpdatePrice(4);
    home->GetTile(1, 0)->SaveDataList({5, 6});
    auto json = home->ToJson();
    EXPECT_EQ(json["tiles"][0], (game::Json{{"x", 1},
                                            {"y", 0},
                                            {"currency", "dukat"},
                                            {"price", 4},
                                            {"state", 1},
                                            {"farmData0", 5},
                                            {"farmData1", 6}}));
    json["tiles"].push_back(game::Json{{"x", 120}, {"y", 0}, {"state", 1}});
    json["tiles"].push_back(game::Json{{"x", 3}, {"y", -7}, {"state", 1}});
    test::ExpectLoggedError skipped("outside the grid");
    auto loaded = HomeBaseProgress::FromJson(json);
    // Both added tiles are logged and dropped, and the rest of the record loads as if they had not
    // been there.
    EXPECT_EQ(skipped.Count(), 2);
    EXPECT_EQ(loaded->ToJson()["tiles"], home->ToJson()["tiles"]);
    EXPECT_EQ(loaded->MaxBaseProgression, 1);
    // Other damage is not skipped: a tile without its state, or with an unknown currency, makes
    // the whole load throw.
    EXPECT_THROW(HomeBaseProgress::FromJson(game::Json{{"tiles", {{{"x", 1}, {"y", 0}}}}}), engine::KeyError);
    EXPECT_THROW(HomeBaseProgress::FromJson(
                     game::Json{{"tiles", {{{"x", 1}, {"y", 0}, {"state", 1}, {"currency", "euro"}}}}}),
                 engine::FormatError);
}

}  // namespace
