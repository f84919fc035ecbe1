// The run's shops from their templates: the perk shop, the perk-or-heal shrine, the powerup stall
// and their exchange. A purchase is paid and given once; a short wallet, a refused advertisement,
// a second tap while the overlay slides away or a run that ends under it pays and takes nothing,
// and the game's speed and sound come back.
#include "frontend/shops/run_shops.h"

#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/perks.h"
#include "effects/powerups/powerup.h"
#include "engine/audio/audio_source.h"
#include "engine/content/content.h"
#include "engine/gui/graphic.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/session/game_shop_tracker.h"
#include "levelgen/shops/world_shop_steps.h"
#include "player/player_controller.h"
#include "presentation/hud_fixture.h"
#include "presentation/perk_picker.h"
#include "services/ad_manager.h"
#include "services/analytics.h"
#include "services/outside_services.h"
#include "support/held_ads.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dynamic_ui.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace game {

/// The shops with their offer made on demand, as a visit would make it.
class TestPerkShop : public PerkShop {
public:
    // An offer already made for this run is kept, and a new one is made only when there is none.
    // Calling it again is therefore harmless to the offer, which the test of the left shop relies
    // on. False means that no offer could be made.
    bool Prepare(PlaySession& run) { return GetItemFor(run) || PrepareItem(run); }
};
ENGINE_REGISTER(TestPerkShop, WorldService);
class TestPerkOrHealShop : public PerkOrHealShop {
public:
    bool Prepare(PlaySession& run) { return GetItemFor(run) || PrepareItem(run); }
};
ENGINE_REGISTER(TestPerkOrHealShop, WorldService);
class TestPowerupShop : public PowerupShop {
public:
    bool Prepare(PlaySession& run) { return GetItemFor(run) || PrepareItem(run); }
};
ENGINE_REGISTER(TestPowerupShop, WorldService);

namespace {

class RunShopsTest : public test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        ads = InstallHeldAds();
        // The shops open further dialogs, such as the way to more gems, and AnyVisible is asked
        // about them, so the manager has to be in the scene.
        engine::Instantiate(*engine::Content::LoadTemplate("ui/dialogs/dialog_manager"));
        Run();
        // Set after Run, because Run replaces the session and would take the level with it. The
        // prices in the tests are worked out from this 7.
        session->Level = 7;
        Step();
    }
    void TearDown() override {
        // Speed and volume are global. A test that stops while an advertisement is on would leave
        // both at 0 for the tests after it, so they are restored here whatever happened.
        engine::Time::SetScale(1);
        engine::AudioListener::SetVolume(1);
        RemoveHeldAds();
        HudTest::TearDown();
    }
    /// How often the run took the perk.
    int Taken(const std::string& tag) const {
        // A perk is listed once for each time it was taken, so tests compare the count before and
        // after instead of asking whether it is there.
        return static_cast<int>(std::count(session->ActivePerks.begin(), session->ActivePerks.end(), tag));
    }
    int32_t Gems() const { return (*session->Account->Wallet)[Currency::Gem()]; }
    int32_t Dukats() const { return (*session->Account->Wallet)[Currency::Dukat()]; }
    // The wallet is emptied of gems and then filled, so the result is exact whatever the fixture
    // or an earlier purchase left in it.
    void SetGems(int32_t gems) {
        auto& wallet = *session->Account->Wallet;
        wallet.RemoveAmount(MoneyAmount(wallet[Currency::Gem()], Currency::Gem()));
        wallet.AddAmount(Currency::Gem(), gems);
    }
    template <typename Shop>
    engine::Ref<Shop> MakeShop() {
        auto shop = app->ActiveScene().CreateNode("booth")->AddComponent<Shop>();
        Step();
        // The tests read the offers and purchases from the tracker, so a shop that did not get one
        // while starting is given one before its offer is made.
        if (!shop->ShopTracker) shop->ShopTracker = std::make_shared<GameShopTracker>("test");
        // An ASSERT cannot be used in a function that returns a value, so a failed offer is
        // recorded here and the shop is returned all the same.
        EXPECT_TRUE(shop->Prepare(*session));
        return shop;
    }
    // Puts a copy of the template in the scene and lets a step pass before the picker is fetched,
    // so the tests meet it after its first frame.
    template <typename Picker>
    engine::Ref<Picker> MakePicker(const std::string& path) {
        auto node = Copy(path);
        Step();
        return node->GetComponent<Picker>();
    }
    // Gives an empty reference when nothing is found at the path, so a wrong path does not fail
    // here but where the result is used.
    static engine::Ref<engine::Button> ButtonAt(const engine::Component& picker, const std::string& path) {
        auto node = picker.GetNode()->Find(path);
        return node ? node->GetComponent<engine::Button>() : engine::Ref<engine::Button>();
    }
    /// The speed and the sound of the game are as they were before the shop.
    void ExpectGameGivenBack() const {
        EXPECT_FALSE(AdManager::Instance().IsShowingRewarded());
        EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 1);
        EXPECT_FLOAT_EQ(engine::Time::Scale(), 1);
    }
    std::shared_ptr<HeldAds> ads;
};

