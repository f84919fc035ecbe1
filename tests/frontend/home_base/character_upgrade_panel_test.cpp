// The character screen, opened in the home base as from the carousel: the slots and their
// backgrounds, the list's two orders, the item popup's counts, and an upgrade that a short wallet
// refuses without change, then takes its price and cards once.
#include "frontend/home_base/character_upgrade_panel.h"

#include "account/account.h"
#include "account/inventories/equipment_inventory.h"
#include "account/inventories/item_inventory.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "engine/content/content.h"
#include "engine/gui/graphic.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "frontend/belt/belt_panels.h"
#include "frontend/front_end_fixture.h"
#include "frontend/main_panel.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dynamic_ui.h"
#include "ui/items/item_views.h"
#include "ui/panels/tab_switcher.h"

#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {
namespace {

// Starts each test in the home base with no dukats. Tests fill the inventory first and call Open
// afterwards, so the screen is built from what they added; they then work through real taps or the
// panel's own handlers and step frames until popups and dialogs have settled.
class CharacterUpgradePanelTest : public test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        MainPanel::ResetStatics();
        home = Instantiate("ui/frontend/home_base");
        Frames(3);
        tab = TabSwitcher::GetPanel<EquipmentPanel>();
        ASSERT_TRUE(tab);
        panel = tab->characterUpgradePanel;
        // Takes out the whole balance, so that the upgrade test can add exactly one price and
        // expect zero afterwards.
        Purse().RemoveAmount(Currency::Dukat(), Purse()[Currency::Dukat()], "test");
    }
    // An unknown tag is recorded as a failure but does not stop the test, and callers dereference
    // the result, so tags must exist in the game's data.
    std::shared_ptr<EquipmentItem> Item(const std::string& tag) const {
        auto item = DataManager::Instance().Equipment().Get(tag);
        EXPECT_TRUE(item) << tag;
        return item;
    }
    void Open() {
        EquipmentPanel::Open();
        // 36 frames at 60 a second, after which the tab switch must have reached this panel.
        Seconds(0.6);
        ASSERT_EQ(TabSwitcher::Instance()->ActivePanelIndex(),
                  TabSwitcher::Instance()->GetLocalPanelIndex(tab.As<APanel>()));
    }
    /// The active cards' names, in list order.
    std::vector<std::string> CardNames() const {
        std::vector<std::string> names;
        for (std::size_t i = 0; i < panel->ItemContainer->ChildCount(); ++i)
            if (auto card = panel->ItemContainer->Child(i); card->ActiveSelf()) names.push_back(card->name);
        return names;
    }
    // Cards are named by the item's UIName and not by its tag, so callers pass UIName().
    engine::Ref<engine::Node> Card(const std::string& name) const { return panel->ItemContainer->Find(name); }
    EquipmentInventory& Inventory() const { return *Account::MyAccount().EquipmentInventory; }
    Wallet& Purse() const { return *Account::MyAccount().Wallet; }

    engine::Ref<engine::Node> home;
    engine::Ref<EquipmentPanel> tab;
    engine::Ref<CharacterUpgradePanel> panel;
};

// True means that the requirement is met. Missing cards give 0, missing dukats 1, both 2, and -1
// says that nothing is missing.
TEST(CharacterUpgradeReasons, TheMissingDialogTellsCardsBeforeDukats) {
    struct Case {
        bool conditions, wallet;
        int code;
    };
    for (const Case& c :
         {Case{false, true, 0}, Case{true, false, 1}, Case{false, false, 2}, Case{true, true, -1}})
        EXPECT_EQ(EquipmentPanelItemsMissingDialog::ReasonCode(c.conditions, c.wallet), c.code)
            << c.conditions << c.wallet;
}

// A space goes in before an inner capital only; the leading one gets none, so a single word stays
// as it is.
TEST(CharacterUpgradeSlots, ASlotWithoutItsTextReadsAsTheSplitTypeName) {
    EXPECT_EQ(CharacterUpgradePanel::SplitTypeName("MainWeapon"), "Main Weapon");
    EXPECT_EQ(CharacterUpgradePanel::SplitTypeName("Head"), "Head");
}

