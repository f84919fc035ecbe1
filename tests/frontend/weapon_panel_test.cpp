// The weapon screen, opened from the home base's button as a player would: the grid of owned and
// carded weapons and the way to the shop, an upgrade that takes cards and dukats once, a short
// wallet that only says so, equipping another weapon, the level beside the next, buying a weapon
// for gems, and the reveal of the very first weapon.
#include "frontend/weapons/weapon_panel.h"

#include "account/account.h"
#include "account/inventories/equipment_inventory.h"
#include "account/progress/counters.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "frontend/dialogs/unlock_weapon_dialog.h"
#include "frontend/front_end_fixture.h"
#include "frontend/main_panel.h"
#include "player/weapons/weapon_controller.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dynamic_ui.h"
#include "ui/panels/tab_switcher.h"
#include "ui/shop/shop_panel.h"
#include "ui/weapons/weapon_views.h"
#include "ui/widgets/visual_helpers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game {
namespace {

class WeaponPanelTest : public test::FrontEndTest {
protected:
    // Picks the two weapons the tests work with from the content and not by name. One is the
    // weapon the account has equipped, the other the first it does not own that takes more than
    // one card to get. That second condition matters to the grid test: the single card it adds
    // must leave the weapon carded but not owned.
    void SetUp() override {
        FrontEndTest::SetUp();
        MainPanel::ResetStatics();
        home = Instantiate("ui/frontend/home_base");
        Frames(3);
        for (const auto& item :
             DataManager::Instance().Equipment().GetItemsFor(EquipmentSlotType::MainWeapon)) {
            // The slot's list may hold items of another type, and the tests need real weapons.
            if (!std::dynamic_pointer_cast<WeaponEquipment>(item)) continue;
            if (Inventory().IsEquipped(item->uniqueTag))
                first = item;
            else if (!other && !Inventory().IsOwned(item->uniqueTag) && item->GetCardsRequiredFor(0) > 1)
                other = item;
        }
        // Stops here if the content or the starting account no longer offers such a pair, since
        // the tests dereference both.
        ASSERT_TRUE(first && other);
        panel = TabSwitcher::GetPanel<WeaponPanel>();
        ASSERT_TRUE(panel);
    }
    void Open() {
        Tap(home->Find("SafeArea/HomeBaseUI/Tabs/content/MainPanel/weapons"));
        Seconds(0.6);
        // Compares positions inside the switcher, so the test knows the tap led to the weapon
        // panel before it goes on.
        ASSERT_EQ(TabSwitcher::Instance()->ActivePanelIndex(),
                  TabSwitcher::Instance()->GetLocalPanelIndex(panel.As<APanel>()));
    }
    engine::Ref<engine::Node> Node(const std::string& path) const { return panel->Owner().Find(path); }
    // A button counts as pressable only if it and all its parents are active and it also accepts
    // presses.
    bool Pressable(const std::string& path) const {
        auto node = Node(path);
        return node->ActiveInHierarchy() && node->GetComponent<engine::Button>()->interactable;
    }
    // Finds the grid's view for an item. The empty card holds no item, so asking for nullptr finds
    // that one. Without a matching view the result is an empty reference.
    engine::Ref<engine::Node> Card(const std::shared_ptr<EquipmentItem>& item) const {
        for (const auto& view : panel->weaponGrid->ItemControllers())
            if (view && view->MyItem() == item) return view->GetNode();
        return {};
    }
    EquipmentInventory& Inventory() const { return *Account::MyAccount().EquipmentInventory; }
    Wallet& Purse() const { return *Account::MyAccount().Wallet; }
    // Takes out the whole balance, so an amount added next is exactly what the wallet holds.
    void Empty(const Currency& currency) { Purse().RemoveAmount(currency, Purse()[currency], "test"); }

