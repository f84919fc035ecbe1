/*
 * Checks the player's settings, which are read from stored text through one shared manager.
 * Calling FloatValue or BoolValue without an argument reads a setting, and with an argument
 * changes it. Changes are written to the store when OnFocusLost is called. Reset makes the next
 * access read the store again.
 */
#include "account/settings_manager.h"
#include "account/account_fixture.h"

namespace {

using game::Pref;
using game::SettingsManager;

class Settings : public test::AccountTest {
protected:
    void TearDown() override {
        // The manager is shared by the whole process, so it is dropped here to keep one test's
        // settings out of the next. This comes before the fixture it was used with is taken down.
        SettingsManager::Reset();
        AccountTest::TearDown();
    }
};

TEST_F(Settings, AFreshInstallHasTheDefaults) {
    EXPECT_EQ(SettingsManager::Get(Pref::SensitivityX).FloatValue(), 200);
    EXPECT_EQ(SettingsManager::Get(Pref::SoundMasterVolume).FloatValue(), 1);
    EXPECT_TRUE(SettingsManager::Get(Pref::VibrationFeedback).BoolValue());
    EXPECT_FALSE(SettingsManager::Get(Pref::InvertX).BoolValue());
    EXPECT_EQ(SettingsManager::DescriptionOf(Pref::Uninitialized).DefaultStringValue(), "");
}

TEST_F(Settings, ChangesReachTheStoreWhenFocusIsLost) {
    SettingsManager::Get(Pref::SoundMasterVolume).FloatValue(0.5f);
    SettingsManager::Get(Pref::SensitivityX).FloatValue(500);
    SettingsManager::Get(Pref::InvertY).BoolValue(true);
    SettingsManager::Instance().OnFocusLost();
    EXPECT_EQ(store->Saved("settings.SoundMasterVolume"), engine::StoredValue(std::string("0.5")));
    // Settings are stored as text: numbers with a point, and true as "True".
    EXPECT_EQ(store->Saved("settings.InvertY"), engine::StoredValue(std::string("True")));
    Relaunch();
    // Without the reset the manager could answer from memory, and the checks below would say
    // nothing about the store.
    SettingsManager::Reset();
    EXPECT_EQ(SettingsManager::Get(Pref::SensitivityX).FloatValue(), 500);
    EXPECT_TRUE(SettingsManager::Get(Pref::InvertY).BoolValue());
}

TEST_F(Settings, AStoredTextThatDoesNotReadGivesThatDefaultOnly) {
    // The texts are stored before the first Get, so the manager finds them when it reads.
    game::UserData::SetString("settings.SoundMasterVolume", "0,5");
    game::UserData::SetString("settings.VibrationEffects", "yes");
    game::UserData::SetString("settings.InvertX", "TRUE");
    EXPECT_EQ(SettingsManager::Get(Pref::SoundMasterVolume).FloatValue(), 1);
    // "yes" is not a readable bool; true is the default here. InvertX has false as its default, so
    // its true comes from the text, whose case does not matter.
    EXPECT_TRUE(SettingsManager::Get(Pref::VibrationEffects).BoolValue());
    EXPECT_TRUE(SettingsManager::Get(Pref::InvertX).BoolValue());
}

TEST_F(Settings, ReadingAsAnotherTypeIsRefused) {
    try {
        (void)SettingsManager::Get(Pref::InvertX).FloatValue();
        // Reached when the read does not throw, which would otherwise let the test pass unnoticed.
        FAIL();
    } catch (const engine::Error& error) {
        EXPECT_STREQ(error.what(), "Trying to access Bool preference as Float.");
    }
}

}  // namespace
