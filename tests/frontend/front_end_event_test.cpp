// The main panel's event queue: which events each activation considers, that conflicting events
// drop out, that events run one at a time, and that no second pass starts beside a running event.
#include "frontend/events/front_end_event.h"
#include "account/account.h"
#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/gui/rect_transform.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "frontend/front_end_fixture.h"
#include "frontend/main_panel.h"
#include "frontend/onboarding/home_base_tutorial.h"
#include "ui/dynamic_ui.h"
#include "ui/panels/tab_switcher.h"

#include <gtest/gtest.h>

namespace game {
namespace {

/// An event whose condition and run the test holds in its hands.
class ScriptedEvent : public FrontEndEvent {
public:
    // Intentionally empty: the type registered below has no fields to describe, as each test sets
    // them directly in code.
    static void Describe(engine::TypeInfo<ScriptedEvent>&) {}
    bool condition = true;
    // InternalRun stays suspended on this flag, so a started event goes on until a test sets it,
    // and ends only once more frames have been stepped.
    bool finish = false;
    // How often each hook was called. The tests compare these counts to tell an event that was
    // merely checked from one that was queued or started.
    int checks = 0, immediate = 0, runs = 0;
    bool InternalCheck(UserAccount&, std::shared_ptr<SessionTracker>) override {
        ++checks;
        return condition;
    }
    void ImmediateAction(UserAccount&, std::shared_ptr<SessionTracker>) override { ++immediate; }
    engine::Routine InternalRun(UserAccount&, std::shared_ptr<SessionTracker>) override {
        ++runs;
        // The lambda holds a bare this, so the event has to outlive its suspended run; the tests
        // keep a shared_ptr to each event for that time.
        co_await engine::Until([this] { return finish; });
    }
};
ENGINE_REGISTER(ScriptedEvent, FrontEndEvent);

// Holds a live home base with its MainPanel. The tests replace the panel's eventTemplates, call
// AfterActivation by hand and step frames to let the queue move on.
class FrontEndEventTest : public test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        // The first-pass state is static and would otherwise carry over from the previous test, so
        // that once-per-session events would no longer be considered.
        MainPanel::ResetStatics();
        Instantiate("ui/frontend/home_base");
        Frames(3);
        panel = TabSwitcher::GetPanel<MainPanel>();
        ASSERT_TRUE(panel);
    }
    std::shared_ptr<ScriptedEvent> Event(FrontEndEvent::EventCheckMode mode) {
        auto event = std::make_shared<ScriptedEvent>();
        event->CheckMode = mode;
        return event;
    }
    engine::Ref<MainPanel> panel;
};

using Mode = FrontEndEvent::EventCheckMode;

// Each case offers one event of every mode and reads from the check counters which of them the
// activation looked at.
TEST_F(FrontEndEventTest, EachActivationModeConsidersItsEventsAndOncePerSessionOnlyTheFirstPass) {
    const struct {
        PanelSwitchMode mode;
        // Whether the activation under test is the first since ResetStatics.
        // FirstTimeAfterGameplay appears with both values: only the OncePerSession entry differs
        // between them.
        bool firstPass;
        // Must follow the order in which the loop below creates the events, because the vectors
        // are compared element by element.
        std::vector<Mode> considered;
    } cases[] = {
        {PanelSwitchMode::FirstTimeOnBoot,
         true,
         {Mode::OncePerSession, Mode::StartupOrAfterGameplay, Mode::EveryTime}},
        {PanelSwitchMode::FirstTimeAfterGameplay,
         false,
         {Mode::AfterGameplay, Mode::StartupOrAfterGameplay, Mode::EveryTime}},
        {PanelSwitchMode::FirstTimeAfterGameplay,
         true,
         {Mode::OncePerSession, Mode::AfterGameplay, Mode::StartupOrAfterGameplay, Mode::EveryTime}},
        {PanelSwitchMode::ReturnAfterBoot, false, {Mode::EveryTime}},
        {PanelSwitchMode::ReturnAfterGameplay, true, {Mode::OncePerSession, Mode::EveryTime}},
    };
    for (const auto& pass : cases) {
        MainPanel::ResetStatics();
        if (!pass.firstPass) {
            // An activation without templates uses up the first pass and queues nothing that could
            // still be running when the case itself activates.
            panel->eventTemplates.clear();
            panel->AfterActivation({}, PanelSwitchMode::ReturnAfterBoot);
        }
        std::vector<std::shared_ptr<ScriptedEvent>> events;
        panel->eventTemplates.clear();
        for (Mode mode :
             {Mode::OncePerSession, Mode::AfterGameplay, Mode::StartupOrAfterGameplay, Mode::EveryTime}) {
            events.push_back(Event(mode));
            // A refused condition still counts as a check but keeps the event out of the queue, so
            // no case leaves a running event behind for the next.
            events.back()->condition = false;
            panel->eventTemplates.push_back(events.back());
        }
        panel->AfterActivation({}, pass.mode);
        std::vector<Mode> considered;
        for (const auto& event : events)
            if (event->checks > 0) considered.push_back(event->CheckMode);
        EXPECT_EQ(considered, pass.considered) << static_cast<int>(pass.mode) << " first " << pass.firstPass;
        // Holds for every case: any activation, whatever its mode, leaves the first pass used up.
        EXPECT_FALSE(MainPanel::FirstEventCheck());
    }
}

