/*
 * Keeps one application-wide list of running impulses and turns it into a single camera offset. A
 * source passes its definition and a velocity to the list, which stores them with a start time.
 * Each sampling first drops the impulses whose duration has passed, then sums the rest, each being
 * its noise signal scaled by velocity, gain and envelope.
 */
#include "engine/camera/impulse.h"

#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/time.h"

#include <algorithm>

namespace engine {
namespace {
// An impulse's start and its later age must come from the same clock, so the flag has to stay as
// it is while impulses of this definition run.
double Clock(const ImpulseDefinition& definition) {
    return definition.ignoreTimeScale ? Time::UnscaledNow() : Time::Now();
}
}  // namespace

void ImpulseDefinition::Describe(TypeInfo<ImpulseDefinition>& type) {
    type.Field("rawSignal", &ImpulseDefinition::rawSignal);
    type.Field("amplitudeGain", &ImpulseDefinition::amplitudeGain);
    type.Field("frequencyGain", &ImpulseDefinition::frequencyGain);
    type.Field("attack", &ImpulseDefinition::attack);
    type.Field("sustain", &ImpulseDefinition::sustain);
    type.Field("decay", &ImpulseDefinition::decay);
    type.Field("ignoreTimeScale", &ImpulseDefinition::ignoreTimeScale);
}

// With the default times, 0.01 s gives 0.5 (half of the attack), 0.1 s gives 1, and 0.32 s is
// halfway through the decay: `left` is 0.5 and the result 0.25. From 0.52 s on it is 0.
float ImpulseDefinition::Envelope(float time) const {
    if (time < 0 || time >= Duration()) return 0;
    if (time < attack) return attack > 0 ? time / attack : 1;
    if (time < attack + sustain) return 1;
    if (decay <= 0) return 0;
    // Eased, so that the end of a shake does not stop with a jerk.
    const float left = 1 - (time - attack - sustain) / decay;
    return left * left;
}

void ImpulseSource::Describe(TypeInfo<ImpulseSource>& type) {
    type.Field("definition", &ImpulseSource::definition);
}

void ImpulseSource::GenerateImpulse(float force) {
    GenerateImpulse(glm::vec3(0, -force, 0));
}

void ImpulseSource::GenerateImpulse(glm::vec3 velocity) {
    if (!definition || !definition->rawSignal) return;
    Impulses::Add(definition, velocity);
}

void Impulses::Add(std::shared_ptr<ImpulseDefinition> definition, glm::vec3 velocity) {
    if (!definition || !definition->rawSignal) return;
    // Read before the definition is moved into the list, which leaves the pointer empty.
    const double start = Clock(*definition);
    auto& impulses = AppStatic<Impulses>();
    impulses.active.push_back({std::move(definition), velocity, start});
    ++impulses.fired;
}

void Impulses::Sample(glm::vec3& position, glm::quat& rotation) {
    position = glm::vec3(0);
    rotation = glm::quat(1, 0, 0, 0);
    auto& active = AppStatic<Impulses>().active;
    std::erase_if(active, [](const Active& impulse) {
        return Clock(*impulse.definition) - impulse.start >= impulse.definition->Duration();
    });
    for (const Active& impulse : active) {
        const ImpulseDefinition& definition = *impulse.definition;
        const auto time = static_cast<float>(Clock(definition) - impulse.start);
        const float strength =
            glm::length(impulse.velocity) * definition.amplitudeGain * definition.Envelope(time);
        // Also keeps a zero velocity away from the division by its length below.
        if (strength <= 0) continue;
        glm::vec3 wobble;
        glm::quat turn;
        definition.rawSignal->Sample(time * definition.frequencyGain, strength, wobble, turn);
        // The signal shakes about the impulse's own direction, and pushes along it.
        const glm::vec3 along = impulse.velocity / glm::length(impulse.velocity);
        // At strength 2 and a y amplitude of 0.15 the push along the velocity is 2 * 0.15 * 0.5 =
        // 0.15.
        position += wobble + along * (strength * definition.rawSignal->positionAmplitude.y * 0.5f);
        rotation = turn * rotation;
    }
}

// Finished impulses are counted until the next `Sample` removes them.
std::size_t Impulses::Count() {
    return AppStatic<Impulses>().active.size();
}

std::size_t Impulses::Fired() {
    return AppStatic<Impulses>().fired;
}

ENGINE_REGISTER(ImpulseDefinition, Asset);
ENGINE_REGISTER(ImpulseSource, Component);

}  // namespace engine