    engine::Ref<engine::Node> home;
    engine::Ref<WeaponPanel> panel;
    std::shared_ptr<EquipmentItem> first, other;
};

TEST_F(WeaponPanelTest, GridShowsOwnedThenCardedWeaponsAndAnEmptyCardToTheShop) {
    Inventory().AddEquipmentCards(*other, 1, false);
    Open();
    const auto& items = panel->weaponGrid->Items();
    // At least three entries: the equipped weapon, the carded one and the empty card at the end.
    ASSERT_GE(items.size(), 3u);
    EXPECT_EQ(items.back(), nullptr);
    EXPECT_EQ(items[items.size() - 2], other);
    // Written with i + 2 because the size is unsigned and subtracting from it could wrap around.
    // It stops before the last two entries, which were checked above.
    for (std::size_t i = 0; i + 2 < items.size(); ++i)
        EXPECT_TRUE(Inventory().IsOwned(items[i]->uniqueTag));
    EXPECT_EQ(panel->ShownItem(), first) << "the equipped weapon shows first";
    EXPECT_EQ(Node("detail/name")->GetComponent<engine::UiText>()->text, panel->Weapon()->UIName());
    EXPECT_TRUE(Node("detail/buttons/equipped")->ActiveSelf());
    EXPECT_FALSE(Node("detail/buttons/equipButton")->ActiveSelf());

    // A weapon not owned yet changes nothing.
    Tap(Card(other));
    Seconds(0.2);
    EXPECT_EQ(panel->ShownItem(), first);
    // The empty card leads to the shop.
    panel->weaponGrid->ScrollTo(panel->weaponGrid->Count() - 1);
    Frames(2);
    // The empty card was scrolled to and given two frames, so it has a view that can be tapped.
    Tap(Card(nullptr));
    Seconds(0.6);
    EXPECT_EQ(TabSwitcher::Instance()->ActivePanelIndex(),
              TabSwitcher::Instance()->GetLocalPanelIndex(TabSwitcher::GetPanel<ShopPanel>().As<APanel>()));
}

TEST_F(WeaponPanelTest, AGridWithoutWeaponsStillLeadsToTheShop) {
    for (const auto& owned : Inventory().GetOwnedItemsOfType(EquipmentSlotType::MainWeapon))
        Inventory().UnequipItem(*owned->definition);
    // Keeps the account's real inventory alive while an empty one stands in its place; the last
    // line puts it back.
    auto account = Account::MyAccount().EquipmentInventory;
    Account::MyAccount().EquipmentInventory = std::make_shared<EquipmentInventory>();
    // The new inventory is made without an owner, so its account pointer is set by hand before the
    // entries are asked for.
    Account::MyAccount().EquipmentInventory->account = &Account::MyAccount();
    // With no weapons at all, the list still holds the one null entry that becomes the card to the
    // shop.
    EXPECT_EQ(WeaponPanel::GridEntries(), (std::vector<std::shared_ptr<EquipmentItem>>{nullptr}));
    Account::MyAccount().EquipmentInventory = account;
}

TEST_F(WeaponPanelTest, UpgradeTakesCardsAndDukatsOnceAndAShortWalletChangesNothing) {
    // The weapon starts at level 0, and the argument is the level to reach, so both the cards and
    // the price are those of the first upgrade.
    const int cards = first->GetCardsRequiredFor(1);
    const int price = first->GetMoneyRequiredFor(1).Amount();
    ASSERT_GT(price, 0);
    Inventory().AddEquipmentCards(*first, cards, false);
    // Far more mastery than an upgrade could ask here, so that only the wallet holds it back.
    Inventory().AddEquipmentMastery(*first, 100000, false);
    Empty(Currency::Dukat());
    // One dukat short, the closest case that must still be refused.
    Purse().AddAmount(Currency::Dukat(), price - 1, "test");
    Open();
    // True although a dukat is missing, so this check does not count the money. It shows that the
    // cards and the mastery are enough.
    ASSERT_TRUE(Inventory().CanUpgradeEquipment(*first, false));
    EXPECT_FALSE(Node("detail/buttons/upgradeButton")->GetComponent<engine::Button>()->interactable);
    ASSERT_TRUE(Node("detail/buttons/shortWallet")->ActiveSelf())
        << "the cards are there, the dukats are not";

    // The short wallet is said, and leads on to the shop's dukats; nothing changes.
    Tap(Node("detail/buttons/shortWallet"));
    Seconds(0.5);
    ASSERT_TRUE(TopDialog());
    EXPECT_EQ(Inventory().GetEquipmentLevel(first->uniqueTag), 0);
    EXPECT_EQ(Inventory().GetEquipmentCards(first->uniqueTag), cards);
    EXPECT_EQ(Purse()[Currency::Dukat()], price - 1);
    // The dialog has to be gone before the next tap, which is meant for the panel beneath it.
    TopDialog()->Close(true);
    Seconds(0.5);

    Purse().AddAmount(Currency::Dukat(), 1, "test");
    // Shows the same weapon again after the wallet has changed, before the state of its buttons is
    // read.
    panel->SetWeapon(first);
    ASSERT_TRUE(Pressable("detail/buttons/upgradeButton"));
    Tap(Node("detail/buttons/upgradeButton"));
    Frames(2);
    EXPECT_EQ(Inventory().GetEquipmentLevel(first->uniqueTag), 1);
    EXPECT_EQ(Inventory().GetEquipmentCards(first->uniqueTag), 0);
    EXPECT_EQ(Purse()[Currency::Dukat()], 0);
    EXPECT_EQ(
        Account::MyAccount().Counters().EvaluateSum("meta.equipment.upgrade.MainWeapon." + first->uniqueTag),
        1);
    // Levels are stored from 0 and shown from 1, so stored level 1 reads "2".
    EXPECT_EQ(Node("detail/plate/level/value")->GetComponent<engine::UiText>()->text, "2");
    // The celebration holds the screen for a moment; a second tap pays nothing more.
    EXPECT_TRUE(panel->Animating());
    EXPECT_TRUE(Node("detail/upgraded")->ActiveSelf());
    Tap(Node("detail/buttons/upgradeButton"));
    EXPECT_EQ(Inventory().GetEquipmentLevel(first->uniqueTag), 1);
    Seconds(1.8);
    EXPECT_FALSE(panel->Animating());
    // The upgrade used up the cards and the dukats, so the button stays off when the celebration
    // is over.
    EXPECT_FALSE(Node("detail/buttons/upgradeButton")->GetComponent<engine::Button>()->interactable);
}

TEST_F(WeaponPanelTest, AWeaponAtItsTopLevelKeepsTheUpgradeOff) {
    Inventory().AddEquipment(*first, false, first->maxLevel);
    // Cards and dukats are plentiful, so only the top level can keep the upgrade off. The
    // short-wallet button must be hidden for the same reason.
    Inventory().AddEquipmentCards(*first, 1000, false);
    Purse().AddAmount(Currency::Dukat(), 1000000, "test");
    Open();
    EXPECT_FALSE(Node("detail/buttons/upgradeButton")->GetComponent<engine::Button>()->interactable);
    EXPECT_FALSE(Node("detail/buttons/shortWallet")->ActiveSelf());
    // Called directly, past the disabled button, to show that the panel itself refuses too.
    panel->OnUpgrade();
    EXPECT_EQ(Inventory().GetEquipmentLevel(first->uniqueTag), first->maxLevel);
}

TEST_F(WeaponPanelTest, EquipsAnotherOwnedWeaponAndKeepsItAfterASave) {
    Inventory().AddEquipment(*other, false, 0);
    Open();
    Tap(Card(other));
    Seconds(0.2);
    ASSERT_EQ(panel->ShownItem(), other);
    ASSERT_TRUE(Node("detail/buttons/equipButton")->ActiveSelf());
    Tap(Node("detail/buttons/equipButton"));
    Frames(2);
    EXPECT_EQ(Inventory().SelectedWeapon(), other);
    EXPECT_FALSE(Node("detail/buttons/equipButton")->ActiveSelf());
    EXPECT_TRUE(Node("detail/buttons/equipped")->ActiveSelf());
    // Goes out to JSON and back into a new inventory, where the weapon is compared by its tag, the
    // name it is stored under.
    const auto stored = EquipmentInventory::FromJson(Inventory().ToJson());
    EXPECT_EQ(stored->SelectedWeapon()->uniqueTag, other->uniqueTag);
}

// The preview shows only the model of the weapon shown, turning it a quarter turn in two seconds;
// another weapon shown starts again side on.
TEST_F(WeaponPanelTest, ThePreviewTurnsOnlyTheWeaponShown) {
    Inventory().AddEquipment(*other, false, 0);
    Open();
    // Lists the names of the active models in the preview. A model's node bears its weapon's tag,
    // so the result can be compared with the expected tags, and a second model left on would show
    // as an extra name.
    auto awake = [&] {
        std::vector<std::string> tags;
        for (std::size_t i = 0; i < panel->weaponContainer->ChildCount(); ++i)
            if (auto child = panel->weaponContainer->Child(i); child->ActiveSelf())
                tags.push_back(child->name);
        return tags;
    };
    EXPECT_TRUE(panel->subscene->ActiveSelf());
    EXPECT_EQ(awake(), std::vector<std::string>{first->uniqueTag});
    const float before = panel->containerSpin;
    Seconds(2);
    // A quarter turn in two seconds is 45 degrees a second, measured from the angle on opening and
    // not from a fixed start.
    EXPECT_NEAR(panel->containerSpin - before, 90, 1);
    Tap(Card(other));
    Seconds(0.2);
    EXPECT_EQ(awake(), std::vector<std::string>{other->uniqueTag});
    // Another weapon starts at -90, and 0.2 seconds at 45 degrees add 9, so about -81 is expected.
    // Had the turn gone on from the first weapon, the angle would be far off.
    EXPECT_NEAR(panel->containerSpin, -90 + 45 * 0.2f, 2);
}

TEST_F(WeaponPanelTest, InformationShowsTheLevelBesideTheNext) {
    Open();
    Tap(Node("detail/plate/infoButton"));
    Seconds(0.5);
    auto dialog = TopDialog().As<UpgradeWeaponDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->WeaponLevel(), 0);
    const auto text = [&](const std::string& path) {
        return dialog->Owner().Find(path)->GetComponent<engine::UiText>()->text;
    };
    EXPECT_EQ(text("body/plate/level/value"), "1");
    auto weapon = panel->Weapon();
    const auto& now = weapon->GetStatsForLevel(0);
    // The average drops its fraction: a range of 7 to 12 gives 19 / 2, shown as 9.
    const int average = (now.Damages().MinDamage() + now.Damages().MaxDamage()) / 2;
    // Searching backwards from position 0 can only match at the very start, so this asks whether
    // the text begins with the current average and the arrow.
    EXPECT_EQ(text("body/damage/values").rfind(std::to_string(average) + " → ", 0), 0u)
        << text("body/damage/values");
    const auto& next = weapon->GetStatsForLevel(1);
    const int nextAverage = (next.Damages().MinDamage() + next.Damages().MaxDamage()) / 2;
    // The next level's value stands between the end of one markup tag and the start of another,
    // hence the brackets around the number.
    EXPECT_NE(text("body/damage/values").find(">" + std::to_string(nextAverage) + "<"), std::string::npos);
    EXPECT_EQ(dialog->perks.uniquePerkObjects.size(), weapon->GetWeaponPerks().size());
    EXPECT_EQ(Node("detail/noPerks")->ActiveSelf(), weapon->GetWeaponPerks().empty());
}

