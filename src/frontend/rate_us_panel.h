#pragma once
#include "flow/manager/game_component.h"

namespace game {

/// The rating prompt. `Show` resets `Answered`, stores the current UTC time as a
/// file-time number under "account.lastRatingQuestion", saves the stored settings and shows its
/// interface element; `Answered` becomes true when the player answers. Its panel is a later
/// issue's; until then it answers at once.
class RateUsPanel : public GameComponent {
public:
    static void Describe(engine::TypeInfo<RateUsPanel>& type);
    bool SingleInstance() const override { return true; }
    virtual void Show();
    bool Answered = false;
};

}  // namespace game
