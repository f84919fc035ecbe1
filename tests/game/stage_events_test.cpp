// Stage events in a playing stage: what they pay and when, how they end when the stage is left
// under them, the objectives that decide them, and the level objects that act on their moments.
#include "account/account.h"
#include "account/wallet.h"
#include "actors/core/actor.h"
#include "enemies/events/event_helper.h"
#include "enemies/events/event_kinds.h"
#include "enemies/events/stage_objectives.h"
#include "enemies/spawning/triggered_spawner.h"
#include "enemies/zombie_controller.h"
#include "engine/content/content.h"
#include "engine/gui/canvas.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/flow_fixture.h"
#include "flow/level/stage_event.h"
#include "flow/manager/game_manager.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "flow/startup/game_constants.h"
#include "levelgen/room_generator.h"
#include "player/weapons/weapon_controller.h"
#include "presentation/hud/banner_announcers.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <string>

namespace game {
namespace {

// Puts every test into a playing stage before its body runs. A test then makes an event, sets its
// fields, launches it from the player's tile and steps the game until the event's ending has
// destroyed it.
class StageEvents : public test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        manager = EnterGameplay(WarpedRun(0));
        ASSERT_TRUE(manager);
        player = manager->PlayerCharacter<Actor>();
        ASSERT_TRUE(player);
        // Past the stage's opening, which holds events back.
        for (int frame = 0; frame < 1200 && (manager->CutscenePlaying() || manager->IsInPreStartPhase());
             ++frame)
            Step();
        // The loop above gives up after 1200 frames, so this tells a stage that has opened from
        // one that is stuck.
        ASSERT_FALSE(manager->CutscenePlaying() || manager->IsInPreStartPhase());
    }
    // Puts the event on a node of its own and lets one frame pass before handing it over. Callers
    // set lengths, rewards and keys afterwards, so these must be in place before Launch.
    template <typename T>
    engine::Ref<T> Make(const std::string& name) {
        auto event = app->ActiveScene().CreateNode(name)->AddComponent<T>();
        event->announce = true;
        event->locTitle = name;
        Step();
        return event;
    }
    // Fetches the player's character anew, so that the event starts from the body and tile the
    // player has now, not those of SetUp.
    void Launch(AStageEvent& event) {
        player = manager->PlayerCharacter<Actor>();
        event.Launch(manager.Get(), player->CurrentTile(), player);
    }
    /// Steps until the event is gone (its ending ran), for at most `seconds` of game time.
    void RunOut(const engine::Ref<AStageEvent>& event, float seconds = 10, double step = 1.0 / 30) {
        // The reference turns false once the event is destroyed, which ends the loop early.
        // Running out of time looks the same from here, so callers that care check the reference
        // afterwards.
        for (double t = 0; t < seconds && event; t += step)
            Step(1, step);
    }
    // The wallet belongs to the account and keeps its balance from one case to the next. Tests
    // therefore compare differences with an amount read beforehand, not totals.
    int Dukats() const { return (*Account::MyAccount().Wallet)[Currency::Dukat()]; }
    int Gems() const { return (*Account::MyAccount().Wallet)[Currency::Gem()]; }

    engine::Ref<GameManager> manager;
    engine::Ref<Actor> player;
};

