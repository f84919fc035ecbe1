#pragma once
#include "core/data/gift_item.h"
#include "engine/scene/component.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
template <typename T>
class TypeInfo;
}

namespace game {

class UserAccount;

/// One goal of a stage event (kill so many, survive, collect): its message, its count, its reward
/// and, for a timed one, the time left. The event that owns it updates it.
class StageObjective {
public:
    enum class State { Ongoing = 0, Success = 1, Fail = 2 };
    virtual ~StageObjective() = default;

    State CurrentState = State::Ongoing;
    bool IsBonus = false;
    std::string Message;
    int Quantity = 0;
    int QuantityMax = 0;
    std::optional<GiftItem> Reward;
    float TimeRemaining = 0;
    /// Seconds; 0 for an objective without a time limit.
    float TotalTime = 0;

    /// Whether running out of time wins the objective rather than loses it.
    virtual bool SuccessOnTimeout() const { return false; }
    /// The player leaves the stage while the objective's event runs and it is not won: each kind
    /// answers in its own way; the base does nothing.
    virtual void NotifyStageExit() {}
};

/// A stage event running in the level, with its objectives in order; while it runs the room
/// generator names it as the level's active event.
class AStageEvent : public engine::Component {
public:
    static void Describe(engine::TypeInfo<AStageEvent>& type);

    /// Whether the account shows few enough of it, and long enough ago, to see it again.
    bool CheckLimitations(UserAccount& account) const;
    bool HasLimitations() const { return maxShowings > 0 || showDelay > 0; }
    /// The player leaves the stage while the event is in it: the kind hears of it first; a running
    /// event then tells each objective not yet won, in order, and stops.
    void NotifyStageExit();
    /// Between its start and its stop.
    bool IsRunning = false;

    /// The key of the account's record of its showings.
    std::string uniqueTag;
    /// At most this many launches for an account; 0: no limit.
    int32_t maxShowings = 0;
    /// Minutes at least between two launches; 0 or less: no pause.
    float showDelay = -1;
    std::vector<std::shared_ptr<StageObjective>> Objectives;

protected:
    /// The kind's own answer to the stage being left, whether it runs or not; empty in the base.
    virtual void InternalStageExit() {}
};

}  // namespace game
