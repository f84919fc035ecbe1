// The home base's product shop as the content makes it: store rows without a store say so and
// charge nothing, a store's price and its purchase are shown while the shop is open, and a dukat
// pack is paid in gems only when the wallet holds them.
#include "frontend/home_base/iap_shop_view.h"

#include "account/account.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "flow/session/play_session.h"
#include "frontend/front_end_fixture.h"
#include "services/iap_manager.h"
#include "services/outside_services.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Path from the view's own node to its cards: "gems/cards/small" is looked up as
// "safe/panel/body/gems/cards/small".
constexpr const char* Body = "safe/panel/body/";

// Holds the shop view, the purchase component it is shown with and a run. SetUp does not open the
// shop, so a test can first fill the purse or install a store and then call Open.
class IAPShopViewTest : public test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        root = Instantiate("ui/frontend/home_shops");
        screen = root->Find("IAPShopView")->GetComponent<IAPShopView>();
        screen->SetEnabled(true);
        shop = app->ActiveScene().CreateNode("mailbox")->AddComponent<IAPShop>();
        run = WarpedRun(0);
        Frames();
    }
    void TearDown() override {
        // One test installs a scripted store in the shared services; it must not reach the tests
        // that expect none.
        OutsideServices::Reset();
        FrontEndTest::TearDown();
    }
    void Open() {
        screen->Show(*run, *shop);
        Seconds(0.5);
    }
    std::string PriceOf(const std::string& card) const {
        return Node(card + "/buy/face/price")->GetComponent<engine::UiText>()->text;
    }
    void TapBuy(const std::string& card) {
        Tap(Node(card + "/buy"));
        Seconds(0.5);
    }
    // Answers an empty string when no dialog is up or it has no message, so a missing dialog fails
    // the comparison instead of crashing the test.
    std::string TopText() const {
        auto dialog = TopDialog();
        return dialog && dialog->messageText ? dialog->messageText->text : "";
    }
    engine::Ref<engine::Node> Node(const std::string& card) const {
        return screen->Owner().Find(std::string(Body) + card);
    }
    // A reference into the account's own wallet, so a balance read after a purchase is the new
    // one.
    Wallet& Purse() const { return *Account::MyAccount().Wallet; }

    engine::Ref<engine::Node> root;
    engine::Ref<IAPShopView> screen;
    engine::Ref<IAPShop> shop;
    std::shared_ptr<PlaySession> run;
};

TEST_F(IAPShopViewTest, WithoutAStoreTheGemPacksSayOfflineAndChargeNothing) {
    Purse().UpdateAmount(Currency::Gem(), 30, false);
    Open();
    // Gem packs need the store and say offline without it. Dukat packs are priced in gems, so they
    // keep their prices of 20 and 100.
    const struct {
        const char* card;
        const char* price;
    } rows[] = {{"gems/cards/small", "offline"},
                {"gems/cards/medium", "offline"},
                {"gems/cards/max", "offline"},
                {"dukats/cards/small", "20"},
                {"dukats/cards/medium", "100"}};
    for (const auto& [card, price] : rows)
        EXPECT_EQ(PriceOf(card), price) << card;

    TapBuy("gems/cards/medium");
    EXPECT_EQ(TopText(), "You seem to be offline!");
    EXPECT_EQ(Purse()[Currency::Gem()], 30);
    EXPECT_EQ(Purse()[Currency::Dukat()], 0);
}

TEST_F(IAPShopViewTest, AStorePurchaseIsToldOnlyWhileTheShopIsOpen) {
    auto store = std::make_shared<ScriptedStore>();
    // Two successes are scripted: one for the tap, one for the purchase made after closing. The
    // second must succeed too, or the missing dialog would prove nothing about the closed shop.
    store->results = {PurchaseResult::Purchased, PurchaseResult::Purchased};
    OutsideServices::Current().store = store;
    Open();
    EXPECT_EQ(PriceOf("gems/cards/small"), "$0.99");
    TapBuy("gems/cards/small");
    ASSERT_TRUE(TopDialog());
    EXPECT_EQ(TopText(), "Your product has arrived.");
    // The first message has to be gone before the last check, which expects no dialog at all.
    TopDialog()->CloseForced();
    Seconds(1);

    Tap(screen->Owner().Find("safe/panel/close"));
    Seconds(1);
    EXPECT_FALSE(screen->Owner().ActiveSelf());
    // The purchase goes straight to the manager, since the closed shop's buttons are out of reach.
    IAPManager::Instance()->BuyProduct("product2");
    Seconds(0.5);
    EXPECT_FALSE(TopDialog()) << "a closed shop hears of no purchase";
}

TEST_F(IAPShopViewTest, ADukatPackIsPaidInGemsOnlyWhenTheWalletHoldsThem) {
    // Thirty gems lie between the two prices. The medium pack at 100 is refused and changes
    // nothing; the small one at 20 leaves 10 gems and brings 1000 dukats.
    Purse().UpdateAmount(Currency::Gem(), 30, false);
    Open();
    TapBuy("dukats/cards/medium");
    EXPECT_EQ(TopText(), "Not enough gems!");
    EXPECT_EQ(Purse()[Currency::Gem()], 30);
    EXPECT_EQ(Purse()[Currency::Dukat()], 0);
    // The run's mark is set by a conversion that was paid, not by the refused attempt.
    EXPECT_FALSE(run->HasConvertedGemsToDukats);
    TopDialog()->CloseForced();
    Seconds(1);

    TapBuy("dukats/cards/small");
    EXPECT_EQ(Purse()[Currency::Gem()], 10);
    EXPECT_EQ(Purse()[Currency::Dukat()], 1000);
    EXPECT_TRUE(run->HasConvertedGemsToDukats);
    EXPECT_FALSE(TopDialog());
}

TEST_F(IAPShopViewTest, ShowingAgainLeavesOneActionOnEachButton) {
    // Fifty gems would pay for the 20 gem pack twice, so a doubled action would show as 10 gems
    // and 2000 dukats instead of 30 and 1000.
    Purse().UpdateAmount(Currency::Gem(), 50, false);
    Open();
    Open();
    TapBuy("dukats/cards/small");
    EXPECT_EQ(Purse()[Currency::Gem()], 30) << "one tap pays once";
    EXPECT_EQ(Purse()[Currency::Dukat()], 1000);
}

}  // namespace
}  // namespace game
