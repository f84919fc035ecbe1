#pragma once
#include "account/settings_manager.h"
#include "engine/base/event.h"
#include "engine/scene/component.h"

#include <string>

namespace engine {
class RectTransform;
class Slider;
class Toggle;
class UiText;
}  // namespace engine

namespace game {

/// A slider of one of the player's numeric options (sensitivity, volume): it shows the stored
/// value whenever it is created or shown, writes every change through, and turns its ball three
/// times over the whole range.
class SliderSetting : public engine::Component {
public:
    static void Describe(engine::TypeInfo<SliderSetting>& type);

    Pref boundSetting = Pref::Uninitialized;
    bool integerValue = false;
    engine::Ref<engine::Slider> mySlider;
    engine::Ref<engine::UiText> autoLabel;
    engine::Ref<engine::RectTransform> spinningBall;

    /// The stored option into the slider.
    void PullData();
    /// The slider into the stored option.
    void PushData();
    /// The slider's change listener.
    void OnValueChange(float value);

protected:
    void OnCreate() override;
    void OnStart() override;
    void OnEnable() override;

private:
    void Spin();
    SettingsManager::SettingsValue* myValue = nullptr;
    engine::Subscription changes;
};

/// An on/off switch of a stored truth value: it shows the stored value when it is created, and a
/// flip clicks, stores (inverted for an option whose stored sense is the opposite), saves, lets
/// the game read its settings again and tells its listeners the key and the new value.
class SlidingSwitch : public engine::Component {
public:
    static void Describe(engine::TypeInfo<SlidingSwitch>& type);

    bool value = true;
    std::string settingsKey;
    bool invertedSetting = false;
    bool defaultSetting = false;
    bool autoReloadSettings = true;
    engine::Ref<engine::Toggle> tg;
    /// The knob's track: the knob (its first child) stands at the left end while off and at the
    /// right end while on.
    engine::Ref<engine::RectTransform> sliderContainer;
    /// The key and the new value, after every flip.
    engine::Event<const std::string&, bool> onSwitch;

    /// The stored value into the switch.
    void PullData();
    /// The toggle's change listener.
    void OnToggle(bool state);

protected:
    void OnCreate() override;

private:
    void ShowKnob(bool animate);
    engine::Subscription changes;
};

}  // namespace game
