/*
 * Plays short-lived particle effects from pools keyed by the name of the template's root node. The
 * container finds or builds a pool, the pool takes a copy and sets its pose, and the copy then
 * runs itself: each update counts down its life, moves it to its target and, on the first one,
 * starts its systems. When the life is used up the copy stops and deactivates itself. Callers may
 * get an empty reference and must check it before they place, scale or tint the effect.
 */
#include "flow/feedback/pooled_particle_effect.h"

#include "core/random/util_random.h"
#include "engine/base/log.h"
#include "engine/base/random.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/graphics/particles.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"

#include <glm/gtc/quaternion.hpp>

namespace game {

void PooledParticleEffect::Describe(engine::TypeInfo<PooledParticleEffect>& type) {
    type.Field("systems", &PooledParticleEffect::systems);
    type.Field("colorizedSystems", &PooledParticleEffect::colorizedSystems);
    type.Field("lifetime", &PooledParticleEffect::lifetime);
    type.Field("stopAutoPlay", &PooledParticleEffect::stopAutoPlay);
}

// Remembers the scale and colours as the template set them. `PoolStart` puts the scale back, while
// the colours stay as last set until `ResetColor` is called.
void PooledParticleEffect::PoolInitialize() {
    defaultScale = Owner().LocalScale();
    defaultStartColors.clear();
    for (const auto& system : colorizedSystems)
        defaultStartColors.push_back(system ? system->settings.color : glm::vec4(1));
}

// Clears the target, offset and turn of the last use, so `Follow` has to come after this call or
// its target is lost.
void PooledParticleEffect::PoolStart() {
    currentLife = lifetime;
    Owner().SetLocalScale(defaultScale);
    Owner().SetActive(true);
    targetTransform = {};
    offset = glm::vec3(0);
    followRotation = false;
    SetEnabled(true);
    // The systems start at the next update, once whoever took the copy has placed, turned and
    // scaled it: a burst is thrown into the world from where its node stands at that moment.
    startPending = !stopAutoPlay;
}

void PooledParticleEffect::PoolStop() {
    startPending = false;
    for (const auto& system : systems)
        if (system) system->Stop();
    Owner().SetActive(false);
    SetActive(false);
}

void PooledParticleEffect::Restart() {
    for (const auto& system : systems)
        if (system) {
            // Stopping first makes a system that is still running begin again from its start.
            system->Stop(true);
            system->Play();
        }
}

// Tints only the colourised systems, yet `andPlay` restarts all of them. With `stopAutoPlay` set,
// `OnUpdate` never starts the systems, so this flag is a way to do it.
void PooledParticleEffect::SetColor(glm::vec4 color, bool andPlay) {
    for (const auto& system : colorizedSystems)
        if (system) system->settings.color = color;
    if (andPlay) Restart();
}

void PooledParticleEffect::ResetColor(bool andPlay) {
    // Bounded by both lists: before `PoolInitialize` has run there are no saved colours, and
    // nothing is changed.
    for (std::size_t i = 0; i < colorizedSystems.size() && i < defaultStartColors.size(); ++i)
        if (colorizedSystems[i]) colorizedSystems[i]->settings.color = defaultStartColors[i];
    if (andPlay) Restart();
}

// Only records the target; the node moves at the next update. An empty `root` leaves the effect
// where it stands.
void PooledParticleEffect::Follow(const engine::Ref<engine::Node>& root, glm::vec3 offsetFromRoot,
                                  bool withRotation) {
    targetTransform = root;
    offset = offsetFromRoot;
    followRotation = withRotation;
}

// Needs a live target, which `OnUpdate` checks. With a target at (10, 0, 0) whose forward is +x
// and up is +y, the offset (0, 1, 2) gives (12, 1, 0) when the rotation is followed and (10, 1, 2)
// when it is not.
void PooledParticleEffect::Place() {
    const engine::Node& target = *targetTransform;
    const bool own = followRotation;
    const glm::vec3 right = own ? target.Right() : glm::vec3(1, 0, 0);
    const glm::vec3 up = own ? target.Up() : glm::vec3(0, 1, 0);
    const glm::vec3 forward = own ? target.Forward() : glm::vec3(0, 0, 1);
    Owner().SetWorldPosition(target.WorldPosition() + right * offset.x + up * offset.y + forward * offset.z);
    if (own) Owner().SetLocalRotation(target.LocalRotation());
}

void PooledParticleEffect::OnUpdate() {
    if (!Active()) return;
    // The life ends on the update that reaches zero: 1 second in steps of 0.25 stops on the
    // fourth. If the first step uses it all up, the systems never start.
    currentLife -= engine::Time::Delta();
    if (currentLife <= 0) {
        PoolStop();
        return;
    }
    // An effect whose object is gone stays where it was until its life ends.
    if (targetTransform) Place();
    // Comes after `Place`, so that the burst leaves from the target's present position and not
    // from last frame's.
    if (startPending) {
        startPending = false;
        Restart();
    }
}

void ParticleEffectPool::Describe(engine::TypeInfo<ParticleEffectPool>& type) {
    type.Field<engine::Ref<PooledParticleEffect>>("templateComponent", &ParticleEffectPool::templateComponent)
        .Required();
    type.Field<int32_t>("prewarmCount", &ParticleEffectPool::prewarmCount);
}

// The node's name is the lookup key. Renaming the node hides the pool from `GetPool`, and
// `PreparePool` would then build a second one.
const std::string& ParticleEffectPool::UniqueTag() const {
    return Owner().name;
}

engine::Ref<PooledParticleEffect> ParticleEffectPool::Spawn(glm::vec3 position, bool randomRotation) {
    engine::Ref<PooledParticleEffect> effect = Get();
    if (!effect) return effect;
    effect->Owner().SetWorldPosition(position);
    float turn = 0;
    // Draws only when asked, so an unturned effect does not advance the engine's random sequence.
    if (randomRotation) turn = Util::EngineRandom().Range(0.0f, 360.0f);
    // Set even for a turn of 0, because `PoolStart` does not reset the rotation that the last use
    // left.
    effect->Owner().SetLocalRotation(glm::angleAxis(glm::radians(turn), glm::vec3(0, 1, 0)));
    return effect;
}

engine::Ref<PooledParticleEffect> ParticleEffectPool::SpawnAt(const engine::Ref<engine::Node>& root,
                                                              glm::vec3 offset, bool followRotation) {
    engine::Ref<PooledParticleEffect> effect = Get();
    if (!effect) return effect;
    engine::Node& node = effect->Owner();
    // The pose is set here as well as in `Place`, so the copy is already in position when the
    // caller receives it.
    if (!root) {
        node.SetWorldPosition(offset);
        node.SetLocalRotation(glm::quat(1, 0, 0, 0));
    } else {
        const bool own = followRotation;
        const glm::vec3 right = own ? root->Right() : glm::vec3(1, 0, 0);
        const glm::vec3 up = own ? root->Up() : glm::vec3(0, 1, 0);
        const glm::vec3 forward = own ? root->Forward() : glm::vec3(0, 0, 1);
        node.SetWorldPosition(root->WorldPosition() + right * offset.x + up * offset.y + forward * offset.z);
        node.SetLocalRotation(own ? root->LocalRotation() : glm::quat(1, 0, 0, 0));
    }
    effect->Follow(root, offset, followRotation);
    return effect;
}

void EffectsContainer::Describe(engine::TypeInfo<EffectsContainer>& type) {
    type.Field("preWarmList", &EffectsContainer::preWarmList);
}

void EffectsContainer::InternalAwake() {
    for (const auto& effect : preWarmList)
        if (effect) PreparePool(effect);
}

// Skips pools that no longer exist, so `PreparePool` makes a new one in their place.
engine::Ref<ParticleEffectPool> EffectsContainer::GetPool(const std::string& name) const {
    for (const auto& pool : pools)
        if (pool && pool->UniqueTag() == name) return pool;
    return {};
}

// `effect` must not be null. Two templates whose roots share a name also share the pool of
// whichever came first.
engine::Ref<ParticleEffectPool> EffectsContainer::PreparePool(
    const std::shared_ptr<engine::Template>& effect) {
    const std::string& name = effect->root->name;
    if (auto found = GetPool(name)) return found;
    engine::Ref<engine::Node> holder = GetNode()->AddChild(name);
    auto pool = holder->AddComponent<ParticleEffectPool>();
    // The template, count and mode are filled in before `Reinitialize`, so that it works from
    // these values and not the defaults.
    pool->templateComponent = effect->root->GetComponent<PooledParticleEffect>();
    pool->prewarmCount = kPrewarm;
    pool->mode = PoolingMode::ExpandAsNeeded;
    pool->Reinitialize();
    pools.push_back(pool);
    return pool;
}

engine::Ref<ParticleEffectPool> EffectsContainer::NamedPool(const std::string& name) const {
    auto pool = GetPool(name);
    if (!pool) engine::LogError("There's no effect named '{}' in the pool!", name);
    return pool;
}

// Builds the pool if this template has none yet, so a template that was not prepared pays for that
// on its first spawn.
engine::Ref<PooledParticleEffect> EffectsContainer::Spawn(const std::shared_ptr<engine::Template>& effect,
                                                          glm::vec3 position, bool randomRotation) {
    return PreparePool(effect)->Spawn(position, randomRotation);
}

engine::Ref<PooledParticleEffect> EffectsContainer::Spawn(const std::string& name, glm::vec3 position,
                                                          bool randomRotation) {
    // A name alone cannot build a pool, so an unknown one is logged and gives an empty reference.
    auto pool = NamedPool(name);
    return pool ? pool->Spawn(position, randomRotation) : engine::Ref<PooledParticleEffect>();
}

engine::Ref<PooledParticleEffect> EffectsContainer::SpawnAt(const std::shared_ptr<engine::Template>& effect,
                                                            const engine::Ref<engine::Node>& root,
                                                            glm::vec3 offset, bool followRotation) {
    return PreparePool(effect)->SpawnAt(root, offset, followRotation);
}

engine::Ref<PooledParticleEffect> EffectsContainer::SpawnAt(const std::string& name,
                                                            const engine::Ref<engine::Node>& root,
                                                            glm::vec3 offset, bool followRotation) {
    auto pool = NamedPool(name);
    return pool ? pool->SpawnAt(root, offset, followRotation) : engine::Ref<PooledParticleEffect>();
}

ENGINE_REGISTER(PooledParticleEffect, PoolableComponent);
ENGINE_REGISTER(ParticleEffectPool, engine::Component);
ENGINE_REGISTER(EffectsContainer, GameComponent);

}  // namespace game