TEST_F(WeaponPanelTest, BuyingForGemsTakesThePriceOnceAndAShortPurseOnlySaysSo) {
    // The content sells no weapon for gems yet; this one is, for the test.
    auto weapon = WeaponTemplateFor(other->uniqueTag);
    ASSERT_TRUE(weapon);
    // Puts the price back when the test ends. It is a destructor's work because a failed ASSERT
    // returns early, and the price is set on the weapon's template, which other tests may read.
    struct Price {
        engine::Ref<WeaponController> weapon;
        int before;
        ~Price() {
            if (weapon) weapon->price = before;
        }
    } restore{weapon, weapon->price};
    weapon->price = 40;
    const auto buy = engine::Content::LoadTemplate("ui/weapons/buy_weapon");
    Empty(Currency::Gem());
    // With the price at 40 this leaves 39 gems, one too few.
    Purse().AddAmount(Currency::Gem(), weapon->price - 1, "test");
    DialogManager::ShowDialog(*buy, "", "", true, std::any(other), {}, {});
    Seconds(0.5);
    auto dialog = TopDialog().As<BuyWeaponDialog>();
    ASSERT_TRUE(dialog);
    Tap(dialog->Owner().Find("body/buy"));
    Seconds(0.5);
    EXPECT_FALSE(Inventory().IsOwned(other->uniqueTag));
    EXPECT_EQ(Purse()[Currency::Gem()], weapon->price - 1);
    ASSERT_TRUE(TopDialog());
    EXPECT_FALSE(TopDialog().As<BuyWeaponDialog>()) << "the buy dialog gave way to the not-enough dialog";
    TopDialog()->Close(true);
    Seconds(0.5);

    Purse().AddAmount(Currency::Gem(), 1, "test");
    // The callback writes to this local by reference, so the test has to wait for the dialog's
    // answer before it returns.
    DialogResult result = DialogResult::None;
    DialogManager::ShowDialog(
        *buy, "", "", true, std::any(other), {},
        [&](DialogResult answer, const DialogValue&, const DialogValue&) { result = answer; });
    Seconds(0.5);
    Tap(TopDialog()->Owner().Find("body/buy"));
    Frames(2);
    EXPECT_TRUE(Inventory().IsOwned(other->uniqueTag));
    // A bought weapon is equipped at once as well as owned.
    EXPECT_EQ(Inventory().SelectedWeapon(), Inventory()[other->uniqueTag]->definition);
    EXPECT_EQ(Purse()[Currency::Gem()], 0);
    // The weapon and the payment are there after two frames, while the answer is given only when
    // the dialog has finished.
    Seconds(1.5);
    EXPECT_EQ(result, DialogResult::Yes);
}

