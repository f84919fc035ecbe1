// The shop as the player meets it in the home base: packs and skins bought by taps, a purchase
// with money refused honestly, and the forced switches that other screens send the player by.
#include "ui/shop/shop_panel.h"

#include "account/account.h"
#include "account/inventories/character_inventory.h"
#include "account/inventories/equipment_inventory.h"
#include "account/inventories/item_inventory.h"
#include "account/monetisation/ad_rules.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/items.h"
#include "core/data/shop_indices.h"
#include "core/localization/loc_man.h"
#include "engine/content/content.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/text.h"
#include "frontend/dialogs/stock_dialogs.h"
#include "frontend/front_end_fixture.h"
#include "frontend/weapons/weapon_panel.h"
#include "player/weapons/weapon_controller.h"
#include "services/outside_services.h"
#include "ui/dynamic_ui.h"
#include "ui/money/amount_views.h"
#include "ui/panels/tab_switcher.h"
#include "ui/shop/pack_entries.h"
#include "ui/shop/shop_lists.h"
#include "ui/shop/skin_entries.h"
#include "ui/shop/weapon_shop_view.h"
#include "ui/tooltips/shop_tooltips.h"
#include "ui/tooltips/tooltips.h"
#include "ui/tutorial/tutorial_cutout.h"
#include "ui/weapons/weapon_views.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Plays the shop inside a complete home base: entries are looked up in the panel's lists by id or
// tag, their "buy" nodes are tapped, the question on top is answered, and the outcome is read from
// the shared account's wallet and inventories. SetUp fetches the panel but leaves another tab
// showing, so tests that tap entries call OpenShop first, and ShowEquipment after it for skins and
// weapons. Tests about being sent to the shop leave OpenShop out or delay it, because the switch
// itself is what they check. Simulated time passes between a tap and its check, since dialogs and
// panels need it.
class ShopPanelTest : public test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        Instantiate("ui/frontend/home_base");
        // The home base's components get a few frames to start before the tab switcher is asked
        // for the panel.
        Frames(3);
        shop = TabSwitcher::GetPanel<ShopPanel>();
        // A fatal failure in SetUp keeps the test body from running, so the tests use shop without
        // checking it again.
        ASSERT_TRUE(shop);
        Seconds(0.5);
    }
    void OpenShop() {
        TabSwitcher::Switch<ShopPanel>();
        Seconds(1);
        // The shop is panel 4 of the home base's tabs. An ASSERT in a helper ends only the helper,
        // not the test that called it.
        ASSERT_EQ(TabSwitcher::Instance()->ActivePanelIndex(), 4);
    }
    /// Chooses the equipment's mini-tab.
    void ShowEquipment() {
        Tap(shop->GetNode()->Find("bar")->FindDeep("equipment"));
        Seconds(0.3);
        ASSERT_TRUE(shop->equipmentContent->GetNode()->ActiveSelf());
    }
    Wallet& MyWallet() { return *Account::MyAccount().Wallet; }
    int Amount(const Currency& currency) { return MyWallet()[currency]; }
    // Gives an empty string when there is no dialog or it has no message label, so a missing
    // dialog shows up as a failed comparison and not as a null access.
    std::string TopText() {
        auto top = TopDialog();
        return top && top->messageText ? top->messageText->text : std::string();
    }
    /// Answers the question on top with its yes button.
    void AnswerYes() {
        auto top = TopDialog();
        ASSERT_TRUE(top && top->yesButton);
        // The dialog gets half a second to open before the tap, and the answer another half to
        // take effect before the caller reads the wallet.
        Seconds(0.5);
        Tap(top->yesButton->GetNode());
        Seconds(0.5);
    }
    // Walks the list's controllers and returns the first one that is a View and satisfies the
    // condition. Controllers of another type cast to an empty reference and are passed over. With
    // no match the result is empty, so callers assert it before use.
    template <typename View, typename List>
    engine::Ref<View> Entry(const engine::Ref<List>& list, const std::function<bool(const View&)>& which) {
        for (const auto& controller : list->ItemControllers())
            if (auto view = controller.template As<View>(); view && which(*view)) return view;
        return {};
    }
    engine::Ref<DukatPackController> DukatPack(const std::string& id) {
        return Entry<DukatPackController>(
            shop->dukatPacks, [&](const DukatPackController& v) { return v.MyItem().packId == id; });
    }
    engine::Ref<ShopSkinController> Skin(const std::string& tag) {
        return Entry<ShopSkinController>(
            shop->characterSkinList, [&](const ShopSkinController& v) { return v.MyItem()->SkinTag == tag; });
    }
    engine::Ref<ShopPanel> shop;
};

