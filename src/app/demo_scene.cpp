/*
 * Builds a small graveyard in code: BuildDemoScene sets the light, then places things directly or
 * through helpers that create nodes in the scene they are given. Two pure functions tie the layout
 * together: PathX gives the path's centre to the ground, the zombie and the scatter, and Hash
 * stands in for a random generator, so the helpers pass no state between them. After the build,
 * DemoWalk and DemoGraveBurst go on acting, driven by frame time in OnUpdate. Lengths are in
 * metres, with y up and z running north.
 */
#include "app/demo_scene.h"

#include "engine/camera/camera_brain.h"
#include "engine/camera/virtual_camera.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/graphics/model.h"
#include "engine/graphics/particles.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"

#include <glm/gtc/quaternion.hpp>

#include <array>
#include <cmath>
#include <numbers>

namespace app {
namespace {

using engine::Node;
using engine::Ref;

// Hex bytes over 255 give channels from 0 to 1: 0x4f is 79, so the moss has about 0.31 of red.
constexpr glm::vec4 kMoss{0x4f / 255.0f, 0x6b / 255.0f, 0x45 / 255.0f, 1};
constexpr glm::vec4 kPath{0x7d / 255.0f, 0x7a / 255.0f, 0x6e / 255.0f, 1};
constexpr glm::vec4 kLantern{0xff / 255.0f, 0xc8 / 255.0f, 0x57 / 255.0f, 1};

/// A fixed scatter, so that the tile looks the same every time.
float Hash(int x, int y, int salt) {
    // The unsigned casts let negative cells and overflowing products wrap by defined rules; in int
    // the overflow would be undefined. The salt draws unrelated values from one pair of
    // coordinates, as AddGraves does with 3, 4 and 5.
    std::uint32_t h = static_cast<std::uint32_t>(x) * 374761393u +
                      static_cast<std::uint32_t>(y) * 668265263u +
                      static_cast<std::uint32_t>(salt) * 2246822519u;
    h = (h ^ (h >> 13)) * 1274126177u;
    h ^= h >> 16;
    // A float holds 24 bits exactly, so the result runs from 0 to 1 with both ends possible.
    return static_cast<float>(h & 0xffffff) / static_cast<float>(0xffffff);
}

/// Where the path runs: a gentle S from the south gate to the crypt.
float PathX(float z) {
    // A full S takes 2 pi / 0.25, about 25 metres, and strays at most 0.8 to either side. Changing
    // it moves the strip, the walker and the cleared verge together, but the lanterns and
    // headstones have fixed places and would stay.
    return 0.8f * std::sin(z * 0.25f);
}

Ref<Node> Place(engine::Scene& scene, const char* name, glm::vec3 at, float yawDegrees = 0) {
    Ref<Node> node = scene.CreateNode(name);
    node->SetLocalPose(at, glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
    return node;
}

Ref<engine::Model> AddModel(const Ref<Node>& node, const char* path, const char* material = nullptr,
                            bool castShadows = true) {
    auto model = node->AddComponent<engine::Model>();
    model->model = path;
    if (material) model->material = engine::Materials::Get(material);
    model->castShadows = castShadows;  // read when the model is built
    model->Build();
    return model;
}

// The corners must go round the edge in order, since the triangles a b c and a c d share a
// diagonal. The normal is straight up, so this suits level surfaces only.
void AddQuad(engine::Mesh& mesh, glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 d, glm::vec4 color) {
    const std::uint32_t packed = engine::PackColor(color);
    // Taken before the corners are pushed, so that the indices point at this quad's own vertices:
    // the second quad in a mesh starts at 4 and adds 4, 5, 6, 4, 6, 7.
    const auto first = static_cast<std::uint32_t>(mesh.vertices.size());
    for (const glm::vec3& corner : {a, b, c, d})
        mesh.vertices.push_back({corner, {0, 1, 0}, packed});
    for (std::uint32_t index : {0u, 1u, 2u, 0u, 2u, 3u})
        mesh.indices.push_back(first + index);
}

/// The moss in cells of a metre, each a shade lighter or darker, and the path of trodden earth
/// a little above it. The path comes first, so that the moss beneath it is never shaded.
std::shared_ptr<engine::Mesh> GroundMesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    constexpr int kHalfWidth = 9, kSouth = -8, kNorth = 18;
    constexpr float kStep = 0.5f, kHalfPath = 0.8f;
    // Steps of 0.5 are exact in binary, so the 42 strips gather no rounding error and z * 2 is a
    // whole number that gives each strip its own shade. One strip's x1 is the next one's x0, so
    // their edges meet.
    for (float z = static_cast<float>(kSouth); z < 13.0f; z += kStep) {
        const float x0 = PathX(z), x1 = PathX(z + kStep);
        const float shade = 0.94f + 0.1f * Hash(static_cast<int>(z * 2), 7, 2);
        const glm::vec4 color = glm::vec4(glm::vec3(kPath) * shade, 1);
        // At the moss's own height the two surfaces would fight over the same pixels, hence the
        // 0.01.
        AddQuad(*mesh, {x0 - kHalfPath, 0.01f, z}, {x1 - kHalfPath, 0.01f, z + kStep},
                {x1 + kHalfPath, 0.01f, z + kStep}, {x0 + kHalfPath, 0.01f, z}, color);
    }
    for (int x = -kHalfWidth; x < kHalfWidth; ++x)
        for (int z = kSouth; z < kNorth; ++z) {
            const float shade = 0.95f + 0.08f * Hash(x, z, 1);
            const glm::vec4 color = glm::vec4(glm::vec3(kMoss) * shade, 1);
            const auto fx = static_cast<float>(x), fz = static_cast<float>(z);
            // Clockwise seen from above: the front faces up.
            AddQuad(*mesh, {fx, 0, fz}, {fx, 0, fz + 1}, {fx + 1, 0, fz + 1}, {fx + 1, 0, fz}, color);
        }
    mesh->Changed();
    return mesh;
}

/// Shuffles the zombie down the path and back, swinging its limbs, until the animation
/// system's own walk takes over.
class DemoWalk : public engine::Component {
public:
    Ref<engine::Model> model;
    float speed = 0.9f;
    // Must stay greater than south: twice their difference is the divisor of fmod in OnUpdate, and
    // equal values would make the position NaN.
    float north = 9.5f;
    float south = -3.0f;

protected:
    void OnUpdate() override {
        const float step = engine::Time::Delta();
        // Position and limbs both follow from the distance walked, so a higher speed quickens the
        // steps to match.
        travelled += step * speed;
        const float span = north - south;
        // Here lap runs from 0 to 25, south in the first half and back in the second. After 15
        // metres it is past 12.5, so z = -3 + 2.5 = -0.5. Both formulas give -3 at the turn, so
        // nothing jumps.
        const float lap = std::fmod(travelled, 2 * span);
        const bool goingSouth = lap < span;
        const float z = goingSouth ? north - lap : south + (lap - span);
        const float phase = travelled * 4.2f;
        Node& node = Owner();
        // The absolute sine peaks twice a cycle, so the body rises once for each leg and never
        // dips below the ground.
        const float bob = std::abs(std::sin(phase)) * 0.05f;
        // Down the path it faces the camera; back up it turns round.
        const float heading = (goingSouth ? 180.0f : 0.0f) + std::sin(phase * 0.5f) * 6.0f;
        node.SetLocalPose({PathX(z), bob, z}, glm::angleAxis(glm::radians(heading), glm::vec3(0, 1, 0)));
        // Without a model the owner still moves along the path; only the limbs are left out.
        if (!model) return;
        constexpr float kHalfTurn = std::numbers::pi_v<float>;
        // The legs run half a cycle apart, and each arm keeps time with the opposite leg.
        Swing("legLeft", {0, 0, 0}, phase, 24);
        Swing("legRight", {0, 0, 0}, phase + kHalfTurn, 24);
        Swing("armLeft", {-95, 0, 6}, phase + kHalfTurn, 10);
        Swing("armRight", {-95, 0, -6}, phase, 10);
        if (auto spine = model->Bone("spine"))
            spine->SetLocalRotation(glm::quat(glm::radians(glm::vec3(22, 0, std::sin(phase) * 5))));
    }

private:
    /// Turns a limb about its joint's x axis, to and fro around its rest angles.
    void Swing(const char* bone, glm::vec3 rest, float phase, float degrees) {
        // A bone that is not found is passed over. The rotation is set afresh from the rest
        // angles, not added to the last one, so the swing cannot drift.
        if (auto node = model->Bone(bone))
            node->SetLocalRotation(engine::EulerDegrees(rest + glm::vec3(std::sin(phase) * degrees, 0, 0)));
    }
    float travelled = 0;
};

/// Throws a puff of grave dirt and green sparks now and then.
class DemoGraveBurst : public engine::Component {
public:
    float every = 2.5f;

protected:
    void OnUpdate() override {
        waited += engine::Time::Delta();
        if (waited < every) return;
        // The surplus is dropped, so a long frame gives one burst, not several.
        waited = 0;
        // Searches the owner's subtree, so this component belongs on a node above the particle
        // systems, as the grave is above dirt and sparks.
        for (const auto& system : Owner().GetComponentsInChildren<engine::ParticleSystem>())
            system->Play();
    }

private:
    float waited = 0;
};

void AddCamera(engine::Scene& scene) {
    auto focus = Place(scene, "Camera Focus", {0, 0, 3.6f});
    auto rig = scene.CreateNode("Follow Camera");
    auto follow = rig->AddComponent<engine::VirtualCamera>();
    follow->follow = focus;
    follow->lookAt = focus;
    // Looking north and 55 degrees down, from far enough that a person is about a twelfth of
    // the picture's height.
    constexpr float kDistance = 24.0f, kPitch = 55.0f;
    // About 19.7 up and 13.8 back; with the focus at z = 3.6 the camera stands near z = -10.2.
    follow->followOffset = {0, kDistance * std::sin(glm::radians(kPitch)),
                            -kDistance * std::cos(glm::radians(kPitch))};
    follow->fieldOfView = 40;

    auto main = scene.CreateNode("Main Camera");
    main->tag = "MainCamera";
    // Starts the real camera at the virtual one's offset, facing the focus. kPitch must stay under
    // 90, because a view straight down is parallel to the up vector and fixes no heading.
    main->SetLocalPose(focus->WorldPosition() + follow->followOffset,
                       glm::quatLookAtLH(glm::normalize(-follow->followOffset), glm::vec3(0, 1, 0)));
    main->AddComponent<engine::Camera>();
    main->AddComponent<engine::CameraBrain>();
}

void AddGraves(engine::Scene& scene) {
    static constexpr std::array kStones{"models/headstone_round", "models/headstone_cross",
                                        "models/headstone_slab"};
    int count = 0;
    for (int row = 0; row < 4; ++row)
        for (int column = 0; column < 3; ++column) {
            // Subtracting 0.5 centres the hash, so a stone strays from its grid point by at most
            // 0.15 in x, 0.2 in z and 8 degrees in turn.
            const float x = -1.9f - static_cast<float>(column) * 1.25f + (Hash(row, column, 3) - 0.5f) * 0.3f;
            const float z = 0.2f + static_cast<float>(row) * 2.3f + (Hash(row, column, 4) - 0.5f) * 0.4f;
            // This grid point is near (-3.15, 2.5), and AddOpenGrave digs at (-3.2, 2.5), so the
            // two must move together. Skipping before count++ keeps the three shapes in turn.
            if (row == 1 && column == 1) continue;  // the open grave
            auto stone = Place(scene, "Headstone", {x, 0, z}, (Hash(row, column, 5) - 0.5f) * 16);
            AddModel(stone, kStones[static_cast<size_t>(count++ % 3)]);
        }
    for (int row = 0; row < 2; ++row) {
        const float z = -1.4f + static_cast<float>(row) * 2.4f;
        auto stone = Place(scene, "Headstone", {2.3f + static_cast<float>(row) * 0.4f, 0, z},
                           -8 + 14 * static_cast<float>(row));
        // Picks the cross, then the slab; a third row would index past the end of kStones.
        AddModel(stone, kStones[static_cast<size_t>(row + 1)]);
    }
}

void AddOpenGrave(engine::Scene& scene) {
    auto grave = Place(scene, "Open Grave", {-3.2f, 0, 2.5f}, 4);
    auto pit = grave->AddChild("pit");
    // GroundMesh leaves no hole here, so the pit is a dark, flat box lying on the moss, with a
    // paler box tilted beside it as the heap.
    auto mesh = std::make_shared<engine::Mesh>();
    engine::AddPrimitive(*mesh,
                         {engine::Shape::Box,
                          0,
                          {0, 0.02f, 0},
                          {0.9f, 0.04f, 1.7f},
                          {0, 0, 0},
                          {1, 1},
                          {0.17f, 0.12f, 0.1f, 1},
                          4},
                         glm::mat4(1));
    engine::AddPrimitive(*mesh,
                         {engine::Shape::Box,
                          0,
                          {0.75f, 0.1f, 0},
                          {0.5f, 0.2f, 1.6f},
                          {0, 0, 8},
                          {0.7f, 0.8f},
                          {0.36f, 0.27f, 0.2f, 1},
                          4},
                         glm::mat4(1));
    mesh->Changed();
    auto renderer = pit->AddComponent<engine::MeshRenderer>();
    renderer->mesh = mesh;
    auto headstone = grave->AddChild("stone");
    headstone->SetLocalPose({0, 0, 1.1f}, glm::angleAxis(glm::radians(-9.0f), glm::vec3(1, 0, 0)));
    AddModel(headstone, "models/headstone_round");

    auto dirt = grave->AddChild("dirt");
    dirt->SetLocalPosition({0, 0.1f, 0});
    auto soil = dirt->AddComponent<engine::ParticleSystem>();
    soil->settings.speed = 3.2f;
    soil->settings.spread = 30;
    soil->settings.radius = 0.3f;
    // Soil falls while the sparks below drift up: without drag, a grain thrown straight up at 3.2
    // is back at its starting height after 2 * 3.2 / 9, about 0.71 seconds, within its lifetime of
    // 0.9.
    soil->settings.gravity = {0, -9, 0};
    soil->settings.size = 0.16f;
    soil->settings.endScale = 0.6f;
    soil->settings.color = {0.42f, 0.31f, 0.22f, 1};
    soil->settings.endTint = {1, 1, 1, 0.6f};
    soil->settings.additive = false;
    soil->settings.lifetime = 0.9f;
    soil->burst = 26;
    auto sparks = dirt->AddChild("sparks")->AddComponent<engine::ParticleSystem>();
    sparks->settings.speed = 2.4f;
    sparks->settings.spread = 50;
    sparks->settings.radius = 0.35f;
    sparks->settings.gravity = {0, 0.6f, 0};
    sparks->settings.drag = 1.2f;
    sparks->settings.size = 0.2f;
    sparks->settings.endScale = 0.2f;
    sparks->settings.color = {0.55f, 1.0f, 0.45f, 1};
    sparks->settings.endTint = {0.6f, 1, 0.8f, 0};
    sparks->settings.lifetime = 1.4f;
    sparks->burst = 36;
    grave->AddComponent<DemoGraveBurst>();
    // Plays both at once, since DemoGraveBurst first waits out its full interval.
    soil->Play();
    sparks->Play();
}

void AddLantern(engine::Scene& scene, glm::vec3 at) {
    auto lantern = Place(scene, "Lantern", at);
    AddModel(lantern, "models/lantern");
    auto flame = lantern->AddChild("flame");
    flame->SetLocalPosition({0, 2.05f, 0});
    AddModel(flame, "models/lantern_flame", "materials/glow");
    // The light shares the flame's node, so moving the flame moves the light with it.
    auto light = flame->AddComponent<engine::Light>();
    light->kind = engine::LightKind::Point;
    light->color = kLantern;
    light->intensity = 1.3f;
    light->range = 5.5f;
}

void AddScatter(engine::Scene& scene) {
    for (int i = 0; i < 70; ++i) {
        const float x = -7.5f + 15.0f * Hash(i, 0, 9);
        const float z = -5.0f + 19.0f * Hash(i, 1, 9);
        // The path's half width of 0.8 plus 0.4 of verge. A dropped piece is not tried again, so
        // 70 is the upper limit.
        if (std::abs(x - PathX(z)) < 1.2f) continue;
        auto bit = Place(scene, "Scatter", {x, 0, z}, 360 * Hash(i, 2, 9));
        AddModel(bit, "models/scatter_graveyard", nullptr, false);
    }
}

void AddZombie(engine::Scene& scene) {
    // This pose holds until DemoWalk's first update, which starts the walk from its north end.
    auto zombie = Place(scene, "Zombie Walker", {PathX(6), 0, 6}, 180);
    auto model = AddModel(zombie, "models/zombie_walker", "materials/actor");
    model->SetOutline(true, 0.025f, {0.1f, 0.08f, 0.12f, 1});
    model->SetSilhouette(true, {0.62f, 1.0f, 0.5f, 0.5f});
    auto walk = zombie->AddComponent<DemoWalk>();
    walk->model = model;
}

}  // namespace

void BuildDemoScene(engine::Scene& scene) {
    LightTheGraveyard(scene, true);
    auto ground = scene.CreateNode("Ground");
    auto renderer = ground->AddComponent<engine::MeshRenderer>();
    renderer->mesh = GroundMesh();
    renderer->castShadows = false;  // it only receives them; casting would fill the whole map

    // None of these helpers reads what another has placed, so a clash between things shows only in
    // their coordinates.
    AddGraves(scene);
    AddOpenGrave(scene);
    auto crypt = Place(scene, "Crypt", {3.3f, 0, 8.6f}, -18);
    AddModel(crypt, "models/crypt");
    for (int i = 0; i < 5; ++i) {
        auto fence = Place(scene, "Iron Fence", {-6.0f, 0, -3.0f + 3.0f * static_cast<float>(i)}, 90);
        AddModel(fence, "models/iron_fence");
    }
    for (int i = 0; i < 2; ++i) {
        auto fence = Place(scene, "Iron Fence", {-4.5f + 3.0f * static_cast<float>(i), 0, 12.2f});
        AddModel(fence, "models/iron_fence");
    }
    auto tree = Place(scene, "Bare Tree", {-3.6f, 0, 10.6f}, 20);
    AddModel(tree, "models/bare_tree");
    AddLantern(scene, {1.5f, 0, 1.2f});
    AddLantern(scene, {-1.2f, 0, 7.4f});
    AddScatter(scene);
    AddZombie(scene);
    AddCamera(scene);
}

void LightTheGraveyard(engine::Scene& scene, bool fog) {
    // Reached without the scene, so these settings are shared and stay until something writes them
    // again.
    auto& environment = engine::SceneEnvironment();
    environment.skyLight = {0.56f, 0.64f, 0.82f, 1};
    environment.groundLight = {0.32f, 0.29f, 0.24f, 1};
    environment.ambientIntensity = 0.5f;
    environment.rimColor = {0.66f, 0.78f, 1.0f, 1};
    // Without fog, the sky colours, fog values and shadow distance keep whatever they held before.
    // The fog starts at 22, just short of the 24 between the camera and its focus.
    if (fog) {
        environment.skyTop = {0.11f, 0.14f, 0.22f, 1};
        environment.skyHorizon = {0.23f, 0.27f, 0.35f, 1};
        environment.fog = true;
        environment.fogColor = {0.17f, 0.21f, 0.27f, 1};
        environment.fogStart = 22;
        environment.fogEnd = 48;
        environment.sun.shadowDistance = 34;
    }

    // Each call adds another sun. Its slope of 1 down to about 0.8 along makes a thing 2 metres
    // tall throw a shadow of about 1.6 metres.
    auto sun = scene.CreateNode("Sun");
    // From behind the camera's left shoulder: shadows fall away up the screen, beside things.
    sun->SetLocalRotation(
        glm::quatLookAtLH(glm::normalize(glm::vec3(0.5f, -1.0f, 0.62f)), glm::vec3(0, 1, 0)));
    auto light = sun->AddComponent<engine::Light>();
    light->kind = engine::LightKind::Sun;
    light->color = {1.0f, 0.9f, 0.76f, 1};
    light->intensity = 0.8f;
    light->shadowStrength = 0.62f;
}

}  // namespace app
