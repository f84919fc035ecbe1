// The rules that lower folders declare with their data or state and that need the run: defined
// here, where the run is (docs/architecture.md).
#include "account/progress/user_events.h"
#include "account/storage/saved_game.h"
#include "account/user_account.h"
#include "core/data/items.h"
#include "core/data/perks.h"
#include "core/data/worlds.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "flow/session/session_tracker.h"
#include "flow/startup/lifecycle.h"
#include "player/player_controller.h"
#include "services/analytics.h"

#include <algorithm>

namespace game {

void GameItem::CountUseInRun() const {
    PlaySession* session = GameManager::Session();
    if (!session) return;
    if (session->Account) session->Account->Counters().IncrementIntCounter(session->CounterItemUse + id, 1);
    AnalyticsManager::Report("ItemUse", {{"item", id}, {"signature", session->Signature()}});
}

void PerkDescriptor::HealRunPlayer(PlaySession& session) const {
    PlayerController* player = session.Player();
    if (!player) return;
    player->Heal(HealFor(player->MaxHealth()), true, true);
}

bool UserEventCollection::TickInRun(const SpecialEventTemplate& item, SpecialEventInstance& instance,
                                    UserAccount& account) {
    if (!GameManager::Initialized() || !Lifecycle::IsGameplay()) return false;
    PlaySession* session = GameManager::Session();
    if (!session) return false;
    item.GameplayTick(instance, account, *session, session->Player());
    return true;
}

std::shared_ptr<SavedGame> SavedGame::SaveRun(const PlaySession& session, const SessionTracker* tracker,
                                              const std::string& dataKey) {
    return Save(session.SerializeToJSON(), tracker ? tracker->SerializeToJSON() : Json(nullptr), dataKey);
}

bool SavedGame::IsOnActiveWarpCheckpoint() const {
    if (!Session.is_object()) return false;
    const auto health = Session.find("stageEndHealth");
    const auto checkpointStart = Session.find("checkpointStart");
    if (health == Session.end() || !health->is_number_integer() || health->get<int>() < 1) return false;
    if (checkpointStart != Session.end() && checkpointStart->is_boolean() && checkpointStart->get<bool>())
        return false;
    auto tracker = SessionTracker::Load(Tracker);
    if (!tracker || !tracker->World || !tracker->World->WarpExperimental) return false;
    const int next = tracker->LastAdvancedStage() + 1;
    const auto& points = tracker->World->WarpCheckpoints;
    const auto point =
        std::find_if(points.begin(), points.end(), [next](const auto& at) { return at.StageID == next; });
    return point != points.end() && point->Checkpoint;
}

}  // namespace game
