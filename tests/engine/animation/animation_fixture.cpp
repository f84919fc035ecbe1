/*
 * Registers the event log component and binds its Hit and Step methods to events of those names.
 */
#include "animation_fixture.h"

#include "engine/content/type_info.h"

namespace anim_test {

void AnimEventLog::Describe(TypeInfo<AnimEventLog>& type) {
    type.Handler("Hit", &AnimEventLog::Hit);
    type.Handler("Step", &AnimEventLog::Step);
}

}  // namespace anim_test

using anim_test::AnimEventLog;
ENGINE_REGISTER(AnimEventLog, engine::Component);
