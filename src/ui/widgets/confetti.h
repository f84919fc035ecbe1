#pragma once
#include "engine/base/curve.h"
#include "engine/base/gradient.h"
#include "engine/base/random.h"
#include "engine/content/asset.h"
#include "engine/gui/graphic.h"

#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace game {

class AnimationPacemaker;

/// Plain bytes that content holds: the grid of a confetti mask.
class BinaryData : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<BinaryData>& type);
    std::vector<int> bytes;
    /// The name a log line gives it: its content path, or "inline".
    std::string Name() const { return contentPath.empty() ? std::string("inline") : contentPath; }
};

/// A ring of small interface particles that it moves and draws itself, on real time, so that they
/// go on while the game stands still: confetti, sparkles and dust that stream from an area, and
/// the bursts that code fires (the flares and dust of flying coins). All particles live in one
/// ring made once; a dead one is drawn as a point. A mask, when set, lets particles be born only
/// at its points.
class Confetti : public engine::Graphic {
public:
    static void Describe(engine::TypeInfo<Confetti>& type);
    Confetti();

    static constexpr float QUARTER_ANGLE = 1.57079632679f;
    static constexpr float EIGHT_ANGLE = 0.78539816339f;

    struct Particle {
        bool alive = false;
        glm::vec2 position{0};
        glm::vec2 velocity{0};
        float angle = 0;
        float spin = 0;
        float life = 0;
        float decayRate = 1;
        float size = 0;
        int spriteStripe = 0;
        int frameOffset = 0;
        int gradientID = 0;
    };

    int maxParticles = 100;
    /// The icon a particle shows; none draws a soft round dot.
    std::string particleTexture;
    glm::vec2 aspectRatio{1, 1};
    glm::ivec2 sheetSize{1, 1};
    bool separateStripes = false;
    bool randomizeStartingFrame = true;
    float animationRepeats = 1;
    float maxLifetime = 1;
    float lifetimeVariation = 0.25f;
    bool emissionEnabled = true;
    float emissionInterval = 0.05f;
    float emissionVariation = 0.25f;
    float angleRangeStart = 0;
    float angleRangeEnd = 360;
    float angleMidpointWeight = 0;
    float initalSpeed = 1;
    float speedVariation = 0.5f;
    bool useObjectRectangle = false;
    glm::vec2 emissionCenter{0};
    glm::vec2 emissionArea{0};
    bool ovalArea = false;
    bool outlineOnly = false;
    bool distanceBasedVelocity = false;
    bool normalizeVelocity = false;
    float maxSize = 50;
    float sizeVariation = 0.25f;
    float maxSpin = 5;
    float spinVariation = 0.25f;
    bool spinBothSides = true;
    float initialAngle = 360;
    float angleVariation = 1;
    bool directionBasedAngle = false;
    float airDrag = 0.1f;
    glm::vec2 gravity{0};
    glm::vec2 brownianMotion{0};
    engine::Curve sizeCurve = engine::Curve::Constant(1);
    std::vector<engine::Gradient> colorGradients{engine::Gradient()};
    bool finite = false;
    int totalCount = 0;
    bool disableWhenAllDie = false;
    std::shared_ptr<BinaryData> initialMask;
    engine::Ref<AnimationPacemaker> pacemaker;
    bool warmupOnAwake = false;
    float warmupTime = 3;
    float warmupFPS = 10;
    float fixedRate = 0.05f;

    /// Fires up to `count` particles at once into free slots, each aged by up to `offsetRange`
    /// seconds; any fired switches the graphic and its object on. Returns how many were fired.
    int EmitParticles(int count, float offsetRange);
    void StartEmission() { RestartEmission(0, false); }
    void RestartEmission(int count, bool clear);
    void StopEmission(bool killWhenOver);
    void FinalizeEmission(int count);
    void Kill();
    void Clear();
    void SetMask(const std::shared_ptr<BinaryData>& data);
    void Warmup(float time, float fps);
    /// One frame's work on the given times, as each frame runs it.
    void InternalUpdate(float delta, float unscaledDelta, bool updateMesh);

    int Alive() const;
    bool UsingMask() const { return usingMask; }
    const std::vector<Particle>& Particles() const { return particles; }
    /// The four corners of a slot's quad, as the last update left them.
    std::array<glm::vec2, 4> Corners(std::size_t slot) const;
    void SeedRandom(std::uint32_t seed) { dice.Seed(seed); }

    void Populate(engine::UiMeshBuilder& builder, const engine::UiRect& rect) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    void CheckInit();
    void Initialize(int n);
    void UpdateEmissionArea();
    void TimesteppedUpdate();
    void EmitParticle(std::size_t slot, float offset);
    int UpdateParticles(float delta);
    float NextInterval();
    int FramesInStripe() const;
    int Stripes() const;

    float currentSpawnInterval = 0;
    float fixedAccum = 0;
    bool initialized = false;
    double lastSpawnTime = 0;
    double localTime = 0;
    int maskW = 0, maskH = 0;
    std::vector<std::array<int, 3>> maskPoints;
    /// From a mask point's weight (0 to 255) to the size of the particles it emits.
    static constexpr float maskScale = 1.0f / 255;
    bool usingMask = false;
    int max = 0;
    std::vector<Particle> particles;
    std::size_t robin = 0;
    /// Per stripe, per frame, the four corners in the sheet (0..1, v up).
    std::vector<std::vector<std::array<glm::vec2, 4>>> sheetCoords;
    bool upswing = false;
    bool showMesh = false;
    std::vector<glm::vec2> vertices;
    std::vector<glm::vec4> colors;
    std::vector<glm::vec2> uvs;
    std::vector<glm::vec2> atlasUvs;
    std::vector<std::uint32_t> indices;
    /// For show only: its own dice, never the game's.
    engine::Random dice{0xc0ffeeu};
};

}  // namespace game
