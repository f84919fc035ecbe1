#pragma once
#include "engine/scene/component.h"

namespace game {

/// Keeps a developer's tool away from ordinary players: the node switches itself off when it is
/// created, unless the account is in special mode.
class DisableForProduction : public engine::Component {
public:
    static void Describe(engine::TypeInfo<DisableForProduction>&) {}

protected:
    void OnCreate() override;
};

}  // namespace game
