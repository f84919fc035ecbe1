/*
 * Keeps, for one difficulty, two parallel records of world progress: the tag-to-stages map that is
 * saved, and a list of known worlds with their completed and total stages. Both constructors end
 * in CreateData, which fills the list from the world index and adds missing tags to the map. After
 * that, UpdateWorldProgress changes both records together, the lock queries read the list, and
 * ToJson writes the map.
 */
#include "account/progress/world_progress.h"

#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "core/json_read.h"
#include "engine/base/errors.h"

#include <algorithm>
#include <span>

namespace game {

WorldProgress::WorldProgress() {
    CreateData();
}

// The size is taken after the move because progressionMap is declared before storedCount in the
// class, and members are initialized in declaration order.
WorldProgress::WorldProgress(std::vector<std::pair<std::string, int>> saved)
    : progressionMap(std::move(saved)), storedCount(progressionMap.size()) {
    CreateData();
}

int* WorldProgress::Saved(const std::string& tag) {
    for (auto& [key, value] : progressionMap)
        if (key == tag) return &value;
    return nullptr;
}

std::vector<std::shared_ptr<WorldDescriptor>> WorldProgress::KnownWorlds() {
    auto& index = DataManager::Instance().Worlds();
    const auto& progression = index.ProgressionWorlds();
    std::vector<std::shared_ptr<WorldDescriptor>> known;
    // Progression worlds go in first, in their own order. The second loop skips their tags, so a
    // world found in both lists appears once.
    for (const auto& world : progression)
        if (world) known.push_back(world);
    for (const auto& world : index.AllWorlds())
        if (world && !progression.Find(world->Tag)) known.push_back(world);
    return known;
}

int WorldProgress::StageCountOf(const WorldDescriptor& world, int onboardingVariant) {
    if (world.Warp) return 2;
    // An empty list must be caught here: the clamp below would get an upper bound of -1. With
    // three entries, variant 5 becomes 2 and variant -1 becomes 0.
    if (world.BaseStageCount.empty()) return 0;
    return world.StageCountFor(
        std::clamp(onboardingVariant, 0, static_cast<int>(world.BaseStageCount.size()) - 1));
}

bool WorldProgress::IsProgressionWorld(const WorldDescriptor& world) {
    return DataManager::Instance().Worlds().ProgressionWorlds().Find(world.Tag) != nullptr;
}

bool WorldProgress::IsRequiredWorld(const WorldDescriptor& world) {
    return DataManager::Instance().Worlds().RequiredProgressionWorlds().Find(world.Tag) != nullptr;
}

void WorldProgress::CreateData() {
    for (const auto& world : KnownWorlds()) {
        int* saved = Saved(world->Tag);
        if (!saved) {
            progressionMap.emplace_back(world->Tag, 0);
            // emplace_back may move the vector's storage, so the pointer is taken after it and
            // used before the next world is added.
            saved = &progressionMap.back().second;
        }
        worlds.push_back({world->Tag, world, *saved, StageCountOf(*world, 0)});
    }
}

void WorldProgress::RefreshTotals(int onboardingVariant) {
    for (auto& data : worlds)
        if (!data.World->Warp) data.TotalStages = StageCountOf(*data.World, onboardingVariant);
}

// A known world that the save lacked gives 0, not -1, because CreateData added it. WasStored tells
// the two cases apart.
int WorldProgress::GetProgress(const std::string& worldTag) const {
    for (const auto& [key, value] : progressionMap)
        if (key == worldTag) return value;
    return -1;
}

bool WorldProgress::WasStored(const std::string& worldTag) const {
    // CreateData only appends, so the entries that were read remain the first storedCount ones.
    const auto stored = std::span(progressionMap).first(storedCount);
    return std::ranges::any_of(stored, [&](const auto& entry) { return entry.first == worldTag; });
}

const WorldProgress::WorldData& WorldProgress::DataOf(const std::string& worldTag) const {
    for (const auto& data : worlds)
        if (data.WorldTag == worldTag) return data;
    throw engine::KeyError("The world '" + worldTag + "' is not in the world index");
}

void WorldProgress::UpdateWorldProgress(const std::string& worldTag, int lastStage, bool updateHistory,
                                        bool force) {
    auto& data = const_cast<WorldData&>(DataOf(worldTag));
    data.CompletedStages = std::max(data.CompletedStages, lastStage);
    // The pointer cannot be null here: DataOf has thrown for an unknown tag, and CreateData gave
    // each listed world a map entry.
    int& saved = *Saved(worldTag);
    // Without force the saved value rises to lastStage, or is cut to the variant 0 count when it
    // lies above it. With a count of 10, a saved 12 and lastStage 10 give 10.
    if (saved < lastStage || force)
        saved = lastStage;
    else if (saved > StageCountOf(*data.World, 0) && !data.World->Warp)
        saved = StageCountOf(*data.World, 0);
    if (updateHistory && data.Completed() && OnUnlock) OnUnlock(IsFullyCompleted() && !IsLastDifficulty);
}

bool WorldProgress::IsFullyCompleted() const {
    const auto& required = DataManager::Instance().Worlds().RequiredProgressionWorlds();
    // Only the last required world is tested, as each one unlocks through the one before it. An
    // empty list counts as not completed.
    return required.Count() > 0 && IsWorldCompleted(required[required.Count() - 1]->Tag);
}

bool WorldProgress::IsWorldLocked(const WorldDescriptor& world) const {
    if (world.Warp) return !IsFullyCompleted();
    if (!IsRequiredWorld(world) || !IsProgressionWorld(world))
        return Difficulty != 0 && !IsPreviousDifficultyCompleted();
    const auto& required = DataManager::Instance().Worlds().RequiredProgressionWorlds();
    for (int32_t i = 1; i < required.Count(); ++i)
        if (required[i]->Tag == world.Tag) return !IsWorldCompleted(required[i - 1]->Tag);
    // Only the first required world gets here. It has no predecessor on this difficulty, so it
    // waits for the previous difficulty instead.
    return !IsPreviousDifficultyCompleted();
}

std::shared_ptr<WorldDescriptor> WorldProgress::LatestUnlockedWorld() const {
    const auto& worlds = DataManager::Instance().Worlds().ProgressionWorlds();
    for (int32_t w = worlds.Count() - 1; w >= 0; --w)
        if (!IsWorldLocked(*worlds[w])) return worlds[w];
    return nullptr;
}

Json WorldProgress::ToJson() const {
    Json json = Json::object();
    for (const auto& [tag, stages] : progressionMap)
        json[tag] = stages;
    return json;
}

WorldProgress WorldProgress::FromJson(const Json& json) {
    if (json.is_null()) return WorldProgress();
    if (!json.is_object()) throw engine::FormatError("A world progress record must be a JSON object");
    std::vector<std::pair<std::string, int>> saved;
    for (const auto& [tag, stages] : json.items())
        saved.emplace_back(tag, ReadField(tag, ReadInt32, stages));
    return WorldProgress(std::move(saved));
}

}  // namespace game
