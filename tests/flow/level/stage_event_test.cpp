/*
 * Checks what a stage event does when the stage is left: its own hook runs on each exit, while its
 * objectives are told only if the event is running, and the exit then stops it. A counting event
 * and objectives that append their names to one shared list make both effects visible, the list
 * also showing their order. The one test takes a single event through three exits: not yet
 * running, running, and stopped again.
 */
#include "flow/level/stage_event.h"

#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

/// An objective that writes down that the stage was left under it.
class HeardObjective : public StageObjective {
public:
    HeardObjective(std::string name, State state, std::vector<std::string>& heard)
        : name(std::move(name)), heard(heard) {
        CurrentState = state;
    }
    void NotifyStageExit() override { heard.push_back(name); }

private:
    std::string name;
    // Held by reference, so the test's list must outlive the objectives that write to it.
    std::vector<std::string>& heard;
};

/// An event that counts how often its own answer to the stage exit runs.
class CountingEvent : public AStageEvent {
public:
    static void Describe(engine::TypeInfo<CountingEvent>&) {}
    int answers = 0;

protected:
    void InternalStageExit() override { ++answers; }
};
ENGINE_REGISTER(CountingEvent, AStageEvent);

TEST(StageEvent, LeavingTheStageStopsARunningEventAndTellsEachObjectiveNotYetWonInOrder) {
    engine::Application app;
    std::vector<std::string> heard;
    auto event = app.ActiveScene().CreateNode("event")->AddComponent<CountingEvent>();
    using State = StageObjective::State;
    for (const auto& [name, state] : {std::pair{"kill", State::Ongoing}, std::pair{"collect", State::Success},
                                      std::pair{"survive", State::Fail}})
        event->Objectives.push_back(std::make_shared<HeardObjective>(name, state, heard));

    event->NotifyStageExit();
    EXPECT_EQ(event->answers, 1) << "the kind hears of the exit even before its start";
    EXPECT_TRUE(heard.empty()) << "an event that does not run tells its objectives nothing";

    event->SetIsRunning(true);
    // Only "collect", at Success, is passed over; an objective that has failed still hears of the
    // exit.
    event->NotifyStageExit();
    EXPECT_EQ(heard, (std::vector<std::string>{"kill", "survive"}));
    EXPECT_FALSE(event->IsRunning());

    event->NotifyStageExit();
    EXPECT_EQ(heard.size(), 2u) << "a second exit finds it stopped";
    EXPECT_EQ(event->answers, 3);
}

}  // namespace
}  // namespace game
