#pragma once
#include "account/storage/storage_provider.h"
#include "engine/base/date_time.h"

#include <memory>
#include <optional>

namespace game {

class PlaySession;
class SessionTracker;

/// The run in progress, kept under "account.savedSession" at every stage start and checkpoint
/// leave so that it survives the end of the application. A record of another format, data or
/// generator version, or one whose run or tracker cannot be read, gives no saved run.
class SavedGame {
public:
    static constexpr const char* DefaultKey = "account.savedSession";
    static constexpr int DataVersion = 1;
    static constexpr int GeneratorVersion = 2;

    /// Builds the record of the run and its tracker and, with a key, stores it and saves.
    static std::shared_ptr<SavedGame> Save(const Json& session, const Json& tracker,
                                           const std::string& dataKey = DefaultKey);
    /// The same from the run and its tracker (none: written as null); defined by the game flow.
    static std::shared_ptr<SavedGame> SaveRun(const PlaySession& session, const SessionTracker* tracker,
                                              const std::string& dataKey = DefaultKey);
    static std::shared_ptr<SavedGame> Load(const std::optional<Json>& json);
    /// Whether the saved run waits on a warp checkpoint: the player lives, the run did not start
    /// at a checkpoint, and its world is a warp world with a checkpoint at the next stage.
    /// Defined by the game flow.
    bool IsOnActiveWarpCheckpoint() const;
    /// Forgets the saved run. The tracker of the run in progress, when there is one, stays in the
    /// account's history; without one the history keeps the tracker it holds.
    static void ClearDefaultSession(const std::optional<Json>& currentTracker = std::nullopt);

    std::optional<Json> jsonData;
    engine::DateTime Timestamp = engine::DateTime::UtcNow();
    Json Session;
    Json Tracker;
};

}  // namespace game
