/*
 * Simulates short-lived sparks and hands them to the frame's draw list as squares or soft spots.
 * On each update the component copies its settings into the simulation, which emits what the rate
 * owes, then moves, ages and drops sparks; collecting a frame tests their bounds against the view
 * and draws them. Bursts, single emissions and the steady rate share one emitting routine, so the
 * particle cap holds for them all. Sparks live in world space, so the node's place and up
 * direction matter only at the moment of emission.
 */
#include "engine/graphics/particles.h"

#include "engine/content/type_info.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

/// The shortest turn that takes +y to `axis` (a unit vector).
glm::quat TurnFromUp(glm::vec3 axis) {
    const glm::vec3 up{0, 1, 0};
    const float cosine = glm::dot(up, axis);
    // Near either pole the cross product shrinks to nothing and normalizing it would give NaN, so
    // both ends are answered directly. The tests also keep a cosine rounded past 1 away from acos.
    if (cosine > 0.99999f) return {1, 0, 0, 0};
    if (cosine < -0.99999f) return glm::angleAxis(std::numbers::pi_v<float>, glm::vec3(1, 0, 0));
    return glm::angleAxis(std::acos(cosine), glm::normalize(glm::cross(up, axis)));
}

}  // namespace

void ParticleSettings::Describe(TypeInfo<ParticleSettings>& type) {
    type.Field("lifetime", &ParticleSettings::lifetime);
    type.Field("lifetimeJitter", &ParticleSettings::lifetimeJitter);
    type.Field("speed", &ParticleSettings::speed);
    type.Field("speedJitter", &ParticleSettings::speedJitter);
    type.Field("spread", &ParticleSettings::spread);
    type.Field("radius", &ParticleSettings::radius);
    type.Field("gravity", &ParticleSettings::gravity);
    type.Field("drag", &ParticleSettings::drag);
    type.Field("size", &ParticleSettings::size);
    type.Field("endScale", &ParticleSettings::endScale);
    type.Field("color", &ParticleSettings::color);
    type.Field("endTint", &ParticleSettings::endTint);
    type.Field("additive", &ParticleSettings::additive);
    type.Field("shape", &ParticleSettings::shape);
    type.Field("facing", &ParticleSettings::facing);
    type.Field("rate", &ParticleSettings::rate);
    type.Field("maxParticles", &ParticleSettings::maxParticles);
}

// A xorshift generator. Its state must never be zero, or it would stay zero for good, which is why
// the constructor swaps a zero seed for 1. The top 24 bits fit a float exactly, so the result runs
// from 0 up to 16777215/16777216 and never reaches 1.
float ParticleSimulation::Uniform() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return static_cast<float>(state >> 8) / static_cast<float>(1 << 24);
}

int ParticleSimulation::Emit(int count, glm::vec3 origin, glm::vec3 direction, const EmitParams& params) {
    // A direction too short to normalize falls back to straight up.
    const glm::vec3 axis = glm::length(direction) > 1e-6f ? glm::normalize(direction) : glm::vec3(0, 1, 0);
    const glm::quat toAxis = TurnFromUp(axis);
    // The default 35 degrees gives about 0.819, so y below falls between 0.819 and 1; 180 gives -1
    // and covers the whole sphere.
    const float cosSpread = std::cos(glm::radians(std::clamp(settings.spread, 0.0f, 180.0f)));
    int emitted = 0;
    for (; emitted < count && static_cast<int>(particles.size()) < settings.maxParticles; ++emitted) {
        // Uniform over the cone's cap, not bunched at its centre.
        const float y = 1 - Uniform() * (1 - cosSpread);
        const float around = Uniform() * 2 * std::numbers::pi_v<float>;
        const float r = std::sqrt(std::max(0.0f, 1 - y * y));
        const glm::vec3 heading = toAxis * glm::vec3(r * std::cos(around), y, r * std::sin(around));
        // Shares run from -1 to 1: speed 4 with jitter 0.5 gives speeds between 2 and 6.
        const float speedShare = Uniform() * 2 - 1;
        const float speed = settings.speed * (1 + speedShare * settings.speedJitter);
        const float lifeShare = Uniform() * 2 - 1;
        const float lifetime = settings.lifetime * (1 + lifeShare * settings.lifetimeJitter);
        glm::vec3 position = params.position.value_or(origin);
        if (params.applyShape && settings.radius > 0) {
            // The cube root spreads distances evenly through the volume: a draw of 0.125 lands at
            // half the radius. The offset follows the spark's own heading, so a narrow spread
            // fills only that cone of the ball.
            const float reach = std::cbrt(Uniform()) * settings.radius;
            position += heading * reach;
        }
        glm::vec3 velocity = heading * speed;
        // A given velocity replaces the cone's, or has the cone's added to it when the shape
        // applies.
        if (params.velocity)
            velocity = *params.velocity + (params.applyShape ? heading * speed : glm::vec3(0));
        // The floor of 0.05 seconds also covers a jitter above 1 or a given lifetime of zero, so
        // dividing age by lifetime when drawing is always defined.
        particles.push_back({position, velocity, 0, std::max(0.05f, params.lifetime.value_or(lifetime)),
                             params.size.value_or(settings.size), params.color.value_or(settings.color)});
    }
    return emitted;
}

