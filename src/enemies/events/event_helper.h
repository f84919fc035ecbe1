#pragma once
#include "engine/content/handler_list.h"
#include "flow/manager/world_component.h"

#include <boost/describe/enum.hpp>

#include <string>
#include <vector>

namespace engine {
class Routine;
}

namespace game {

class AStageEvent;

/// When an event helper's action fires, measured on one objective of its event.
enum class EventRelation { AfterStart = 0, BeforeEnd = 1, OnSuccess = 2, OnFail = 3 };
BOOST_DESCRIBE_ENUM(EventRelation, AfterStart, BeforeEnd, OnSuccess, OnFail)

/// One thing an event helper does: the calls it makes, at a moment of one objective.
struct EventAction {
    static void Describe(engine::TypeInfo<EventAction>& type);
    std::string objectiveTag;
    EventRelation relation = EventRelation::AfterStart;
    float seconds = 1;
    engine::HandlerList eventTrigger;
};

/// A level object that makes calls at given moments of a stage event's objectives (a door that
/// opens once the horde starts, lights that go out just before the time runs out). It serves the
/// events with its `helperTag`, and each of its actions fires at most once.
class EventHelper : public WorldComponent {
public:
    static void Describe(engine::TypeInfo<EventHelper>& type);
    bool SingleInstance() const override { return false; }

    /// The event started: the helper binds to it and switches on.
    void NotifyEventStarted(AStageEvent& ev);

    std::string helperTag;
    std::vector<EventAction> actions;
    engine::Ref<AStageEvent> myEvent;
    std::vector<bool> triggered;

protected:
    void InternalAwake() override;
    void InternalUpdate() override;

private:
    void Fire(size_t index, float delay);
    engine::Routine WaitAndActivate(float delay, size_t index);
};

}  // namespace game
