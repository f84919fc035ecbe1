/*
 * Keeps the enabled lights in a registry next to the scene's environment, both in one state that
 * `AppStatic` hands out. Lights enter it when enabled and leave it when disabled or destroyed.
 */
#include "engine/graphics/light.h"

#include "engine/content/type_info.h"
#include "engine/scene/application.h"

namespace engine {
namespace {
struct LightState {
    Registry<Light> registry;
    Environment environment;
};
}  // namespace

void Light::Describe(TypeInfo<Light>& type) {
    type.Field("kind", &Light::kind);
    type.Field("color", &Light::color);
    type.Field("intensity", &Light::intensity);
    type.Field("range", &Light::range).NonZero();
    type.Field("shadows", &Light::shadows);
    type.Field("shadowStrength", &Light::shadowStrength);
}

void Light::OnEnable() {
    Lights().Add(*this);
}
void Light::OnDisable() {
    Lights().Remove(*this);
}
void Light::OnDestroy() {
    // A light that was disabled earlier is removed a second time here, so `Remove` must accept one
    // that is no longer registered.
    Lights().Remove(*this);
}

Registry<Light>& Lights() {
    return AppStatic<LightState>().registry;
}
Environment& SceneEnvironment() {
    return AppStatic<LightState>().environment;
}

ENGINE_REGISTER(Light, Component);

}  // namespace engine
