#include "flow/level/hazards/buzzsaw.h"

#include "engine/audio/audio_source.h"
#include "engine/content/type_info.h"
#include "engine/graphics/material.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/scene/time.h"

#include <algorithm>

namespace game {
namespace {

/// Below this volume a loop is switched off rather than played unheard.
constexpr float kSilent = 0.1f;

void Mix(engine::AudioSource* audio, float volume) {
    if (!audio) return;
    audio->volume = volume;
    audio->SetEnabled(volume > kSilent);
}

}  // namespace

void BuzzsawController::Describe(engine::TypeInfo<BuzzsawController>& type) {
    type.Field("sawRenderer", &BuzzsawController::sawRenderer);
    type.Field("idleAudio", &BuzzsawController::idleAudio);
    type.Field("cuttingAudio", &BuzzsawController::cuttingAudio);
}

void BuzzsawController::InternalUpdate() {
    GroundHazardController::InternalUpdate();
    const float dt = engine::Time::Delta();
    // The blade fouls fast while it cuts and comes clean ten times slower.
    dirtiness = std::clamp(dirtiness + dt * (EmissionCountdown() > 0 ? 5.0f : -0.5f), 0.0f, 1.0f);
    if (sawRenderer) sawRenderer->MaterialInstance().SetFloat("_AuxOpacity", dirtiness);
    const float cutting = std::clamp((dirtiness - 0.5f) * 2, 0.0f, 1.0f);
    Mix(idleAudio.Get(), 1 - cutting);
    Mix(cuttingAudio.Get(), cutting);
}

ENGINE_REGISTER(BuzzsawController, GroundHazardController);

}  // namespace game