TEST_F(FrontEndEventTest, ConflictingEventsKeepTheEarlierAndQueuedEventsRunOneAtATime) {
    auto first = Event(Mode::EveryTime), second = Event(Mode::EveryTime), third = Event(Mode::EveryTime);
    // The conflict is named from both sides, so only the place in eventTemplates can decide which
    // of the two stays.
    first->ConflictingEvents = {second};
    second->ConflictingEvents = {first};
    panel->eventTemplates = {first, second, third};
    panel->AfterActivation({}, PanelSwitchMode::ReturnAfterBoot);
    // Of the three, second drops out against first; first and third remain.
    ASSERT_EQ(panel->QueuedEvents().size(), 2u);
    // No frame has been stepped since AfterActivation, so immediate actions run inside that call,
    // and a dropped event gets none.
    EXPECT_EQ(first->immediate, 1);
    EXPECT_EQ(second->immediate, 0);
    EXPECT_EQ(third->immediate, 1) << "every immediate action runs before the first event";
    Frames(2);
    EXPECT_EQ(first->runs, 1);
    EXPECT_TRUE(first->IsRunning());
    // The first event is still waiting for finish, which holds the third back however many frames
    // pass.
    EXPECT_EQ(third->runs, 0);
    first->finish = true;
    // Enough frames for the first run to end and for the queue to start the third.
    Frames(3);
    EXPECT_FALSE(first->IsRunning());
    EXPECT_EQ(third->runs, 1);
    third->finish = true;
    Frames(3);
    EXPECT_FALSE(panel->CurrentEvent());
    first->ConflictingEvents.clear();  // the two name each other
}

// An empty queue does not mean that the panel is idle: the last event leaves the queue when it
// starts, so the running event has to be taken into account as well.
TEST_F(FrontEndEventTest, AReactivationDuringTheLastEventStartsNoSecondPass) {
    auto only = Event(Mode::EveryTime);
    panel->eventTemplates = {only};
    panel->AfterActivation({}, PanelSwitchMode::ReturnAfterBoot);
    Frames(2);
    ASSERT_TRUE(only->IsRunning());
    ASSERT_TRUE(panel->QueuedEvents().empty());
    // The queue is empty while its last event runs: the panel comes back to the front meanwhile.
    panel->AfterActivation({}, PanelSwitchMode::ReturnAfterBoot);
    // Still one: the second activation did not even ask the event for its condition.
    EXPECT_EQ(only->checks, 1);
    EXPECT_TRUE(panel->QueuedEvents().empty());
    // A wrongly started second pass would get its chance to run here and raise the count of runs.
    Frames(2);
    EXPECT_EQ(only->runs, 1);
    only->finish = true;
    Frames(2);
    panel->AfterActivation({}, PanelSwitchMode::ReturnAfterBoot);
    EXPECT_EQ(only->checks, 2) << "after the event ended the next activation checks again";
}

// Two things hold the queue back in turn: the guide's own display, then the screen it led the
// player into. Each is released separately to show that either alone is enough.
TEST_F(FrontEndEventTest, EventsWaitWhileTheBaseGuideLeadsAndThenStartInTheirOrder) {
    auto first = Event(Mode::EveryTime), second = Event(Mode::EveryTime);
    panel->eventTemplates = {first, second};
    auto home = panel->GetNode()->GetScene().Root(0);
    ASSERT_TRUE(home);
    auto guide = home->AddChild("guide")->AddComponent<HomeBaseGuide>();
    auto screenNode = home->AddChild("merchant");
    screenNode->AddComponent<engine::RectTransform>();
    auto screen = screenNode->AddComponent<DynamicUI>();
    // The merchant's screen has to be shown before the guide refers to it, or the later wait for
    // its closing would prove nothing.
    Frames(2);
    ASSERT_TRUE(screen->IsShown());

    // The guide's cut-outs are up when the events are queued: the first waits for them.
    guide->showing = true;
    panel->AfterActivation({}, PanelSwitchMode::ReturnAfterBoot);
    ASSERT_EQ(panel->QueuedEvents().size(), 2u);
    // Well over the two frames that suffice for a start once nothing blocks, so a count of zero
    // means waiting and not slowness.
    Frames(10);
    EXPECT_EQ(first->runs, 0);
    guide->showing = false;
    guide->merchantScreen = screen;
    Frames(10);
    EXPECT_EQ(first->runs, 0) << "the merchant's screen the guide led into is still open";
    screen->Hide(true);
    Frames(2);
    EXPECT_EQ(first->runs, 1);

    // An event already running goes on; the next waits for the guide's next step to end.
    guide->showing = true;
    first->finish = true;
    Frames(10);
    EXPECT_FALSE(first->IsRunning());
    EXPECT_EQ(second->runs, 0);
    guide->showing = false;
    // merchantScreen is still set here, but that screen is hidden and no longer holds the queue.
    Frames(2);
    EXPECT_EQ(second->runs, 1);
    second->finish = true;
    Frames(3);
    EXPECT_FALSE(panel->CurrentEvent());
}

// The log line is the sign that the button acted, so the test listens for it and expects silence.
TEST_F(FrontEndEventTest, TheChestButtonOfDevelopersDoesNothingOutsideSpecialMode) {
    ASSERT_FALSE(Account::MyAccount().SpecialMode());
    int heard = 0;
    auto listening = engine::Log::Listen([&](engine::LogLevel, std::string_view line) {
        if (line.find("Go to chests") != std::string_view::npos) ++heard;
    });
    panel->DEV_GoToChests();
    EXPECT_EQ(heard, 0);
}

}  // namespace
}  // namespace game
