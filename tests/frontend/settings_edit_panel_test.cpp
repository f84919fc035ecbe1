// The developers' editor of stored settings: numbers are written as numbers, anything else as
// text, and a key that is not stored is refused with the error sound.
#include "frontend/settings_edit_panel.h"

#include "account/storage/user_data.h"
#include "engine/audio/audio_source.h"
#include "engine/base/settings_store.h"
#include "engine/gui/scroll_rect.h"
#include "frontend/front_end_fixture.h"
#include "ui/widgets/ui_sounds.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {
namespace {

class SettingsEditPanelTest : public test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        panel = Instantiate("ui/frontend/settings_edit")->GetComponent<SettingsEditPanel>();
        ASSERT_TRUE(panel);
        // Counts each time the panel tells that it saved, so a test can tell one write from none
        // or two.
        saved = panel->onSettingsSaved.AddListener([this] { ++saves; });
        Frames();
    }
    void Write(const std::string& key, const std::string& value) {
        panel->keyInput->SetText(key);
        panel->valueInput->SetText(value);
        panel->OnWrite();
    }
    // Returns whatever the value field holds after the read. When the key is refused the field is
    // left alone, so the result is then the text that stood there before.
    std::string Read(const std::string& key) {
        panel->keyInput->SetText(key);
        panel->OnRead();
        return panel->valueInput->text;
    }
    // Looks through every sound source for one playing the error clip, so the number tells how
    // many error sounds are running at this moment.
    long ErrorsPlaying() const {
        auto& sounds = UISounds::Instance();
        return std::count_if(sounds.Sources().begin(), sounds.Sources().end(),
                             [&](const auto& source) { return source->IsPlaying(*sounds.sndError); });
    }
    engine::Ref<SettingsEditPanel> panel;
    engine::Subscription saved;
    int saves = 0;
};

TEST_F(SettingsEditPanelTest, WholeNumbersRealsAndTextsAreStoredAsSuch) {
    struct Case {
        std::string typed;
        std::size_t kind;  // the stored value's alternative: whole number, real, text
        std::string readBack;
    };
    int written = 0;
    // The number must fill the whole text apart from blanks around it: " 1.5 " is stored as a real
    // and reads back as "1.5", while "12abc" stays text. The key is typed with blanks too and must
    // be found without them.
    for (const Case& c : {Case{"12", 0, "12"}, Case{" 1.5 ", 1, "1.5"}, Case{"abc", 2, "abc"},
                          Case{"-3", 0, "-3"}, Case{"12abc", 2, "12abc"}}) {
        Write("  dev.test ", c.typed);
        ++written;
        const auto stored = engine::SettingsStore::Device()->Get("dev.test");
        ASSERT_TRUE(stored) << c.typed;
        EXPECT_EQ(stored->index(), c.kind) << c.typed;
        EXPECT_EQ(saves, written) << "each write saves and tells";
        // Cleared first, because a refused read would leave the typed text in the field and could
        // pass for a good one.
        panel->valueInput->SetText("");
        EXPECT_EQ(Read("dev.test"), c.readBack);
    }
}

TEST_F(SettingsEditPanelTest, AnUnknownKeyIsRefusedAndTheValueStays) {
    panel->valueInput->SetText("kept");
    EXPECT_EQ(Read("dev.never.stored"), "kept");
    EXPECT_EQ(ErrorsPlaying(), 1);
    // Blanks alone are trimmed to an empty key, so neither a save nor an entry under "" may
    // follow.
    Write("   ", "5");
    EXPECT_EQ(saves, 0) << "an empty key writes nothing";
    EXPECT_FALSE(UserData::HasKey(""));
}

}  // namespace
}  // namespace game
