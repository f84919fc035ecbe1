// A newcomer's first session played through by the play-test tool, on a given day of a season
// whose points stand one short of its last reward: the consent question, the introduction and its
// pause menu, the home base and its talent trainer, a run from the world choice that throws a
// grenade of the belt, uses a powerup and ends in a death, the results and the way home, where an
// account that has forgotten its consent answer is asked again, then the next day's start, which
// goes home, claims the first achievement, opens the chest the run brought, fills the belt, takes
// the first of the day's rewards, looks at the achievements, buys a weapon from the shop's weapon
// cards and plays a run long enough for the day's first quest, which completes the season. The
// data folder's analytics.log then holds each report that such a session sends, with its fields,
// in the order the session sent them.
#include "support/program.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

const char* const Session = R"(set date 2027-01-04
wait-for text "Agree"
wait 0.5
tap "Agree"
wait-for scene GameplayScene
give season-points 2999
wait-for text "Ready?"
wait 0.5
tap "Play"
wait 2
key escape 0.1
wait-for text "Paused"
wait 0.5
key escape 0.1
wait 1
start-run home_base
wait-for text "Enjoying Deadacre?"
wait 0.5
tap "Later"
wait-for no-text "Enjoying Deadacre?"
wait-for text "Come see me!"
key w 1
wait-for text "UNLOCK 250"
wait 1.5
give dukat 50
key w 1.5
wait-for text "TALENTS"
wait 1
tap "upgrade"
wait-for text "TALENT UP!"
wait 1.6
tap "keep"
wait-for no-text "TALENT UP!"
tap "close"
wait-for no-text "TALENTS"
wait-for text "Play"
wait 1
give frag-grenade 3
tap "Play"
wait-for text "Where to?"
wait 0.5
tap "Go"
wait-for scene GameplayScene
wait 2
autoplay seconds 10
tap "backpack"
wait 0.6
tap "backpack_cell"
wait 1.5
drag 99 347 99 347 0.05
wait 1
autoplay death
set consent unanswered
wait-for text "No thanks"
wait 0.5
tap "No thanks"
wait-for text "CONTINUE"
wait 4
tap "CONTINUE"
wait-for scene HomebaseScene
wait 3
tap "CONTINUE"
wait-for text "Agree"
wait 0.5
tap "Agree"
wait-for no-text "Agree"
wait 1
relaunch
wait-for text "Home base"
set date 2027-01-05
wait 0.5
tap "Home base"
wait-for scene HomebaseScene
wait 3
wait-for text "Enjoying Deadacre?"
wait 0.5
tap "Later"
wait-for no-text "Enjoying Deadacre?"
wait-for text "Well done!"
wait 1.5
tap "Get reward"
wait-for text "Your first reward waits!"
wait 1
drag 347 615 347 615 0.05
wait-for no-text "Your first reward waits!"
wait 0.5
wait-for text "Chests wait"
wait 1
tap "To the chests"
wait 3
tap "Open"
wait-for text "Tap the chest to open it"
wait 2
tap "tap"
wait 0.8
tap "tap"
wait 0.8
tap "tap"
wait 0.8
tap "tap"
wait 0.8
tap "tap"
wait 0.8
tap "tap"
wait-for text "Your loot"
wait 1.5
tap "No thanks"
wait 2
tap "back"
wait 1.5
wait-for text "To the belt"
wait 1
tap "To the belt"
wait-for text "Your belt"
wait 1
tap "Your belt"
wait 0.6
drag 108 591 108 591 0.1
wait-for text "Equip"
wait 0.6
tap "Equip"
wait 0.6
tap "close"
wait 1
tap "Daily"
wait-for text "Daily Rewards"
wait 1
tap "Claim Day 1"
wait-for text "Here is today's reward. Come back tomorrow for the next!"
wait 1
tap "OK"
wait-for no-text "Daily reward"
wait 0.5
tap "ROOKIE"
wait-for text "Achievements"
wait 1
tap "close"
wait-for no-text "Achievements"
wait 0.5
# The gems that a few days of play would have earned for a weapon.
give gem 450
tap "dukats"
wait-for text "Dukats"
wait 1
tap "Equipment"
wait 1
drag 40 300 40 900 0.6
wait 0.5
drag 40 300 40 900 0.6
wait 0.5
drag 40 300 40 900 0.6
wait 1
wait-for text "Sniper Rifle"
tap "buy"
wait 1.5
tap "buy"
wait 3
tap "back"
wait 1
tap "Play"
wait-for text "Where to?"
wait 0.5
tap "Go"
wait-for scene GameplayScene
immortal
wait 2
autoplay stages 4
)";

