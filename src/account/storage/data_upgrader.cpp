/*
 * Brings a stored account from an older data version to the form of version 15, one version per
 * step. Upgrade picks the first step from the given version and runs the rest in order; nearly all
 * of them go through OnAccount, which reads the account JSON, lets the step change it and stores
 * it again. Each step expects the form that the step before it left, so their order is fixed.
 * GuessAccountVersion works out a version from the DataVersion field or, failing that, from the
 * shape of the JSON. A static object at the end names the old tags during static initialization.
 */
#include "account/storage/data_upgrader.h"
#include "core/data/named_tags.h"

#include "account/account.h"
#include "account/progress/world_progress.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "core/json_read.h"
#include "engine/base/date_time.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"

#include <charconv>
#include <map>

namespace game {
namespace {

constexpr const char* AccountKey = "userAccount";

// The whole text must be a number, so "3" gives 3 while "3a" and "intro" give nullopt. A minus
// sign is accepted, which is why callers still check the range.
std::optional<int> ParseDecimal(std::string_view text) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || text.empty()) return std::nullopt;
    return value;
}

int StageCountOf(std::string_view tag) {
    const auto* world = DataManager::Instance().Worlds().AllWorlds().Find(tag);
    // Find may give no entry or an entry that holds a null world. Both throw, which ends the
    // upgrade through the catch in Upgrade.
    if (!world || !*world) throw engine::KeyError(fmt::format("World '{}' is not in the world index", tag));
    return WorldProgress::StageCountOf(**world, 0);
}

/// Runs a step on the stored account, or succeeds when there is none. The step answers whether it
/// succeeded and changes the JSON in place; a successful step stores it back.
template <typename Step>
bool OnAccount(IStorageProvider& provider, Step&& step) {
    auto account = provider.GetJSON(AccountKey, std::nullopt);
    if (!account) {
        engine::LogInfo("No account yet, nothing to upgrade.");
        return true;
    }
    // A step that returns false or throws never reaches SetJSON, so its partial changes are not
    // stored.
    if (!step(*account)) return false;
    provider.SetJSON(AccountKey, *account);
    return true;
}

// Returns true so that a step can end with it as its own result.
bool SetVersion(Json& account, int version) {
    account["DataVersion"] = version;
    return true;
}

}  // namespace

bool DataUpgrader::Upgrade(IStorageProvider& provider, int previousVersion, int targetVersion) {
    // The bounds match the table below, which has a step for each version from 4 to 14. The -1 of
    // a failed guess and the current version 15 are both refused here.
    if (previousVersion < 4 || previousVersion > 14) return false;
    using StepFunction = bool (*)(IStorageProvider&);
    static constexpr StepFunction steps[] = {Upgrade_4_to_5,   Upgrade_5_to_6,   Upgrade_6_to_7,
                                             Upgrade_7_to_8,   Upgrade_8_to_9,   Upgrade_9_to_10,
                                             Upgrade_10_to_11, Upgrade_11_to_12, Upgrade_12_to_13,
                                             Upgrade_13_to_14, Upgrade_14_to_15};
    bool succeeded = true;
    try {
        for (int from = previousVersion; from <= 14; ++from) {
            // Version 6 starts at steps[2], which is Upgrade_6_to_7. The call stands to the left
            // of &&, so a step still runs after an earlier one has returned false; swapping the
            // operands would skip it.
            succeeded = steps[from - 4](provider) && succeeded;
            // The reset of 5 to 6 stores an account of the current form, on which the later steps
            // would fail: it ends the chain.
            if (from == 5) break;
        }
    } catch (const std::exception& error) {
        engine::LogError("Error upgrading user data: {}\n", error.what());
        return false;
    }
    if (!succeeded) return false;
    // The version number is written last, so a failed chain leaves the old one in place.
    // targetVersion is only recorded here and does not decide where the chain stops.
    provider.SetInt("dataVersion", targetVersion);
    engine::LogInfo("User data successfully upgraded from version {} to version {}", previousVersion,
                    targetVersion);
    return true;
}

