#pragma once
#include "flow/manager/game_component.h"

namespace game {

/// The crowd of a stage: it will keep the living enemies, tell the game manager when the
/// last one is gone (`NotifyStageCleared`) and steer the horde. Until the first-fight issue builds
/// it, it is a vital stand-in that holds no enemies.
class CrowdControl : public GameComponent {
public:
    static void Describe(engine::TypeInfo<CrowdControl>& type);
    bool SingleInstance() const override { return true; }
    /// True when no enemy is left in the stage.
    virtual bool CheckForCompletion() const { return true; }
};

}  // namespace game
