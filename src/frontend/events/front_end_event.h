#pragma once
#include "engine/content/asset.h"
#include "engine/scene/routine.h"

#include <boost/describe/enum.hpp>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace engine {
template <typename T>
class TypeInfo;
}

namespace game {

class SessionTracker;
class UserAccount;

/// One scripted step that the home screens show on the way back to the menus: the results of a
/// run, a prompt, an announcement. The main panel checks its list of these each time it becomes
/// the active panel and runs the ones that apply, one at a time. Each lives in content
/// (data/frontend/events) and keeps its fields between checks.
class FrontEndEvent : public engine::Asset {
public:
    /// When the event is considered at all.
    enum class EventCheckMode { OncePerSession, AfterGameplay, StartupOrAfterGameplay, EveryTime };
    BOOST_DESCRIBE_NESTED_ENUM(EventCheckMode, OncePerSession, AfterGameplay, StartupOrAfterGameplay,
                               EveryTime)

    static void Describe(engine::TypeInfo<FrontEndEvent>& type);

    /// Events that exclude this one when one of them is queued already.
    std::vector<std::shared_ptr<FrontEndEvent>> ConflictingEvents;
    EventCheckMode CheckMode = EventCheckMode::AfterGameplay;

    bool IsRunning() const { return running; }
    /// The name the log uses: the content file's.
    std::string Name() const;

    /// None when a queued event conflicts with this one; else this one when its condition holds.
    std::shared_ptr<FrontEndEvent> Check(const std::deque<std::shared_ptr<FrontEndEvent>>& queued,
                                         UserAccount& account, std::shared_ptr<SessionTracker> session);
    /// Starts the event's routine on the tab switcher, so that it goes on while the screens
    /// switch away from the main panel.
    void Execute(UserAccount& account, std::shared_ptr<SessionTracker> session);

    /// Right after the event is queued, before any event runs.
    virtual void ImmediateAction(UserAccount& account, std::shared_ptr<SessionTracker> session) {}
    virtual bool InternalCheck(UserAccount& account, std::shared_ptr<SessionTracker> session) = 0;
    virtual engine::Routine InternalRun(UserAccount& account, std::shared_ptr<SessionTracker> session) = 0;

private:
    engine::Routine Runner(UserAccount& account, std::shared_ptr<SessionTracker> session);
    bool running = false;
};

/// The members every event declares: its condition and its routine. Opens a public section.
#define GAME_FRONT_END_EVENT_MEMBERS(Type)                                                      \
public:                                                                                         \
    bool InternalCheck(UserAccount& account, std::shared_ptr<SessionTracker> session) override; \
    engine::Routine InternalRun(UserAccount& account, std::shared_ptr<SessionTracker> session) override

/// An event whose fields are its base's: an empty field list, its condition and its routine.
#define GAME_FRONT_END_EVENT(Type)                   \
    GAME_FRONT_END_EVENT_MEMBERS(Type);              \
    static void Describe(engine::TypeInfo<Type>&) {} \
    static_assert(true)

/// An event with fields of its own, which its source file describes.
#define GAME_FRONT_END_EVENT_WITH_FIELDS(Type)          \
    GAME_FRONT_END_EVENT_MEMBERS(Type);                 \
    static void Describe(engine::TypeInfo<Type>& type); \
    static_assert(true)

}  // namespace game