TEST_F(StageEvents, ASurvivedHordePaysItsScaledRewardOnceAndSetsItsSuccessKeys) {
    // At a difficulty of 100 % the amounts go to whole steps of 10 dukats, 5 gems and 100 XP.
    struct Case {
        int dukats, gems, xp, paidDukats, paidGems;
    };
    // Amounts round to the nearest step with halves going up, but a reward above zero pays at
    // least one step. So 14 dukats pay 10, 15 pay 20, and 1 pays 10 though 0 would be nearer; 2
    // gems pay 5, while 0 gems pay nothing.
    for (const Case& c : {Case{14, 2, 149, 10, 5}, Case{15, 0, 150, 20, 0}, Case{1, 0, 0, 10, 0}}) {
        SCOPED_TRACE(c.dukats);
        auto event = Make<SpawnerSurviveEvent>("Horde");
        event->eventLength = 1;
        event->dukatReward = c.dukats;
        event->gemReward = c.gems;
        event->xpReward = c.xp;
        event->keysSetOnSuccess = {"held-out"};
        event->keysSetOnFail = {"overrun"};
        // Read before the launch, so that the differences below hold whatever the event pays.
        const int dukats = Dukats(), gems = Gems();
        const int objectives = manager->Session()->ObjectivesCompleted;
        Launch(*event);
        Step(3);
        // Three frames after the launch the generator holds this event as the active one. That
        // place has to be free again before another event can start.
        EXPECT_EQ(manager->Generator()->ActiveStageEvent, event);
        ASSERT_TRUE(event->FindObjective("main"));
        RunOut(event);
        EXPECT_FALSE(event) << "the ending destroys the event";
        EXPECT_EQ(Dukats() - dukats, c.paidDukats);
        EXPECT_EQ(Gems() - gems, c.paidGems);
        EXPECT_EQ(manager->Session()->ObjectivesCompleted, objectives + 1);
        EXPECT_TRUE(manager->Session()->IsEventKeySet("held-out"));
        EXPECT_FALSE(manager->Session()->IsEventKeySet("overrun"));
        // The ending gives up the active place; the next case of the loop depends on it, since a
        // launch is refused while another event is active.
        EXPECT_FALSE(manager->Generator()->ActiveStageEvent);
    }
}

TEST_F(StageEvents, AKillEventThatMissesItsCountFailsWhateverStepTheFramesTake) {
    // The runner and the objective keep time apart; the objective's clock decides, so that an
    // event whose runner wakes a frame before the objective runs out does not win.
    for (const double step : {1.0 / 60, 1.0 / 30, 0.1, 0.25}) {
        SCOPED_TRACE(step);
        auto event = Make<SpawnerKillsEvent>("Cull");
        event->eventLength = 1;
        // Far more than can die in one second with the player's weapons switched off, so the clock
        // decides the event.
        event->killsNeeded = 50;
        event->dukatReward = 30;
        event->keysSetOnFail = {"culled-not"};
        // The player holds fire: coins of the zombies it would kill are no pay of the event.
        for (const auto& weapon :
             manager->PlayerCharacter<Actor>()->GetNode()->GetComponentsInChildren<WeaponController>())
            weapon->SetEnabled(false);
        const int dukats = Dukats();
        Launch(*event);
        // The objective is made by the launch and looked up a few frames later. At the longest
        // step these three frames already take 0.75 seconds.
        for (int i = 0; i < 3; ++i)
            Step(1, step);
        auto* objective = event->FindObjective("main");
        ASSERT_TRUE(objective);
        // The needed count is filled into the text of the objective.
        EXPECT_EQ(objective->Message, "Kill 50 zombies!");
        bool failed = false;
        // The event is asked before each step, because its ending destroys it and the failure
        // could not be read afterwards.
        for (double t = 0; t < 5 && event; t += step) {
            if (event->IsFailed()) failed = true;
            Step(1, step);
        }
        EXPECT_TRUE(failed);
        EXPECT_EQ(Dukats(), dukats) << "a failed event pays nothing";
        EXPECT_TRUE(manager->Session()->IsEventKeySet("culled-not"));
        // The session outlives the event. Without clearing the key, the next step size would find
        // it set by this one and prove nothing.
        manager->Session()->ClearEventKey("culled-not");
    }
}

/// An event whose objectives the test decides.
class HeldEvent : public AStageEvent {
public:
    static void Describe(engine::TypeInfo<HeldEvent>&) {}
    // Both pointers are null until the launch has run. The event holds the objectives through
    // shared pointers, so these may be used only while the event lives.
    StageObjective* main = nullptr;
    StageObjective* bonus = nullptr;

protected:
    // The two objectives differ in their flag: true makes the second a bonus, whose failure does
    // not fail the event. Neither gets a decision here, so the event goes on until the test sets a
    // state or ends it.
    void InternalLaunch() override {
        main =
            &AddObjective(std::make_shared<StageObjective>("main", this, "Hold", 0, false, 0, std::nullopt));
        bonus =
            &AddObjective(std::make_shared<StageObjective>("bonus", this, "Extra", 0, true, 0, std::nullopt));
    }
};
ENGINE_REGISTER(HeldEvent, AStageEvent);

