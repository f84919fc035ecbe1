#pragma once
#include "engine/scene/application.h"

namespace game {

/// While it lives, what a tile being laid brings (its traps, spawners, chests) waits to wake: each
/// of them files itself on the map cell it wakes on, so it must wake once the tile stands in its
/// place and its cell knows it, not at the room's middle where the copy is made.
class TileWakingHold {
public:
    TileWakingHold() { engine::Application::Current().HoldCreation(); }
    ~TileWakingHold() { engine::Application::Current().ReleaseCreation(); }
    TileWakingHold(const TileWakingHold&) = delete;
    TileWakingHold& operator=(const TileWakingHold&) = delete;
};

}  // namespace game
