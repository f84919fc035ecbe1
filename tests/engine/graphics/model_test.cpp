// Models are read from content, built into one mesh per bone, and placed as bone nodes.
#include "engine/graphics/model.h"
#include "engine/base/errors.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "support/log_guard.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

using namespace engine;
using Json = nlohmann::ordered_json;

// The path is only a label for error messages; no file is read. Malformed JSON would throw from
// Json::parse, before the model reader sees it.
std::shared_ptr<ModelAsset> Parse(const char* text) {
    return ModelAsset::FromJson(Json::parse(text), "models/test.json");
}

TEST(Models, PartsMergeIntoOneMeshPerBoneInTheBonesOwnSpace) {
    auto model = Parse(R"({
        "bones": [{"name": "hips", "at": [0, 1, 0]}, {"name": "armLeft", "parent": "hips", "at": [-0.3, 0.5, 0], "mirror": true},
                  {"name": "empty"}],
        "parts": [{"shape": "box", "bone": "hips", "size": [0.4, 0.2, 0.2]},
                  {"shape": "box", "bone": "hips", "at": [0, 0.3, 0], "size": [0.2, 0.2, 0.2]},
                  {"shape": "cylinder", "bone": "armLeft", "at": [0, -0.2, 0], "size": [0.1, 0.4, 0.1], "sides": 6, "mirror": true}]
    })");
    // Three bones are written, and the mirrored armLeft adds a fourth, armRight.
    ASSERT_EQ(model->bones.size(), 4u);
    const int right = model->FindBone("armRight");
    // Stops the test before a negative index is cast to size_t, where it would become a huge one.
    ASSERT_GE(right, 0);
    // Mirroring flips x alone, from -0.3 to 0.3, and the new bone keeps the same parent.
    EXPECT_EQ(model->bones[static_cast<size_t>(right)].position, glm::vec3(0.3f, 0.5f, 0));
    EXPECT_EQ(model->bones[static_cast<size_t>(right)].parent, model->FindBone("hips"));
    // Two boxes on the hips share a mesh; each arm has its own; the empty bone draws nothing.
    EXPECT_EQ(model->meshes[0]->TriangleCount(), 24);
    // Six sides of two triangles each make 12, and each six-cornered cap takes four triangles, so
    // 20 in all.
    EXPECT_EQ(model->meshes[static_cast<size_t>(model->FindBone("armLeft"))]->TriangleCount(), 6 * 2 + 4 * 2);
    EXPECT_TRUE(model->meshes[static_cast<size_t>(right)]);
    // The meshes run parallel to the bones, so a bone without parts still has its place, holding
    // null. Code that walks the list must check for that.
    EXPECT_FALSE(model->meshes[static_cast<size_t>(model->FindBone("empty"))]);
    // Parts stay in their bone's space: the arm's cylinder hangs below its joint, not at the hips.
    EXPECT_NEAR(model->meshes[1]->bounds.Center().y, -0.2f, 1e-5f);
    // In the rest pose the whole model reaches from the hips' box up to the arms.
    const Bounds rest = model->RestBounds();
    // The cylinder's radius is half its size of 0.1. Its six-sided outline turns flat sides, not
    // corners, towards x, so it reaches 0.05 * cos(30) = 0.043 past the joint at 0.3, about 0.343
    // in all. The hips' box ends at 0.2 and does not count.
    const float armReach = 0.3f + 0.05f * std::cos(glm::radians(30.0f));
    EXPECT_NEAR(rest.min.x, -armReach, 1e-4f);
    EXPECT_NEAR(rest.max.x, armReach, 1e-4f);
}

