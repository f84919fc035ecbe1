#pragma once
#include "levelgen/generation_task.h"

namespace game {

/// The four passes of a stage's script, each a generation task in the band of the work it does.
/// The resource pass stands among the path generators, directly after the map pass; nothing in
/// it acts yet, so its place changes no stage.
template <typename Band, bool Map, bool Tiles, bool Spawning, bool Resources>
class ScriptExecutor : public Band {
public:
    void Perform(RoomGenerator& gen) override;
};

class MapScriptExecutor : public ScriptExecutor<IPathGenerator, true, false, false, false> {
public:
    int32_t Priority() const override { return 150; }
    std::string Name() const override { return "Map script executor"; }
};

class ResourceScriptExecutor : public ScriptExecutor<IPathGenerator, false, false, false, true> {
public:
    int32_t Priority() const override { return -10; }
    std::string Name() const override { return "Resource script executor"; }
};

class TileScriptExecutor : public ScriptExecutor<ITileFiller, false, true, false, false> {
public:
    int32_t Priority() const override { return 150; }
    std::string Name() const override { return "Tile script executor"; }
};

class SpawningScriptExecutor : public ScriptExecutor<IMonsterSpawner, false, false, true, false> {
public:
    int32_t Priority() const override { return 150; }
    std::string Name() const override { return "Spawning script executor"; }
};

}  // namespace game
