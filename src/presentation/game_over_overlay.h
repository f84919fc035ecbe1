#pragma once
#include "flow/manager/game_component.h"

namespace game {

/// The game-over overlay: the results of a run that ended by death or completion, with
/// revives for an advertisement or gems and the way back to the home base. Its body is a later
/// issue's; until then `Show` only records that it was asked.
class GameOverOverlay : public GameComponent {
public:
    static void Describe(engine::TypeInfo<GameOverOverlay>& type);
    bool SingleInstance() const override { return true; }
    virtual void Show();
    bool IsShown() const { return shown; }

protected:
    bool shown = false;
};

}  // namespace game