bool DataUpgrader::Upgrade_4_to_5(IStorageProvider& provider) {
    return OnAccount(provider, [](Json& account) {
        if (!account.contains("WeaponsInventory")) {
            engine::LogWarning("WeaponsInventory key is missing from userAccount, bad data.");
            return false;
        }
        auto& weapons = account.at("WeaponsInventory");
        // Version 4 saved weapons as positions 0 to 3 in WeaponOrder4. Any other number throws, so
        // the step stores nothing.
        auto weaponTag = [](const Json& index) {
            int i = ReadInt32(index);
            if (i < 0 || i > 3)
                throw engine::IndexError(fmt::format("Weapon index {} is outside the old weapon list", i));
            return std::string(WeaponOrder4[i]);
        };
        weapons["SelectedWeapon"] = weaponTag(weapons.at("SelectedWeapon"));
        const auto& old = weapons.at("weapons");
        if (!old.is_array()) throw engine::FormatError("\"weapons\" must be an array");
        Json tags = Json::array();
        for (const auto& index : old)
            tags.push_back(weaponTag(index));
        // old refers to this same field, so the tags are collected apart and put in place only
        // after the loop.
        weapons["weapons"] = std::move(tags);
        return true;
    });
}

// Replaces the account without reading it, so nothing that Upgrade_4_to_5 stored survives. It does
// not use OnAccount and therefore stores an account even where there was none.
bool DataUpgrader::Upgrade_5_to_6(IStorageProvider& provider) {
    provider.SetJSON(AccountKey, Account::BuildResetAccountJson());
    provider.ClearKey("account.savedSession");
    return true;
}

bool DataUpgrader::Upgrade_6_to_7(IStorageProvider& provider) {
    return OnAccount(provider, [](Json& account) {
        if (!account.contains("WeaponsInventory")) {
            engine::LogWarning("WeaponsInventory key is missing from userAccount, bad data.");
            return false;
        }
        auto& weapons = account.at("WeaponsInventory");
        // Turns the list of owned tags into a map of tag to level, each at level 1: ["pistol",
        // "uzi"] becomes {"pistol": 1, "uzi": 1}. A field that is already an object is left alone.
        if (weapons.contains("weapons") && weapons.at("weapons").is_array()) {
            Json owned = Json::object();
            for (const auto& tag : weapons.at("weapons"))
                owned[tag.get<std::string>()] = 1;
            weapons["weapons"] = std::move(owned);
        }
        auto& progress = account.at("WorldProgress");
        if (!progress.is_array()) throw engine::FormatError("\"WorldProgress\" must be an array");
        const auto& worlds = DataManager::Instance().Worlds().ProgressionWorlds();
        for (auto& difficulty : progress) {
            if (!difficulty.is_object())
                throw engine::FormatError("a world progress entry must be an object");
            std::size_t position = 0;
            for (auto& [name, value] : difficulty.items()) {
                // A world is matched by the place of its entry in the iteration, not by the
                // entry's name. The second bound keeps the index inside the progression list.
                if (position >= 6 || position >= static_cast<std::size_t>(worlds.Count())) break;
                const auto& world = *worlds[static_cast<int32_t>(position)];
                int stages = WorldProgress::StageCountOf(world, 0);
                // A player who was one stage short in a world with an end boss is given that last
                // stage: with 10 stages, a saved 9 becomes 10, while 8 stays. A second run changes
                // nothing, since 10 + 1 no longer matches.
                if (world.HasEndBoss && ReadInt32(value) + 1 == stages) {
                    engine::LogInfo("Bumping up world ID={} ({})", position, world.Name);
                    value = stages;
                }
                ++position;
            }
        }
        return true;
    });
}

// Replaces each position by the tag at that place in worldOrder, keeping order and repeats: [2, 0]
// gives the third tag and then the first. A position outside the list throws rather than being
// dropped, so the calling step stores nothing.
Json DataUpgrader::UpgradeUserEventWorldIDs(const Json& positions, std::span<const char* const> worldOrder) {
    if (!positions.is_array()) throw engine::FormatError("world positions must be an array");
    Json tags = Json::array();
    for (const auto& position : positions) {
        int i = ReadInt32(position);
        if (i < 0 || static_cast<std::size_t>(i) >= worldOrder.size())
            throw engine::IndexError(fmt::format("World position {} is outside the old world list", i));
        tags.push_back(worldOrder[static_cast<std::size_t>(i)]);
    }
    return tags;
}

