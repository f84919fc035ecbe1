/*
 * Exercises a run of the game from its creation to its resumption: its JSON form, the record it
 * shares with a tracker, weapon and ammo counts, the rewards and reports of a finished stage, and
 * the return of loot when a stage is replayed. A test typically makes a run through the fixture's
 * helper, sets its public fields, calls a method and compares the run, the account or the
 * analytics reports. The runs share one account and one store of user data, so tests of rewards
 * first note or reset what the account holds. Saves are made by serializing a live run, sometimes
 * editing the JSON, and building a second run from it. Plain tests further down pin the difficulty
 * and level tables.
 */
#include "flow/session/play_session.h"
#include "account/account.h"
#include "account/inventories/character_inventory.h"
#include "account/inventories/equipment_inventory.h"
#include "account/inventories/item_inventory.h"
#include "account/progress/user_history.h"
#include "account/storage/saved_game.h"
#include "account/storage/user_data.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/items.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "core/util.h"
#include "enemies/boss_controller.h"
#include "engine/base/errors.h"
#include "flow/flow_fixture.h"
#include "flow/manager/game_manager.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/resumed_run.h"
#include "flow/session/session_tracker.h"
#include "player/weapons/weapon_controller.h"
#include "player/weapons/weapon_stats.h"
#include "services/analytics.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace game {
namespace {

class PlaySessionTest : public test::FlowTest {
protected:
    // All runs made here get the same fixed arguments, so two of them differ only by world, by
    // difficulty and by what the account and the stored user data hold at that moment, such as the
    // next session id.
    std::unique_ptr<PlaySession> NewRun(const std::string& world = "realistic-warped",
                                        const DifficultyScaling& difficulty = DifficultyScaling::Normal()) {
        return std::make_unique<PlaySession>(world, difficulty, 100, false, 1234, Account::MyAccount(),
                                             nullptr, false, "frag-grenade");
    }
};

TEST_F(PlaySessionTest, ARunsJsonSurvivesSaveAndLoad) {
    auto run = NewRun();
    run->Stage = 3;
    run->XP = 450;
    run->Level = 4;
    run->RememberedHealth = 77;
    run->ActivePerks = {"regen_1", "scavenger"};
    run->SetEventKey("bridge.open");
    run->WorldKills = 31;
    run->Injections = 2;
    run->RegisterStageDamageDealt("zombie_walker", 40);
    run->UpdatePickedWeapon(SessionWeapon{"shotgun", 6, 4, 60, 30, 5, 9, 1.5f});
    run->TookFreeLegendaryWeapon = true;
    run->dropMultiplier = 2;
    Json saved = run->SerializeToJSON();
    // The exact count catches a member added to or dropped from the saved form. The round trip
    // below would not: a field that is neither written nor read still gives two equal documents.
    EXPECT_EQ(saved.size(), 51u);
    PlaySession loaded(saved, Account::MyAccount());
    EXPECT_EQ(loaded.SerializeToJSON(), saved);
    EXPECT_EQ(loaded.Stage, 3);
    // This is the 40 registered for the zombie above, which the run also adds to the damage taken
    // in the world.
    EXPECT_EQ(loaded.WorldDamageTaken, 40);
    EXPECT_EQ(loaded.SessionWeapons().size(), 1u);
    EXPECT_TRUE(loaded.IsEventKeySet("bridge.open"));
}

TEST_F(PlaySessionTest, TheSavedRunGoesThroughTheSavedGameRecordWithItsTracker) {
    auto run = NewRun();
    run->Stage = 2;
    run->RememberedHealth = 50;
    auto tracker = SessionTracker::Start(*run);
    tracker->NotifyStageCompleted(1);
    // Run and tracker are stored together under one key, so a load gets both from the same save.
    SavedGame::Save(run->SerializeToJSON(), tracker->SerializeToJSON(), SavedGame::DefaultKey);
    auto record = SavedGame::Load(UserData::GetJSON(SavedGame::DefaultKey));
    ASSERT_TRUE(record);
    // The two halves are rebuilt in different ways: the run's constructor throws on bad input,
    // while the tracker's Load gives back an empty result that has to be tested.
    PlaySession loaded(record->Session, Account::MyAccount());
    EXPECT_EQ(loaded.SerializeToJSON(), run->SerializeToJSON());
    auto loadedTracker = SessionTracker::Load(record->Tracker);
    ASSERT_TRUE(loadedTracker);
    EXPECT_EQ(loadedTracker->SerializeToJSON(), tracker->SerializeToJSON());
}

TEST_F(PlaySessionTest, TheHomeBaseArrivalSaysWhetherTheSavedRunWaitsOnAWarpCheckpoint) {
    // The warp world stops at its checkpoints before stages 4 and 7.
    const_cast<WorldDescriptor&>(*DataManager::Instance().AllWorlds().At("warp")).WarpExperimental = true;
    // Stages count from 0, so with stage 2 completed the next one is the fourth, which has a
    // checkpoint before it: the first row is active. Each other row changes one thing and loses
    // that: a next stage without a checkpoint, no health left, CheckpointStart already set, or a
    // world other than the warp one.
    struct Case {
        const char* world;
        int completed, health;
        bool checkpointStart, active;
    } cases[] = {{"warp", 2, 60, false, true},
                 {"warp", 3, 60, false, false},
                 {"warp", 2, 0, false, false},
                 {"warp", 2, 60, true, false},
                 {"realistic-warped", 2, 60, false, false}};
    for (const Case& each : cases) {
        auto run = NewRun(each.world);
        run->RememberedHealth = each.health;
        run->CheckpointStart = each.checkpointStart;
        auto tracker = SessionTracker::Start(*run);
        tracker->NotifyStageCompleted(each.completed);
        SavedGame::Save(run->SerializeToJSON(), tracker->SerializeToJSON(), SavedGame::DefaultKey);
        // The reports are emptied in each round, so that the last one found below cannot be left
        // over from an earlier row.
        AnalyticsManager::Clear();
        Account::MyAccount().UserHistory->HomeBaseEntered();
        const auto reports = AnalyticsManager::RecentReports();
        ASSERT_FALSE(reports.empty());
        EXPECT_EQ(reports.back()["active_checkpoint"], each.active)
            << each.world << " after stage " << each.completed << " with health " << each.health;
    }
}

TEST_F(PlaySessionTest, MissingOptionalKeysTakeTheirDefaults) {
    Json saved = NewRun()->SerializeToJSON();
    saved.erase("realTotalPlayTime");
    saved.erase("dropMultiplier");
    // With realTotalPlayTime gone, the loader falls back on totalTime, so 12.5 has to come back as
    // the real play time. The value is exact in binary, which allows a plain comparison after the
    // change to float.
    saved["totalTime"] = 12.5;
    PlaySession loaded(saved, Account::MyAccount());
    EXPECT_EQ(loaded.RealTotalWorldTime, 12.5f);
    EXPECT_EQ(loaded.dropMultiplier, 1);
}

TEST_F(PlaySessionTest, AMissingRequiredKeyOrAnUnknownWorldIsRefused) {
    Json saved = NewRun()->SerializeToJSON();
    // Each case breaks one thing in its own copy of a valid save, so a throw can only come from
    // that one change.
    Json noXp = saved;
    noXp.erase("xp");
    EXPECT_ANY_THROW(PlaySession(noXp, Account::MyAccount()));
    Json badWorld = saved;
    badWorld["worldTag"] = "nowhere";
    EXPECT_ANY_THROW(PlaySession(badWorld, Account::MyAccount()));
    Json badDifficulty = saved;
    // Level ids run from 0 to 2, so 3 is the first one out of range. A save with such an id is
    // refused and not moved to the nearest level, as LevelClamped would do.
    badDifficulty["difficultyID"] = 3;
    EXPECT_ANY_THROW(PlaySession(badDifficulty, Account::MyAccount()));
    Json noWeapons = saved;
    // A number where the list of weapons belongs must not pass for an empty list.
    noWeapons["sessionWeapons"] = 3;
    EXPECT_ANY_THROW(PlaySession(noWeapons, Account::MyAccount()));
}

TEST_F(PlaySessionTest, ASavedRunIsReadByItsExactNamesAndANullWhereAValueBelongsIsRefused) {
    auto run = NewRun();
    run->UpdatePickedWeapon(SessionWeapon{"shotgun", 6, 4, 60, 30, 5, 9, 1.5f});
    const Json saved = run->SerializeToJSON();
    // Moves a value to another key in a copy of the save: the data is still there, but not under
    // the name the loader looks for.
    auto renamed = [&](const char* from, const char* to) {
        Json json = saved;
        json[to] = json[from];
        json.erase(from);
        return json;
    };
    // Keeps the key and sets its value to null, which is not the same as leaving it out: a missing
    // realTotalPlayTime takes a default, a null one is refused.
    auto nulled = [&](const char* key) {
        Json json = saved;
        json[key] = nullptr;
        return json;
    };
    const struct {
        const char* what;
        Json json;
    } refused[] = {{"xp in capitals", renamed("xp", "XP")},
                   {"a null weapon tag", nulled("stageEndWeaponTag")},
                   {"a null play time", nulled("realTotalPlayTime")},
                   {"a null stage", nulled("stage")}};
    for (const auto& [what, json] : refused)
        EXPECT_ANY_THROW(PlaySession(json, Account::MyAccount())) << what;

    // Optional members in another letter case are passed over and take their defaults.
    PlaySession shouted(renamed("dropMultiplier", "DropMultiplier"), Account::MyAccount());
    EXPECT_EQ(shouted.dropMultiplier, 1);
    Json weapon = saved;
    weapon["sessionWeapons"][0]["MagAmmoCount"] = 2;
    weapon["sessionWeapons"][0].erase("magAmmoCount");
    // The 2 under the wrong name is ignored, and the count falls to 0, not to the 4 the weapon had
    // when it was saved.
    EXPECT_EQ(PlaySession(weapon, Account::MyAccount()).SessionWeapons().at(0).MagAmmoCount, 0);
    // Left out, the weapon damage is an empty count; stored as null, it is none.
    PlaySession lacking(renamed("worldWeaponsDealtDamage", "somethingElse"), Account::MyAccount());
    EXPECT_EQ(lacking.worldWeaponsDealtDamage, (std::map<std::string, int>{}));
    // The member itself tests false here, so code that reads the counts has to check it first.
    EXPECT_FALSE(
        PlaySession(nulled("worldWeaponsDealtDamage"), Account::MyAccount()).worldWeaponsDealtDamage);

    Json tracker = SessionTracker::Start(*run)->SerializeToJSON();
    tracker["Alive"] = tracker["alive"];
    tracker.erase("alive");
    // The expectation must exist before the call that logs. A tracker without a required key does
    // not throw as a run does: Load writes this error and returns nothing.
    test::ExpectLoggedError expected("Failed to load SessionTracker from JSON");
    EXPECT_FALSE(SessionTracker::Load(tracker));
}

TEST_F(PlaySessionTest, TwoRunsInARowGetConsecutiveSessionIds) {
    // The run lives only to the end of this statement, yet its id is not handed out again.
    int first = NewRun()->SessionID;
    int second = NewRun()->SessionID;
    EXPECT_EQ(second, first + 1);
    // The stored counter holds the next id to give out, not the last one given: if the first run
    // got 7, the second gets 8 and the counter stands at 9.
    EXPECT_EQ(UserData::GetInt("session.UID", 0), first + 2);
}

TEST_F(PlaySessionTest, TheDeveloperBoostStaysCheatingAndClampsItsStageAndLevel) {
    UserData::SetBool("cheat.boost.enable", true);
    UserData::SetInt("cheat.boost.level", 50);
    UserData::SetInt("cheat.boost.stage", 99);
    // The boost is read while the run is made, so the three keys have to be set before this call.
    auto run = NewRun();
    EXPECT_TRUE(run->IsCheating);
    EXPECT_EQ(run->Level, 20);
    // Level 50 is cut to 20, the last index of the caps, and the XP ends one short of that cap:
    // 201600 - 1 = 201599. That is still level 20, which begins at 143900.
    EXPECT_EQ(run->XP, LevelThresholds::Caps()[20] - 1);
    EXPECT_EQ(run->Stage, run->StageCount() - 1);
}

TEST_F(PlaySessionTest, SignatureNamesDifficultyWorldStageAndPowerPlay) {
    auto run = NewRun();
    run->WorldID = 2;
    run->Stage = 4;
    // World and stage appear as the fields hold them, with no shift to counting from 1.
    EXPECT_EQ(run->Signature(), "D0_W2_S4");
    // A raised percentage adds only the mark at the end; the number itself does not become part of
    // the signature.
    run->PowerupPercentage = 150;
    EXPECT_EQ(run->Signature(), "D0_W2_S4_PP");
}

TEST_F(PlaySessionTest, FinishingAStageIsIdempotentAndAddsPicksEveryTenthStage) {
    auto run = NewRun();
    run->Stage = 8;
    int picks = run->PowerupAdPicks;
    run->FinishStage();
    // The second call for the same stage must change nothing. If it counted again, the picks would
    // have grown by two.
    run->FinishStage();
    EXPECT_EQ(run->PowerupAdPicks, picks + 1);
    run->IncrementStage();
    EXPECT_EQ(run->Stage, 9);
    // A further step leaves the number at 9, so a repeated call cannot carry the run past that
    // stage.
    run->IncrementStage();
    EXPECT_EQ(run->Stage, 9);
}

TEST_F(PlaySessionTest, TheLastStageOfAWarpRankPaysGemsOnceAndReportsThem) {
    auto run = NewRun("warp");
    auto& wallet = *Account::MyAccount().Wallet;
    const int before = wallet[Currency::Gem()];
    // Stage 3, counted from 0, lies inside a rank and stage 4 ends it, so only the second run
    // below is paid.
    run->Stage = 3;
    run->FinishStage();
    EXPECT_EQ(wallet[Currency::Gem()], before) << "the rank is not over yet";

    auto rankEnd = NewRun("warp");
    rankEnd->Stage = 4;
    AnalyticsManager::Clear();
    rankEnd->FinishStage();
    // The reward is a base of 100 gems scaled by the difficulty's gem percentage. The run keeps
    // the amount it paid, which lets the wallet and the report be checked against the same number.
    EXPECT_EQ(rankEnd->WarpRankGemReward, Util::CeilPercent(100, DifficultyScaling::Normal().Gem));
    EXPECT_EQ(wallet[Currency::Gem()], before + rankEnd->WarpRankGemReward);
    // Finishing a stage can bring several reports, so the right one is found by its event and
    // item, and only then are its amount and currency compared.
    bool reported = false;
    for (const auto& report : AnalyticsManager::RecentReports())
        if (report["event"] == "EarnCurrency" && report["item"] == "WARP_GEM_REWARD")
            reported = report["amount"] == rankEnd->WarpRankGemReward && report["currency"] == "gem";
    EXPECT_TRUE(reported);

    // This is a new run that never paid anything itself, so the rank reached has to be remembered
    // outside the run. Otherwise every new run could collect the gems again.
    auto again = NewRun("warp");
    again->Stage = 4;
    again->FinishStage();
    EXPECT_EQ(wallet[Currency::Gem()], before + rankEnd->WarpRankGemReward)
        << "a rank already reached pays nothing";
}

TEST_F(PlaySessionTest, AClearedStageReportsItsBossesAndTheLastStageItsWorld) {
    // Gives the event names in the order of the reports. They cover everything since the last
    // Clear, so each case clears right before it finishes its stage.
    auto events = [] {
        std::vector<std::string> names;
        for (const auto& report : AnalyticsManager::RecentReports())
            names.push_back(report["event"]);
        return names;
    };
    auto run = NewRun();
    run->Stage = 1;
    AnalyticsManager::Clear();
    run->FinishStage();
    EXPECT_EQ(events(), std::vector<std::string>{"StageComplete"}) << "no bosses, no boss report";

    auto boss = NewRun();
    boss->Stage = 1;
    app->HoldCreation();
    auto butcher = app->ActiveScene().CreateNode("boss")->AddComponent<BossController>();
    butcher->uniqueTag = "boss_butcher";
    app->ReleaseCreation();
    boss->StageBossGenerated(butcher.Get());
    boss->StageBossGenerated(nullptr);  // an enemy that stands in for a boss is not listed
    EXPECT_GE(boss->StageBossArrivalTime, 0) << "the boss's time starts";
    AnalyticsManager::Clear();
    boss->FinishStage();
    const auto reports = AnalyticsManager::RecentReports();
    ASSERT_EQ(events(), (std::vector<std::string>{"StageComplete", "BossLevelReport"}));
    EXPECT_EQ(reports[1]["bosses"], Json::array({"boss_butcher"}));

    auto last = NewRun();
    // World ids count from 0, so 1 is the second world, which the name of the report refers to.
    // The name is searched for because other reports may come with it.
    last->WorldID = 1;
    last->Stage = last->StageCount() - 1;
    AnalyticsManager::Clear();
    last->FinishStage();
    const auto names = events();
    EXPECT_NE(std::find(names.begin(), names.end(), "SecondWorldCompleted"), names.end());

    auto cheat = NewRun();
    cheat->IsCheating = true;
    // The boss is listed directly, so both a stage report and a boss report would be due if the
    // run did not cheat.
    cheat->StageBosses = {"boss_butcher"};
    AnalyticsManager::Clear();
    cheat->FinishStage();
    EXPECT_TRUE(events().empty()) << "a run with cheats reports nothing";
}

TEST_F(PlaySessionTest, ALimitedReserveStopsAtZeroAndAnUnlimitedOneStaysUnlimited) {
    auto run = NewRun();
    // The third argument is taken off the second: 50 - 10 leaves 40, and 5 - 10 stops at 0. A
    // total of -1 means no limit and must come back as it is.
    EXPECT_EQ(run->LastTotalAmmoCount("rifle", 5, 10), 0);
    EXPECT_EQ(run->LastTotalAmmoCount("rifle", -1, 10), -1);
    EXPECT_EQ(run->LastTotalAmmoCount("rifle", 50, 10), 40);
    // The rifle's maximum of 5 is smaller than its magazine of 10, and the reserve of 3 cannot
    // fill the 8 empty places either. The result has to stop at 0, since a count of -1 would read
    // as unlimited.
    run->UpdatePickedWeapon(SessionWeapon{"rifle", 10, 2, 5, 3, 1, 2, 1});
    run->UpdatePickedWeapon(SessionWeapon{"minigun", 10, 2, 0, -1, 1, 2, 1});
    run->RefillAmmo();
    EXPECT_EQ(run->GetSessionWeapon("rifle")->TotalAmmoCount, 0);
    EXPECT_EQ(run->GetSessionWeapon("minigun")->TotalAmmoCount, -1);
}

TEST_F(PlaySessionTest, AResizedMagazineTakesOnlyWhatTheReserveHoldsAndKeepsAnUnlimitedOneUnlimited) {
    // The machine gun's magazine at the account's level (the shotgun is the default weapon, which stays).
    const auto stats = WeaponStatsFor(
        "machineGun", Account::MyAccount().EquipmentInventory->GetEquipmentLevel("machineGun"));
    ASSERT_TRUE(stats);
    const int size = stats->magazineSize;
    ASSERT_GE(size, 3);
    struct Case {
        const char* what;
        int magazineSize, magazine, reserve;
        int expectedMagazine, expectedReserve;
    };
    // Each row gives the stored magazine size, its rounds and the reserve, then what is left of
    // both. If today's size were 10, the first row goes from 8 and 50 to 10 and 48, the second
    // from 8 and 1 to 9 and 0, and the last from 13 and 5 to 10 and 8. With a limited reserve the
    // sum of rounds stays the same.
    const Case cases[] = {
        {"a full magazine grows from the reserve", size - 2, size - 2, 50, size, 48},
        {"a small reserve gives what it holds and stops at 0", size - 2, size - 2, 1, size - 1, 0},
        {"an unlimited reserve stays unlimited", size - 2, size - 2, -1, size, -1},
        {"a magazine that was not full keeps its rounds", size - 2, 1, 50, 1, 50},
        {"a full magazine that shrinks gives its rounds back", size + 3, size + 3, 5, size, 8},
    };
    for (const Case& each : cases) {
        auto run = NewRun();
        run->UpdatePickedWeapon(
            SessionWeapon{"machineGun", each.magazineSize, each.magazine, 60, each.reserve});
        run->SetCheckpointStart();
        const SessionWeapon* weapon = run->GetSessionWeapon("machineGun");
        ASSERT_TRUE(weapon) << each.what;
        EXPECT_EQ(weapon->MagazineSize, size) << each.what;
        EXPECT_EQ(weapon->MagAmmoCount, each.expectedMagazine) << each.what;
        EXPECT_EQ(weapon->TotalAmmoCount, each.expectedReserve) << each.what;
    }
}

TEST_F(PlaySessionTest, ALoadedRunTakesTodaysWeaponStatsAtACheckpointStart) {
    const int level = Account::MyAccount().EquipmentInventory->GetEquipmentLevel("machineGun");
    const auto stats = WeaponStatsFor("machineGun", level);
    ASSERT_TRUE(stats);
    const int size = stats->magazineSize;
    // Saved when the magazine held two rounds less, the maximum was smaller and hits were weaker.
    auto run = NewRun();
    // Each stored number differs from today's stats except the reserve of 50, which then pays the
    // two rounds the larger magazine needs and ends at 48.
    run->UpdatePickedWeapon(
        SessionWeapon{"machineGun", size - 2, size - 2, stats->maxAmmoAmount - 7, 50, 1, 2, 3});
    PlaySession loaded(run->SerializeToJSON(), Account::MyAccount());
    loaded.SetCheckpointStart();
    const SessionWeapon* weapon = loaded.GetSessionWeapon("machineGun");
    ASSERT_TRUE(weapon);
    EXPECT_EQ(weapon->MagazineSize, size);
    EXPECT_EQ(weapon->MagAmmoCount, size) << "the full magazine stays full";
    EXPECT_EQ(weapon->TotalAmmoCount, 48);
    EXPECT_EQ(weapon->MaxAmmoCount, stats->maxAmmoAmount);
    EXPECT_EQ(weapon->DamageMin, static_cast<float>(stats->Damages().MinDamage()));
    EXPECT_EQ(weapon->DamageMax, static_cast<float>(stats->Damages().MaxDamage()));
    EXPECT_EQ(weapon->FireRateAvg, stats->fireRate);

    run = NewRun();
    run->UpdatePickedWeapon(SessionWeapon{"ray_of_nothing", 6, 6, 60, 54});
    PlaySession unknown(run->SerializeToJSON(), Account::MyAccount());
    // A tag that the weapon data does not know can be picked up, saved and loaded. It fails only
    // here, where the stats are looked up, and it fails with an error instead of keeping the old
    // numbers.
    EXPECT_THROW(unknown.SetCheckpointStart(), engine::KeyError);
}

TEST_F(PlaySessionTest, AStageResumedAfterAQuitTakesBackOnlyTheLootItPaidBefore) {
    auto& wallet = *Account::MyAccount().Wallet;
    // The wallet starts each row at 20 and the stage pays 30. In the first row 50 falls back to
    // 20. In the second 40 is spent, so only 10 of the 30 can still be taken. In the last the
    // reward of 15 is added to the loot, and 45 leaves.
    const struct {
        const char* what;
        bool sameRun;
        int spent;
        int reward;
        int dukatsBack;
    } cases[] = {
        {"the loot of the stage leaves the wallet", true, 0, 0, 30},
        {"what was spent since stays spent, and the wallet stops at nothing", true, 40, 0, 10},
        {"another run's loot is not this stage's", false, 0, 0, 0},
        {"an event's reward leaves with the loot, since the event pays again", true, 0, 15, 45},
    };
    for (const auto& each : cases) {
        // Adds the difference to 20, which may be negative, so each row starts with the same
        // balance whatever the one before left.
        wallet.AddAmount(Currency::Dukat(), 20 - wallet[Currency::Dukat()]);
        auto run = NewRun();
        run->Stage = 1;
        // The save is made before the loot is picked up, so its JSON knows nothing of the 30. What
        // the stage paid is noted apart from it, and the resumed run finds that note as its own.
        const Json saved = run->SerializeToJSON();
        // Picked up as the player does it: the wallet takes the coins, the run counts them.
        wallet.AddAmount(Currency::Dukat(), 30);
        run->AddPickupDukats(30);
        wallet.AddAmount(Currency::Dukat(), each.reward);
        NoteStageReward(*run, each.reward, 0);
        wallet.RemoveAmount(Currency::Dukat(), std::min(each.spent, wallet[Currency::Dukat()]));
        // Once another run has noted a pickup, the first run's loot can no longer be claimed back.
        if (!each.sameRun) NewRun()->AddPickupDukats(5);
        const int before = wallet[Currency::Dukat()];
        PlaySession resumed(saved, Account::MyAccount());
        resumed.TakeBackLootOfReplayedStage();
        EXPECT_EQ(before - wallet[Currency::Dukat()], each.dukatsBack) << each.what;
        // Taking the loot back uses up the note. Without that, a second call would charge the
        // player again for the same stage.
        resumed.TakeBackLootOfReplayedStage();
        EXPECT_EQ(before - wallet[Currency::Dukat()], each.dukatsBack) << each.what << ": once";
    }
}

TEST_F(PlaySessionTest, AStageResumedAfterAQuitTakesBackTheChestsItPutIntoTheInbox) {
    auto& inbox = Account::MyAccount().ChestInbox;
    const Json chest = {{"Type", 1}, {"SpecialTag", "dropped"}};
    const struct {
        const char* what;
        bool opened;
        bool sameRun;
        std::size_t left;
    } cases[] = {
        {"the stage's chest leaves, the same chest won before stays", false, true, 1},
        {"a chest opened since stays opened", true, true, 0},
        {"another run's chest is not this stage's", false, false, 2},
    };
    for (const auto& each : cases) {
        // The inbox already holds a chest equal to the one the stage adds. The removal therefore
        // has to take as many as were noted and not every match, or the chest won earlier would be
        // lost.
        inbox = Json::array({chest});
        auto run = NewRun();
        run->Stage = 1;
        const Json saved = run->SerializeToJSON();
        inbox.push_back(chest);
        NoteStageChest(*run, chest);
        // Both chests are gone now, so the noted one finds no match, and the taking back must pass
        // over it.
        if (each.opened) inbox = Json::array();
        if (!each.sameRun) NoteStageChest(*NewRun(), chest);
        PlaySession resumed(saved, Account::MyAccount());
        resumed.TakeBackLootOfReplayedStage();
        EXPECT_EQ(inbox.size(), each.left) << each.what;
        resumed.TakeBackLootOfReplayedStage();
        EXPECT_EQ(inbox.size(), each.left) << each.what << ": once";
    }
    // The last row leaves two chests in the shared account, so they are cleared away here.
    inbox = Json::array();
}

TEST_F(PlaySessionTest, AStageResumedAfterAQuitTakesBackTheItemsCardsAndShardsItPaid) {
    UserAccount& account = Account::MyAccount();
    const auto medkit = DataManager::Instance().Items().GetItem("medkit", false);
    const auto rifle = DataManager::Instance().Equipment().Get("assault-rifle");
    const auto ranger = DataManager::Instance().Characters().Get("ranger");
    ASSERT_TRUE(medkit && rifle && ranger);
    // Bundles a kind of pickup with ways to add, spend and count it, so the same cases run against
    // three inventories. The tag has to name the same thing the functions change, since the note
    // carries only the kind, the tag and a number.
    struct Kind {
        StagePickup kind;
        std::string tag;
        std::function<void(int)> add;
        std::function<void(int)> spend;
        std::function<int()> held;
    };
    const Kind kinds[] = {
        {StagePickup::Item, medkit->id,
         [&](int n) {
             account.ItemInventory->AddItem(*medkit, n);
             // The pieces are equipped as well as owned, so taking them back has to work on items
             // that are in use.
             account.ItemInventory->EquipItem(*medkit, true, n);
         },
         [&](int n) {
             // Pieces are unequipped before they are removed, and never more than are equipped.
             account.ItemInventory->UnequipItem(
                 *medkit, std::min(n, account.ItemInventory->EquipedItemAmount(*medkit)));
             account.ItemInventory->RemoveItem(*medkit, n);
         },
         [&] { return account.ItemInventory->ItemAmount(*medkit); }},
        {StagePickup::Card, rifle->uniqueTag,
         [&](int n) { account.EquipmentInventory->AddEquipmentCards(*rifle, n, true); },
         [&](int n) { account.EquipmentInventory->RemoveEquipmentCards(*rifle, n); },
         [&] { return account.EquipmentInventory->GetEquipmentCards(rifle->uniqueTag); }},
        {StagePickup::Shard, ranger->uniqueTag,
         [&](int n) { account.CharacterInventory->AddCharacterShards(ranger->uniqueTag, n, true); },
         [&](int n) { account.CharacterInventory->RemoveCharacterShards(*ranger, n); },
         [&] { return account.CharacterInventory->GetCharacterShards(ranger->uniqueTag).value_or(0); }},
    };
    // One held before the stage, two picked up in it.
    const struct {
        const char* what;
        int spent;
        bool sameRun;
        int left;
    } cases[] = {
        {"the stage's two leave, the one held before stays", 0, true, 1},
        {"two spent since stay spent", 2, true, 0},
        {"another run's pickups are not this stage's", 0, false, 3},
    };
    for (const Kind& kind : kinds)
        for (const auto& each : cases) {
            // Brings the count to 0 whatever the account held, so that one before the stage and
            // two from it make exactly 3. Taking back two leaves 1; with two spent only the last
            // one can go, which leaves 0.
            kind.spend(kind.held());
            kind.add(1);
            auto run = NewRun();
            run->Stage = 1;
            const Json saved = run->SerializeToJSON();
            kind.add(2);
            NoteStagePickup(*run, kind.kind, kind.tag, 2);
            kind.spend(each.spent);
            if (!each.sameRun) NoteStagePickup(*NewRun(), kind.kind, kind.tag, 2);
            PlaySession resumed(saved, account);
            resumed.TakeBackLootOfReplayedStage();
            EXPECT_EQ(kind.held(), each.left) << kind.tag << ": " << each.what;
            resumed.TakeBackLootOfReplayedStage();
            EXPECT_EQ(kind.held(), each.left) << kind.tag << ": " << each.what << ": once";
            kind.spend(kind.held());
        }
}

TEST_F(PlaySessionTest, APickUpKeepsTheDefaultWeaponAndTheNewest) {
    auto run = NewRun();
    std::string defaultTag = run->DefaultWeaponTag();
    run->UpdatePickedWeapon(SessionWeapon{defaultTag, 6, 6, 60, 54});
    run->UpdatePickedWeapon(SessionWeapon{"a", 6, 6, 60, 54});
    run->UpdatePickedWeapon(SessionWeapon{"b", 6, 6, 60, 54});
    // The run holds the default weapon and one other: picking up "b" pushes out "a", while the
    // default keeps the first place.
    ASSERT_EQ(run->SessionWeapons().size(), 2u);
    EXPECT_EQ(run->SessionWeapons()[0].WeaponTag, defaultTag);
    EXPECT_EQ(run->SessionWeapons()[1].WeaponTag, "b");
}

TEST_F(PlaySessionTest, WeaponOffersTakeOwnedWeaponsOfTheDrawnRarityOrTheNearestBelow) {
    auto run = NewRun();
    auto& equipment = DataManager::Instance().Equipment();
    auto& inventory = *Account::MyAccount().EquipmentInventory;
    // An offer can be a null pointer, which stands for an empty place. It is written as "-" so
    // that the number and order of places are compared too.
    auto tags = [](const std::vector<const EquipmentItem*>& offers) {
        std::vector<std::string> out;
        for (const auto* item : offers)
            out.push_back(item ? item->uniqueTag : "-");
        return out;
    };
    // A weapon the shop sells is offered only once owned; one the shop does not sell always is.
    for (const char* tag : {"machineGun", "bat", "tesla"})
        ASSERT_TRUE(inventory.AddEquipment(*equipment.Get(tag), false, 1));
    // Everything else that could be offered is carried, so the offers are drawn from these alone.
    std::vector<const EquipmentItem*> others;
    // Collects what could be offered, leaving out the machine gun and the bat. The tesla, though
    // just added to the inventory, lands in this list and so cannot be drawn.
    for (const auto& item : equipment.ItemList)
        if ((inventory.IsOwned(item->uniqueTag) || !item->showInShop) && item->uniqueTag != "machineGun" &&
            item->uniqueTag != "bat")
            others.push_back(item.get());
    auto plus = [&](const char* tag) {
        auto list = others;
        list.push_back(equipment.Get(tag).get());
        return list;
    };
    // Each pair is a rarity and its weight. With a single entry the draw has only one possible
    // result, which makes the offers predictable; the empty list has nothing to draw from.
    const std::vector<std::pair<int, int>> common{{0, 5}}, legendary{{3, 5}}, none;
    using Tags = std::vector<std::string>;
    EXPECT_EQ(tags(run->GetWeaponSwitchOffers(1, others, &legendary, true)), Tags{"machineGun"})
        << "a legendary draw steps down to the rare weapon";
    EXPECT_EQ(tags(run->GetWeaponSwitchOffers(2, others, &legendary, true)), (Tags{"machineGun", "bat"}))
        << "one call offers a weapon once";
    // With the machine gun carried as well, the search steps further down and ends at the bat.
    EXPECT_EQ(tags(run->GetWeaponSwitchOffers(1, plus("machineGun"), &legendary, true)), Tags{"bat"});
    auto without = [&](const char* tag) {
        auto list = others;
        std::erase(list, equipment.Get(tag).get());
        return list;
    };
    EXPECT_EQ(tags(run->GetWeaponSwitchOffers(1, without("shotgun-super"), &legendary, true)),
              Tags{"shotgun-super"})
        << "a weapon the shop does not sell is offered to a player who does not own it";
    // Common is the lowest rarity, so with the bat carried there is nothing further down. The last
    // argument decides what follows: true leaves the place empty, false looks among the higher
    // rarities.
    EXPECT_EQ(tags(run->GetWeaponSwitchOffers(1, plus("bat"), &common, true)), Tags{"-"});
    EXPECT_EQ(tags(run->GetWeaponSwitchOffers(1, plus("bat"), &common, false)), Tags{"machineGun"})
        << "without empty places the search goes upward";
    EXPECT_EQ(tags(run->GetWeaponSwitchOffers(3, others, &none, false)), (Tags{"-", "-", "-"}))
        << "no weight, no offer";
    EXPECT_TRUE(run->CurrentStageWeaponSwitch().empty()) << "without a level there are no stage weights";
}

TEST(DifficultyScaling, PresetsWarpingAndCurves) {
    EXPECT_EQ(DifficultyScaling::Levels()[1]->Name, "NIGHTMARE");
    auto hell = DifficultyScaling::Hell().Emwarpen(200);
    EXPECT_EQ(hell.Health, 280);
    EXPECT_EQ(hell.Damage, 510);
    EXPECT_EQ(hell.EnemySpeed, 310);
    EXPECT_EQ(hell.EnemyAttack, 320);
    EXPECT_EQ(hell.EnemyProjectileSpeed, 190);
    // A negative warp counts as none, so the health stays at 100 percent.
    EXPECT_EQ(DifficultyScaling::Normal().Emwarpen(-5).Health, 100);
    EXPECT_EQ(DifficultyScaling::Normal().Emwarpen(1).EnemyProjectileSpeed, 100);
    EXPECT_FLOAT_EQ(DifficultyScaling::GetHealthMultiplier(3), 1.7f);
    EXPECT_NEAR(DifficultyScaling::GetDamageMultiplier(3), 1.2333f, 1e-3);
    EXPECT_NEAR(DifficultyScaling::GetProjectileSpeedMultiplier(3), 1.5657f, 1e-3);
    EXPECT_NEAR(DifficultyScaling::GetMovementSpeedMultiplier(0.5f), 0.875f, 1e-6);
    EXPECT_EQ(DifficultyScaling::Nightmare().GetReviveCostForStage(50), 60);
    // Ids outside the table go to the nearest end: 9 becomes 2 and -1 becomes 0.
    EXPECT_EQ(DifficultyScaling::LevelClamped(9).ID, 2);
    EXPECT_EQ(DifficultyScaling::LevelClamped(-1).ID, 0);
}

TEST(DifficultyScaling, StartCountersKeepTheNamesThatSavedAccountsHold) {
    // The key joins the level's name, the world's tag and a last word, "started" unless another is
    // given. Changing any part would cut off the counts already stored under the old key.
    EXPECT_EQ(DifficultyScaling::Normal().StartCounter("realistic-warped"),
              "world.NORMAL.realistic-warped.started");
    EXPECT_EQ(DifficultyScaling::Normal().StartCounter("graveyard", "checkpointStart"),
              "world.NORMAL.graveyard.checkpointStart");
    EXPECT_EQ(DifficultyScaling::Hell().Emwarpen(30).StartCounter("warp"), "world.HELL.warp.started")
        << "a warped level keeps its name";
    EXPECT_EQ(DifficultyScaling{}.StartCounter("intro"), DifficultyScaling::Normal().StartCounter("intro"))
        << "a level made without a preset counts as the normal one";
}

TEST(LevelThresholds, CapsAndLevels) {
    std::vector<int32_t> expected{0,    100,   200,   400,   700,   1100,  1600,  2300,   3300,   4700,  6700,
                                  9500, 13400, 18900, 26600, 37300, 52300, 73300, 102700, 143900, 201600};
    // Each cap is the XP at which the level of that index ends. Cap 1 is 100, so 99 is level 1 and
    // 100 is level 2; cap 19 is 143900, where level 20 begins. Negative XP gives level 0.
    EXPECT_EQ(LevelThresholds::Caps(), expected);
    EXPECT_EQ(LevelThresholds::GetLevelForXP(-1), 0);
    EXPECT_EQ(LevelThresholds::GetLevelForXP(99), 1);
    EXPECT_EQ(LevelThresholds::GetLevelForXP(100), 2);
    EXPECT_EQ(LevelThresholds::GetLevelForXP(143899), 19);
    EXPECT_EQ(LevelThresholds::GetLevelForXP(143900), 20);
}

TEST_F(PlaySessionTest, TheTrackerJudgesTheRun) {
    auto run = NewRun();
    auto tracker = SessionTracker::Start(*run);
    int stages = run->World->StageCount();
    for (int i = 0; i < stages; ++i)
        tracker->NotifyStageCompleted(i);
    // A late report of an earlier stage must not move the last completed stage back.
    tracker->NotifyStageCompleted(0);
    EXPECT_EQ(tracker->LastCompletedStage, stages - 1);
    EXPECT_TRUE(tracker->HasCompletedWorld());
    // A death that is undone leaves no mark: the run still ends by completion.
    tracker->NotifyPlayerDied();
    tracker->NotifyPlayerResurrected();
    tracker->NotifyDone();
    EXPECT_EQ(tracker->State(), SessionTracker::SessionState::EndedByCompletion);
    // A crash reported after the end overrides it: the state turns to Aborted, and the achievement
    // to Incomplete although all stages were completed.
    tracker->NotifyCrashed();
    EXPECT_EQ(tracker->State(), SessionTracker::SessionState::Aborted);
    EXPECT_EQ(tracker->Achievement(), SessionTracker::CompletionAchievement::Incomplete);
    Json json = tracker->SerializeToJSON();
    // These two keys are optional. Without them the loaded tracker takes 0 and false, even though
    // the one that was saved had crashed.
    json.erase("maxLevel");
    json.erase("crashed");
    auto loaded = SessionTracker::Load(json);
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->MaxLevel, 0);
    EXPECT_FALSE(loaded->IsCrashed);
    // The wallet copy, by contrast, is required, and without it the whole tracker is refused.
    json.erase("walletCopy");
    test::ExpectLoggedError expected("Failed to load SessionTracker from JSON");
    EXPECT_FALSE(SessionTracker::Load(json));
}