TEST_F(RunShopsTest, ThePerkCostsTwiceTheRunLevelAndTenGemsAndIsPaidAndGivenOnce) {
    auto shop = MakeShop<TestPerkShop>();
    auto picker = MakePicker<PerkShopPicker>("ui/shops/perk_shop");
    SetGems(30);
    ASSERT_TRUE(picker->Show(*session, *shop));
    const PerkDescriptor& perk = *picker->myPerk;
    // Twice the level and ten: 2 * 7 + 10 = 24.
    EXPECT_EQ(picker->myPrice, 24) << "run level 7";
    EXPECT_TRUE(picker->btnBuy->interactable);
    EXPECT_EQ(picker->costText->text, "24");
    // The offer is noted in the tracker when it is shown, before anything is bought.
    EXPECT_EQ(shop->ShopTracker->Items, std::vector<std::string>{perk.uniqueTag});
    const int before = Taken(perk.uniqueTag);

    picker->OnBuyWithCurrency();
    picker->OnBuyWithCurrency();  // a second tap while the overlay slides away
    picker->OnBuyWithAd();
    // 30 - 24 = 6, so the price was taken a single time although three purchases were tried.
    EXPECT_EQ(Gems(), 6);
    EXPECT_EQ(Taken(perk.uniqueTag), before + 1);
    EXPECT_TRUE(ads->shown.empty());
    EXPECT_TRUE(picker->IsPicked());
    EXPECT_TRUE(shop->IsLocked());
    EXPECT_EQ(shop->ShopTracker->PurchasedItems, std::vector<std::string>{perk.uniqueTag});
    EXPECT_TRUE(shop->ShopTracker->PurchasedViaGems);
    Step(60);
    EXPECT_FALSE(picker->UI()->IsVisible());
}

