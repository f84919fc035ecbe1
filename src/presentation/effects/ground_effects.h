#pragma once
#include "engine/scene/object.h"
#include "flow/manager/game_component.h"
#include "flow/manager/game_speed.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class ParticleSystem;
struct EmitParams;
}  // namespace engine

namespace game {

/// An emitter's own values for every particle it places, read with the emitter: whether the
/// particle is scattered by its system's shape, and how long it lives when not the system's time.
/// Each call then sets the point, and the size and colour it was given.
struct EmissionParams {
    static void Describe(engine::TypeInfo<EmissionParams>& type);
    /// The particle at `point`, with these values.
    engine::EmitParams At(glm::vec3 point) const;

    bool applyShape = true;
    /// Seconds; 0 keeps the system's own lifetime.
    float lifetime = 0;
};

/// The ball and cone a system throws from; an emitter that sizes it per call keeps it here.
struct EmissionShape {
    static void Describe(engine::TypeInfo<EmissionShape>& type);
    void ApplyTo(engine::ParticleSystem& system) const;

    float radius = 0;
    /// Half-angle of the cone, degrees.
    float spread = 35;
};

// The level's frequent small effects are not objects: each of these keeps one particle system
// and emits single particles into it, with the size and colour of the call.

/// Dust at a foot or a landing.
class DustEffect : public GameComponent, public ISettingsListener {
public:
    static void Describe(engine::TypeInfo<DustEffect>& type);
    bool SingleInstance() const override { return true; }
    void Hit(glm::vec3 point, float size, glm::vec4 color);
    void Hit(glm::vec3 point, float size);
    void Hit(glm::vec3 point);
    void ReloadSettings() override {}

    engine::Ref<engine::ParticleSystem> dust;
    glm::vec4 defaultColor{1};
    float defaultSize = 1;
    EmissionParams dustParams;
};

/// Clods thrown up where a heavy blow or a mine strikes the ground.
class GroundChunkEffect : public GameComponent {
public:
    static void Describe(engine::TypeInfo<GroundChunkEffect>& type);
    bool SingleInstance() const override { return true; }
    void Hit(glm::vec3 point, float radius, int count, float size);
    void Hit(glm::vec3 point, float radius, int count);

    engine::Ref<engine::ParticleSystem> chunks;
    EmissionParams chunkParam;
    glm::vec4 defaultColor{0, 0, 0, 1};
    float defaultSize = 1;
    /// The clods' ball and cone; each hit sets the ball to its own radius.
    EmissionShape shapeParam;
};

/// A mark flat on the ground, of a random size: scorches of explosions, stains of blood.
class GroundMarkEffect : public GameComponent {
public:
    static void Describe(engine::TypeInfo<GroundMarkEffect>& type);
    void Hit(glm::vec3 point, float scale);

    engine::Ref<engine::ParticleSystem> splash;
    float minSize = 0.5f;
    float maxSize = 2.5f;
    /// A mark lies where it is put, unscattered.
    EmissionParams splashParams{.applyShape = false};
};

class GroundScorchEffect : public GroundMarkEffect {
public:
    bool SingleInstance() const override { return true; }
};
class GroundStainEffect : public GroundMarkEffect {
public:
    bool SingleInstance() const override { return true; }
};

/// Blood where a zombie is hit, and the burst of blood, droplets and gibs when one bursts.
class HitSplatterEffect : public GameComponent {
public:
    static void Describe(engine::TypeInfo<HitSplatterEffect>& type);
    bool SingleInstance() const override { return true; }
    void Hit(glm::vec3 point, float size, float scale);
    void Explosion(glm::vec3 point, bool addGibs, glm::vec3 direction, float scale);

    engine::Ref<engine::ParticleSystem> splash;
    engine::Ref<engine::ParticleSystem> explodeSplash;
    engine::Ref<engine::ParticleSystem> droplets;
    engine::Ref<engine::ParticleSystem> zombieGibs;
    std::vector<std::shared_ptr<engine::AudioClip>> zombieExplode;
    float explodeOriginalSizeMin = 2;
    float explodeOriginalSizeMax = 3;
    float gibsOriginalSizeMin = 0.1f;
    float gibsOriginalSizeMax = 0.2f;
    float splashOriginalSizeMin = 2;
    float splashOriginalSizeMax = 3;

private:
    /// Emits `count` particles, each flying at its own speed between `low` and `high` times the
    /// direction, or resting when there is none.
    void Scatter(engine::ParticleSystem& system, glm::vec3 point, int count, float size, glm::vec3 direction,
                 float low, float high);
};

/// Sparks of bullets on metal and of lightning.
class SparkEffect : public GameComponent, public ISettingsListener {
public:
    static void Describe(engine::TypeInfo<SparkEffect>& type);
    bool SingleInstance() const override { return true; }
    void Hit(glm::vec3 point);
    /// Fewer sparks with the low particle setting.
    void ReloadSettings() override;

    engine::Ref<engine::ParticleSystem> spark;
    int maxSpark = 5;
    int minSpark = 3;
    EmissionParams sparkParams;

protected:
    void InternalAwake() override { ReloadSettings(); }
};

/// The flash in front of an actor that took a critical hit.
class CriticalFlashEffect : public GameComponent {
public:
    static void Describe(engine::TypeInfo<CriticalFlashEffect>& type);
    bool SingleInstance() const override { return true; }
    void Hit(glm::vec3 point);

    engine::Ref<engine::ParticleSystem> flash;
    std::vector<std::shared_ptr<engine::AudioClip>> sounds;
    float soundVolume = 1;
    EmissionParams flashParams;
};

/// Emission colours are 8-bit channels: each rounded to the nearest step, halves to even.
glm::vec4 EmissionColor(glm::vec4 color);

}  // namespace game
