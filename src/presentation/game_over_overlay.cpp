#include "presentation/game_over_overlay.h"

#include "engine/content/type_info.h"

namespace game {

void GameOverOverlay::Describe(engine::TypeInfo<GameOverOverlay>&) {}

void GameOverOverlay::Show() {
    shown = true;
}

ENGINE_REGISTER(GameOverOverlay, GameComponent);

}  // namespace game
