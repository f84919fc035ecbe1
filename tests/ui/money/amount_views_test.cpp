// The views of money, prices and gifts, and the wallet's live counter.
#include "ui/money/amount_views.h"

#include "account/account.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "services/outside_services.h"
#include "support/log_guard.h"
#include "ui/money/currency_view.h"
#include "ui/ui_account_fixture.h"

#include "core/localization/loc_man.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Exercises the amount, price and gift views and the wallet counter on nodes built by Make,
// against the wallet of the test account. Each test sets a balance or hands a view a value, then
// reads back label text, icon, colour and active flags. The wallet and the outside services are
// shared through static access, so the services are reset after each test, once the base teardown
// is done.
class AmountViewsTest : public test::UiAccountTest {
protected:
    // A test's own store must not answer the tests after it.
    void TearDown() override {
        // The base teardown runs while the test's services are still installed; they are replaced
        // only afterwards.
        UiAccountTest::TearDown();
        OutsideServices::Reset();
    }
    // Looked up through the account on each call, so no test keeps a wallet reference of its own.
    // The account must already have its wallet, as the pointer is dereferenced unchecked.
    Wallet& wallet() { return *Account::MyAccount().Wallet; }
    // The amount is the new balance, not a change: setting 48 and then 50 leaves 50.
    void Set(const Currency& currency, int amount) { wallet().UpdateAmount(currency, amount, false); }
};

TEST_F(AmountViewsTest, EveryCurrencyAndGiftKindHasAnEntryInEachView) {
    auto money = Make("ui/money/money_amount")->GetComponent<MoneyAmountView>();
    auto price = Make("ui/money/price")->GetComponent<PriceView>();
    auto gift = Make("ui/money/gift_amount")->GetComponent<GiftAmountView>();
    for (const auto& currency : Currency::AllCurrencies()) {
        EXPECT_NE(money->GetDefinitionFor(currency.ID), nullptr) << currency.Key;
        // The price view's entries are searched directly by currency ID, where the other two views
        // are asked through GetDefinitionFor.
        const bool priced = std::any_of(price->currencies.begin(), price->currencies.end(),
                                        [&](const auto& entry) { return entry.currencyID == currency.ID; });
        EXPECT_TRUE(priced) << currency.Key;
    }
    // Walks the kinds by number from 0 through CharacterItem. This covers them all only while
    // CharacterItem has the highest value; a kind added behind it would go untested.
    for (int kind = 0; kind <= static_cast<int>(GiftItem::Type::CharacterItem); ++kind)
        EXPECT_NE(gift->GetDefinitionFor(static_cast<GiftItem::Type>(kind)), nullptr) << kind;
}

TEST_F(AmountViewsTest, APriceShortensAndGreysUntilTheWalletHoldsIt) {
    auto view = Make("ui/money/money_amount")->GetComponent<MoneyAmountView>();
    // Taken before the first SetAmount, since the view recolours the label and the original is
    // needed for the comparison after the wallet is topped up.
    const glm::vec4 own = view->label->color;
    Set(Currency::Dukat(), 1200);
    // The price of 1500 is 300 more than the wallet's 1200, so the label turns grey; 1500 / 1000
    // gives the text "1.5K".
    view->SetAmount(MoneyAmount(1500, Currency::Dukat()));
    EXPECT_EQ(view->label->text, "1.5K");
    EXPECT_EQ(view->icon->icon, "two-coins");
    EXPECT_EQ(view->label->color, glm::vec4(0.5f, 0.5f, 0.5f, 1));
    Set(Currency::Dukat(), 1500);
    // The wallet now holds exactly the price, which must count as enough. The view is told to
    // compare again with the amount it was given before.
    view->CheckIfSufficientAmount(wallet());
    EXPECT_EQ(view->label->color, own);

    // No amount, or a currency the view cannot show, hides it.
    view->SetAmount(std::nullopt);
    EXPECT_FALSE(view->label->Owner().ActiveSelf());
    view->currencies.clear();
    // The expectation has to exist before SetAmount runs, so that it is there to count the one
    // message. Emptying the view's entries is what leaves Gem without a definition.
    test::ExpectLoggedError missing("There's no definition for 'Gem' in MoneyAmountView!");
    view->SetAmount(MoneyAmount(5, Currency::Gem()));
    EXPECT_EQ(missing.Count(), 1);
    EXPECT_FALSE(view->icon->Owner().ActiveSelf());
}

TEST_F(AmountViewsTest, AShardShowsItsCharacterAndOtherGiftsTheIconOfTheirKind) {
    auto view = Make("ui/money/gift_amount")->GetComponent<GiftAmountView>();
    auto character = DataManager::Instance().Characters().Get("ranger");
    // Stops the test here if the character is absent, because its icon is read through this
    // reference below.
    ASSERT_TRUE(character) << "the content's ranger";
    view->SetGift(GiftItem(GiftItem::Type::CharacterShard, "ranger", 12));
    EXPECT_EQ(view->label->text, "12");
    EXPECT_EQ(view->icon->icon, character->icon);
    // Gems carry no id, so the icon can come only from the kind. 2500 is shortened to "2.5K",
    // while the 12 shards above stay as they are.
    view->SetGift(GiftItem(GiftItem::Type::Gems, "", 2500));
    EXPECT_EQ(view->label->text, "2.5K");
    EXPECT_EQ(view->icon->icon, "gems");
}

