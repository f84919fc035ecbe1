#pragma once
#include "levelgen/generation_task.h"

namespace game {

/// Walks the main path from the map's centre, generally southward, and then turns it round so
/// that it runs from the entry to the exit at the centre.
class DefaultPathGenerator : public IPathGenerator {
public:
    int32_t Priority() const override { return 0; }
    std::string Name() const override { return "Main path generation"; }
    void Perform(RoomGenerator& gen) override;
};

/// The fixed layout of an end-boss stage: an entry, a 2 by 2 hub and the exit.
class EndBossHubGenerator : public IPathGenerator {
public:
    int32_t Priority() const override { return 0; }
    std::string Name() const override { return "End boss hub generator"; }
    void Perform(RoomGenerator& gen) override;
};

/// Widens pairs of path tiles into 2 by 2 hubs.
class BlockHubsPostprocessor : public IPathPostProcessor {
public:
    int32_t Priority() const override { return 200; }
    std::string Name() const override { return "Block hubs generator"; }
    void Perform(RoomGenerator& gen) override;
};

/// Hangs single side tiles off the main path.
class SideRoomsPostprocessor : public IPathPostProcessor {
public:
    int32_t Priority() const override { return 100; }
    std::string Name() const override { return "Side rooms generator"; }
    void Perform(RoomGenerator& gen) override;
};

class TileEnumerationPostprocessor : public IPathPostProcessor {
public:
    int32_t Priority() const override { return -1; }
    std::string Name() const override { return "Tile enumeration"; }
    void Perform(RoomGenerator& gen) override;
};

/// Marks the tiles that get an in-level shop.
class ShopTilePickerPostprocessor : public IPathPostProcessor {
public:
    int32_t Priority() const override { return -300; }
    std::string Name() const override { return "Shop tile picker"; }
    void Perform(RoomGenerator& gen) override;
};

/// Marks the tiles that get a vending machine, away from the two ends of the main path.
class VendingMachineTilePickerPostProcessor : public IPathPostProcessor {
public:
    int32_t Priority() const override { return -300; }
    std::string Name() const override { return "Vending machine tile picker"; }
    void Perform(RoomGenerator& gen) override;
};

/// Computes the walks between the tiles once they and their walls stand.
class ConnectivityPostprocessor : public ITilePostprocessor {
public:
    int32_t Priority() const override { return 430; }
    std::string Name() const override { return "Connectivity processor"; }
    void Perform(RoomGenerator& gen) override;
};

/// Always fails: for trying out what a failing task does to a stage.
class ProblematicRoomgenTask : public IStageGenerationTask {
public:
    int32_t Priority() const override { return 0; }
    std::string Name() const override { return "CrashyTask"; }
    bool RequiresFramePause() const override { return true; }
    void Perform(RoomGenerator& gen) override;
};

}  // namespace game
