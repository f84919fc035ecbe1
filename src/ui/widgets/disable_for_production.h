#pragma once
#include "engine/scene/component.h"

namespace game {

/// Keeps a developer's tool away from ordinary players: the node switches itself off when it is
/// created, unless the account is in special mode and the node lets special mode show it.
class DisableForProduction : public engine::Component {
public:
    static void Describe(engine::TypeInfo<DisableForProduction>& type);

    /// Off: the node stays hidden even in special mode.
    bool AllowSpecialMode = true;

protected:
    void OnCreate() override;
};

}  // namespace game
