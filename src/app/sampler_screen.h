#pragma once

namespace engine {
class Scene;
}

namespace app {

/// The interface sampler that the play-test tool can put over the game (`--sampler`): a frame
/// with icons on rarity plates, a bar, a scrolling list, the four kinds of button and the
/// interface's dialogs and house advertisement, shown on the dialog host of the scene below.
/// Every control answers in the status line, so that a play script or a person can see it work.
void BuildSamplerScreen(engine::Scene& scene);

}  // namespace app
