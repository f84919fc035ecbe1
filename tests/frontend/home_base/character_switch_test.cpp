#include "frontend/front_end_fixture.h"

#include "account/account.h"
#include "account/inventories/character_inventory.h"
#include "account/user_account.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "engine/scene/node.h"
#include "frontend/home_base/character_switch.h"

namespace {

using game::CharacterItem;
using game::CharacterSwitchDialog;

class CharacterSwitch : public test::FrontEndTest {};

// A character waiting for a world outside the progression worlds names no world to complete.
TEST_F(CharacterSwitch, TheUnlockHintNamesOnlyAProgressionWorld) {
    const auto& worlds = game::DataManager::Instance().ProgressionWorlds();
    ASSERT_GT(worlds.Count(), 0);
    CharacterItem character;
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

// A rank row has room for two grants: a rank of one grant, or of a grant the game does not know,
// hides the child left over; the start shows the weapon alone.
TEST_F(CharacterSwitch, ARankRowShowsOnlyTheGrantsItHas) {
    auto blade = game::DataManager::Instance().Characters().Get("blade");
    ASSERT_TRUE(blade);
    CharacterItem character = *blade;
    using Node = CharacterItem::CharacterProgressionNode;
    const Node perk{CharacterItem::ProgressType::PERK, blade->progression.at(0).choices.at(0).data};
    character.progression = {{{perk}}, {{perk, Node{CharacterItem::ProgressType::PERK, "no-such-perk"}}}};
    struct Case {
        int level;
        bool first, second;
    };
    // The first rank shows the weapon the character starts with and its ability; the later ones
    // their grants, the second only where it exists.
    for (const Case& c : {Case{0, true, true}, Case{1, true, false}, Case{2, true, false}}) {
        auto row = Instantiate("ui/frontend/character_rank")->GetComponent<game::CharacterLevelInfoItem>();
        ASSERT_TRUE(row);
        ASSERT_EQ(row->stats.size(), 2u);
        row->SetUI(character, c.level);
        EXPECT_EQ(row->stats[0]->Owner().ActiveSelf(), c.first) << c.level;
        EXPECT_EQ(row->stats[1]->Owner().ActiveSelf(), c.second) << c.level;
    }
}

}  // namespace
