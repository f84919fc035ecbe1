#pragma once

namespace engine {
class Scene;
}

namespace app {

/// The interface's test screen: a dialog with a title, icons on rarity plates, a bar, a
/// scrolling list of rows and the four kinds of button. Every button and row answers by
/// counting its taps in the status line, so that a play script or a person can see it work.
void BuildDemoScreen(engine::Scene& scene);

}  // namespace app
