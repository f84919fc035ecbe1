// The analytics reports of a run, defined beside the run they read.
#include "account/progress/counters.h"
#include "account/user_account.h"
#include "core/currency.h"
#include "core/data/items.h"
#include "flow/manager/game_manager.h"
#include "flow/session/game_shop_tracker.h"
#include "flow/session/play_session.h"
#include "flow/session/session_tracker.h"
#include "services/analytics.h"

#include <boost/describe/enum_to_string.hpp>

namespace game {
namespace {

using Fields = nlohmann::ordered_json;

// A null list and an empty one both give empty text, so reports do not tell them apart. The
// entries "a" and "b" become "a,b".
std::string Joined(const std::vector<std::string>* list) {
    std::string text;
    if (!list) return text;
    for (const auto& each : *list) {
        // The comma depends on the text so far, not on the position, so empty entries at the front
        // add no comma.
        if (!text.empty()) text += ",";
        text += each;
    }
    return text;
}

/// The fields that every report of a run carries.
Fields Gameplay(const GameManager* gmgr, const PlaySession& session) {
    // The ordered JSON type keeps insertion order, so these fields lead each report built from
    // them, in this sequence.
    Fields fields = {{"signature", session.Signature()},    {"world", session.WorldTag},
                     {"world_id", session.WorldID},         {"stage", session.Stage},
                     {"difficulty", session.Difficulty.ID}, {"level", session.Level},
                     {"world_kills", session.WorldKills},   {"session_time", session.TotalWorldTime}};
    // Reports made without a game manager, such as the start and end of a session, carry no
    // stage_time at all rather than a zero.
    if (gmgr) fields["stage_time"] = gmgr->StageTime();
    return fields;
}

/// A report of the run, whatever the run did.
void AnyRunReport(const std::string& event, const GameManager* gmgr, const PlaySession& session,
                  Fields extra) {
    Fields fields = Gameplay(gmgr, session);
    // An extra field with the name of a common one replaces its value in place; a new name goes to
    // the end. The values can be moved out because `extra` is this function's own copy.
    for (auto& [key, value] : extra.items())
        fields[key] = std::move(value);
    AnalyticsManager::Report(event, std::move(fields));
}

/// A report that a run with cheats never writes.
void RunReport(const std::string& event, const GameManager* gmgr, const PlaySession& session, Fields extra) {
    // This check covers the report alone. A caller that also records a currency movement has to
    // test IsCheating itself, as EV_Revive and EV_ShopSideExchange do.
    if (!session.IsCheating) AnyRunReport(event, gmgr, session, std::move(extra));
}

}  // namespace

// Without a tracker nothing is reported, the same condition that EV_GameSessionEnd sets, so an
// untracked run writes neither its start nor its end.
void AnalyticsManager::EV_GameSessionStart(const PlaySession& session, const SessionTracker* tracker) {
    if (!tracker) return;
    RunReport("GameSessionStart", nullptr, session, {{"fresh_start", session.FreshStart}});
}

// Writes two reports, the result of the run and then what it carried. The tracker is needed
// because the session's own fields do not supply whether the world was completed.
void AnalyticsManager::EV_GameSessionEnd(const PlaySession& session, const SessionTracker* tracker) {
    if (!tracker || session.IsCheating) return;
    RunReport("GameSessionEnd", nullptr, session,
              {{"world_dukats", session.WorldDukats},
               {"world_gems", session.WorldGems},
               {"resurrections", session.Resurrections},
               {"completed_world", tracker->HasCompletedWorld()}});
    RunReport("Inventory", nullptr, session,
              {{"perks", session.ActivePerks}, {"weapon", session.SelectedWeaponTag}});
}

void AnalyticsManager::EV_StageStart(const GameManager* gmgr, const PlaySession& session) {
    RunReport("StageStart", gmgr, session, {{"checkpoint_start", session.CheckpointStart}});
}

void AnalyticsManager::EV_StageComplete(const GameManager* gmgr, const PlaySession& session, bool completed) {
    // Starting from an explicit object makes a stage without recorded damage report an empty
    // object instead of null.
    Fields dealt = Fields::object();
    if (session.stageWeaponsDealtDamage)
        for (const auto& [weapon, damage] : *session.stageWeaponsDealtDamage)
            dealt[weapon] = damage;
    // Kills, dukats and gems come from the stage's counters, whereas damage_taken is read from
    // WorldDamageTaken.
    RunReport("StageComplete", gmgr, session,
              {{"completed", completed},
               {"stage_kills", session.StageKills},
               {"stage_dukats", session.StageDukats},
               {"stage_gems", session.StageGems},
               {"damage_taken", session.WorldDamageTaken},
               {"weapon", session.SelectedWeaponTag},
               {"weapon_damage", std::move(dealt)}});
}

void AnalyticsManager::EV_BossLevelReport(const GameManager* gmgr, const PlaySession& session) {
    RunReport("BossLevelReport", gmgr, session,
              {{"bosses", session.StageBosses},
               {"killed", session.StageBossesKilled},
               {"arrival", session.StageBossArrivalTime}});
}

// Goes through AnyRunReport, so runs with cheats report their game over too.
void AnalyticsManager::EV_GameOver(const GameManager* gmgr, const PlaySession& session) {
    AnyRunReport("GameOver", gmgr, session, {{"injections", session.Injections}});
}

// Reports the revive and, when it cost gems, records the spending under "REVIVE".
void AnalyticsManager::EV_Revive(const GameManager* gmgr, const PlaySession& session, int gemPrice,
                                 ReviveType type) {
    // RunReport would skip the report by itself; this return also keeps the spending below from
    // being recorded for a run with cheats.
    if (session.IsCheating) return;
    // A revive type without a described name is reported as "GEM".
    RunReport("Revive", gmgr, session,
              {{"gemPrice", gemPrice}, {"type", boost::describe::enum_to_string(type, "GEM")}});
    // A revive with a price of 0 is still reported above but records no spending.
    if (gemPrice > 0) CUR_SpendCurrency(Currency::Gem(), gemPrice, FlowPoint::Gameplay, "REVIVE");
}

// Only writes the report; unlike the exchange and the revive, it records no currency movement
// here.
void AnalyticsManager::EV_PerkShopBuy(const GameManager* gmgr, const PlaySession& session,
                                      const std::string& perk, int price, bool viaAd) {
    RunReport("PerkShopBuy", gmgr, session, {{"perk", perk}, {"price", price}, {"via_ad", viaAd}});
}

void AnalyticsManager::EV_PerkShopLeave(const GameManager* gmgr, const PlaySession& session,
                                        const std::string& perk, int price) {
    RunReport("PerkShopLeave", gmgr, session, {{"perk", perk}, {"price", price}});
}

void AnalyticsManager::EV_PowerupShopBuy(const GameManager* gmgr, const PlaySession& session,
                                         const std::string& powerup, int price, bool viaAd) {
    RunReport("PowerupShopBuy", gmgr, session, {{"powerup", powerup}, {"price", price}, {"via_ad", viaAd}});
}

void AnalyticsManager::EV_PowerupShopLeave(const GameManager* gmgr, const PlaySession& session,
                                           const std::string& powerup, int price) {
    RunReport("PowerupShopLeave", gmgr, session, {{"powerup", powerup}, {"price", price}});
}

// Records the gems as spent beside the report, and skips both for a run with cheats.
void AnalyticsManager::EV_ShopSideExchange(const GameManager* gmgr, const PlaySession& session,
                                           const std::string& shop, int gems, int dukats) {
    if (session.IsCheating) return;
    RunReport("ShopSideExchange", gmgr, session, {{"shop", shop}, {"gems", gems}, {"dukats", dukats}});
    // The purpose joins shop and amount, so 50 gems exchanged in a shop named "perks" are recorded
    // as "perks_50". Each amount thus appears as its own entry.
    CUR_SpendCurrency(Currency::Gem(), gems, FlowPoint::Gameplay, shop + "_" + std::to_string(gems));
}

// Both lists are flattened into one comma-separated text each, so a visit without a purchase
// reports an empty "purchased".
void AnalyticsManager::EV_Kiosk(const GameManager* gmgr, const PlaySession& session, const std::string& type,
                                const std::vector<std::string>& purchasedItems,
                                const std::vector<std::string>& items, bool viaAd, bool viaDukats,
                                bool convertedGemsToDukats, float visited, bool viaGems) {
    RunReport("Kiosk", gmgr, session,
              {{"type", type},
               {"purchased", Joined(&purchasedItems)},
               {"items", Joined(&items)},
               {"via_ad", viaAd},
               {"via_dukats", viaDukats},
               {"converted_gems", convertedGemsToDukats},
               {"visited", visited},
               {"via_gems", viaGems}});
}

// The declined and rerolled lists may be null, which is reported as empty text, just like a list
// with no entries.
void AnalyticsManager::EV_PerkPick(const GameManager* gmgr, const PlaySession& session,
                                   const std::string& chosen, const std::vector<std::string>* declined,
                                   const std::vector<std::string>* rerolled, bool rerollViaAd,
                                   const std::string& transactionType, bool buyGemsPressed) {
    RunReport("PerkPick", gmgr, session,
              {{"chosen", chosen},
               {"declined", Joined(declined)},
               {"rerolled", Joined(rerolled)},
               {"reroll_ad", rerollViaAd},
               {"transaction", transactionType},
               {"buy_gems_pressed", buyGemsPressed}});
}

void AnalyticsManager::EV_PowerupUse(const GameManager* gmgr, const PlaySession& session,
                                     const std::string& powerup, const std::string& source, int usagesLeft) {
    RunReport("PowerupUse", gmgr, session,
              {{"powerup", powerup}, {"source", source}, {"usages_left", usagesLeft}});
}

void AnalyticsManager::EV_PlayerPickup(const GameManager* gmgr, const PlaySession& session,
                                       const std::string& kind, const std::string& id) {
    RunReport("PlayerPickup", gmgr, session, {{"kind", kind}, {"id", id}});
}

void AnalyticsManager::EV_GameDrop(const GameManager* gmgr, const PlaySession& session,
                                   const std::string& dropType, const std::string& dropID) {
    RunReport("GameDrop", gmgr, session, {{"drop_type", dropType}, {"drop_id", dropID}});
}

// Reported for runs with cheats as well. The time is passed on as the text the caller made of it.
void AnalyticsManager::EV_PauseMenu(const GameManager* gmgr, const PlaySession& session,
                                    const std::string& menuShownTime) {
    AnyRunReport("PauseMenu", gmgr, session, {{"menu_shown", menuShownTime}});
}

// Both the report and the earned gems are recorded whether or not the run used cheats. The dukats
// appear only in the report; the gems alone are recorded as a currency movement.
void AnalyticsManager::EV_WorldEndExchange(const GameManager* gmgr, const PlaySession& session, int dukats,
                                           int gems) {
    AnyRunReport("WorldEndExchange", gmgr, session, {{"dukats", dukats}, {"gems", gems}});
    CUR_EarnCurrency(Currency::Gem(), gems, FlowPoint::WorldEnd, "END_CONVERSION");
}

void AnalyticsManager::EV_LevelUpNotification(const GameManager* gmgr, const PlaySession& session,
                                              bool shown) {
    // Stays -1 when the session has no account or the counter is not found, which keeps that case
    // distinct from a counter that stands at 0.
    int count = -1;
    if (session.Account)
        if (const StatCounter* counter =
                session.Account->Counters().GetCounter("level_up_notification_nb", true))
            count = counter->IntValue();
    // One event covers both moments: `shown` set reports "shown", and unset it reports "opened".
    AnyRunReport("LevelUpNotification", gmgr, session,
                 {{"level_up_notification_nb", count}, {"shown_or_opened", shown ? "shown" : "opened"}});
}

// Calls Report directly, so it carries none of the common run fields except the signature, which
// links it to the run's other reports. It has no cheat check either.
void AnalyticsManager::EV_ItemUse(const GameItem& item, const PlaySession& session, float healthFraction,
                                  float beltOpenedTime, float beltClosedTime) {
    Report("ItemUse", {{"item", item.id},
                       {"signature", session.Signature()},
                       {"health", healthFraction},
                       {"belt_opened_time", beltOpenedTime},
                       {"belt_closed_time", beltClosedTime}});
}

}  // namespace game