TEST_F(ShopPanelTest, APurchaseWithMoneyGrantsNothingAndSaysWhy) {
    OpenShop();
    // UpdateAmount sets the balance and does not add to it: the wallet holds exactly 7 gems now,
    // and the same 7 are expected after the refusal.
    MyWallet().UpdateAmount(Currency::Gem(), 7, false);
    auto gems = Entry<GemPackController>(shop->gemPacks,
                                         [](const GemPackController& v) { return v.PackId() == "product1"; });
    ASSERT_TRUE(gems);
    EXPECT_EQ(gems->storePrice->GetNode()->GetComponent<engine::UiText>()->text,
              LocMan::Get("SHOP_PRICE_OFFLINE"))
        << "a store row without a store price never reads as free";
    Tap(gems->GetNode()->Find("buy"));
    Seconds(0.5);
    EXPECT_EQ(TopText(), LocMan::Get("SHOP_PURCHASE_NOT_AVAILABLE"));
    EXPECT_EQ(Amount(Currency::Gem()), 7) << "no gems from a purchase that failed";
    EXPECT_FALSE(GameProducts::IsOwned(Account::MyAccount(), "product1"));
    // The first refusal is closed before the skin is tried. Both give the same text, so one left
    // open would satisfy the second check, and it would also spoil the stack size of one at the
    // end.
    TopDialog()->CloseForced();
    Seconds(0.5);

    // A skin sold in the store: the same honest refusal, and no skin.
    ShowEquipment();
    auto brute = Skin("brute-camo");
    ASSERT_TRUE(brute);
    Tap(brute->GetNode()->Find("buy"));
    Seconds(0.5);
    EXPECT_EQ(TopText(), LocMan::Get("SHOP_PURCHASE_NOT_AVAILABLE"));
    EXPECT_FALSE(Account::MyAccount().SkinInventory->HasSkin("brute", "brute-camo"));
    EXPECT_EQ(DialogManager::Instance().Stack().size(), 1u) << "the waiting dialog closed with the answer";
}

TEST_F(ShopPanelTest, ADukatPackTakesItsGemsAndGivesItsDukatsOrNothingWhenTheGemsWentMeanwhile) {
    OpenShop();
    shop->GoToDukats();
    Frames(2);
    auto pack = DukatPack("dukats_small");
    ASSERT_TRUE(pack);
    // Price and amount are read from the pack, so the test keeps working when the data changes
    // them.
    const int price = pack->MyItem().price.Amount(), amount = pack->MyItem().amount;
    // Five gems more than the price, so that a purchase which emptied the wallet would not pass
    // for one that took the price.
    MyWallet().UpdateAmount(Currency::Gem(), price + 5, false);
    const int dukats = Amount(Currency::Dukat());

    Tap(pack->GetNode()->Find("buy"));
    AnswerYes();
    EXPECT_EQ(Amount(Currency::Gem()), 5);
    EXPECT_EQ(Amount(Currency::Dukat()), dukats + amount);

    // The question stays open while the gems are spent elsewhere: the yes gives nothing.
    MyWallet().UpdateAmount(Currency::Gem(), price, false);
    Tap(pack->GetNode()->Find("buy"));
    Seconds(0.5);
    // The question was opened with exactly enough gems; now one is missing. The yes therefore has
    // to check the wallet again, because what held at the tap no longer does.
    MyWallet().UpdateAmount(Currency::Gem(), price - 1, false);
    AnswerYes();
    EXPECT_EQ(Amount(Currency::Gem()), price - 1) << "the wallet keeps what it holds";
    // The amount counts once: it is from the first purchase, and the second adds nothing.
    EXPECT_EQ(Amount(Currency::Dukat()), dukats + amount) << "no dukats without the payment";
    ASSERT_TRUE(TopDialog());
    EXPECT_TRUE(TopDialog()->GetNode()->GetComponent<NotEnoughGemsDialog>()) << "the way to more gems";
}

