#pragma once
#include "engine/scene/object.h"
#include "flow/manager/game_component.h"

#include <glm/glm.hpp>

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
class Node;
}  // namespace engine

namespace game {

struct SoundEffect;
struct SoundGroup;
class SoundGroupContainer;

/// Plays the level's positional one-shots (hits, shots, deaths, pickups, doors) from a fixed ring
/// of audio sources, so that no audio object is made during play. The ring is the first child
/// and copies of it; each sound takes the next source in turn, whatever still plays on it.
class SoundEffectManager : public GameComponent {
public:
    using Source = engine::Ref<engine::AudioSource>;
    using Clip = std::shared_ptr<engine::AudioClip>;
    using Attachment = engine::Ref<engine::Node>;

    static void Describe(engine::TypeInfo<SoundEffectManager>& type);
    bool SingleInstance() const override { return true; }

    /// Each returns the source that plays, or none when nothing plays. The source belongs to a
    /// later sound once `poolSize` more have played.
    Source Play(const Clip& clip, glm::vec3 position, float volume, const Attachment& attachTo = {});
    Source Play(const std::vector<Clip>& clips, glm::vec3 position, float volume,
                const Attachment& attachTo = {});
    Source Play(const SoundGroup* group, glm::vec3 position, float volume, const Attachment& attachTo = {});
    Source Play(const std::shared_ptr<SoundGroupContainer>& container, glm::vec3 position, float volume,
                const Attachment& attachTo = {});
    Source Play(const SoundEffect* effect, glm::vec3 position, const Attachment& attachTo = {});

    Source PlayFleshHit(glm::vec3 position, float volume, const Attachment& attachTo = {});
    Source PlayShatterEffect(glm::vec3 position, float volume, const Attachment& attachTo = {});
    Source PlayCombustEffect(glm::vec3 position, float volume, const Attachment& attachTo = {});
    Source PlayPunchHit(glm::vec3 position, float volume, const Attachment& attachTo = {});

    const std::vector<Source>& Sources() const { return sources; }
    int Robin() const { return sourceRobin; }

    int poolSize = 16;
    std::vector<Clip> fleshHitEffects;
    std::vector<Clip> shatterEffects;
    std::vector<Clip> combustEffects;
    std::vector<Clip> punchEffects;

protected:
    void InternalAwake() override;
    void InternalUpdate() override;

private:
    std::vector<Attachment> attachments;
    int sourceRobin = 0;
    std::vector<Source> sources;
};

}  // namespace game
