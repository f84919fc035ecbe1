#pragma once

namespace engine {
class Scene;
}

namespace app {

/// A graveyard tile to look at until the game's own start-up exists: moss and a path,
/// headstones, a crypt, an iron fence, a bare tree and lanterns, with a zombie walking down the
/// path, the sun's shadows and a burst of sparks from a grave. Also the scene of the picture
/// tests and the render benchmark.
void BuildDemoScene(engine::Scene& scene);

/// The graveyard's evening: a cool sky, warm ground light and a low sun from behind the camera's
/// left shoulder, whose shadows fall away up the screen; with `fog`, the distance fades.
void LightTheGraveyard(engine::Scene& scene, bool fog);

}  // namespace app