/// The reports of the data folder, oldest first.
std::vector<Json> Reports(const fs::path& data) {
    std::vector<Json> reports;
    for (const char* name : {"analytics.1.log", "analytics.log"}) {
        std::ifstream file(data / name);
        for (std::string line; std::getline(file, line);)
            if (!line.empty()) reports.push_back(Json::parse(line));
    }
    return reports;
}

/// A report that the session must have sent: its name, the fields it carries and, where it
/// matters, what one of them says.
struct Expected {
    std::string event;
    std::vector<std::string> fields;
    std::function<bool(const Json&)> matches = [](const Json&) { return true; };
};

/// The place of the first report at or after `from` that is the one expected, or -1.
int Find(const std::vector<Json>& reports, const Expected& expected, int from = 0) {
    for (int i = from; i < static_cast<int>(reports.size()); ++i)
        if (reports[i].value("event", "") == expected.event && expected.matches(reports[i])) return i;
    return -1;
}

TEST(AnalyticsSession, AFirstSessionThroughTheHomeBaseARunAndADeathSendsEachOfItsReportsWithItsFields) {
    test::TempFolder folder;
    const fs::path data = folder.path / "data", script = folder.path / "session.play";
    fs::create_directories(data);
    std::ofstream(script) << Session;
    // On this seed the run's character picks up a powerup, levels up and brings a chest key home
    // before it dies.
    test::Program tool(
        PLAYTEST_PROGRAM,
        {"--seed", "3", "--out", folder.path.string(), "--data-dir", data.string(), script.string()},
        {"SDL_VIDEODRIVER=offscreen", "SDL_AUDIODRIVER=dummy"});
    const auto ended = tool.Wait(std::chrono::seconds(800));
    ASSERT_EQ(ended.status, 0) << ended.err;
    const auto reports = Reports(data);
    ASSERT_FALSE(reports.empty());

    const std::vector<std::string> run = {"signature",  "world", "world_id",    "stage",
                                          "difficulty", "level", "world_kills", "session_time"};
    const auto with = [](std::vector<std::string> fields, std::vector<std::string> more) {
        fields.insert(fields.end(), more.begin(), more.end());
        return fields;
    };
    const auto is = [](const char* field, Json value) {
        return
            [field, value](const Json& report) { return report.contains(field) && report[field] == value; };
    };
    const std::vector<Expected> expected = {
        {"GDPRValidated", {"approved"}, is("approved", true)},
        {"UserPrompt", {"prompt"}, is("prompt", "gdpr_prompt")},
        {"LoadingScreen", {"Type"}, is("Type", "lock_and_loading")},
        {"LoadingScreen", {"Type"}, is("Type", "loading_screen")},
        {"user_session_start", {"sessions", "days_played", "time_out_seconds"}},
        {"GameSessionStart", with(run, {"fresh_start"})},
        {"StageStart", with(run, {"stage_time", "checkpoint_start"})},
        {"InGameTutorial", {"step", "stage", "world"}},
        {"PauseMenu", with(run, {"menu_shown"})},
        {"homebase_arrival", {"active_checkpoint"}},
        {"navigation",
         {"old_panel", "new_panel", "page", "character-screen-open", "home-screen-open", "belt-screen-open",
          "talent-screen-open", "shop-screen-open"}},
        {"talent_buy", {"talent", "price"}},
        {"talent_shop", {"upgraded_talent", "reroll_via_dukats", "reroll_via_ad", "gems"}},
        {"wallet_cashflow", {"amount", "currency", "source", "session"}},
        {"homebase_left", {"seconds", "play_start", "unlocked_tiles"}},
        {"ftue_event",
         {"welcome_gift_collected", "choose_world_visited", "equipment_onboarding_done",
          "items_onboarding_cleared"}},
        {"LevelUpNotification", with(run, {"level_up_notification_nb", "shown_or_opened"})},
        {"GameOver", with(run, {"injections"})},
        {"StageComplete",
         with(run, {"completed", "stage_kills", "stage_dukats", "stage_gems", "damage_taken", "weapon",
                    "weapon_damage"}),
         is("completed", false)},
        {"GameSessionEnd", with(run, {"world_dukats", "world_gems", "resurrections", "completed_world"})},
        {"Inventory", with(run, {"perks", "weapon"})},
        {"EndScreen", {"arrival", "statsPressed", "leaderboardPressed"}},
        {"EnhancedButtonClick", {"button"}},
        {"daily_reward_dialog", {"opened"}},
        {"daily_reward_claimed", {"item", "amount"}, is("amount", 5)},
        {"ItemUse",
         {"item", "signature", "health", "belt_opened_time", "belt_closed_time"},
         is("item", "frag-grenade")},
        {"PowerupUse", with(run, {"stage_time", "powerup", "source", "usages_left"})},
        {"chest_popup", {"chest", "waiting", "accepted"}, is("accepted", true)},
        {"chest_open", {"chest", "items", "tag"}},
        {"equipment_shop",
         {"chests_bought", "last_chest_type", "gems", "dukats", "skin", "pass", "item", "daily_ad_gems",
          "daily_ad_dukats"}},
        {"BeltPanel", {"arrivalTime", "firstEquippedItem", "boughtSlots"}},
        {"achievement_dialog", {"claimed", "opened", "first", "brand_new"}},
        {"user_session_end",
         {"end", "equipment_shop_visited", "talent_shop_visited", "discord_pressed", "facebook_pressed"}},
        {"OnboardingStep", {"step", "level", "world", "stage", "difficulty", "session"}},
        {"equipment_change",
         {"prev_equipment", "prev_equipment_level", "new_equipment", "new_equipment_level",
          "equipment_slot"}},
        {"GameDrop", with(run, {"stage_time", "drop_type", "drop_id"})},
        {"SeasonCompleted", {"season"}, is("season", 150)},
        {"GameplayQuestCompleted", {"quest", "season", "day"}},
        {"WeaponBuy", {"weapon", "price"}},
        {"SpendCurrency", {"currency", "amount", "placement", "item"}, is("placement", "EquipmentShop")},
        {"WeaponEquip", {"weapon", "name", "gem_price", "gems", "signature", "talent_level"}},
        {"PlayerPickup", with(run, {"stage_time", "kind", "id"}),
         [](const Json& report) {
             static const std::vector<std::string> kinds = {
                 "powerup", "health", "item", "gift", "chest_key", "equipment_card", "character_shard"};
             return std::ranges::find(kinds, report.value("kind", "")) != kinds.end();
         }},
    };
    for (const auto& each : expected) {
        const int at = Find(reports, each);
        if (at < 0) {
            ADD_FAILURE() << "no " << each.event << " report";
            continue;
        }
        for (const auto& field : each.fields)
            EXPECT_TRUE(reports[at].contains(field))
                << each.event << " lacks " << field << ": " << reports[at];
        EXPECT_TRUE(reports[at].contains("time")) << each.event;
    }

    // The order of the session: the base is left for the run from the world choice, which starts,
    // dies, ends its stage and ends in that order.
    const auto after = [&](const Expected& first, const Expected& then) {
        const int a = Find(reports, first);
        return a >= 0 && Find(reports, then, a + 1) > a;
    };
    EXPECT_TRUE(after({"homebase_arrival", {}}, {"homebase_left", {}}));
    const int started = Find(reports, {"GameSessionStart", {}, is("world", "realistic-warped")});
    ASSERT_GE(started, 0) << "the run from the world choice reports no start";
    const int over = Find(reports, {"GameOver", {}}, started);
    ASSERT_GT(over, started);
    const int left = Find(reports, {"homebase_left", {}});
    EXPECT_TRUE(left >= 0 && left < over) << "the base is not left before the run";
    // The trainer's plot was bought on this visit; a coin of the run names the run.
    ASSERT_GE(left, 0);
    EXPECT_EQ(reports[left]["unlocked_tiles"].size(), 1u) << reports[left];
    const int paid = Find(reports,
                          {"wallet_cashflow",
                           {},
                           [](const Json& report) {
                               return report.contains("session") && report["session"].is_object() &&
                                      report["session"].value("world", "") == "realistic-warped";
                           }},
                          started);
    ASSERT_GT(paid, started) << "no cash flow of the run names it";
    EXPECT_EQ(reports[paid]["session"]["signature"], reports[started]["signature"]);
    const int stageEnd = Find(reports, {"StageComplete", {}, is("completed", false)}, over);
    ASSERT_GT(stageEnd, over);
    const int runEnd = Find(reports, {"GameSessionEnd", {}}, stageEnd);
    ASSERT_GT(runEnd, stageEnd);
    // The run ends where it died, a stage on from its start (a signature names the stage).
    EXPECT_EQ(reports[over]["signature"], reports[runEnd]["signature"]);
    EXPECT_EQ(reports[stageEnd]["signature"], reports[runEnd]["signature"]);
    EXPECT_EQ(reports[started]["world"], reports[runEnd]["world"]);
    // What the player picks up was dropped in the same run first.
    const int pickup = Find(reports, {"PlayerPickup", {}});
    ASSERT_GE(pickup, 0);
    const int dropped =
        Find(reports, {"GameDrop", {}, [&](const Json& report) {
                           return report.value("drop_id", "") == reports[pickup].value("id", "");
                       }});
    EXPECT_TRUE(dropped >= 0 && dropped < pickup)
        << "the pickup of " << reports[pickup] << " was never dropped";
    if (dropped >= 0) EXPECT_EQ(reports[dropped]["signature"], reports[pickup]["signature"]);
    // Back home from the run, the account that forgot its answer is asked again, and answers.
    const int prompt = Find(reports, {"UserPrompt", {}});
    EXPECT_GT(prompt, runEnd) << "the consent question is not asked again after the run";
    EXPECT_GT(Find(reports, {"GDPRValidated", {}, is("approved", true)}, prompt + 1), prompt)
        << "the second answer is not reported";
    // The next day's start is a session of its own.
    const int again =
        Find(reports, {"user_session_start", {}}, Find(reports, {"user_session_start", {}}) + 1);
    EXPECT_GT(again, runEnd) << "the second start reports no session";
    // Which first reports the end of the session before it, the one that played the run.
    const int sessionEnd = Find(reports, {"user_session_end", {}});
    EXPECT_TRUE(sessionEnd > runEnd && sessionEnd < again)
        << "the first session's end is not reported at the next start";
    // The day's rewards, the first of them taken, and the achievements, looked at and left, on that
    // next day.
    const int claimed = Find(reports, {"daily_reward_claimed", {}});
    EXPECT_GT(claimed, again);
    EXPECT_GT(Find(reports, {"daily_reward_dialog", {}}, claimed), claimed);
    EXPECT_GT(Find(reports, {"achievement_dialog", {}}), again);
    // The grenade and the powerup were used in the run, before its death.
    for (const char* used : {"ItemUse", "PowerupUse"}) {
        const int at = Find(reports, {used, {}});
        EXPECT_TRUE(at > started && at < over) << used << " is not reported within the run";
        if (at >= 0) EXPECT_EQ(reports[at]["signature"], reports[started]["signature"]) << used;
    }
    // The chest claimed the next day is opened from the shop, and it is one whose key the run
    // dropped.
    const int popup = Find(reports, {"chest_popup", {}});
    EXPECT_GT(popup, again);
    const int opened = Find(reports, {"chest_open", {}}, popup);
    ASSERT_GT(opened, popup) << "the claimed chest is not opened";
    EXPECT_GT(Find(reports, {"equipment_shop", {}}, opened), opened) << "the shop is not left";
    const auto key = reports[opened].value("tag", "");
    EXPECT_GE(Find(reports,
                   {"GameDrop", {}, [&](const Json& report) { return report.value("drop_id", "") == key; }}),
              started)
        << "no run dropped the key of " << reports[opened];
    EXPECT_GT(Find(reports, {"BeltPanel", {}}), opened);
    // The season, a point short of its last reward from the start, is completed by the first
    // quest that the session's play completes, and reported just before that quest.
    const int season = Find(reports, {"SeasonCompleted", {}});
    if (season >= 0) {
        ASSERT_LT(season + 1, static_cast<int>(reports.size()));
        EXPECT_EQ(reports[season + 1].value("event", ""), "GameplayQuestCompleted") << reports[season + 1];
        EXPECT_EQ(reports[season + 1]["season"], reports[season]["season"]);
        EXPECT_EQ(Find(reports, {"SeasonCompleted", {}}, season + 1), -1) << "the season completes twice";
    }
    // The weapon bought from its card is paid for in gems at the shop and then equipped, after the
    // achievements were looked at.
    const int bought = Find(reports, {"WeaponBuy", {}});
    ASSERT_GT(bought, Find(reports, {"achievement_dialog", {}}));
    const auto weapon = reports[bought].value("weapon", "");
    EXPECT_GT(reports[bought].value("price", 0), 0) << weapon << " was given away";
    const int sunk = Find(reports, {"SpendCurrency", {}, is("item", weapon)}, bought);
    EXPECT_GT(sunk, bought) << "no gem sink names " << weapon;
    if (sunk > bought) {
        EXPECT_EQ(reports[sunk]["placement"], "EquipmentShop");
        EXPECT_EQ(reports[sunk]["amount"], reports[bought]["price"]);
    }
    EXPECT_GT(Find(reports, {"WeaponEquip", {}, is("weapon", weapon)}, bought), bought)
        << "the bought " << weapon << " is not equipped";
}

}  // namespace
