/*
 * Draws the weapon dealer's tile list and the detail panel of the picked weapon, and carries out
 * upgrades from that panel. Show builds the tiles with GenerateUI; a tile's click hands its
 * inventory entry to Select, which stores it in currentEquipment, fills the panel through
 * SetStatUI and opens it. OnClickUpgrade works on that stored entry, so it does nothing until a
 * weapon has been picked. Stored levels count from zero, while the labels show them plus one.
 */
#include "frontend/weapons/weapon_upgrade_overlay.h"

#include "account/account.h"
#include "account/inventories/equipment_inventory.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/data/equipment.h"
#include "core/data/equipment_traits.h"
#include "core/data/general_rarity.h"
#include "core/localization/loc_man.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/gui/widgets.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dynamic_ui.h"
#include "ui/money/amount_views.h"
#include "ui/tooltips/tooltips.h"
#include "ui/widgets/ui_sounds.h"

namespace game {

// Each field here is marked Required, and GenerateUI writes through them without a test. overlay
// and entry aren't listed; GenerateUI sets them on each new tile.
void WeaponUpgradeTile::Describe(engine::TypeInfo<WeaponUpgradeTile>& type) {
    type.Field("plate", &WeaponUpgradeTile::plate).Required();
    type.Field("readyBadge", &WeaponUpgradeTile::readyBadge).Required();
    type.Field("nameLabel", &WeaponUpgradeTile::nameLabel).Required();
    type.Field("image", &WeaponUpgradeTile::image).Required();
    type.Field("levelLabel", &WeaponUpgradeTile::levelLabel).Required();
    type.Field("mastery", &WeaponUpgradeTile::mastery).Required();
    type.Field("masteryLabel", &WeaponUpgradeTile::masteryLabel).Required();
    type.Field("infoContainer", &WeaponUpgradeTile::infoContainer).Required();
    type.Handler("OnClick", &WeaponUpgradeTile::OnClick);
}

void WeaponUpgradeTile::OnClick() {
    if (overlay && entry) overlay->Select(entry);
}

void WeaponStatRow::Describe(engine::TypeInfo<WeaponStatRow>& type) {
    type.Field("icon", &WeaponStatRow::icon).Required();
    type.Field("title", &WeaponStatRow::title);
    type.Field("value", &WeaponStatRow::value).Required();
    type.Field("level", &WeaponStatRow::level);
}

void WeaponStatRow::Set(const std::string& iconName, const std::string& titleText,
                        const std::string& valueText) {
    icon->icon = iconName;
    if (title) title->text = titleText;
    value->text = valueText;
}

// infoButtonRect, UpgradeButtonUI and cardsLabel lack Required, and the methods that use them test
// them first. Keep such a test when using an optional field. The quoted names don't follow a
// rename of the member.
void WeaponUpgradeOverlay::Describe(engine::TypeInfo<WeaponUpgradeOverlay>& type) {
    type.Field("MainUI", &WeaponUpgradeOverlay::MainUI).Required();
    type.Field("StatUI", &WeaponUpgradeOverlay::StatUI).Required();
    type.Field("tileTemplate", &WeaponUpgradeOverlay::tileTemplate).Required();
    type.Field("tileInfoTemplate", &WeaponUpgradeOverlay::tileInfoTemplate).Required();
    type.Field("detailRowTemplate", &WeaponUpgradeOverlay::detailRowTemplate).Required();
    type.Field("WeaponUpgradeContainer", &WeaponUpgradeOverlay::WeaponUpgradeContainer).Required();
    type.Field("WeaponDescRarity", &WeaponUpgradeOverlay::WeaponDescRarity).Required();
    type.Field("WeaponDescIcon", &WeaponUpgradeOverlay::WeaponDescIcon).Required();
    type.Field("closeButton", &WeaponUpgradeOverlay::closeButton);
    type.Field("closeDescButton", &WeaponUpgradeOverlay::closeDescButton);
    type.Field("WeaponDescTitle", &WeaponUpgradeOverlay::WeaponDescTitle).Required();
    type.Field("WeaponDescLevel", &WeaponUpgradeOverlay::WeaponDescLevel).Required();
    type.Field("WeaponMasteryLevel", &WeaponUpgradeOverlay::WeaponMasteryLevel).Required();
    type.Field("WeaponMasteryLabel", &WeaponUpgradeOverlay::WeaponMasteryLabel).Required();
    type.Field("WeaponDescAttributeContainer", &WeaponUpgradeOverlay::WeaponDescAttributeContainer)
        .Required();
    type.Field("infoButtonRect", &WeaponUpgradeOverlay::infoButtonRect);
    type.Field("UpgradeButton", &WeaponUpgradeOverlay::UpgradeButton).Required();
    type.Field("UpgradeButtonUI", &WeaponUpgradeOverlay::UpgradeButtonUI);
    type.Field("NotEnoughMasteryInfoObj", &WeaponUpgradeOverlay::NotEnoughMasteryInfoObj).Required();
    type.Field("NotEnoughMasteryText", &WeaponUpgradeOverlay::NotEnoughMasteryText).Required();
    type.Field("UpgradeMoney", &WeaponUpgradeOverlay::UpgradeMoney).Required();
    type.Field("cardsLabel", &WeaponUpgradeOverlay::cardsLabel);
    type.Field("notEnoughDukatsDialog", &WeaponUpgradeOverlay::notEnoughDukatsDialog).Required();
    type.Field("RangeIcon", &WeaponUpgradeOverlay::RangeIcon);
    type.Handler("OnClickUpgrade", &WeaponUpgradeOverlay::OnClickUpgrade);
    type.Handler("OnClickClose", &WeaponUpgradeOverlay::OnClickClose);
    type.Handler("OnClickCloseStatUI", &WeaponUpgradeOverlay::OnClickCloseStatUI);
    type.Handler("OnMasteryInfo", &WeaponUpgradeOverlay::OnMasteryInfo);
    type.Handler("ShowUpgradeButtonIfEnabled", &WeaponUpgradeOverlay::ShowUpgradeButtonIfEnabled);
    type.Handler("DEV_RAISE_MASTERY_LEVEL", &WeaponUpgradeOverlay::DEV_RAISE_MASTERY_LEVEL);
}

bool WeaponUpgradeOverlay::Show(PlaySession&, WorldShop<WeaponShop::Item>& shop) {
    weaponsList.clear();
    myShop = engine::Ref<WorldShop<WeaponShop::Item>>(&shop);
    GenerateUI();
    // The detail panel starts closed even if it was open on the last visit; currentEquipment keeps
    // its old value until Select replaces it.
    StatUI->InstantHide();
    // A note that points at the base's tabs would lie over the merchant's screen.
    TooltipManager::HideAll();
    MainUI->Show();
    return true;
}

// The slider covers just the present mastery level, from its own cap to the next one. If the caps
// for levels 1 and 2 were 100 and 250, a total of 175 at level 1 would stand halfway. At
// MaxMasteryLevel the slider is full and the label switches to the maximum text. label may be
// null; the slider is then filled alone.
void WeaponUpgradeOverlay::FillMastery(engine::Slider& slider, engine::UiText* label,
                                       const EquipmentItem& item) const {
    const auto& inventory = *Account::MyAccount().EquipmentInventory;
    const int level = inventory.GetEquipmentMasteryLevel(item.uniqueTag);
    const int shown = std::max(level, 0);
    if (label)
        label->text = shown >= MaxMasteryLevel ? LocMan::Get("GEN_MAX_MASTERY_UCASE")
                                               : LocMan::Get("GEN_MASTERY") + " " + std::to_string(shown);
    const float low = static_cast<float>(GeneralRarityUtil::GetMasteryCapForLevel(item.rarity, shown));
    const float high = static_cast<float>(GeneralRarityUtil::GetMasteryCapForLevel(item.rarity, shown + 1));
    slider.minValue = low;
    // Keeps the range at least 1 wide when the next cap isn't above the present one.
    slider.maxValue = std::max(high, low + 1);
    slider.SetValue(shown >= MaxMasteryLevel
                        ? slider.maxValue
                        : static_cast<float>(inventory.GetTotalEquipmentMastery(item.uniqueTag)),
                    false);
}

// Rebuilds the list from nothing, so each call reflects the account as it stands: it runs on Show
// and again after an upgrade. tiles and weaponsList are filled together, so the same index means
// the same weapon in both.
void WeaponUpgradeOverlay::GenerateUI() {
    for (auto tile = tiles.rbegin(); tile != tiles.rend(); ++tile)
        if (*tile) engine::Destroy(*tile);
    tiles.clear();
    weaponsList.clear();
    auto& account = Account::MyAccount();
    auto& inventory = *account.EquipmentInventory;
    for (const auto& item : WeaponShop::OfferFor(account)) {
        // An offered weapon the account lacks gets an entry first, so the lookup below has one to
        // return. Drawing the list can therefore change the inventory.
        if (!inventory.IsOwned(item->uniqueTag)) inventory.AddEquipment(*item, false, 0);
        weaponsList.push_back(item);
        auto entry = inventory[item->uniqueTag];
        const int masteryLevel = inventory.GetEquipmentMasteryLevel(item->uniqueTag);

        auto node = engine::Instantiate(*tileTemplate, WeaponUpgradeContainer->GetNode());
        node->SetActive(true);
        // Recorded before the component check, so that if the throw below ends the loop, the next
        // rebuild still destroys this node.
        tiles.push_back(node);
        auto tile = node->GetComponent<WeaponUpgradeTile>();
        if (!tile) throw engine::Error("a weapon tile's template has no WeaponUpgradeTile");
        tile->overlay = engine::Ref<WeaponUpgradeOverlay>(this);
        tile->entry = entry;
        // With a maxLevel of 4, level 3 can still rise and level 4 is the top, shown by the label
        // as 5.
        const bool atTop = entry->level >= item->maxLevel;
        const bool ready = masteryLevel < MaxMasteryLevel &&
                           (atTop || masteryLevel >= item->GetMasteryRequiredFor(entry->level + 1));
        tile->readyBadge->SetActive(ready && !atTop);
        tile->plate->color = GeneralRarityUtil::GetColor(item->rarity);
        tile->nameLabel->text = item->Loc().Name();
        tile->image->icon = item->alternateIcon.empty() ? item->icon : item->alternateIcon;
        tile->levelLabel->text = LocMan::Get("GEN_LEVEL") + " " + std::to_string(entry->level + 1);
        FillMastery(*tile->mastery, tile->masteryLabel.Get(), *item);
        // A tile has room for the first stats; its detail lists them all.
        const auto traits = item->GatherTraits(entry->level);
        for (std::size_t i = 0; i < std::min(traits.size(), TileStats); ++i) {
            const auto& trait = traits[i];
            auto row = engine::Instantiate(*tileInfoTemplate, tile->infoContainer->GetNode());
            row->SetActive(true);
            // A row without a WeaponStatRow stays as the template made it. The value prefers the
            // trait's current level label and falls back to its main label; the detail panel uses
            // the main label throughout.
            if (auto stat = row->GetComponent<WeaponStatRow>())
                stat->Set(trait->MainIcon(), trait->TooltipTitle(),
                          trait->CurrentLevelLabel().value_or(trait->MainLabel()));
        }
    }
}

void WeaponUpgradeOverlay::Select(const std::shared_ptr<OwnedEquipment>& entry) {
    UISounds::PlayClick();
    currentEquipment = entry;
    SetStatUI(entry);
    StatUI->Show();
}

// Redraws the detail panel from one entry without touching currentEquipment or the panel's
// visibility, so it serves a fresh pick as well as a refresh after a raise. An entry without a
// definition leaves the panel as it was.
void WeaponUpgradeOverlay::SetStatUI(const std::shared_ptr<OwnedEquipment>& entry) {
    if (!entry || !entry->definition) return;
    const auto& item = *entry->definition;
    auto& account = Account::MyAccount();
    const auto& inventory = *account.EquipmentInventory;
    const bool atTop = entry->level >= item.maxLevel;
    UpgradeMoney->SetAmount(item.GetMoneyRequiredFor(entry->level + 1));
    UpgradeMoney->CheckIfSufficientAmount(*account.Wallet);
    // Pressable once mastery and cards suffice: a short wallet is then said by its dialog.
    UpgradeButton->interactable = inventory.CanUpgradeEquipment(item, false);
    UpgradeButton->Refresh();
    // Removes the button at the top level. ShowUpgradeButtonIfEnabled reads this same active flag,
    // so its result depends on the last run of this method.
    UpgradeButton->Owner().SetActive(!atTop);

    auto rows = WeaponDescAttributeContainer->GetNode();
    // Going from the last child down keeps each index valid whether a destroyed child leaves the
    // list at once or later: three rows go as 2, 1, 0.
    for (auto count = rows->ChildCount(); count > 0; --count)
        engine::Destroy(rows->Child(count - 1));
    const auto traits = entry->definition->GatherTraits(entry->level);
    for (const auto& trait : traits) {
        auto row = engine::Instantiate(*detailRowTemplate, WeaponDescAttributeContainer->GetNode());
        row->SetActive(true);
        auto stat = row->GetComponent<WeaponStatRow>();
        if (!stat) continue;
        stat->Set(trait->MainIcon(), trait->TooltipTitle(), trait->MainLabel());
        // The slider shows the weapon's own level, not a level of the trait: level 2 with a
        // maxLevel of 4 stands halfway. The lower bound of 1 keeps the range from collapsing when
        // maxLevel is 0.
        if (stat->level) {
            stat->level->minValue = 0;
            stat->level->maxValue = static_cast<float>(std::max(item.maxLevel, 1));
            stat->level->SetValue(static_cast<float>(entry->level), false);
        }
    }
    WeaponDescIcon->icon = item.alternateIcon.empty() ? item.icon : item.alternateIcon;
    WeaponDescTitle->text = entry->definition->Loc().Name();
    WeaponDescLevel->text = LocMan::Get("GEN_LEVEL") + " " + std::to_string(entry->level + 1);
    FillMastery(*WeaponMasteryLevel, WeaponMasteryLabel.Get(), item);
    WeaponDescRarity->color = GeneralRarityUtil::GetColor(item.rarity);
    const int required = item.GetMasteryRequiredFor(entry->level + 1);
    // At the top level there is nothing to fall short of, so the notice stays hidden. Otherwise
    // mastery 2 against a required 3 shows it, with the 3 put into the text further down.
    const bool short_ = !atTop && inventory.GetEquipmentMasteryLevel(item.uniqueTag) < required;
    NotEnoughMasteryInfoObj->SetActive(short_);
    if (cardsLabel) {
        cardsLabel->Owner().SetActive(!atTop && item.cardsRequired);
        cardsLabel->text = fmt::format("Cards {} / {}", inventory.GetEquipmentCards(item.uniqueTag),
                                       item.GetCardsRequiredFor(entry->level + 1));
    }
    if (short_) NotEnoughMasteryText->text = LocMan::Format("NOT_ENOUGH_MASTERY_FOR_UPGRADE", required);
}

// Tests the same condition as the button first, then the wallet, which the button leaves out.
// Either refusal plays the error sound and returns before the raise; a short wallet also opens the
// dialog.
void WeaponUpgradeOverlay::OnClickUpgrade() {
    if (!currentEquipment || !currentEquipment->definition) return;
    auto& account = Account::MyAccount();
    auto& inventory = *account.EquipmentInventory;
    // A copy, so the entry can be looked up again after the raise. item is a reference into the
    // old entry's definition, so don't use it once currentEquipment is replaced.
    const auto tag = currentEquipment->definition->uniqueTag;
    const auto& item = *currentEquipment->definition;
    if (!inventory.CanUpgradeEquipment(item, false)) {
        UISounds::PlayError();
        return;
    }
    if (!account.Wallet->HasAmount(item.GetMoneyRequiredFor(currentEquipment->level + 1))) {
        UISounds::PlayError();
        DialogManager::ShowDialog(*notEnoughDukatsDialog, "", "", false, {}, {}, {});
        return;
    }
    inventory.IncreaseLevel(*currentEquipment->definition);
    currentEquipment = inventory[tag];
    Account::SaveMyAccount();
    // Levels, stats and badges on the tiles were worked out when they were built, so the list has
    // to be rebuilt to show the raise.
    GenerateUI();
    SetStatUI(currentEquipment);
}

void WeaponUpgradeOverlay::OnClickClose() {
    UISounds::PlayClick();
    StatUI->Hide();
    MainUI->Hide();
}

void WeaponUpgradeOverlay::OnClickCloseStatUI() {
    UISounds::PlayClick();
    StatUI->Hide();
}

void WeaponUpgradeOverlay::OnMasteryInfo() {
    if (!infoButtonRect) return;
    TooltipManager::ShowTitleTooltip(*infoButtonRect, LocMan::Get("INFO_MASTERY_TITLE"),
                                     LocMan::Get("INFO_MASTERY_TEXT"), PointyPanel::Orientation::Top);
}

// A weapon below the top level gets the button even when it can't be pressed, since interactable
// isn't looked at here.
void WeaponUpgradeOverlay::ShowUpgradeButtonIfEnabled() {
    if (!UpgradeButtonUI) return;
    if (UpgradeButton->Owner().ActiveSelf())
        UpgradeButtonUI->Show();
    else
        UpgradeButtonUI->InstantHide();
}

void WeaponUpgradeOverlay::DEV_RAISE_MASTERY_LEVEL() {
    auto& account = Account::MyAccount();
    if (!account.SpecialMode() || !currentEquipment || !currentEquipment->definition) return;
    auto& inventory = *account.EquipmentInventory;
    const auto& item = *currentEquipment->definition;
    const int level = std::max(inventory.GetEquipmentMasteryLevel(item.uniqueTag), 0);
    // Adds what is missing to the next cap plus one point: with a next cap of 250 and a total of
    // 175 that is 76, which makes 251.
    const int missing = GeneralRarityUtil::GetMasteryCapForLevel(item.rarity, level + 1) -
                        inventory.GetTotalEquipmentMastery(item.uniqueTag) + 1;
    inventory.AddEquipmentMastery(item, missing, true);
    SetStatUI(currentEquipment);
    Account::SaveMyAccount();
    UISounds::PlayClick();
}

ENGINE_REGISTER(WeaponUpgradeTile, engine::Component);
ENGINE_REGISTER(WeaponStatRow, engine::Component);
ENGINE_REGISTER(WeaponUpgradeOverlay, GameComponent);

}  // namespace game
