#pragma once
#include "engine/content/asset.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
template <typename T>
class TypeInfo;
}  // namespace engine

namespace game {

/// A set of interchangeable clips: the swings of a knife, the growls of a walker. One of them is
/// drawn each time the set plays.
struct SoundGroup {
    static void Describe(engine::TypeInfo<SoundGroup>& type);

    std::vector<std::shared_ptr<engine::AudioClip>> clips;

    /// A clip drawn from `clips`, or none when there are none.
    std::shared_ptr<engine::AudioClip> GetRandom() const;
};

/// One sound group kept as its own file, so that many actors and weapons can share it.
class SoundGroupContainer : public engine::Asset {
public:
    static void Describe(engine::TypeInfo<SoundGroupContainer>& type);

    SoundGroup Group;
};

/// A sound that data names: a shared group, how loud it plays and how often.
struct SoundEffect {
    static void Describe(engine::TypeInfo<SoundEffect>& type);

    /// The loudest it plays; each play draws between three quarters of it and all of it.
    float Volume = 1;
    /// 0 never plays, 1 or more always.
    float Chance = 1;
    std::shared_ptr<SoundGroupContainer> Group;
};

}  // namespace game