// The preview sways a quarter degree a frame; a drag turns it by the pointer's sideways movement
// and holds the sway until the drag ends.
TEST_F(CharacterUpgradePanelTest, ThePreviewSwaysAndADragTurnsIt) {
    Open();
    ASSERT_TRUE(panel->previewStand);
    EXPECT_TRUE(panel->subscene->ActiveSelf());
    // Turns the stand's forward axis into a yaw in degrees, between -180 and 180.
    auto heading = [&] {
        const glm::vec3 forward = panel->previewStand->LocalRotation() * glm::vec3(0, 0, 1);
        return glm::degrees(std::atan2(forward.x, forward.z));
    };
    // Signed turn by the shorter way, so crossing the half circle does not spoil the difference:
    // from 170 to -170 gives -340 + 540 = 200, less 180 is 20. Adding 540 keeps the argument of
    // fmod positive for any two headings.
    auto turned = [](float from, float to) { return std::fmod(to - from + 540.0f, 360.0f) - 180.0f; };
    // Puts the sway at a known point, so the ten frames measured next do not depend on how long
    // opening took.
    panel->AccumulatedTime = 0;
    float before = heading();
    Frames(10);
    // Ten frames of a quarter degree. The absolute value leaves the direction of the sway open.
    EXPECT_NEAR(std::abs(turned(before, heading())), 2.5f, 0.05f);
    before = heading();
    panel->OnDrag(2);
    // Ten degrees per unit of movement, against the sign of the drag.
    EXPECT_NEAR(turned(before, heading()), -20, 0.05f);
    before = heading();
    // OnEndDrag has not been called, so the drag still counts as going on although the pointer
    // rests.
    Frames(10);
    EXPECT_NEAR(turned(before, heading()), 0, 0.01f) << "no sway while dragged";
    panel->OnEndDrag();
    Frames(10);
    // The heading taken during the drag still serves as the start, since the stand did not move
    // while held.
    EXPECT_NEAR(std::abs(turned(before, heading())), 2.5f, 0.05f);
}

TEST_F(CharacterUpgradePanelTest, SlotsShowWhatTheyHoldAndALockedSlotIgnoresTaps) {
    Inventory().AddEquipment(*Item("cap"), false, 0);
    Inventory().EquipItem(*Item("cap"), false);
    Open();
    // EquipmentSlots is indexed by the numeric value of EquipmentSlotType, so the order of the
    // list and of the enum must agree.
    const auto slot = [this](EquipmentSlotType type) {
        return panel->EquipmentSlots.at(static_cast<std::size_t>(type));
    };
    EXPECT_EQ(slot(EquipmentSlotType::Head)->name, "Head");
    // Child 0 of a slot is its label and child 1 its icon. The label has a text of its own here;
    // the split type name would read "Main Weapon".
    EXPECT_EQ(slot(EquipmentSlotType::MainWeapon)->Child(0)->GetComponent<engine::UiText>()->text, "Weapon");
    auto headIcon = slot(EquipmentSlotType::Head)->Child(1)->GetComponent<engine::UiImage>();
    EXPECT_TRUE(headIcon->Enabled());
    EXPECT_EQ(headIcon->icon, Item("cap")->icon);
    // No pet is owned: its slot takes no taps, and a tap on it opens nothing.
    EXPECT_FALSE(slot(EquipmentSlotType::Pet)->GetComponent<engine::UiImage>()->raycastTarget);
    Tap(slot(EquipmentSlotType::Pet));
    Frames(20);
    EXPECT_FALSE(panel->Popup->IsShowingOrShown());
    // The same kind of tap does open the popup on a filled slot, which shows that the silence of
    // the pet slot was not a missed tap.
    Tap(slot(EquipmentSlotType::Head));
    Frames(20);
    EXPECT_TRUE(panel->Popup->IsShown());
    EXPECT_EQ(panel->PopupEntry(), Inventory()["cap"]);
}

