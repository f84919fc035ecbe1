/*
 * Draws one clip at random from a group of sounds and names the fields that data fills in.
 */
#include "flow/feedback/sound_effect.h"

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_system.h"
#include "engine/base/random.h"
#include "engine/content/type_info.h"

namespace game {

void SoundGroup::Describe(engine::TypeInfo<SoundGroup>& type) {
    type.Field("clips", &SoundGroup::clips);
}

std::shared_ptr<engine::AudioClip> SoundGroup::GetRandom() const {
    // An empty group gives null, which the caller has to expect.
    if (clips.empty()) return nullptr;
    // With three clips the index must be 0, 1 or 2, so this relies on Range leaving out its upper
    // bound.
    const auto count = static_cast<std::int32_t>(clips.size());
    // From the sounds' own generator: which clip plays never moves the game's random.
    return clips[static_cast<std::size_t>(engine::AudioSystem::Get().SoundRandom().Range(0, count))];
}

void SoundGroupContainer::Describe(engine::TypeInfo<SoundGroupContainer>& type) {
    type.Field("Group", &SoundGroupContainer::Group);
}

void SoundEffect::Describe(engine::TypeInfo<SoundEffect>& type) {
    type.Field("Volume", &SoundEffect::Volume);
    type.Field("Chance", &SoundEffect::Chance);
    type.Field("Group", &SoundEffect::Group);
}

ENGINE_REGISTER(SoundGroupContainer, engine::Asset);

}  // namespace game
