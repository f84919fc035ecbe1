// The rules that lower folders declare with their data or state and that need the run: defined
// here, where the run is (docs/architecture.md).
#include "account/progress/user_events.h"
#include "account/storage/saved_game.h"
#include "account/user_account.h"
#include "actors/actions/actor_action.h"
#include "core/data/data_manager.h"
#include "core/data/items.h"
#include "core/data/perks.h"
#include "core/data/worlds.h"
#include "effects/actor_effect.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/content_root.h"
#include "engine/scene/application.h"
#include "flow/feedback/run_screens.h"
#include "flow/manager/game_manager.h"
#include "flow/session/play_session.h"
#include "flow/session/session_tracker.h"
#include "flow/startup/lifecycle.h"
#include "player/player_controller.h"
#include "services/analytics.h"

#include <fmt/format.h>

#include <algorithm>

namespace game {
namespace {

/// The asset of that kind at a content path, or null when there is none of that kind there.
template <typename T>
std::shared_ptr<T> AssetAt(const std::string& path) {
    // Existence is asked first, so a missing path gives null instead of a load failure; an asset
    // of another kind becomes null through the cast. A file that exists but is malformed can still
    // throw.
    if (path.empty() || !engine::Content::Exists(path)) return nullptr;
    return std::dynamic_pointer_cast<T>(engine::Content::Load(path));
}

/// Every belt item names actions, effects and a sound that exist and are of their kind.
void CheckItemAssets(engine::ContentReport& report) {
    const auto& items = DataManager::Instance().Items().items;
    // Items and turrets are counted apart because the reported path gives the place within its own
    // list: two plain items and then a turret are reported as `/items/0/`, `/items/1/` and
    // `/turrets/0/`.
    size_t plain = 0;
    size_t turrets = 0;
    for (const auto& item : items) {
        const bool turret = dynamic_cast<const TurretItem*>(item.get()) != nullptr;
        const std::string at =
            fmt::format("/{}/{}/", turret ? "turrets" : "items", turret ? turrets++ : plain++);
        auto check = [&](const std::string& path, const std::string& key, bool found, const char* kind) {
            if (!found) report.Error("data/items.json", at + key, fmt::format("no {} '{}'", kind, path));
        };
        // A content error while loading ends the checks of this item only; it is reported with its
        // own file and path, and the loop goes on with the next item.
        try {
            for (size_t i = 0; i < item->itemActions.size(); ++i)
                check(item->itemActions[i], fmt::format("itemActions/{}", i),
                      AssetAt<ActorAction>(item->itemActions[i]) != nullptr, "action");
            for (size_t i = 0; i < item->itemEffects.size(); ++i)
                check(item->itemEffects[i], fmt::format("itemEffects/{}", i),
                      AssetAt<ActorEffect>(item->itemEffects[i]) != nullptr, "effect");
            // The sound is optional, so an empty path is accepted here, while an empty action or
            // effect path is reported as not found.
            if (!item->useSound.empty())
                check(item->useSound, "useSound", AssetAt<engine::AudioClip>(item->useSound) != nullptr,
                      "sound");
        } catch (const engine::ContentError& error) {
            report.Error(error.file, error.path, error.message);
        }
    }
}

// Nothing in this code calls the check directly; this object hands it to the content system under
// its name.
const engine::ContentCheck itemAssetsCheck("belt item assets", CheckItemAssets);

}  // namespace

// Runs the actions, then the effects, the sound, the `OnUse` handlers, the run's count and last
// the callback. A refused action ends the use before all the later steps when `actionPriority` is
// set. Without a player, actions and effects are skipped and the rest still happens with an empty
// effect list.
void GameItem::Activate(PlayerController* player,
                        const std::function<void(const AppliedEffects&)>& callback) {
    if (player) {
        for (const auto& path : itemActions) {
            const auto action = AssetAt<ActorAction>(path);
            // A missing action is logged and then handled like a refused one, so with
            // `actionPriority` it also ends the use.
            if (!action) engine::LogError("The item '{}' names '{}', which is no action", id, path);
            // Actions already performed stay in force when a later one is refused.
            if (action && player->PerformAction(action, true, true, false, true, 1)) continue;
            // Without priority a refusal is passed over and the next action gets its turn.
            if (!actionPriority) continue;
            RunScreens::Of(player->GMgr).PlayError();
            return;
        }
    }
    AppliedEffects applied;
    if (player)
        for (const auto& path : itemEffects) {
            const auto effect = AssetAt<ActorEffect>(path);
            if (!effect) {
                engine::LogError("The item '{}' names '{}', which is no effect", id, path);
                continue;
            }
            // Only effects that gave a copy are listed, so handlers and callback see what really
            // took hold.
            if (auto copy = player->ApplyEffect(effect, 0, true, nullptr, glm::vec3(0), 1, 1))
                applied.push_back(std::move(copy));
        }
    // Without a player the sound goes through the global manager. An empty `useSound` finds no
    // asset and stays silent.
    if (engine::Application::Exists())
        if (const auto sound = AssetAt<engine::AudioClip>(useSound))
            RunScreens::Of(player ? player->GMgr.Get() : GameManager::GetInstance().Get())
                .PlayInterface(sound);
    // An exception from a handler is logged here, so the use is still counted and the callback
    // still runs.
    try {
        OnUse.Raise(*this, true, applied);
    } catch (const std::exception& error) {
        engine::LogError("Item.OnUse handler exception: {}\n", error.what());
    }
    CountUseInRun();
    if (callback) callback(applied);
}

// Adds one to the account's counter for this item, keyed by the session's prefix plus the item's
// `id`, and sends the analytics event. Outside a run nothing is counted; a run without an account
// still sends the event.
void GameItem::CountUseInRun() const {
    PlaySession* session = GameManager::Session();
    if (!session) return;
    if (session->Account) session->Account->Counters().IncrementIntCounter(session->CounterItemUse + id, 1);
    const PlayerController* player = session->Player();
    // A run without a player reports a health of 0.
    const float health = player ? player->HealthFraction() : 0.0f;
    const auto [opened, closed] = RunScreens::Of(session->GMgr.Get()).BeltOpenedAndClosed();
    AnalyticsManager::EV_ItemUse(*this, *session, health, opened, closed);
}

void PerkDescriptor::HealRunPlayer(PlaySession& session) const {
    PlayerController* player = session.Player();
    // The amount depends on the player's maximum health, so without a player there is nothing to
    // compute.
    if (!player) return;
    player->Heal(HealFor(player->MaxHealth()), true, true);
}

// Returns true only when the tick was handed on, which needs a manager, active gameplay and a
// session. The player passed along may be null.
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
    // A missing tracker is stored as JSON null, so the saved record still has a value in that
    // place.
    return Save(session.SerializeToJSON(), tracker ? tracker->SerializeToJSON() : Json(nullptr), dataKey);
}

