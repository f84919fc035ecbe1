// The marks a fight leaves on the ground (a zombie's stain; a blast's scorch lies as high) and the
// red ring where a lobbed shot will land, drawn offscreen on every piece of ground of every world
// from the game's angle: each shows wherever a zombie can fall, on the moss and on the highest
// flagstone of a path alike, and the ring shows over the stain. The pictures are written out to be
// looked at.
#include "app/picture_rig.h"
#include "engine/content/content.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/image.h"
#include "engine/graphics/material.h"
#include "engine/graphics/model.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "presentation/effects/ground_effects.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

namespace game {
namespace {

/// The ground and the paths that each world's tiles are laid with, and the sand of the golf
/// course's bunkers.
constexpr const char* kGroundPieces[] = {"graveyard_ground", "graveyard_path_centre", "graveyard_path_arm",
                                         "farm_ground",      "farm_track_centre",     "farm_track_arm",
                                         "outskirts_ground", "road_centre",           "road_arm",
                                         "desert_ground",    "desert_track_centre",   "desert_track_arm",
                                         "camp_ground",      "camp_trail_centre",     "camp_trail_arm",
                                         "roof_ground",      "roof_walkway_centre",   "roof_walkway_arm",
                                         "golf_ground",      "cart_path_centre",      "cart_path_arm",
                                         "golf_bunker",      "base_meadow",           "base_road"};

/// Faces up to this high are the surface that is walked on; kerbs, roots and stones that stand
/// higher are things lying on the ground, as a headstone is.
constexpr float kWalkedSurface = 0.06f;

/// The middle of the landing marker's red ring, from its centre.
constexpr float kLandingRingRadius = 0.85f;

/// The middle of the highest face of a piece that looks up and belongs to its walked surface.
glm::vec3 HighestWalkedPoint(const engine::Mesh& mesh) {
    glm::vec3 best(0, -1, 0);
    for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
        const auto& a = mesh.vertices[mesh.indices[i]];
        const auto& b = mesh.vertices[mesh.indices[i + 1]];
        const auto& c = mesh.vertices[mesh.indices[i + 2]];
        const glm::vec3 middle = (a.position + b.position + c.position) / 3.0f;
        // The corners' normals are smoothed across a part's edges; the face's own follows from their places.
        const glm::vec3 normal = glm::normalize(glm::cross(b.position - a.position, c.position - a.position));
        if (std::abs(normal.y) > 0.99f && middle.y <= kWalkedSurface && middle.y > best.y) best = middle;
    }
    return best;
}

int Distance(glm::u8vec4 a, glm::u8vec4 b) {
    int sum = 0;
    for (int i = 0; i < 3; ++i)
        sum += std::abs(int(a[i]) - int(b[i]));
    return sum;
}

TEST(GroundMarkPicture, AMarkShowsOnEveryPieceOfGroundAZombieCanFallOn) {
    for (const char* piece : kGroundPieces) {
        test::PictureRig rig;
        ASSERT_TRUE(rig.picture) << rig.error;
        engine::Scene& scene = rig.Scene();
        test::LightTheGraveyard(scene, false);
        auto ground = scene.CreateNode(piece)->AddComponent<engine::Model>();
        ground->model = std::string("models/") + piece;
        ground->castShadows = false;
        ground->Build();
        const auto asset = engine::Models::Get(ground->model);
        ASSERT_TRUE(asset->meshes.at(0));
        const glm::vec3 point = HighestWalkedPoint(*asset->meshes[0]);
        ASSERT_GE(point.y, 0) << piece;

        auto effects = engine::Instantiate(*engine::Content::LoadTemplate("templates/presentation/effects"));
        auto stain = effects->Find("Stain")->GetComponent<GroundStainEffect>();
        ASSERT_TRUE(stain);
        auto camera = scene.CreateNode("Main Camera");
        camera->AddComponent<engine::Camera>();
        test::Aim(*camera, test::GameCameraEye(point, 9), point);
        rig.Frames(2);

        const engine::Image bare = rig.Draw();
        stain->Hit(point, 1);
        const engine::Image marked = rig.Draw();
        const glm::ivec2 middle(bare.width / 2, bare.height / 2);
        EXPECT_GT(Distance(bare.At(middle.x, middle.y), marked.At(middle.x, middle.y)), 24)
            << "no stain shows on " << piece << " at height " << point.y;
        // Where a lobbed shot will land is danger, and it shows over the stains as well.
        auto landing =
            engine::Instantiate(*engine::Content::LoadTemplate("templates/effects/landing_marker"));
        landing->SetWorldPosition({point.x, 0, point.z - kLandingRingRadius});
        const engine::Image warned = rig.Draw();
        EXPECT_GT(Distance(marked.At(middle.x, middle.y), warned.At(middle.x, middle.y)), 24)
            << "no landing ring shows on " << piece << " at height " << point.y;
        test::PictureRig::Save(warned, std::string("ground_mark_") + piece);
    }
    std::cout << "ground mark pictures in " << testing::TempDir() << "\n";
}

}  // namespace
}  // namespace game
