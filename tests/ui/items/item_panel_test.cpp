// The run's item belt in the HUD: the backpack opens and closes it, a tap on a slot uses an item,
// the last use closes it, and it gives way to the perk picker and comes back after.
#include "ui/items/item_panel.h"

#include "account/inventories/item_inventory.h"
#include "core/data/data_manager.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "presentation/hud_fixture.h"
#include "presentation/perk_picker.h"
#include "ui/dynamic_ui.h"
#include "ui/lists/simple_grid.h"
#include "ui/tooltips/tooltips.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class ItemPanelTest : public test::HudTest {
protected:
    // Builds the scene in a fixed order: the medkits are owned and equipped before Run, so the HUD
    // copied afterwards finds them in the belt. The method returns nothing because a fatal gtest
    // assertion needs a void function to return from.
    void Open(int medkits) {
        medkit = DataManager::Instance().Items().GetItem("medkit", false);
        auto& inventory = *account().ItemInventory;
        inventory.AddItem(*medkit, medkits);
        // With no medkits nothing is equipped, which gives the tests a run that starts with an
        // empty belt.
        if (medkits > 0) inventory.EquipItem(*medkit, true, medkits);
        Run();
        hud = Copy("templates/presentation/hud");
        pickers = Copy("templates/presentation/pickers");
        Copy("ui/tooltips");
        Step(3);
        panel = hud->Find("Safe/Bottom/Items")->GetComponent<ItemPanel>();
        ASSERT_TRUE(panel);
    }
    // Gathers the item views in the row's order, inactive ones included, since the belt may be
    // closed when a test asks. A cell without such a view is left out.
    std::vector<engine::Ref<InGameItemView>> Cells() const {
        std::vector<engine::Ref<InGameItemView>> cells;
        for (const auto& cell : panel->belt->simpleRow->Cells())
            if (auto view = cell->Owner().GetComponentInChildren<InGameItemView>(true)) cells.push_back(view);
        return cells;
    }

    ItemIndex::Item medkit;
    engine::Ref<engine::Node> hud, pickers;
    engine::Ref<ItemPanel> panel;
};

TEST_F(ItemPanelTest, TheBackpackOpensTheBeltAndASlotUsesItsItem) {
    Open(4);
    EXPECT_TRUE(panel->mainButtonUI->IsShowingOrShown()) << "items came along from the home base";
    EXPECT_FALSE(panel->itemUI->IsVisible());
    auto cells = Cells();
    ASSERT_EQ(cells.size(), 3u) << "one place for each unlocked slot";
    // A medkit slot holds 3 units, so 4 medkits fill one slot, put 1 in the next and leave the
    // third empty.
    EXPECT_EQ(cells[0]->labelAmount->text, "3");
    EXPECT_EQ(cells[1]->labelAmount->text, "1");
    EXPECT_EQ(cells[2]->GetItem(), DataManager::Instance().Items().Empty());

    panel->OnClick();
    // The wish to open is set by the tap itself, while the belt's element needs the steps below to
    // finish its animation.
    EXPECT_TRUE(panel->OpenBelt);
    Step(30);
    EXPECT_TRUE(panel->itemUI->IsShown());
    EXPECT_TRUE(panel->infoButtonUI->IsShowingOrShown());
    EXPECT_GE(panel->LastOpenedTime, 0);

    cells[1]->OnClick();
    // Using a medkit takes it out of the belt and out of the owned stock alike, so both amounts go
    // from 4 to 3.
    EXPECT_EQ(account().ItemInventory->EquipedItemAmount(*medkit), 3);
    EXPECT_EQ(account().ItemInventory->GetItemCount(*medkit), 3);
    EXPECT_EQ(cells[0]->labelAmount->text, "3");
    // These are the views gathered before the tap. They are updated in place, so the same
    // references show the new contents.
    EXPECT_EQ(cells[1]->GetItem(), DataManager::Instance().Items().Empty()) << "its slot is used up";
    EXPECT_FALSE(panel->belt->ShouldUpdate());
    // With the second slot empty, this use comes out of the full one, which goes from 3 to 2.
    cells[0]->OnClick();
    EXPECT_EQ(cells[0]->labelAmount->text, "2");

    panel->OnClick();
    EXPECT_FALSE(panel->OpenBelt);
    Step(30);
    EXPECT_FALSE(panel->itemUI->IsVisible());
}

TEST_F(ItemPanelTest, UsingTheLastItemClosesTheBelt) {
    Open(1);
    panel->OnClick();
    Step(30);
    Cells()[0]->OnClick();
    // No second tap on the backpack is needed: the use that brings the equipped amount to 0 clears
    // OpenBelt at once, and the steps only let the belt animate away.
    EXPECT_FALSE(panel->OpenBelt);
    Step(30);
    EXPECT_FALSE(panel->itemUI->IsVisible());
}

TEST_F(ItemPanelTest, TheBeltGivesWayToThePerkPickerAndComesBackAfterIt) {
    Open(2);
    panel->OnClick();
    Step(30);
    auto picker = pickers->GetComponentInChildren<PerkPicker>(true);
    ASSERT_TRUE(picker);
    picker->UI()->Show(true);
    Step();
    // OpenBelt keeps the player's wish while TemporaryClosed says that something else covers the
    // belt. Clearing OpenBelt here would lose the wish, and the belt could not come back by
    // itself.
    EXPECT_TRUE(panel->OpenBelt);
    EXPECT_TRUE(panel->TemporaryClosed());
    EXPECT_FALSE(panel->itemUI->IsVisible()) << "hidden at once";
    picker->UI()->Hide(true);
    // Hiding the belt took one step, but its return is given thirty so that it can reach fully
    // shown.
    Step(30);
    EXPECT_FALSE(panel->TemporaryClosed());
    EXPECT_TRUE(panel->itemUI->IsShown());
}

TEST_F(ItemPanelTest, TheFirstPickupEverOpensTheBeltOnceAndAMachinesNever) {
    Open(0);
    EXPECT_FALSE(panel->mainButtonUI->IsVisible());
    panel->SignalPickup(true);
    // A machine's pickup still reveals the backpack and makes it flash. It does not use up the
    // first opening either, as the ordinary pickup below still opens the belt.
    EXPECT_FALSE(panel->OpenBelt) << "a vending machine's item opens nothing";
    EXPECT_TRUE(panel->mainButtonUI->IsShowingOrShown());
    EXPECT_TRUE(panel->Flashing());
    account().ItemInventory->AddItem(*medkit, 1);
    account().ItemInventory->EquipItem(*medkit, false, 1);
    panel->SignalPickup(false);
    EXPECT_TRUE(panel->OpenBelt);
    Step(30);
    EXPECT_TRUE(panel->TutorialTooltip()) << "the first-use tooltip points at the first slot";
    // The flash is over by 120 steps after the second pickup, counting the 30 above.
    Step(90);
    EXPECT_FALSE(panel->Flashing());
}

}  // namespace
}  // namespace game
