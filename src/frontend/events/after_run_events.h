#pragma once
#include "frontend/events/front_end_event.h"

namespace engine {
class Template;
}

namespace game {

class EquipmentItem;

/// Offers to resume a saved run: as it was while the player lives, else from the last warp
/// checkpoint it passed. A run that can be neither is deleted.
class SavedSessionEvent : public FrontEndEvent {
    GAME_FRONT_END_EVENT(SavedSessionEvent);
    int index = -1;
};

/// Opens the results of a run that ended by death or by completing its world (not the
/// introduction), and waits until the player has left them.
class PostGameplayEvent : public FrontEndEvent {
    GAME_FRONT_END_EVENT(PostGameplayEvent);
};

/// Chooses the world that the run unlocked.
class NewWorldEvent : public FrontEndEvent {
    GAME_FRONT_END_EVENT(NewWorldEvent);
    void ImmediateAction(UserAccount& account, std::shared_ptr<SessionTracker> session) override;
};

/// Announces the difficulty that the run unlocked and chooses it with the first world.
class NewDifficultyLevelEvent : public FrontEndEvent {
    GAME_FRONT_END_EVENT(NewDifficultyLevelEvent);
    void ImmediateAction(UserAccount& account, std::shared_ptr<SessionTracker> session) override;
};

/// Announces the first weapon that the run's cards unlocked, once the run opened a new world,
/// and puts it in the player's hand. Each check unlocks what the cards now pay for, announced or
/// not.
class NewWeaponEvent : public FrontEndEvent {
    GAME_FRONT_END_EVENT_WITH_FIELDS(NewWeaponEvent);

    std::shared_ptr<engine::Template> newWeaponDialog;
    /// The shop's pointer at a weapon to buy, and the purchase itself: held for the shop's own
    /// guide, not shown by this event.
    std::shared_ptr<engine::Template> buyNewWeaponOnboardingDialog, buyWeaponDialog;
    /// The weapons among the equipment that the last check unlocked, in its order.
    std::vector<std::shared_ptr<EquipmentItem>> newItems;
};

/// Notes that the last difficulty is done.
class CampainCompletedEvent : public FrontEndEvent {
    GAME_FRONT_END_EVENT(CampainCompletedEvent);
};

}  // namespace game
