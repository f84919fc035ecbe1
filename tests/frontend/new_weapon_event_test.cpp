// The weapons that a run's cards unlock: every check unlocks what the cards pay for, announced or
// not, and the event puts the first new weapon in the hand and announces it alone.
#include "account/account.h"
#include "account/inventories/equipment_inventory.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "frontend/dialogs/unlock_weapon_dialog.h"
#include "frontend/events/after_run_events.h"
#include "frontend/front_end_fixture.h"
#include "frontend/main_panel.h"
#include "ui/dynamic_ui.h"
#include "ui/panels/tab_switcher.h"
#include "ui/widgets/animation_pacemaker.h"
#include "ui/widgets/confetti.h"

#include <gtest/gtest.h>

namespace game {
namespace {

class NewWeaponEventTest : public test::FrontEndTest {
protected:
    void SetUp() override {
        FrontEndTest::SetUp();
        MainPanel::ResetStatics();
        Instantiate("ui/frontend/home_base");
        Frames(3);
        event = std::dynamic_pointer_cast<NewWeaponEvent>(
            engine::Content::Load<FrontEndEvent>("data/frontend/events/new_weapon"));
        ASSERT_TRUE(event);
        // Two weapons the player does not have yet, with the cards that unlock them.
        EquipmentInventory& inventory = *Account::MyAccount().EquipmentInventory;
        for (const auto& item :
             DataManager::Instance().Equipment().GetItemsFor(EquipmentSlotType::MainWeapon))
            if (std::dynamic_pointer_cast<WeaponEquipment>(item) && !inventory.IsOwned(item->uniqueTag) &&
                weapons.size() < 2)
                weapons.push_back(item);
        ASSERT_EQ(weapons.size(), 2u);
        for (const auto& weapon : weapons)
            inventory.AddEquipmentCards(*weapon, weapon->GetCardsRequiredFor(0), false);
    }
    std::shared_ptr<NewWeaponEvent> event;
    std::vector<std::shared_ptr<EquipmentItem>> weapons;
};

TEST_F(NewWeaponEventTest, ACheckUnlocksTheWeaponsAndTheEventAnnouncesAndEquipsOnlyTheFirst) {
    EquipmentInventory& inventory = *Account::MyAccount().EquipmentInventory;
    EXPECT_FALSE(event->InternalCheck(Account::MyAccount(), nullptr)) << "no run opened a new world";
    for (const auto& weapon : weapons)
        EXPECT_TRUE(inventory.IsOwned(weapon->uniqueTag));
    ASSERT_EQ(event->newItems.size(), 2u);
    std::vector<std::string> found;
    for (const auto& item : event->newItems)
        found.push_back(item->uniqueTag);
    EXPECT_EQ(found, (std::vector<std::string>{weapons[0]->uniqueTag, weapons[1]->uniqueTag}));

    event->Execute(Account::MyAccount(), nullptr);
    Seconds(0.5);
    auto dialog = TopDialog().As<UnlockWeaponDialog>();
    ASSERT_TRUE(dialog);
    EXPECT_EQ(dialog->weaponName->text, weapons[0]->UIName());
    EXPECT_TRUE(inventory.IsEquipped(weapons[0]->uniqueTag));
    EXPECT_FALSE(dialog->Revealed());
    Seconds(2.5);
    EXPECT_TRUE(dialog->Revealed());
    EXPECT_TRUE(dialog->flareUI->IsShowingOrShown());
    EXPECT_EQ(dialog->weaponImage->color, glm::vec4(1));
    // Its name has popped back to its size, its sparks drift on their slower clock, and the line
    // that asks for a tap blinks.
    EXPECT_FLOAT_EQ(dialog->weaponName->Owner().LocalScale().x, 1);
    auto sparks = dialog->particles ? dialog->particles->GetComponent<Confetti>() : engine::Ref<Confetti>();
    ASSERT_TRUE(sparks && sparks->pacemaker);
    EXPECT_FLOAT_EQ(sparks->pacemaker->Timescale(), 0.75f);
    auto tap = dialog->tapToContinueTextObj->GetComponent<engine::UiText>();
    ASSERT_TRUE(tap && dialog->tapToContinueTextObj->ActiveInHierarchy());
    float low = 1, high = 0;
    for (int frame = 0; frame < 90; ++frame) {
        Frames(1);
        low = std::min(low, tap->color.w);
        high = std::max(high, tap->color.w);
    }
    EXPECT_LT(low, 0.3f);
    EXPECT_GT(high, 0.7f);
    Tap(dialog->GetNode());
    Seconds(1);
    EXPECT_FALSE(event->IsRunning());
    EXPECT_FALSE(TopDialog()) << "the second weapon is not announced";
}

}  // namespace
}  // namespace game
