#pragma once
#include "levelgen/generation_task.h"

namespace game {

class KitDescriptor;

/// Doorways between tiles that the path joins.
class TileDoorwaysPostprocessor : public ITilePostprocessor {
public:
    int32_t Priority() const override { return 455; }
    std::string Name() const override { return "Doorways postprocessor"; }
    void Perform(RoomGenerator& gen) override;
};

/// Inner walls between neighbours that the path does not join, outer walls toward the void.
class TileWallsPostprocessor : public ITilePostprocessor {
public:
    int32_t Priority() const override { return 450; }
    std::string Name() const override { return "Wall postprocessor"; }
    void Perform(RoomGenerator& gen) override;
};

/// The home base walls its open tiles off from the void and from locked tiles.
class BaseTileWallsPostprocessor : public ITilePostprocessor {
public:
    int32_t Priority() const override { return 450; }
    std::string Name() const override { return "Wall postprocessor"; }
    void Perform(RoomGenerator& gen) override;
};

/// Towers where walls meet or turn.
class TileTowersPostprocessor : public ITilePostprocessor {
public:
    int32_t Priority() const override { return 440; }
    std::string Name() const override { return "Tile towers postprocessor"; }
    void Perform(RoomGenerator& gen) override;
};

/// Shows the walls, towers and doorways that the wall grid chose.
class TileComponentSwitcher : public ITilePostprocessor {
public:
    int32_t Priority() const override { return -500; }
    std::string Name() const override { return "Tile component switcher"; }
    void Perform(RoomGenerator& gen) override;
};

/// Measures every tile's free spawn spots once its walls stand.
class CollisionMatricesCalculation : public ITilePostprocessor {
public:
    int32_t Priority() const override { return -900; }
    std::string Name() const override { return "Collision matrices calculation"; }
    bool RequiresFramePause() const override { return true; }
    void Perform(RoomGenerator& gen) override;
};

/// Fits a kit's barrier set into a tile, for the rooms that rail traps close.
class RailTrapConstructor : public ITilePostprocessor {
public:
    int32_t Priority() const override { return 0; }
    std::string Name() const override { return "Rail trap construction"; }
    void Perform(RoomGenerator&) override {}

    static void InjectRailTrapInto(LevelTile& tile, const KitDescriptor& kit);
};

}  // namespace game