TEST_F(ShopPanelTest, AnotherCharactersSkinIsRecordedWithItsBonusWithoutBeingWorn) {
    OpenShop();
    ShowEquipment();
    auto& account = Account::MyAccount();
    const std::string wornBefore = account.SkinInventory->ActiveSkin;
    // A precondition: if survivor were the active character, the test could not show that the skin
    // of another character stays unworn.
    ASSERT_NE(account.SkinInventory->ActiveCharacter, "survivor");
    auto camo = Skin("survivor-camo");
    ASSERT_TRUE(camo);
    ASSERT_TRUE(camo->bonusObj->ActiveSelf()) << "the skin comes with bandages";
    // Exactly the price of the skin, which is why the wallet is expected to end at 0.
    MyWallet().UpdateAmount(Currency::Gem(), 150, false);
    const auto bandage = DataManager::Instance().Items().GetItem("bandage", true);
    // The count before the purchase is kept because the account may already hold bandages; the
    // skin adds 3 to whatever is there.
    const int bandages = account.ItemInventory->ItemAmount(*bandage);

    Tap(camo->GetNode()->Find("buy"));
    AnswerYes();
    EXPECT_EQ(Amount(Currency::Gem()), 0);
    EXPECT_TRUE(account.SkinInventory->HasSkin("survivor", "survivor-camo"));
    EXPECT_EQ(account.SkinInventory->ActiveSkin, wornBefore) << "the skin waits for its character";
    EXPECT_EQ(account.ItemInventory->ItemAmount(*bandage), bandages + 3);
    EXPECT_TRUE(camo->skinOwnedObj->ActiveSelf());
    // The skin's tag is also its product id, so the product must read as owned as well as the
    // skin.
    EXPECT_TRUE(GameProducts::IsOwned(account, "survivor-camo"));
}

TEST_F(ShopPanelTest, AForcedSwitchScrollsAtOnceWhileTheShopShowsAndWaitsForItOtherwise) {
    // Asked for before OpenShop, so another panel still shows and the request can only be stored;
    // forceSwitchOffers stays set until it is carried out.
    shop->ForceSwitchToGems(shop->titleDukats, 0, 0);
    EXPECT_TRUE(shop->forceSwitchOffers) << "deferred while another panel shows";
    // Read before the shop opens, so the difference afterwards comes from opening it and carrying
    // out the stored switch.
    const float before = shop->IAPContent->anchoredPosition.y;
    OpenShop();
    EXPECT_FALSE(shop->forceSwitchOffers);
    // A larger y means that the content is scrolled further down. The dukats lie below the gems,
    // so y grows here and shrinks again on the way back to the gems.
    const float atDukats = shop->IAPContent->anchoredPosition.y;
    EXPECT_GT(atDukats, before) << "scrolled down to the dukats";

    // No frame passes between this call and the checks, so the switch must be complete when the
    // call returns.
    shop->ForceSwitchToGems(shop->titleGems, 0, 0);
    EXPECT_FALSE(shop->forceSwitchOffers) << "done at once while the shop shows";
    EXPECT_LT(shop->IAPContent->anchoredPosition.y, atDukats);
}

TEST_F(ShopPanelTest, ChestOnboardingWithoutAKeyEndsQuietlyWithTheTabsFree) {
    int handed = 0;
    // The hook is static and the lambda holds a reference to the local handed, so it is emptied at
    // the end of the test; a later call would otherwise write to a variable that is gone.
    ShopPanel::HandChestOnboarding = [&](int step) { handed = step; };
    // The last argument is the onboarding step, and the hook is expected to receive this same 1
    // once the shop has opened.
    shop->ForceSwitchToOffers(shop->titleChests, 0, 0.25f, 1);
    OpenShop();
    EXPECT_EQ(handed, 1) << "the chest screen hears the step";
    Seconds(0.5);
    // Back at 0 the onboarding is over, although it never found a chest to show.
    EXPECT_EQ(shop->onboarding, 0);
    ASSERT_NE(TutorialCutout::Instance(), nullptr);
    EXPECT_FALSE(TutorialCutout::Instance()->StepPending()) << "no chest to point at";
    ShopPanel::HandChestOnboarding = {};
}

TEST_F(ShopPanelTest, TheNotEnoughGemsDialogLeadsToTheShopsGems) {
    // The texts and the remaining arguments are left empty, so the way to the shop has to come
    // from the dialog itself.
    DialogManager::ShowDialog(*engine::Content::LoadTemplate(NotEnoughGemsDialog::TemplateName), "", "", true,
                              {}, {}, {});
    Seconds(0.5);
    ASSERT_TRUE(TopDialog());
    Tap(TopDialog()->GetNode()->FindDeep("shop"));
    Seconds(1);
    // OpenShop was never called here; the tap alone must have changed the panel.
    EXPECT_EQ(TabSwitcher::Instance()->ActivePanelIndex(), 4);
    EXPECT_EQ(shop->offersBookmark, shop->titleGems);
    EXPECT_TRUE(shop->IAPContent->GetNode()->ActiveSelf());
}

