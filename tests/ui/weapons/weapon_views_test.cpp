// Weapons' cards, numbers and traits show what the player owns, holds and can do next.
#include "ui/weapons/weapon_views.h"
#include "account/inventories/equipment_inventory.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "actors/core/damage.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/equipment_traits.h"
#include "core/localization/loc_man.h"
#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "player/weapons/weapon_controller.h"
#include "ui/money/amount_views.h"
#include "ui/tooltips/tooltips.h"
#include "ui/ui_account_fixture.h"
#include "ui/widgets/enhanced_button.h"

#include <gtest/gtest.h>

namespace {

// Builds weapon views from their templates over a fresh account and compares what they show with
// the inventory, wallet and data tables. A test makes a view, gives it an item or numbers, then
// reads its labels, colours and active parts directly. Some views follow the account by
// themselves, as a card's glow does, while others are refreshed by a call before they are read.
// Expected values that come from the game's tables are looked up there, so the tests hold when the
// tables change.
class WeaponViewsTest : public test::UiAccountTest {
protected:
    void SetUp() override {
        // The base comes first: Make places its copies under the interface that the base creates.
        UiAccountTest::SetUp();
        game::LocMan::CreateFromContent();
        // The trait test opens a tooltip through the manager that this template brings.
        Make("ui/tooltips");
    }
    game::UserAccount& account() { return game::Account::MyAccount(); }
    game::EquipmentInventory& inventory() { return *account().EquipmentInventory; }
    static std::shared_ptr<game::EquipmentItem> Weapon(const char* tag) {
        return game::DataManager::Instance().Equipment().GetWeaponForTag(tag);
    }
    // Needs a weapon in the main slot, since the equipped item is read without a check.
    std::string HeldTag() {
        return inventory().GetEquippedItem(game::EquipmentSlotType::MainWeapon)->definition->uniqueTag;
    }
};

TEST_F(WeaponViewsTest, ACardShowsTheLockUntilOwnedAndTheGlowFollowsTheHand) {
    const std::string held = HeldTag();
    // Picks a weapon that is surely not the held one, whichever the account starts with.
    const char* other = held == "machineGun" ? "pistol" : "machineGun";
    auto heldCard = Make("ui/weapons/weapon_view")->GetComponent<game::WeaponView>();
    auto otherCard = Make("ui/weapons/weapon_view")->GetComponent<game::WeaponView>();
    heldCard->Init(Weapon(held.c_str()));
    otherCard->Init(Weapon(other));

    EXPECT_FALSE(heldCard->lockedObj->ActiveSelf());
    EXPECT_TRUE(heldCard->glowObject->ActiveSelf());
    EXPECT_EQ(heldCard->levelLabel->text, "LEVEL 1");
    EXPECT_FLOAT_EQ(heldCard->canvasGroup->alpha, 1);
    // Not owned: the lock, a grey tint, alpha 0.7 and no level, but still its card progress.
    EXPECT_TRUE(otherCard->lockedObj->ActiveSelf());
    // The label's parent is switched off, so the whole level badge goes and not just its text.
    EXPECT_FALSE(otherCard->levelLabel->Owner().Parent()->ActiveSelf());
    EXPECT_FLOAT_EQ(otherCard->canvasGroup->alpha, 0.7f);
    EXPECT_EQ(otherCard->nameLabel->color, otherCard->inactiveBackgroundColor);
    // The progress counts towards the cards required at level 0, with none collected yet.
    EXPECT_EQ(otherCard->progressLabel->text, "0/" + std::to_string(Weapon(other)->GetCardsRequiredFor(0)));
    EXPECT_FALSE(otherCard->glowObject->ActiveSelf());

    // Equipping the other weapon moves the glow.
    inventory().AddEquipment(*Weapon(other), false);
    // Init runs again after the weapon is added, so the card is set up for a weapon now owned.
    otherCard->Init(Weapon(other));
    EXPECT_EQ(otherCard->State(), game::WeaponState::IN_POSESSION);
    inventory().EquipItem(other, true);
    // Neither card is given its item again after the change of weapon, so both have to follow the
    // inventory themselves.
    EXPECT_TRUE(otherCard->glowObject->ActiveSelf());
    EXPECT_FALSE(heldCard->glowObject->ActiveSelf());
    EXPECT_EQ(heldCard->State(), game::WeaponState::IN_POSESSION);

    // An empty card shows its empty face only.
    otherCard->Init(nullptr);
    // The same card can be emptied after use: the weapon's part goes off and the part for buying
    // more comes on.
    EXPECT_FALSE(otherCard->weaponObject->ActiveSelf());
    EXPECT_TRUE(otherCard->buyMoreObject->ActiveSelf());
    EXPECT_EQ(otherCard->background->color, otherCard->nullColor);
}

TEST_F(WeaponViewsTest, TheRangeFormCutsDamageToWholeNumbersAndGivesRatesOneDecimal) {
    auto view = Make("ui/weapons/stat_view")->GetComponent<game::StatView>();
    view->SetInfo(12.9f, 18.2f);
    // Cut, not rounded: 12.9 becomes 12, where rounding would give 13.
    EXPECT_EQ(view->statValues->text, "12 - 18");
    // The slider keeps the exact 18.2; only the text is cut.
    EXPECT_FLOAT_EQ(view->sliderMax->Value(), 18.2f);
    // The scale ends a fifth above the strongest weapon's damage, so even that one does not fill
    // the bar.
    EXPECT_FLOAT_EQ(view->sliderMax->maxValue, 1.2f * static_cast<float>(game::MaxWeaponDamage()));
    // Turns the same view from damage to a rate, which adds the unit and keeps one decimal, so 2
    // reads as 2.0.
    view->damageStat = false;
    view->SetInfo(1.5f, 2.0f);
    EXPECT_EQ(view->statValues->text, "1.5 - 2.0 / s");
    // One weapon: its rate with what the next level adds.
    auto shotgun = game::WeaponTemplateFor("shotgun");
    view->noSliderForm = true;
    view->SetInfo(*shotgun);
    // Finding the text at position 0 means the label starts with it. The present rate is fixed at
    // 1.4, while the coloured gain after it is left open.
    EXPECT_EQ(view->statValues->text.rfind("1.4 + <color=#AFD104>", 0), 0u) << view->statValues->text;
}

TEST_F(WeaponViewsTest, ADamageTypeWithoutItsOutlineShowsTheDefaultIcon) {
    auto view = Make("ui/weapons/damage_stat")->GetComponent<game::DamageStatView>();
    view->Set(game::DamageStat(game::DamageType::Fire, 3, 5));
    EXPECT_EQ(view->icon->icon, "icons/fire");
    EXPECT_EQ(view->damageLabel->text, "3 - 5");
    // Takes the outline out of this view's own list, so the lookup by name fails on the second
    // Set.
    std::erase_if(view->icons, [](const auto& entry) { return entry.name == "dmg-fire-outline"; });
    view->Set(game::DamageStat(game::DamageType::Fire, 3, 5));
    EXPECT_EQ(view->icon->icon, view->defaultIcon);
}

TEST_F(WeaponViewsTest, ATraitOffersMoreOnlyWhenItHasSomethingToSay) {
    auto row = Make("ui/weapons/trait_row")->GetComponent<game::EquipmentTraitDisplay>();
    // The traits carry the weapon they come from together with its level.
    const game::LevelOf<std::shared_ptr<game::EquipmentItem>> source{Weapon("shotgun"), 0};
    row->SetMyItem(
        std::make_shared<game::CustomTrait>(source, "+10%", "", "", game::CustomTrait::Look{"fire"}));
    EXPECT_EQ(row->label->text, "+10%");
    EXPECT_FALSE(row->moreInfoBadge->ActiveSelf());
    EXPECT_FALSE(row->moreInfoButton->interactable);
    EXPECT_FALSE(row->iconBackground->Enabled());
    row->SetMyItem(std::make_shared<game::CustomTrait>(source, "+10%", "Burning", "Sets zombies alight.",
                                                       game::CustomTrait::Look{"fire"}));
    EXPECT_TRUE(row->moreInfoBadge->ActiveSelf());
    // Asserted, because the tap below would open nothing on a button that cannot be pressed.
    ASSERT_TRUE(row->moreInfoButton->interactable);
    // Goes through a real tap, which also checks that the button is wired to the tooltip.
    ui->Tap(row->GetNode());
    auto tooltip = game::TooltipManager::Instance().GetTooltip("TitleTooltip").As<game::TitleTooltip>();
    EXPECT_EQ(tooltip->labelTitle->text, "Burning");
    EXPECT_EQ(tooltip->mainText->text, "Sets zombies alight.");
}

TEST_F(WeaponViewsTest, TheGridPlacesEachWeaponsCardAndLockedPlacesAfterThem) {
    auto grid = Make("ui/weapons/weapon_grid")->GetComponent<game::WeaponGrid>();
    grid->Init({game::WeaponTemplateFor("shotgun"), game::WeaponTemplateFor("pistol")}, 2, 1, 8);
    // Two weapons and one locked place make three views, the weapons first and in the order given.
    ASSERT_EQ(grid->Views().size(), 3u);
    EXPECT_EQ(grid->Views()[1]->Item()->uniqueTag, "pistol");
    // A locked place has a view but no item, so code that walks the views must allow for an empty
    // one.
    EXPECT_FALSE(grid->Views()[2]->Item());
    EXPECT_EQ(grid->GetWeaponCell("pistol"),
              grid->Views()[1]->GetNode()->GetComponent<engine::RectTransform>());
    // A weapon that is not in the grid throws instead of giving an empty cell.
    EXPECT_THROW(grid->GetWeaponCell("tesla"), engine::KeyError);
}

TEST_F(WeaponViewsTest, TheUpgradeButtonAsksTheTablesPriceAndWaitsForTheDukats) {
    auto button = Make("ui/weapons/upgrade_button")->GetComponent<game::UpgradeButton>();
    ui->Step();
    // The price depends on the player's current upgrade level, so it is read from the table for
    // that level.
    const int price = game::DataManager::Instance().GetTalentUpgradePriceFor(account().PlayerUpgradeLevel());
    auto& wallet = *account().Wallet;
    wallet.UpdateAmount(game::Currency::Dukat(), price - 1, false);
    button->UpdateButton();
    // The price is shown even while the player cannot pay it.
    EXPECT_EQ(button->priceView->label->text, std::to_string(price));
    EXPECT_FALSE(button->enhancedButton->interactable);
    wallet.UpdateAmount(game::Currency::Dukat(), price, false);
    // The button is refreshed after the wallet changes and before it is checked again.
    button->UpdateButton();
    EXPECT_TRUE(button->enhancedButton->interactable);
}

}  // namespace
