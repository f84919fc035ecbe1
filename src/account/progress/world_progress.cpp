#include "account/progress/world_progress.h"

#include "core/json_read.h"
#include "engine/base/errors.h"

namespace game {

WorldProgress::WorldProgress() {
    CreateData();
}

WorldProgress::WorldProgress(std::vector<std::pair<std::string, int>> saved)
    : progressionMap(std::move(saved)) {
    CreateData();
}

int* WorldProgress::Saved(const std::string& tag) {
    for (auto& [key, value] : progressionMap)
        if (key == tag) return &value;
    return nullptr;
}

void WorldProgress::CreateData() {
    for (const auto& world : AccountGameData::Current().worlds) {
        int* saved = Saved(world.tag);
        if (!saved) {
            progressionMap.emplace_back(world.tag, 0);
            saved = &progressionMap.back().second;
        }
        worlds.push_back({world.tag, &world, *saved, world.StageCount(0)});
    }
}

void WorldProgress::RefreshTotals(int onboardingVariant) {
    for (auto& data : worlds)
        if (!data.World->warp) data.TotalStages = data.World->StageCount(onboardingVariant);
}

int WorldProgress::GetProgress(const std::string& worldTag) const {
    for (const auto& [key, value] : progressionMap)
        if (key == worldTag) return value;
    return -1;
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
    int& saved = *Saved(worldTag);
    if (saved < lastStage || force)
        saved = lastStage;
    else if (saved > data.World->StageCount(0) && !data.World->warp)
        saved = data.World->StageCount(0);
    if (updateHistory && data.Completed() && OnUnlock) OnUnlock(IsFullyCompleted() && !IsLastDifficulty);
}

bool WorldProgress::IsFullyCompleted() const {
    auto required = AccountGameData::Current().RequiredProgressionWorlds();
    return !required.empty() && IsWorldCompleted(required.back()->tag);
}

bool WorldProgress::IsWorldLocked(const AccountWorld& world) const {
    if (world.warp) return !IsFullyCompleted();
    if (!world.required || !world.progression) return Difficulty != 0 && !IsPreviousDifficultyCompleted();
    auto required = AccountGameData::Current().RequiredProgressionWorlds();
    for (std::size_t i = 1; i < required.size(); ++i)
        if (required[i]->tag == world.tag) return !IsWorldCompleted(required[i - 1]->tag);
    return !IsPreviousDifficultyCompleted();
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
        saved.emplace_back(tag, ReadInt32(stages));
    return WorldProgress(std::move(saved));
}

}  // namespace game
