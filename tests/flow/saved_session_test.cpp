// Saved runs of every kind, as the game stored them, read and written back unchanged: a fresh
// run, one in the middle of a world, a checkpoint start, a warp run deep in its ranks, an intro
// run and an older one whose weapon damage was stored as null. Each file holds the run and its
// tracker as the saved game keeps them; DEADACRE_WRITE_SAVED_SESSIONS=1 makes them anew from the
// code of the day.
#include "account/account.h"
#include "account/inventories/equipment_inventory.h"
#include "core/data/data_manager.h"
#include "flow/flow_fixture.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/game_shop_tracker.h"
#include "flow/session/play_session.h"
#include "flow/session/session_tracker.h"
#include "flow/session/session_weapon.h"
#include "player/weapons/weapon_controller.h"
#include "player/weapons/weapon_stats.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace game {
namespace {

// Finds the files beside the content folder, not inside it: DEADACRE_CONTENT=/game/content gives
// /game/tests/flow/data/saved-sessions. When it is unset, "content" has an empty parent and the
// path is relative to the working directory. The variable should have no trailing slash, because
// parent_path would then remove only the slash.
std::filesystem::path DataFolder() {
    const char* content = std::getenv("DEADACRE_CONTENT");
    return std::filesystem::path(content ? content : "content").parent_path() / "tests" / "flow" / "data" /
           "saved-sessions";
}

// Stored supplies the text of each saved run and the test reads it and writes it back. When asked
// to write, Make builds each run by hand, the text goes to its file, and that same text takes the
// round trip, so the check runs in both modes.
class SavedSessions : public test::FlowTest {
protected:
    // Each name is both a file name and a branch of Make. A name that Make does not test for falls
    // through to its last run, the older save, so a new kind needs a branch as well as an entry
    // here.
    static std::vector<std::string> Names() {
        return {"fresh", "mid-world", "checkpoint", "warp", "intro", "null-weapon-damage"};
    }

    /// The stored files' texts, by name: made from today's code when asked to, else read.
    std::vector<std::pair<std::string, std::string>> Stored() {
        std::vector<std::pair<std::string, std::string>> stored;
        // Only the variable's presence counts, so setting it to 0 also rewrites the files.
        const bool write = std::getenv("DEADACRE_WRITE_SAVED_SESSIONS") != nullptr;
        for (const auto& name : Names()) {
            auto file = DataFolder() / (name + ".json");
            std::string text;
            if (write) {
                // The indent of 2 and the final newline are part of what the test compares; change
                // them there too.
                text = Make(name).dump(2) + '\n';
                std::filesystem::create_directories(file.parent_path());
                // The temporary stream is closed at the end of this statement, so the file is
                // complete before the next name is made.
                std::ofstream(file) << text;
                // Make has started a tracker for this name; clearing here keeps it from reaching
                // the next one.
                SessionTracker::Clear();
            } else {
                std::ifstream in(file);
                // A missing file is reported by its path but does not stop the loop. Its text
                // stays empty, and Json::parse then throws in the test.
                EXPECT_TRUE(in) << file;
                std::ostringstream read;
                read << in.rdbuf();
                text = read.str();
            }
            stored.emplace_back(name, std::move(text));
        }
        return stored;
    }

    // Fixes all arguments but the world, the difficulty and the two flags, so the runs built on it
    // differ only by these and by what is done to them afterwards.
    static std::shared_ptr<PlaySession> NewRun(const std::string& world, const DifficultyScaling& difficulty,
                                               bool tooYoungToDie = false, bool cheating = false) {
        return std::make_shared<PlaySession>(world, difficulty, 100, cheating, 4242, Account::MyAccount(),
                                             nullptr, tooYoungToDie, "frag-grenade");
    }

    /// A weapon carried with the stats that the account's level of it gives today.
    static SessionWeapon Carried(const std::string& tag, int magazine, int total) {
        // The stats depend on the account's level, so files made anew change when the weapon data
        // or the fixture's account does.
        const int level = Account::MyAccount().EquipmentInventory->GetEquipmentLevel(tag);
        auto stats = WeaponStatsFor(tag, level);
        EXPECT_TRUE(stats) << tag;
        // With no stats the failure is already recorded, and a weapon with only its tag avoids
        // reading through null.
        return stats ? SessionWeapon::Of(tag, *stats, magazine, total) : SessionWeapon{tag};
    }

    // Used both to make the files and to compare with them, so the two sides share one layout. The
    // test reads the same two keys back.
    static Json Saved(const PlaySession& run, const SessionTracker& tracker) {
        return Json{{"session", run.SerializeToJSON()}, {"tracker", tracker.SerializeToJSON()}};
    }

