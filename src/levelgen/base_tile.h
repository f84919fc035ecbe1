#pragma once
#include "account/progress/home_base_progress.h"
#include "levelgen/tile_descriptor.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace game {

/// A tile of the home base. It shows one of its state objects (locked, and each upgrade level),
/// bound to the account's record of its place on the base grid; tiles of one group share a state.
class BaseTileDescriptor : public ATileDescriptor {
public:
    static void Describe(engine::TypeInfo<BaseTileDescriptor>& type);

    /// Binds the record and shows the state it holds; `animate` is for upgrades seen by the player.
    void SetState(std::shared_ptr<HomeBaseTile> homeTile, bool animate);
    const std::shared_ptr<HomeBaseTile>& HomeTile() const { return homeTile; }
    bool IsOpen() const { return TileState >= HomeBaseTile::TileState::LEVEL_1; }

    std::string groupTag;
    /// One object per state from locked up; the one matching the record is active.
    engine::Ref<engine::Node> lockedState, level1State, level2State, level3State;
    HomeBaseTile::TileState TileState = HomeBaseTile::TileState::UNDISCOVERED;
    int32_t tileXPosition = 0;
    int32_t tileYPosition = 0;

private:
    std::shared_ptr<HomeBaseTile> homeTile;
};

/// Home-base tiles that are bought and upgraded together: the group takes the highest state of
/// its members and raises the others to it.
class BaseTileGroup {
public:
    explicit BaseTileGroup(std::string tag) : tag(std::move(tag)) {}
    const std::string& Tag() const { return tag; }
    HomeBaseTile::TileState GroupState = HomeBaseTile::TileState::UNDISCOVERED;
    void AddTile(BaseTileDescriptor& tile);
    const std::vector<engine::Ref<BaseTileDescriptor>>& Tiles() const { return tiles; }

private:
    std::string tag;
    std::vector<engine::Ref<BaseTileDescriptor>> tiles;
};

/// The tile groups of one home-base stage, by tag.
class BaseTileGroupsManager {
public:
    /// A second group of the same tag is refused.
    BaseTileGroup& AddGroup(const std::string& tag);
    BaseTileGroup& GetOrAdd(const std::string& tag);

private:
    std::map<std::string, std::unique_ptr<BaseTileGroup>> tileGroups;
};

}  // namespace game