bool DataUpgrader::Upgrade_7_to_8(IStorageProvider& provider) {
    // The session is cleared before the account is touched, so it is gone even if the step below
    // fails.
    if (provider.HasKey("account.savedSession")) provider.ClearKey("account.savedSession");
    bool result = OnAccount(provider, [](Json& account) {
        if (!account.contains("WorldProgress")) {
            engine::LogWarning("WorldProgress key is missing from userAccount, bad data.");
            return false;
        }
        const auto& old = account.at("WorldProgress");
        if (!old.is_array()) throw engine::FormatError("\"WorldProgress\" must be an array");
        // This flag spans all difficulties and decides SkipIntro, while hasProgress below covers a
        // single difficulty.
        bool accountHasProgress = false;
        Json upgraded = Json::array();
        for (std::size_t d = 0; d < old.size(); ++d) {
            const auto& element = old[d];
            if (!element.is_object()) throw engine::FormatError("a world progress entry must be an object");
            Json entry = Json::object();
            bool hasProgress = false;
            for (const auto& [name, value] : element.items()) {
                int v = ReadInt32(value);
                // Progress is noted before the name is checked, so a positive value counts even
                // when its entry is dropped below.
                if (v > 0) hasProgress = accountHasProgress = true;
                if (v < 0) v = 0;
                auto index = ParseDecimal(name);
                // Only the names "0" to "6" have a place in the old world order; entries with
                // other names are left out of the new record.
                if (!index || *index < 0 || *index >= 7) continue;
                std::string tag = WorldOrderBefore8[*index];
                // With the negative case above, this keeps the value between 0 and the world's
                // stage count: for 10 stages, 12 becomes 10 and -1 becomes 0.
                v = std::min(v, StageCountOf(tag));
                // Different names can parse to the same number, such as "1" and "01". The step
                // throws rather than choose between their values.
                if (entry.contains(tag))
                    throw engine::FormatError(fmt::format("World '{}' is named twice", tag));
                entry[tag] = v;
                engine::LogInfo("[PROG-UPGRADE] '{}' : {} -> '{}' : {} ({})", name, value.dump(), tag, v,
                                d < DifficultyNames.size() ? DifficultyNames[d] : "?");
            }
            // Old worlds without an entry are added at 0, so each upgraded difficulty names all of
            // them.
            for (const char* tag : WorldOrderBefore8)
                if (!entry.contains(tag)) entry[tag] = 0;
            // The intro is marked complete on the first difficulty only, and only if that
            // difficulty has progress of its own.
            if (d == 0 && hasProgress) entry["intro"] = StageCountOf("intro");
            upgraded.push_back(std::move(entry));
        }
        if (accountHasProgress) account["SkipIntro"] = true;
        // old points into this field, so it is replaced only once the loop has finished reading
        // it.
        account["WorldProgress"] = std::move(upgraded);
        if (account.contains("UserHistory") && account["UserHistory"].contains("sessionTracker"))
            account["UserHistory"]["sessionTracker"] = nullptr;
        if (account.contains("UserEvents") && account["UserEvents"].contains("Event")) {
            auto& event = account["UserEvents"]["Event"];
            if (!event.is_object()) throw engine::FormatError("\"Event\" must be an object");
            // Both lists hold positions in the same old order as the progress entries, so they are
            // translated with the same table.
            for (const char* key : {"potentialWorlds", "affectedWorlds"})
                if (event.contains(key)) event[key] = UpgradeUserEventWorldIDs(event[key], WorldOrderBefore8);
        }
        return true;
    });
    // The selected world has its own key outside the account JSON, so it is converted even when
    // there is no account. Position 2 gives the third old world, while -1 or 7 gives "graveyard".
    if (provider.HasKey("account.world")) {
        int position = provider.GetInt("account.world", 0);
        provider.SetString("account.worldTag",
                           position >= 0 && position < 7 ? WorldOrderBefore8[position] : "graveyard");
        provider.ClearKey("account.world");
    }
    return result;
}

// Changes no data except DataVersion, which the earlier steps do not set. GuessAccountVersion
// relies on this field from 9 onwards.
bool DataUpgrader::Upgrade_8_to_9(IStorageProvider& provider) {
    return OnAccount(provider, [](Json& account) { return SetVersion(account, 9); });
}

