#include "frontend/home_base/character_switch.h"
#include "account/account_fixture.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"

namespace {

using game::CharacterSwitchDialog;

class CharacterSwitch : public test::AccountTest {};

// A character waiting for a world outside the progression worlds names no world to complete.
TEST_F(CharacterSwitch, TheUnlockHintNamesOnlyAProgressionWorld) {
    const auto& worlds = game::DataManager::Instance().ProgressionWorlds();
    ASSERT_GT(worlds.Count(), 0);
    game::CharacterItem character;
    character.uniqueTag = "someone";
    struct Case {
        int minWorld;
        bool named;
    };
    for (const Case& c : {Case{-1, false}, Case{0, false}, Case{1, true}, Case{worlds.Count(), true},
                          Case{worlds.Count() + 1, false}}) {
        character.minWorldUnlocked = c.minWorld;
        const std::string hint = CharacterSwitchDialog::UnlockHint(character);
        if (c.named)
            EXPECT_EQ(hint, "Complete the " + worlds[c.minWorld - 1]->Loc().Name() + " to unlock")
                << c.minWorld;
        else
            EXPECT_EQ(hint, "") << c.minWorld;
    }
    character.uniqueTag = "lisanga";
    EXPECT_EQ(CharacterSwitchDialog::UnlockHint(character), "Check how to unlock her in the achievements");
}

// The first read of a missing flag stores "false"; the carousel's unlock and close store "true".
TEST_F(CharacterSwitch, TheFirstTimeFlagsReadFalseUntilSet) {
    auto& info = game::Account::MyAccount().UserInfoData;
    EXPECT_FALSE(CharacterSwitchDialog::HasFinishedFTUE2());
    EXPECT_EQ(info["CharFTUE2"], "false");
    info["CharFTUE2"] = "true";
    EXPECT_TRUE(CharacterSwitchDialog::HasFinishedFTUE2());
    EXPECT_FALSE(CharacterSwitchDialog::HasFinishedFTUE());
}

}  // namespace
