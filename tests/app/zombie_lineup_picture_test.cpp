// Every kind of zombie side by side on a graveyard stage, drawn from the game's camera for looking
// at: each must be told from the rest at a glance by its outline and colours. The picture is
// written into the test's scratch folder.
#include "app/picture_rig.h"
#include "engine/content/content.h"
#include "engine/graphics/camera.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

#include "enemies/crowd_fixture.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>

namespace test {
namespace {

class ZombieLineup : public CrowdTest {};

TEST_F(ZombieLineup, EveryKindStandsSideBySide) {
    std::string error;
    auto picture = platform::Picture::Open(540, 960, true, error);
    ASSERT_TRUE(picture) << error;
    app->SetHasPicture(true);
    engine::Scene& scene = app->ActiveScene();
    LightTheGraveyard(scene, false);
    const glm::vec3 focus = CenterOf(*Path()[2]);
    auto camera = scene.CreateNode("Main Camera");
    camera->tag = "MainCamera";
    camera->AddComponent<engine::Camera>();
    Aim(*camera, GameCameraEye(focus, 24), focus);
    // Three to a row, four rows, the bosses in the last.
    const char* kinds[] = {"walker", "runner", "brute",   "spitter", "charger", "leaper",
                           "caller", "lobber", "bloater", "digger",  "boss",    "gravekeeper"};
    for (int i = 0; i < 12; ++i) {
        const glm::vec3 at = focus + glm::vec3((i % 3 - 1) * 2.4f, 0, (1.5f - i / 3) * 2.6f);
        app->HoldCreation();
        auto node = engine::Instantiate(
            *engine::Content::LoadTemplate(std::string("templates/actors/zombie_") + kinds[i]));
        node->SetWorldPosition(at);
        app->ReleaseCreation();
        ASSERT_TRUE(node->GetComponent<game::ZombieController>()) << kinds[i];
    }
    for (int frame = 0; frame < 20; ++frame)
        Step();
    picture->PumpEvents(*app);
    picture->Draw(*app);
    PictureRig::Save(picture->ReadFrame(), "zombie_lineup");
    std::cout << "the lineup in " << testing::TempDir() << "\n";
}

}  // namespace
}  // namespace test
