#pragma once
#include "engine/scene/component.h"

#include <memory>
#include <vector>

namespace engine {
class AudioClip;
class AudioSource;
}  // namespace engine

namespace game {

/// Lets the lower layers play the interface's sounds: the wallet's spent money.
void InstallInterfaceHooks();

/// The interface's sounds for the whole application: clicks, errors and jingles, played on a
/// small ring of sources so that a busy moment drops a sound instead of cutting another. It is
/// found on the node named "UISounds", or made from its template, and outlives scene loads.
class UISounds : public engine::Component {
public:
    static void Describe(engine::TypeInfo<UISounds>& type);

    std::shared_ptr<engine::AudioClip> sndClick, sndError, sndWeaponChange, sndSpentMoney, sndRevive,
        sndTutorial;
    int sourceCount = 8;

    static UISounds& Instance();
    /// The source that plays it, or none when the clip is missing or every source is busy.
    static engine::Ref<engine::AudioSource> Play(const std::shared_ptr<engine::AudioClip>& sound,
                                                 bool loop = false);
    static void PlayClick();
    static void PlayError();
    static void PlayTutorial();
    static void PlayWeaponChange();
    static void PlaySpentMoney();
    static void PlayRevive();

    /// Makes the sources, once.
    void Init();
    const std::vector<engine::Ref<engine::AudioSource>>& Sources() const { return sources; }

protected:
    void OnCreate() override { Init(); }

private:
    engine::Ref<engine::AudioSource> InternalPlaySound(const std::shared_ptr<engine::AudioClip>& sound,
                                                       bool loop);

    std::vector<engine::Ref<engine::AudioSource>> sources;
    bool isChecked = false;
    int robin = 0;
};

}  // namespace game
