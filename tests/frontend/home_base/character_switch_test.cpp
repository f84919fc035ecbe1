#include "frontend/front_end_fixture.h"

#include "account/account.h"
#include "account/inventories/character_inventory.h"
#include "account/user_account.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "frontend/home_base/character_switch.h"

#include <vector>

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

// A rank row shows the start's weapon and ability, a rank's single grant across the row, or a
// rank's choice side by side; a choice the game does not know hides its place.
TEST_F(CharacterSwitch, ARankRowShowsOnlyTheGrantsItHas) {
    auto blade = game::DataManager::Instance().Characters().Get("blade");
    ASSERT_TRUE(blade);
    CharacterItem character = *blade;
    using Node = CharacterItem::CharacterProgressionNode;
    const Node perk{CharacterItem::ProgressType::PERK, blade->progression.at(0).choices.at(0).data};
    const Node unknown{CharacterItem::ProgressType::PERK, "no-such-perk"};
    character.progression = {{{perk}}, {{perk, perk}}, {{perk, unknown}}};
    struct Case {
        int level;
        const char* group;
        std::vector<bool> shown;  ///< the group's grant places, in order
    };
    const Case cases[] = {{0, "start", {true, true}},
                          {1, "one", {true}},
                          {2, "choice", {true, true}},
                          {3, "choice", {true, false}}};
    for (const Case& c : cases) {
        auto row = Instantiate("ui/frontend/character_rank")->GetComponent<game::CharacterLevelInfoItem>();
        ASSERT_TRUE(row);
        row->SetUI(character, c.level);
        for (const auto& group : {row->defaultObj, row->oneStatObj, row->choiceStatsObj})
            EXPECT_EQ(group->ActiveSelf(), group->name == c.group) << c.level << " " << group->name;
        std::vector<bool> shown;
        auto& group = *row->Owner().Find(c.group);
        for (std::size_t i = 0; i < group.ChildCount(); ++i)
            if (group.Child(i)->GetComponent<game::CharacterLevelStatItem>())
                shown.push_back(group.Child(i)->ActiveSelf());
        EXPECT_EQ(shown, c.shown) << c.level;
    }
    // A starting powerup is named as the game names it, not by a text key that has no entry.
    const Node barrier{CharacterItem::ProgressType::STARTING_POWERUP, "barrier"};
    character.progression.push_back({{perk, barrier}});
    auto row = Instantiate("ui/frontend/character_rank")->GetComponent<game::CharacterLevelInfoItem>();
    row->SetUI(character, 4);
    auto second = row->Owner().Find("choice/second")->GetComponent<game::CharacterLevelStatItem>();
    EXPECT_EQ(second->nameLabel->text, "Barrier");
}

// A rank of the carousel shows only the choices it has; a character not owned counts as at its
// start, so that its first rank is open and a later one locked with the rank it takes.
TEST_F(CharacterSwitch, ACarouselRankShowsItsChoicesAndOpensOnlyWhenReached) {
    auto blade = game::DataManager::Instance().Characters().Get("blade");
    ASSERT_TRUE(blade);
    ASSERT_FALSE(game::Account::MyAccount().CharacterInventory->HasCharacter("blade"));
    CharacterItem character = *blade;
    const auto perk = blade->progression.at(0).choices.at(0);
    character.progression = {{{perk}}, {{perk, perk}}};
    auto row =
        Instantiate("ui/frontend/character_progression")->GetComponent<game::CharacterLevelProgression>();
    ASSERT_TRUE(row);
    row->SetUI(character, 0);
    EXPECT_FALSE(row->Locked());
    EXPECT_TRUE(row->firstChoiceIcon->GetNode()->ActiveSelf());
    EXPECT_FALSE(row->secondChoiceIcon->GetNode()->ActiveSelf());
    // Nothing to open without a second choice.
    row->OnClick();
    EXPECT_FALSE(row->Open());

    row->SetUI(character, 1);
    EXPECT_TRUE(row->Locked());
    EXPECT_TRUE(row->lockObj->ActiveSelf());
    EXPECT_EQ(row->requirementTxt->text, "Rank 2");
    row->OnClick();
    EXPECT_FALSE(row->Open());

    // Shown again for an owned character, the row is unlocked; two taps give back its size.
    game::Account::MyAccount().CharacterInventory->AddCharacterShards("blade", 0, false);
    ASSERT_TRUE(game::Account::MyAccount().CharacterInventory->AddCharacter("blade", 1, false));
    row->SetUI(character, 1);
    EXPECT_FALSE(row->Locked());
    EXPECT_FALSE(row->lockObj->ActiveSelf());
    const glm::vec2 size = row->progressionRect->sizeDelta;
    row->OnClick();
    EXPECT_TRUE(row->Open());
    EXPECT_NE(row->progressionRect->sizeDelta, size);
    row->OnClick();
    EXPECT_FALSE(row->Open());
    EXPECT_EQ(row->progressionRect->sizeDelta, size);
}

}  // namespace
