// The belt's views, read from their templates: how an item's units fill slots, how the belt row
// follows equips, unequips and new slots, and the tooltips that put items in and take them out.
#include "ui/items/item_views.h"

#include "account/account.h"
#include "account/inventories/item_inventory.h"
#include "account/progress/user_history.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "engine/gui/graphic.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "ui/dynamic_ui.h"
#include "ui/lists/simple_grid.h"
#include "ui/tooltips/item_tooltips.h"
#include "ui/tutorial/tutorial_cutout.h"
#include "ui/ui_account_fixture.h"

#include <gtest/gtest.h>

namespace game {
namespace {

TEST(BeltCellAmount, FullSlotsThenTheRestInTheLast) {
    const struct {
        int equiped, slot;
        ItemViewType type;
        int shown;
    } cases[] = {{7, 3, ItemViewType::EquipedMax, 3}, {7, 3, ItemViewType::EquipedMin, 1},
                 {6, 3, ItemViewType::EquipedMin, 3}, {2, 3, ItemViewType::EquipedMax, 2},
                 {0, 3, ItemViewType::EquipedMin, 0}, {5, 0, ItemViewType::EquipedMin, 5}};
    for (const auto& entry : cases)
        EXPECT_EQ(BeltCellAmount(entry.equiped, entry.slot, entry.type), entry.shown)
            << entry.equiped << " in slots of " << entry.slot;
}

class ItemViewsTest : public test::UiAccountTest {
protected:
    void SetUp() override {
        UiAccountTest::SetUp();
        inventory = AccountItems();
        medkit = DataManager::Instance().Items().GetItem("medkit", false);
        bandage = DataManager::Instance().Items().GetItem("bandage", false);
        ASSERT_TRUE(inventory && medkit && bandage);
        ASSERT_EQ(medkit->maxEquipedAmount, 3);
    }

    /// The amount labels of the belt's cells, locked ones as "locked", free ones as "".
    std::vector<std::string> Cells(const UtilityBelt& belt) {
        std::vector<std::string> shown;
        for (const auto& cell : belt.simpleRow->Cells()) {
            auto view = cell->Owner().GetComponentInChildren<EquipedItemView>();
            if (!view) continue;
            shown.push_back(view->GetItem() ? view->labelAmount->text : "locked");
        }
        return shown;
    }

