/*
 * Plans the key gate into one stage of a camp run, generates that stage and reads the result from
 * both the enricher and the built tiles. Each build plans first, hands the run to the game manager
 * and only then generates. The enricher stays the same object through a test's builds, so what it
 * points to describes the latest stage, and filters changed on it take effect at the next build.
 * The tests cover the usual gate, a gate too early to have tiles before it, and a gate that finds
 * no tile.
 */
#include "enemies/events/stage_enrichers.h"

#include "account/account.h"
#include "enemies/events/event_kinds.h"
#include "engine/content/content.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/flow_fixture.h"
#include "flow/level/interactables/interactable_object.h"
#include "flow/level/interactables/loot_chest.h"
#include "flow/manager/game_manager.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/play_session.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/tile_descriptor.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <vector>

namespace game {
namespace {

/// The camp's third stage with the camp's own key-gate enricher planned into it.
class KeyGate : public test::FlowTest {
protected:
    void SetUp() override {
        FlowTest::SetUp();
        // The cast gives null for content of another kind, which the assertion below catches
        // before a test uses it.
        enricher =
            std::dynamic_pointer_cast<KeyGateEventEnricher>(engine::Content::Load("data/enrichers/key_gate"));
        ASSERT_TRUE(enricher);
    }

    void TearDown() override {
        // The run goes with the test, as the next test expects none.
        if (gen) engine::Destroy(gen->GetNode());
        // The reference is dropped and the session cleared before the base fixture tears down, so
        // neither outlives the test's stage.
        gen = {};
        GameManager::SetSession(nullptr, false);
        FlowTest::TearDown();
    }

    /// Builds the stage of that seed; the run stays the game manager's until the next build.
    engine::Ref<RoomGenerator> Build(int seed) {
        if (gen) engine::Destroy(gen->GetNode());
        Step();
        run = std::make_shared<PlaySession>("camp", *DifficultyScaling::Levels()[0], 100, false, seed,
                                            Account::MyAccount(), nullptr, false, "frag-grenade");
        auto designer = std::make_shared<SessionDesigner>();
        EnrichmentDefinition definition;
        definition.Enricher = enricher;
        // Stages count from 0, so 2 is the third stage. The upper count is exclusive: 1 and 2
        // together mean exactly one attempt.
        definition.MinStage = definition.MaxStage = 2;
        definition.MinCount = 1;
        definition.MaxCount = 2;
        designer->enrichers = {definition};
        run->Designer = designer;
        // One plan covers all the run's stages, so it is made before the run moves to the stage
        // under test.
        designer->Plan(*run);
        run->Stage = 2;
        GameManager::SetSession(run, false);
        gen = app->ActiveScene().CreateNode("Stage")->AddComponent<RoomGenerator>();
        // An EXPECT, as the fatal ASSERT macros work only in functions that return void.
        EXPECT_TRUE(gen->Generate(RoomGenerator::InputsFromSession(*run)));
        return gen;
    }

    /// The chests generation placed for the keys: every plain chest that no tile brought along.
    std::vector<engine::Ref<LootChest>> KeyChests() const {
        // Key chests are found by elimination. The search also returns the derived chest kinds,
        // which the three casts drop; a plain chest listed in the generator's own Chests is left
        // out as well.
        std::vector<engine::Ref<LootChest>> found;
        for (const auto& chest : gen->RoomRoot->GetComponentsInChildren<LootChest>(true))
            if (!dynamic_cast<const PowerUpChest*>(chest.Get()) &&
                !dynamic_cast<const WeaponChest*>(chest.Get()) &&
                !dynamic_cast<const AmmoChest*>(chest.Get()) &&
                std::find(gen->Chests.begin(), gen->Chests.end(), chest) == gen->Chests.end())
                found.push_back(chest);
        return found;
    }

    // Counts the keys across all the chests together. Empty item references are skipped, and a
    // chest without a key adds nothing, so four chests may hold two keys.
    static int KeysIn(const std::vector<engine::Ref<LootChest>>& chests) {
        int keys = 0;
        for (const auto& chest : chests)
            for (const auto& item : chest->DropQuestItems())
                keys += item && item->id == "gate_key" ? 1 : 0;
        return keys;
    }