void ParticleSimulation::Step(float seconds, glm::vec3 origin, bool emitting, glm::vec3 direction) {
    if (seconds <= 0) return;
    if (emitting && settings.rate > 0) {
        // Fractions carry over between steps: a rate of 30 at 1/60 second owes half a spark a
        // step, so one appears every second step.
        owed += settings.rate * seconds;
        const int whole = static_cast<int>(std::min(owed, static_cast<float>(settings.maxParticles)));
        // The whole sparks are paid off even if the cap lets fewer of them in; those are dropped,
        // not retried.
        owed -= static_cast<float>(whole);
        Emit(whole, origin, direction);
    }
    // The share of speed kept: drag 1.5 over 0.1 seconds keeps 0.85. The floor at zero stops a
    // long step from turning sparks backwards.
    const float keep = std::max(0.0f, 1 - settings.drag * seconds);
    for (Particle& particle : particles) {
        particle.velocity = (particle.velocity + settings.gravity * seconds) * keep;
        particle.position += particle.velocity * seconds;
        particle.age += seconds;
    }
    // Removal comes after ageing, so every survivor has an age below its lifetime and its blend
    // factor stays under 1 when drawn.
    std::erase_if(particles, [](const Particle& particle) { return particle.age >= particle.lifetime; });
}

void ParticleSimulation::Draw(DrawList& list, const View& view) const {
    const bool ground = settings.facing == ParticleFacing::Ground;
    // Turning the x and y axes by the view's rotation makes the face parallel to the screen;
    // ground marks span world x and z instead.
    const glm::vec3 right = ground ? glm::vec3(1, 0, 0) : view.rotation * glm::vec3(1, 0, 0);
    const glm::vec3 up = ground ? glm::vec3(0, 0, 1) : view.rotation * glm::vec3(0, 1, 0);
    for (const Particle& particle : particles) {
        const float t = particle.age / particle.lifetime;
        // The tint fades in from plain white: with the default colour, green starts at 0.85, is
        // 0.595 at half life and nears 0.34 at the end.
        const glm::vec4 color = particle.color * glm::mix(glm::vec4(1), settings.endTint, t);
        const float size = particle.size * glm::mix(1.0f, settings.endScale, t);
        if (settings.shape == ParticleShape::Soft)
            list.Splat(particle.position, size, color, right, up, settings.additive);
        else
            list.Square(particle.position, size, color, right, up, settings.additive);
    }
}

Bounds ParticleSimulation::CurrentBounds() const {
    Bounds bounds;
    for (const Particle& particle : particles) {
        bounds.Add(particle.position - glm::vec3(particle.size));
        bounds.Add(particle.position + glm::vec3(particle.size));
    }
    return bounds;
}

void ParticleSystem::Describe(TypeInfo<ParticleSystem>& type) {
    type.Field("settings", &ParticleSystem::settings);
    type.Field("playOnEnable", &ParticleSystem::playOnEnable);
    type.Field("burst", &ParticleSystem::burst);
}

void ParticleSystem::OnEnable() {
    // The base class registers the component for drawing; without this call its sparks would move
    // but never be collected.
    Renderable::OnEnable();
    if (playOnEnable) Play();
}

// Calling this while already playing emits the burst again and leaves earlier sparks alone.
void ParticleSystem::Play() {
    playing = true;
    if (burst > 0) Emit(burst);
}

void ParticleSystem::Stop(bool clear) {
    playing = false;
    if (clear) simulation.Clear();
}

void ParticleSystem::Emit(int count) {
    Emit(EmitParams{}, count);
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
    if (count <= 0) return;
    // Settings may have changed since the last update, or no update may have run yet, so they are
    // copied before emitting.
    simulation.settings = settings;
    const Node& node = Owner();
    simulation.Emit(count, node.WorldPosition(), node.Up(), params);
}

void ParticleSystem::OnUpdate() {
    simulation.settings = settings;
    const Node& node = Owner();
    // Both flags gate only the steady rate; sparks in flight keep moving and ageing after a stop.
    simulation.Step(Time::Delta(), node.WorldPosition(), playing && emissionEnabled, node.Up());
}

void ParticleSystem::Collect(FrameBuilder& builder) {
    if (simulation.Alive() == 0 || !builder.Sees(simulation.CurrentBounds())) return;
    simulation.Draw(builder.frame.list, builder.frame.view);
}

ENGINE_REGISTER(ParticleSystem, Renderable);

}  // namespace engine
