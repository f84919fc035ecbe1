/*
 * Registers the pooled component with empty hooks as an engine component.
 */
#include "core/object_pool.h"

#include "engine/content/type_info.h"

namespace game {

ENGINE_REGISTER(PoolableComponent, engine::Component);

}  // namespace game