TEST_F(WeaponPanelTest, TheFirstWeaponsRevealShowsTheShopAndIgnoresTaps) {
    const auto unlock = engine::Content::LoadTemplate("ui/frontend/unlock_weapon");
    // Through the stack, as the new-weapon event shows it, then set as the first weapon's variant.
    auto shown = DialogManager::ShowDialog(*unlock, "", "", false, std::any(other), {}, {});
    ASSERT_TRUE(shown);
    auto reveal = shown.As<UnlockWeaponDialog>();
    reveal->firstWeapon = true;
    // The dialog already received its data when it was shown, before the flag was set. Handing it
    // over a second time makes the reveal run as the first weapon's.
    reveal->SetData("", "", false, std::any(other), {}, {});
    Seconds(0.5);
    auto bit = reveal->spriteParticleManager->spriteParticles.front();
    // A copy of the position before the particle flies, to measure the distance against later.
    const glm::vec2 start = bit->spriteRect->anchoredPosition;
    Seconds(1.0);
    // 1.5 seconds after the data was set the particle is still moving; a second later the reveal
    // is complete.
    EXPECT_TRUE(bit->Animating());
    Seconds(1.0);
    EXPECT_TRUE(reveal->Revealed());
    // Lengths are taken from the anchor, so the particle must have ended at least 50 further out,
    // in whatever direction it flew.
    EXPECT_GT(glm::length(bit->spriteRect->anchoredPosition), glm::length(start) + 50);
    EXPECT_TRUE(reveal->shopButton->IsShowingOrShown());
    EXPECT_TRUE(reveal->particles->ActiveSelf());
    reveal->OnTap();
    Seconds(0.5);
    EXPECT_EQ(TopDialog(), shown.As<GenericDialog>()) << "a tap does not close the first weapon's reveal";
    // The shop button is the way out of this reveal, since the tap before it closed nothing.
    reveal->OnShop();
    Seconds(0.5);
    EXPECT_FALSE(TopDialog());
}

// A stat's range reads as one value when both ends are equal, as a turret's steady fire rate.
TEST(StatViewRangeText, ShowsOneValueForAnEqualRange) {
    struct Case {
        float min, max;
        bool damage;
        const char* text;
    };
    // The ends are compared as they are shown. 4.01 and 3.99 both read 4.0 with one decimal, so
    // one value remains even with the ends the wrong way round. Damage drops its fraction and does
    // not round: 9.8 and 9.2 both read 9.
    for (const Case& c : {Case{4, 4, false, "4.0 / s"}, Case{1.4f, 2.1f, false, "1.4 - 2.1 / s"},
                          Case{4.01f, 3.99f, false, "4.0 / s"}, Case{7, 12, true, "7 - 12"},
                          Case{9, 9, true, "9"}, Case{9.8f, 9.2f, true, "9"}})
        EXPECT_EQ(StatView::RangeText(c.min, c.max, c.damage), c.text) << c.min << " " << c.max;
}

}  // namespace
}  // namespace game