/// A store whose prices are known only once it is ready.
class SlowStore : public ScriptedStore {
public:
    // The product id is part of the price, so the label also proves which product was asked for:
    // "pack.small" gives "pack.small 1.99".
    std::optional<std::string> LocalizedPrice(const std::string& id) const override {
        return ready ? std::optional<std::string>(id + " 1.99") : std::nullopt;
    }
    bool ready = false;
};

TEST_F(AmountViewsTest, AStorePriceFillsInOnceTheStoreKnowsIt) {
    // The test keeps its own reference to the store, so that it can set ready after the services
    // have taken it.
    auto store = std::make_shared<SlowStore>();
    OutsideServices::Current().store = store;
    auto view = Make("ui/money/price")->GetComponent<PriceView>();
    view->SetPrice(MoneyAmount(250, Currency::Gem()));
    EXPECT_EQ(view->GetNode()->GetComponent<engine::UiText>()->text, "250");
    EXPECT_TRUE(view->currencyImage->Owner().ActiveSelf());
    EXPECT_EQ(view->currencyImage->icon, "gems");

    // A string is taken as a store product, not as an amount. Until its price is known, the
    // offline text must replace the earlier "250" and the currency icon must go.
    view->SetPrice(std::string("pack.small"));
    EXPECT_EQ(view->GetNode()->GetComponent<engine::UiText>()->text, LocMan::Get("SHOP_PRICE_OFFLINE"))
        << "a store row without a price never reads as free";
    EXPECT_FALSE(view->currencyImage->Owner().ActiveSelf());
    store->ready = true;
    // SetPrice is not called again; the view has to notice the price by itself within these 40
    // steps.
    ui->Step(40);
    EXPECT_EQ(view->GetNode()->GetComponent<engine::UiText>()->text, "pack.small 1.99");
}

TEST_F(AmountViewsTest, EnergyBelowItsLimitCountsDownAndAtItsLimitShowsFull) {
    Set(Currency::Energy(), 48);
    auto node = Make("ui/money/currency_counter");
    // The counter is switched off while its key is assigned, so that it wakes up already knowing
    // its currency.
    node->SetActive(false);
    auto counter = node->GetComponent<CurrencyView>();
    counter->CurrencyKey = Currency::Energy().Key;
    node->SetActive(true);
    ui->Step(2);
    const auto limit = Wallet::GetCurrentLimitFor(&Currency::Energy());
    ASSERT_EQ(limit, 50) << "the content's energy limit";
    EXPECT_EQ(counter->Text->text, "48/50");
    // The fill shows its share through the right anchor: 48 / 50 = 0.96.
    EXPECT_FLOAT_EQ(counter->Fill->GetNode()->GetComponent<engine::RectTransform>()->anchorMax.x, 0.96f);
    EXPECT_TRUE(counter->TimeLeft->Owner().ActiveSelf());
    const std::string& left = counter->TimeLeft->text;
    // Three pairs of characters parted by colons, as in "00:09:59". The length is asserted first
    // because the next checks index into the text.
    ASSERT_EQ(left.size(), 8u) << left;
    EXPECT_EQ(left[2], ':');
    EXPECT_EQ(left[5], ':');
    EXPECT_FALSE(counter->maxIndicator->ActiveSelf());

    Set(Currency::Energy(), 50);
    // The raised balance gets 180 steps to reach the text and the full marker. The time label is
    // checked only after 70 more, so it may stay a little longer than the marker appears.
    ui->Step(3 * 60);
    EXPECT_EQ(counter->Text->text, "50/50");
    EXPECT_TRUE(counter->maxIndicator->ActiveSelf());
    ui->Step(70);
    EXPECT_FALSE(counter->TimeLeft->Owner().ActiveSelf());
}

TEST_F(AmountViewsTest, ACounterHiddenWhenEmptyAndTheSatoshiCounterUntilItsIntroduction) {
    Set(Currency::Gem(), 0);
    auto gems = Make("ui/money/currency_counter");
    gems->SetActive(false);
    gems->GetComponent<CurrencyView>()->CurrencyKey = Currency::Gem().Key;
    gems->GetComponent<CurrencyView>()->hideIfEmpty = true;
    gems->SetActive(true);
    ui->Step();
    EXPECT_FALSE(gems->ActiveSelf());
    // No step follows before the check, so the change of balance itself must bring the node back,
    // even though it is inactive at that moment.
    Set(Currency::Gem(), 30);
    EXPECT_TRUE(gems->ActiveSelf());

    auto satoshi = Make("ui/money/currency_counter");
    satoshi->SetActive(false);
    satoshi->GetComponent<CurrencyView>()->CurrencyKey = Currency::ZBD().Key;
    satoshi->SetActive(true);
    ui->Step();
    EXPECT_FALSE(satoshi->ActiveSelf());
}

}  // namespace
}  // namespace game