TEST_F(CharacterUpgradePanelTest, TheListSortsBySlotOrRarityAndSortingTwiceReturns) {
    // The cap goes in before the helmet but at a lower level (0 against 3), so the order of adding
    // cannot produce the expected list by accident.
    Inventory().AddEquipment(*Item("cap"), false, 0);
    Inventory().AddEquipment(*Item("helmet"), false, 3);
    Inventory().AddEquipment(*Item("frost-aura"), false, 1);
    Inventory().AddEquipment(*Item("vest"), false, 2);
    Open();
    const auto byType = CardNames();
    // Aura first, the weapons last; the two head items the higher level first.
    const auto at = [&byType](const std::string& name) {
        return std::find(byType.begin(), byType.end(), name) - byType.begin();
    };
    const std::string cap = Item("cap")->UIName(), helmet = Item("helmet")->UIName();
    const std::string aura = Item("frost-aura")->UIName(), vest = Item("vest")->UIName();
    EXPECT_EQ(byType.front(), aura);
    EXPECT_LT(at(vest), at(helmet));
    EXPECT_LT(at(helmet), at(cap));
    EXPECT_EQ(panel->SortType->text, "Type");
    panel->OnClickSort();
    EXPECT_EQ(panel->SortType->text, "Rarity");
    const auto byRarity = CardNames();
    // The aura leads both orders, so the pair of helmet and vest tells them apart: vest first by
    // type, helmet first by rarity.
    EXPECT_EQ(byRarity.front(), aura);
    EXPECT_LT(std::find(byRarity.begin(), byRarity.end(), helmet),
              std::find(byRarity.begin(), byRarity.end(), vest));
    panel->OnClickSort();
    // Compares the whole list, so cards that tie must also come back to their former places.
    EXPECT_EQ(CardNames(), byType);
}

TEST_F(CharacterUpgradePanelTest, AShortWalletChangesNothingAndAnUpgradeTakesItsPriceOnce) {
    const auto cap = Item("cap");
    Inventory().AddEquipment(*cap, false, 0);
    Inventory().EquipItem(*cap, false);
    // Cards and price for the step from level 0 to level 1.
    const int required = cap->GetCardsRequiredFor(1);
    const int price = cap->GetMoneyRequiredFor(1).Amount();
    ASSERT_GT(price, 0);
    Inventory().AddEquipmentCards(*cap, required, false);
    // Ample mastery, so that dukats are the only thing lacking at the first attempt.
    Inventory().AddEquipmentMastery(*cap, 100000, false);
    Open();
    Tap(Card(cap->UIName()));
    Frames(20);
    ASSERT_TRUE(panel->Popup->IsShown());
    EXPECT_EQ(panel->PopupCurrentSliderCount->text,
              std::to_string(required) + "/" + std::to_string(required));
    // The inventory's level 0 reads as Level 1 in the popup.
    EXPECT_EQ(panel->PopupLevel->text, "Level 1");
    // The cards are there and the dukats are not: the dialog says so and nothing changes.
    Tap(panel->UpgradeButton->GetNode());
    Frames(20);
    auto dialog = TopDialog().As<EquipmentPanelItemsMissingDialog>();
    ASSERT_TRUE(dialog);
    // The ReasonCode for enough cards but too few dukats. Accordingly the container's first child,
    // for cards, is hidden and the second, for dukats, is shown.
    EXPECT_EQ(dialog->DialogueType, 1);
    EXPECT_FALSE(dialog->DialogContainer->Child(0)->ActiveSelf());
    EXPECT_TRUE(dialog->DialogContainer->Child(1)->ActiveSelf());
    // The refusal must come before anything is taken: level and cards are as they were.
    EXPECT_EQ(Inventory().GetEquipmentLevel("cap"), 0);
    EXPECT_EQ(Inventory().GetEquipmentCards("cap"), required);
    // The dialog is closed and given time to leave, so that the next tap reaches the upgrade
    // button again.
    dialog->OnClose();
    Frames(30);

    // Exactly one price: a balance of zero afterwards shows that the full amount was taken.
    Purse().AddAmount(Currency::Dukat(), price, "test");
    Tap(panel->UpgradeButton->GetNode());
    Frames(30);
    EXPECT_EQ(Inventory().GetEquipmentLevel("cap"), 1);
    EXPECT_EQ(Purse()[Currency::Dukat()], 0);
    EXPECT_EQ(Inventory().GetEquipmentCards("cap"), 0);
    // No further upgrade is at hand: the popup closed, and a second tap spends nothing.
    EXPECT_FALSE(panel->Popup->IsShowingOrShown());
    // Called directly because the closed popup offers no button to tap; the handler itself has to
    // refuse when cards and dukats are used up.
    panel->OnUpgradeClick();
    Frames(30);
    EXPECT_EQ(Inventory().GetEquipmentLevel("cap"), 1);
}

