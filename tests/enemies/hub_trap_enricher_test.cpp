// The hub trap's enricher: its event on a hub of the stage, and a cool powerup on one of the dead
// near the hub's entry, which a stage without a free hub leaves out.
#include "enemies/events/stage_enrichers.h"

#include "account/account.h"
#include "enemies/session_designer.h"
#include "enemies/zombie_controller.h"
#include "engine/content/content.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/flow_fixture.h"
#include "flow/manager/game_manager.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

namespace game {
namespace {

class HubTrap : public test::FlowTest {
protected:
    void TearDown() override {
        if (gen) engine::Destroy(gen->GetNode());
        gen = {};
        GameManager::SetSession(nullptr, false);
        FlowTest::TearDown();
    }

    /// The desert's fifth stage, which holds the hub trap.
    void Build(int seed) {
        enricher =
            std::dynamic_pointer_cast<SpikeHubEnricher>(engine::Content::Load("data/enrichers/hub_trap"));
        ASSERT_TRUE(enricher);
        run = std::make_shared<PlaySession>("desert", *DifficultyScaling::Levels()[0], 100, false, seed,
                                            Account::MyAccount(), nullptr, false, "frag-grenade");
        auto designer = std::make_shared<SessionDesigner>();
        EnrichmentDefinition definition;
        definition.Enricher = enricher;
        definition.MinStage = definition.MaxStage = 4;
        definition.MinCount = definition.MaxCount = 1;
        designer->enrichers = {definition};
        run->Designer = designer;
        designer->Plan(*run);
        run->Stage = 4;
        GameManager::SetSession(run, false);
        gen = app->ActiveScene().CreateNode("Stage")->AddComponent<RoomGenerator>();
        ASSERT_TRUE(gen->Generate(RoomGenerator::InputsFromSession(*run)));
    }

    /// The zombies of the stage that carry a powerup for their killer.
    std::vector<std::string> Rewards() const {
        std::vector<std::string> rewards;
        for (const auto& zombie : gen->GeneratedZombies)
            if (zombie && !zombie->powerupsReward.empty()) rewards.push_back(zombie->powerupsReward);
        return rewards;
    }

    std::shared_ptr<SpikeHubEnricher> enricher;
    std::shared_ptr<PlaySession> run;
    engine::Ref<RoomGenerator> gen;
};

TEST_F(HubTrap, AStageWithoutAFreeHubGetsNoTrapNorItsPowerup) {
    Build(1);
    ASSERT_TRUE(enricher->firstTile) << "the stage built the hub it was asked for";

    // The same stage once more, with every hub already taken by another event: the boost has no
    // tile to look on, and gives nothing.
    for (LevelTile* tile : gen->AllTiles)
        if (tile->IsHub) tile->EventExclusive = true;
    for (const auto& zombie : gen->GeneratedZombies)
        if (zombie) zombie->powerupsReward.clear();
    const std::size_t before = gen->Tasks().size();
    enricher->StageGenerationHook(*gen, *run, nlohmann::ordered_json::object());
    ASSERT_EQ(gen->Tasks().size(), before + 2);
    for (std::size_t i = before; i < gen->Tasks().size(); ++i)
        gen->Tasks()[i]->Perform(*gen);
    EXPECT_FALSE(enricher->firstTile);
    EXPECT_TRUE(Rewards().empty());
    const auto lines = test::LoggedLines();
    EXPECT_TRUE(std::ranges::any_of(lines, [](const std::string& line) {
        return line.find("Spiked hub couldn't find a tile!") != std::string::npos;
    }));
}

}  // namespace
}  // namespace game
