#pragma once
// What the picture tests share: an offscreen picture with an application stepped on a clock of
// its own at 60 frames a second, the evening light of the graveyard and a floor of moss.
#include "app/demo_scene.h"
#include "engine/graphics/image.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "platform/picture.h"

#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

namespace test {

class PictureRig {
public:
    static constexpr double kFrame = 1.0 / 60;

    explicit PictureRig(int width = 540, int height = 960)
        : picture(platform::Picture::Open(width, height, true, error)) {
        app.SetHasPicture(true);
        app.SetClock([this] { return clock; });
    }

    engine::Scene& Scene() { return app.ActiveScene(); }

    /// Steps the game for so many frames; with `draw`, each one is drawn as well.
    void Frames(int count, bool draw = false) {
        for (int i = 0; i < count; ++i) {
            if (draw) picture->PumpEvents(app);
            clock += kFrame;
            app.Step(kFrame);
            if (draw) picture->Draw(app);
        }
    }
    /// Draws the present frame and reads it back.
    engine::Image Draw() {
        picture->PumpEvents(app);
        picture->Draw(app);
        return picture->ReadFrame();
    }
    /// Writes a picture into the test's scratch folder, to be looked at.
    static void Save(const engine::Image& image, const std::string& name) {
        const auto path = std::filesystem::path(testing::TempDir()) / (name + ".png");
        EXPECT_TRUE(image.SavePng(path.string())) << path;
    }

    std::string error;  ///< why the picture could not be opened
    std::unique_ptr<platform::Picture> picture;
    engine::Application app;
    double clock = 0;
};

using app::LightTheGraveyard;

/// Moss in cells of a metre from `from` up to `to` (exclusive), a shade lighter or darker each.
inline void AddMoss(engine::Scene& scene, glm::ivec2 from, glm::ivec2 to) {
    auto mesh = std::make_shared<engine::Mesh>();
    for (int x = from.x; x < to.x; ++x)
        for (int z = from.y; z < to.y; ++z) {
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

/// Where the game's camera stands to look north and 55 degrees down at `focus` from `distance`.
inline glm::vec3 GameCameraEye(glm::vec3 focus, float distance) {
    const float pitch = glm::radians(55.0f);
    return focus + glm::vec3(0, distance * std::sin(pitch), -distance * std::cos(pitch));
}

/// Puts a camera at `eye`, looking at `target`.
inline void Aim(engine::Node& camera, glm::vec3 eye, glm::vec3 target) {
    camera.SetLocalPose(eye, glm::quatLookAtLH(glm::normalize(target - eye), {0, 1, 0}));
}

}  // namespace test
