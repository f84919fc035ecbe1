/*
 * Plays one-shot sounds at world points through a fixed ring of audio sources made on awakening.
 * The Play overloads narrow down step by step, from an effect, container, group or list to a
 * single clip, and the clip overload alone touches the ring. Each source shares its index with an
 * attachment, which InternalUpdate reads to let a playing sound follow a node. A call that plays
 * nothing returns an empty source, so callers must test the result.
 */
#include "presentation/sound/sound_effect_manager.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/audio/audio_system.h"
#include "engine/base/random.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/scene/node.h"
#include "flow/feedback/sound_effect.h"

#include <algorithm>

namespace game {

void SoundEffectManager::Describe(engine::TypeInfo<SoundEffectManager>& type) {
    type.Field("poolSize", &SoundEffectManager::poolSize).NonZero();
    type.Field("fleshHitEffects", &SoundEffectManager::fleshHitEffects);
    type.Field("shatterEffects", &SoundEffectManager::shatterEffects);
    type.Field("combustEffects", &SoundEffectManager::combustEffects);
    type.Field("punchEffects", &SoundEffectManager::punchEffects);
}

void SoundEffectManager::InternalAwake() {
    // At least one source is made, because sources[0] is filled unconditionally below.
    const auto size = static_cast<std::size_t>(std::max(poolSize, 1));
    sources.assign(size, {});
    attachments.assign(size, {});
    // Child 0 must exist and carry an AudioSource: it is both the first source and the template
    // the others are copied from, as further children of this node.
    const engine::Ref<engine::Node> first = Owner().Child(0);
    sources[0] = first->GetComponent<engine::AudioSource>();
    for (std::size_t i = 1; i < size; ++i)
        sources[i] = engine::CopyNode(*first, GetNode())->GetComponent<engine::AudioSource>();
}

void SoundEffectManager::InternalUpdate() {
    for (std::size_t i = 0; i < sources.size(); ++i) {
        const Source& source = sources[i];
        // A source without an attachment stays where Play put it, and an idle one is left alone
        // until its next turn.
        if (source && attachments[i] && source->IsPlaying())
            source->Owner().SetWorldPosition(attachments[i]->WorldPosition());
    }
}

SoundEffectManager::Source SoundEffectManager::Play(const Clip& clip, glm::vec3 position, float volume,
                                                    const Attachment& attachTo) {
    // Checked before the ring advances, so a missing clip uses up no turn. The ring is empty until
    // InternalAwake has run.
    if (!clip || sources.empty()) return {};
    const auto index = static_cast<std::size_t>(sourceRobin);
    // Sources are taken strictly in turn, busy or not: with four, the calls use 0, 1, 2, 3 and
    // then 0 again. One still sounding is moved to the new position, so a larger pool lets more
    // sounds overlap undisturbed.
    Source source = sources[index];
    // Written even when attachTo is empty, or the source would go on following the node of its
    // previous sound.
    attachments[index] = attachTo;
    sourceRobin = (sourceRobin + 1) % static_cast<int>(sources.size());
    source->volume = std::clamp(volume, 0.0f, 1.0f);
    source->Owner().SetWorldPosition(position);
    source->PlayOneShot(clip);
    return source;
}

SoundEffectManager::Source SoundEffectManager::Play(const std::vector<Clip>& clips, glm::vec3 position,
                                                    float volume, const Attachment& attachTo) {
    if (clips.empty()) return {};
    const auto count = static_cast<std::int32_t>(clips.size());
    // The pick is used directly as an index, which relies on Range leaving out its upper bound.
    const std::int32_t pick = engine::AudioSystem::Get().SoundRandom().Range(0, count);
    return Play(clips[static_cast<std::size_t>(pick)], position, volume, attachTo);
}

SoundEffectManager::Source SoundEffectManager::Play(const SoundGroup* group, glm::vec3 position, float volume,
                                                    const Attachment& attachTo) {
    if (!group) return {};
    // An empty clip from the group is dropped by the clip overload.
    return Play(group->GetRandom(), position, volume, attachTo);
}

SoundEffectManager::Source SoundEffectManager::Play(const std::shared_ptr<SoundGroupContainer>& container,
                                                    glm::vec3 position, float volume,
                                                    const Attachment& attachTo) {
    if (!container) return {};
    return Play(&container->Group, position, volume, attachTo);
}

SoundEffectManager::Source SoundEffectManager::Play(const SoundEffect* effect, glm::vec3 position,
                                                    const Attachment& attachTo) {
    // Zero chance is ruled out here because a draw of exactly 0 would pass the comparison below.
    if (!effect || !effect->Group || effect->Chance == 0) return {};
    engine::Random& random = engine::AudioSystem::Get().SoundRandom();
    // With Chance 0.3, a draw of 0.45 stays silent and 0.2 plays. At 1 or more no number is drawn.
    if (effect->Chance < 1 && random.Value() > effect->Chance) return {};
    // Varies repeated sounds a little: Volume 0.8 plays somewhere from 0.6 to 0.8. Results above 1
    // are clamped when the clip is played.
    const float volume = random.Range(0.75f * effect->Volume, effect->Volume);
    return Play(effect->Group, position, volume, attachTo);
}

// This and the three methods below differ only in the field they draw from; a field left unset
// plays nothing.
SoundEffectManager::Source SoundEffectManager::PlayFleshHit(glm::vec3 position, float volume,
                                                            const Attachment& attachTo) {
    return Play(fleshHitEffects, position, volume, attachTo);
}

SoundEffectManager::Source SoundEffectManager::PlayShatterEffect(glm::vec3 position, float volume,
                                                                 const Attachment& attachTo) {
    return Play(shatterEffects, position, volume, attachTo);
}

SoundEffectManager::Source SoundEffectManager::PlayCombustEffect(glm::vec3 position, float volume,
                                                                 const Attachment& attachTo) {
    return Play(combustEffects, position, volume, attachTo);
}

SoundEffectManager::Source SoundEffectManager::PlayPunchHit(glm::vec3 position, float volume,
                                                            const Attachment& attachTo) {
    return Play(punchEffects, position, volume, attachTo);
}

ENGINE_REGISTER(SoundEffectManager, GameComponent);

}  // namespace game
