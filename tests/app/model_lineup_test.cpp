// Every character, weapon and pickup model in one line-up on the moss, drawn offscreen from the
// game's camera and from the front: each one shows from above, and the pictures are written out
// to be looked at.
#include "app/picture_rig.h"
#include "engine/animation/animator.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/image.h"
#include "engine/graphics/light.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/model.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "platform/picture.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

namespace {

using engine::Node;
using engine::Ref;

/// The cast where each stands: the zombies behind, Martin, the spitter and the brute in the
/// middle, the charger, the leaper and the caller in front, and the boss at the size its template
/// gives it.
const struct Actor {
    const char* model;
    glm::vec3 at;
    float scale;
} kActors[] = {{"models/zombie_walker", {-1.3f, 0, 0.7f}, 1},
               {"models/actors/zombie_runner", {0, 0, 0.7f}, 1},
               {"models/actors/zombie_boss", {1.3f, 0, 0.9f}, 1.6f},
               {"models/actors/player_martin", {-1.3f, 0, -0.6f}, 1},
               {"models/actors/zombie_spitter", {0, 0, -0.6f}, 1},
               {"models/actors/zombie_brute", {1.3f, 0, -0.6f}, 1},
               {"models/actors/zombie_charger", {-1.3f, 0, -1.9f}, 1.1f},
               {"models/actors/zombie_leaper", {0, 0, -1.9f}, 1},
               {"models/actors/zombie_caller", {1.3f, 0, -1.9f}, 1},
               {"models/actors/zombie_lobber", {-1.3f, 0, -3.2f}, 1},
               {"models/actors/zombie_bloater", {0, 0, -3.2f}, 1},
               {"models/actors/zombie_digger", {1.3f, 0, -3.2f}, 1}};
constexpr const char* kWeapons[] = {
    "models/weapons/pistol",       "models/weapons/magnum",   "models/weapons/smg",
    "models/weapons/shotgun",      "models/weapons/rifle",    "models/weapons/machine_gun",
    "models/weapons/tesla_gun",    "models/weapons/bat",      "models/weapons/grenade",
    "models/weapons/flamethrower", "models/weapons/sawn_off", "models/weapons/double_barrel"};
constexpr const char* kPickups[] = {"models/pickups/dukat",         "models/pickups/gem",
                                    "models/pickups/ammo_box",      "models/pickups/health_pack",
                                    "models/pickups/powerup_crate", "models/pickups/frag_grenade",
                                    "models/pickups/chest"};

/// A weapon in Martin's hand: guns are aimed, the bat and the grenade are carried.
struct Held {
    const char* weapon;
    const char* marker;
    bool aimed;
};
constexpr Held kArmed[] = {{"models/weapons/machine_gun", "ShotgunPlaceholder", true},
                           {"models/weapons/shotgun", "ShotgunPlaceholder", true},
                           {"models/weapons/pistol", "ShotgunPlaceholder", true},
                           {"models/weapons/tesla_gun", "ShotgunPlaceholder", true},
                           {"models/weapons/bat", "MeleePlaceholder", false},
                           {"models/weapons/grenade", "MeleePlaceholder", false}};

/// A moment of a clip, held still: wind-ups, blows, hits and the dead.
struct Pose {
    const char* model;
    const char* controller;
    const char* state;
    float time;  ///< normalised
};
constexpr Pose kMartinPoses[] = {{"models/actors/player_martin", "humanoid", "Swing", 0.35f},
                                 {"models/actors/player_martin", "humanoid", "Swing", 0.5f},
                                 {"models/actors/player_martin", "humanoid", "Throw", 0.4f},
                                 {"models/actors/player_martin", "humanoid", "Pain1", 0.12f},
                                 {"models/actors/player_martin", "humanoid", "Dead", 1}};
constexpr Pose kZombiePoses[] = {{"models/zombie_walker", "zombie", "Attack", 0.45f},
                                 {"models/zombie_walker", "zombie", "Attack", 0.6f},
                                 {"models/actors/zombie_runner", "zombie_runner", "Walk", 0.125f},
                                 {"models/actors/zombie_spitter", "zombie_spitter", "Attack", 0.5f},
                                 {"models/actors/zombie_brute", "zombie", "Dead", 1}};

Ref<engine::Model> Place(engine::Scene& scene, const std::string& path, glm::vec3 at, float yaw = 0,
                         float scale = 1) {
    auto node = scene.CreateNode(path);
    node->SetLocalPose(at, glm::angleAxis(glm::radians(yaw), glm::vec3(0, 1, 0)));
    auto model = node->AddComponent<engine::Model>();
    model->model = path;
    model->scale = scale;
    model->material = engine::Materials::Get("materials/actor");
    model->Build();
    model->SetOutline(true, 0.02f, {0.1f, 0.08f, 0.12f, 1});
    return model;
}

/// Martin with a weapon on his hand marker, posed by the humanoid clips.
Ref<engine::Model> PlaceArmed(engine::Scene& scene, const Held& held, glm::vec3 at, float yaw) {
    auto martin = Place(scene, "models/actors/player_martin", at, yaw);
    auto animator = martin->Owner().AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorController::Load("humanoid"));
    animator->SetLayerWeight(1, held.aimed ? 1.0f : 0.0f);
    auto marker = martin->Bone(held.marker);
    EXPECT_TRUE(marker) << held.marker;
    if (!marker) return martin;
    auto weapon = marker->AddComponent<engine::Model>();
    weapon->model = held.weapon;
    weapon->material = engine::Materials::Get("materials/actor");
    weapon->Build();
    weapon->SetOutline(true, 0.015f, {0.1f, 0.08f, 0.12f, 1});
    return martin;
}

