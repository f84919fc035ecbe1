#pragma once
#include "core/object_pool.h"
#include "flow/manager/game_component.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {
class Node;
class ParticleSystem;
class Template;
}  // namespace engine

namespace game {

/// A copy of an effect template (a muzzle flash, an impact burst, an explosion) that its pool
/// hands out, plays at a point or on a moving object, and takes back when its life is over.
class PooledParticleEffect : public PoolableComponent {
public:
    static void Describe(engine::TypeInfo<PooledParticleEffect>& type);

    /// Every colourised system takes this start colour; with `andPlay` every system restarts.
    void SetColor(glm::vec4 color, bool andPlay);
    void ResetColor(bool andPlay);
    /// Follows `root` at `offset` along its axes (or the world's), turning with it when asked.
    void Follow(const engine::Ref<engine::Node>& root, glm::vec3 offsetFromRoot, bool withRotation);

    void PoolInitialize() override;
    void PoolStart() override;
    void PoolStop() override;

    std::vector<engine::Ref<engine::ParticleSystem>> systems;
    std::vector<engine::Ref<engine::ParticleSystem>> colorizedSystems;
    float lifetime = 3;
    bool stopAutoPlay = false;

    float CurrentLife() const { return currentLife; }
    const engine::Ref<engine::Node>& Target() const { return targetTransform; }

protected:
    void OnUpdate() override;

private:
    void Restart();
    /// The effect's position for the target's present pose.
    void Place();

    engine::Ref<engine::Node> targetTransform;
    glm::vec3 offset{0};
    bool followRotation = false;
    float currentLife = 0;
    bool startPending = false;
    glm::vec3 defaultScale{1};
    std::vector<glm::vec4> defaultStartColors;
};

/// The copies of one effect template; its node is named after the template.
class ParticleEffectPool : public ObjectPool<PooledParticleEffect> {
public:
    static void Describe(engine::TypeInfo<ParticleEffectPool>& type);

    const std::string& UniqueTag() const;
    /// An effect at `position`, turned at random about the vertical when asked.
    engine::Ref<PooledParticleEffect> Spawn(glm::vec3 position, bool randomRotation);
    /// An effect on `root` at `offset` along its axes (or the world's), following it; without a
    /// root the offset is a world position.
    engine::Ref<PooledParticleEffect> SpawnAt(const engine::Ref<engine::Node>& root, glm::vec3 offset,
                                              bool followRotation);
};

/// Keeps one pool of effect copies per template, made in advance for the templates that actors
/// and weapons prepare, so that no effect object is made during a fight.
class EffectsContainer : public GameComponent {
public:
    static void Describe(engine::TypeInfo<EffectsContainer>& type);
    bool SingleInstance() const override { return true; }
    static constexpr int kPrewarm = 8;

    engine::Ref<ParticleEffectPool> PreparePool(const std::shared_ptr<engine::Template>& effect);
    engine::Ref<ParticleEffectPool> GetPool(const std::string& name) const;

    engine::Ref<PooledParticleEffect> Spawn(const std::shared_ptr<engine::Template>& effect,
                                            glm::vec3 position, bool randomRotation);
    engine::Ref<PooledParticleEffect> Spawn(const std::string& name, glm::vec3 position, bool randomRotation);
    engine::Ref<PooledParticleEffect> SpawnAt(const std::shared_ptr<engine::Template>& effect,
                                              const engine::Ref<engine::Node>& root, glm::vec3 offset,
                                              bool followRotation);
    engine::Ref<PooledParticleEffect> SpawnAt(const std::string& name, const engine::Ref<engine::Node>& root,
                                              glm::vec3 offset, bool followRotation);

    std::vector<std::shared_ptr<engine::Template>> preWarmList;

protected:
    void InternalAwake() override;

private:
    /// The pool of that name, or none after logging that there is none.
    engine::Ref<ParticleEffectPool> NamedPool(const std::string& name) const;
    std::vector<engine::Ref<ParticleEffectPool>> pools;
};

}  // namespace game
