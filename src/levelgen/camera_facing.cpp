/*
 * Registers CameraFacing with the engine as a plain component without described fields.
 */
#include "levelgen/camera_facing.h"

#include "engine/content/type_info.h"

namespace game {

ENGINE_REGISTER(CameraFacing, engine::Component);

}  // namespace game
