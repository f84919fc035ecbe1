// The dialogs that a booth of the level opens: the revive-injection shop sells one syringe for
// half the run's highest revive price, only while the run holds none, and locks its booth; the
// money changer trades ten gems at a time for dukats while the wallet holds them.
#include "frontend/dialogs/world_service_dialog.h"

#include "account/account.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "engine/content/content.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/session/difficulty_scaling.h"
#include "flow/session/game_shop_tracker.h"
#include "flow/session/play_session.h"
#include "frontend/front_end_fixture.h"
#include "frontend/shops/run_shops.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Each dialog gets its run and booth through the request, so a test prepares a case by writing to
// run, booth and the account's wallet before it opens the dialog. The run is built on the same
// account whose wallet the helpers change.
class InjectionShopTest : public test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        run = std::make_shared<PlaySession>("realistic-warped", DifficultyScaling::Normal(), 100, false, 7,
                                            Account::MyAccount(), nullptr, false, "frag-grenade");
        booth = app->ActiveScene().CreateNode("booth")->AddComponent<WorldService>();
        booth->ShopTracker = std::make_shared<GameShopTracker>("injection_shop");
        // Integer division drops the half: a highest revive cost of 25 gives a price of 12. The
        // tests expect the dialog to round the same way.
        price = run->MaxReviveCost() / 2;
    }
    // Opens the shop on the fixture's run and booth, with an empty player reference, and runs
    // thirty frames so that the dialog has come in before its buttons are read or tapped.
    engine::Ref<InjectionShopDialog> Open() {
        auto dialog = DialogManager::ShowDialog(*engine::Content::LoadTemplate("ui/frontend/injection_shop"),
                                                "", "", true,
                                                std::any(GameWorldServiceDialog::WorldServiceRequest(
                                                    engine::Ref<PlayerController>(), run, booth)),
                                                {}, {})
                          .As<InjectionShopDialog>();
        Frames(30);
        return dialog;
    }
    // Empties the gems before it adds, so the balance is exactly the given number whatever an
    // earlier case or the account left there.
    void SetGems(int gems) {
        Wallet& wallet = *Account::MyAccount().Wallet;
        wallet.RemoveAmount(Currency::Gem(), wallet[Currency::Gem()]);
        wallet.AddAmount(Currency::Gem(), gems);
    }
    int Gems() { return (*Account::MyAccount().Wallet)[Currency::Gem()]; }
    std::shared_ptr<PlaySession> run;
    engine::Ref<WorldService> booth;
    int price = 0;
};

TEST_F(InjectionShopTest, TheSyringeCanBeBoughtOnlyWithItsPriceAndWithoutOneHeld) {
    // A price above 1 leaves at least one gem in the case that is one gem short, so that case
    // differs from an empty wallet.
    ASSERT_GT(price, 1);
    struct Case {
        int gems, injections;
        bool offered;
    };
    // The price in the wallet and no syringe held together open the sale; each of the other two
    // cases breaks one of these conditions, by a single gem or a single syringe.
    for (const Case& c : {Case{price, 0, true}, Case{price - 1, 0, false}, Case{price, 1, false}}) {
        SetGems(c.gems);
        run->Injections = c.injections;
        auto dialog = Open();
        ASSERT_TRUE(dialog);
        EXPECT_EQ(dialog->labelPrice->text, std::to_string(price));
        EXPECT_EQ(dialog->buyButton->interactable, c.offered) << c.gems << " gems, " << c.injections;
        dialog->OnClose();
        Frames(30);
    }
}

