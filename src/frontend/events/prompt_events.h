#pragma once
#include "frontend/events/front_end_event.h"

#include <memory>

namespace engine {
class AudioClip;
class Template;
}  // namespace engine

namespace game {

/// Asks for a store rating on the way back from a run, at most once every half day, in the
/// game's own three-button question: "no thanks" and "rate" end the questions for good (rate runs
/// the store's review), "later" lets it come again after the half day.
class RatingEvent : public FrontEndEvent {
    GAME_FRONT_END_EVENT(RatingEvent);
    static constexpr double RatingQuestionIntervalDays = 0.5;
};

/// Asks for the player's consent while it is unanswered, with its sound; the dialog keeps the
/// answer.
class GDPRConsentEvent : public FrontEndEvent {
    GAME_FRONT_END_EVENT_WITH_FIELDS(GDPRConsentEvent);

    std::shared_ptr<engine::Template> popup;
    std::shared_ptr<engine::AudioClip> GDPRSound;
};

/// Reminds the player of the chests that wait for their keys, on the main panel only. A player
/// who leaves the main panel while it is open closes it; one who declines it is left alone until
/// they have gone elsewhere and come back.
class ChestClaimEvent : public FrontEndEvent {
    GAME_FRONT_END_EVENT_WITH_FIELDS(ChestClaimEvent);

    std::shared_ptr<engine::Template> chestClaimDialog;
};

/// Tells the player that talent levels beyond the talents' new limits were given back.
class ExcessTalentLevelsInformEvent : public FrontEndEvent {
    GAME_FRONT_END_EVENT_WITH_FIELDS(ExcessTalentLevelsInformEvent);

    std::shared_ptr<engine::Template> talentReorderedDialog;
};

/// Shows the free starter pack once to a player who has neither collected nor seen it; it is noted
/// as seen before it opens, whatever the player then does.
class WelcomeGiftEvent : public FrontEndEvent {
    GAME_FRONT_END_EVENT_WITH_FIELDS(WelcomeGiftEvent);

    std::shared_ptr<engine::Template> freeStarterPackDialog;
};

/// Shows the timed offer while one offered to the player is still open.
class TimedProductEvent : public FrontEndEvent {
    GAME_FRONT_END_EVENT_WITH_FIELDS(TimedProductEvent);

    std::shared_ptr<engine::Template> timedProductDialog;
};

/// The starter pack's promotion; its condition never holds, so it is never queued.
class StarterPackPromoEvent : public FrontEndEvent {
    GAME_FRONT_END_EVENT_WITH_FIELDS(StarterPackPromoEvent);

    std::shared_ptr<engine::Template> starterPromoPackDialog;
};

}  // namespace game
