/*
 * Answers the world screens' questions from the account's progress and the world's own data,
 * keeping no state of its own. Difficulties passed to IsLocked and RecordedStage are first brought
 * into range, so callers may hand in any integer.
 */
#include "frontend/world_choice/world_rules.h"

#include "account/progress/world_progress.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "flow/session/difficulty_scaling.h"

#include <algorithm>

namespace game {

namespace {

// Out-of-range levels go to the nearest end: -1 becomes 0, and LevelCount becomes LevelCount - 1.
int Clamped(int difficulty) {
    return std::clamp(difficulty, 0, DifficultyScaling::LevelCount - 1);
}

}  // namespace

bool WorldRules::IsLocked(const UserAccount& account, const WorldDescriptor& world, int difficulty) {
    return account.IsWorldLocked(Clamped(difficulty), world);
}

int WorldRules::RecordedStage(const UserAccount& account, const WorldDescriptor& world, int difficulty) {
    const auto index = static_cast<std::size_t>(Clamped(difficulty));
    // The progress list may be shorter than the number of difficulties or hold empty entries; both
    // count as nothing recorded.
    if (index >= account.WorldProgress.size() || !account.WorldProgress[index]) return -1;
    return account.WorldProgress[index]->GetProgress(world.Tag);
}

std::string WorldRules::Name(const WorldDescriptor& world) {
    // The texts' cache is filled on first use; the world's own fields stay as they are.
    return const_cast<WorldDescriptor&>(world).Loc().Name();
}

std::string WorldRules::Description(const WorldDescriptor& world) {
    return const_cast<WorldDescriptor&>(world).Loc().Description();
}

std::string WorldRules::Picture(const WorldDescriptor& world) {
    constexpr std::string_view prefix = "icons/";
    // Only a leading prefix is cut: "icons/forest" gives "forest", while "forest" is returned
    // unchanged.
    return world.Diorama.starts_with(prefix) ? world.Diorama.substr(prefix.size()) : world.Diorama;
}

int WorldRules::LatestUnlockedDifficulty(const UserAccount& account) {
    auto& worlds = DataManager::Instance().ProgressionWorlds();
    if (worlds.Count() == 0) return 0;
    int latest = 0;
    // The loop does not stop at a locked level: with 0 and 2 open and 1 locked, the result is 2.
    // If none is open it stays 0, the same as for an empty world list.
    for (int level = 0; level < DifficultyScaling::LevelCount; ++level)
        if (!IsLocked(account, *worlds[0], level)) latest = level;
    return latest;
}

}  // namespace game
