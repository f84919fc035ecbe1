/*
 * Finds or builds the shared sound component and plays clips on its pool of audio sources. The
 * static play calls go through Instance, which remembers the component in an application-wide slot
 * and makes sure Init has filled the pool. InternalPlaySound then looks for an idle source,
 * starting after the one used last. Init uses the same slot to recognise a duplicate component.
 */
#include "ui/widgets/ui_sounds.h"

#include "account/wallet.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"

namespace game {

ENGINE_REGISTER(UISounds, engine::Component);

namespace {

// Holds the shared component for the running application. Init and Instance both set it, and an
// empty reference sends Instance searching again.
struct SoundsSlot {
    engine::Ref<UISounds> instance;
};

}  // namespace

void UISounds::Describe(engine::TypeInfo<UISounds>& type) {
    type.Requires<engine::AudioSource>();
    type.Field("sndClick", &UISounds::sndClick).Required();
    type.Field("sndError", &UISounds::sndError).Required();
    type.Field("sndWeaponChange", &UISounds::sndWeaponChange).Required();
    type.Field("sndSpentMoney", &UISounds::sndSpentMoney).Required();
    type.Field("sndRevive", &UISounds::sndRevive).Required();
    type.Field("sndTutorial", &UISounds::sndTutorial).Required();
    type.Field("sourceCount", &UISounds::sourceCount).NonZero();
}

void InstallInterfaceHooks() {
    // The instance is looked up when the hook is called, not here, so installing it neither
    // searches for nor builds the component.
    Wallet::PlaySpentMoney = [] { UISounds::PlaySpentMoney(); };
}

UISounds& UISounds::Instance() {
    auto& slot = engine::AppStatic<SoundsSlot>();
    if (slot.instance) return *slot.instance;
    auto& app = engine::Application::Current();
    // The persistent scene is searched before the active one, so a component already kept there
    // wins over one a newly loaded scene brings.
    engine::Ref<engine::Node> node = app.PersistentScene().FindDeep("UISounds");
    if (!node) node = app.ActiveScene().FindDeep("UISounds");
    // A node with the right name but no UISounds on it counts as not found, and a separate node is
    // made.
    if (!node || !node->GetComponent<UISounds>()) {
        // None in the scene: one made from the template's settings, kept over scene loads.
        const auto original = engine::Content::LoadTemplate("ui/ui_sounds")->root->GetComponent<UISounds>();
        node = app.PersistentScene().CreateNode("UISounds");
        // The source and its flag come before the UISounds component, because Init takes this
        // source as its first and copies the flag to the rest.
        auto source = node->AddComponent<engine::AudioSource>();
        source->ignoreListenerPause = true;
        auto made = node->AddComponent<UISounds>();
        made->sndClick = original->sndClick;
        made->sndError = original->sndError;
        made->sndWeaponChange = original->sndWeaponChange;
        made->sndSpentMoney = original->sndSpentMoney;
        made->sndRevive = original->sndRevive;
        made->sndTutorial = original->sndTutorial;
        made->sourceCount = original->sourceCount;
    }
    auto sounds = node->GetComponent<UISounds>();
    // A component found in a scene may not have had its OnCreate yet. If it has, isChecked makes
    // this call do nothing.
    sounds->Init();
    slot.instance = sounds;
    return *sounds;
}

void UISounds::Init() {
    if (isChecked) return;
    isChecked = true;
    auto& slot = engine::AppStatic<SoundsSlot>();
    if (slot.instance && slot.instance.Get() != this) {
        // Another component already holds the slot, so this one removes its whole node and leaves
        // its pool empty.
        engine::Destroy(GetNode());
        return;
    }
    slot.instance = engine::Ref<UISounds>(this);
    auto first = Owner().GetComponent<engine::AudioSource>();
    sources = {first};
    // Starts at 1 because the node's own source is the first of the pool: a sourceCount of 8 adds
    // seven more, set up like the first.
    for (int i = 1; i < sourceCount; ++i) {
        auto source = Owner().AddComponent<engine::AudioSource>();
        source->volume = first->volume;
        source->playOnAwake = first->playOnAwake;
        source->loop = first->loop;
        source->ignoreListenerPause = first->ignoreListenerPause;
        sources.push_back(source);
    }
}

engine::Ref<engine::AudioSource> UISounds::InternalPlaySound(const std::shared_ptr<engine::AudioClip>& sound,
                                                             bool loop) {
    if (!sound) return {};
    const int count = static_cast<int>(sources.size());
    for (int i = 0; i < count; ++i) {
        // Wraps round the pool: with 8 sources and robin at 6 the order is 6, 7, 0, 1 and so on.
        const int at = (i + robin) % count;
        auto source = sources[static_cast<std::size_t>(at)];
        if (!source || source->IsPlaying()) continue;
        // The next search begins behind this source, which spreads sounds over the pool.
        robin = (at + 1) % count;
        if (loop) {
            source->clip = sound;
            source->loop = true;
            source->Play();
        } else {
            // The source may have played a loop before, so its clip and loop flag are reset ahead
            // of the one-shot.
            source->clip.reset();
            source->loop = false;
            source->PlayOneShot(sound);
        }
        return source;
    }
    return {};
}

engine::Ref<engine::AudioSource> UISounds::Play(const std::shared_ptr<engine::AudioClip>& sound, bool loop) {
    return Instance().InternalPlaySound(sound, loop);
}

void UISounds::PlayClick() {
    // Instance runs here to reach the clip and again inside Play; the first call may build the
    // component, the second finds it in the slot.
    Play(Instance().sndClick);
}
void UISounds::PlayError() {
    Play(Instance().sndError);
}
void UISounds::PlayTutorial() {
    Play(Instance().sndTutorial);
}
void UISounds::PlayWeaponChange() {
    Play(Instance().sndWeaponChange);
}
void UISounds::PlaySpentMoney() {
    Play(Instance().sndSpentMoney);
}
void UISounds::PlayRevive() {
    Play(Instance().sndRevive);
}

}  // namespace game
