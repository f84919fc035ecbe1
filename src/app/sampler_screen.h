#pragma once

namespace engine {
class Scene;
}

namespace app {

/// The interface sampler that the program shows until the game's own start-up exists: a frame
/// with icons on rarity plates, a bar, a scrolling list, the four kinds of button and the
/// interface's dialogs and house advertisement. Every control answers in the status line, so
/// that a play script or a person can see it work.
void BuildSamplerScreen(engine::Scene& scene);

}  // namespace app
