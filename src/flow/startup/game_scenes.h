#pragma once
#include <functional>

namespace engine {
class Application;
class Scene;
}  // namespace engine

namespace game {

/// What the program adds to the playing scenes beside their content (the app's scenery until the
/// level generator builds the stage).
struct SceneDressing {
    std::function<void(engine::Scene&)> gameplay;
    std::function<void(engine::Scene&)> homeBase;
    /// The loading screen over the loader scene and as the curtain between scenes; off under the
    /// interface's test screen, which stays in sight through the loads.
    bool loadingScreen = true;
};

/// The loading screen's template: the first picture of the start, and the curtain of the loads.
inline constexpr const char* LoadingScreenTemplate = "ui/frontend/loading_screen";

/// The gameplay scene's template.
inline constexpr const char* GameplaySceneTemplate = "templates/scenes/gameplay";

/// Registers the gameplay scene, the home base scene and the loader scene. The playing scenes are
/// the templates "templates/scenes/gameplay" and "templates/scenes/homebase".
void RegisterGameScenes(engine::Application& app, SceneDressing dressing = {});

/// The loader scene: the lifetime objects (`Lifecycle`, the `Clapperboard`), kept
/// across loads, and the `GameLoader`, whose start-up ends in the gameplay scene; with
/// `loadingScreen`, the loading screen shows all through it and is the curtain's picture.
void BuildLoaderScene(engine::Scene& scene, bool loadingScreen = true);

}  // namespace game
