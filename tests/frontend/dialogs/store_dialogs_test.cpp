// The store's dialogs from their templates: each opens through the dialog host and closes, the
// Halloween promotion's close closes even where a plain one may not, the
// no-ads offer holds its decline back for a moment of real time, a store that is not up leaves
// the prices empty, and the starter pack's promotion closes by itself unless tapped.
#include "frontend/dialogs/store_dialogs.h"

#include "engine/content/content.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "engine/scene/time.h"
#include "frontend/front_end_fixture.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/panels/tab_switcher.h"
#include "ui/shop/shop_panel.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class StoreDialogsTest : public test::FrontEndTest {
protected:
    engine::Ref<GenericDialog> Show(const std::string& path) {
        return DialogManager::ShowDialog(*engine::Content::LoadTemplate(path), "", "", true, {}, {}, {});
    }
};

TEST_F(StoreDialogsTest, EveryStoreDialogOpensAndClosesThroughTheHost) {
    for (const char* path :
         {"ui/dialogs/no_ads", "ui/dialogs/subscription_offer", "ui/dialogs/subscription_info",
          "ui/dialogs/subscription", "ui/dialogs/vip_subscription", "ui/dialogs/vip_pass",
          "ui/dialogs/buy_gems", "ui/dialogs/free_chest_notification", "ui/dialogs/starter_pack",
          "ui/dialogs/free_starter_pack"}) {
        auto dialog = Show(path);
        ASSERT_TRUE(dialog) << path;
        Seconds(0.5);
        EXPECT_EQ(TopDialog(), dialog) << path;
        dialog->Close(true);
        Seconds(0.6);
        EXPECT_FALSE(DialogManager::AnyVisible()) << path;
    }
}

// No event of the game opens the Halloween promotion; its one rule is that its close always closes.
TEST_F(StoreDialogsTest, TheHalloweenPromotionClosesEvenWhereItMayNotBeDismissed) {
    auto promotion = app->ActiveScene().CreateNode("Halloween")->AddComponent<HalloweenPromoDialog>();
    promotion->dismissable = false;
    int answers = 0;
    DialogResult answer = DialogResult::None;
    promotion->callbackFunction = [&](DialogResult result, const DialogValue&, const DialogValue&) {
        ++answers;
        answer = result;
    };
    EXPECT_FALSE(promotion->Close(false)) << "a plain close is refused";
    EXPECT_EQ(answers, 0);
    promotion->OnClose();
    EXPECT_EQ(answers, 1);
    EXPECT_EQ(answer, DialogResult::Close);
}

TEST_F(StoreDialogsTest, TheNoAdsDeclineWaitsOnRealTimeAndAStoreThatIsNotUpShowsNoPrices) {
    engine::Time::SetScale(0);
    auto dialog = Show("ui/dialogs/no_ads").As<NoAdsDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->priceNoAdsLabel->text, "");
    EXPECT_EQ(dialog->priceVIPLabel->text, "");
    Seconds(1.2);
    EXPECT_FALSE(dialog->NoThanks->ActiveSelf());
    Seconds(0.6);
    EXPECT_TRUE(dialog->NoThanks->ActiveSelf());
    Tap(dialog->NoThanks);
    Seconds(0.6);
    EXPECT_FALSE(DialogManager::AnyVisible());
    engine::Time::SetScale(1);
}

TEST_F(StoreDialogsTest, TheStarterPackPromotionClosesByItselfOrLeadsToTheShop) {
    Instantiate("ui/frontend/home_base");
    Frames(3);
    Seconds(0.5);
    Show("ui/dialogs/starter_pack");
    Seconds(3);
    EXPECT_FALSE(DialogManager::AnyVisible()) << "left alone, it closes two seconds after it showed";

    auto dialog = Show("ui/dialogs/starter_pack");
    Seconds(0.8);
    Tap(dialog->GetNode()->Find("pack"));
    Seconds(1);
    EXPECT_FALSE(DialogManager::AnyVisible());
    ASSERT_TRUE(TabSwitcher::Instance());
    EXPECT_EQ(TabSwitcher::Instance()->ActivePanelIndex(), 4) << "the tap leads to the shop";
}

}  // namespace
}  // namespace game