TEST(Models, FacesTurnOutwardAndCornersAreShared) {
    for (const char* shape : {"box", "wedge", "cylinder", "cone", "sphere"}) {
        // Doubled braces are fmt's way of writing single ones. The formatted string is a
        // temporary, but it lives until Parse has returned. The part names no bone, and its mesh
        // is found at index 0.
        auto model =
            Parse(fmt::format(R"({{"parts": [{{"shape": "{}", "size": [1, 1, 1], "taper": 0.7}}]}})", shape)
                      .c_str());
        const Mesh& mesh = *model->meshes[0];
        ASSERT_GT(mesh.TriangleCount(), 0) << shape;
        // Faces are drawn by their winding; the shapes are convex, so each turns away from the middle.
        for (size_t i = 0; i < mesh.indices.size(); i += 3) {
            const glm::vec3 a = mesh.vertices[mesh.indices[i]].position;
            const glm::vec3 b = mesh.vertices[mesh.indices[i + 1]].position;
            const glm::vec3 c = mesh.vertices[mesh.indices[i + 2]].position;
            // The cross product points to the side from which a, b, c run counterclockwise, so
            // swapping two indices of a triangle turns it around.
            const glm::vec3 face = glm::cross(b - a, c - a);
            // Measures from the middle of the bounds to the middle of the triangle. The comparison
            // is strict, so a triangle without area, whose cross product is zero, fails as well.
            EXPECT_GT(glm::dot(face, (a + b + c) / 3.0f - mesh.bounds.Center()), 0)
                << shape << " face " << i / 3;
        }
        // Corners of one colour are shared, and their normals lean outward for outlines.
        EXPECT_LT(mesh.vertices.size(), mesh.indices.size() / 2) << shape;
        for (const Vertex& corner : mesh.vertices)
            EXPECT_GT(glm::dot(corner.normal, corner.position - mesh.bounds.Center()), 0) << shape;
    }
    // Each corner of the box serves three faces, so it carries one blended normal instead of three
    // flat ones.
    EXPECT_EQ(Parse(R"({"parts": [{"shape": "box"}]})")->meshes[0]->vertices.size(), 8u);
}