    ItemInventory* inventory = nullptr;
    ItemIndex::Item medkit, bandage;
};

TEST_F(ItemViewsTest, TheHomeBaseBeltShowsSlotsOfItemsFreeSlotsAndLockedOnes) {
    inventory->AddItem(*medkit, 12);
    ASSERT_TRUE(inventory->EquipItem(*medkit, true, 4));
    auto belt = Make("ui/items/utility_belt")->GetComponent<UtilityBelt>();
    ui->Step();
    belt->SetInfo({});
    EXPECT_EQ(Cells(*belt), (std::vector<std::string>{"3/3", "1/3", "", "locked", "locked"}));
    ASSERT_EQ(belt->LockedCells().size(), 2u);
    EXPECT_EQ(belt->LockedCells()[0]->SlotIndex(), 4);
    EXPECT_EQ(belt->LockedCells()[1]->SlotIndex(), 5);
    EXPECT_FLOAT_EQ(belt->LockedCells()[0]->image->color.w, 0.375f);

    // The last slot grows; the next unit after a full slot takes the first free one.
    inventory->EquipItem(*medkit, true, 2);
    EXPECT_EQ(Cells(*belt), (std::vector<std::string>{"3/3", "3/3", "", "locked", "locked"}));
    inventory->EquipItem(*medkit, true, 1);
    EXPECT_EQ(Cells(*belt), (std::vector<std::string>{"3/3", "3/3", "1/3", "locked", "locked"}));
    EXPECT_FALSE(belt->ShouldUpdate());
    // No free slot: the unit does not fit, and nothing new shows.
    EXPECT_FALSE(inventory->EquipItem(*medkit, true, 3));

    // An unlocked slot turns the first locked cell into a free one.
    inventory->IncreaseSlots();
    EXPECT_EQ(Cells(*belt), (std::vector<std::string>{"3/3", "3/3", "1/3", "", "locked"}));
    inventory->AddItem(*bandage, 2);
    inventory->EquipItem(*bandage, true, 2);
    EXPECT_EQ(Cells(*belt), (std::vector<std::string>{"3/3", "3/3", "1/3", "2/5", "locked"}));

    // Taking the medkits out leaves their cells free where they were; the bandages keep theirs.
    inventory->UnequipItem(*medkit, 4);
    EXPECT_EQ(Cells(*belt), (std::vector<std::string>{"3/3", "", "", "2/5", "locked"}));
    inventory->UnequipItem(*medkit, 3);
    EXPECT_EQ(Cells(*belt), (std::vector<std::string>{"", "", "", "2/5", "locked"}));
    EXPECT_FALSE(belt->ShouldUpdate());
}

TEST_F(ItemViewsTest, TheRunsBeltHasAPlaceForEachUnlockedSlotAndNoLockedOnes) {
    inventory->IncreaseSlots();
    inventory->AddItem(*medkit, 2);
    inventory->EquipItem(*medkit, true, 2);
    auto node = Make("ui/items/utility_belt");
    auto belt = node->GetComponent<UtilityBelt>();
    belt->inGame = true;
    belt->SetInfo({});
    EXPECT_EQ(belt->simpleRow->Cells().size(), 4u);
    EXPECT_EQ(Cells(*belt), (std::vector<std::string>{"2/3", "", "", ""}));
    EXPECT_TRUE(belt->LockedCells().empty());
}

TEST_F(ItemViewsTest, AnOwnedItemGoesIntoTheBeltFromItsTooltipOneUnitATime) {
    Make("ui/tooltips");
    inventory->AddItem(*medkit, 2);
    inventory->AddItem(*bandage, 1);
    auto node = Make("ui/items/items_grid");
    auto grid = node->GetComponent<ItemsGrid>();
    ui->Step();
    grid->Init(ItemView::ItemViewType::Unequiped, {});
    ASSERT_EQ(grid->ItemViews().size(), 3u) << "two items and the cell for more";
    EXPECT_FALSE(grid->GameItems().back());
    EXPECT_TRUE(grid->ItemViews().back()->GetNode()->Find("more")->ActiveSelf());
    EXPECT_EQ(grid->ItemViews()[0]->labelAmount->text, "2");
    engine::RebuildLayout();

    ui->Tap(grid->ItemViews()[0]->GetNode());
    auto tooltip = TooltipManager::Instance().GetTooltip("UnequipedItemDialog").As<UnequipedItemDialog>();
    ASSERT_TRUE(tooltip->UI->IsShowingOrShown());
    EXPECT_EQ(tooltip->rarity->text, "RARE");
    ui->Step(20);
    ui->Tap(tooltip->equipButton->GetNode());
    EXPECT_EQ(inventory->EquipedItemAmount(*medkit), 1);
    EXPECT_TRUE(tooltip->UI->IsShowingOrShown()) << "one more medkit is left to equip";
    EXPECT_EQ(tooltip->itemView->labelAmount->text, "1");
    // The grid follows: the medkit it shows was equipped.
    EXPECT_EQ(grid->ItemViews()[0]->labelAmount->text, "1");
    ui->Tap(tooltip->equipButton->GetNode());
    EXPECT_EQ(inventory->EquipedItemAmount(*medkit), 2);
    EXPECT_TRUE(tooltip->UI->IsHiding()) << "the last unit went in";
    EXPECT_EQ(grid->ItemViews().size(), 2u) << "only the bandage and the cell for more are left";
}

// The belt's introduction: a tap on an owned item opens its tooltip, and a quarter second later
// the shade darkens all but the tooltip's equip button. The press on it goes through, equips the
// item, lifts the shade and ends the introduction for good.
TEST_F(ItemViewsTest, TheBeltIntroductionPointsAtTheEquipButtonAndEndsWithTheEquip) {
    Make("ui/tooltips");
    Make("ui/tutorial_cutout");
    inventory->AddItem(*medkit, 2);
    auto grid = Make("ui/items/items_grid")->GetComponent<ItemsGrid>();
    ui->Step();
    grid->Init(ItemView::ItemViewType::Unequiped, {});
    auto view = grid->ItemViews()[0];
    view->SetOnboarding();
    ui->Tap(view->GetNode());
    auto tooltip = TooltipManager::Instance().GetTooltip("UnequipedItemDialog").As<UnequipedItemDialog>();
    ui->Step(40);
    TutorialCutout* overlay = TutorialCutout::Instance();
    ASSERT_NE(overlay, nullptr);
    EXPECT_TRUE(overlay->myFader->IsShown());
    EXPECT_TRUE(view->Onboarding());
    EXPECT_FALSE(Account::MyAccount().UserHistory->ItemsOnboardingCleared);
    ui->Tap(tooltip->equipButton->GetNode());
    ui->Step(40);
    EXPECT_EQ(inventory->EquipedItemAmount(*medkit), 1);
    EXPECT_FALSE(view && view->Onboarding()) << "the grid's new views know nothing of it";
    EXPECT_TRUE(Account::MyAccount().UserHistory->ItemsOnboardingCleared);
    EXPECT_TRUE(overlay->myFader->IsHidden());
}

TEST_F(ItemViewsTest, ItemTooltipsOpenOnlyForUnitsThereAndTakeOutOneSlotAtATime) {
    Make("ui/tooltips");
    auto target = ui->Box(ui->safe, "target", {0, 0}, {100, 100})->GetComponent<engine::RectTransform>();
    // None of it owned or in the belt: neither tooltip opens.
    EXPECT_FALSE(TooltipManager::ShowEquipedItemDialog(*target, medkit));
    EXPECT_FALSE(TooltipManager::ShowUnequipedItemDialog(*target, medkit));
    EXPECT_FALSE(TooltipManager::ShowEquipedItemDialog(*target, nullptr));

    inventory->AddItem(*medkit, 9);
    inventory->EquipItem(*medkit, true, 7);
    auto equiped = TooltipManager::ShowEquipedItemDialog(*target, medkit).As<EquipedItemDialog>();
    ASSERT_TRUE(equiped);
    equiped->OnUnequip();
    EXPECT_EQ(inventory->EquipedItemAmount(*medkit), 6) << "the part-filled slot goes first";
    equiped = TooltipManager::ShowEquipedItemDialog(*target, medkit).As<EquipedItemDialog>();
    equiped->OnUnequip();
    EXPECT_EQ(inventory->EquipedItemAmount(*medkit), 3) << "then a whole slot";

    // Three slots hold two bandages and a medkit slot: a fourth medkit slot does not fit.
    inventory->AddItem(*bandage, 10);
    inventory->EquipItem(*bandage, true, 10);
    ASSERT_EQ(inventory->UsedSlots(), 3);
    auto unequiped = TooltipManager::ShowUnequipedItemDialog(*target, medkit).As<UnequipedItemDialog>();
    ASSERT_TRUE(unequiped);
    EXPECT_FALSE(unequiped->equipButton->interactable);
}

}  // namespace
}  // namespace game
