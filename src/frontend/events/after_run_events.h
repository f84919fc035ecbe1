#pragma once
#include "frontend/events/front_end_event.h"

namespace game {

/// Offers to resume a saved run: as it was while the player lives, else from the last warp
/// checkpoint it passed. A run that can be neither is deleted.
class SavedSessionEvent : public FrontEndEvent {
public:
    static void Describe(engine::TypeInfo<SavedSessionEvent>&) {}
    int index = -1;
    bool InternalCheck(UserAccount& account, std::shared_ptr<SessionTracker> session) override;
    engine::Routine InternalRun(UserAccount& account, std::shared_ptr<SessionTracker> session) override;
};

/// Opens the results of a run that ended by death or by completing its world (not the
/// introduction), and waits until the player has left them.
class PostGameplayEvent : public FrontEndEvent {
public:
    static void Describe(engine::TypeInfo<PostGameplayEvent>&) {}
    bool InternalCheck(UserAccount& account, std::shared_ptr<SessionTracker> session) override;
    engine::Routine InternalRun(UserAccount& account, std::shared_ptr<SessionTracker> session) override;
};

/// Chooses the world that the run unlocked.
class NewWorldEvent : public FrontEndEvent {
public:
    static void Describe(engine::TypeInfo<NewWorldEvent>&) {}
    bool InternalCheck(UserAccount& account, std::shared_ptr<SessionTracker> session) override;
    void ImmediateAction(UserAccount& account, std::shared_ptr<SessionTracker> session) override;
    engine::Routine InternalRun(UserAccount& account, std::shared_ptr<SessionTracker> session) override;
};

/// Announces the difficulty that the run unlocked and chooses it with the first world.
class NewDifficultyLevelEvent : public FrontEndEvent {
public:
    static void Describe(engine::TypeInfo<NewDifficultyLevelEvent>&) {}
    bool InternalCheck(UserAccount& account, std::shared_ptr<SessionTracker> session) override;
    void ImmediateAction(UserAccount& account, std::shared_ptr<SessionTracker> session) override;
    engine::Routine InternalRun(UserAccount& account, std::shared_ptr<SessionTracker> session) override;
};

/// Notes that the last difficulty is done.
class CampainCompletedEvent : public FrontEndEvent {
public:
    static void Describe(engine::TypeInfo<CampainCompletedEvent>&) {}
    bool InternalCheck(UserAccount& account, std::shared_ptr<SessionTracker> session) override;
    engine::Routine InternalRun(UserAccount& account, std::shared_ptr<SessionTracker> session) override;
};

}  // namespace game
