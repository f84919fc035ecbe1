#pragma once
#include "core/fast_random.h"
#include "engine/scene/object.h"
#include "levelgen/level_tile.h"

#include <typeindex>
#include <vector>

namespace game {

class Actor;
class RoomGenerator;
class ScriptedGenerator;

/// What one pass of a script knows while it runs: the cursor and its saved places, the hub or
/// side room being laid, the last tile placed and the last enemies spawned. Every pass starts a
/// new one, seeded with the run's seed, so the four passes make the same choices.
class ScriptedGeneratorState {
public:
    explicit ScriptedGeneratorState(ScriptedGenerator& generator);

    /// Back to the middle of the map.
    void ResetToOrigin();
    void PushPosition() { Stack.push_back(Position); }
    /// Only while `CanPop`.
    void PopPosition();
    bool CanPop() const { return !Stack.empty(); }
    /// The map cell under the cursor, clamped into the map.
    LevelTile& CurrentTile() const;

    ScriptedGenerator& Generator() const { return *generator; }
    RoomGenerator& RGen() const { return *rgen; }

    ByteCoord Position;
    std::vector<ByteCoord> Stack;
    LevelTile* HubOrigin = nullptr;
    LevelTile* SideOrigin = nullptr;
    bool Zombies = true;
    std::vector<engine::Ref<Actor>> LastSpawn;
    LevelTile* LastPlacedTile = nullptr;
    /// Commands that may run once a pass and have run.
    std::vector<std::type_index> UniqueCommands;
    FastRandom Random;

private:
    ScriptedGenerator* generator;
    RoomGenerator* rgen;
};

}  // namespace game