TEST_F(PlaySessionTest, AResumedRunWithoutATrackerGetsAFreshOne) {
    SessionTracker::Clear();
    // The tracker keeps the run it tracks: a run held by a shared pointer, as every run in play is.
    std::shared_ptr<PlaySession> run = NewRun();
    // A null in place of the saved tracker makes Start build a new one for this run and set it as
    // the current one.
    auto tracker = SessionTracker::Start(nullptr, *run);
    ASSERT_TRUE(tracker);
    EXPECT_EQ(SessionTracker::Current(), tracker);
    EXPECT_EQ(tracker->Session(), run.get());
}

}  // namespace
}  // namespace game

namespace game {
namespace {

TEST_F(PlaySessionTest, WhileTheNextStageIsMadeTheRunNoLongerReachesTheLastStagesManager) {
    // A boss made with the last stage's level arrives before that stage starts: the manager of the
    // stage before is gone by then, and its time is not read from what is left of it.
    EnterScene("GameplayScene");
    auto manager = app->ActiveScene().CreateNode("GameManager")->AddComponent<GameManager>();
    auto run = NewRun();
    run->StartStage(*manager, nullptr);
    EXPECT_TRUE(run->GMgr);
    // After this and the step that follows, the run's reference to the manager reads as empty.
    // Stage time and player must then answer 0 and null and not reach into the removed manager.
    engine::Destroy(manager->GetNode());
    Step();
    EXPECT_FALSE(run->GMgr);
    EXPECT_EQ(run->StageTime(), 0);
    EXPECT_EQ(run->Player(), nullptr);
}

}  // namespace
}  // namespace game