TEST_F(RunShopsTest, AShortWalletOrAPerkTheRunCannotTakeSellsNothing) {
    auto shop = MakeShop<TestPerkShop>();
    auto picker = MakePicker<PerkShopPicker>("ui/shops/perk_shop");
    // One gem short of the price of 24, the nearest wallet that must still be refused.
    SetGems(23);
    ASSERT_TRUE(picker->Show(*session, *shop));
    EXPECT_FALSE(picker->btnBuy->interactable);
    EXPECT_EQ(picker->costText->color, glm::vec4(1, 0.5f, 0.5f, 0.75f));
    const std::string tag = picker->myPerk->uniqueTag;
    const int before = Taken(tag);
    picker->OnBuyWithCurrency();
    EXPECT_EQ(Gems(), 23);
    EXPECT_EQ(Taken(tag), before);
    EXPECT_FALSE(picker->IsPicked()) << "the shop stays open for the advertisement or the exit";
    EXPECT_FALSE(shop->IsLocked());

    // Taken to its last level meanwhile, the perk is sold neither for gems nor for an advertisement.
    SetGems(100);
    ASSERT_FALSE(picker->myPerk->consumable);
    // The tag is added straight to the run's list, without a purchase, so the wallet and the shop
    // stay untouched while the perk reaches its top level.
    session->ActivePerks.push_back(tag);
    const int top = Taken(tag);
    // The picker judges the perk again when it is shown. With 100 gems against a price of 24, the
    // closed buttons can only come from the perk.
    ASSERT_TRUE(picker->Show(*session, *shop));
    EXPECT_FALSE(picker->btnBuy->interactable);
    EXPECT_FALSE(ButtonAt(*picker, "safe/panel/watch")->interactable);
    EXPECT_EQ(picker->costText->text, "UNAVAILABLE");
    // The handlers are called directly and so pass by the disabled buttons. They have to refuse by
    // themselves.
    picker->OnBuyWithCurrency();
    picker->OnBuyWithAd();
    EXPECT_TRUE(ads->shown.empty());
    EXPECT_EQ(Gems(), 100);
    EXPECT_EQ(Taken(tag), top);
    EXPECT_FALSE(shop->IsLocked());
}

TEST_F(RunShopsTest, ARefusedAdvertisementGivesNothingAndAWatchedOneGivesThePerkOnce) {
    auto shop = MakeShop<TestPerkShop>();
    auto picker = MakePicker<PerkShopPicker>("ui/shops/perk_shop");
    ASSERT_TRUE(picker->Show(*session, *shop));
    const std::string tag = picker->myPerk->uniqueTag;
    const int before = Taken(tag);
    const int32_t gems = Gems();
    // Both ways of getting no reward go through the same open shop. The second pass works only
    // because the first left it unpicked, unlocked and unblocked.
    for (const AdResult refused : {AdResult::UserInterrrupted, AdResult::Failed}) {
        picker->OnBuyWithAd();
        ASSERT_TRUE(ads->pending);
        // The game stands still and silent while the advertisement is on; ExpectGameGivenBack
        // checks for the return to 1 after the answer.
        EXPECT_FLOAT_EQ(engine::Time::Scale(), 0);
        EXPECT_FLOAT_EQ(engine::AudioListener::Volume(), 0);
        picker->OnBuyWithAd();
        picker->OnBuyWithCurrency();
        picker->OnLeaveIt();
        // Each pass adds a single advertisement although it is asked for twice: one in total after
        // the first pass, two after the second.
        EXPECT_EQ(ads->shown.size(), refused == AdResult::Failed ? 2u : 1u)
            << "taps while the advertisement is on do nothing";
        ads->Answer(refused);
        ExpectGameGivenBack();
        EXPECT_EQ(Taken(tag), before);
        EXPECT_EQ(Gems(), gems);
        EXPECT_FALSE(picker->IsPicked());
        EXPECT_FALSE(shop->IsLocked());
        EXPECT_EQ(picker->statusText->text, "Currently unavailable");
        EXPECT_EQ(picker->statusIcon->icon, picker->statusFail);
        // The blocker has to be off again, or the player could neither retry nor leave.
        EXPECT_FALSE(picker->blocker->Enabled());
    }
    picker->OnBuyGems();
    EXPECT_FALSE(picker->statusPanel->IsShowingOrShown()) << "the gem shop opens without the refusal's strip";
    picker->OnBuyWithAd();
    ads->Answer(AdResult::Completed);
    ExpectGameGivenBack();
    EXPECT_EQ(Taken(tag), before + 1);
    EXPECT_EQ(Gems(), gems);
    EXPECT_TRUE(shop->IsLocked());
    EXPECT_TRUE(shop->ShopTracker->PurchasedViaAd);
    EXPECT_EQ(picker->statusIcon->icon, picker->statusOK);
    picker->OnBuyWithAd();
    // Two refused and one watched make three; the tap after the sale adds none.
    EXPECT_EQ(ads->shown.size(), 3u);
}

