#include "enemies/session_designer.h"

#include "account/account.h"
#include "core/data/worlds.h"
#include "core/fast_random.h"
#include "flow/flow_fixture.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "levelgen/room_generator.h"

#include <gtest/gtest.h>

#include <set>

namespace game {
namespace {

/// Counts its calls and plans an empty object, as every enricher kind does.
class CountingEnricher : public AStageEnricher {
public:
    explicit CountingEnricher(std::string name) { contentPath = "data/enrichers/" + name; }
    nlohmann::ordered_json PlanData(PlaySession&, int32_t) override {
        return nlohmann::ordered_json::object();
    }
    void StageGenerationHook(RoomGenerator&, PlaySession&, const nlohmann::ordered_json&) override {
        ++calls;
    }
    void StageStartHook(GameManager&, PlaySession&, const nlohmann::ordered_json&) override {}
    int calls = 0;
};

class Designer : public test::FlowTest {
protected:
    std::unique_ptr<PlaySession> NewRun(int seed,
                                        const DifficultyScaling& difficulty = DifficultyScaling::Normal()) {
        return std::make_unique<PlaySession>("graveyard", difficulty, 100, false, seed, Account::MyAccount(),
                                             nullptr, false, "frag-grenade");
    }
    EnrichmentDefinition Definition(std::shared_ptr<AStageEnricher> enricher, int minCount, int maxCount) {
        EnrichmentDefinition definition;
        definition.Enricher = std::move(enricher);
        definition.MinCount = minCount;
        definition.MaxCount = maxCount;
        return definition;
    }
    /// The stages whose plan holds the enricher's layer.
    static std::set<int> StagesOf(const nlohmann::ordered_json& plan, const AStageEnricher& enricher) {
        std::set<int> stages;
        for (size_t i = 0; i < plan.size(); ++i)
            if (plan[i].contains(enricher.LayerName())) stages.insert(static_cast<int>(i));
        return stages;
    }
};

TEST_F(Designer, PlansFromTheRunsSeedAlone) {
    auto gate = std::make_shared<CountingEnricher>("crypt_gate");
    SessionDesigner designer;
    designer.enrichers = {Definition(gate, 1, 2)};
    auto run = NewRun(77);
    nlohmann::ordered_json plan = designer.Plan(*run);
    ASSERT_EQ(plan.size(), 7u) << "six stages and the end boss";
    EXPECT_EQ(run->DesignerData, plan);
    FastRandom draws(77);
    EXPECT_EQ(draws.Range(1, 2), 1) << "one attempt, still drawn";
    int stage = draws.Range(0, 6);
    EXPECT_EQ(StagesOf(plan, *gate), std::set<int>{stage});
    EXPECT_EQ(plan[static_cast<size_t>(stage)][gate->LayerName()], nlohmann::ordered_json::object());
    EXPECT_EQ(designer.Plan(*NewRun(77)), plan);
}

TEST_F(Designer, NeverPlansTheEndBossStageNorAStageTwice) {
    auto gate = std::make_shared<CountingEnricher>("crypt_gate");
    SessionDesigner designer;
    designer.enrichers = {Definition(gate, 40, 41)};
    for (int seed : {1, 2, 3}) {
        auto plan = designer.Plan(*NewRun(seed));
        EXPECT_EQ(StagesOf(plan, *gate), (std::set<int>{0, 1, 2, 3, 4, 5}))
            << "forty attempts fill all but the boss's";
        for (const auto& stagePlan : plan)
            EXPECT_LE(stagePlan.size(), 1u);
    }
}

TEST_F(Designer, SkipsDefinitionsByChanceAndDifficulty) {
    auto gate = std::make_shared<CountingEnricher>("crypt_gate");
    auto trap = std::make_shared<CountingEnricher>("hub_trap");
    SessionDesigner alone;
    alone.enrichers = {Definition(trap, 1, 2)};
    SessionDesigner designer;
    auto hard = Definition(gate, 3, 4);
    hard.MinDifficultyLevel = 2;
    auto never = Definition(gate, 3, 4);
    never.Chance = 0;
    designer.enrichers = {hard, Definition(trap, 1, 2)};
    auto plan = designer.Plan(*NewRun(5));
    EXPECT_TRUE(StagesOf(plan, *gate).empty());
    EXPECT_EQ(StagesOf(plan, *trap), StagesOf(alone.Plan(*NewRun(5)), *trap))
        << "a skipped difficulty draws nothing";
    designer.enrichers = {never};
    EXPECT_TRUE(StagesOf(designer.Plan(*NewRun(5)), *gate).empty());
}

TEST_F(Designer, RunsPlannedEnrichersWhoseKeysHoldAtGeneration) {
    auto gate = std::make_shared<CountingEnricher>("crypt_gate");
    gate->NeededKeys = {"bridge.open"};
    gate->BlockingKeys = {"bridge.burnt"};
    SessionDesigner designer;
    designer.enrichers = {Definition(gate, 1, 2), Definition(gate, 1, 2)};
    auto run = NewRun(9);
    nlohmann::ordered_json data = {{gate->LayerName(), nlohmann::ordered_json::object()}};
    auto node = app->ActiveScene().CreateNode("stage");
    auto gen = node->AddComponent<RoomGenerator>();
    designer.StageGenerationHook(*gen, *run, data);
    EXPECT_EQ(gate->calls, 0) << "the needed key is not set";
    run->SetEventKey("bridge.open");
    designer.StageGenerationHook(*gen, *run, data);
    EXPECT_EQ(gate->calls, 2) << "once for each definition";
    run->SetEventKey("bridge.burnt");
    designer.StageGenerationHook(*gen, *run, data);
    designer.StageGenerationHook(*gen, *run, nlohmann::ordered_json::object());
    EXPECT_EQ(gate->calls, 2);
}

}  // namespace
}  // namespace game
