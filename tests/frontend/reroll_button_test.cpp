// The talents' reroll price: a tenth of the next upgrade's cost, rewritten after each upgrade.
#include "frontend/daily/reroll_button.h"

#include "account/inventories/talents.h"
#include "account/user_account.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "ui/ui_account_fixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class RerollButtonTest : public test::UiAccountTest {};

TEST_F(RerollButtonTest, ThePriceFollowsTheTalentLevelsAndAGoneButtonHearsNoMore) {
    auto& talents = *Account::MyAccount().Talents;
    ASSERT_FALSE(talents.Talents().empty());
    ASSERT_EQ(Account::MyAccount().PlayerUpgradeLevel(), 0);
    auto button = Make("ui/daily/reroll_panel")->GetComponent<RerollButton>();
    ui->Step();
    ASSERT_TRUE(button->text);
    ASSERT_TRUE(button->userAccount);
    // No level yet: the row before the first is the first, 50 gems an upgrade, 5 a reroll.
    EXPECT_EQ(button->text->text, "5");

    Talent& talent = *talents.Talents().front();
    talent.Upgrade();
    talent.Upgrade();
    talents.OnTalentUpgrade.Raise(talent);
    // Two levels: row 1, 60 gems.
    EXPECT_EQ(button->text->text, "6");
    talent.Upgrade();
    button->Show();
    EXPECT_EQ(button->text->text, "9");

    engine::Destroy(button->GetNode());
    ui->Step();
    talents.OnTalentUpgrade.Raise(talent);
}

}  // namespace
}  // namespace game
