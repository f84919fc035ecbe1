#pragma once
#include "flow/level/hazards/ground_hazard.h"

namespace engine {
class AudioSource;
class Model;
}  // namespace engine

namespace game {

/// A saw blade turning in a slot of the floor: it cuts whoever steps on it as a pool of harm does,
/// hums while it turns free, and grinds and fouls its blade while it cuts, cleaning again slowly
/// once nobody is on it.
class BuzzsawController : public GroundHazardController {
public:
    static void Describe(engine::TypeInfo<BuzzsawController>& type);

    float Dirtiness() const { return dirtiness; }

    engine::Ref<engine::Model> sawRenderer;
    engine::Ref<engine::AudioSource> idleAudio;
    engine::Ref<engine::AudioSource> cuttingAudio;

protected:
    void InternalUpdate() override;

private:
    float dirtiness = 0;
};

}  // namespace game
