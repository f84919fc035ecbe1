// The saved form of a run: one list of its members in their stored order, from which both the
// writing and the reading follow.
#include "flow/session/play_session.h"

#include "account/account.h"
#include "account/inventories/equipment_inventory.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/shop_indices.h"
#include "core/data/worlds.h"
#include "engine/base/errors.h"
#include "flow/session/saved_members.h"
#include "player/weapons/weapon_controller.h"
#include "player/weapons/weapon_stats.h"

namespace game {

namespace {

using IntMap = std::map<std::string, int>;

/// A count per name; a null stands for none where the run tells none from empty.
std::optional<IntMap> ReadIntMap(const Json* value, bool nullAllowed) {
    // An absent member gives an empty map even where nulls are allowed, so ReadIntMap returns
    // nullopt for an explicit null alone.
    if (!value) return IntMap{};
    if (value->is_null()) return nullAllowed ? std::nullopt : std::optional<IntMap>{IntMap{}};
    IntMap map;
    for (const auto& [name, amount] : value->items())
        map[name] = amount.get<int>();
    return map;
}

// Mirrors ReadIntMap: a missing map is written as null and an empty one as {}, so the two stay
// distinct through a save and a load.
Json WriteIntMap(const std::optional<IntMap>& map) {
    if (!map) return nullptr;
    // A default-made Json is null, so without this an empty map would be written like a missing
    // one.
    Json json = Json::object();
    for (const auto& [name, amount] : *map)
        json[name] = amount;
    return json;
}

}  // namespace

// Built once, on the first call, and shared by SerializeToJSON and DeserializeFromJSON. The
// readers and writers handed to f.Member capture nothing, so they stay valid after the
// initialising lambda has returned. A new member needs a fallback if saves written before it are
// still to load.
const StoredRecord<PlaySession, PlaySession>& PlaySession::StoredForm() {
    using P = PlaySession;
    static constexpr const char* What = "the saved run";
    static const SavedForm<P> form = [] {
        SavedForm<P> f;
        f.ExactNames();
        auto required = [&f](const char* name, auto P::* field) { RequiredMember(f, What, name, field); };
        // V is deduced from the field alone. std::type_identity_t keeps the fallback out of
        // deduction, so a plain 0 converts to the field's type instead of clashing with it.
        auto optional = [&f]<typename V>(const char* name, V P::* field, std::type_identity_t<V> fallback) {
            OptionalMember(f, name, field, fallback);
        };
        required("xp", &P::XP);
        required("level", &P::Level);
        required("stage", &P::Stage);
        required("worldID", &P::WorldID);
        required("worldTag", &P::WorldTag);
        // Held in the difficulty until the whole run is read; the level itself comes afterwards.
        f.Member(
            "difficultyID",
            [](P& run, const Json* value) {
                // Without an ID no difficulty level could be chosen afterwards, so a save that
                // lacks it is refused instead of getting a default.
                if (!value) throw engine::Error(std::string(What) + " lacks \"difficultyID\"");
                run.Difficulty.ID = value->get<int>();
            },
            [](const P& run) { return Json(run.Difficulty.ID); });
        required("stageEndHealth", &P::RememberedHealth);
        optional("stageEndWeaponLevel", &P::SelectedWeaponLevel, 0);
        f.Member(
            "stageEndWeaponTag",
            [](P& run, const Json* value) {
                if (value) {
                    run.SelectedWeaponTag = value->get<std::string>();
                    return;
                }
                // An older save names no weapon: the first weapon of the index stands in.
                const auto& weapons = DataManager::Instance().Weapons().ItemList;
                // An empty index or a null first entry leaves no weapon to take, so the account's
                // default tag is used and the run still gets a tag.
                run.SelectedWeaponTag = !weapons.empty() && weapons.front()
                                            ? weapons.front()->uniqueTag
                                            : std::string(Account::DefaultFirstWeaponTag);
            },
            [](const P& run) { return Json(run.SelectedWeaponTag); });
        required("rerolls", &P::rerolls);
        required("shopsGenerated", &P::ShopsGenerated);
        required("resurrections", &P::Resurrections);
        required("hasConvertedGems", &P::HasConvertedGemsToDukats);
        required("injections", &P::Injections);
        required("powerupPercentage", &P::PowerupPercentage);
        required("stageEndPowerupTag", &P::RememberedPowerupTag);
        required("stageEndPowerupUses", &P::RememberedPowerupUses);
        required("activePerks", &P::ActivePerks);
        required("perksClaimed", &P::PerksClaimed);
        required("sessionID", &P::SessionID);
        required("totalTime", &P::TotalWorldTime);
        required("dirtyCheater", &P::IsCheating);
        required("warpMode", &P::IsWarp);
        required("warpRankReward", &P::WarpRankGemReward);
        required("sessionSeed", &P::SessionSeed);
        required("coolMode", &P::IsCool);
        // Older saves kept only the time played in stages.
        f.Member(
            "realTotalPlayTime",
            [](P& run, const Json* value) {
                // The fallback copies TotalWorldTime, so "totalTime" has to stay ahead of this
                // entry in the list; otherwise the run would take over whatever value the field
                // held before.
                run.RealTotalWorldTime = value ? value->get<float>() : run.TotalWorldTime;
            },
            [](const P& run) { return Json(run.RealTotalWorldTime); });
        optional("tooYoungToDie", &P::IsTooYoungToDie, false);
        optional("powerupAdPicks", &P::PowerupAdPicks, 0);
        optional("chestsCollected", &P::ChestsCollected, 0);
        optional("bossesKilled", &P::BossesKilled, 0);
        optional("worldDukats", &P::WorldDukats, 0);
        optional("worldGems", &P::WorldGems, 0);
        optional("worldKills", &P::WorldKills, 0);
        optional("specialWorldKills", &P::SpecialWorldKills, 0);
        optional("worldDamageTaken", &P::WorldDamageTaken, 0);
        f.Member(
            "zombieDamageDealt",
            [](P& run, const Json* value) {
                // With nulls disallowed ReadIntMap returns a map in each case, so value_or merely
                // unwraps it: absent and null both become an empty map.
                run.zombieDamageDealt = ReadIntMap(value, false).value_or(IntMap{});
            },
            [](const P& run) { return WriteIntMap(run.zombieDamageDealt); });
        optional("leftoverSoftCurrencyDebt", &P::LeftoverSoftCurrencyDebt, 0.0f);
        f.Member(
            "designerData",
            [](P& run, const Json* value) {
                // Absent and null both mean no designer data. The writer turns that state back
                // into null, so it survives a round trip.
                run.DesignerData = value && !value->is_null() ? std::optional<Json>(*value) : std::nullopt;
            },
            [](const P& run) { return run.DesignerData ? *run.DesignerData : Json(nullptr); });
        optional("unclaimedPerks", &P::UnclaimedPerks, 0);
        // A null here is an older run that counts no weapon damage at all.
        f.Member(
            "worldWeaponsDealtDamage",
            [](P& run, const Json* value) { run.worldWeaponsDealtDamage = ReadIntMap(value, true); },
            [](const P& run) { return WriteIntMap(run.worldWeaponsDealtDamage); });
        f.Member(
            "eventKeys",
            [](P& run, const Json* value) {
                // Cleared first because the run being read into may already hold keys; a save
                // without this member then leaves none behind.
                run.eventKeys.clear();
                if (value)
                    for (const auto& key : *value)
                        run.eventKeys.insert(key.get<std::string>());
            },
            [](const P& run) {
                return Json(std::vector<std::string>(run.eventKeys.begin(), run.eventKeys.end()));
            });
        optional("objectivesCompleted", &P::ObjectivesCompleted, 0);
        optional("healingDone", &P::HealingDone, 0);
        optional("powerupChargesUsed", &P::PowerupChargesUsed, 0);
        // Weapon data may have changed since the run was saved: each record follows its weapon,
        // and of two records of one weapon the later one counts.
        f.Member(
            "sessionWeapons",
            [](P& run, const Json* value) {
                // Unlike the optional members around it, the weapon list has no fallback: a
                // missing, null or otherwise non-array value stops the load.
                if (!value || !value->is_array())
                    throw engine::Error(std::string(What) + "'s \"sessionWeapons\" is not an array");
                run.sessionWeapons.clear();
                for (const auto& element : *value) {
                    SessionWeapon weapon = SessionWeapon::FromJson(element);
                    // The later record overwrites the earlier one in place, so the order of first
                    // appearance is kept. Records for weapons a, b, a give two entries: a with the
                    // values of the third record, then b.
                    if (SessionWeapon* same = run.GetSessionWeapon(weapon.WeaponTag))
                        *same = weapon;
                    else
                        run.sessionWeapons.push_back(weapon);
                }
            },
            [](const P& run) {
                Json weapons = Json::array();
                for (const auto& weapon : run.sessionWeapons)
                    weapons.push_back(weapon.ToJson());
                return weapons;
            });
        optional("tookFreeLegendaryWeapon", &P::TookFreeLegendaryWeapon, false);
        optional("checkpointStart", &P::CheckpointStart, false);
        optional("freshStart", &P::FreshStart, false);
        // Falls back to 1, unlike the counters above, which start at 0.
        optional("dropMultiplier", &P::dropMultiplier, 1);
        optional("healOnStart", &P::HealOnStart, false);
        return f;
    }();
    return form;
}

// Of the difficulty just the ID is stored; DeserializeFromJSON rebuilds the level, the world
// pointer and the counter prefixes from the stored members.
Json PlaySession::SerializeToJSON() const {
    return StoredForm().Write(*this);
}

// Reads the stored members first and then derives what is not stored from them, so the order of
// the steps matters. The range check runs after the members have been written: if it throws, this
// run already holds values of the rejected save.
void PlaySession::DeserializeFromJSON(const Json& json) {
    if (!json.is_object()) throw engine::Error("the saved run is not an object");
    StoredForm().Read(json, *this);
    // This flag has no entry in the stored form, so a restored run gets it here.
    initialPerksChecked = true;
    World = &WorldByTag(WorldTag);
    const int difficultyID = Difficulty.ID;
    // The ID comes straight from the save and indexes the level table below, so a negative or too
    // large one has to be stopped before the cast to size_t.
    if (difficultyID < 0 || difficultyID >= DifficultyScaling::LevelCount)
        throw engine::Error("the saved run's difficulty " + std::to_string(difficultyID) + " is unknown");
    // The run keeps its own copy of the level as the base from which AdjustWarpDifficulty derives
    // the difficulty in force.
    originalDifficulty = DifficultyScaling::Levels()[static_cast<std::size_t>(difficultyID)]->Clone();
    // Stage counts from zero, while FinishStage records Stage + 1 as the progress of a normal run.
    // After stage 4 is finished the progress is 5, so a run loaded at stage 4 is a rerun and one
    // loaded at stage 5 is not.
    IsRerun = Stage < WorldProgressAt(difficultyID);
    // Until this call Difficulty holds little more than the ID from the save. It needs
    // originalDifficulty and Stage, and UpdateCounterPrefixes in turn needs the difficulty's name,
    // so neither call can move up.
    AdjustWarpDifficulty();
    UpdateCounterPrefixes();
}

}  // namespace game