Ref<engine::Model> PlacePosed(engine::Scene& scene, const Pose& pose, glm::vec3 at, float yaw) {
    auto model = Place(scene, pose.model, at, yaw);
    auto animator = model->Owner().AddComponent<engine::Animator>();
    animator->SetController(engine::AnimatorController::Load(pose.controller));
    animator->SetBool("Dead", std::string_view(pose.state) == "Dead");
    animator->Play(pose.state, 0, pose.time);
    animator->speed = 0;
    return model;
}

glm::vec3 Centre(const engine::Model& model) {
    engine::Bounds bounds;
    for (const auto& renderer : model.Renderers()) {
        const engine::Bounds part = renderer->WorldBounds();
        bounds.Add(part.min);
        bounds.Add(part.max);
    }
    return bounds.Center();
}

/// Shares of pixels that changed in a small square around a point of the picture.
float ChangedAround(const engine::Image& before, const engine::Image& after, glm::vec2 screen) {
    const int cx = static_cast<int>(screen.x), cy = after.height - 1 - static_cast<int>(screen.y);
    int changed = 0, total = 0;
    for (int y = cy - 7; y <= cy + 7; ++y)
        for (int x = cx - 7; x <= cx + 7; ++x) {
            if (x < 0 || y < 0 || x >= after.width || y >= after.height) continue;
            const glm::ivec4 a = before.At(x, y), b = after.At(x, y);
            const glm::ivec4 d = glm::abs(a - b);
            changed += std::max({d.x, d.y, d.z}) > 24 ? 1 : 0;
            ++total;
        }
    return total ? static_cast<float>(changed) / static_cast<float>(total) : 0;
}

struct View {
    const char* name;
    glm::vec3 eye;
    glm::vec3 target;
};

/// Looking north and 55 degrees down at `focus`, from `distance` away.
View GameView(const char* name, glm::vec3 focus, float distance) {
    return {name, test::GameCameraEye(focus, distance), focus};
}