TEST_F(RunShopsTest, ARunThatEndsUnderTheAdvertisementIsGivenNothingAndTheGameGoesOn) {
    auto shop = MakeShop<TestPerkShop>();
    auto picker = MakePicker<PerkShopPicker>("ui/shops/perk_shop");
    ASSERT_TRUE(picker->Show(*session, *shop));
    // Run makes the fixture's session another one, and Taken reads that one. The old run is kept
    // here and its perks are counted by hand.
    const auto ended = session;
    const std::string tag = picker->myPerk->uniqueTag;
    const int before =
        static_cast<int>(std::count(ended->ActivePerks.begin(), ended->ActivePerks.end(), tag));
    picker->OnBuyWithAd();
    Run();  // another run replaces it
    // The reward arrives when the run it was meant for is no longer the current one. Speed and
    // sound must still come back, but no perk is given and the shop is not marked as sold.
    ads->Answer(AdResult::Completed);
    ExpectGameGivenBack();
    EXPECT_EQ(static_cast<int>(std::count(ended->ActivePerks.begin(), ended->ActivePerks.end(), tag)),
              before);
    EXPECT_FALSE(shop->IsLocked());
}

TEST_F(RunShopsTest, ALeftShopOffersTheSamePerkAgainAndTheTutorialsShopGivesItFree) {
    auto shop = MakeShop<TestPerkShop>();
    auto picker = MakePicker<PerkShopPicker>("ui/shops/perk_shop");
    ASSERT_TRUE(picker->Show(*session, *shop));
    const auto offered = picker->myPerk;
    picker->OnLeaveIt();
    EXPECT_TRUE(picker->IsPicked());
    EXPECT_FALSE(shop->IsLocked());
    // Leaving does not use up the offer, so Prepare finds it and makes no new one, and the same
    // perk is shown again below.
    ASSERT_TRUE(shop->Prepare(*session));
    ASSERT_TRUE(picker->Show(*session, *shop));
    EXPECT_EQ(picker->myPerk, offered);
    EXPECT_TRUE(picker->adRerollIcon->ActiveSelf());
    EXPECT_FALSE(picker->freeRerollText->ActiveSelf());

    // The change shows only after the next Show, which swaps the advertisement icon for the free
    // text.
    shop->SetOnboarding(*session);
    ASSERT_TRUE(picker->Show(*session, *shop));
    EXPECT_FALSE(picker->adRerollIcon->ActiveSelf());
    EXPECT_TRUE(picker->freeRerollText->ActiveSelf());
    const std::string tag = picker->myPerk->uniqueTag;
    const int before = Taken(tag);
    const int32_t gems = Gems();
    // The free perk comes through the same handler as the advertisement, which here gives it at
    // once instead of showing one.
    picker->OnBuyWithAd();
    EXPECT_TRUE(ads->shown.empty()) << "no advertisement for the tutorial's perk";
    EXPECT_EQ(Taken(tag), before + 1);
    EXPECT_EQ(Gems(), gems);
    EXPECT_TRUE(shop->IsLocked());
    ExpectGameGivenBack();
}