bool DataUpgrader::Upgrade_9_to_10(IStorageProvider& provider) {
    return OnAccount(provider, [](Json& account) {
        if (account.contains("UserAdRule")) {
            auto& rule = account["UserAdRule"];
            // A missing or null flag counts as on, and testing for null first keeps get<bool>()
            // from throwing on it. The flag has to be read before it is set to null below.
            bool interstitialOn = !rule.contains("interstitialOn") || rule["interstitialOn"].is_null() ||
                                  rule["interstitialOn"].get<bool>();
            rule["interstitialBlockers"] = interstitialOn ? Json::array() : Json::array({"dukat_pack1"});
            rule["rewardedBlockers"] = Json::array();
            rule["rewardedOn"] = nullptr;
            rule["interstitialOn"] = nullptr;
        }
        return SetVersion(account, 10);
    });
}

bool DataUpgrader::Upgrade_10_to_11(IStorageProvider& provider) {
    // Each row gives the new level for the old levels 0 to 4: a shotgun at 2 becomes 7, and a
    // pistol at 4 becomes 5.
    static const std::map<std::string, std::array<int, 5>, std::less<>> levels = {
        {"pistol", {0, 0, 2, 3, 5}},         {"magnum", {0, 0, 1, 2, 3}},
        {"shotgun", {5, 5, 7, 10, 12}},      {"shotgun-seawed", {1, 1, 2, 4, 6}},
        {"shotgun-super", {1, 1, 3, 5, 7}},  {"machineGun", {4, 4, 5, 7, 11}},
        {"uzi", {5, 5, 6, 8, 11}},           {"tesla", {3, 3, 5, 7, 9}},
        {"old-machineGun", {0, 0, 1, 4, 8}}, {"shotgun-bane", {5, 5, 6, 8, 9}}};
    return OnAccount(provider, [](Json& account) {
        auto& weapons = account.at("WeaponsInventory");
        if (!weapons.is_object()) throw engine::FormatError("\"WeaponsInventory\" must be an object");
        if (weapons.contains("weapons") && weapons["weapons"].is_object()) {
            Json rebuilt = Json::object();
            for (const auto& [tag, level] : weapons["weapons"].items()) {
                auto found = levels.find(tag);
                if (found == levels.end()) {
                    // Weapons without a row keep their level as it is.
                    rebuilt[tag] = level;
                    continue;
                }
                // Levels outside the table take its nearest end, so an uzi at 9 is read as 4 and
                // becomes 11. The new levels use another scale, so the step must not run on its
                // own result: the shotgun's 7 would be read as 4 and become 12.
                int old = std::clamp(ReadInt32(level), 0, 4);
                rebuilt[tag] = found->second[static_cast<std::size_t>(old)];
            }
            weapons["weapons"] = std::move(rebuilt);
        }
        return SetVersion(account, 11);
    });
}

bool DataUpgrader::Upgrade_11_to_12(IStorageProvider& provider) {
    return OnAccount(provider, [](Json& account) {
        const auto& weapons = account.at("WeaponsInventory");
        if (!weapons.is_object()) throw engine::FormatError("\"WeaponsInventory\" must be an object");
        Json owned = Json::object();
        if (weapons.contains("weapons")) {
            const auto& old = weapons["weapons"];
            if (old.is_object()) {
                // A map keeps its levels, while the older list form below gives each tag level 0.
                // The pistol is added only for an empty list; an empty map or a missing field
                // leaves owned empty.
                owned = old;
            } else {
                if (!old.is_array()) throw engine::FormatError("\"weapons\" must be an object or an array");
                for (const auto& tag : old)
                    owned[tag.get<std::string>()] = 0;
                if (owned.empty()) owned["pistol"] = 0;
            }
        }
        Json cards = weapons.contains("weaponShards") ? weapons["weaponShards"] : Json::object();
        Json slots = Json::object();
        // All six slots are written, with null for an empty one. Only mainWeapon can be filled
        // from the old data, and only by a non-empty string.
        for (const char* slot : {"mainWeapon", "head", "chest", "feet", "pet", "aura"})
            slots[slot] = nullptr;
        if (weapons.contains("SelectedWeapon") && weapons["SelectedWeapon"].is_string() &&
            !weapons["SelectedWeapon"].get<std::string>().empty())
            slots["mainWeapon"] = weapons["SelectedWeapon"];
        // weapons is a reference into this entry, so everything needed from it must be copied
        // before the erase.
        account.erase("WeaponsInventory");
        account["EquipmentInventory"] =
            Json{{"owned", std::move(owned)}, {"cards", std::move(cards)}, {"slots", std::move(slots)}};
        return SetVersion(account, 12);
    });
}

