#pragma once
#include "frontend/events/front_end_event.h"

namespace game {

/// Asks for a store rating on the way back from a run, at most once every half day, in the
/// game's own three-button question: "no thanks" and "rate" end the questions for good (rate runs
/// the store's review), "later" lets it come again after the half day.
class RatingEvent : public FrontEndEvent {
    GAME_FRONT_END_EVENT(RatingEvent);
    static constexpr double RatingQuestionIntervalDays = 0.5;
};

}  // namespace game
