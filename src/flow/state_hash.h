#pragma once
#include <cstdint>

namespace game {

/// A fingerprint of the game's state as the rules left it: the active scene's name, every actor
/// in it in scene order (its tag, team, health and maximum health, its ground position to the
/// centimetre and its height, whether it lives, burns, is frozen, acts or is in pain), the current
/// run (its stored form, less its id and its wall-clock playing time) and the wallet. The same
/// seed and the same input give the same number at the same moment, and a game that moves on
/// changes it; it is for tests and tools that check that a game replays.
std::uint64_t StateHash();

}  // namespace game
