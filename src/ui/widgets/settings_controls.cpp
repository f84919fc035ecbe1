/*
 * Ties a slider and a toggle to the player's stored options in both directions. PullData brings
 * the stored value into the control, and a change listener, subscribed in OnCreate, writes the
 * player's changes back. The slider works through a SettingsValue pointer and the switch through a
 * UserData key. Each also moves an optional ornament, the ball or the knob, to match its control.
 */
#include "ui/widgets/settings_controls.h"

#include "account/storage/user_data.h"
#include "engine/content/type_info.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/tween.h"
#include "flow/manager/game_manager.h"
#include "ui/widgets/ui_sounds.h"

#include <glm/gtc/quaternion.hpp>

#include <cmath>

namespace game {

ENGINE_REGISTER(SliderSetting, engine::Component);
ENGINE_REGISTER(SlidingSwitch, engine::Component);

void SliderSetting::Describe(engine::TypeInfo<SliderSetting>& type) {
    type.Field("boundSetting", &SliderSetting::boundSetting);
    type.Field("integerValue", &SliderSetting::integerValue);
    type.Field("mySlider", &SliderSetting::mySlider).Required();
    type.Field("autoLabel", &SliderSetting::autoLabel);
    type.Field("spinningBall", &SliderSetting::spinningBall);
}

void SliderSetting::OnCreate() {
    // A borrowed pointer that pulling and pushing both read through, so it has to be set before
    // either can run.
    myValue = &SettingsManager::Get(boundSetting);
    const PrefDescription& description = *myValue->Description;
    if (autoLabel) autoLabel->text = description.UIName;
    mySlider->wholeNumbers = integerValue;
    mySlider->minValue = integerValue ? static_cast<float>(description.intMin) : description.floatMin;
    mySlider->maxValue = integerValue ? static_cast<float>(description.intMax) : description.floatMax;
    // Subscribed only after the limits are set, so an adjustment they cause in the slider cannot
    // be written back over the stored option.
    changes = mySlider->onValueChanged.Subscribe([this](float value) { OnValueChange(value); });
    PullData();
}

void SliderSetting::OnStart() {
    PullData();
}

void SliderSetting::OnEnable() {
    // The pointer is still null if enabling comes before OnCreate, which does its own pull.
    if (myValue) PullData();
}

void SliderSetting::PullData() {
    if (integerValue) {
        // Compared as rounded whole numbers, so a slider at 2.9999 already counts as a stored 3
        // and is left alone.
        if (static_cast<int>(std::nearbyint(mySlider->Value())) != myValue->IntValue())
            mySlider->SetValue(static_cast<float>(myValue->IntValue()), false);
    } else if (mySlider->Value() != myValue->FloatValue()) {
        mySlider->SetValue(myValue->FloatValue(), false);
    }
    Spin();
}

void SliderSetting::PushData() {
    if (integerValue) {
        const int rounded = static_cast<int>(std::nearbyint(mySlider->Value()));
        // Writes only a real difference; a slider movement that rounds to the same number does not
        // touch the option.
        if (rounded != myValue->IntValue()) myValue->IntValue(rounded);
    } else if (mySlider->Value() != myValue->FloatValue()) {
        myValue->FloatValue(mySlider->Value());
    }
}

// The argument is ignored because PushData and Spin read the slider itself, so the slider must
// already hold the new value when it notifies.
void SliderSetting::OnValueChange(float) {
    PushData();
    Spin();
}

void SliderSetting::Spin() {
    if (!spinningBall) return;
    const float range = mySlider->maxValue - mySlider->minValue;
    // On a range of 0 to 10, the value 2.5 gives a share of 0.25 and a turn of -270 degrees. A
    // range of zero width leaves the ball unturned.
    const float share = range == 0 ? 0.0f : (mySlider->Value() - mySlider->minValue) / range;
    spinningBall->Owner().SetLocalRotation(
        glm::angleAxis(glm::radians(share * -1080.0f), glm::vec3(0, 0, 1)));
}

void SlidingSwitch::Describe(engine::TypeInfo<SlidingSwitch>& type) {
    type.Field("value", &SlidingSwitch::value);
    type.Field("settingsKey", &SlidingSwitch::settingsKey);
    type.Field("invertedSetting", &SlidingSwitch::invertedSetting);
    type.Field("defaultSetting", &SlidingSwitch::defaultSetting);
    type.Field("autoReloadSettings", &SlidingSwitch::autoReloadSettings);
    type.Field("tg", &SlidingSwitch::tg).Required();
    type.Field("sliderContainer", &SlidingSwitch::sliderContainer);
}

void SlidingSwitch::OnCreate() {
    changes = tg->onValueChanged.Subscribe([this](bool state) { OnToggle(state); });
    PullData();
}

void SlidingSwitch::PullData() {
    // With no key there is nothing to read, and the switch shows the value set on the component.
    if (!settingsKey.empty()) {
        const bool stored = UserData::GetBool(settingsKey, defaultSetting);
        // Must mirror the inversion in OnToggle: a stored true shows as off when inverted, and
        // switching on then stores false.
        value = invertedSetting ? !stored : stored;
    }
    tg->SetIsOn(value, false);
    ShowKnob(false);
}

void SlidingSwitch::OnToggle(bool state) {
    UISounds::PlayClick();
    if (!settingsKey.empty()) {
        value = state;
        UserData::SetBool(settingsKey, invertedSetting ? !state : state);
        // Stored and saved before the reload and the listeners, so both can already find the new
        // state in UserData.
        UserData::Save();
        if (autoReloadSettings)
            if (auto manager = GameManager::GetInstance()) manager->ReloadSettings();
    }
    ShowKnob(true);
    onSwitch(settingsKey, value);
}

void SlidingSwitch::ShowKnob(bool animate) {
    if (!sliderContainer || sliderContainer->Owner().ChildCount() == 0) return;
    auto knob = sliderContainer->Owner().Child(0);
    auto box = knob->GetComponent<engine::RectTransform>();
    if (!box) return;
    const float goal = tg->isOn ? 1.0f : 0.0f;
    // Ends a slide still running from an earlier flip, which would otherwise pull the knob against
    // the new goal.
    engine::Tweens::KillTarget(knob);
    // Anchors and pivot move together, so x 0 lines up the knob's left edge with the track's left
    // end and x 1 the right edge with the right end, without measuring widths. The y parts stay as
    // they were.
    const auto place = [box](float x) {
        box->anchorMin = {x, box->anchorMin.y};
        box->anchorMax = {x, box->anchorMax.y};
        box->pivot = {x, box->pivot.y};
    };
    if (!animate) {
        place(goal);
        return;
    }
    // Starts from where the knob stands now, so a flip in mid-slide turns round smoothly. The knob
    // is passed as the target for KillTarget above to find.
    engine::Tweens::Value(box->anchorMin.x, goal, 0.15f, place, knob)->SetUnscaled();
}

}  // namespace game