TEST(ModelLineup, EveryModelShowsFromTheGameCameraAndFromTheFront) {
    test::PictureRig rig;
    ASSERT_TRUE(rig.picture) << rig.error;
    engine::Scene& scene = rig.Scene();
    test::LightTheGraveyard(scene, true);
    test::AddMoss(scene, {-12, -10}, {12, 20});

    // Four groups, each on its own patch of ground: the cast, Martin armed, the weapons (at 1.4
    // times their size, pointing right, so that their shapes read) and the loot. Actors face the
    // camera, south, as they do when they come for the player.
    struct Group {
        const char* name;
        glm::vec3 centre;
        float distance;                          ///< of the close views, so that the group fills them
        std::vector<Ref<engine::Model>> models;  ///< those that stand on their own
        std::vector<Ref<engine::Model>> armed;
        void Show(bool shown) {
            for (const auto& model : models)
                model->Owner().SetActive(shown);
            for (const auto& model : armed)
                model->Owner().SetActive(shown);
        }
    };
    Group groups[] = {{"actors", {-2.6f, 0, 6.5f}, 11.5f},     {"armed", {2.6f, 0, 6.5f}, 10},
                      {"weapons", {-2.6f, 0, 1.5f}, 11.5f},    {"pickups", {2.6f, 0, 1.5f}, 9},
                      {"martin_poses", {-2.6f, 0, 11.5f}, 11}, {"zombie_poses", {2.6f, 0, 11.5f}, 11}};
    const glm::vec3 cast[] = {
        {-1.3f, 0, 0.6f}, {0, 0, 0.6f}, {1.3f, 0, 0.6f}, {-0.65f, 0, -0.6f}, {0.65f, 0, -0.6f}};
    for (const Actor& actor : kActors)
        groups[0].models.push_back(Place(scene, actor.model, groups[0].centre + actor.at, 180, actor.scale));
    for (std::size_t i = 0; i < std::size(kMartinPoses); ++i)
        groups[4].models.push_back(PlacePosed(scene, kMartinPoses[i], groups[4].centre + cast[i], 90));
    for (std::size_t i = 0; i < std::size(kZombiePoses); ++i)
        groups[5].models.push_back(PlacePosed(scene, kZombiePoses[i], groups[5].centre + cast[i], 90));
    for (std::size_t i = 0; i < std::size(kArmed); ++i) {
        const auto column = static_cast<float>(i % 3), row = static_cast<float>(i / 3);
        groups[1].armed.push_back(PlaceArmed(
            scene, kArmed[i], groups[1].centre + glm::vec3(-1.6f + 1.2f * column, 0, 0.6f - 1.2f * row), 90));
    }
    for (std::size_t i = 0; i < std::size(kWeapons); ++i) {
        const auto column = static_cast<float>(i % 3), row = static_cast<float>(i / 3);
        groups[2].models.push_back(
            Place(scene, kWeapons[i],
                  groups[2].centre + glm::vec3(-1.7f + 1.45f * column, 0.2f, 0.8f - 0.8f * row), 90, 1.2f));
    }
    for (std::size_t i = 0; i < std::size(kPickups); ++i) {
        const auto column = static_cast<float>(i % 4), row = static_cast<float>(i / 4);
        groups[3].models.push_back(
            Place(scene, kPickups[i],
                  groups[3].centre + glm::vec3(-1.35f + 0.9f * column, 0, 0.5f - 1.1f * row), 180));
    }
    groups[3].models.push_back(PlacePosed(scene, {"models/pickups/chest", "chest", "Open", 1},
                                          groups[3].centre + glm::vec3(1.35f, 0, -0.6f), 180));

    auto cameraNode = scene.CreateNode("Main Camera");
    cameraNode->tag = "MainCamera";
    auto camera = cameraNode->AddComponent<engine::Camera>();
    auto draw = [&](const View& view) {
        test::Aim(*cameraNode, view.eye, view.target);
        rig.Frames(2, true);
        return rig.picture->ReadFrame();
    };
    rig.Frames(30);  // the armed poses blend in

    const auto folder = std::filesystem::path(testing::TempDir());
    auto save = [&](const engine::Image& image, const std::string& name) {
        ASSERT_TRUE(image.SavePng((folder / ("model_lineup_" + name + ".png")).string()));
    };
    // All of it as the player sees a stage: a person is about a twelfth of the picture's height.
    save(draw(GameView("game", {0, 0, 6.5f}, 24)), "game");
    // Then each group on its own, so that no other stands in front of it.
    for (Group& other : groups)
        other.Show(false);
    for (Group& group : groups) {
        group.Show(true);
        const View close = GameView("close", group.centre, group.distance);
        const engine::Image with = draw(close);
        save(with, std::string(group.name) + "_above");
        save(draw({"front", group.centre + glm::vec3(0, 2.4f, -0.9f * group.distance),
                   group.centre + glm::vec3(0, 0.7f, 0)}),
             std::string(group.name) + "_front");
        // From above, each model covers the ground where it stands.
        test::Aim(*cameraNode, close.eye, close.target);
        std::vector<glm::vec3> screen;
        for (const auto& model : group.models)
            screen.push_back(camera->WorldToScreenPoint(Centre(*model)));
        group.Show(false);
        const engine::Image without = draw(close);
        for (std::size_t i = 0; i < group.models.size(); ++i) {
            const std::string& name = group.models[i]->model;
            EXPECT_TRUE(screen[i].x > 0 && screen[i].y > 0 && screen[i].x < static_cast<float>(with.width) &&
                        screen[i].y < static_cast<float>(with.height))
                << name << " is out of the picture of the " << group.name;
            EXPECT_GT(ChangedAround(without, with, screen[i]), 0.1f) << name;
        }
    }
    std::cout << "line-up pictures in " << folder << "\n";
}

}  // namespace
