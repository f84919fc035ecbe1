/*
 * Tests candidates against a TileFilter: one overload of Fits looks at a tile's descriptor, the
 * other at its cell on the map. Both leave with false at the first wish not met. SafeTile starts
 * as Ternary::No while the other ternaries start as Optional, so an untouched filter still has a
 * say about safe tiles.
 */
#include "levelgen/generation_task.h"

#include "engine/content/type_info.h"
#include "levelgen/room_generator.h"
#include "levelgen/tile_descriptor.h"

#include <algorithm>

namespace game {

void TileFilter::Describe(engine::TypeInfo<TileFilter>& type) {
    type.Field("SpecificTag", &TileFilter::SpecificTag);
    type.Field("Traits", &TileFilter::Traits);
    type.Field("MainPath", &TileFilter::MainPath);
    type.Field("SideTile", &TileFilter::SideTile);
    type.Field("HubTile", &TileFilter::HubTile);
    type.Field("SafeTile", &TileFilter::SafeTile);
    type.Field("LimitPathMin", &TileFilter::LimitPathMin);
    type.Field("PathMin", &TileFilter::PathMin);
    type.Field("LimitPathMax", &TileFilter::LimitPathMax);
    type.Field("PathMax", &TileFilter::PathMax);
    type.Field("ChestNeeded", &TileFilter::ChestNeeded);
    type.Field("NorthPassable", &TileFilter::NorthPassable);
    type.Field("SouthPassable", &TileFilter::SouthPassable);
    type.Field("EastPassable", &TileFilter::EastPassable);
    type.Field("WestPassable", &TileFilter::WestPassable);
    type.Field("NoOverlaps", &TileFilter::NoOverlaps);
}

bool TileFilter::Fits(const GenTileDescriptor& tile, bool checkSpecificTag) const {
    // The tag counts only if the caller asks for it and the filter names one.
    if (checkSpecificTag && !SpecificTag.empty() && SpecificTag != tile.UniqueTag()) return false;
    // The tile must have every listed trait; an empty list asks for nothing, and further traits on
    // the tile do no harm.
    for (const auto& trait : Traits)
        if (std::find(tile.traits.begin(), tile.traits.end(), trait) == tile.traits.end()) return false;
    if (ChestNeeded && tile.chests.empty()) return false;
    return TernaryUtils::Check(SafeTile, tile.safeTile);
}

bool TileFilter::Fits(const RoomGenerator& rgen, const LevelTile& tile) const {
    if (!TernaryUtils::Check(MainPath, tile.Type == TileType::Main) ||
        !TernaryUtils::Check(SideTile, tile.Type == TileType::Side) ||
        !TernaryUtils::Check(HubTile, tile.HubRoot != nullptr))
        return false;
    // The lower bound looks at the sign of the tile's own step, the upper at that of the bound.
    if (LimitPathMin && tile.PathStepID < (tile.PathStepID >= 0 ? PathMin : rgen.PathLength() + PathMin))
        return false;
    // The bound itself is allowed. With a path length of 10 and PathMax -2 the limit is 8: step 8
    // passes and step 9 fails.
    if (LimitPathMax && tile.PathStepID > (PathMax >= 0 ? PathMax : rgen.PathLength() + PathMax))
        return false;
    return true;
}
}  // namespace game
