#pragma once
#include "flow/manager/game_component.h"

namespace game {

class PlaySession;

/// The perk picker: offers the session's eligible perks after a level-up or a stage.
/// Its body is a later issue's; until then it offers nothing.
class PerkPicker : public GameComponent {
public:
    static void Describe(engine::TypeInfo<PerkPicker>& type);
    bool SingleInstance() const override { return true; }
    /// Offers perks; false when it shows nothing (it then counts as picked).
    virtual bool Show(PlaySession& session, bool nextStage);
    /// Set by the picker itself when a perk was taken or an empty offer declined.
    bool IsPicked() const { return picked; }

protected:
    bool picked = true;
};

}  // namespace game
