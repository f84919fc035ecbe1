/*
 * Simulates a fixed pool of quads on the CPU and hands them to the interface as one mesh.
 * CheckInit builds the pool on first use; InternalUpdate then advances the clock, applies a drag
 * step when due, spawns into free slots and moves the living particles, writing the vertices,
 * colours and uvs that Populate later reads. Steady emission and bursts share robin, the slot
 * where the search for a free place starts. The emission controls mostly set flags that later
 * updates obey, and a run can switch the component off once its last particle has died.
 */
#include "ui/widgets/confetti.h"

#include "engine/base/log.h"
#include "engine/content/content_use.h"
#include "engine/content/type_info.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/ui_resources.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "ui/widgets/animation_pacemaker.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <cmath>

namespace game {

ENGINE_REGISTER(BinaryData, engine::Asset);
ENGINE_NOT_IN_THIS_GAME(BinaryData,
                        "every confetti of the game emits from its whole area: none reads a mask");
ENGINE_REGISTER(Confetti, engine::Graphic);

void BinaryData::Describe(engine::TypeInfo<BinaryData>& type) {
    type.Field("bytes", &BinaryData::bytes);
}

void Confetti::Describe(engine::TypeInfo<Confetti>& type) {
    type.Field("maxParticles", &Confetti::maxParticles);
    type.Field("particleTexture", &Confetti::particleTexture);
    type.Field("aspectRatio", &Confetti::aspectRatio);
    type.Field("sheetSize", &Confetti::sheetSize);
    type.Field("separateStripes", &Confetti::separateStripes);
    type.Field("randomizeStartingFrame", &Confetti::randomizeStartingFrame);
    type.Field("animationRepeats", &Confetti::animationRepeats);
    type.Field("maxLifetime", &Confetti::maxLifetime);
    type.Field("lifetimeVariation", &Confetti::lifetimeVariation);
    type.Field("emissionEnabled", &Confetti::emissionEnabled);
    type.Field("emissionInterval", &Confetti::emissionInterval);
    type.Field("emissionVariation", &Confetti::emissionVariation);
    type.Field("angleRangeStart", &Confetti::angleRangeStart);
    type.Field("angleRangeEnd", &Confetti::angleRangeEnd);
    type.Field("angleMidpointWeight", &Confetti::angleMidpointWeight);
    type.Field("initalSpeed", &Confetti::initalSpeed);
    type.Field("speedVariation", &Confetti::speedVariation);
    type.Field("useObjectRectangle", &Confetti::useObjectRectangle);
    type.Field("emissionCenter", &Confetti::emissionCenter);
    type.Field("emissionArea", &Confetti::emissionArea);
    type.Field("ovalArea", &Confetti::ovalArea);
    type.Field("outlineOnly", &Confetti::outlineOnly);
    type.Field("distanceBasedVelocity", &Confetti::distanceBasedVelocity);
    type.Field("normalizeVelocity", &Confetti::normalizeVelocity);
    type.Field("maxSize", &Confetti::maxSize);
    type.Field("sizeVariation", &Confetti::sizeVariation);
    type.Field("maxSpin", &Confetti::maxSpin);
    type.Field("spinVariation", &Confetti::spinVariation);
    type.Field("spinBothSides", &Confetti::spinBothSides);
    type.Field("initialAngle", &Confetti::initialAngle);
    type.Field("angleVariation", &Confetti::angleVariation);
    type.Field("directionBasedAngle", &Confetti::directionBasedAngle);
    type.Field("airDrag", &Confetti::airDrag);
    type.Field("gravity", &Confetti::gravity);
    type.Field("brownianMotion", &Confetti::brownianMotion);
    type.Field("sizeCurve", &Confetti::sizeCurve);
    type.Field("colorGradients", &Confetti::colorGradients);
    type.Field("finite", &Confetti::finite);
    type.Field("totalCount", &Confetti::totalCount);
    type.Field("disableWhenAllDie", &Confetti::disableWhenAllDie);
    type.Field("initialMask", &Confetti::initialMask);
    type.Field("pacemaker", &Confetti::pacemaker);
    type.Field("warmupOnAwake", &Confetti::warmupOnAwake);
    type.Field("warmupTime", &Confetti::warmupTime);
    type.Field("warmupFPS", &Confetti::warmupFPS);
    type.Field("fixedRate", &Confetti::fixedRate);
}

Confetti::Confetti() {
    raycastTarget = false;
}

void Confetti::OnCreate() {
    CheckInit();
}

// The variation only shortens the interval: 0.1 with a variation of 0.5 gives 0.05 to 0.1.
// Lifetime, speed, size, spin and starting angle are drawn in the same way, with the configured
// value as the far end.
float Confetti::NextInterval() {
    return dice.Range(emissionInterval * (1 - emissionVariation), emissionInterval);
}

// With separate stripes each sheet row is an animation of its own and a particle keeps to one row;
// otherwise the whole sheet is one long animation.
int Confetti::Stripes() const {
    return separateStripes ? std::max(sheetSize.y, 1) : 1;
}

int Confetti::FramesInStripe() const {
    const int columns = std::max(sheetSize.x, 1);
    return separateStripes ? columns : columns * std::max(sheetSize.y, 1);
}

// Entry points call this themselves, so they work even before OnCreate has run.
void Confetti::CheckInit() {
    if (initialized) return;
    Initialize(maxParticles);
    currentSpawnInterval = NextInterval();
    if (initialMask) SetMask(initialMask);
    if (useObjectRectangle) UpdateEmissionArea();
    // Set before the warmup, because Warmup runs InternalUpdate, which calls CheckInit again and
    // would otherwise recurse without end.
    initialized = true;
    if (warmupOnAwake) Warmup(warmupTime, warmupFPS);
}

// Sizes every buffer for the whole pool, four vertices and six indices a particle; a negative
// count gives an empty pool.
void Confetti::Initialize(int n) {
    const auto count = static_cast<std::size_t>(std::max(n, 0));
    particles.assign(count, Particle{});
    vertices.assign(4 * count, glm::vec2(0));
    colors.assign(4 * count, glm::vec4(0));
    uvs.assign(4 * count, glm::vec2(0));
    indices.clear();
    indices.reserve(6 * count);
    // The indices never change afterwards: quad 1 gets 4, 5, 6 and 6, 7, 4. Dead particles stay in
    // the mesh as quads of no area.
    for (std::uint32_t q = 0; q < count; ++q)
        for (const std::uint32_t corner : {0u, 1u, 2u, 2u, 3u, 0u})
            indices.push_back(4 * q + corner);
    max = static_cast<int>(count);
    robin = 0;

    const int columns = std::max(sheetSize.x, 1), rows = std::max(sheetSize.y, 1);
    // Row 0 is the top of the sheet, with v running upward. In a sheet of 4 columns and 2 rows,
    // column 1 of row 0 covers u 0.25 to 0.5 and v 0.5 to 1. The four points are copied unchanged
    // to a quad's uvs, so their order must match the corners in UpdateParticles.
    const auto corners = [&](int j, int i) {
        const float x = static_cast<float>(columns), y = static_cast<float>(rows);
        return std::array<glm::vec2, 4>{glm::vec2((j + 1) / x, (y - i) / y),
                                        glm::vec2((j + 1) / x, (y - i - 1) / y),
                                        glm::vec2(j / x, (y - i - 1) / y), glm::vec2(j / x, (y - i) / y)};
    };
    sheetCoords.clear();
    if (separateStripes) {
        for (int i = 0; i < rows; ++i) {
            auto& stripe = sheetCoords.emplace_back();
            for (int j = 0; j < columns; ++j)
                stripe.push_back(corners(j, i));
        }
    } else {
        auto& stripe = sheetCoords.emplace_back();
        for (int i = 0; i < rows; ++i)
            for (int j = 0; j < columns; ++j)
                stripe.push_back(corners(j, i));
    }
}

// Stores half the rectangle's size, and a centre measured from the pivot. A 200 x 100 rectangle
// with its pivot at (0, 0) gives an area of (100, 50) and a centre of (100, 50); a pivot in the
// middle gives a centre of zero. Without a RectTransform the configured values stay.
void Confetti::UpdateEmissionArea() {
    const auto rect = Owner().GetComponent<engine::RectTransform>();
    if (!rect) return;
    const glm::vec2 size = rect->Rect().size;
    emissionArea = size * 0.5f;
    emissionCenter = emissionArea * (glm::vec2(0.5f) - rect->pivot) * 2.0f;
}

void Confetti::OnUpdate() {
    // An empty pool has nothing to do, but the first update must still get through to initialise.
    if (particles.empty() && initialized) return;
    // Unscaled time keeps the confetti falling when game time is slowed or stopped; only the
    // pacemaker changes its speed.
    float delta = engine::Time::UnscaledDelta();
    if (pacemaker) delta *= pacemaker->Timescale();
    InternalUpdate(delta, engine::Time::UnscaledDelta(), true);
}

void Confetti::InternalUpdate(float delta, float unscaledDelta, bool updateMesh) {
    CheckInit();
    localTime += delta;
    if (useObjectRectangle) UpdateEmissionArea();

    fixedAccum += unscaledDelta;
    // At most one fixed step runs per call and the rest carries over: with a rate of 0.02, frames
    // of 0.015 and 0.016 add up to 0.031, so one step runs and 0.011 remains. The pacemaker has no
    // part in this clock.
    if (fixedAccum > fixedRate) {
        fixedAccum -= fixedRate;
        TimesteppedUpdate();
    }

    if (emissionEnabled) {
        // Catches up on each spawn that fell due since the last update, so several can happen in
        // one frame. The test for a positive interval also stops the loop from spinning on a spawn
        // time that no longer advances.
        while (currentSpawnInterval > 0 && lastSpawnTime + currentSpawnInterval < localTime) {
            if (finite && totalCount <= 0) break;
            lastSpawnTime += currentSpawnInterval;
            currentSpawnInterval = NextInterval();
            // Looks once round the pool from robin. If every slot is alive, this spawn is dropped
            // and totalCount is not charged for it. With an empty pool max is 0, so the modulo by
            // zero is never reached.
            for (int looked = 0; looked < max; ++looked) {
                const std::size_t slot = (robin + static_cast<std::size_t>(looked)) % particles.size();
                if (particles[slot].alive) continue;
                robin = (slot + 1) % particles.size();
                if (finite) --totalCount;
                // The offset is how long ago the spawn was due, which spreads the particles of one
                // frame along their paths instead of releasing them in a clump.
                EmitParticle(slot, static_cast<float>(localTime - lastSpawnTime));
                break;
            }
        }
    }

    const int living = UpdateParticles(delta);
    if (updateMesh) showMesh = living > 0;
    // Remembers that something has been alive. Without it, disableWhenAllDie would switch the
    // component off on the first update, before the first particle appears.
    if (living > 0) upswing = true;
    if (living == 0 && disableWhenAllDie && upswing) {
        if (updateMesh) showMesh = false;
        upswing = false;
        SetEnabled(false);
    }
}

// Drag is a share lost per step, not per second: at 0.1, ten steps leave about 35% of the speed.
// The random push changes the velocity, not the position, so it builds up into a drift.
void Confetti::TimesteppedUpdate() {
    for (Particle& particle : particles) {
        if (!particle.alive) continue;
        particle.velocity *= 1 - airDrag;
        particle.spin *= 1 - airDrag;
        particle.velocity.x += dice.Range(-brownianMotion.x, brownianMotion.x);
        particle.velocity.y += dice.Range(-brownianMotion.y, brownianMotion.y);
    }
}

void Confetti::EmitParticle(std::size_t slot, float offset) {
    Particle& particle = particles[slot];
    const glm::vec2 center = emissionCenter, area = emissionArea;
    float sizeFactor = 1;
    if (usingMask) {
        // Draws among all cells of the mask but only the listed ones emit, so a sparse mask thins
        // the emission: with 25 points in a 10 x 10 mask, a draw of 25 or more leaves the slot
        // dead.
        const int r = dice.Range(0, maskW * maskH);
        if (r >= static_cast<int>(maskPoints.size())) return;
        const auto& point = maskPoints[static_cast<std::size_t>(r)];
        const float u1 = dice.Value();
        const float u2 = dice.Value();
        particle.position.x =
            center.x + area.x * ((static_cast<float>(point[0]) + u1) / static_cast<float>(maskW) - 0.5f);
        particle.position.y =
            center.y - area.y * ((static_cast<float>(point[1]) + u2) / static_cast<float>(maskH) - 0.5f);
        sizeFactor = static_cast<float>(point[2]) * maskScale;
    } else if (ovalArea) {
        if (outlineOnly) {
            const float phi = glm::two_pi<float>() * dice.Value();
            particle.position = center + glm::vec2(std::cos(phi) * area.x, std::sin(phi) * area.y);
        } else {
            float x = 0, y = 0;
            dice.InsideUnitCircle(x, y);
            particle.position = center + glm::vec2(x, y) * area;
        }
    } else if (outlineOnly) {
        // The left and right sides together get half of the particles and the top and bottom the
        // other half, whatever their lengths.
        if (dice.Value() < 0.5f) {
            const float side = dice.Value() < 0.5f ? -1.0f : 1.0f;
            particle.position = {center.x + side * area.x, center.y + dice.Range(-area.y, area.y)};
        } else {
            const float x = dice.Range(-area.x, area.x);
            const float side = dice.Value() < 0.5f ? -1.0f : 1.0f;
            particle.position = {center.x + x, center.y + side * area.y};
        }
    } else {
        const float x = dice.Range(-area.x, area.x);
        const float y = dice.Range(-area.y, area.y);
        particle.position = center + glm::vec2(x, y);
    }

    const float u = dice.Value();
    // Particles fly straight away from the centre, faster the farther out they start. In an oval
    // area of (100, 50), c is 100, so one starting 50 away gets 0.4 to 0.5 of the initial speed at
    // a variation of 0.2. An area of zero, or a start exactly on the centre, gives no velocity
    // instead of a division by zero.
    if (distanceBasedVelocity) {
        const float c =
            ovalArea ? std::max(std::abs(area.x), std::abs(area.y)) : 0.5f * glm::length(emissionArea);
        particle.velocity = glm::vec2(0);
        if (c > 0) {
            const glm::vec2 away = particle.position - center;
            const float d = glm::length(away);
            const glm::vec2 direction = d > 0 ? away / d : glm::vec2(0);
            const float factor = normalizeVelocity ? dice.Range(1 - speedVariation, 1.0f)
                                                   : dice.Range((d / c) * (1 - speedVariation), d / c);
            particle.velocity = direction * factor * initalSpeed;
        }
    } else {
        const float speed = dice.Range(initalSpeed * (1 - speedVariation), initalSpeed);
        const float e = 2 * u - 1;
        const float w = std::clamp(angleMidpointWeight, 0.0f, 1.0f);
        // Bends the even draw towards the middle of the angle range by the weight. For u = 0.75, e
        // is 0.5 and full weight gives t = 0.625: in a range of 0 to 180 degrees that is 112.5
        // rather than 135. A weight of 0 leaves u as it is.
        const float t = u + w * (e * std::abs(e) / 2 + 0.5f - u);
        const float direction = glm::radians(angleRangeStart + t * (angleRangeEnd - angleRangeStart));
        particle.velocity = speed * glm::vec2(std::cos(direction), std::sin(direction));
    }

    if (directionBasedAngle)
        particle.angle = std::atan2(particle.velocity.y, particle.velocity.x) - QUARTER_ANGLE;
    else
        particle.angle = glm::radians(dice.Range(initialAngle * (1 - angleVariation), initialAngle));

    // Spin is used in radians per second, unlike the angle settings, which are in degrees.
    particle.spin = dice.Range(maxSpin * (1 - spinVariation), maxSpin);
    if (spinBothSides && dice.Value() >= 0.5f) particle.spin = -particle.spin;
    particle.size = sizeFactor * dice.Range(maxSize * (1 - sizeVariation), maxSize);
    particle.spriteStripe = separateStripes ? dice.Range(0, Stripes()) : 0;
    particle.frameOffset = randomizeStartingFrame ? dice.Range(0, FramesInStripe()) : 0;
    particle.gradientID = dice.Range(0, static_cast<int>(colorGradients.size()));
    // Life runs from 0 to 1, so this is the share used up per second; the lower bound avoids
    // dividing by a lifetime of zero.
    particle.decayRate = 1 / std::max(dice.Range(maxLifetime * (1 - lifetimeVariation), maxLifetime), 1e-6f);
    particle.alive = true;
    // Starts the particle as if it were already offset seconds old: with a lifetime of 2 and an
    // offset of 0.1, life begins at 0.05 and the position is 0.1 seconds along its path.
    particle.life = particle.decayRate * offset;
    particle.position += particle.velocity * offset;
}

// Fires a burst at once, apart from the emission clock and totalCount. Living particles are never
// replaced: with 90 of 100 slots alive, a burst of 30 can use only 10. The offsets, random up to
// offsetRange seconds, spread the burst out.
int Confetti::EmitParticles(int count, float offsetRange) {
    CheckInit();
    if (count < 1 || particles.empty()) return 0;
    int fired = 0;
    // Kept apart because robin moves inside the loop; adding looked to the moving value would skip
    // slots.
    const std::size_t start = robin;
    for (std::size_t looked = 0; looked < particles.size() && count > 0; ++looked) {
        const std::size_t slot = (start + looked) % particles.size();
        if (particles[slot].alive) continue;
        EmitParticle(slot, dice.Range(0.0f, offsetRange));
        robin = (slot + 1) % particles.size();
        --count;
        ++fired;
    }
    if (fired > 0) {
        // A finished run may have disabled the component, and then the burst would not be updated.
        SetEnabled(true);
        Owner().SetActive(true);
    }
    return fired;
}

int Confetti::UpdateParticles(float delta) {
    // Zero for equal sides; otherwise it shifts the corners along the particle's own angle to
    // narrow the quad.
    const float inset = 1 - aspectRatio.x / (aspectRatio.y != 0 ? aspectRatio.y : 1.0f);
    const glm::vec4 tint = DrawColor();
    int living = 0;
    for (std::size_t k = 0; k < particles.size(); ++k) {
        Particle& particle = particles[k];
        glm::vec2* corner = &vertices[4 * k];
        if (!particle.alive) {
            // Collapses the quad to a point, so it draws nothing although its indices remain.
            std::fill(corner, corner + 4, glm::vec2(0));
            continue;
        }
        particle.angle += particle.spin * delta;
        particle.velocity += gravity * delta;
        particle.position += particle.velocity * delta;
        particle.life += particle.decayRate * delta;
        // The particle dies here but is still drawn and counted this once, at the end of its
        // curves; the next update collapses its quad.
        if (particle.life > 1) {
            particle.life = 1;
            particle.alive = false;
        }
        const float s = particle.size * sizeCurve.Evaluate(particle.life);
        const float a = particle.angle;
        const glm::vec2 at = particle.position;
        corner[0] = at + s * glm::vec2(std::cos(a + EIGHT_ANGLE) - inset * std::cos(a),
                                       std::sin(a + EIGHT_ANGLE) - inset * std::sin(a));
        corner[1] = at - s * glm::vec2(inset * std::cos(a) + std::cos(a + 3 * EIGHT_ANGLE),
                                       inset * std::sin(a) + std::sin(a + 3 * EIGHT_ANGLE));
        // The other two corners mirror the first two through the particle's position.
        corner[2] = at - (corner[0] - at);
        corner[3] = at - (corner[1] - at);

        const glm::vec4 shade =
            colorGradients.empty()
                ? tint
                : colorGradients[static_cast<std::size_t>(particle.gradientID) % colorGradients.size()]
                          .Evaluate(particle.life) *
                      tint;
        std::fill(&colors[4 * k], &colors[4 * k] + 4, shade);

        const auto& stripe =
            sheetCoords[static_cast<std::size_t>(particle.spriteStripe) % sheetCoords.size()];
        const int frames = static_cast<int>(stripe.size());
        // The factor just below 1 keeps the last moment on the last frame: with 4 frames and one
        // repeat, life 1 gives 3.99996 and so frame 3, where a full 4 would wrap round to frame 0.
        const int frame = (static_cast<int>(std::floor(particle.life * animationRepeats *
                                                       static_cast<float>(frames) * 0.99999f)) +
                           particle.frameOffset) %
                          frames;
        const auto& sheet = stripe[static_cast<std::size_t>(std::max(frame, 0))];
        std::copy(sheet.begin(), sheet.end(), &uvs[4 * k]);
        ++living;
    }
    return living;
}

// Runs the simulation ahead in equal steps, so 2 seconds at 30 a second take 60 steps, and only
// the last may change whether the mesh shows. The check on fps also catches two negative
// arguments, whose product is positive.
void Confetti::Warmup(float time, float fps) {
    const int n = static_cast<int>(std::floor(fps * time));
    if (n <= 0 || fps <= 0) return;
    const float step = 1 / fps;
    for (int i = 0; i < n - 1; ++i)
        InternalUpdate(step, step, false);
    InternalUpdate(step, step, true);
}

// A positive count starts a finite run that ends by disabling the component; zero or less emits
// without end.
void Confetti::RestartEmission(int count, bool clear) {
    CheckInit();
    if (clear) Clear();
    emissionEnabled = true;
    // Must follow Clear, whose update can itself disable the component when an earlier finite run
    // had particles in the air.
    SetEnabled(true);
    Owner().SetActive(true);
    if (count > 0) {
        finite = true;
        totalCount = count;
        disableWhenAllDie = true;
        upswing = false;
    } else {
        finite = false;
        disableWhenAllDie = false;
    }
}

// Living particles fly on to their end; killWhenOver then disables the component after the last
// one.
void Confetti::StopEmission(bool killWhenOver) {
    emissionEnabled = false;
    disableWhenAllDie = killWhenOver;
}

// Turns the current emission into a finite one with count particles still to come, keeping those
// already in the air.
void Confetti::FinalizeEmission(int count) {
    emissionEnabled = true;
    SetEnabled(true);
    Owner().SetActive(true);
    totalCount = count;
    finite = true;
    disableWhenAllDie = true;
}

void Confetti::Clear() {
    CheckInit();
    for (Particle& particle : particles) {
        particle.alive = false;
        particle.life = 1;
    }
    robin = 0;
    // Forgets the time since the last spawn; otherwise the next emitting update would catch up on
    // all of it in one burst. It also keeps the zero-length update below from spawning while it
    // collapses the quads.
    lastSpawnTime = localTime;
    InternalUpdate(0, 0, true);
}

void Confetti::Kill() {
    Clear();
    emissionEnabled = false;
    SetEnabled(false);
    Owner().SetActive(false);
}

// The data is a width byte, a height byte, then three bytes a point: x, y and a size that
// maskScale multiplies. So 8 bytes hold two points and 9 are refused. Null or bad data leaves the
// mask off, since usingMask is set only after every point has passed.
void Confetti::SetMask(const std::shared_ptr<BinaryData>& data) {
    usingMask = false;
    maskPoints.clear();
    if (!data) return;
    const auto& bytes = data->bytes;
    if (bytes.size() < 2 || (bytes.size() - 2) % 3 != 0) {
        engine::LogError("{}", "Invalid size for Confetti binary mask (" + data->Name() + ")");
        return;
    }
    // Going through an unsigned byte keeps values above 127 from turning negative.
    const auto byte = [&](std::size_t i) { return static_cast<int>(static_cast<std::uint8_t>(bytes[i])); };
    const int width = byte(0), height = byte(1);
    std::vector<std::array<int, 3>> points;
    for (std::size_t at = 2; at + 2 < bytes.size(); at += 3) {
        const int x = byte(at), y = byte(at + 1);
        if (x >= width || y >= height) {
            engine::LogError("Coordinate out of bounds ({}, {}) for Confetti binary mask ({})", x, y,
                             data->Name());
            return;
        }
        points.push_back({x, y, byte(at + 2)});
    }
    maskW = width;
    maskH = height;
    maskPoints = std::move(points);
    engine::LogInfo("{}", "Mask " + data->Name() + " set!");
    usingMask = true;
}

// A particle that died in the latest update is no longer counted, though its last quad still
// stands.
int Confetti::Alive() const {
    return static_cast<int>(
        std::count_if(particles.begin(), particles.end(), [](const Particle& p) { return p.alive; }));
}

// The quad as the latest update left it; slot must lie within the pool.
std::array<glm::vec2, 4> Confetti::Corners(std::size_t slot) const {
    return {vertices[4 * slot], vertices[4 * slot + 1], vertices[4 * slot + 2], vertices[4 * slot + 3]};
}

void Confetti::Populate(engine::UiMeshBuilder& builder, const engine::UiRect&) {
    if (!showMesh || particles.empty()) return;
    if (particleTexture.empty()) {
        // No picture: a soft dot where each quad stands, as wide as the quad.
        for (std::size_t k = 0; k < particles.size(); ++k) {
            const glm::vec2 a = vertices[4 * k], c = vertices[4 * k + 2];
            // The side of a square from its diagonal; a collapsed quad gives 0 and is skipped.
            const float size = glm::length(a - c) / std::sqrt(2.0f);
            if (size <= 0) continue;
            const glm::vec2 at = 0.5f * (a + c);
            const engine::UiMeshBuilder::Shape dot{{at - size * 0.5f, glm::vec2(size)},
                                                   colors[4 * k],
                                                   size * 0.5f,
                                                   0,
                                                   glm::vec4(0),
                                                   size * 0.25f};
            builder.RoundedShape(dot);
        }
        return;
    }
    // Asks for the picture at the size of the largest particle: a maxSize of 20 at a pixel scale
    // of 1.5 asks for 30 pixels.
    const int pixels = static_cast<int>(std::ceil(maxSize * builder.PixelScale()));
    const auto quad = engine::CurrentUiResources().Icon(particleTexture, std::max(pixels, 1));
    if (!quad) return;
    // The sheet's corners run upward; the atlas runs down.
    atlasUvs.resize(uvs.size());
    // Maps the sheet into the picture's part of the atlas: with uvMin.y 0.2 and uvMax.y 0.6, v = 1
    // becomes 0.2 and v = 0 becomes 0.6.
    for (std::size_t i = 0; i < uvs.size(); ++i)
        atlasUvs[i] = {quad->uvMin.x + uvs[i].x * (quad->uvMax.x - quad->uvMin.x),
                       quad->uvMax.y - uvs[i].y * (quad->uvMax.y - quad->uvMin.y)};
    builder.Triangles(vertices, atlasUvs, colors, indices, quad->texture);
}

}  // namespace game