    Json Make(const std::string& name) {
        if (name == "fresh") {
            auto run = NewRun("realistic-warped", DifficultyScaling::Normal());
            return Saved(*run, *SessionTracker::Start(*run));
        }
        if (name == "mid-world") return MidWorld();
        if (name == "checkpoint") {
            auto run = std::make_shared<PlaySession>("graveyard", DifficultyScaling::Nightmare(), 4, 150,
                                                     false, 777, Account::MyAccount(), nullptr, false, "");
            run->UpdatePickedWeapon(Carried("magnum", 3, 12));
            run->SetCheckpointStart();
            run->CheckpointHealUpBuff();
            run->ConfirmedStart();
            run->RememberedHealth = 100;
            auto tracker = SessionTracker::Start(*run);
            // The trackers are left in different states on purpose of coverage: crashed here, died
            // and done for the warp, aborted for the intro, and resurrected after a death in
            // mid-world.
            tracker->NotifyStageCompleted(3);
            tracker->NotifyCrashed();
            return Saved(*run, *tracker);
        }
        if (name == "warp") {
            auto run = NewRun("warp", DifficultyScaling::Hell(), true, true);
            run->Stage = 23;
            run->AdjustWarpDifficulty();
            run->WarpRankGemReward = 160;
            run->XP = 21870;
            run->Level = 12;
            run->ActivePerks = {"max_health_3", "crit_2"};
            run->PerksClaimed = 11;
            // An empty magazine beside a reserve of 45, so a zero count is also stored and read.
            run->UpdatePickedWeapon(Carried("tesla", 0, 45));
            // 2875.3125 is exact as a float and 2901.77 is rounded to the nearest one; both must
            // print the same digits after being read back.
            run->TotalWorldTime = 2875.3125f;
            run->RealTotalWorldTime = 2901.77f;
            run->MultiplierStart();
            auto tracker = SessionTracker::Start(*run);
            tracker->NotifyStageCompleted(22);
            tracker->NotifyPlayerDied();
            tracker->NotifyDone();
            return Saved(*run, *tracker);
        }
        if (name == "intro") {
            auto run = NewRun("intro", DifficultyScaling::Normal());
            run->Stage = 1;
            run->FreeLegendaryWeaponTaken();
            run->RewardedWatched();
            auto tracker = SessionTracker::Start(*run);
            tracker->NotifyStageCompleted(0);
            tracker->NotifyAborted();
            return Saved(*run, *tracker);
        }
        // An older save kept no weapon damage at all, and the run went on without counting it.
        auto run = NewRun("desert", DifficultyScaling::Normal());
        run->Stage = 2;
        // Has to come before DamageDealt, so that the 80 damage is dealt while the run has no
        // record to add it to. The run must accept that and still save the null.
        run->worldWeaponsDealtDamage.reset();
        run->DamageDealt(80, "uzi");
        run->DukatsConverted();
        return Saved(*run, *SessionTracker::Start(*run));
    }

    // Touches many of the run's counters and fields so that they differ from a fresh run's. A
    // value that is lost in reading or writing then shows up as a difference in the text.
    Json MidWorld() {
        auto run = NewRun("graveyard", DifficultyScaling::Normal());
        run->Stage = 3;
        run->AwardXP(650, false);
        run->ActivePerks = {"regen_1", "damage_up_2", "speed_1"};
        run->PerksClaimed = 3;
        run->AwardPerkPick(1);
        run->IncrementRerolls(true);
        run->RememberedHealth = 64;
        run->RememberedPowerupTag = "frag-grenade";
        run->RememberedPowerupUses = 2;
        run->LeftoverSoftCurrencyDebt = 2.5f;
        run->UpdatePickedWeapon(Carried("shotgun", 4, 30));
        run->UpdatePickedWeapon(Carried("uzi", 17, 140));
        run->SetEventKey("bridge.open");
        run->SetEventKey("armory.looted");
        for (int kill = 0; kill < 57; ++kill)
            run->IncrementKillCounter();
        run->IncrementSpecialKillCounter();
        run->AddPickupGems(3);
        run->AddPickupDukats(212);
        run->IncrementChestPickup();
        run->IncrementChestPickup();
        run->BossKilled();
        run->IncrementObjectiveCompleted();
        run->IncrementHealingDone(45);
        run->IncrementPowerupsUsed("frag-grenade");
        run->DamageDealt(1480, "shotgun");
        run->DamageDealt(910, "uzi");
        run->RegisterStageDamageDealt("zombie_walker", 40);
        run->RegisterStageDamageDealt("zombie_brute", 25);
        run->IncrementResurrections(true);
        run->IncrementInjections();
        run->IncrementInjections();
        run->DecrementInjections();
        run->IncrementShops(std::make_shared<GameShopTracker>("weapons"));
        run->GemsConverted();
        run->TotalWorldTime = 412.6f;
        run->RealTotalWorldTime = 430.05f;
        run->ConfirmedStart();
        auto tracker = SessionTracker::Start(*run);
        tracker->NotifyStageCompleted(2);
        tracker->NotifyPlayerLevelUp();
        tracker->NotifyPlayerLevelUp();
        tracker->NotifyPlayerDied();
        tracker->NotifyPlayerResurrected();
        return Saved(*run, *tracker);
    }
};

TEST_F(SavedSessions, ReadAndWriteBackEveryKindUnchanged) {
    for (const auto& [name, text] : Stored()) {
        const Json stored = Json::parse(text);
        // The account is handed in again because a saved run holds only the session and its
        // tracker.
        PlaySession run(stored.at("session"), Account::MyAccount());
        auto tracker = SessionTracker::Load(stored.at("tracker"));
        // Stops here on null, since the tracker is dereferenced on the next line.
        ASSERT_TRUE(tracker) << name;
        // Compares text, not JSON values, which is stricter: 1 turning into 1.0 counts as equal
        // between parsed values but differs here.
        EXPECT_EQ(Saved(run, *tracker).dump(2) + '\n', text) << name;
    }
}

}  // namespace
}  // namespace game