TEST_F(RunShopsTest, TheShrineGivesThePickedPerkOnceAndDeclinesTheOther) {
    Run("realistic-warped", 3);  // the strong perks come from the third stage on
    // The Run above has replaced the session, so the level from SetUp has to be set again.
    session->Level = 7;
    auto shop = MakeShop<TestPerkOrHealShop>();
    auto picker = MakePicker<PerkOrHealShopPicker>("ui/shops/perk_or_heal_shop");
    ASSERT_TRUE(picker->Show(*session, *shop));
    ASSERT_TRUE(picker->myCoolPerk && picker->myHealPerk);
    // The tracker lists both offers in a fixed order, the strong perk first and the healing one
    // second.
    EXPECT_EQ(shop->ShopTracker->Items,
              (std::vector<std::string>{picker->myCoolPerk->uniqueTag, picker->myHealPerk->uniqueTag}));
    EXPECT_EQ(picker->healPerkDisplay->Perk(), picker->myHealPerk.get());
    picker->OnLeaveIt();
    EXPECT_FALSE(shop->IsLocked());

    // Leaving the shrine only closes it. It can be shown again for the same run, and the choice is
    // still open.
    ASSERT_TRUE(picker->Show(*session, *shop));
    const std::string heal = picker->myHealPerk->uniqueTag;
    // The first tap decides. The second one falls on the other card and must neither give its perk
    // nor add to the purchases.
    picker->healPerkDisplay->OnClick();
    picker->coolPerkDisplay->OnClick();  // a second tap while the cards slide away
    EXPECT_EQ(Taken(picker->myCoolPerk->uniqueTag), 0);
    EXPECT_TRUE(shop->IsLocked());
    EXPECT_EQ(shop->ShopTracker->PurchasedItems, std::vector<std::string>{heal});
    int picks = 0;
    // The pick is counted through the reports. Reading with a default lets reports without these
    // fields pass by without an error.
    for (const auto& report : AnalyticsManager::RecentReports())
        if (report.value("event", "") == "PerkPick" && report.value("chosen", "") == heal) {
            EXPECT_EQ(report.value("declined", ""), picker->myCoolPerk->uniqueTag);
            ++picks;
        }
    EXPECT_EQ(picks, 1) << "the healing perk is given once";
}

TEST_F(RunShopsTest, APerkCardNamesTheLevelOnce) {
    auto picker = MakePicker<PerkOrHealShopPicker>("ui/shops/perk_or_heal_shop");
    ASSERT_TRUE(picker->coolPerkDisplay && picker->coolPerkDisplay->title);
    const std::pair<const char*, const char*> cards[] = {
        {"fire_rate_2", "Trigger Happy II"},  // the name carries its numeral already
        {"regen_3", "Regeneration III"},
        {"convert_1", "Necromancer I"},  // a name without one is given it
        {"scavenger", "Scavenger"},      // a perk without levels
    };
    // One card is filled four times in a row, so each title must replace the one before it
    // completely.
    for (const auto& [tag, title] : cards) {
        auto perk = DataManager::Instance().Perks().GetPerk(tag);
        ASSERT_TRUE(perk) << tag;
        picker->coolPerkDisplay->Set(*perk);
        EXPECT_EQ(picker->coolPerkDisplay->title->text, title) << tag;
    }
}

TEST_F(RunShopsTest, ThePowerupIsPaidOnceAndAShortWalletIsShownTheWayToGems) {
    auto shop = MakeShop<TestPowerupShop>();
    auto picker = MakePicker<PowerupShopPicker>("ui/shops/powerup_shop");
    SetGems(10);
    ASSERT_TRUE(picker->Show(*session, *shop));
    // The base price of the run's difficulty plus its step for each level, with 7 being the level
    // set in SetUp. It is computed from the difficulty so that the test follows a change of those
    // values.
    const int32_t price = session->Difficulty.PowerupBasePrice + 7 * session->Difficulty.PowerupPricePerStage;
    EXPECT_EQ(picker->myPrice, price);
    EXPECT_EQ(picker->powerupCount->text, std::to_string(picker->myPowerup->maxUses));
    EXPECT_FALSE(picker->powerupTitle->text.empty());
    // Unlike the perk shop, the stall answers a short wallet with a dialog and stays open behind
    // it, so the purchase can follow once there are gems.
    picker->OnBuyWithCurrency();
    EXPECT_EQ(Gems(), 10);
    EXPECT_TRUE(DialogManager::AnyVisible()) << "the way to more gems";
    EXPECT_FALSE(picker->IsPicked());
    EXPECT_FALSE(shop->IsLocked());

    // Five gems above the price leave exactly 5 after a single payment, whatever the price is.
    SetGems(price + 5);
    picker->OnBuyWithCurrency();
    picker->OnBuyWithCurrency();
    EXPECT_EQ(Gems(), 5);
    EXPECT_TRUE(shop->IsLocked());
    EXPECT_TRUE(shop->ShopTracker->PurchasedViaGems);
}