TEST_F(CharacterUpgradePanelTest, AnItemAtItsTopLevelShowsNoUpgradeAndNoBadge) {
    const auto cap = Item("cap");
    Inventory().AddEquipment(*cap, false, cap->maxLevel);
    Inventory().EquipItem(*cap, false);
    // Dukats and cards are plentiful, so only the top level can be what hides the badge and the
    // button.
    Purse().AddAmount(Currency::Dukat(), 100000, "test");
    Inventory().AddEquipmentCards(*cap, 1000, false);
    Open();
    // Child 2 of a slot is its upgrade badge.
    EXPECT_FALSE(
        panel->EquipmentSlots[static_cast<std::size_t>(EquipmentSlotType::Head)]->Child(2)->ActiveSelf());
    panel->OnItemClick(Inventory()["cap"]);
    Frames(20);
    EXPECT_FALSE(panel->UpgradeButton->GetNode()->ActiveSelf());
}

TEST_F(CharacterUpgradePanelTest, ACardOfSevenOfTenShowsItsCountAndAFillOfSevenTenths) {
    auto card = Instantiate("ui/equipment/equipment_card")->GetComponent<CharacterUpgradeCard>();
    ASSERT_TRUE(card);
    // The count, the total and, last, the level. The bar's fill is count over total: 7 / 10 = 0.7.
    card->SetData(Item("cap"), 7, 10, false, 3);
    card->EnableCard();
    EXPECT_EQ(card->CurrentCount->text, "7");
    EXPECT_EQ(card->TotalCount->text, "10");
    EXPECT_EQ(card->Level->text, "Level 3");
    EXPECT_FLOAT_EQ(card->LevelSlider->NormalizedValue(), 0.7f);
    // A card without a level hides its level and its bar; a locked one shows its padlock.
    card->SetData(Item("cap"), 1, 2, false, -1);
    card->LockCard();
    // A level of -1 stands for no level, and hides the bar although a count of 1 of 2 was given.
    EXPECT_FALSE(card->Info->ActiveSelf());
    EXPECT_FALSE(card->LevelSlider->GetNode()->ActiveSelf());
    const auto front = card->GetNode()->Child(0);
    // The padlock is the last child of the card's front, so anything added to the front has to go
    // before it.
    EXPECT_TRUE(front->Child(front->ChildCount() - 1)->ActiveSelf());
}

// The belt's list names what the belt holds, one row an item.
TEST_F(CharacterUpgradePanelTest, TheBeltListShowsTheItemsInTheBelt) {
    auto& items = *Account::MyAccount().ItemInventory;
    // Clears the belt first, so the single row expected below can only come from the medkit.
    items.UnequipAllItems();
    const auto medkit = DataManager::Instance().Items().GetItem("medkit", false);
    ASSERT_TRUE(medkit);
    // The item has to be owned before it can be equipped.
    items.AddItem(*medkit, 1);
    ASSERT_TRUE(items.EquipItem(*medkit, false));
    const auto list = engine::Content::LoadTemplate("ui/dialogs/belt_items");
    auto shown = DialogManager::ShowDialog(*list, "", "", false, {}, {}, {}, true).As<BeltItemsInfoDialog>();
    ASSERT_TRUE(shown);
    Frames(2);
    ASSERT_EQ(shown->itemList->Count(), 1);
    EXPECT_EQ(shown->itemList->Items()[0], medkit);
}

}  // namespace
}  // namespace game