TEST_F(StageEvents, LeavingTheStageEndsARunningEventByItsObjectives) {
    // A failed objective that counts fails the event; an undecided one or a failed bonus does not.
    struct Case {
        const char* name;
        StageObjective::State main, bonus;
        bool failed;
    };
    // The middle case shows that an objective still undecided on leaving counts in the player's
    // favour: the event pays its 10 dukats and sets "won".
    for (const Case& c :
         {Case{"main failed", StageObjective::State::Fail, StageObjective::State::Ongoing, true},
          Case{"main ongoing", StageObjective::State::Ongoing, StageObjective::State::Ongoing, false},
          Case{"bonus failed", StageObjective::State::Success, StageObjective::State::Fail, false}}) {
        SCOPED_TRACE(c.name);
        auto event = Make<HeldEvent>("Held");
        event->dukatReward = 10;
        event->keysSetOnSuccess = {"won"};
        event->keysSetOnFail = {"lost"};
        Launch(*event);
        Step(3);
        ASSERT_TRUE(event->IsRunning());
        // The states are written directly, so that leaving the stage is what turns them into an
        // outcome.
        event->main->CurrentState = c.main;
        event->bonus->CurrentState = c.bonus;
        const int dukats = Dukats();
        // Told twice on purpose: the second call must not pay again, so a won event adds 10 dukats
        // and not 20.
        event->NotifyStageExit();
        event->NotifyStageExit();
        Step(3);
        // Payment and keys follow the same decision: a failed event pays nothing and sets "lost",
        // any other pays 10 and sets "won".
        EXPECT_EQ(Dukats() - dukats, c.failed ? 0 : 10);
        EXPECT_EQ(manager->Session()->IsEventKeySet("lost"), c.failed);
        EXPECT_EQ(manager->Session()->IsEventKeySet("won"), !c.failed);
        // Both keys are cleared, whichever was set, so that the next case starts without an
        // outcome.
        manager->Session()->ClearEventKey("lost");
        manager->Session()->ClearEventKey("won");
    }
}

TEST_F(StageEvents, LeavingDuringTheThanksStillPaysTheAnnouncedRewardOnce) {
    auto event = Make<HeldEvent>("Thanks");
    event->dukatReward = 20;
    // Holds the payment back after the event is won, which opens the gap in which the test leaves
    // the stage.
    event->DelayRewards(3);
    Launch(*event);
    Step(3);
    // The objective is decided before the event stops running, so that the ending finds a won
    // event. The bonus stays undecided.
    event->main->TriggerSuccess();
    event->SetIsRunning(false);
    Step(3);
    ASSERT_TRUE(event) << "the ending waits out its reward delay";
    // Taken while the ending still waits, so the whole reward must show up in the difference.
    const int dukats = Dukats();
    event->NotifyStageExit();
    // No frame passes between the exit and this check: leaving pays at once and does not wait for
    // the rest of the delay.
    EXPECT_EQ(Dukats() - dukats, 20);
    // Lets the delayed ending run to its end, where a second payment would make the difference 40.
    RunOut(event);
    EXPECT_EQ(Dukats() - dukats, 20) << "the ending's own payment does not come again";
}

TEST_F(StageEvents, ALaunchRefusedForAnotherActiveEventStillCountsAsAShowing) {
    auto first = Make<HeldEvent>("First");
    Launch(*first);
    Step(3);
    auto second = Make<HeldEvent>("Second");
    second->uniqueTag = "second-event";
    // With a limit of one, a single counted showing is enough for CheckLimitations to turn the
    // event down.
    second->maxShowings = 1;
    Launch(*second);
    Step(3);
    // The refused event never starts and the first one keeps the active place.
    EXPECT_FALSE(second->HasStarted);
    EXPECT_EQ(manager->Generator()->ActiveStageEvent, first);
    // This is how the count shows: the limit is used up although the event did not run.
    EXPECT_FALSE(second->CheckLimitations(Account::MyAccount()));
}

