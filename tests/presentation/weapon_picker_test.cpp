// The weapon offer and the switcher strip from their templates: what a choice equips, the offer
// that has no weapon, the weapon the run already carries, and the strip's taps.
#include "presentation/weapon_picker.h"

#include "account/inventories/equipment_inventory.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "presentation/hud_fixture.h"
#include "ui/dynamic_ui.h"

#include <gtest/gtest.h>

namespace game {
namespace {

// Runs the weapon offer and the switcher strip from their templates against one session and one
// inventory. ShowUI takes the current weapon and the offered one, OnViewClick(0) keeps the first
// and OnViewClick(1) takes the second, and the result is read from IsPicked, PickedItem and the
// main weapon slot. The strip is fed through the session: UpdatePickedWeapon records a weapon, and
// the buttons follow it. SetUp therefore joins the session to the game manager and equips the
// default weapon before the templates are copied.
class WeaponPickerTest : public test::HudTest {
protected:
    void SetUp() override {
        HudTest::SetUp();
        Run("realistic-warped", 1);
        // The stage start joins the run to the scene's game manager, as the strip's calls need.
        session->GMgr = manager.Get();
        ASSERT_TRUE(inventory().AddEquipment(Item("shotgun"), false, 2));
        ASSERT_TRUE(inventory().EquipItem(Item("shotgun"), false));
        // The run carries the character's default weapon from the start, as a real run does.
        session->UpdatePickedWeapon(Carried("shotgun", -1));
        hud = Copy("templates/presentation/hud");
        pickers = Copy("templates/presentation/pickers");
        Step();
        picker = pickers->Find("WeaponPicker")->GetComponent<WeaponPicker>();
        switcher = hud->Find("Safe/Bottom/Weapons")->GetComponent<WeaponSwitcher>();
    }
    EquipmentInventory& inventory() { return *account().EquipmentInventory; }
    // The result is dereferenced at once, so the tag must exist in the equipment data. The tests
    // compare PickedItem with the address of this reference, so both must come from the same
    // stored definition.
    static EquipmentItem& Item(const std::string& tag) {
        return *DataManager::Instance().Equipment().Get(tag);
    }
    // An empty slot gives an empty string, so a comparison with a tag fails cleanly and no null
    // pointer is followed.
    std::string Equipped() {
        auto owned = inventory().GetEquippedItem(EquipmentSlotType::MainWeapon);
        return owned ? owned->definition->uniqueTag : std::string();
    }
    // Gives a fixed magazine, 12 rounds out of 30, and lets the test choose only the reserve. A
    // total of -1 means an endless reserve, which the strip shows as ∞.
    static SessionWeapon Carried(const std::string& tag, int total) {
        SessionWeapon weapon;
        weapon.WeaponTag = tag;
        weapon.MagazineSize = 30;
        weapon.MagAmmoCount = 12;
        weapon.TotalAmmoCount = total;
        return weapon;
    }
    // The card is named by its node under the picker's safe area and the path goes on from there.
    // Nothing is checked on the way, so a renamed template node breaks the call itself and not the
    // comparison.
    std::string CardText(const char* card, const char* path) {
        return pickers->Find(std::string("WeaponPicker/safe/") + card + "/" + path)
            ->GetComponent<engine::UiText>()
            ->text;
    }
    engine::Ref<engine::Node> hud, pickers;
    engine::Ref<WeaponPicker> picker;
    engine::Ref<WeaponSwitcher> switcher;
};

TEST_F(WeaponPickerTest, KeepingTheCurrentWeaponChangesNothingButTheOfferIsOwnedAlready) {
    ASSERT_FALSE(inventory().IsOwned("uzi"));
    picker->ShowUI(&Item("shotgun"), &Item("uzi"), std::nullopt);
    EXPECT_FALSE(picker->IsPicked());
    EXPECT_TRUE(picker->UI()->IsShowingOrShown());
    EXPECT_TRUE(inventory().IsOwned("uzi")) << "owned at level 0 as soon as its card shows";
    EXPECT_EQ(inventory().GetEquipmentLevel("uzi"), 0);
    // Levels are stored from 0 and shown from 1: the shotgun was added at level 2 and its card
    // reads 3.
    EXPECT_EQ(CardText("current", "level"), "Level 3");
    picker->OnViewClick(0);
    EXPECT_TRUE(picker->IsPicked());
    EXPECT_EQ(picker->PickedItem, &Item("shotgun"));
    EXPECT_EQ(Equipped(), "shotgun");
}

TEST_F(WeaponPickerTest, TakingTheOfferEquipsIt) {
    picker->ShowUI(&Item("shotgun"), &Item("uzi"), std::nullopt);
    picker->OnViewClick(1);
    EXPECT_TRUE(picker->IsPicked());
    EXPECT_EQ(picker->PickedItem, &Item("uzi"));
    EXPECT_EQ(Equipped(), "uzi");
}

TEST_F(WeaponPickerTest, TheOfferStandsInTheMiddleWhileTheDefaultWeaponsCardIsHidden) {
    auto card = [&](const char* name) {
        return pickers->Find(std::string("WeaponPicker/safe/") + name)->GetComponent<engine::RectTransform>();
    };
    // The designed position is read before the picker moves the card. It must not be 0, or the
    // centred and the side by side layouts could not be told apart below.
    const float designed = card("offered")->anchoredPosition.x;
    ASSERT_NE(designed, 0.0f);
    ASSERT_EQ(session->DefaultWeaponTag(), "shotgun");
    picker->ShowUI(&Item("shotgun"), &Item("uzi"), std::nullopt);
    EXPECT_FALSE(card("current")->GetNode()->ActiveSelf()) << "the run keeps its default weapon anyway";
    EXPECT_EQ(card("offered")->anchoredPosition.x, 0.0f);
    EXPECT_EQ(card("glow")->anchoredPosition, card("offered")->anchoredPosition) << "the glow stays on it";
    picker->OnViewClick(1);
    Step(30);
    // The bat is not the run's default weapon, so its card is shown and the offer has to leave the
    // middle. Getting exactly the designed x back shows that the first offer's move was undone and
    // not kept.
    picker->ShowUI(&Item("bat"), &Item("machineGun"), std::nullopt);
    EXPECT_TRUE(card("current")->GetNode()->ActiveSelf());
    EXPECT_EQ(card("offered")->anchoredPosition.x, designed) << "two cards stand side by side again";
}

TEST_F(WeaponPickerTest, ANewcomerOfferedTheDefaultWeaponStillHasACardToTap) {
    // A newcomer sees only the offer's card, and the default weapon's card is hidden: offered the
    // default weapon while carrying another, the picker would wait for a tap on nothing.
    account().BrandNew = true;
    ASSERT_EQ(session->DefaultWeaponTag(), "shotgun");
    picker->ShowUI(&Item("uzi"), &Item("shotgun"), std::nullopt);
    // Looks at the whole chain of parents and not only the card's own flag, since a card under a
    // hidden parent could not be tapped either.
    const auto shows = [&](const char* name) {
        return pickers->Find(std::string("WeaponPicker/safe/") + name)->ActiveInHierarchy();
    };
    EXPECT_FALSE(shows("current"));
    EXPECT_TRUE(shows("offered"));
    picker->OnViewClick(1);
    EXPECT_TRUE(picker->IsPicked());
    EXPECT_EQ(Equipped(), "shotgun");
}

TEST_F(WeaponPickerTest, AWeaponTheRunDoesNotCarryShowsItsOwnStatsWithItsRangeFirst) {
    picker->ShowUI(&Item("bat"), &Item("machineGun"), std::nullopt);
    EXPECT_EQ(CardText("current", "ammo/label"), "infinite");
    EXPECT_EQ(CardText("offered", "ammo/label"), "60/240") << "the magazine, then the rest of the reserve";
    auto rows = pickers->Find("WeaponPicker/safe/offered/rows");
    const auto traits = Item("machineGun").GatherTraits(0);
    // One row comes in and one goes out, so the count equals the number of traits and cannot prove
    // the swap by itself. The range icon and the 12 in the first row do that.
    EXPECT_EQ(rows->ChildCount(), traits.size()) << "the range row in, the reserve's row out";
    EXPECT_EQ(rows->Child(0)->Child(0)->GetComponent<engine::UiImage>()->icon, picker->RangeIcon);
    EXPECT_EQ(rows->Child(0)->Child(1)->GetComponent<engine::UiText>()->text, "12");
}

TEST_F(WeaponPickerTest, WithNoWeaponToOfferTheCallerGoesOnAtOnce) {
    // A null offer counts as picked straight away, so a caller waiting for IsPicked does not
    // stall. That caller must accept a null PickedItem.
    picker->ShowUI(&Item("shotgun"), nullptr, std::nullopt);
    EXPECT_TRUE(picker->IsPicked());
    EXPECT_EQ(picker->PickedItem, nullptr);
    Step(30);
    EXPECT_FALSE(picker->UI()->IsVisible());
}

TEST_F(WeaponPickerTest, AnOfferTheRunCarriesKeepsItsOwnAmmunitionOnTheStrip) {
    // The run's own record decides what the card shows: 12 in the magazine and 90 in reserve, not
    // the figures from the weapon's definition.
    session->UpdatePickedWeapon(Carried("uzi", 90));
    picker->ShowUI(&Item("shotgun"), &Item("uzi"), std::nullopt);
    EXPECT_EQ(CardText("offered", "ammo/label"), "<color=#55FF86>12</color>/90");
    picker->OnViewClick(1);
    EXPECT_TRUE(picker->IsPicked());
    auto button = switcher->ViewFor("uzi");
    ASSERT_TRUE(button) << "the run's own record of the weapon went onto the strip";
    EXPECT_EQ(button->magAmmoLabel->text, "12/30");
    EXPECT_EQ(button->totalAmmoLabel->text, "90");
    // The weapon now in hand is framed on the strip, though its button came a moment ago.
    ASSERT_TRUE(button->equippedObj);
    EXPECT_TRUE(button->equippedObj->ActiveSelf());
    // Only one button may carry the frame, so the shotgun's has to go out when the uzi is taken.
    EXPECT_FALSE(switcher->ViewFor("shotgun")->equippedObj->ActiveSelf());
}

TEST_F(WeaponPickerTest, TheStripSwitchesOnATapButNotTwiceAtOnceNorWhileBlocked) {
    session->UpdatePickedWeapon(Carried("uzi", -1));
    switcher->AddWeapon(Carried("uzi", -1));
    auto uzi = switcher->ViewFor("uzi");
    ASSERT_TRUE(uzi);
    EXPECT_EQ(uzi->totalAmmoLabel->text, "∞");
    Step(30);
    switcher->ForceBlockSwitching = true;
    switcher->OnViewClick(uzi);
    EXPECT_EQ(Equipped(), "shotgun") << "blocked";
    // No frame passes between the refused tap and the next one, so a blocked tap must not start
    // the pause that keeps two switches apart.
    switcher->ForceBlockSwitching = false;
    switcher->OnViewClick(uzi);
    EXPECT_EQ(Equipped(), "uzi");
    EXPECT_EQ(switcher->currentWeapon, uzi);
    // The button in hand draws its corners thicker, in step with its larger size.
    const auto corners = [](const engine::Ref<SwitcherWeaponController>& view) {
        return view->rt->GetNode()->GetComponent<engine::UiImage>()->pixelsPerUnitMultiplier;
    };
    // 5.15 / 6.84 is about 0.753, below the 1 of a button that is not in hand. The smaller
    // multiplier is what makes the corners thicker.
    EXPECT_NEAR(corners(uzi), 5.15f / 6.84f, 1e-5f);
    ASSERT_TRUE(switcher->ViewFor("shotgun"));
    EXPECT_FLOAT_EQ(corners(switcher->ViewFor("shotgun")), 1);
}

TEST_F(WeaponPickerTest, TheStripFollowsTheRunsPickUpsAndPutsAnEmptyWeaponAway) {
    session->UpdatePickedWeapon(Carried("uzi", 90));
    EXPECT_TRUE(switcher->ViewFor("uzi")) << "a weapon picked up gets its button";
    session->UpdatePickedWeapon(Carried("magnum", 30));
    // The run now has its default shotgun and two pick-ups, uzi and magnum. The machine gun is one
    // too many, and the uzi, the earlier pick-up, makes room for it while the default weapon is
    // not counted out.
    session->UpdatePickedWeapon(Carried("machineGun", 60));
    EXPECT_FALSE(session->HasSessionWeapon("uzi"));
    EXPECT_FALSE(switcher->ViewFor("uzi")) << "the weapon the run dropped loses its button";
    ASSERT_TRUE(switcher->ViewFor("machineGun"));
    Step(30);
    switcher->OnViewClick(switcher->ViewFor("machineGun"));
    ASSERT_EQ(Equipped(), "machineGun");
    Step(30);
    SessionWeapon empty = Carried("machineGun", 0);
    // Carried always puts 12 rounds in the magazine, so a reserve of 0 alone would not make the
    // weapon empty. Both counts have to be 0 before the run's update puts it away.
    empty.MagAmmoCount = 0;
    session->UpdatePickedWeapon(empty);
    EXPECT_EQ(Equipped(), session->DefaultWeaponTag()) << "an empty weapon is put away for the default one";
}

}  // namespace
}  // namespace game
