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
};

/// Registers the gameplay scene, the home base scene and the loader scene. The playing scenes are
/// the templates "templates/scenes/gameplay" and "templates/scenes/homebase".
void RegisterGameScenes(engine::Application& app, SceneDressing dressing = {});

/// The loader scene: the lifetime objects (`Lifecycle`, the `Clapperboard`), kept
/// across loads, and the `GameLoader`, whose start-up ends in the gameplay scene.
void BuildLoaderScene(engine::Scene& scene);

}  // namespace game
