#pragma once
#include "engine/base/random.h"
#include "engine/scene/component.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {
class FallingBody;
class RectTransform;
}  // namespace engine

namespace game {

class DynamicUI;

/// Jitters its object about where it stood on its first frame: toward a fresh random offset and
/// back and forth about an axis. An interface box jitters its anchored place.
class Shaker : public engine::Component {
public:
    static void Describe(engine::TypeInfo<Shaker>& type);

    float positionSpeed = 10;
    /// Also the turning speed, in degrees a second.
    float rotationSpeed = 10;
    glm::vec3 positionOffset{1, 1, 1};
    glm::vec3 axis{0, 0, 1};
    float positionChangeTime = 0.5f;
    float rotationChangeTime = 0.5f;
    bool Animate = true;

    glm::vec3 OriginalPosition() const { return originalPosition; }

protected:
    void OnUpdate() override;

private:
    glm::vec3 Position() const;
    void SetPosition(const glm::vec3& position);
    glm::vec3 DrawTarget();

    bool init = false;
    glm::vec3 originalPosition{0};
    float positonPhase = 0;
    glm::vec3 prevPosition{0};
    float rotationPhase = 0;
    glm::vec3 shakeDirection{0};
    engine::Random dice{0x5eedu};
};

/// Keeps its object unturned in the world, however its parent turns.
class RotationFixer : public engine::Component {
public:
    static void Describe(engine::TypeInfo<RotationFixer>& type);

protected:
    void OnLateUpdate() override;
};

/// Takes its object away after a time, or a second after its falling body has come to rest.
class AutoDespawner : public engine::Component {
public:
    static void Describe(engine::TypeInfo<AutoDespawner>& type);
    float totalTimeRemaining = 5;
    float sleepTimeRemaining = 1;

    void ResetTo(float totalTime, float sleepTime);

protected:
    void OnCreate() override;
    void OnUpdate() override;

private:
    engine::Ref<engine::FallingBody> body;
};

/// A sprite of a reveal: pushed out from its parent's middle, it shakes a moment, then flies off
/// turning, slowed by its drag and pulled by its forces, and hides after its time.
class SpriteParticle : public engine::Component {
public:
    static void Describe(engine::TypeInfo<SpriteParticle>& type);

    glm::vec2 drag{0};
    glm::vec2 constantForces{0};
    engine::Ref<engine::RectTransform> spriteRect;
    float animationTime = 1;
    engine::Ref<DynamicUI> UI;
    /// Degrees a second.
    float angleSpeed = 0;
    engine::Ref<Shaker> shaker;

    void AnimateForce(float force);
    void OnFullyHidden();

    bool Animating() const { return animate; }
    glm::vec2 StartingForce() const { return startingForce; }
    glm::vec2 OutsideForce() const { return outsideForce; }
    float Phase() const { return phase; }

protected:
    void OnUpdate() override;

private:
    bool animate = false;
    glm::vec2 outsideForce{0};
    float phase = 0;
    glm::vec2 startingForce{0};
};

/// Pushes a hand-placed set of sprite particles out at once.
class SpriteParticleManager : public engine::Component {
public:
    static void Describe(engine::TypeInfo<SpriteParticleManager>& type);
    std::vector<engine::Ref<SpriteParticle>> spriteParticles;
    float force = 100;

    void AnimateForce();
};

}  // namespace game
