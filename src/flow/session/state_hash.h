#pragma once
#include <cstdint>

namespace game {

/// A fingerprint of the game's state as the rules left it: the current run (world, seed, stage,
/// level, experience, kills and the stage's money) and every live actor of the active scene (its
/// tag, team, health and ground position to the centimetre), in scene order. The same seed and the
/// same input give the same number; it is for tests and tools that check that a game replays.
std::uint64_t StateHash();

}  // namespace game
