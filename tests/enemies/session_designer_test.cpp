/*
 * Checks how a session designer turns its enricher definitions into a plan, and how that plan is
 * later run. A plan is a JSON array with one object per stage, keyed by the enrichers' layer
 * names; planning also stores it in the run, from where saving and stage generation take it. A
 * counting enricher stands in for the real ones, so the tests can see which stages were chosen and
 * which hooks were called, and in what order. Most tests replace the plan a new run already has
 * with one from a designer of their own.
 */
#include "enemies/session_designer.h"

#include "account/account.h"
#include "account/progress/user_events.h"
#include "account/user_account.h"
#include "core/data/worlds.h"
#include "core/fast_random.h"
#include "engine/base/date_time.h"
#include "engine/content/content.h"
#include "engine/scene/node.h"
#include "flow/flow_fixture.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "levelgen/room_generator.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace game {
namespace {

/// Counts its calls and plans an empty object, as every enricher kind does; with a log, it writes
/// its name and the run's stage there at each generation.
class CountingEnricher : public AStageEnricher {
public:
    // The content path is the only place the name is kept, so two enrichers with different names
    // get different layers. The log is borrowed and must outlive the enricher.
    explicit CountingEnricher(std::string name, std::vector<std::string>* log = nullptr) : log(log) {
        contentPath = "data/enrichers/" + std::move(name);
    }
    nlohmann::ordered_json PlanData(PlaySession&, int32_t) override {
        return nlohmann::ordered_json::object();
    }
    void StageGenerationHook(RoomGenerator&, PlaySession& session, const nlohmann::ordered_json&) override {
        ++calls;
        // An entry joins layer name and stage, ending in "@2" for stage 2, so a single list shows
        // both order and place.
        if (log) log->push_back(LayerName() + "@" + std::to_string(session.Stage));
    }
    void StageStartHook(GameManager&, PlaySession&, const nlohmann::ordered_json&) override {}
    int calls = 0;
    std::vector<std::string>* log;
};

class Designer : public test::FlowTest {
protected:
    // Constructing the run already plans it with its world's designer; a test that calls Plan
    // afterwards overwrites that plan.
    std::unique_ptr<PlaySession> NewRun(int seed,
                                        const DifficultyScaling& difficulty = DifficultyScaling::Normal()) {
        return std::make_unique<PlaySession>("graveyard", difficulty, 100, false, seed, Account::MyAccount(),
                                             nullptr, false, "frag-grenade");
    }
    // The upper count is exclusive, as in the random range it feeds: 1 and 2 give one attempt, 3
    // and 4 give three, 40 and 41 give forty. Stage bounds, chance and difficulty keep their
    // defaults until a test changes them.
    static EnrichmentDefinition Definition(std::shared_ptr<AStageEnricher> enricher, int minCount,
                                           int maxCount) {
        EnrichmentDefinition definition;
        definition.Enricher = std::move(enricher);
        definition.MinCount = minCount;
        definition.MaxCount = maxCount;
        return definition;
    }
    /// The stages whose plan holds the enricher's layer.
    static std::set<int> StagesOf(const nlohmann::ordered_json& plan, const AStageEnricher& enricher) {
        // The position in the plan's array is the stage's number, so the indexes are the answer.
        std::set<int> stages;
        for (size_t i = 0; i < plan.size(); ++i)
            if (plan[i].contains(enricher.LayerName())) stages.insert(static_cast<int>(i));
        return stages;
    }
};

TEST_F(Designer, PlansFromTheRunsSeedAndStageAlone) {
    auto gate = std::make_shared<CountingEnricher>("crypt_gate");
    auto designer = std::make_shared<SessionDesigner>();
    designer->enrichers = {Definition(gate, 1, 2)};
    std::set<int> stagesSeen;
    // The plan's draws replayed: one attempt (still drawn), then its stage. The run's seeds are
    // drawn over the whole range, and their high bits tell the first draws apart.
    for (auto [seed, stage] :
         {std::pair{77, 0}, {987654321, 0}, {-2023456789, 0}, {1500000001, 0}, {77, 3}}) {
        auto run = NewRun(seed);
        run->Stage = stage;
        nlohmann::ordered_json plan = designer->Plan(*run);
        ASSERT_EQ(plan.size(), 7u) << "six stages and the end boss";
        EXPECT_EQ(run->DesignerData, plan);
        EXPECT_EQ(run->Designer, designer);
        // The generator is seeded from the run's seed plus 47 for each stage: seed 77 on stage 3
        // starts from 77 + 141 = 218. The replay must draw in the designer's order, the count
        // first and then the stage, or the second draw would not match.
        FastRandom draws(seed + 47 * stage);
        EXPECT_EQ(draws.Range(1, 2), 1);
        // The end is exclusive, so this gives 0 to 5 and leaves out the boss's index 6.
        int planned = draws.Range(0, 6);
        EXPECT_EQ(StagesOf(plan, *gate), std::set<int>{planned}) << "seed " << seed << " stage " << stage;
        EXPECT_EQ(plan[static_cast<size_t>(planned)][gate->LayerName()], nlohmann::ordered_json::object());
        // A fresh run with equal seed and stage must plan the same, which shows that nothing
        // carries over from the earlier call.
        auto again = NewRun(seed);
        again->Stage = stage;
        EXPECT_EQ(designer->Plan(*again), plan);
        stagesSeen.insert(planned);
    }
    EXPECT_GT(stagesSeen.size(), 1u) << "other seeds, other plans";
}

TEST_F(Designer, ANewRunIsPlannedByItsWorldsDesignerAndASavedOneKeepsItsPlan) {
    auto run = NewRun(21);
    // The lookup gives the same designer object the run's constructor took, so the pointers can be
    // compared.
    auto own = SessionDesigner::ForWorld(*run->World);
    ASSERT_TRUE(own) << "the graveyard names its designer";
    EXPECT_EQ(run->Designer, own);
    ASSERT_TRUE(run->DesignerData);
    EXPECT_EQ(*run->DesignerData, nlohmann::ordered_json(std::vector<nlohmann::ordered_json>(
                                      7, nlohmann::ordered_json::object())))
        << "it plans no enricher yet";

    auto gate = std::make_shared<CountingEnricher>("crypt_gate");
    auto designer = std::make_shared<SessionDesigner>();
    designer->enrichers = {Definition(gate, 3, 4)};
    nlohmann::ordered_json plan = designer->Plan(*run);
    ASSERT_FALSE(StagesOf(plan, *gate).empty());
    // The save carries the plan made by hand, but not the designer that made it: the loaded run
    // holds that plan together with its world's own designer.
    PlaySession loaded(run->SerializeToJSON(), Account::MyAccount());
    EXPECT_EQ(loaded.DesignerData, plan) << "loading does not plan again";
    EXPECT_EQ(loaded.Designer, own);
    for (int stage = 0; stage < 7; ++stage) {
        loaded.Stage = stage;
        ASSERT_TRUE(loaded.StageDesignerData());
        EXPECT_EQ(*loaded.StageDesignerData(), plan[static_cast<size_t>(stage)]);
    }
    // The plan's seven entries end at index 6, so stage 7 has no data rather than an empty object.
    loaded.Stage = 7;
    EXPECT_FALSE(loaded.StageDesignerData()) << "past the plan's end";
}

TEST_F(Designer, EachGeneratedStageRunsItsPlannedEnrichersOnceInDefinitionOrder) {
    std::vector<std::string> log;
    auto lantern = std::make_shared<CountingEnricher>("lanterns", &log);
    auto gate = std::make_shared<CountingEnricher>("crypt_gate", &log);
    auto trap = std::make_shared<CountingEnricher>("hub_trap", &log);
    auto designer = std::make_shared<SessionDesigner>();
    auto onlySecond = Definition(lantern, 1, 2);
    // Confines the lantern to stage 2. As it is defined first, it must also be logged first there.
    onlySecond.MinStage = onlySecond.MaxStage = 2;
    // Forty attempts each fill every stage but the boss's.
    designer->enrichers = {onlySecond, Definition(gate, 40, 41), Definition(trap, 40, 41)};
    std::shared_ptr<PlaySession> run = NewRun(3);
    designer->Plan(*run);
    GameManager::SetSession(run, false);
    // Expected are two entries for each of the six stages plus the lantern's one, 13 in all. A
    // hook run twice, or out of definition order, would break the equality.
    std::vector<std::string> expected;
    for (int stage = 0; stage < 6; ++stage) {
        run->Stage = stage;
        auto gen = app->ActiveScene().CreateNode("Stage")->AddComponent<RoomGenerator>();
        ASSERT_TRUE(gen->Generate(RoomGenerator::InputsFromSession(*run)));
        engine::Destroy(gen->GetNode());
        Step();
        if (stage == 2) expected.push_back(lantern->LayerName() + "@2");
        expected.push_back(gate->LayerName() + "@" + std::to_string(stage));
        expected.push_back(trap->LayerName() + "@" + std::to_string(stage));
    }
    EXPECT_EQ(log, expected);
}

// Forty attempts far outnumber the six stages open to the gate, so a boss stage within reach would
// almost surely be drawn by one of the three seeds.
TEST_F(Designer, NeverPlansTheEndBossStageNorAStageTwice) {
    auto gate = std::make_shared<CountingEnricher>("crypt_gate");
    auto designer = std::make_shared<SessionDesigner>();
    designer->enrichers = {Definition(gate, 40, 41)};
    for (int seed : {1, 2, 3}) {
        auto plan = designer->Plan(*NewRun(seed));
        EXPECT_EQ(StagesOf(plan, *gate), (std::set<int>{0, 1, 2, 3, 4, 5}))
            << "forty attempts fill all but the boss's";
        for (const auto& stagePlan : plan)
            EXPECT_LE(stagePlan.size(), 1u);
    }
}

TEST_F(Designer, SkipsDefinitionsByChanceAndDifficulty) {
    auto gate = std::make_shared<CountingEnricher>("crypt_gate");
    auto trap = std::make_shared<CountingEnricher>("hub_trap");
    // The control: it plans the trap with no other definition before it.
    SessionDesigner alone;
    alone.enrichers = {Definition(trap, 1, 2)};
    SessionDesigner designer;
    auto hard = Definition(gate, 3, 4);
    hard.MinDifficultyLevel = 2;
    auto never = Definition(gate, 3, 4);
    never.Chance = 0;
    // The hard definition comes first on purpose. If skipping it used up even one random draw, the
    // trap's own draws would shift and could land on another stage than the control's.
    designer.enrichers = {hard, Definition(trap, 1, 2)};
    auto plan = designer.Plan(*NewRun(5));
    EXPECT_TRUE(StagesOf(plan, *gate).empty());
    EXPECT_EQ(StagesOf(plan, *trap), StagesOf(alone.Plan(*NewRun(5)), *trap))
        << "a skipped difficulty draws nothing";
    designer.enrichers = {never};
    EXPECT_TRUE(StagesOf(designer.Plan(*NewRun(5)), *gate).empty());
}

// The event allows one showing and asks for 30 minutes between showings. An account that has no
// record of it, marked by -1, may get it. One showing reaches the limit even after 60 minutes, and
// 10 minutes are too few even with no showing counted.
TEST_F(Designer, LeavesOutAnEventTheAccountHasSeenAsOftenOrAsLatelyAsItAllows) {
    auto gate = std::make_shared<CountingEnricher>("crypt_gate");
    gate->Event = engine::Content::ReadTemplate(
        {{"name", "Crypt Gate"},
         {"AStageEvent", {{"uniqueTag", "crypt_gate"}, {"maxShowings", 1}, {"showDelay", 30}}}},
        "crypt-gate-event");
    auto designer = std::make_shared<SessionDesigner>();
    designer->enrichers = {Definition(gate, 1, 2)};
    UserAccount& account = Account::MyAccount();
    struct Case {
        int showings;
        double minutesAgo;
        bool planned;
    };
    for (const Case& c : {Case{-1, 0, true}, Case{0, 60, true}, Case{1, 60, false}, Case{0, 10, false}}) {
        // The account is shared by the cases, so each starts by dropping the record of the one
        // before.
        account.LimitedEvents.clear();
        if (c.showings >= 0) {
            UserLimitedEvent seen("crypt_gate");
            seen.showings = c.showings;
            seen.lastTimeShown = engine::DateTime::UtcNow().AddMinutes(-c.minutesAgo);
            account.LimitedEvents.push_back(seen);
        }
        // A single attempt is made, so an allowed event appears on exactly one stage and a refused
        // one on none.
        EXPECT_EQ(StagesOf(designer->Plan(*NewRun(4)), *gate).size(), c.planned ? 1u : 0u)
            << c.showings << " showings, " << c.minutesAgo << " minutes ago";
    }
}

// Keys are checked when a stage is generated, not when it is planned, so one plan can give
// different results as the run's keys change.
TEST_F(Designer, RunsPlannedEnrichersWhoseKeysHoldAtGeneration) {
    auto gate = std::make_shared<CountingEnricher>("crypt_gate");
    gate->NeededKeys = {"bridge.open"};
    gate->BlockingKeys = {"bridge.burnt"};
    SessionDesigner designer;
    // The same enricher stands under two definitions but has one layer in the data. The hook goes
    // through the definitions, so that single layer makes it run twice.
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
    // The needed key is still set here; a blocking key outweighs it, so the count stays at 2.
    run->SetEventKey("bridge.burnt");
    designer.StageGenerationHook(*gen, *run, data);
    designer.StageGenerationHook(*gen, *run, nlohmann::ordered_json::object());
    EXPECT_EQ(gate->calls, 2);
}

}  // namespace
}  // namespace game
