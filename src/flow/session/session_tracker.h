#pragma once
#include "account/storage/storage_provider.h"

#include <memory>
#include <optional>
#include <string>

namespace game {

class PlaySession;
class MoneyAmount;
class WorldDescriptor;
class DifficultyScaling;

/// The outcome record of one run, current while the run is played, saved with the
/// saved run ("tracker") and in the account's history.
class SessionTracker {
public:
    enum class SessionState { Started = 0, EndedByDeath = 1, EndedByCompletion = 2, Aborted = 3 };
    enum class CompletionAchievement {
        Incomplete = 0,
        JustCompletedWorld = 1,
        UnlockedNewWorld = 2,
        UnlockedNewDifficulty = 3
    };

    SessionTracker();
    ~SessionTracker();

    static std::shared_ptr<SessionTracker> Current();
    static bool HasOne() { return Current() != nullptr; }
    /// A new tracker for a new run becomes current.
    static std::shared_ptr<SessionTracker> Start(PlaySession& playSession);
    /// Makes a loaded tracker current when given (else starts a fresh one when none is current),
    /// then binds the current one to the session.
    static std::shared_ptr<SessionTracker> Start(std::shared_ptr<SessionTracker> loaded,
                                                 PlaySession& playSession);
    /// A tracker read from JSON, or null (logged) on any error.
    static std::shared_ptr<SessionTracker> Load(const Json& json);
    static void Clear();

    void NotifyStageCompleted(int stageId);
    void NotifyPlayerDied() { Survived = false; }
    void NotifyPlayerResurrected() { Survived = Resurrected = true; }
    void NotifyPlayerLevelUp() { MaxLevel += 1; }
    void NotifyDone() { IsDone = true; }
    void NotifyAborted() {
        IsDone = IsAborted = true;
        IsCrashed = false;
    }
    void NotifyCrashed() { IsDone = IsAborted = IsCrashed = true; }

    bool HasCompletedWorld() const;
    int LastAdvancedStage() const;
    int LastRank() const { return (LastCompletedStage + 1) / 5 + 1; }
    bool HasAdvancedMaxStage() const;
    bool HasCompletedWorldFirstTime() const;
    bool HasProgressedFirstTime() const;
    bool HasCompletedDifficultyLevelFirstTime() const;
    SessionState State() const;
    CompletionAchievement Achievement() const;
    /// The starting wallet did not hold the amount and the account's wallet now does.
    bool CanNowAfford(const MoneyAmount& amount) const;

    Json SerializeToJSON() const;
    void DeserializeFromJSON(const Json& json);

    int worldProgressionID = -1;
    std::string worldTag;
    int difficultyID = 0;
    bool IsWarp = false;
    bool IsPowerPlay = false;
    int maxStage = -1;
    /// A copy of the wallet's JSON form when the run started.
    Json StartingWallet;
    int LastCompletedStage = -1;
    bool Survived = true;
    bool Resurrected = false;
    bool IsDone = false;
    bool IsAborted = false;
    int MaxLevel = 1;
    bool IsCrashed = false;
    const WorldDescriptor* World = nullptr;
    const DifficultyScaling* Difficuty = nullptr;
    /// The run being tracked, or null. The tracker keeps it alive, so that the results of a finished
    /// run can be read after another run (the home base's) has replaced it; a run that no shared
    /// pointer holds is not kept and reads as null.
    PlaySession* Session() const { return kept.get(); }
    void Track(PlaySession& playSession);

private:
    std::shared_ptr<PlaySession> kept;
};

}  // namespace game
