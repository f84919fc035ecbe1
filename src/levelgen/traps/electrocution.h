#pragma once
#include "engine/physics/collider.h"
#include "flow/manager/world_component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Light;
class Node;
}  // namespace engine

namespace game {

class Actor;

/// A live gap across a tile, between two sides. It rests for `idleTime`, then for `shockTime`
/// throws arcs across every few tenths of a second: through someone standing in the gap when there
/// is anyone, hurting them, or straight from side to side when there is nobody.
class ElectrocutionHazard : public WorldComponent, public engine::TriggerListener {
public:
    static void Describe(engine::TypeInfo<ElectrocutionHazard>& type);
    bool SingleInstance() const override { return false; }

    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    bool Shocking() const { return idleRemaining <= 0; }
    const std::vector<engine::Ref<Actor>>& ActorsInside() const { return actorsInside; }

    /// The damage tag of its hits.
    std::string uniqueTag;
    /// Where the arcs start and end; read once when the hazard wakes.
    engine::Ref<engine::Node> sideA;
    engine::Ref<engine::Node> sideB;
    engine::Ref<engine::Light> shockLight;
    engine::Ref<engine::AudioSource> shockSource;
    float idleTime = 4;
    float shockTime = 4;
    /// Points of one hit, from `electricityMin` to below `electricityMax`.
    int32_t electricityMin = 5;
    int32_t electricityMax = 20;
    /// How far an arc's end strays along a side's right (x) and up (y).
    glm::vec2 sideMin{0};
    glm::vec2 sideMax{0};
    /// Played at every shock.
    std::vector<std::shared_ptr<engine::AudioClip>> emptyShock;
    std::vector<std::shared_ptr<engine::AudioClip>> hitShock;
    float emptyIntervalMin = 0.1f;
    float emptyIntervalMax = 0.3f;

protected:
    void InternalAwake() override;
    void InternalUpdate() override;

private:
    struct Side {
        glm::vec3 position{0};
        glm::vec3 right{1, 0, 0};
        glm::vec3 up{0, 1, 0};
    };
    static Side Read(const engine::Ref<engine::Node>& node);
    glm::vec3 EndOn(const Side& side) const;
    void Shock();
    void Glow(glm::vec3 at, float intensity);

    Side a;
    Side b;
    std::vector<engine::Ref<Actor>> actorsInside;
    float idleRemaining = 0;
    float shockRemaining = 0;
    float shockCountdown = 1;
    float lightIntensityMax = 10;
};

}  // namespace game
