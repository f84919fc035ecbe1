#include "ui/widgets/confetti.h"

#include "engine/content/type_info.h"
#include "engine/gui/ui_resources.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"

#include <glm/gtc/constants.hpp>

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

ENGINE_REGISTER(Confetti, engine::Graphic);

void Confetti::Describe(engine::TypeInfo<Confetti>& type) {
    type.Field("icon", &Confetti::icon);
    type.Field("capacity", &Confetti::capacity).NonZero();
    type.Field("maxSize", &Confetti::maxSize);
    type.Field("minShare", &Confetti::minShare);
    type.Field("lifetimeMin", &Confetti::lifetimeMin);
    type.Field("lifetimeMax", &Confetti::lifetimeMax).NonZero();
    type.Field("speedMin", &Confetti::speedMin);
    type.Field("speedMax", &Confetti::speedMax);
    type.Field("gravity", &Confetti::gravity);
    type.Field("spin", &Confetti::spin);
    type.Field("colors", &Confetti::colors);
}

void Confetti::OnCreate() {
    ring.assign(static_cast<std::size_t>(std::max(capacity, 1)), Particle{});
    SetEnabled(false);
}

int Confetti::EmitParticles(int count, float offsetRange) {
    const auto places = static_cast<std::size_t>(std::max(capacity, 1));
    if (ring.size() != places) {
        ring.resize(places);
        next %= places;
    }
    int started = 0;
    for (std::size_t looked = 0; looked < ring.size() && started < count; ++looked) {
        Particle& particle = ring[next];
        next = (next + 1) % ring.size();
        if (particle.Live()) continue;
        float x = 0, y = 0;
        dice.InsideUnitCircle(x, y);
        particle.position = center + glm::vec2(x, y) * offsetRange;
        const float direction = dice.Range(0.0f, glm::two_pi<float>());
        particle.velocity =
            dice.Range(speedMin, speedMax) * glm::vec2(std::cos(direction), std::sin(direction));
        particle.age = 0;
        particle.life = dice.Range(std::min(lifetimeMin, lifetimeMax), lifetimeMax);
        particle.size = maxSize * dice.Range(std::clamp(minShare, 0.0f, 1.0f), 1.0f);
        particle.angle = dice.Range(0.0f, 360.0f);
        particle.turn = dice.Range(-spin, spin) * 360;
        particle.color =
            colors.empty() ? glm::vec4(1)
                           : colors[static_cast<std::size_t>(dice.Range(0, static_cast<int>(colors.size())))];
        ++started;
    }
    if (started > 0) {
        SetEnabled(true);
        Owner().SetActive(true);
    }
    return started;
}

int Confetti::Alive() const {
    return static_cast<int>(
        std::count_if(ring.begin(), ring.end(), [](const Particle& p) { return p.Live(); }));
}

void Confetti::OnUpdate() {
    const float dt = engine::Time::UnscaledDelta();
    bool any = false;
    for (Particle& particle : ring) {
        if (!particle.Live()) continue;
        particle.age += dt;
        particle.velocity.y -= gravity * dt;
        particle.position += particle.velocity * dt;
        particle.angle += particle.turn * dt;
        any = any || particle.Live();
    }
    if (!any) SetEnabled(false);
}

void Confetti::Populate(engine::UiMeshBuilder& builder, const engine::UiRect& rect) {
    const glm::vec2 middle = rect.Center();
    std::optional<engine::AtlasQuad> quad;
    if (!icon.empty()) {
        const int pixels = static_cast<int>(std::ceil(maxSize * builder.PixelScale()));
        quad = engine::CurrentUiResources().Icon(icon, std::max(pixels, 1));
        if (!quad) return;
    }
    for (const Particle& particle : ring) {
        if (!particle.Live()) continue;
        const float left = 1 - particle.age / particle.life;
        const float size = particle.size * left;
        if (size <= 0) continue;
        glm::vec4 tinted = DrawColor() * particle.color;
        tinted.w *= std::min(1.0f, 2 * left);
        const glm::vec2 at = middle + particle.position;
        if (!quad) {
            const engine::UiMeshBuilder::Shape dot{
                {at - size * 0.5f, glm::vec2(size)}, tinted, size * 0.5f, 0, glm::vec4(0), size * 0.25f};
            builder.RoundedShape(dot);
            continue;
        }
        const float radians = glm::radians(particle.angle);
        const glm::vec2 across = 0.5f * size * glm::vec2(std::cos(radians), std::sin(radians));
        const glm::vec2 up(-across.y, across.x);
        const std::array<glm::vec2, 4> corners = {at - across - up, at - across + up, at + across + up,
                                                  at + across - up};
        const std::array<glm::vec2, 4> uvs = {glm::vec2(quad->uvMin.x, quad->uvMax.y), quad->uvMin,
                                              glm::vec2(quad->uvMax.x, quad->uvMin.y), quad->uvMax};
        const std::array<glm::vec4, 4> shades = {tinted, tinted, tinted, tinted};
        static constexpr std::array<std::uint32_t, 6> indices = {0, 1, 2, 0, 2, 3};
        builder.Triangles(corners, uvs, shades, indices, quad->texture);
    }
}

}  // namespace game
