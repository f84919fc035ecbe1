#include "levelgen/base_tile.h"

#include "engine/base/errors.h"
#include "engine/content/type_info.h"
#include "engine/scene/node.h"

namespace game {

void BaseTileDescriptor::Describe(engine::TypeInfo<BaseTileDescriptor>& type) {
    type.Field("groupTag", &BaseTileDescriptor::groupTag);
    type.Field("lockedState", &BaseTileDescriptor::lockedState);
    type.Field("level1State", &BaseTileDescriptor::level1State);
    type.Field("level2State", &BaseTileDescriptor::level2State);
    type.Field("level3State", &BaseTileDescriptor::level3State);
    type.Field("tileXPosition", &BaseTileDescriptor::tileXPosition);
    type.Field("tileYPosition", &BaseTileDescriptor::tileYPosition);
}

void BaseTileDescriptor::SetState(std::shared_ptr<HomeBaseTile> tile, bool animate) {
    homeTile = std::move(tile);
    if (!homeTile) return;
    // TODO(HomeBaseTileUpgrade): the animated change and the price label of subsystem 12.
    (void)animate;
    TileState = homeTile->State;
    const int state = static_cast<int>(TileState);
    const engine::Ref<engine::Node> states[] = {lockedState, level1State, level2State, level3State};
    for (int i = 0; i < 4; ++i)
        if (states[i]) states[i]->SetActive(i == std::max(state, 0));
}

void BaseTileGroup::AddTile(BaseTileDescriptor& tile) {
    if (tile.groupTag != tag) return;
    if (tile.TileState > GroupState) {
        GroupState = tile.TileState;
        for (const auto& member : tiles)
            if (member && member->HomeTile()) {
                member->HomeTile()->SetTileState(GroupState);
                member->SetState(member->HomeTile(), false);
            }
    }
    tiles.emplace_back(&tile);
}

BaseTileGroup& BaseTileGroupsManager::AddGroup(const std::string& tag) {
    auto [found, added] = tileGroups.emplace(tag, nullptr);
    if (!added) throw engine::Error("There is already a tile group '" + tag + "'");
    found->second = std::make_unique<BaseTileGroup>(tag);
    return *found->second;
}

BaseTileGroup& BaseTileGroupsManager::GetOrAdd(const std::string& tag) {
    auto found = tileGroups.find(tag);
    return found != tileGroups.end() ? *found->second : AddGroup(tag);
}

ENGINE_REGISTER(BaseTileDescriptor, ATileDescriptor);

}  // namespace game
