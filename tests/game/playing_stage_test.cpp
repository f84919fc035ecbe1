// A stage in a playing scene: a kit that brings its own director replaces the scene's, the run's
// planned enrichers hear of the stage's generation and then of its start, and leaving the stage
// tells the running stage event.
#include "account/account.h"
#include "enemies/session_designer.h"
#include "enemies/stage_director.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "flow/flow_fixture.h"
#include "flow/level/stage_event.h"
#include "flow/manager/game_manager.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "flow/startup/game_constants.h"
#include "flow/startup/game_scenes.h"
#include "levelgen/kit_descriptor.h"
#include "levelgen/room_generator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {

/// A director that counts the generator's calls.
class KitTestDirector : public StageDirector {
public:
    static void Describe(engine::TypeInfo<KitTestDirector>&) {}
    void InternalInitialize() override { ++initialized; }
    void PreGeneration() override { ++before; }
    void PrepareStage() override { ++after; }
    int initialized = 0, before = 0, after = 0;
};
ENGINE_REGISTER(KitTestDirector, StageDirector);

/// A stage event that counts the notices of the stage being left.
class ExitCountingEvent : public AStageEvent {
public:
    static void Describe(engine::TypeInfo<ExitCountingEvent>&) {}
    int* exits = nullptr;

protected:
    void InternalStageExit() override { ++*exits; }
};
ENGINE_REGISTER(ExitCountingEvent, AStageEvent);

namespace {

/// Writes each of its hooks and the run's stage into a log.
class LoggingEnricher : public AStageEnricher {
public:
    explicit LoggingEnricher(std::vector<std::string>& log) : log(log) {
        contentPath = "data/enrichers/lanterns";
    }
    nlohmann::ordered_json PlanData(PlaySession&, int32_t) override {
        return nlohmann::ordered_json::object();
    }
    void StageGenerationHook(RoomGenerator&, PlaySession& session, const nlohmann::ordered_json&) override {
        log.push_back("generation@" + std::to_string(session.Stage));
    }
    void StageStartHook(GameManager&, PlaySession& session, const nlohmann::ordered_json&) override {
        log.push_back("start@" + std::to_string(session.Stage));
    }
    std::vector<std::string>& log;
};

class DirectorScene : public test::FlowTest {
protected:
    void TearDown() override {
        if (kit) kit->regularStageDirector = kit->endBossDirector = nullptr;
        FlowTest::TearDown();
    }
    /// Starts the gameplay scene on that stage of the outskirts and steps until its vital kinds are up.
    engine::Ref<GameManager> Enter(int stage, std::shared_ptr<SessionDesigner> designer = nullptr) {
        auto run = std::make_shared<PlaySession>("realistic-warped", *DifficultyScaling::Levels()[0], 100,
                                                 false, 4242, Account::MyAccount(), nullptr, false,
                                                 GameConstants::StartingPowerup);
        if (designer) designer->Plan(*run);
        run->Stage = stage;
        return EnterGameplay(run);
    }
    /// The outskirts kit, with a director template of its own for its regular stages.
    void GiveTheKitADirector() {
        kit = engine::Content::LoadTemplate("templates/kits/outskirts")->root->GetComponent<KitDescriptor>();
        ASSERT_TRUE(kit);
        kit->regularStageDirector = engine::Content::ReadTemplate(
            {{"name", "Kit Director"}, {"KitTestDirector", nlohmann::ordered_json::object()}},
            "kit-director");
    }
    engine::Ref<KitDescriptor> kit;
};

TEST_F(DirectorScene, AKitsDirectorTakesTheScenesPlaceOnTheStagesItIsMeantFor) {
    GiveTheKitADirector();
    // The outskirts have five stages and the end boss's.
    for (auto [stage, own] : {std::pair{1, true}, {5, false}}) {
        SCOPED_TRACE(stage);
        auto manager = Enter(stage);
        ASSERT_TRUE(manager);
        auto generator = manager->Generator();
        ASSERT_TRUE(generator && generator->IsRoomGenerated());
        auto director = manager->Director();
        ASSERT_TRUE(director);
        EXPECT_EQ(director->Generator, generator);
        auto kits = director.As<KitTestDirector>();
        EXPECT_EQ(static_cast<bool>(kits), own) << "the end boss's stage keeps the scene's director";
        if (kits) {
            EXPECT_EQ(kits->initialized, 1);
            EXPECT_EQ(kits->before, 1);
            EXPECT_EQ(kits->after, 1);
            EXPECT_EQ(kits->Owner().WorldPosition(), glm::vec3(0));
        }
        int directors = 0;
        for (std::size_t i = 0; i < app->ActiveScene().RootCount(); ++i)
            if (auto root = app->ActiveScene().Root(i))
                directors += root->GetComponentInChildren<StageDirector>(true) ? 1 : 0;
        EXPECT_EQ(directors, 1) << "the scene's own director is gone";
    }
}

TEST_F(DirectorScene, APlannedEnricherHearsOfItsStagesGenerationAndThenOfItsStart) {
    std::vector<std::string> log;
    auto designer = std::make_shared<SessionDesigner>();
    EnrichmentDefinition definition;
    definition.Enricher = std::make_shared<LoggingEnricher>(log);
    definition.MinCount = 1;
    definition.MaxCount = 2;
    definition.MinStage = definition.MaxStage = 2;
    designer->enrichers = {definition};
    ASSERT_TRUE(Enter(2, designer));
    Step(10);
    EXPECT_EQ(log, (std::vector<std::string>{"generation@2", "start@2"}));
}

TEST_F(DirectorScene, LeavingTheStageTellsTheRunningEventOnce) {
    auto manager = Enter(0);
    ASSERT_TRUE(manager);
    auto generator = manager->Generator();
    ASSERT_TRUE(generator);
    int exits = 0;
    auto event = app->ActiveScene().CreateNode("Event")->AddComponent<ExitCountingEvent>();
    event->exits = &exits;
    generator->ActiveStageEvent = event;
    manager->OnNextStage();
    Step(3);
    EXPECT_EQ(exits, 1);
}

}  // namespace
}  // namespace game
