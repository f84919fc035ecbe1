#pragma once
#include "engine/gui/graphic.h"

#include "engine/base/random.h"

#include <glm/glm.hpp>

#include <string>
#include <vector>

namespace game {

/// A ring of small interface particles that burst from a point and fade: the dust where a reward
/// is won, the flares and sparkles of flying coins. It draws them itself, on real time, so that
/// they move on while the game stands still, and switches itself off when the last has faded.
class Confetti : public engine::Graphic {
public:
    static void Describe(engine::TypeInfo<Confetti>& type);
    Confetti() { raycastTarget = false; }

    /// The picture of a particle; none draws a soft round dot.
    std::string icon;
    /// How many particles the ring holds.
    int capacity = 32;
    /// The largest size of a particle as it starts, in canvas units; each starts between
    /// `minShare` of it and all of it, and shrinks to nothing over its life.
    float maxSize = 24;
    float minShare = 0.4f;
    /// Seconds.
    float lifetimeMin = 0.4f;
    float lifetimeMax = 0.8f;
    /// Canvas units a second, outward in a random direction.
    float speedMin = 40;
    float speedMax = 160;
    /// Canvas units a second squared, downward.
    float gravity = 0;
    /// Turns a second, either way, for pictures.
    float spin = 0.5f;
    /// Each particle takes one of these, multiplied by `color`.
    std::vector<glm::vec4> colors;
    /// Where particles start, in the box's space from its middle.
    glm::vec2 center{0};

    /// Starts up to `count` particles in free places of the ring, each at a random point within
    /// `offsetRange` of the centre; returns how many started. Any start switches it on.
    int EmitParticles(int count, float offsetRange);
    int Alive() const;

    void Populate(engine::UiMeshBuilder& builder, const engine::UiRect& rect) override;

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    struct Particle {
        glm::vec2 position{0}, velocity{0};
        float age = 0, life = 0, size = 0, angle = 0, turn = 0;
        glm::vec4 color{1};
        bool Live() const { return age < life; }
    };
    std::vector<Particle> ring;
    std::size_t next = 0;
    /// For show only: its own dice, never the game's.
    engine::Random dice{0xc0ffeeu};
};

}  // namespace game
