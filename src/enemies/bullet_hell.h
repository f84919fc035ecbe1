#pragma once
#include "flow/manager/game_component.h"

namespace game {

/// The pool of enemy projectiles of a stage: it will fire, move and collide the
/// bullets of enemies and bosses. Until the first-fight issue builds it, it is a vital stand-in.
class BulletHell : public GameComponent {
public:
    static void Describe(engine::TypeInfo<BulletHell>& type);
    bool SingleInstance() const override { return true; }
};

}  // namespace game