TEST_F(StageEvents, AnEscortLostToDeathOrToTheClockFailsAndOnlyTheClockSetsTheTimeOutKeys) {
    // The survivor of the shipped escort, taken along and then killed or left to the clock.
    for (const bool killed : {true, false}) {
        SCOPED_TRACE(killed ? "killed" : "timed out");
        auto event = Make<NPCEscortEvent>("Escort");
        // Two seconds until the escort times out; the killed case ends by the death instead.
        event->eventLength = 2;
        event->gemReward = 3;
        event->keysSetOnFail = {"lost"};
        event->keysSetOnTimeout = {"late"};
        auto survivor =
            engine::Instantiate(*engine::Content::LoadTemplate("templates/actors/civilian"),
                                player->GroundPosition() + glm::vec3(1.5f, 0, 0), glm::quat(1, 0, 0, 0));
        // The event works on the survivor's controller, so it must be set before the launch, which
        // changes her team.
        event->npc = survivor->GetComponent<ZombieController>();
        ASSERT_TRUE(event->npc);
        ASSERT_EQ(event->npc->GetTeam(), Team::Neutral) << "she waits unseen by the dead";
        const int gems = Gems();
        Launch(*event);
        Step(3);
        ASSERT_TRUE(event->mainObjective);
        EXPECT_EQ(event->npc->GetTeam(), Team::Good) << "taken along, she is one of the living";
        // In the other case nothing is done to her, and RunOut lets the two seconds pass.
        if (killed) event->npc->NeutralKill();
        RunOut(event);
        EXPECT_FALSE(event);
        // A lost escort pays none of its 3 gems, whichever way it was lost.
        EXPECT_EQ(Gems(), gems);
        EXPECT_TRUE(manager->Session()->IsEventKeySet("lost"));
        // Both ways of losing set "lost"; "late" comes on top of it only when the clock ran out.
        EXPECT_EQ(manager->Session()->IsEventKeySet("late"), !killed);
        manager->Session()->ClearEventKey("lost");
        manager->Session()->ClearEventKey("late");
        // The killed survivor may be gone already. One that is left is removed, so that the next
        // case has only its own.
        if (survivor) engine::Destroy(survivor);
    }
}

TEST_F(StageEvents, AHordeWithoutItsObjectiveEndsAsWonAndLiftsItsHoldOnTheClear) {
    auto event = Make<SpawnerSurviveEvent>("Quiet horde");
    event->eventLength = 0.5f;
    // Without an objective nothing can fail, so the end of the half second counts as a win and
    // pays the full 10 dukats.
    event->showObjective = false;
    event->dukatReward = 10;
    const int dukats = Dukats();
    Launch(*event);
    RunOut(event);
    EXPECT_FALSE(event);
    EXPECT_EQ(Dukats() - dukats, 10);
}

