// The loot of a kill as the player sees it: tossed into the air, and lying on the moss around
// Martin. The pictures are written out to be looked at.
#include "effects/pickups/pickup_pools.h"
#include "effects/powerups/powerup.h"
#include "effects/powerups/powerup_pickup.h"
#include "engine/content/content.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/image.h"
#include "engine/graphics/light.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "platform/picture.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <filesystem>
#include <iostream>
#include <string>

namespace game {
namespace {

constexpr double kFrame = 1.0 / 60;

void Light(engine::Scene& scene) {
    auto& environment = engine::SceneEnvironment();
    environment.skyLight = {0.56f, 0.64f, 0.82f, 1};
    environment.groundLight = {0.32f, 0.29f, 0.24f, 1};
    environment.ambientIntensity = 0.5f;
    environment.rimColor = {0.66f, 0.78f, 1.0f, 1};
    auto sun = scene.CreateNode("Sun");
    sun->SetLocalRotation(
        glm::quatLookAtLH(glm::normalize(glm::vec3(0.5f, -1.0f, 0.62f)), glm::vec3(0, 1, 0)));
    auto light = sun->AddComponent<engine::Light>();
    light->kind = engine::LightKind::Sun;
    light->color = {1.0f, 0.9f, 0.76f, 1};
    light->intensity = 0.8f;
    light->shadowStrength = 0.62f;
}

void Moss(engine::Scene& scene) {
    auto mesh = std::make_shared<engine::Mesh>();
    for (int x = -10; x < 10; ++x)
        for (int z = -10; z < 10; ++z) {
            const float shade = ((x + z) & 1) ? 0.96f : 1.03f;
            const std::uint32_t color = engine::PackColor({0.31f * shade, 0.42f * shade, 0.27f * shade, 1});
            const auto fx = static_cast<float>(x), fz = static_cast<float>(z);
            const auto first = static_cast<std::uint32_t>(mesh->vertices.size());
            for (glm::vec3 corner : {glm::vec3(fx, 0, fz), glm::vec3(fx, 0, fz + 1),
                                     glm::vec3(fx + 1, 0, fz + 1), glm::vec3(fx + 1, 0, fz)})
                mesh->vertices.push_back({corner, {0, 1, 0}, color});
            for (std::uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u})
                mesh->indices.push_back(first + index);
        }
    mesh->Changed();
    auto renderer = scene.CreateNode("Ground")->AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    renderer->castShadows = false;
}

template <typename Pool>
engine::Ref<Pool> PoolOf(const engine::Ref<engine::Node>& pools, const char* name) {
    auto node = pools->Find(name);
    EXPECT_TRUE(node) << name;
    return node ? node->template GetComponent<Pool>() : nullptr;
}

TEST(LootPicture, AKillsLootFliesAndThenLiesAroundThePlayer) {
    std::string error;
    auto picture = platform::Picture::Open(540, 960, true, error);
    ASSERT_TRUE(picture) << error;
    engine::Application app;
    app.SetHasPicture(true);
    double clock = 0;
    app.SetClock([&clock] { return clock; });
    engine::Scene& scene = app.ActiveScene();
    Light(scene);
    Moss(scene);
    auto martin = scene.CreateNode("Martin");
    martin->SetLocalPose({-1.5f, 0, -1.5f}, glm::angleAxis(glm::radians(150.0f), glm::vec3(0, 1, 0)));
    auto model = martin->AddComponent<engine::Model>();
    model->model = "models/actors/player_martin";
    model->material = engine::Materials::Get("materials/actor");
    model->Build();
    auto pools = engine::Instantiate(*engine::Content::LoadTemplate("templates/pickups/pools"));
    // A big kill: a handful of coins, a big gem, a health pack and the grenade.
    PoolOf<DukatPickupPool>(pools, "Dukats")->SpawnDukats({0.5f, 1, 0.5f}, 7);
    PoolOf<DukatPickupPool>(pools, "Dukats")->SpawnDukats({0.5f, 1, 0.5f}, 10);
    PoolOf<GemPickupPool>(pools, "Gems")->SpawnGems({0.5f, 1, 0.5f}, 3);
    PoolOf<HealthPickupPool>(pools, "Health")->SpawnHealth({0.5f, 1, 0.5f}, 1, 20);
    PoolOf<PowerupPickupPool>(pools, "Powerups")
        ->SpawnPowerup({0.5f, 1, 0.5f}, PowerupIndex::Instance().GetPowerup("frag-grenade"));
    auto pickups = pools->GetComponentsInChildren<PickupObject>(false);
    ASSERT_GE(pickups.size(), 12u);

    auto cameraNode = scene.CreateNode("Main Camera");
    cameraNode->AddComponent<engine::Camera>();
    const glm::vec3 focus{0, 0, 0};
    const float pitch = glm::radians(55.0f), distance = 9;
    const glm::vec3 eye = focus + glm::vec3(0, distance * std::sin(pitch), -distance * std::cos(pitch));
    cameraNode->SetLocalPose(eye, glm::quatLookAtLH(glm::normalize(focus - eye), {0, 1, 0}));
    auto run = [&](double seconds) {
        for (int i = 0; i < static_cast<int>(seconds / kFrame + 0.5); ++i) {
            clock += kFrame;
            app.Step(kFrame);
            for (const auto& pickup : pools->GetComponentsInChildren<PickupObject>(false))
                pickup->ForceUpdate();
        }
    };
    auto draw = [&](const std::string& name) {
        picture->PumpEvents(app);
        picture->Draw(app);
        const engine::Image image = picture->ReadFrame();
        const auto path = std::filesystem::path(testing::TempDir()) / ("loot_" + name + ".png");
        EXPECT_TRUE(image.SavePng(path.string()));
        return image;
    };
    run(0.2);
    draw("in_flight");
    float highest = 0;
    for (const auto& pickup : pools->GetComponentsInChildren<PickupObject>(false))
        highest = std::max(highest, pickup->Owner().WorldPosition().y);
    EXPECT_GT(highest, 0.5f);
    run(2);
    draw("on_the_ground");
    for (const auto& pickup : pools->GetComponentsInChildren<PickupObject>(false))
        EXPECT_LT(pickup->Owner().WorldPosition().y, 0.1f) << pickup->Owner().name;
    std::cout << "loot pictures in " << testing::TempDir() << "\n";
}

}  // namespace
}  // namespace game
