// The settings' slider and on/off switch.
#include "ui/widgets/settings_controls.h"

#include "account/settings_manager.h"
#include "account/storage/user_data.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "ui/ui_account_fixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class SettingsControlsTest : public test::UiAccountTest {
protected:
    /// A copy of the template under a hidden holder, so that its fields can be set before it wakes.
    template <typename T>
    engine::Ref<T> Hidden(const std::string& templatePath) {
        holder = engine::MakeBox(ui->safe, "holder");
        holder->GetComponent<engine::RectTransform>()->Stretch();
        holder->SetActive(false);
        auto made = engine::Instantiate(*engine::Content::LoadTemplate(templatePath), holder);
        return made->GetComponent<T>();
    }
    void Wake() {
        holder->SetActive(true);
        engine::RebuildLayout();
        ui->Step();
    }
    engine::Ref<engine::Node> holder;
};

TEST_F(SettingsControlsTest, TheSliderShowsTheStoredOptionWritesADragThroughAndRollsItsBall) {
    SettingsManager::Get(Pref::SoundMasterVolume).FloatValue(0.25f);
    auto slider = Hidden<SliderSetting>("ui/controls/slider_setting");
    slider->boundSetting = Pref::SoundMasterVolume;
    Wake();
    EXPECT_EQ(slider->autoLabel->text, "Audio volume");
    EXPECT_FLOAT_EQ(slider->mySlider->Value(), 0.25f);
    // A quarter of three turns clockwise is three quarter turns clockwise: the ball's right side
    // points up.
    const glm::vec3 right = slider->spinningBall->Owner().LocalRotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(right.y, 1, 1e-4f);

    // A drag to the far right end sets the volume to its top.
    auto track = slider->mySlider->GetNode();
    const auto box = track->GetComponent<engine::RectTransform>();
    const glm::vec2 centre = test::UiFixture::Center(track);
    const glm::vec2 handle = test::UiFixture::Center(slider->spinningBall->GetNode());
    ui->Drag(handle, {centre.x + box->Size().x, centre.y}, 6);
    EXPECT_FLOAT_EQ(SettingsManager::Get(Pref::SoundMasterVolume).FloatValue(), 1);

    // Shown again after the option changed elsewhere, it shows the stored value.
    SettingsManager::Get(Pref::SoundMasterVolume).FloatValue(0.5f);
    slider->Owner().SetActive(false);
    slider->Owner().SetActive(true);
    EXPECT_FLOAT_EQ(slider->mySlider->Value(), 0.5f);
    const glm::vec3 half = slider->spinningBall->Owner().LocalRotation() * glm::vec3(1, 0, 0);
    EXPECT_NEAR(half.x, -1, 1e-4f) << "half of three turns is a half turn";
}

TEST_F(SettingsControlsTest, AnInvertedSwitchShownOnStoresFalseWhenTurnedOn) {
    UserData::SetBool("settings.quietNights", true);
    auto flip = Hidden<SlidingSwitch>("ui/controls/sliding_switch");
    flip->settingsKey = "settings.quietNights";
    flip->invertedSetting = true;
    std::vector<std::pair<std::string, bool>> heard;
    auto listening =
        flip->onSwitch.Subscribe([&](const std::string& key, bool on) { heard.emplace_back(key, on); });
    Wake();
    EXPECT_FALSE(flip->value);
    EXPECT_FALSE(flip->tg->isOn);

    ui->Tap(flip->GetNode());
    EXPECT_TRUE(flip->value);
    EXPECT_FALSE(UserData::GetBool("settings.quietNights", true));
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(heard[0], std::make_pair(std::string("settings.quietNights"), true));

    // The knob slides to the right end.
    ui->Step(20);
    const auto knob = flip->sliderContainer->Owner().Child(0)->GetComponent<engine::RectTransform>();
    EXPECT_FLOAT_EQ(knob->anchorMin.x, 1);
}

TEST_F(SettingsControlsTest, ASwitchWithoutAKeyStoresNothingAndPassesItsOwnValue) {
    auto flip = Hidden<SlidingSwitch>("ui/controls/sliding_switch");
    flip->value = false;
    std::vector<bool> heard;
    auto listening = flip->onSwitch.Subscribe([&](const std::string&, bool on) { heard.push_back(on); });
    Wake();
    ui->Tap(flip->GetNode());
    EXPECT_TRUE(flip->tg->isOn);
    EXPECT_EQ(heard, std::vector<bool>{false});
}

}  // namespace
}  // namespace game