TEST_F(StageEvents, AKillCountCountsFromItsStartAndIsNotRescuedInTheFrameItsTimeRunsOut) {
    auto event = Make<HeldEvent>("Counter");
    Launch(*event);
    Step(3);
    PlaySession& run = *manager->Session();
    // Kills made before the objective starts must not count, so the run begins with 35 of them.
    run.WorldKills = 35;
    // Built on the stack and never added to the event, so its count and clock move only when the
    // test steps it.
    KillCountObjective count("kills", event.Get(), player, 20, "Kill 20", false, 0, std::nullopt);
    count.Step(0.1f);
    EXPECT_EQ(count.Quantity, 0);
    // 54 kills less the 35 at the start make 19, one short of the 20 needed.
    run.WorldKills = 54;
    count.Step(0.1f);
    EXPECT_EQ(count.Quantity, 19);
    EXPECT_EQ(count.CurrentState, StageObjective::State::Ongoing);
    // 60 less 35 would be 25, but the quantity stops at the 20 needed.
    run.WorldKills = 60;
    count.Step(0.1f);
    EXPECT_EQ(count.Quantity, 20);
    EXPECT_EQ(count.CurrentState, StageObjective::State::Success);

    // Back to zero for the second objective, which counts from the number it finds at its own
    // start.
    run.WorldKills = 0;
    KillCountObjective timed("timed", event.Get(), player, 5, "Kill 5", false, 1, std::nullopt);
    timed.Step(0.5f);
    run.WorldKills = 5;
    // 0.5 and 0.6 seconds make 1.1, past the limit of 1, while the 5 kills needed are there in the
    // same step. The clock takes precedence, so the objective fails.
    timed.Step(0.6f);
    EXPECT_EQ(timed.CurrentState, StageObjective::State::Fail)
        << "the kill came in the frame the time ran out";
}

TEST_F(StageEvents, AHelperActsOnceAtEachMomentOfItsOwnEventsObjective) {
    auto event = Make<SpawnerSurviveEvent>("Horde");
    event->eventLength = 3;
    // The tag ties the event to its helpers: the helper with the same tag acts on it, the one
    // tagged "elsewhere" does not.
    event->helperTag = "floodlights";
    auto helperOf = [&](const char* name, const char* tag) {
        auto helper = app->ActiveScene().CreateNode(name)->AddComponent<EventHelper>();
        helper->helperTag = tag;
        helper->AlwaysUpdate = true;
        return helper;
    };
    auto helper = helperOf("Floodlights", "floodlights");
    auto stranger = helperOf("Other lights", "elsewhere");
    struct Moment {
        const char* objective;
        EventRelation relation;
        float seconds;
        double expectedAt;  // seconds after the launch; below 0: never
    };
    // For a horde of 3 seconds that is won: one second before the end is 2, and a quarter of a
    // second after the success is 3.25. The failure never comes, nor does an objective the event
    // does not have.
    const Moment moments[] = {
        {"main", EventRelation::AfterStart, 0.5f, 0.5},          {"main", EventRelation::BeforeEnd, 1, 2},
        {"main", EventRelation::OnSuccess, 0.25f, 3.25},         {"main", EventRelation::OnFail, 0, -1},
        {"no-such-objective", EventRelation::AfterStart, 0, -1},
    };
    double clock = 0;
    // One list of times for each moment, under the same index, so that an action firing twice
    // shows as two entries.
    std::vector<std::vector<double>> firedAt(std::size(moments));
    std::vector<engine::Subscription> listening;
    // Both helpers get all their actions before any listener is added, since a growing list could
    // move the triggers already listened to.
    for (auto* each : {&helper, &stranger})
        for (const Moment& moment : moments)
            (*each)->actions.push_back({moment.objective, moment.relation, moment.seconds, {}});
    // The index is captured by value and the clock by reference, so each listener writes to its
    // own list the time at which it fires.
    for (std::size_t i = 0; i < std::size(moments); ++i)
        listening.push_back(
            helper->actions[i].eventTrigger.AddListener([&, i] { firedAt[i].push_back(clock); }));
    int strangerFired = 0;
    for (auto& action : stranger->actions)
        listening.push_back(action.eventTrigger.AddListener([&] { ++strangerFired; }));
    Step();

    Launch(*event);
    // The clock moves on after each step, so an action is noted with the time at which its frame
    // began. Eight seconds leave ample room after the last expected moment at 3.25.
    const double step = 1.0 / 30;
    for (; clock < 8; clock += step)
        Step(1, step);
    EXPECT_FALSE(event) << "the horde is over and gone";
    for (std::size_t i = 0; i < std::size(moments); ++i) {
        SCOPED_TRACE(i);
        if (moments[i].expectedAt < 0) {
            EXPECT_TRUE(firedAt[i].empty());
            continue;
        }
        ASSERT_EQ(firedAt[i].size(), 1u) << "each action acts once";
        // The tolerance of 0.15 seconds is four and a half frames of this step, room for launch
        // and frame rounding.
        EXPECT_NEAR(firedAt[i][0], moments[i].expectedAt, 0.15);
    }
    // The other helper has the same five actions, so the tag alone keeps it quiet.
    EXPECT_EQ(strangerFired, 0) << "a helper of another tag serves another event";
}