TEST_F(RunShopsTest, ARefusedAdvertisementAtThePowerupStallTakesNothing) {
    auto shop = MakeShop<TestPowerupShop>();
    auto picker = MakePicker<PowerupShopPicker>("ui/shops/powerup_shop");
    ASSERT_TRUE(picker->Show(*session, *shop));
    const int32_t gems = Gems();
    picker->OnBuyWithAd();
    // Ignored while the advertisement is on, as the unchanged gems show after the refusal.
    picker->OnBuyWithCurrency();
    ads->Answer(AdResult::UserInterrrupted);
    ExpectGameGivenBack();
    EXPECT_EQ(Gems(), gems);
    EXPECT_FALSE(picker->IsPicked());
    EXPECT_FALSE(shop->IsLocked());
    EXPECT_TRUE(picker->statusPanel->IsShowingOrShown());
    // An empty wallet makes sure that the next purchase leads to the gem dialog, whatever the run
    // started with.
    SetGems(0);
    picker->OnBuyWithCurrency();
    EXPECT_TRUE(DialogManager::AnyVisible()) << "the way to more gems";
    EXPECT_FALSE(picker->statusPanel->IsShowingOrShown()) << "the refusal's strip leaves with the stall";
    // Neither the refusal nor the detour to the gems closes the stall to advertisements: the
    // second one is watched and gives the powerup.
    picker->OnBuyWithAd();
    ads->Answer(AdResult::Completed);
    ExpectGameGivenBack();
    EXPECT_TRUE(shop->IsLocked());
    EXPECT_TRUE(shop->ShopTracker->PurchasedViaAd);
    // Both requests carry the same placement name, and the purchase tried for gems added none.
    EXPECT_EQ(ads->shown, (std::vector<std::string>{"balloonshop", "balloonshop"}));
}

TEST_F(RunShopsTest, TheExchangeGivesTheRunsRateForTenGemsAndNothingForFewer) {
    auto shop = MakeShop<TestPowerupShop>();
    auto picker = MakePicker<PowerupShopPicker>("ui/shops/powerup_shop");
    // Enough for one exchange of ten. The 5 left over are too few for another, which the second
    // click needs.
    SetGems(15);
    ASSERT_TRUE(picker->Show(*session, *shop));
    auto& exchange = *picker->converterButton;
    const int32_t rate = session->Difficulty.GemsToDukatsExchangeRate;
    // Ten gems times the run's rate: a rate of 3 would give 30 dukats.
    EXPECT_EQ(exchange.dukatReturn, 10 * rate);
    EXPECT_EQ(exchange.gemLabel->text, "10");
    EXPECT_TRUE(exchange.button->interactable);
    const int32_t dukats = Dukats();
    exchange.OnConvertClick();
    EXPECT_EQ(Gems(), 5);
    EXPECT_EQ(Dukats(), dukats + 10 * rate);
    // The exchange is noted twice, in the run itself and in the shop's tracker.
    EXPECT_TRUE(session->HasConvertedGemsToDukats);
    EXPECT_TRUE(shop->ShopTracker->ConvertedGemsToDukats);
    // With 5 gems left the handler refuses by itself, and neither currency moves.
    exchange.OnConvertClick();
    EXPECT_EQ(Gems(), 5);
    EXPECT_EQ(Dukats(), dukats + 10 * rate);
    // Refresh reads the wallet again, and with 5 gems against the ten needed the button has to be
    // closed.
    exchange.Refresh();
    EXPECT_FALSE(exchange.button->interactable);
}

}  // namespace
}  // namespace game
