// The talent trainer's screen as the content makes it: an upgrade is paid and saved with its
// raise, a short wallet changes nothing, and a reroll moves the raise once, for gems.
#include "frontend/talents/talent_upgrade_ui.h"

#include "account/account.h"
#include "account/inventories/talents.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "engine/content/content.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "frontend/front_end_fixture.h"
#include "frontend/talents/talent_view.h"
#include "ui/dynamic_ui.h"
#include "ui/tooltips/tooltips.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(TalentRerollPrice, IsTheRootOfATenthOfTheUpgradePrice) {
    const struct {
        int dukats, gems;
    } cases[] = {{9000, 30}, {99, 3}, {100, 3}, {9, 0}, {0, 0}, {-5, 0}};
    for (const auto& [dukats, gems] : cases)
        EXPECT_EQ(TalentUpgradeUI::RerollPriceFor(dukats), gems) << dukats;
}

class TalentUpgradeUITest : public test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        root = Instantiate("ui/frontend/home_shops");
        screen = root->Find("TalentUpgradeUI")->GetComponent<TalentUpgradeUI>();
        // The scene's manager enables its components once they are set up; there is none here.
        screen->SetEnabled(true);
        shop = app->ActiveScene().CreateNode("stall")->AddComponent<TalentShop>();
        run = WarpedRun(0);
        Frames();
        screen->Show(*run, *shop);
        Seconds(0.5);
    }
    Talent& Starting() const { return *(*Account::MyAccount().Talents)["upgrade_startingPerks"]; }
    engine::Ref<engine::Node> Node(const std::string& path) const { return screen->Owner().Find(path); }
    Wallet& Purse() const { return *Account::MyAccount().Wallet; }

    engine::Ref<engine::Node> root;
    engine::Ref<TalentUpgradeUI> screen;
    engine::Ref<TalentShop> shop;
    std::shared_ptr<PlaySession> run;
};

TEST_F(TalentUpgradeUITest, AShortWalletSaysSoAndChangesNothing) {
    ASSERT_EQ(Purse()[Currency::Dukat()], 0);
    EXPECT_EQ(screen->TalentViews().size(), Account::MyAccount().Talents->Count());
    // A card built while the screen was hidden keeps the locked look it was given once it shows.
    const auto& locked = *screen->TalentViews().at("talent-health");
    EXPECT_EQ(locked.talentName->text, "LOCKED");
    EXPECT_EQ(locked.talentName->color, locked.lockedTextColor);
    // A card's description left open closes when the not-enough dialog comes up over it, with
    // the game standing still behind the screen as it does in the base.
    engine::Time::SetScale(0);
    Tap(engine::Ref<engine::Node>(&screen->TalentViews().at("upgrade_startingPerks")->Owner()));
    Seconds(0.5);
    auto description = TooltipManager::Instance().GetTooltip("TitleTooltip");
    ASSERT_TRUE(description && description->UI->IsShown());
    auto shortButton = Node("safe/panel/buttons/short");
    ASSERT_TRUE(shortButton && shortButton->ActiveSelf());
    Tap(shortButton);
    Seconds(0.5);
    ASSERT_TRUE(TopDialog());
    EXPECT_TRUE(description->UI->IsHidden());
    engine::Time::SetScale(1);
    EXPECT_EQ(Starting().Level(), 0);
    EXPECT_EQ(Account::MyAccount().PlayerUpgradeLevel(), 0);
    EXPECT_FALSE(screen->Animating());
}

TEST_F(TalentUpgradeUITest, AnUpgradeRaisesTheStartingPerksFirstAndARerollMovesItOnceForGems) {
    Purse().AddAmount(Currency::Dukat(), 300, "test");
    Frames(2);
    EXPECT_FALSE(Node("safe/panel/buttons/short")->ActiveSelf());
    Tap(Node("safe/panel/buttons/upgrade"));
    EXPECT_TRUE(screen->Animating());
    EXPECT_EQ(Purse()[Currency::Dukat()], 300);
    Seconds(3);
    EXPECT_FALSE(screen->Animating());
    EXPECT_EQ(Starting().Level(), 1);
    EXPECT_EQ(Purse()[Currency::Dukat()], 250);
    EXPECT_TRUE(Node("front/reroll")->ActiveSelf());
    EXPECT_EQ(Node("front/keep/face/caption")->GetComponent<engine::UiText>()->text, "ACCEPT");
    EXPECT_EQ(screen->TalentViews().at("upgrade_startingPerks")->Level(), 1);
    // The raised talent's description names what its new level gives, in front and on its card.
    const std::string described = "Extra perk choices at the start of every run: 1.";
    EXPECT_EQ(Node("front/description")->GetComponent<engine::UiText>()->text, described);
    EXPECT_EQ(screen->TalentViews().at("upgrade_startingPerks")->Description(), described);
    // What it gave before the raise and what it gives now read side by side.
    EXPECT_EQ(Node("front/before/value")->GetComponent<engine::UiText>()->text, "0");
    EXPECT_EQ(Node("front/before/now")->GetComponent<engine::UiText>()->text, "1");

    // The next raise costs 60 dukats, so a reroll costs the root of 6: 2 gems.
    Purse().AddAmount(Currency::Gem(), 10, "test");
    const int gems = Purse()[Currency::Gem()];
    Tap(Node("front/reroll/gems"));
    Seconds(3);
    EXPECT_EQ(Starting().Level(), 0);
    EXPECT_EQ(Account::MyAccount().PlayerUpgradeLevel(), 1);
    EXPECT_EQ(Purse()[Currency::Gem()], gems - 2);
    EXPECT_EQ(Purse()[Currency::Dukat()], 250);
    EXPECT_FALSE(Node("front/reroll")->ActiveSelf());
    EXPECT_EQ(Node("front/keep/face/caption")->GetComponent<engine::UiText>()->text, "CONTINUE");
    EXPECT_EQ(screen->TalentViews().at("upgrade_startingPerks")->Level(), 0);
}

// The notice of rearranged talent levels keeps its own message unless it is handed one.
TEST_F(TalentUpgradeUITest, TheRearrangedLevelsNoticeShowsTheTextItIsGiven) {
    const auto notice = engine::Content::LoadTemplate("ui/talents/talent_levels_reordered");
    auto shown = TalentLevelsReorderedDialog::Show(*notice).As<TalentLevelsReorderedDialog>();
    ASSERT_TRUE(shown);
    Frames(2);
    EXPECT_FALSE(shown->excessLevelsLabel->text.empty());
    EXPECT_FALSE(shown->dismissable);
    shown->OnClose();
    Frames(30);
    shown = TalentLevelsReorderedDialog::Show(*notice, std::string("3 levels moved"))
                .As<TalentLevelsReorderedDialog>();
    ASSERT_TRUE(shown);
    Frames(2);
    EXPECT_EQ(shown->excessLevelsLabel->text, "3 levels moved");
}

}  // namespace
}  // namespace game