    std::shared_ptr<KeyGateEventEnricher> enricher;
    std::shared_ptr<PlaySession> run;
    engine::Ref<RoomGenerator> gen;
};

// Every seed builds the gate, also where a booth or a vending machine was drawn for the tiles it
// may stand on: it takes the place of one of them only where they hold all those tiles.
TEST_F(KeyGate, TheGateStandsLateOnTheTrailWithItsKeysInChestsOnTheTilesBeforeIt) {
    for (int seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Build(seed);
        // The grant may be missing, or be there without a tile; both end as null here and fail the
        // assertion below.
        LevelTile* gateTile = enricher->grantedGate ? enricher->grantedGate->GeneratedTile : nullptr;
        ASSERT_TRUE(gateTile) << "the gate found no tile";
        EXPECT_FALSE(gen->ShopTiles.contains(gateTile->TID));
        EXPECT_FALSE(gen->VendingMachineTiles.contains(gateTile->TID));
        EXPECT_EQ(gateTile->Type, TileType::Main);
        // Starting at step 2 leaves at least step 1 free for the chests, which must come before
        // the gate.
        EXPECT_GE(gateTile->PathStepID, 2);
        EXPECT_LE(gateTile->PathStepID, gen->PathLength() - 1);
        ASSERT_TRUE(enricher->gate);
        ASSERT_TRUE(enricher->generatedEvent);
        EXPECT_EQ(enricher->generatedEvent->gate, enricher->gate);
        EXPECT_EQ(enricher->generatedEvent->requiredQuantity, 2);
        EXPECT_EQ(enricher->gate->requiredCount, 2) << "the gate asks for as many keys as the chests hold";
        EXPECT_EQ(enricher->foundTile, gen->TilePath[1]) << "the event begins on the stage's second tile";
        const auto chests = KeyChests();
        EXPECT_EQ(chests.size(), 4u);
        EXPECT_EQ(KeysIn(chests), 2);
        for (const auto& chest : chests) {
            // The chest's world position is mapped back to its tile. With a gate on step 2 the two
            // bounds leave only step 1, so all four chests must share that step.
            const int step = gen->GetTile(gen->WorldToTile(chest->Owner().WorldPosition())).PathStepID;
            EXPECT_GE(step, 1);
            EXPECT_LT(step, gateTile->PathStepID);
        }
    }
}

// Chests normally stand from step 1 up to the step before the gate. For a gate on step 0 or 1 that
// range is empty, and the gate's own tile has to take them all.
TEST_F(KeyGate, AGateOnTheFirstTwoStepsHoldsItsChestsOnItsOwnTile) {
    for (int step : {0, 1}) {
        SCOPED_TRACE(step);
        TileFilter early;
        early.MainPath = Ternary::Yes;
        early.SafeTile = Ternary::Optional;
        early.LimitPathMin = early.LimitPathMax = true;
        // Equal bounds pin the gate to a single step, so the loop knows exactly where it must
        // stand.
        early.PathMin = early.PathMax = step;
        enricher->gateTile = early;
        // The event's own tile lies beyond, out of the gate's way.
        TileFilter later = early;
        later.PathMin = 3;
        later.PathMax = -1;
        enricher->RequiredTile = later;
        Build(3);
        LevelTile* gateTile = enricher->grantedGate ? enricher->grantedGate->GeneratedTile : nullptr;
        ASSERT_TRUE(gateTile);
        ASSERT_EQ(gateTile->PathStepID, step);
        const auto chests = KeyChests();
        EXPECT_EQ(chests.size(), 4u);
        EXPECT_EQ(KeysIn(chests), 2);
        for (const auto& chest : chests)
            EXPECT_EQ(&gen->GetTile(gen->WorldToTile(chest->Owner().WorldPosition())), gateTile);
    }
}

// The first build leaves an event behind on the enricher. The second uses the same seed but a gate
// filter that nothing meets, so a pointer that is still set afterwards would belong to the
// destroyed stage.
TEST_F(KeyGate, AStageWhoseGateTileWasNotBuiltGetsNoEventNorChestsAndForgetsTheLastStages) {
    const int seed = 1;
    Build(seed);
    ASSERT_TRUE(enricher->generatedEvent);
    // A stage on which the gate finds no tile says so.
    test::ExpectLoggedError noGate{"Gate wasn't generated!"};
    // Works on a copy that keeps the filter's other conditions and swaps its traits for one that
    // no tile carries.
    TileFilter nowhere = *enricher->gateTile;
    nowhere.Traits = {"no-such-trait"};
    enricher->gateTile = nowhere;
    Build(seed);
    EXPECT_FALSE(enricher->grantedGate && enricher->grantedGate->GeneratedTile);
    EXPECT_FALSE(enricher->gate);
    EXPECT_FALSE(enricher->generatedEvent);
    EXPECT_TRUE(KeyChests().empty());
    EXPECT_TRUE(enricher->foundTile) << "the event's own tile was granted; only the gate is missing";
}

}  // namespace
}  // namespace game
