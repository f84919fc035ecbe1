#pragma once
#include "core/data/gift_item.h"
#include "engine/scene/component.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace game {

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
};

/// A stage event running in the level, with its objectives in order; while it runs the room
/// generator names it as the level's active event.
class AStageEvent : public engine::Component {
public:
    std::vector<std::shared_ptr<StageObjective>> Objectives;
};

}  // namespace game
