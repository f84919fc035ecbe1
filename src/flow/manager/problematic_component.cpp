/*
 * Runs each life-cycle step of its base class first and then, if that step's flag is set, throws
 * an engine::Error whose message names the step.
 */
#include "flow/manager/problematic_component.h"

#include "engine/base/errors.h"
#include "engine/content/content_use.h"
#include "engine/content/type_info.h"

namespace game {

void ProblematicComponent::Describe(engine::TypeInfo<ProblematicComponent>& type) {
    type.Field("ThrowOnAwake", &ProblematicComponent::ThrowOnAwake);
    type.Field("ThrowOnUpdate", &ProblematicComponent::ThrowOnUpdate);
    type.Field("ThrowOnDestroy", &ProblematicComponent::ThrowOnDestroy);
}

void ProblematicComponent::InternalAwake() {
    GameComponent::InternalAwake();
    if (ThrowOnAwake) throw engine::Error("[ProbComp] AWAKE ERROR!");
}

void ProblematicComponent::InternalUpdate() {
    GameComponent::InternalUpdate();
    // Nothing here clears the flag, so each further update throws again while it stays set.
    if (ThrowOnUpdate) throw engine::Error("[ProbComp] UPDATE ERROR!");
}

void ProblematicComponent::InternalDestroy() {
    GameComponent::InternalDestroy();
    if (ThrowOnDestroy) throw engine::Error("[ProbComp] DESTROY ERROR!");
}

ENGINE_REGISTER(ProblematicComponent, GameComponent);
ENGINE_MADE_IN_CODE(ProblematicComponent, "only tests add it, to fail on request");

}  // namespace game