// Answers from the saved JSON alone, without rebuilding the run. The player must have ended the
// stage alive, the run must not be marked as a checkpoint start, and the stage that comes next
// must be a checkpoint of an experimental warp world.
bool SavedGame::IsOnActiveWarpCheckpoint() const {
    if (!Session.is_object()) return false;
    const auto health = Session.find("stageEndHealth");
    const auto checkpointStart = Session.find("checkpointStart");
    // The types are tested before the values are read, so a malformed save gives false instead of
    // a JSON exception.
    if (health == Session.end() || !health->is_number_integer() || health->get<int>() < 1) return false;
    // A `checkpointStart` that is absent or not a boolean counts as false.
    if (checkpointStart != Session.end() && checkpointStart->is_boolean() && checkpointStart->get<bool>())
        return false;
    auto tracker = SessionTracker::Load(Tracker);
    if (!tracker || !tracker->World || !tracker->World->WarpExperimental) return false;
    // With stage 9 as the last one advanced, the entry with `StageID` 10 is looked up; a missing
    // entry, or one whose `Checkpoint` is off, gives false.
    const int next = tracker->LastAdvancedStage() + 1;
    const auto& points = tracker->World->WarpCheckpoints;
    const auto point =
        std::find_if(points.begin(), points.end(), [next](const auto& at) { return at.StageID == next; });
    return point != points.end() && point->Checkpoint;
}

}  // namespace game
