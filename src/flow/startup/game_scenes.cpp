#include "flow/startup/game_scenes.h"

#include "engine/content/content.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/startup/clapperboard.h"
#include "flow/startup/game_constants.h"
#include "flow/startup/game_loader.h"
#include "flow/startup/lifecycle.h"
#include "frontend/front_end.h"

namespace game {

namespace {

void BuildFromTemplate(engine::Scene&, const char* path) {
    engine::Instantiate(*engine::Content::LoadTemplate(path));
}

}  // namespace

void RegisterGameScenes(engine::Application& app, SceneDressing dressing) {
    app.AddScene(GameConstants::GameplaySceneName, [dressing](engine::Scene& scene) {
        BuildFromTemplate(scene, GameplaySceneTemplate);
        if (dressing.gameplay) dressing.gameplay(scene);
    });
    app.AddScene(GameConstants::HomeBaseScene, [dressing](engine::Scene& scene) {
        BuildFromTemplate(scene, "templates/scenes/homebase");
        if (dressing.homeBase) dressing.homeBase(scene);
    });
    app.AddScene(GameConstants::LoaderSceneName,
                 [loadingScreen = dressing.loadingScreen](engine::Scene& scene) {
                     BuildLoaderScene(scene, loadingScreen);
                 });
}

void BuildLoaderScene(engine::Scene& scene, bool loadingScreen) {
    scene.CreateNode("Lifecycle")->AddComponent<Lifecycle>();
    // The loader's own loading screen stays while the start-up runs; the curtain, open in this
    // scene, shows the same picture from the moment it closes for the first stage.
    if (loadingScreen) engine::Instantiate(*engine::Content::LoadTemplate(LoadingScreenTemplate));
    auto curtain = scene.CreateNode("Clapperboard");
    engine::Ref<engine::Node> loaderUI;
    if (loadingScreen) {
        loaderUI = engine::Instantiate(*engine::Content::LoadTemplate(LoadingScreenTemplate), curtain);
        loaderUI->name = "LoaderUI";
    } else {
        loaderUI = curtain->AddChild("LoaderUI");
    }
    loaderUI->SetActive(false);
    auto clapperboard = curtain->AddComponent<Clapperboard>();
    clapperboard->LoaderUI = loaderUI;
    scene.CreateNode("GameLoader")->AddComponent<GameLoader>();
    // The consent question and the start-up's messages show on the scene's own dialog host.
    engine::Instantiate(*engine::Content::LoadTemplate(FrontEndInterface));
}

}  // namespace game
