/*
 * Turns hits, landings and bursts into particles emitted from long-lived systems. A call builds
 * its EmitParams, mostly through EmissionParams::At, which supplies the point and the emitter's
 * own values; the effect then adds size, colour or velocity and emits into the system it refers
 * to. Those references are marked Required in the descriptions and are used without a null check.
 * Sounds go through the manager's sound effect manager and are left out when there is none.
 */
#include "presentation/effects/ground_effects.h"
#include "engine/audio/audio_system.h"

#include "account/storage/user_data.h"
#include "core/random/util_random.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/random.h"
#include "engine/content/type_info.h"
#include "engine/graphics/camera.h"
#include "engine/graphics/particles.h"
#include "engine/scene/node.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "presentation/sound/sound_effect_manager.h"

#include <cmath>

namespace game {

namespace {

/// Marks lie just above the ground and the paths, boards and flagstones laid on it, whose tops
/// stay below this, and under everything that stands on it.
constexpr float kMarkHeight = 0.04f;
/// The flash sits this far toward the camera, in front of the actor that was hit.
constexpr float kFlashLift = 1.5f;

// The sizes, counts and velocities here are drawn from this one shared generator, so adding,
// dropping or reordering a draw changes the values that later draws get.
engine::Random& Random() {
    return Util::EngineRandom();
}

/// A whole number from `min` up to but not including `max`.
int Count(int min, int max) {
    return Random().Range(min, max);
}

// A vector too short to have a usable direction gives zero instead of a division by almost
// nothing.
glm::vec3 Normalized(glm::vec3 value) {
    const float length = glm::length(value);
    return length > 0.00001f ? value / length : glm::vec3(0);
}

/// The level's sound ring, reached through the scene's game manager.
engine::Ref<SoundEffectManager> SFX(const GameComponent& component) {
    return component.GMgr ? component.GMgr->SFX() : engine::Ref<SoundEffectManager>();
}

}  // namespace

void EmissionParams::Describe(engine::TypeInfo<EmissionParams>& type) {
    type.Field("applyShape", &EmissionParams::applyShape);
    type.Field("lifetime", &EmissionParams::lifetime);
}

engine::EmitParams EmissionParams::At(glm::vec3 point) const {
    engine::EmitParams params;
    params.position = point;
    params.applyShape = applyShape;
    // Zero or less leaves the field unset, which keeps the system's own lifetime.
    if (lifetime > 0) params.lifetime = lifetime;
    return params;
}

void EmissionShape::Describe(engine::TypeInfo<EmissionShape>& type) {
    type.Field("radius", &EmissionShape::radius);
    type.Field("spread", &EmissionShape::spread);
}

void EmissionShape::ApplyTo(engine::ParticleSystem& system) const {
    system.settings.radius = radius;
    system.settings.spread = spread;
}

// Channels outside 0 to 1 are clamped first, so 1.2 becomes 1. A channel of 0.5 gives 127.5, which
// rounds to the even 128 and comes back as 128 / 255, about 0.502.
glm::vec4 EmissionColor(glm::vec4 color) {
    glm::vec4 result;
    for (int i = 0; i < 4; ++i)
        result[i] = std::nearbyint(std::clamp(color[i], 0.0f, 1.0f) * 255.0f) / 255.0f;
    return result;
}

void DustEffect::Describe(engine::TypeInfo<DustEffect>& type) {
    type.Field("dust", &DustEffect::dust).Required();
    type.Field("defaultColor", &DustEffect::defaultColor);
    type.Field("defaultSize", &DustEffect::defaultSize);
    type.Field("dustParams", &DustEffect::dustParams);
}

void DustEffect::Hit(glm::vec3 point, float size, glm::vec4 color) {
    engine::EmitParams params = dustParams.At(point);
    params.size = size;
    params.color = EmissionColor(color);
    dust->Emit(params, 1);
}

void DustEffect::Hit(glm::vec3 point, float size) {
    Hit(point, size, defaultColor);
}

void DustEffect::Hit(glm::vec3 point) {
    Hit(point, defaultSize, defaultColor);
}

void GroundChunkEffect::Describe(engine::TypeInfo<GroundChunkEffect>& type) {
    type.Field("chunks", &GroundChunkEffect::chunks).Required();
    type.Field("defaultColor", &GroundChunkEffect::defaultColor);
    type.Field("defaultSize", &GroundChunkEffect::defaultSize);
    type.Field("chunkParam", &GroundChunkEffect::chunkParam);
    type.Field("shapeParam", &GroundChunkEffect::shapeParam);
}

// The radius is written into the system's settings, so it has to be applied before Emit. It also
// stays in `shapeParam` until the next hit replaces it, while the spread keeps its described
// value.
void GroundChunkEffect::Hit(glm::vec3 point, float radius, int count, float size) {
    shapeParam.radius = radius;
    shapeParam.ApplyTo(*chunks);
    engine::EmitParams params = chunkParam.At(point);
    // Callers give the size in twentieths of the particle's size: 20 makes a particle of size 1.
    params.size = size * 0.05f;
    params.color = EmissionColor(defaultColor);
    chunks->Emit(params, count);
}

// The factor of 20 cancels the 0.05 in the full overload, so clods come out at exactly
// `defaultSize`.
void GroundChunkEffect::Hit(glm::vec3 point, float radius, int count) {
    Hit(point, radius, count, defaultSize * 20);
}

void GroundMarkEffect::Describe(engine::TypeInfo<GroundMarkEffect>& type) {
    type.Field("splash", &GroundMarkEffect::splash).Required();
    type.Field("minSize", &GroundMarkEffect::minSize);
    type.Field("maxSize", &GroundMarkEffect::maxSize);
    type.Field("splashParams", &GroundMarkEffect::splashParams);
}

// The height of `point` is dropped, so a hit on a raised target still leaves its mark at ground
// level.
void GroundMarkEffect::Hit(glm::vec3 point, float scale) {
    engine::EmitParams params = splashParams.At({point.x, kMarkHeight, point.z});
    params.size = Random().Range(minSize, maxSize) * scale;
    splash->Emit(params, 1);
}

void HitSplatterEffect::Describe(engine::TypeInfo<HitSplatterEffect>& type) {
    type.Field("splash", &HitSplatterEffect::splash).Required();
    type.Field("explodeSplash", &HitSplatterEffect::explodeSplash).Required();
    type.Field("droplets", &HitSplatterEffect::droplets).Required();
    type.Field("zombieGibs", &HitSplatterEffect::zombieGibs).Required();
    type.Field("zombieExplode", &HitSplatterEffect::zombieExplode);
    type.Field("explodeOriginalSizeMin", &HitSplatterEffect::explodeOriginalSizeMin);
    type.Field("explodeOriginalSizeMax", &HitSplatterEffect::explodeOriginalSizeMax);
    type.Field("gibsOriginalSizeMin", &HitSplatterEffect::gibsOriginalSizeMin);
    type.Field("gibsOriginalSizeMax", &HitSplatterEffect::gibsOriginalSizeMax);
    type.Field("splashOriginalSizeMin", &HitSplatterEffect::splashOriginalSizeMin);
    type.Field("splashOriginalSizeMax", &HitSplatterEffect::splashOriginalSizeMax);
}

void HitSplatterEffect::Hit(glm::vec3 point, float size, float scale) {
    engine::EmitParams params;
    params.position = point;
    // A size above 1 is taken as it is and `scale` is ignored. Anything else asks for a random
    // size: with the default range of 2 to 3 and a scale of 0.5, the splash is between 1 and 1.5.
    params.size = size > 1 ? size : Random().Range(splashOriginalSizeMin, splashOriginalSizeMax) * scale;
    splash->Emit(params, 1);
}

void HitSplatterEffect::Scatter(engine::ParticleSystem& system, glm::vec3 point, int count, float size,
                                glm::vec3 direction, float low, float high) {
    const bool moving = direction != glm::vec3(0);
    for (int i = 0; i < count; ++i) {
        engine::EmitParams params;
        params.position = point;
        // A size of 0 means the system's own; Explosion uses this for the droplets.
        if (size > 0) params.size = size;
        if (moving) {
            glm::vec3 velocity;
            for (int axis = 0; axis < 3; ++axis) {
                // A negative direction turns the bounds round, so they are sorted before the draw:
                // -1 with 0.5 and 2 gives the range -2 to -0.5. The axes are drawn separately,
                // which also spreads particles off the exact direction.
                const float a = low * direction[axis];
                const float b = high * direction[axis];
                velocity[axis] = Random().Range(std::min(a, b), std::max(a, b));
            }
            params.velocity = velocity;
        } else {
            params.velocity = glm::vec3(0);
        }
        system.Emit(params, 1);
    }
}

// The burst is one big splash, 5 to 9 droplets and, if asked for, 4 to 7 gibs, as Count leaves out
// its upper bound. At scale 1 and the default ranges the splash is 8 to 12 in size. The gib size
// is drawn once, so the gibs of one burst are equally large but fly at different speeds.
void HitSplatterEffect::Explosion(glm::vec3 point, bool addGibs, glm::vec3 direction, float scale) {
    engine::EmitParams burst;
    burst.position = point;
    burst.size = scale * 4 * Random().Range(explodeOriginalSizeMin, explodeOriginalSizeMax);
    explodeSplash->Emit(burst, 1);
    Scatter(*droplets, point, Count(5, 10), 0, direction, 0.5f, 2);
    if (addGibs) {
        const float gibSize = scale * 1.75f * Random().Range(gibsOriginalSizeMin, gibsOriginalSizeMax);
        Scatter(*zombieGibs, point, Count(4, 8), gibSize, direction, 2, 3);
    }
    if (auto sfx = SFX(*this)) sfx->Play(zombieExplode, point, scale * 0.25f);
}

void SparkEffect::Describe(engine::TypeInfo<SparkEffect>& type) {
    type.Field("spark", &SparkEffect::spark).Required();
    type.Field("sparkParams", &SparkEffect::sparkParams);
}

// Count leaves out the upper bound, so the low setting gives exactly 2 sparks a hit and the normal
// one 3 or 4. It runs on awake and again whenever settings are reloaded.
void SparkEffect::ReloadSettings() {
    const bool low = UserData::GetBool("settings.gfx.lowParticles", false);
    minSpark = low ? 2 : 3;
    maxSpark = low ? 3 : 5;
}

void SparkEffect::Hit(glm::vec3 point) {
    spark->Emit(sparkParams.At(point), Count(minSpark, maxSpark));
}

void CriticalFlashEffect::Describe(engine::TypeInfo<CriticalFlashEffect>& type) {
    type.Field("flash", &CriticalFlashEffect::flash).Required();
    type.Field("sounds", &CriticalFlashEffect::sounds);
    type.Field("soundVolume", &CriticalFlashEffect::soundVolume);
    type.Field("flashParams", &CriticalFlashEffect::flashParams);
}

void CriticalFlashEffect::Hit(glm::vec3 point) {
    glm::vec3 toward(0);
    // Without a main camera the direction stays zero and the flash appears at the point itself.
    if (auto camera = engine::Camera::Main()) toward = Normalized(camera->Owner().WorldPosition() - point);
    flash->Emit(flashParams.At(point + toward * kFlashLift), 1);
    // The volume lies between three quarters of `soundVolume` and the whole of it, and comes from
    // the audio system's own generator, so it does not disturb the sequence behind Random().
    const float volume = engine::AudioSystem::Get().SoundRandom().Range(0.75f * soundVolume, soundVolume);
    if (auto sfx = SFX(*this)) sfx->Play(sounds, point, volume);
}

ENGINE_REGISTER(DustEffect, GameComponent);
ENGINE_REGISTER(GroundChunkEffect, GameComponent);
ENGINE_REGISTER(GroundMarkEffect, GameComponent);
ENGINE_REGISTER(GroundScorchEffect, GroundMarkEffect);
ENGINE_REGISTER(GroundStainEffect, GroundMarkEffect);
ENGINE_REGISTER(HitSplatterEffect, GameComponent);
ENGINE_REGISTER(SparkEffect, GameComponent);
ENGINE_REGISTER(CriticalFlashEffect, GameComponent);

}  // namespace game
