#pragma once
#include "core/scene_util.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
template <typename T>
class TypeInfo;
}

namespace game {

class RoomGenerator;
class LevelTile;
class GenTileDescriptor;

/// One step of building a stage. Tasks run once each, highest adjusted priority first: the band a
/// task belongs to (the interfaces below) sets the hundreds of its place, `Priority` orders it
/// within the band, and tasks of equal standing run in the order they were created.
class IStageGenerationTask {
public:
    virtual ~IStageGenerationTask() = default;
    virtual int32_t Priority() const = 0;
    virtual std::string Name() const = 0;
    /// The generator waits one frame before a task that answers true.
    virtual bool RequiresFramePause() const { return false; }
    virtual void Perform(RoomGenerator& gen) = 0;
};

/// The bands, from first to last. A task derives from one of them, or from none and runs after
/// every banded task.
class IPathGenerator : public IStageGenerationTask {};
class IPathPostProcessor : public IStageGenerationTask {};
class ITileFiller : public IStageGenerationTask {};
class ITilePostprocessor : public IStageGenerationTask {};
class IMonsterSpawner : public IStageGenerationTask {};
class IResourceSpawner : public IStageGenerationTask {};
/// Loot spawners have no band of their own.
class ILootSpawner : public IStageGenerationTask {};

/// Which placed tiles a request wants: properties of the map cell and of the tile built there.
struct TileFilter {
    static void Describe(engine::TypeInfo<TileFilter>& type);

    std::string SpecificTag;
    std::vector<std::string> Traits;
    Ternary MainPath = Ternary::Optional;
    Ternary SideTile = Ternary::Optional;
    Ternary HubTile = Ternary::Optional;
    Ternary SafeTile = Ternary::No;
    bool LimitPathMin = false;
    int32_t PathMin = 0;
    bool LimitPathMax = false;
    int32_t PathMax = 0;
    bool ChestNeeded = false;
    /// Openings wished on each side; kept with the filter, but nothing tests them.
    Ternary NorthPassable = Ternary::Optional;
    Ternary SouthPassable = Ternary::Optional;
    Ternary EastPassable = Ternary::Optional;
    Ternary WestPassable = Ternary::Optional;
    /// A tile granted to this request is offered to no later one.
    bool NoOverlaps = true;
    /// The tile last built for the filter.
    LevelTile* GeneratedTile = nullptr;

    /// Whether a tile descriptor has what the filter asks of it.
    bool Fits(const GenTileDescriptor& tile, bool checkSpecificTag) const;
    /// Whether a map cell stands where the filter asks. A negative PathMax counts back from the end
    /// of the main path; the lower bound does so only for a cell whose own step is negative.
    bool Fits(const RoomGenerator& rgen, const LevelTile& tile) const;
};

using TileRequestCallback = std::function<void(RoomGenerator&, const std::vector<LevelTile*>&)>;

/// Tiles asked of the main tile filler before it runs; the callback hears which it granted.
struct TileRequest {
    /// None: the request is granted nothing.
    std::shared_ptr<TileFilter> Filter;
    int32_t Quantity = 1;
    TileRequestCallback Callback;
};

}  // namespace game
