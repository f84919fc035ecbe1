#pragma once
#include <string>

namespace game {

class UserAccount;
class WorldDescriptor;

/// What the world screens ask of the account about one world on one difficulty.
namespace WorldRules {
/// Whether the world cannot be played on that difficulty yet.
bool IsLocked(const UserAccount& account, const WorldDescriptor& world, int difficulty);
/// The completed stages recorded for the world on that difficulty; -1 when none are recorded.
int RecordedStage(const UserAccount& account, const WorldDescriptor& world, int difficulty);
/// The world's name and description in the language in use.
std::string Name(const WorldDescriptor& world);
std::string Description(const WorldDescriptor& world);
/// The icon that pictures the world (its diorama).
std::string Picture(const WorldDescriptor& world);
/// The highest difficulty whose first progression world is open.
int LatestUnlockedDifficulty(const UserAccount& account);
}  // namespace WorldRules

}  // namespace game
