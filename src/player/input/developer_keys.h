#pragma once
#include "engine/scene/component.h"

namespace game {

class PlayerController;

/// The developer's keys, on the player's character. With the stored switch "cheat.hotkeys" on and
/// the game at full speed, each key does one thing to the character or its run: F turns auto-fire
/// on or off, H regeneration, R reloads at once, L gives a level, T every level, Q 1000 to 2000
/// damage a hit, M 1000 dukats, X 20 damage to oneself (Poison with left Shift), P drops the next
/// powerup, C a chest, V a card, I the next belt item, N skips the stage and O heals 40 over time.
/// All but R mark the run as cheated. The character hands it its turn in the character's own
/// frame, before it aims and shoots, so that what a key changes counts in that frame already.
class DeveloperKeys : public engine::Component {
public:
    static void Describe(engine::TypeInfo<DeveloperKeys>&) {}

    /// Does what the keys pressed in this frame ask of the character.
    void Poll(PlayerController& player);
};

}  // namespace game