TEST(Models, FaultsNameTheFileAndThePlace) {
    // Each text holds one fault, and `where` is the path the error must give. Unknown keys are
    // refused, both in a part and at the top. A repeated bone name is blamed on the second bone,
    // and a bad colour value on the part as a whole, not on its key.
    const struct {
        const char* text;
        const char* where;
    } cases[] = {
        {R"({"parts": [{"shape": "blob"}]})", "/parts/0/shape"},
        {R"({"parts": [{"shape": "box", "bone": "tail"}]})", "/parts/0/bone"},
        {R"({"parts": [{"shape": "box", "colour": "#fff"}]})", "/parts/0/colour"},
        {R"({"parts": [{"shape": "box", "color": "#12345"}]})", "/parts/0"},
        {R"({"parts": []})", "/parts"},
        {R"({"bones": [{"name": "a"}, {"name": "a"}], "parts": [{"shape": "box"}]})", "/bones/1/name"},
        {R"({"bones": [{"name": "spine", "mirror": true}], "parts": [{"shape": "box"}]})", "/bones/0/mirror"},
        {R"({"parts": [{"shape": "box"}], "scale": 2})", "/scale"},
    };
    for (const auto& [text, where] : cases) {
        try {
            Parse(text);
            // Reached only when Parse did not throw. It does not end the test, so the remaining
            // cases still run; an exception of another type would leave the loop and fail the test
            // at once.
            ADD_FAILURE() << "accepted " << text;
        } catch (const ContentError& error) {
            EXPECT_EQ(error.file, "models/test.json") << text;
            EXPECT_EQ(error.path, where) << text;
        }
    }
}

TEST(Models, ShippedModelsKeepToTheirBudgets) {
    Application app;
    // Budgets are upper limits in triangles for the whole model, all bones together.
    const struct {
        const char* path;
        int budget;
    } cases[] = {{"models/zombie_walker", 400},
                 {"models/headstone_round", 150},
                 {"models/headstone_cross", 150},
                 {"models/headstone_slab", 150},
                 {"models/crypt", 600},
                 {"models/iron_fence", 300},
                 {"models/bare_tree", 500},
                 {"models/lantern", 200},
                 {"models/lantern_flame", 50},
                 {"models/scatter_graveyard", 60},
                 // Characters: about 400 triangles each.
                 {"models/actors/player_martin", 440},
                 {"models/actors/zombie_runner", 440},
                 {"models/actors/zombie_brute", 440},
                 {"models/actors/zombie_spitter", 440},
                 {"models/actors/zombie_boss", 440},
                 {"models/actors/zombie_bellringer", 440},
                 {"models/actors/zombie_prospector", 440},
                 {"models/actors/zombie_lumberjack", 440},
                 {"models/actors/zombie_lineman", 440},
                 {"models/actors/zombie_club_pro", 440},
                 // Held weapons, loot and the chest.
                 {"models/weapons/pistol", 120},
                 {"models/weapons/magnum", 150},
                 {"models/weapons/smg", 120},
                 {"models/weapons/shotgun", 150},
                 {"models/weapons/rifle", 150},
                 {"models/weapons/machine_gun", 200},
                 {"models/weapons/tesla_gun", 250},
                 {"models/weapons/bat", 150},
                 {"models/weapons/grenade", 150},
                 {"models/pickups/dukat", 100},
                 {"models/pickups/gem", 60},
                 {"models/pickups/ammo_box", 200},
                 {"models/pickups/health_pack", 80},
                 {"models/pickups/powerup_crate", 130},
                 {"models/pickups/frag_grenade", 200},
                 {"models/pickups/chest", 150}};
    for (const auto& [path, budget] : cases) {
        const auto model = Models::Get(path);
        EXPECT_LE(model->TriangleCount(), budget) << path;
        // An empty model would fit any budget, so it is ruled out separately.
        EXPECT_GT(model->TriangleCount(), 0) << path;
    }
    // People stand about 1.8 high on the ground, with their heads a third of that.
    for (const char* person : {"models/zombie_walker", "models/actors/player_martin"}) {
        const auto model = Models::Get(person);
        const Bounds rest = model->RestBounds();
        // Accepts heights from 1.6 to 2.0.
        EXPECT_NEAR(rest.max.y - rest.min.y, 1.8f, 0.2f) << person;
        EXPECT_NEAR(rest.min.y, 0, 0.03f) << person;
        const int head = model->FindBone("head");
        ASSERT_GE(head, 0) << person;
        const Bounds skull = model->meshes[static_cast<size_t>(head)]->bounds;
        // Only heights are compared, so it does not matter that the skull is measured in the head
        // bone's space and the body in the model's. Parts on other bones do not count towards the
        // head. For a body of 1.8 the head may be about 0.49 to 0.71 high.
        EXPECT_NEAR((skull.max.y - skull.min.y) / (rest.max.y - rest.min.y), 1.0f / 3, 0.06f) << person;
    }
    // The second request must give back the same asset as the first, not an equal copy.
    EXPECT_EQ(Models::Get("models/crypt"), Models::Get("models/crypt"));
    EXPECT_THROW(Models::Get("models/no_such_model"), ContentError);
}

TEST(Models, TheComponentMakesBoneNodesThatAnimationMoves) {
    Application app;
    auto node = app.ActiveScene().CreateNode("walker");
    auto model = node->AddComponent<Model>();
    model->model = "models/zombie_walker";
    model->scale = 1.5f;
    // Comes after the path and the scale are set, since the nodes are made from them here.
    model->Build();
    auto arm = model->Bone("armRight");
    ASSERT_TRUE(arm);
    // The nodes are nested as the bones are, so turning the spine carries the arm along.
    EXPECT_EQ(arm->Parent(), model->Bone("spine"));
    // The scale sits on the root node alone and reaches the bones through it.
    EXPECT_EQ(model->Root()->LocalScale(), glm::vec3(1.5f));
    auto renderer = arm->GetComponent<MeshRenderer>();
    ASSERT_TRUE(renderer);
    const glm::vec3 before = renderer->WorldBounds().Center();
    // A quarter turn about x takes a point below the joint, (0, -1, 0), to (0, 0, -1). The bounds
    // move only if the renderer follows its bone's node.
    arm->SetLocalRotation(glm::angleAxis(glm::radians(90.0f), glm::vec3(1, 0, 0)));
    EXPECT_GT(glm::distance(renderer->WorldBounds().Center(), before), 0.2f);
    // An unknown bone gives an empty reference, not an error, so callers have to check it.
    EXPECT_FALSE(model->Bone("tail"));
    // Tied to the shipped walker: giving another of its bones something to draw changes this
    // number.
    EXPECT_EQ(model->Renderers().size(), 13u);
}

}  // namespace
