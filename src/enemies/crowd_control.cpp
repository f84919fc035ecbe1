#include "enemies/crowd_control.h"

#include "engine/content/type_info.h"

namespace game {

void CrowdControl::Describe(engine::TypeInfo<CrowdControl>&) {}

ENGINE_REGISTER(CrowdControl, GameComponent);

}  // namespace game
