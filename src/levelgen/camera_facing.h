#pragma once
#include "engine/scene/component.h"

namespace game {

/// Marks an object whose face is meant to be seen, such as the fortune wheel: when the stage
/// builder turns its tile, the object moves round with the tile but keeps the facing it was laid
/// with, toward the camera, instead of showing its edge.
class CameraFacing : public engine::Component {};

}  // namespace game
