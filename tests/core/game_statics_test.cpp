/*
 * Fills the statics of several folders, calls GameStatics::ResetAll() once and checks that each is
 * back to its unset state. Two probes, registered while the program's statics are set up, write to
 * the shared list in Order() when their layer is reset, which shows the order of the layers.
 */
#include "core/game_statics.h"

#include "../account/account_fixture.h"
#include "account/settings_manager.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "services/platform_services.h"

#include <string>
#include <vector>

namespace {

// A function-local static is built on first use, so the list exists whenever a probe runs,
// whatever the order of static set-up.
std::vector<std::string>& Order() {
    static std::vector<std::string> order;
    return order;
}

// Resets of the lowest and the highest folder, which note when they run and whether the account
// above the core has gone by then.
[[maybe_unused]] const bool kCoreProbe = game::GameStatics::Add(game::GameStatics::Layer::Core, [] {
    Order().push_back(game::Account::IsAccountInitialized() ? "core, account held" : "core");
});
[[maybe_unused]] const bool kMetaProbe =
    game::GameStatics::Add(game::GameStatics::Layer::Meta, [] { Order().push_back("meta"); });

class GameStatics : public test::AccountTest {};

TEST_F(GameStatics, OneResetDropsEveryStaticTheFoldersHoldHighestFirst) {
    // The game's data of this test has no worlds.
    auto data = game::DataManager::LoadFromContent();
    // Installed empty on purpose: if worlds are found after the reset, they can't be left over
    // from this instance.
    data->Worlds().SetWorlds({});
    game::DataManager::Install(std::move(data));
    game::RemoteConfig::RemoteValues()["startingWeapon"] = std::string("uzi");
    game::RemoteConfig::LocalDefaults()["startingWeapon"] = std::string("magnum");
    game::Account::MyAccount();
    game::SettingsManager::Instance();
    game::AttributionAnalyticsManager::Instance().Init(true);
    // Without these checks the EXPECT_FALSE lines below could pass on things that were never set
    // up.
    ASSERT_TRUE(game::Account::IsAccountInitialized());
    ASSERT_TRUE(game::UserData::HasProvider());
    ASSERT_TRUE(game::AttributionAnalyticsManager::Instance().IsStarted());

    // Drops notes from any earlier reset, so the list holds this one alone.
    Order().clear();
    game::GameStatics::ResetAll();

    EXPECT_EQ(Order(), (std::vector<std::string>{"meta", "core"}));
    EXPECT_FALSE(game::Account::IsAccountInitialized());
    EXPECT_FALSE(game::UserData::HasProvider());
    EXPECT_FALSE(game::SettingsManager::IsLoaded());
    EXPECT_FALSE(game::AttributionAnalyticsManager::Instance().IsStarted());
    // "shotgun" is neither the remote "uzi" nor the local "magnum", so both tables must have been
    // emptied.
    EXPECT_EQ(game::RemoteConfig::GetString("startingWeapon"), "shotgun");
    EXPECT_EQ(game::RemoteConfig::GetString("startingWeapon", true), "shotgun");
    EXPECT_FALSE(game::DataManager::Instance().AllWorlds().Empty()) << "read again from the content";
}

}  // namespace
