#pragma once
#include "engine/camera/noise.h"
#include "engine/content/asset.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {

/// One kind of jolt: an explosion's thump, a hit on the player. Its raw signal is a noise
/// profile; the envelope rises over `attack`, holds for `sustain` and fades over `decay` seconds.
class ImpulseDefinition : public Asset {
public:
    static void Describe(TypeInfo<ImpulseDefinition>& type);

    std::shared_ptr<NoiseProfile> rawSignal;
    float amplitudeGain = 1;
    float frequencyGain = 1;
    float attack = 0.02f;
    float sustain = 0.1f;
    float decay = 0.4f;
    /// Impulses in game time stop while the game is paused; these go on.
    bool ignoreTimeScale = false;

    float Duration() const { return attack + sustain + decay; }
    /// The envelope at `time` seconds after the impulse: 0..1.
    float Envelope(float time) const;
};

/// Fires impulses that every camera brain feels.
class ImpulseSource : public Component {
public:
    static void Describe(TypeInfo<ImpulseSource>& type);

    std::shared_ptr<ImpulseDefinition> definition;

    /// Fires with the given strength; nothing without a definition that has a raw signal.
    void GenerateImpulse(float force = 1);
    /// Fires along `velocity`: the camera is pushed that way, and harder the longer it is.
    void GenerateImpulse(glm::vec3 velocity);
};

/// The impulses that are still shaking the cameras.
class Impulses {
public:
    struct Active {
        std::shared_ptr<ImpulseDefinition> definition;
        glm::vec3 velocity;
        double start;  ///< in game or unscaled seconds, as the definition says
    };
    static void Add(std::shared_ptr<ImpulseDefinition> definition, glm::vec3 velocity);
    /// The sum of every impulse now, in world space; forgets the ones that are over.
    static void Sample(glm::vec3& position, glm::quat& rotation);
    static std::size_t Count();
    /// How many impulses were fired since the application started, over or not.
    static std::size_t Fired();

private:
    std::vector<Active> active;
    std::size_t fired = 0;
};

}  // namespace engine
