#pragma once
#include "account/storage/storage_provider.h"

#include <span>

namespace game {

/// Brings the stored data of older versions of the game, step by step, to the current version.
/// Each step works on the account's JSON as stored under "userAccount", never on account objects.
class DataUpgrader {
public:
    static constexpr const char* Event_ResetMessage_07_20 = "reset-message-7-2020";
    static constexpr const char* WorldOrderBefore8[] = {"graveyard",        "desert", "camp", "rooftops",
                                                        "spooky-graveyard", "golf",   "warp"};
    static constexpr const char* WeaponOrder4[] = {"pistol", "shotgun", "machineGun", "tesla"};

    static bool Upgrade(IStorageProvider& provider, int previousVersion, int targetVersion);
    /// The version of a stored account without a version number; -1 when the guess failed.
    static int GuessAccountVersion(IStorageProvider& provider);

    static bool Upgrade_4_to_5(IStorageProvider& provider);
    static bool Upgrade_5_to_6(IStorageProvider& provider);
    static bool Upgrade_6_to_7(IStorageProvider& provider);
    static bool Upgrade_7_to_8(IStorageProvider& provider);
    static bool Upgrade_8_to_9(IStorageProvider& provider);
    static bool Upgrade_9_to_10(IStorageProvider& provider);
    static bool Upgrade_10_to_11(IStorageProvider& provider);
    static bool Upgrade_11_to_12(IStorageProvider& provider);
    static bool Upgrade_12_to_13(IStorageProvider& provider);
    static bool Upgrade_13_to_14(IStorageProvider& provider);
    static bool Upgrade_14_to_15(IStorageProvider& provider);
    /// Replaces an array of world positions by the tags at those positions.
    static Json UpgradeUserEventWorldIDs(const Json& positions, std::span<const char* const> worldOrder);
};

}  // namespace game
