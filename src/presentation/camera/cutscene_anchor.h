#pragma once
#include "engine/scene/component.h"

namespace game {

/// Puts its node where the player character stands each time it is switched on, keeping its own
/// turn. A cut-scene below it is authored around the player: a stage's introduction sweeps over
/// the stage wherever the generator has put its start.
class CutsceneAnchor : public engine::Component {
public:
    static void Describe(engine::TypeInfo<CutsceneAnchor>& type);

protected:
    void OnEnable() override;
};

}  // namespace game