TEST_F(InjectionShopTest, BuyingPaysOnceGivesTheRunItsSyringeAndLocksTheBooth) {
    SetGems(price);
    auto dialog = Open();
    Tap(dialog->buyButton->GetNode());
    EXPECT_EQ(Gems(), 0);
    EXPECT_EQ(run->Injections, 1);
    EXPECT_TRUE(booth->IsLocked());
    EXPECT_EQ(booth->ShopTracker->PurchasedItems, std::vector<std::string>{"revive_injection"});
    EXPECT_TRUE(booth->ShopTracker->PurchasedViaGems);
    Frames(30);
    // The reference may be empty once the dialog is destroyed, so it is tested before the call; a
    // destroyed dialog counts as closed.
    EXPECT_FALSE(dialog && dialog->IsShowingOrShown());
}

TEST_F(InjectionShopTest, WithoutTheGemsBuyingChangesNothing) {
    SetGems(price - 1);
    auto dialog = Open();
    // Calls the handler past the button, which is not interactable at this balance, so OnBuy must
    // itself refuse the sale.
    dialog->OnBuy();
    EXPECT_EQ(Gems(), price - 1);
    EXPECT_EQ(run->Injections, 0);
    EXPECT_FALSE(booth->IsLocked());
    EXPECT_TRUE(dialog->IsShowingOrShown());
}

// Takes over the run, the booth and the gem helpers; the booth's tracker is still the injection
// shop's unless a test puts another in its place.
class ExchangeShopTest : public InjectionShopTest {
protected:
    engine::Ref<ExchangeShopDialog> OpenExchange() {
        auto dialog = DialogManager::ShowDialog(*engine::Content::LoadTemplate("ui/frontend/exchange_shop"),
                                                "", "", true,
                                                std::any(GameWorldServiceDialog::WorldServiceRequest(
                                                    engine::Ref<PlayerController>(), run, booth)),
                                                {}, {})
                          .As<ExchangeShopDialog>();
        Frames(30);
        return dialog;
    }
    int Dukats() { return (*Account::MyAccount().Wallet)[Currency::Dukat()]; }
};

TEST_F(ExchangeShopTest, TenGemsChangeAtTheRunsRateAsOftenAsTheWalletHoldsThemAndNoMore) {
    booth->ShopTracker = std::make_shared<GameShopTracker>("exchange_shop");
    const int rate = run->Difficulty.GemsToDukatsExchangeRate;
    // At a rate of 0 the dukat checks would hold even if nothing were paid.
    ASSERT_GT(rate, 0);
    // Two exchanges of ten take 25 gems to 5, too few for a third; the dukats rise by 20 times the
    // rate, so by 60 at a rate of 3.
    SetGems(25);
    const int dukats = Dukats();
    auto dialog = OpenExchange();
    ASSERT_TRUE(dialog);
    const auto& converter = dialog->converterButton;
    EXPECT_TRUE(converter->button->interactable);
    Tap(converter->GetNode());
    Tap(converter->GetNode());
    EXPECT_EQ(Gems(), 5);
    EXPECT_EQ(Dukats(), dukats + 2 * 10 * rate);
    EXPECT_TRUE(booth->ShopTracker->ConvertedGemsToDukats);
    EXPECT_FALSE(converter->button->interactable) << "five gems are not a handful";
    converter->OnConvertClick();
    EXPECT_EQ(Gems(), 5) << "a click that still arrives changes nothing";
    EXPECT_EQ(Dukats(), dukats + 2 * 10 * rate);
    EXPECT_FALSE(booth->IsLocked()) << "the changer stays open";
}

TEST_F(ExchangeShopTest, WithTooFewGemsTheChangerIsShutFromTheStart) {
    // One gem below the ten of an exchange, the largest balance that must still be refused.
    SetGems(9);
    const int dukats = Dukats();
    auto dialog = OpenExchange();
    ASSERT_TRUE(dialog);
    EXPECT_FALSE(dialog->converterButton->button->interactable);
    Tap(dialog->converterButton->GetNode());
    EXPECT_EQ(Gems(), 9);
    EXPECT_EQ(Dukats(), dukats);
    EXPECT_FALSE(booth->ShopTracker->ConvertedGemsToDukats);
}

}  // namespace
}  // namespace game