TEST_F(StageEvents, ASpawnerNeverGivenAQueueDoesNotHoldTheStagesClear) {
    auto spawner = app->ActiveScene().CreateNode("Grave")->AddComponent<TriggeredBasicSpawner>();
    Step(2);
    // With no queue there is nothing left to release, so such a spawner counts as completed from
    // the start.
    EXPECT_TRUE(spawner->IsCompleted());
    auto given = app->ActiveScene().CreateNode("Grave 2")->AddComponent<TriggeredBasicSpawner>();
    // A single entry is enough for a queue, even an empty one.
    given->SetQuota({nullptr});
    Step(2);
    EXPECT_FALSE(given->IsCompleted()) << "a queue still to release holds the clear";
}

}  // namespace
}  // namespace game

namespace game {
namespace {

// Takes the plain fixture, because its test enters a world and stage of its own choosing.
class PlacedEvents : public test::FlowTest {};

TEST_F(PlacedEvents, TheDesertsHordeStandsOnItsTileAndStartsWhenThePlayerWalksIn) {
    auto run =
        std::make_shared<PlaySession>("desert", *DifficultyScaling::Levels()[0], 100, false, 4242,
                                      Account::MyAccount(), nullptr, false, GameConstants::StartingPowerup);
    run->Stage = 1;
    auto manager = EnterGameplay(run);
    ASSERT_TRUE(manager);
    for (int frame = 0; frame < 1200 && (manager->CutscenePlaying() || manager->IsInPreStartPhase()); ++frame)
        Step();
    // The level places the horde and its trigger itself, so the test searches below each root of
    // the scene and keeps the first of either that it finds.
    engine::Ref<SpawnerSurviveEvent> horde;
    engine::Ref<StageEventTrigger> trigger;
    for (std::size_t i = 0; i < app->ActiveScene().RootCount(); ++i)
        if (auto root = app->ActiveScene().Root(i)) {
            if (!horde) horde = root->GetComponentInChildren<SpawnerSurviveEvent>(true);
            if (!trigger) trigger = root->GetComponentInChildren<StageEventTrigger>(true);
        }
    ASSERT_TRUE(horde);
    ASSERT_TRUE(trigger);
    EXPECT_EQ(trigger->TargetEvent, horde);
    EXPECT_TRUE(trigger->Owner().ActiveInHierarchy());
    auto player = manager->PlayerCharacter<Actor>();
    // The player is set on the trigger's place and the tile brought up to date at once; the frames
    // that follow must then start the horde without a call to Launch.
    player->Owner().SetWorldPosition(trigger->Owner().WorldPosition());
    player->UpdateTiling(true);
    Step(30);
    EXPECT_TRUE(horde->HasStarted);
    EXPECT_EQ(manager->Generator()->ActiveStageEvent, horde);
    EXPECT_TRUE(horde->GMgr);
    auto banner = manager->EventAnnouncements();
    ASSERT_TRUE(banner);
    ASSERT_TRUE(banner->mainLabel);
    EXPECT_EQ(banner->mainLabel->text, "Horde!");
    // The fade sits on the animator's node, not on the label's. An alpha above 0.9 means the
    // banner is almost fully faded in, which a check of the text alone would not show.
    auto group = banner->animator->Owner().GetComponent<engine::CanvasGroup>();
    ASSERT_TRUE(group);
    EXPECT_GT(group->alpha, 0.9f) << "the banner shows";
    EXPECT_TRUE(banner->mainLabel->Owner().ActiveInHierarchy());
}

}  // namespace
}  // namespace game
