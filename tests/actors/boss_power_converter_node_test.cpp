// A power converter placed on a stage is found by the boss among the manager's special
// components, with its three anchors.
#include "actors/core/boss_power_converter_node.h"
#include "engine/content/content.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/flow_fixture.h"
#include "flow/manager/game_manager.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Enters a stage with a game manager, places one power converter at (4, 0, 6) and follows it
// through the manager's lookup by special name. After a step it must be listed exactly once with
// its three anchors set, and after its destruction and another step it must be gone. Each change
// to the stage is followed by a Step before the list is queried.
class PowerConverterTest : public test::FlowTest {};

TEST_F(PowerConverterTest, APlacedConverterIsListedAsAPowerNodeUntilItGoes) {
    EnterScene("GameplayScene");
    auto manager = app->ActiveScene().CreateNode("GameManager")->AddComponent<GameManager>();
    manager->UseVitalKinds({});
    auto converter = engine::Instantiate(*engine::Content::LoadTemplate("templates/props/power_converter"));
    converter->SetWorldPosition({4, 0, 6});
    Step();
    auto found = manager->GetSpecialComponents<BossPowerConverterNode>(BossPowerConverterNode::SpecialName);
    ASSERT_TRUE(found);
    ASSERT_EQ(found->size(), 1u);
    const BossPowerConverterNode& node = *(*found)[0];
    ASSERT_TRUE(node.TopHealingNode && node.LeftConnectNode && node.RightConnectNode);
    const glm::vec3 top = node.TopHealingNode->WorldPosition();
    EXPECT_GT(top.y, node.LeftConnectNode->WorldPosition().y) << "the arcs end on the coil, above the cables";
    // The converter stands at x = 4, so anchors left at template coordinates or swapped between
    // the sides would fail here.
    EXPECT_LT(node.LeftConnectNode->WorldPosition().x, 4);
    EXPECT_GT(node.RightConnectNode->WorldPosition().x, 4);

    engine::Destroy(converter);
    Step();
    found = manager->GetSpecialComponents<BossPowerConverterNode>(BossPowerConverterNode::SpecialName);
    // No list and an empty list both count as gone.
    EXPECT_TRUE(!found || found->empty());
}

}  // namespace
}  // namespace game