bool DataUpgrader::Upgrade_12_to_13(IStorageProvider& provider) {
    return OnAccount(provider, [](Json& account) {
        auto& wallet = account.at("Wallet");
        if (!wallet.is_object()) throw engine::FormatError("\"Wallet\" must be an object");
        // Only missing currencies are added, so an existing balance is kept, even one of 0.
        if (!wallet.contains("energy")) wallet["energy"] = Currency::Energy().BaseLimit;
        if (!wallet.contains("dukat")) wallet["dukat"] = 200;
        return SetVersion(account, 13);
    });
}

bool DataUpgrader::Upgrade_13_to_14(IStorageProvider& provider) {
    return OnAccount(provider, [](Json& account) {
        auto& products = account.at("TimedProductManager");
        if (!products.is_object()) throw engine::FormatError("\"TimedProductManager\" must be an object");
        if (products.contains("offeredProducts") && products["offeredProducts"].is_array())
            for (auto& offer : products["offeredProducts"])
                if (offer.is_object() && offer.contains("id") && offer["id"] == "starter.pack") {
                    // Only the first matching offer is renamed. Upgrade_14_to_15 looks for the new
                    // id, so this step has to come before it.
                    offer["id"] = "dukat_pack1";
                    break;
                }
        return SetVersion(account, 14);
    });
}

bool DataUpgrader::Upgrade_14_to_15(IStorageProvider& provider) {
    return OnAccount(provider, [](Json& account) {
        auto& products = account.at("TimedProductManager");
        if (!products.is_object()) throw engine::FormatError("\"TimedProductManager\" must be an object");
        if (products.contains("offeredProducts") && products["offeredProducts"].is_array())
            for (auto& offer : products["offeredProducts"])
                if (offer.is_object() && offer.contains("id") && offer["id"] == "dukat_pack1") {
                    // The offer's start becomes the moment of the upgrade. This also reaches an
                    // offer that the step before has just renamed.
                    offer["offerStartDate"] = engine::DateTime::Now().ToIsoString();
                    break;
                }
        return SetVersion(account, 15);
    });
}

// The tests run from the newest form to the oldest, and the first match decides. The result can be
// passed to Upgrade, which refuses both 15 and -1. Versions 4 and 5 are never guessed: an account
// without a clearer sign counts as 6.
int DataUpgrader::GuessAccountVersion(IStorageProvider& provider) {
    try {
        auto account = provider.GetJSON(AccountKey, std::nullopt);
        if (!account) {
            engine::LogInfo("No account yet, nothing to check.");
            return 15;
        }
        // A DataVersion of 8 or less is ignored, and the shape of the data decides instead.
        if (account->contains("DataVersion") && ReadInt32((*account)["DataVersion"]) > 8)
            return ReadInt32((*account)["DataVersion"]);
        if (account->contains("WorldProgress") && !(*account)["WorldProgress"].empty()) {
            const auto& first = (*account)["WorldProgress"].at(0);
            if (!first.is_object()) throw engine::FormatError("a world progress entry must be an object");
            // Upgrade_7_to_8 replaced numeric names by tags, so a first key such as "graveyard"
            // means 8, while "0" means an older account.
            if (!first.empty() && !ParseDecimal(first.begin().key())) return 8;
        }
        if (account->contains("WeaponsInventory") && (*account)["WeaponsInventory"].contains("weapons"))
            return (*account)["WeaponsInventory"]["weapons"].is_array() ? 6 : 7;
        return 6;
    } catch (const std::exception& error) {
        engine::LogError("Exception while trying to guess account version: {}\n", error.what());
        return -1;
    }
}

namespace {

/// The worlds and weapons that old saves name by position.
const struct OldSaveTags {
    // Runs during static initialization and passes each old tag to NamedDataTag with its kind and
    // this source file. "intro" is added by hand because Upgrade_7_to_8 writes it by name, not by
    // position.
    OldSaveTags() {
        for (const char* world : DataUpgrader::WorldOrderBefore8)
            NamedDataTag(DataTagKind::World, world, __FILE__);
        for (const char* weapon : DataUpgrader::WeaponOrder4)
            NamedDataTag(DataTagKind::Weapon, weapon, __FILE__);
        NamedDataTag(DataTagKind::World, "intro", __FILE__);
    }
} oldSaveTags;

}  // namespace

}  // namespace game
