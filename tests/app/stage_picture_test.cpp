// Generated stages of every kit drawn offscreen, from above and from the game's camera, for
// looking at: DEADACRE_STAGE_PICTURES names the folder the pictures go to.
#include "core/core_hooks.h"
#include "core/data/worlds.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/image.h"
#include "engine/graphics/light.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "levelgen/camera_facing.h"
#include "levelgen/room_generator.h"
#include "levelgen/stage_fixture.h"
#include "platform/picture.h"

#include <fmt/format.h>
#include <gtest/gtest.h>
#include <glm/gtc/quaternion.hpp>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <utility>

namespace {

void Shoot(engine::Application& app, platform::Picture& picture, const std::filesystem::path& file) {
    for (int i = 0; i < 3; ++i) {
        picture.PumpEvents(app);
        app.Step(1.0 / 60);
        picture.Draw(app);
    }
    ASSERT_TRUE(picture.ReadFrame().SavePng(file.string()));
}

/// A stage of the kit built in the application's scene, lit by a sun, with the ground beyond it
/// and the hills of the showcase shots: null when it could not be built.
engine::Ref<game::RoomGenerator> BuildStage(engine::Application& app, const std::string& kit, int32_t seed) {
    app.SetHasPicture(true);
    game::InstallCoreHooks();
    engine::Scene& scene = app.ActiveScene();
    auto sun = scene.CreateNode("Sun")->AddComponent<engine::Light>();
    sun->kind = engine::LightKind::Sun;
    auto gen = scene.CreateNode("Room Generator")->AddComponent<game::RoomGenerator>();
    gen->sun = sun;
    auto exterior = scene.CreateNode("Exterior");
    exterior->SetActive(false);
    auto plane = exterior->AddComponent<engine::Model>();
    plane->model = "models/environment/exterior_plane";
    gen->exteriorPlane = plane;
    gen->hills = engine::Instantiate(*engine::Content::LoadTemplate("templates/presentation/hills"));
    game::StageInputs inputs;
    inputs.SessionSeed = seed;
    inputs.RootWorld = test::GraveyardWorld("templates/kits/" + kit);
    inputs.StageGraphOverrides = {{"stage_length", 8}, {"stage_width", 3}};
    if (!gen->Generate(inputs)) return {};
    // The ground light, as a playing scene bakes it once its stage stands.
    gen->BakeLighting();
    return gen;
}

/// The first node of the built stage that carries a component of the kind and passes the test.
engine::Ref<engine::Node> FirstNodeWith(const game::RoomGenerator& gen, const engine::TypeRecord& kind,
                                        const std::function<bool(const engine::Node&)>& wanted) {
    for (const auto& component : gen.RoomRoot->GetComponentsInChildren<engine::Component>())
        if (const auto* own = engine::Types::Of(*component);
            own && own->IsA(kind) && wanted(*component->GetNode()))
            return component->GetNode();
    return {};
}

void LookAt(engine::Node& camera, glm::vec3 focus, float distance);

/// A picture of the node as close as the game's camera follows the player.
void ShootAt(engine::Application& app, platform::Picture& picture, const engine::Node& node,
             const std::filesystem::path& file) {
    auto camera = app.ActiveScene().CreateNode("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
    LookAt(*camera, node.WorldPosition(), 12);
    Shoot(app, picture, file);
}

/// Looks at the point as the game's camera looks at the player: from behind and 55 degrees down.
void LookAt(engine::Node& camera, glm::vec3 focus, float distance) {
    constexpr float kPitch = 55.0f;
    const glm::vec3 offset(0, distance * std::sin(glm::radians(kPitch)),
                           -distance * std::cos(glm::radians(kPitch)));
    camera.SetLocalPose(focus + offset, glm::quatLookAtLH(glm::normalize(-offset), glm::vec3(0, 1, 0)));
}

TEST(StagePicture, DrawsGeneratedStagesFromAboveAndFromTheGameCamera) {
    const char* folder = std::getenv("DEADACRE_STAGE_PICTURES");
    if (!folder) GTEST_SKIP() << "set DEADACRE_STAGE_PICTURES to a folder to draw the stages";
    for (const char* kit :
         {"graveyard", "farmland", "outskirts", "desert", "camp", "rooftops", "golf", "warp"})
        for (const int32_t seed : {101, 20202, 777777}) {
            if (const char* only = std::getenv("DEADACRE_STAGE_KIT"); only && std::string(only) != kit)
                continue;
            std::string error;
            auto picture = platform::Picture::Open(540, 960, true, error);
            ASSERT_TRUE(picture) << error;
            engine::Application app;
            auto gen = BuildStage(app, kit, seed);
            ASSERT_TRUE(gen);
            engine::Scene& scene = app.ActiveScene();
            const std::string name = std::string(kit) + "_" + std::to_string(seed);

            auto camera = scene.CreateNode("Main Camera");
            camera->tag = "MainCamera";
            auto lens = camera->AddComponent<engine::Camera>();
            glm::vec3 low(1e9f), high(-1e9f);
            for (const auto* tile : gen->AllTiles) {
                low = glm::min(low, tile->Center);
                high = glm::max(high, tile->Center);
            }
            const glm::vec3 middle = (low + high) * 0.5f;
            const float span = std::max(high.x - low.x + 20, (high.z - low.z + 20) * 540.0f / 960.0f);
            lens->farClip = 400;
            const float height =
                span / 2 / std::tan(glm::radians(lens->fieldOfView / 2)) * 960.0f / 540.0f * 0.6f;
            camera->SetLocalPose(middle + glm::vec3(0, height, -0.01f),
                                 glm::quatLookAtLH(glm::vec3(0, -1, 0.001f), glm::vec3(0, 0, 1)));
            // From high above the fog would hide everything.
            const bool fog = engine::SceneEnvironment().fog;
            engine::SceneEnvironment().fog = false;
            Shoot(app, *picture, std::filesystem::path(folder) / ("stage_" + name + "_above.png"));
            engine::SceneEnvironment().fog = fog;

            // From behind the player at the start, looking north and 55 degrees down.
            LookAt(*camera, gen->StartTile->Center + glm::vec3(0, 0, 3), 24);
            Shoot(app, *picture, std::filesystem::path(folder) / ("stage_" + name + "_start.png"));
            LookAt(*camera, gen->EndTile->Center + glm::vec3(0, 0, -3), 24);
            Shoot(app, *picture, std::filesystem::path(folder) / ("stage_" + name + "_exit.png"));

            // A showcase shot: from low behind the start, looking north over the level to the
            // hills and the sky.
            gen->EnableBeautyMode();
            lens->farClip = game::RoomGenerator::BeautyFarClip;
            camera->SetLocalPose(
                gen->StartTile->Center + glm::vec3(0, 4, -8),
                glm::quatLookAtLH(glm::normalize(glm::vec3(0, -0.12f, 1)), glm::vec3(0, 1, 0)));
            Shoot(app, *picture, std::filesystem::path(folder) / ("stage_" + name + "_beauty.png"));
            gen->DisableBeautyMode();
        }
}

// Each trap drawn where its kit lays it in a stage, as close as the game's camera follows the
// player, at both picture sizes: DEADACRE_TRAP_PICTURES names the folder.
TEST(StagePicture, DrawsEachTrapInAStageOfItsKit) {
    const char* folder = std::getenv("DEADACRE_TRAP_PICTURES");
    if (!folder) GTEST_SKIP() << "set DEADACRE_TRAP_PICTURES to a folder to draw the traps";
    struct Trap {
        const char* kit;
        const char* kind;
    };
    for (const Trap& trap :
         {Trap{"camp", "BuzzsawController"}, Trap{"rooftops", "BuzzsawController"},
          Trap{"rooftops", "ElectrocutionHazard"}, Trap{"desert", "ElectrocutionHazard"},
          Trap{"desert", "Landmine"}, Trap{"graveyard", "SpikeStripController"},
          Trap{"graveyard", "GroundTrap"}, Trap{"camp", "PressurePlateController"},
          Trap{"rooftops", "GroundHazardController"}, Trap{"rooftops", "SpikeStripController"},
          Trap{"desert", "ShootableProp"}, Trap{"graveyard", "ShootableProp"}, Trap{"golf", "GroundTrap"},
          Trap{"outskirts", "GroundTrap"}})
        for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
            SCOPED_TRACE(std::string(trap.kit) + " " + trap.kind);
            std::string error;
            auto picture = platform::Picture::Open(width, height, true, error);
            ASSERT_TRUE(picture) << error;
            const engine::TypeRecord* kind = engine::Types::Find(trap.kind);
            ASSERT_TRUE(kind);
            // The first stage of a few seeds that lays one.
            bool shot = false;
            for (int32_t seed = 1; seed < 40 && !shot; ++seed) {
                engine::Application app;
                auto gen = BuildStage(app, trap.kit, seed);
                ASSERT_TRUE(gen);
                auto found = FirstNodeWith(*gen, *kind, [](const engine::Node&) { return true; });
                if (!found) continue;
                ShootAt(app, *picture, *found,
                        std::filesystem::path(folder) /
                            fmt::format("trap_{}_{}_{}x{}.png", trap.kit, trap.kind, width, height));
                shot = true;
            }
            EXPECT_TRUE(shot) << "no stage of the kit lays one";
        }
}

// Each booth (the fortune wheel, the shops, the vending machine) and each medical cabinet and
// weapon crate on a tile that the stage builder turned, as close as the game's camera follows the
// player, at both picture sizes: it shows the face it was laid with. DEADACRE_TRAP_PICTURES names
// the folder.
TEST(StagePicture, DrawsEachBoothOnATurnedTile) {
    const char* folder = std::getenv("DEADACRE_TRAP_PICTURES");
    if (!folder) GTEST_SKIP() << "set DEADACRE_TRAP_PICTURES to a folder to draw the booths";
    struct Booth {
        const char* kit;
        const char* kind;
    };
    for (const Booth& booth : {Booth{"graveyard", "WorldDialogService"}, Booth{"graveyard", "PerkShop"},
                               Booth{"graveyard", "PowerupShop"}, Booth{"camp", "PerkOrHealShop"},
                               Booth{"graveyard", "VendingMachineShop"}, Booth{"graveyard", "InjectionShop"},
                               Booth{"graveyard", "ExchangeShop"}, Booth{"graveyard", "HealingTerminal"},
                               Booth{"graveyard", "WeaponChest"}})
        for (const auto& [width, height] : {std::pair{540, 960}, std::pair{1080, 1920}}) {
            SCOPED_TRACE(booth.kind);
            const engine::TypeRecord* kind = engine::Types::Find(booth.kind);
            ASSERT_TRUE(kind);
            std::string error;
            auto picture = platform::Picture::Open(width, height, true, error);
            ASSERT_TRUE(picture) << error;
            bool shot = false;
            for (int32_t seed = 1; seed < 80 && !shot; ++seed) {
                engine::Application app;
                auto gen = BuildStage(app, booth.kit, seed);
                ASSERT_TRUE(gen);
                // Only one of exactly this kind whose tile was turned.
                auto found = FirstNodeWith(*gen, *kind, [&](const engine::Node& node) {
                    bool exact = false;
                    for (const auto& component : node.GetComponents<engine::Component>())
                        exact = exact || engine::Types::Of(*component) == kind;
                    const auto marked = node.GetComponentInParent<game::CameraFacing>();
                    const auto* content = marked ? marked->Owner().Parent().Get() : nullptr;
                    return exact && content && (content->WorldRotation() * glm::vec3(0, 0, 1)).z < 0.99f;
                });
                if (!found) continue;
                ShootAt(app, *picture, *found,
                        std::filesystem::path(folder) /
                            fmt::format("booth_turned_{}_{}x{}.png", booth.kind, width, height));
                shot = true;
            }
            EXPECT_TRUE(shot) << "no stage turned the tile of one";
        }
}

}  // namespace
