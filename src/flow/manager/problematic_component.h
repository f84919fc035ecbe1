#pragma once
#include "flow/manager/game_component.h"

namespace game {

/// A component that fails on request, to show that the manager logs a failing component and goes
/// on with the others: each flag makes its step throw after the ordinary step has run.
class ProblematicComponent : public GameComponent {
public:
    static void Describe(engine::TypeInfo<ProblematicComponent>& type);
    bool SingleInstance() const override { return true; }

    bool ThrowOnAwake = false;
    bool ThrowOnUpdate = false;
    bool ThrowOnDestroy = false;

protected:
    void InternalAwake() override;
    void InternalUpdate() override;
    void InternalDestroy() override;
};

}  // namespace game
