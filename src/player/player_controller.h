#pragma once
#include "flow/manager/game_component.h"

#include <string>

namespace game {

/// The player's character: it will be an `Actor` that moves with the joystick, shoots
/// its weapons, uses its abilities and perks and carries the run's health between stages. Until
/// the first-fight issue builds it, it is a vital stand-in that is always alive and stands still.
class PlayerController : public GameComponent {
public:
    static void Describe(engine::TypeInfo<PlayerController>& type);
    bool SingleInstance() const override { return true; }

    /// The character's unique tag (the character index's entry).
    std::string uniqueTag;
    /// The default weapon's tag of the character.
    std::string DefaultWeapon;
    int health = 100;
    int maxHealth = 100;
    bool invulnerable = false;
    virtual bool IsAlive() const { return health > 0; }
};

}  // namespace game