TEST_F(ShopPanelTest, AWeaponsCardBuysItForItsGemsAndThenShowsItSold) {
    OpenShop();
    ShowEquipment();
    ASSERT_TRUE(shop->weaponGrid);
    const auto& views = shop->weaponGrid->Views();
    const auto sold = DataManager::Instance().Weapons().ShopWeapons();
    ASSERT_EQ(views.size(), sold.size()) << "one card for each weapon the shop sells";
    EXPECT_NO_THROW(shop->weaponGrid->GetWeaponCell("shotgun")) << "the weapon onboarding points at it";
    // The starting gun shows owned, not a price; every other weapon asks gems for it.
    engine::Ref<WeaponShopView> card;
    int owned = 0;
    for (const auto& view : views) {
        auto entry = view.As<WeaponShopView>();
        ASSERT_TRUE(entry);
        const std::string& tag = entry->Item()->uniqueTag;
        if (Account::MyAccount().EquipmentInventory->IsOwned(tag)) {
            ++owned;
            EXPECT_TRUE(entry->objSold->ActiveSelf()) << tag;
            EXPECT_FALSE(entry->labelPrice->Owner().ActiveSelf()) << tag;
        } else {
            EXPECT_GT(entry->Weapon()->price, 0) << tag << " is given away";
            EXPECT_EQ(entry->labelPrice->text, std::to_string(entry->Weapon()->price)) << tag;
        }
        // The weapons close the equipment: the last one for sale is bought, down at the end.
        if (entry->State() == WeaponState::NOT_BOUGHT) card = entry;
    }
    EXPECT_GE(owned, 1) << "the starting gun is not owned";
    ASSERT_TRUE(card) << "no weapon is for sale";
    // Keeps the horizontal position and moves the vertical one to 0, the bottom end, so that the
    // chosen card is in view for the tap.
    shop->scroller->SetNormalizedPosition({shop->scroller->NormalizedPosition().x, 0});
    Seconds(0.3);
    // Tag and price are copied before the purchase, because the card changes its state afterwards.
    const std::string tag = card->Item()->uniqueTag;
    const int price = card->Weapon()->price;
    // Seven gems more than needed: after paying, exactly 7 must remain, which is gems - price
    // below.
    MyWallet().UpdateAmount(Currency::Gem(), price + 7, false);
    const int gems = Amount(Currency::Gem());

    Tap(card->GetNode()->FindDeep("buy"));
    Seconds(0.5);
    auto top = TopDialog();
    ASSERT_TRUE(top) << "the card opens no purchase";
    ASSERT_TRUE(top.As<BuyWeaponDialog>());
    Tap(top.As<BuyWeaponDialog>()->buyButton->GetNode());
    // Long enough for the purchase to go through and its dialog to leave; the last check of this
    // test expects no dialog at all.
    Seconds(3);
    auto& equipment = *Account::MyAccount().EquipmentInventory;
    EXPECT_EQ(Amount(Currency::Gem()), gems - price);
    // Buying also puts the weapon in the main slot, which is why the card reads IN_USE and not
    // merely owned.
    EXPECT_EQ(equipment.GetEquippedItem(EquipmentSlotType::MainWeapon)->definition->uniqueTag, tag);
    EXPECT_EQ(card->State(), WeaponState::IN_USE);
    EXPECT_TRUE(card->objSold->ActiveSelf());
    // A sold card opens nothing more.
    Tap(card->GetNode()->FindDeep("buy"));
    Seconds(0.5);
    EXPECT_FALSE(DialogManager::AnyVisible());
}

TEST_F(ShopPanelTest, AWeaponTooltipsInfoLeadsToTheShop) {
    Instantiate("ui/tooltips");
    Frames();
    // The tooltip only needs a rectangle to point at, and the shop's own panel serves, even though
    // it is not the one showing.
    auto target = shop->GetNode()->GetComponent<engine::RectTransform>();
    auto dialog =
        TooltipManager::ShowWeaponDialog(*target, WeaponTemplateFor("machineGun")).As<WeaponDialog>();
    ASSERT_TRUE(dialog);
    Seconds(0.5);
    dialog->OnWeaponInfo();
    Seconds(1);
    // The shop was not opened before, so panel 4 is the work of OnWeaponInfo, which also has to
    // put the tooltip away.
    EXPECT_EQ(TabSwitcher::Instance()->ActivePanelIndex(), 4);
    EXPECT_TRUE(dialog->UI->IsHidden());
}

}  // namespace
}  // namespace game
