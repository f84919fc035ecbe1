#pragma once
#include "account/storage/data_upgrader.h"
#include "account/storage/transient_prefs_provider.h"
#include "core/json.h"

#include <gtest/gtest.h>

namespace test {

/// The account of a version-6 player who cleared the first two worlds in their old order, with a
/// shotgun, an uzi card and some money.
inline game::Json Version6Account() {
    using game::Json;
    return {
        {"WeaponsInventory",
         {{"SelectedWeapon", "shotgun"}, {"weapons", {"pistol", "shotgun"}}, {"weaponShards", {{"uzi", 4}}}}},
        {"WorldProgress", {{{"0", 7}, {"1", 3}}, Json::object(), Json::object()}},
        {"Wallet", {{"gem", 40}, {"dukat", 900}}},
        {"UserAdRule", {{"interstitialOn", true}, {"rewardedOn", true}}},
        {"TimedProductManager", {{"offeredProducts", Json::array()}}},
        {"UserHistory",
         {{"firstStartTime", "2020-01-01T10:00:00"},
          {"lastSessionEndTime", "2020-05-01T10:00:00"},
          {"lastKnownSubscriptionPurchases", Json::object()}}},
        {"UserEvents", Json::object()},
        {"SkipIntro", true},
        {"ClaimedAchievements", Json::array()},
        {"CompletedQuests", Json::array()},
        {"ClaimedNodeRewards", Json::array()},
    };
}

/// The same player's account as the game of that version stored it: the upgrade steps up to it
/// run on a scratch store. Before version 6 weapons were stored by number.
inline game::Json AccountOfVersion(int version) {
    using game::Json;
    if (version <= 5) return Json{{"WeaponsInventory", {{"SelectedWeapon", 1}, {"weapons", {0, 1}}}}};
    using Step = bool (*)(game::IStorageProvider&);
    static constexpr Step steps[] = {
        game::DataUpgrader::Upgrade_6_to_7,   game::DataUpgrader::Upgrade_7_to_8,
        game::DataUpgrader::Upgrade_8_to_9,   game::DataUpgrader::Upgrade_9_to_10,
        game::DataUpgrader::Upgrade_10_to_11, game::DataUpgrader::Upgrade_11_to_12,
        game::DataUpgrader::Upgrade_12_to_13, game::DataUpgrader::Upgrade_13_to_14};
    game::TransientPrefsProvider scratch;
    scratch.SetJSON("userAccount", Version6Account());
    for (int from = 6; from < version; ++from)
        EXPECT_TRUE(steps[from - 6](scratch)) << "the step from version " << from;
    return *scratch.GetJSON("userAccount", std::nullopt);
}

}  // namespace test
