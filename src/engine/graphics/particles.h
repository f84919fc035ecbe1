#pragma once
#include "engine/graphics/frame.h"
#include "engine/graphics/render_world.h"

#include <boost/describe/enum.hpp>
#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <vector>

namespace engine {

/// The outline of one particle: a hard square (sparks, chunks), or a round spot whose rim fades
/// out (puffs, stains).
enum class ParticleShape { Square, Soft };
BOOST_DESCRIBE_ENUM(ParticleShape, Square, Soft)

/// Which way a particle's face turns: to the camera, or up from the ground it lies on (marks
/// such as blood and scorches).
enum class ParticleFacing { Camera, Ground };
BOOST_DESCRIBE_ENUM(ParticleFacing, Camera, Ground)

/// How a particle system's sparks fly and fade.
struct ParticleSettings {
    static void Describe(TypeInfo<ParticleSettings>& type);
    float lifetime = 0.7f;
    float lifetimeJitter = 0.3f;  ///< share of the lifetime that varies
    float speed = 4;
    float speedJitter = 0.5f;
    float spread = 35;  ///< half-angle of the cone around the emit direction, degrees
    float radius = 0;   ///< sparks start anywhere within this ball around the origin
    glm::vec3 gravity{0, -9, 0};
    float drag = 1.5f;  ///< share of speed lost per second
    float size = 0.18f;
    float endScale = 0.1f;  ///< size at the end of life as a share of the start size
    glm::vec4 color{1, 0.85f, 0.4f, 1};
    glm::vec4 endTint{1, 0.4f, 0.2f, 0};  ///< multiplies the start colour at the end of life
    bool additive = true;
    ParticleShape shape = ParticleShape::Square;
    ParticleFacing facing = ParticleFacing::Camera;
    float rate = 0;  ///< sparks a second while playing
    int maxParticles = 512;
};

/// One emission's own values, for effects that place single particles (dust at a foot, a blood
/// stain of a size): each one that is set replaces the system's.
struct EmitParams {
    std::optional<glm::vec3> position;
    std::optional<glm::vec3> velocity;
    std::optional<float> size;
    std::optional<glm::vec4> color;
    std::optional<float> lifetime;
    /// Scatter the given position by the system's radius and the velocity by its cone.
    bool applyShape = true;
};

/// The sparks of one effect: emitted in bursts or at a rate, moved each frame, drawn as squares
/// or soft spots that face the camera or lie on the ground. Purely for the eye; its random numbers are its
/// own.
class ParticleSimulation {
public:
    ParticleSettings settings;

    explicit ParticleSimulation(std::uint32_t seed = 1) : state(seed ? seed : 1) {}
    /// Emits `count` at once from `origin`, around `direction`; returns how many fitted.
    int Emit(int count, glm::vec3 origin, glm::vec3 direction = {0, 1, 0}, const EmitParams& params = {});
    /// Moves and ages the sparks; emits at the rate from `origin` while `emitting`.
    void Step(float seconds, glm::vec3 origin = glm::vec3(0), bool emitting = false,
              glm::vec3 direction = {0, 1, 0});
    void Draw(DrawList& list, const View& view) const;
    int Alive() const { return static_cast<int>(particles.size()); }
    void Clear() { particles.clear(); }
    /// The box around every spark, grown by their size.
    Bounds CurrentBounds() const;

private:
    struct Particle {
        glm::vec3 position;
        glm::vec3 velocity;
        float age;
        float lifetime;
        float size;
        glm::vec4 color;
    };
    float Uniform();
    std::vector<Particle> particles;
    float owed = 0;
    std::uint32_t state;
};

/// A particle system on a node: it emits along the node's up direction, from its position, in
/// world space, so that sparks stay where they were thrown when the node moves on.
class ParticleSystem : public Renderable {
public:
    static void Describe(TypeInfo<ParticleSystem>& type);

    ParticleSettings settings;
    /// Starts emitting at its rate as soon as it is enabled.
    bool playOnEnable = false;
    /// Emitted at once each time it starts playing.
    int burst = 0;

    void Play();
    /// Stops emitting; with `clear` the sparks in flight vanish too.
    void Stop(bool clear = false);
    bool IsPlaying() const { return playing; }
    /// Whether sparks are playing or still in flight.
    bool IsAlive() const { return playing || simulation.Alive() > 0; }
    void SetEmissionEnabled(bool enabled) { emissionEnabled = enabled; }
    bool EmissionEnabled() const { return emissionEnabled; }
    /// Emits `count` now, also while stopped.
    void Emit(int count);
    void Emit(const EmitParams& params, int count);
    int ParticleCount() const { return simulation.Alive(); }
    void Clear() { simulation.Clear(); }

    void Collect(FrameBuilder& builder) override;

protected:
    void OnEnable() override;
    void OnUpdate() override;

private:
    ParticleSimulation simulation{0x9e3779b9u};
    bool playing = false;
    bool emissionEnabled = true;
};

}  // namespace engine
