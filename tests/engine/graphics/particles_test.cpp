// Particle systems emit exactly what is asked, with each emission's own values.
#include "engine/graphics/particles.h"
#include "engine/graphics/camera.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

namespace {

using namespace engine;

TEST(Particles, EmitNEmitsNUpToTheLimit) {
    ParticleSimulation sparks;
    sparks.settings.maxParticles = 30;
    EXPECT_EQ(sparks.Emit(12, {0, 0, 0}), 12);
    EXPECT_EQ(sparks.Alive(), 12);
    // Emit returns how many were really born, not how many were asked for: with 12 alive and a
    // limit of 30, 18 of the 40 fit.
    EXPECT_EQ(sparks.Emit(40, {0, 0, 0}), 18);
    EXPECT_EQ(sparks.Alive(), 30);
    EXPECT_EQ(sparks.Emit(0, {0, 0, 0}), 0);
    // A negative count emits nothing and removes nothing.
    EXPECT_EQ(sparks.Emit(-3, {0, 0, 0}), 0);
}

TEST(Particles, FlyInTheirConeAndDieAtTheEndOfTheirLives) {
    ParticleSimulation sparks;
    sparks.settings.spread = 20;
    // Without gravity and drag the paths stay straight, which the cone check below needs.
    sparks.settings.gravity = {0, 0, 0};
    sparks.settings.drag = 0;
    sparks.settings.lifetime = 1;
    sparks.settings.lifetimeJitter = 0.2f;
    sparks.Emit(200, {0, 0, 0}, {1, 0, 0});
    sparks.Step(0.1f);
    const Bounds spread = sparks.CurrentBounds();
    EXPECT_GT(spread.min.x, 0.0f);  // all went east
    // The spread is measured from the axis to the side, so at x = 1 a particle may be 0.364 off.
    // The check leaves 0.2 of slack on top.
    const float cone = std::tan(glm::radians(20.0f));
    EXPECT_LT(spread.max.y, spread.max.x * cone + 0.2f);
    // Brings the clock to 0.8, when some must still live.
    for (int i = 0; i < 7; ++i)
        sparks.Step(0.1f);
    EXPECT_GT(sparks.Alive(), 0);
    // Brings it to 1.3, beyond a lifetime of 1 lengthened by the jitter of 0.2.
    for (int i = 0; i < 5; ++i)
        sparks.Step(0.1f);
    EXPECT_EQ(sparks.Alive(), 0);
}

TEST(Particles, OneEmissionsOwnValuesReplaceTheSystems) {
    ParticleSimulation stains;
    EmitParams params;
    params.position = glm::vec3(4, 0.005f, 2);
    params.velocity = glm::vec3(0);
    params.size = 2.5f;
    params.color = glm::vec4(0.5f, 0, 0, 1);
    params.lifetime = 10;
    params.applyShape = false;
    // The position and direction passed here lose to those in params: the stain is found at x = 4,
    // not at the origin.
    stains.Emit(1, {0, 0, 0}, {0, 1, 0}, params);
    stains.settings.gravity = {0, 0, 0};
    // Half of the emission's own lifetime of 10, so the stain must still be there.
    stains.Step(5);
    EXPECT_EQ(stains.Alive(), 1);
    const Bounds where = stains.CurrentBounds();
    EXPECT_NEAR(where.Center().x, 4, 1e-4f);
    EXPECT_NEAR(where.Extents().x, 2.5f, 1e-4f);
    DrawList list;
    stains.Draw(list, View{});
    // One particle is a square of two triangles with no shared corners, hence six vertices.
    ASSERT_EQ(list.additive.size(), 6u);
    // Colours are packed into 8 bits a channel: 0.5 * 255 = 127.5 is rounded up to 128.
    EXPECT_EQ(UnpackColor(list.additive[0].color).x, 128 / 255.0f);
}

TEST(Particles, AGroundStainLiesFlatAndRoundWithARimThatFadesOut) {
    ParticleSimulation stains;
    stains.settings.shape = ParticleShape::Soft;
    stains.settings.facing = ParticleFacing::Ground;
    stains.settings.additive = false;
    stains.settings.endScale = 1;
    stains.settings.endTint = glm::vec4(1);
    EmitParams params;
    params.position = glm::vec3(4, 0.005f, 2);
    params.velocity = glm::vec3(0);
    // A size of 2 is the stain's full width, so no corner may lie more than 1 from its centre.
    params.size = 2;
    params.color = glm::vec4(0.4f, 0.2f, 0.1f, 0.8f);
    params.applyShape = false;
    stains.Emit(1, {0, 0, 0}, {0, 1, 0}, params);
    // The camera looks down at 55 degrees: a camera-facing square would stand up from the road.
    View view;
    view.rotation = glm::angleAxis(glm::radians(-55.0f), glm::vec3(1, 0, 0));
    DrawList list;
    stains.Draw(list, view);
    ASSERT_FALSE(list.blended.empty());
    EXPECT_TRUE(list.additive.empty());
    // Counting both kinds keeps the loop from passing on a stain that is all solid or all clear.
    int solid = 0, clear = 0;
    for (const ShapeVertex& vertex : list.blended) {
        EXPECT_FLOAT_EQ(vertex.position.y, 0.005f);
        const float reach = glm::length(glm::vec2(vertex.position.x - 4, vertex.position.z - 2));
        EXPECT_LE(reach, 1 + 1e-4f);
        const float alpha = UnpackColor(vertex.color).w;
        if (alpha == 0) {
            ++clear;
            EXPECT_NEAR(reach, 1, 1e-4f);  // only the rim is clear
        } else {
            ++solid;
            // Full colour must end short of the rim, which leaves a ring for the fade.
            EXPECT_LT(reach, 0.9f);
            EXPECT_NEAR(alpha, 0.8f, 1 / 255.0f);
        }
    }
    EXPECT_GT(solid, 0);
    EXPECT_GT(clear, 0);
}

TEST(Particles, TheComponentBurstsPlaysAtItsRateAndStops) {
    Application app;
    auto node = app.ActiveScene().CreateNode("grave");
    node->SetLocalPosition({3, 0, 1});
    auto system = node->AddComponent<ParticleSystem>();
    system->burst = 20;
    system->settings.rate = 50;
    system->settings.lifetime = 0.5f;
    system->settings.lifetimeJitter = 0;
    system->Play();
    // The burst comes with Play itself, before any step.
    EXPECT_EQ(system->ParticleCount(), 20);
    app.Step(0.1);
    // A rate of 50 over 0.1 seconds adds five.
    EXPECT_EQ(system->ParticleCount(), 25);
    system->SetEmissionEnabled(false);
    app.Step(0.1);
    // Switching emission off adds none but lets the living ones go on; at 0.2 seconds none has
    // reached its 0.5.
    EXPECT_EQ(system->ParticleCount(), 25);
    system->SetEmissionEnabled(true);
    system->Stop();
    // Stop ends the emission, not the particles, so the system counts as alive until the last one
    // dies.
    EXPECT_TRUE(system->IsAlive());
    system->Emit(3);  // also while stopped
    EXPECT_EQ(system->ParticleCount(), 28);
    // 0.6 seconds outlasts the lifetime of 0.5, which has no jitter here, even for the three just
    // emitted.
    for (int i = 0; i < 6; ++i)
        app.Step(0.1);
    EXPECT_EQ(system->ParticleCount(), 0);
    EXPECT_FALSE(system->IsAlive());
    // Sparks that are thrown stay in the world when the system moves on.
    system->Emit(5);
    node->SetLocalPosition({-30, 0, 0});
    auto camera = app.ActiveScene().CreateNode("camera");
    // The camera shares x = 3 with the place where the sparks were thrown; had they followed the
    // node, they would be 33 to the side.
    camera->SetLocalPosition({3, 0, -10});
    Frame frame;
    BuildFrame(*camera->AddComponent<Camera>(), {540, 960}, frame);
    EXPECT_EQ(frame.list.additive.size(), 5u * 6);
}

}  // namespace
