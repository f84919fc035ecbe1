#pragma once
#include "flow/manager/game_component.h"
#include "flow/manager/game_speed.h"

namespace engine {
class Light;
}

namespace game {

/// Beside the stage's sun: the sun casts real shadows while "settings.gfx.shadows" is on (the
/// high graphics), and none on the low graphics, where the actors' blobs stand in for them and
/// the picture is drawn without its shadow pass.
class SunShadows : public GameComponent, public ISettingsListener {
public:
    static void Describe(engine::TypeInfo<SunShadows>& type);
    bool SingleInstance() const override { return true; }
    void ReloadSettings() override;

    engine::Ref<engine::Light> sun;

protected:
    void InternalAwake() override;
};

}  // namespace game
