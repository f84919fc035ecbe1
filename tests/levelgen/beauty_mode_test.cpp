// Beauty mode for showcase shots: the kit's sky and hills come and go, and the far view with them.
#include "player/player_fixture.h"

#include "engine/graphics/frame.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_renderer.h"
#include "levelgen/kit_descriptor.h"

namespace game::player_test {
namespace {

using BeautyMode = PlayerTest;

TEST_F(BeautyMode, TheKitsSkyAndHillsShowForTheShotAndGoAfterwards) {
    // A copy, not a reference, so it still holds the playing sky after beauty mode has changed the
    // scene's environment.
    const engine::Environment before = engine::SceneEnvironment();
    // Switching off without having switched on must be harmless and still set the playing far
    // clip.
    manager->DisableBeautyEnv();
    EXPECT_FLOAT_EQ(manager->MainCamera->farClip, RoomGenerator::PlayingFarClip) << "even when never on";

    // The test gives the generator its hills by hand, and they must be there before beauty mode is
    // enabled to be shown and scaled.
    generator->hills = engine::Instantiate(*engine::Content::LoadTemplate("templates/presentation/hills"));
    const KitDescriptor& kit = *generator->Kit().Get();
    ASSERT_TRUE(kit.skybox && kit.hillSurface);
    manager->EnableBeautyEnv();
    EXPECT_TRUE(manager->beautyShotMode);
    EXPECT_FLOAT_EQ(manager->MainCamera->farClip, RoomGenerator::BeautyFarClip);
    EXPECT_EQ(engine::SceneEnvironment().skyTop, kit.skybox->GetColor("skyTop"));
    EXPECT_EQ(engine::SceneEnvironment().skyHorizon, kit.skybox->GetColor("skyHorizon"));
    ASSERT_TRUE(generator->hills->ActiveSelf());
    EXPECT_FLOAT_EQ(generator->hills->LocalScale().y, kit.hillScale);
    const auto hills = generator->hills->GetComponentsInChildren<engine::Model>(true);
    ASSERT_FALSE(hills.empty());
    // Checks the first model under the hills: each of its renderers must wear the kit's surface in
    // place of the template's own material.
    for (const auto& renderer : hills.front()->Renderers())
        EXPECT_EQ(renderer->material, kit.hillSurface);

    manager->EnableBeautyEnv();  // twice on still comes back to the playing sky
    manager->DisableBeautyEnv();
    EXPECT_FALSE(manager->beautyShotMode);
    EXPECT_FLOAT_EQ(manager->MainCamera->farClip, RoomGenerator::PlayingFarClip);
    // If the second enable had kept the sky it found as the one to return to, these would compare
    // the kit's colours with the playing ones and fail.
    EXPECT_EQ(engine::SceneEnvironment().skyTop, before.skyTop);
    EXPECT_EQ(engine::SceneEnvironment().skyHorizon, before.skyHorizon);
    EXPECT_FALSE(generator->hills->ActiveSelf());
}

}  // namespace
}  // namespace game::player_test
