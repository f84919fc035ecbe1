/*
 * Fills the cards and labels of the weapon, stat, trait, perk and upgrade displays from the
 * player's account, the item data and the weapon templates. A grid instantiates one card per
 * weapon and hands it its item; the card then reads ownership, level and cards from the equipment
 * inventory and redraws itself on that inventory's events. The player stats and the upgrade button
 * refresh in the same way when a talent is upgraded. The account may not be there yet, so the code
 * that reads it goes through a lookup that can give null, and returns early or falls back to the
 * look of an item not owned.
 */
#include "ui/weapons/weapon_views.h"

#include "account/account.h"
#include "account/inventories/equipment_inventory.h"
#include "account/inventories/talents.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "actors/core/actor.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/equipment_traits.h"
#include "core/data/general_rarity.h"
#include "core/data/perks.h"
#include "core/data/shop_indices.h"
#include "core/localization/loc_man.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"
#include "engine/base/number_format.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/gui/theme.h"
#include "engine/gui/theme_style.h"
#include "engine/scene/node.h"
#include "player/weapons/weapon_controller.h"
#include "ui/layout/layout_helpers.h"
#include "ui/lists/simple_grid.h"
#include "ui/money/amount_views.h"
#include "ui/tooltips/tooltips.h"
#include "ui/widgets/enhanced_button.h"
#include "ui/widgets/ui_sounds.h"

#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <cmath>

namespace game {

ENGINE_REGISTER(WeaponView, engine::Component);
ENGINE_REGISTER(StatView, engine::Component);
ENGINE_REGISTER(DamageStatView, engine::Component);
ENGINE_REGISTER(PlayerStats, engine::Component);
ENGINE_REGISTER(EquipmentTraitDisplay, engine::Component);
ENGINE_REGISTER(UniquePerkView, engine::Component);
ENGINE_REGISTER(UpgradeButton, engine::Component);
ENGINE_REGISTER(WeaponGrid, engine::Component);

namespace {

// Opens a rich-text colour tag, so whatever is appended stays tinted until EndColor follows; the
// two are used as a pair.
constexpr const char* Gain = " + <color=#AFD104>";
constexpr const char* EndColor = "</color>";
constexpr glm::vec4 White{1, 1, 1, 1};
constexpr glm::vec4 PerkTooltipColor{0.62f, 0.48f, 0.92f, 1};

// Null until the account is initialised; callers test the result before they use it. The pointer
// is borrowed and is looked up afresh on each call rather than kept in a field.
UserAccount* CurrentAccount() {
    return Account::IsAccountInitialized() ? &Account::MyAccount() : nullptr;
}

// Null both without an account and when the account holds no inventory, so one test at the caller
// covers the two cases. The account keeps ownership.
EquipmentInventory* Inventory() {
    UserAccount* account = CurrentAccount();
    return account ? account->EquipmentInventory.get() : nullptr;
}

// Accepts an empty reference because some labels, such as a card's rarity label, are optional
// fields.
void Tint(const engine::Ref<engine::UiText>& label, glm::vec4 color) {
    if (label) label->color = color;
}

/// An icon, its colour and its scale, kept to its shape; off without a picture.
void Picture(const engine::Ref<engine::UiImage>& image, const std::string& icon, glm::vec4 color,
             float scale) {
    if (!image) return;
    SetIcon(image, icon, color, scale);
    image->preserveAspect = true;
    image->SetEnabled(!icon.empty());
}

/// Every weapon of the weapon index that has a template.
template <typename F>
void ForEachIndexedWeapon(F&& visit) {
    // The visitor gets a mutable reference to the shared template, not a copy, so it should only
    // read. Index entries that are empty or have no template are passed over.
    for (const auto& entry : DataManager::Instance().Weapons().ItemList)
        if (entry)
            if (auto weapon = WeaponTemplateFor(entry->uniqueTag)) visit(*weapon);
}

}  // namespace

// Moves each channel the given share of its way to 1, alpha included: (0.2, 0.6, 1, 0.5) with
// share 0.5 gives (0.6, 0.8, 1, 0.75). A share of 0 returns the colour as it is, 1 gives opaque
// white.
glm::vec4 TowardsWhite(glm::vec4 color, float share) {
    return color + (glm::vec4(1) - color) * share;
}

// Walks the whole weapon index on each call and caches nothing, so avoid calling it every frame.
// The cast drops any fraction before comparing, and an index without templates gives 0.
int MaxWeaponDamage() {
    int largest = 0;
    ForEachIndexedWeapon([&](WeaponController& weapon) {
        largest = std::max(largest, static_cast<int>(weapon.baseStats.Damages().MaxDamage()));
    });
    return largest;
}

// Same walk over the index as for damage, but the fraction is kept, since fire rates are shown to
// one decimal.
float MaxFireRate() {
    float largest = 0;
    ForEachIndexedWeapon(
        [&](WeaponController& weapon) { largest = std::max(largest, weapon.baseStats.fireRate); });
    return largest;
}

// --- IWeaponView ---

engine::Ref<WeaponController> IWeaponView::Weapon() const {
    // The cast yields null for a missing item as well as for equipment that is not a weapon, and
    // both end in an empty reference, which callers have to test.
    const auto* weapon = dynamic_cast<const WeaponEquipment*>(item.get());
    return weapon ? WeaponTemplateFor(weapon->uniqueTag) : engine::Ref<WeaponController>();
}

// --- WeaponView ---

void WeaponView::Describe(engine::TypeInfo<WeaponView>& type) {
    // Parts that the code uses without a null test are marked Required; those left optional are
    // tested or go through helpers first. Keep the two in step when adding a field or a new use of
    // one.
    type.Field("icon", &WeaponView::icon).Required();
    type.Field("background", &WeaponView::background).Required();
    type.Field("nameLabel", &WeaponView::nameLabel).Required();
    type.Field("levelLabel", &WeaponView::levelLabel).Required();
    type.Field("rarityLabel", &WeaponView::rarityLabel);
    type.Field("progressLabel", &WeaponView::progressLabel).Required();
    type.Field("progressSlider", &WeaponView::progressSlider).Required();
    type.Field("canvasGroup", &WeaponView::canvasGroup).Required();
    type.Field("lockedObj", &WeaponView::lockedObj).Required();
    type.Field("upgradeArrowObj", &WeaponView::upgradeArrowObj).Required();
    type.Field("glowObject", &WeaponView::glowObject).Required();
    type.Field("weaponObject", &WeaponView::weaponObject).Required();
    type.Field("buyMoreObject", &WeaponView::buyMoreObject).Required();
    type.Field("starLevels", &WeaponView::starLevels);
    type.Field("boughtColor", &WeaponView::boughtColor);
    type.Field("inactiveBackgroundColor", &WeaponView::inactiveBackgroundColor);
    type.Field("nullColor", &WeaponView::nullColor);
    type.Handler("OnClick", &WeaponView::OnClick);
}

// Starting from LOCKED makes the first update count as a change for a weapon that is in use or in
// possession, so its glow gets set then.
WeaponView::WeaponView() : state(WeaponState::LOCKED) {}

// Can be called again with another item: the look is rebuilt each time, while the event
// subscriptions are made once.
void WeaponView::Init(const std::shared_ptr<EquipmentItem>& item) {
    // Reset first, since an earlier call for an item not owned may have left the card at 0.7.
    canvasGroup->alpha = 1;
    // A null item and one that is not a weapon both turn the card into the buy-more cell. This
    // returns before the item is stored or any event is subscribed to.
    if (!dynamic_cast<const WeaponEquipment*>(item.get())) {
        ShowPart(weaponObject, false);
        ShowPart(buyMoreObject, true);
        background->color = nullColor;
        ShowPart(lockedObj, false);
        return;
    }
    // The card is a plate of the rarity, as every item's, under the tint of the card's state.
    engine::ApplyThemeRole(background->Owner(), "plate." + LowerCase(GeneralRarityUtil::Name(item->rarity)),
                           engine::Theme::Current());
    // Read after the theme role is applied, because the tint below multiplies this plate colour.
    // Multiplying the background's own colour again on every call, without the role first, would
    // darken it step by step.
    const glm::vec4 plate = background->color;
    ShowPart(weaponObject, true);
    ShowPart(buyMoreObject, false);
    // Has to come before SetWeaponStats and updateWeaponState, which read the item back through
    // Item() and Weapon().
    SetItem(item);
    icon->icon = item->icon;
    SetLabel(nameLabel, item->UIName());
    SetLabel(rarityLabel, GeneralRarityUtil::Localize(item->rarity));
    SetWeaponStats();
    EquipmentInventory* inventory = Inventory();
    const bool owned = inventory && inventory->IsOwned(item->uniqueTag);
    // White is the neutral factor: multiplied with the plate it leaves the rarity colour
    // unchanged. An absent inventory counts as not owned.
    const glm::vec4 tint = owned ? White : inactiveBackgroundColor;
    if (!owned) canvasGroup->alpha = 0.7f;
    background->color = plate * tint;
    icon->color = tint;
    Tint(nameLabel, tint);
    Tint(rarityLabel, tint);
    // The level stands on a pill of its own inside the plate.
    ShowPart(engine::Ref<engine::Node>(levelLabel->Owner().Parent()), owned);
    ShowPart(lockedObj, !owned);
    // The flag keeps a second call from subscribing twice, which would redraw and play the sound
    // twice. It is set only once an inventory was there, so a card filled earlier than that
    // subscribes on a later call.
    if (!initialized && inventory) {
        const engine::Ref<WeaponView> self(this);
        // The handlers look up Item() when the event fires instead of capturing the item, so they
        // stay right after the card is given another one.
        inventoryEvents += inventory->OnSelectionChange.Subscribe(
            [self](std::shared_ptr<OwnedEquipment>, std::shared_ptr<OwnedEquipment> selected) {
                if (!self) return;
                // Every card updates on a selection change, because the one that loses the
                // selection must drop its glow too. The sound is left to the card whose tag
                // matches the new selection, so the others stay silent.
                self->OnSelect();
                if (selected && selected->definition && self->Item() &&
                    selected->definition->uniqueTag == self->Item()->uniqueTag)
                    UISounds::PlayWeaponChange();
            });
        inventoryEvents += inventory->OnEquipmentUpgraded.Subscribe([self](std::shared_ptr<OwnedEquipment>) {
            if (self) self->SetWeaponStats();
        });
        initialized = true;
    }
    // Runs last, once the item is stored, and sets the glow to match the account.
    updateWeaponState();
}

// Rewrites only what an upgrade changes: arrow, card count, progress bar and level. Without an
// item or an inventory the parts keep what they showed before.
void WeaponView::SetWeaponStats() {
    const auto& item = Item();
    EquipmentInventory* inventory = Inventory();
    if (!item || !inventory) return;
    // Levels count from zero here, so level + 1 serves both as the next level to ask requirements
    // for and as the number shown: a stored level of 2 is displayed as 3, and the cards needed are
    // those for 3.
    const int level = inventory->GetEquipmentLevel(item->uniqueTag);
    const int cards = inventory->GetEquipmentCards(item->uniqueTag);
    ShowPart(upgradeArrowObj, level < item->maxLevel && inventory->CanUpgradeEquipment(*item, true));
    SetLabel(progressLabel, fmt::format("{}/{}", cards, item->GetCardsRequiredFor(level + 1)));
    const auto weapon = Weapon();
    // A weapon without a template gets an upper end of 0. The range is set before the value, so
    // that the card count is applied to the new range and not to that of the previous level.
    progressSlider->maxValue = weapon ? static_cast<float>(weapon->GetLevelRequirements(level + 1)) : 0.0f;
    progressSlider->SetValue(static_cast<float>(cards), false);
    SetLabel(levelLabel, fmt::format("{} {}", UpperCase(LocMan::Get("GEN_LEVEL")), level + 1));
}

void WeaponView::updateWeaponState() {
    const auto weapon = Weapon();
    const UserAccount* account = CurrentAccount();
    if (!weapon || !account) return;
    const WeaponState now = weapon->GetWeaponState(*account);
    // Nothing is touched while the state stays the same, so repeated selection events cost only
    // the lookup.
    if (now == state) return;
    state = now;
    if (state == WeaponState::IN_USE)
        SetInUse();
    else if (state == WeaponState::IN_POSESSION)
        SetInPosession();
}

void WeaponView::OnSelect() {
    updateWeaponState();
}

void WeaponView::SetInUse() {
    ShowPart(glowObject, true);
}

void WeaponView::SetInPosession() {
    ShowPart(glowObject, false);
}

void WeaponView::SetStars() {
    const auto weapon = Weapon();
    if (!weapon) return;
    // Stops at the shorter of the weapon's level cap and the stars the card has. With Level 2 and
    // three stars, the tests 2 >= 1, 2 >= 2 and 2 >= 3 light the first two.
    for (int i = 0; i < weapon->maxLevel && i < static_cast<int>(starLevels.size()); ++i)
        ShowPart(starLevels[static_cast<std::size_t>(i)], weapon->Level >= i + 1);
}

float WeaponView::ComputeWeaponWideIconScale(glm::vec2 iconSize) {
    // The smaller ratio wins, so the icon fits both ways without being cut off: a box 2 times the
    // nominal width but 1.5 times the nominal height gives 1.5.
    return std::min(iconSize.x / NominalWideIconWidth, iconSize.y / NominalWideIconHeight);
}

float WeaponView::ComputeWeaponSquareIconScale(glm::vec2 iconSize) {
    return std::min(iconSize.x / NominalSquareIconWidth, iconSize.y / NominalSquareIconHeight);
}

void WeaponView::OnDestroy() {
    // Drops the inventory subscriptions together with the card, so later events no longer reach
    // its handlers.
    inventoryEvents.Clear();
}

// --- StatView ---

void StatView::Describe(engine::TypeInfo<StatView>& type) {
    type.Field("statValues", &StatView::statValues).Required();
    type.Field("damageStat", &StatView::damageStat);
    type.Field("sliderMin", &StatView::sliderMin);
    type.Field("sliderMax", &StatView::sliderMax);
    type.Field("noSliderForm", &StatView::noSliderForm);
}

void StatView::SetInfo(float min, float max) {
    // The scale is shared by all weapons, which makes bars comparable between cards, and leaves a
    // fifth of headroom: if the largest damage is 100, the upper end is 120 and the strongest
    // weapon's bar stops short of it. Each call scans the weapon index.
    const float top = 1.2f * (damageStat ? static_cast<float>(MaxWeaponDamage()) : MaxFireRate());
    // Both sliders get the same upper end before their values, so the minimum and maximum marks
    // lie on one scale. Either slider may be absent.
    for (const auto& slider : {sliderMin, sliderMax})
        if (slider) slider->maxValue = top;
    statValues->text = RangeText(min, max, damageStat);
    if (sliderMax) sliderMax->SetValue(max, false);
    if (sliderMin) sliderMin->SetValue(min, false);
}

std::string StatView::RangeText(float min, float max, bool damage) {
    const auto value = [damage](float v) {
        // Damage loses its fraction instead of being rounded, so 12.9 reads 12; rates keep one
        // decimal.
        return damage ? std::to_string(static_cast<int>(std::trunc(v))) : engine::FormatNumber(v, "0.0");
    };
    const std::string low = value(min), high = value(max);
    // Compares the formatted texts, not the numbers, so values that look alike collapse into one:
    // damages 12.2 and 12.9 give "12", while 12 and 15 give "12 - 15".
    const std::string range = low == high ? low : low + " - " + high;
    return damage ? range : range + " / s";
}

void StatView::SetInfo(WeaponController& weapon) {
    // Only the text is written in this overload; the sliders belong to the one that takes a
    // minimum and a maximum.
    const WeaponStats& base = weapon.GetCurrentBaseStats();
    if (!damageStat) {
        const std::string rate = engine::FormatNumber(base.fireRate, "0.0");
        statValues->text =
            noSliderForm
                ? rate + Gain + engine::FormatNumber(weapon.GetCurrentUpgradeAvgFireRateDifference(), "0.0") +
                      EndColor + " / s"
                : RangeText(base.fireRate, base.fireRate, false);
        return;
    }
    // The form without sliders shows the averaged damage followed by the gain of the upgrade in
    // colour. The format keeps up to seven significant digits and drops trailing zeros, so 12.5
    // stays "12.5" and 30 has no decimals.
    if (noSliderForm)
        statValues->text = fmt::format("{:.7g}{}{:.7g}{}", base.Damages().GetAveragedSum(), Gain,
                                       weapon.GetCurrentUpgradeAvgDamageDifference(), EndColor);
    else
        statValues->text = RangeText(static_cast<float>(base.Damages().MinDamage()),
                                     static_cast<float>(base.Damages().MaxDamage()), true);
}

// --- DamageStatView ---

void DamageStatView::Describe(engine::TypeInfo<DamageStatView>& type) {
    type.Field("icon", &DamageStatView::icon).Required();
    type.Field("damageLabel", &DamageStatView::damageLabel).Required();
    type.Field("icons", &DamageStatView::icons);
    type.Field("defaultIcon", &DamageStatView::defaultIcon);
}

void DamageStatView::Set(const DamageStat& damageStat) {
    // Only logs: the search below then finds nothing and the default icon is used, so the numbers
    // still appear.
    if (icons.empty()) engine::LogError("Initialize me! ({})", Owner().name);
    // The sprite is found by an exact name built from the damage type, so a type called Fire would
    // need an entry named "dmg-fire-outline". Renaming a type or a sprite alone falls back to the
    // default icon.
    const std::string wanted = "dmg-" + LowerCase(DamageTypeName(damageStat.Type)) + "-outline";
    const auto found =
        std::find_if(icons.begin(), icons.end(), [&](const auto& entry) { return entry.name == wanted; });
    icon->icon = found != icons.end() ? found->sprite : defaultIcon;
    damageLabel->text = fmt::format("{} - {}", damageStat.Min, damageStat.Max);
    damageLabel->color = TowardsWhite(DamageColors::Get(damageStat.Type), 0.5f);
}

// --- PlayerStats ---

void PlayerStats::Describe(engine::TypeInfo<PlayerStats>& type) {
    type.Field("MaxHP", &PlayerStats::MaxHP).Required();
    type.Field("Speed", &PlayerStats::Speed).Required();
    type.Field("PlayerController", &PlayerStats::PlayerController);
}

// Only subscribes; the labels are written by SetValues. Each source is tested on its own, so a
// missing talent list does not stop the equipment subscription.
void PlayerStats::OnStart() {
    UserAccount* account = CurrentAccount();
    if (!account) return;
    const engine::Ref<PlayerStats> self(this);
    if (account->Talents)
        subscriptions += account->Talents->OnTalentUpgrade.Subscribe([self](ITalent&) {
            if (self) self->SetValues();
        });
    if (account->EquipmentInventory)
        subscriptions += account->EquipmentInventory->OnSelectionChange.Subscribe(
            [self](std::shared_ptr<OwnedEquipment>, std::shared_ptr<OwnedEquipment>) {
                if (self) self->SetValues();
            });
}

void PlayerStats::SetValues() {
    // The controller is an optional field, and without it the labels keep their text.
    if (!PlayerController) return;
    MaxHP->text = std::to_string(PlayerController->MaxHealth());
    Speed->text = engine::FormatNumber(PlayerController->Speed(), "0.0");
}

// --- EquipmentTraitDisplay ---

void EquipmentTraitDisplay::Describe(engine::TypeInfo<EquipmentTraitDisplay>& type) {
    type.Field("mainIcon", &EquipmentTraitDisplay::mainIcon).Required();
    type.Field("iconShadow", &EquipmentTraitDisplay::iconShadow);
    type.Field("iconBackground", &EquipmentTraitDisplay::iconBackground).Required();
    type.Field("badge", &EquipmentTraitDisplay::badge).Required();
    type.Field("boxBackground", &EquipmentTraitDisplay::boxBackground);
    type.Field("label", &EquipmentTraitDisplay::label).Required();
    type.Field("title", &EquipmentTraitDisplay::title);
    type.Field("moreInfoBadge", &EquipmentTraitDisplay::moreInfoBadge).Required();
    type.Field("moreInfoButton", &EquipmentTraitDisplay::moreInfoButton).Required();
    type.Handler("OnClick", &EquipmentTraitDisplay::OnClick);
}

bool EquipmentTraitDisplay::HasMoreInfo() const {
    const auto& trait = MyItem();
    // Either a title or a text is enough. A missing trait gives false, which OnClick relies on
    // before it dereferences the trait.
    return trait && (!trait->TooltipText().empty() || !trait->TooltipTitle().empty());
}

void EquipmentTraitDisplay::pullData() {
    const auto& trait = MyItem();
    // Without a trait the display keeps its former look instead of being cleared.
    if (!trait) return;
    Picture(mainIcon, trait->MainIcon(), trait->MainIconColor(), trait->MainIconScale());
    if (iconShadow) {
        // The shadow repeats the main icon's picture, so it is switched off when that picture is
        // empty, even if the trait asks for a shadow.
        iconShadow->icon = trait->MainIcon();
        iconShadow->SetEnabled(trait->MainIconShadow() && !trait->MainIcon().empty());
    }
    Picture(iconBackground, trait->Background(), trait->BackgroundColor(), trait->BackgroundScale());
    Picture(badge, trait->Badge(), trait->BadgeColor(), trait->BadgeScale());
    label->text = trait->MainLabel();
    if (title) {
        title->text = trait->TooltipTitle();
        title->color = TowardsWhite(trait->MainIconColor(), 0.8f);
    }
    // The badge and the button follow the same test that OnClick repeats, so the hint to tap
    // appears exactly when a tap opens a tooltip.
    const bool more = HasMoreInfo();
    ShowPart(moreInfoBadge, more);
    moreInfoButton->interactable = more;
    // Called after interactable is written directly, so that the button's look takes up the new
    // value.
    moreInfoButton->Refresh();
}

void EquipmentTraitDisplay::OnClick() {
    if (!HasMoreInfo()) return;
    UISounds::PlayClick();
    TooltipManager::ShowTitleTooltip(*GetNode()->GetComponent<engine::RectTransform>(),
                                     MyItem()->TooltipTitle(), MyItem()->TooltipText());
}

// --- UniquePerkView ---

void UniquePerkView::Describe(engine::TypeInfo<UniquePerkView>& type) {
    type.Field("perkImage", &UniquePerkView::perkImage).Required();
    type.Field("labelName", &UniquePerkView::labelName).Required();
    type.Handler("ShowDescription", &UniquePerkView::ShowDescription);
}

void UniquePerkView::SetView(const std::shared_ptr<PerkDescriptor>& perk) {
    // Stored even when null, so ShowDescription does nothing for an emptied view instead of
    // describing the previous perk; the picture and name are left as they were.
    perkDescriptor = perk;
    if (!perk) return;
    perkImage->icon = perk->icon;
    perkImage->color = TowardsWhite(perk->color, 0.5f);
    labelName->text = perk->Loc().Name();
    // Lighter than the icon, three quarters of the way to white against half, which keeps the
    // perk's hue in the text but subdued.
    labelName->color = TowardsWhite(perk->color, 0.75f);
}

void UniquePerkView::ShowDescription() {
    if (!perkDescriptor) return;
    TooltipManager::ShowTitleTooltip(*GetNode()->GetComponent<engine::RectTransform>(),
                                     perkDescriptor->Loc().Name(), perkDescriptor->Loc().Description(),
                                     PerkTooltipColor);
}

// --- UpgradeButton ---

void UpgradeButton::Describe(engine::TypeInfo<UpgradeButton>& type) {
    type.Field("enhancedButton", &UpgradeButton::enhancedButton).Required();
    type.Field("priceView", &UpgradeButton::priceView).Required();
}

void UpgradeButton::OnStart() {
    // Shows a price at once; the subscription below covers only later upgrades.
    UpdateButton();
    UserAccount* account = CurrentAccount();
    if (!account || !account->Talents) return;
    const engine::Ref<UpgradeButton> self(this);
    talentUpgrades = account->Talents->OnTalentUpgrade.Subscribe([self](ITalent&) {
        if (self) self->UpdateButton();
    });
}

void UpgradeButton::UpdateButton() {
    const UserAccount* account = CurrentAccount();
    if (!account) return;
    // The price depends on the player's current upgrade level, so it has to be asked for again
    // after each talent upgrade and cannot be kept.
    const MoneyAmount price(DataManager::Instance().GetTalentUpgradePriceFor(account->PlayerUpgradeLevel()),
                            Currency::Dukat());
    priceView->SetAmount(price);
    // A missing wallet counts as not being able to pay. The same price object feeds the label and
    // this test, so the two cannot disagree.
    enhancedButton->interactable = account->Wallet && account->Wallet->HasAmount(price);
    enhancedButton->Refresh();
}

// --- WeaponGrid ---

void WeaponGrid::Describe(engine::TypeInfo<WeaponGrid>& type) {
    type.Field("weaponViewTemplate", &WeaponGrid::weaponViewTemplate).Required();
    type.Field("simpleGrid", &WeaponGrid::simpleGrid).Required();
}

void WeaponGrid::Init(const std::vector<engine::Ref<WeaponController>>& weaponList, int columnCount,
                      int lockedWeapons, float spacing) {
    // The number of views doubles as the index of the next free cell, so the list must be empty
    // before the first card is placed.
    weaponCells.clear();
    views.clear();
    weapons = weaponList;
    // A negative locked count is taken as 0 here, and the loop at the end does not run for it
    // either. Five weapons and three locked give eight cells.
    simpleGrid->Init(columnCount, static_cast<int>(weapons.size()) + std::max(0, lockedWeapons), spacing);
    auto& equipment = DataManager::Instance().Equipment();
    const auto place = [&](const std::shared_ptr<EquipmentItem>& item) {
        auto node = engine::Instantiate(*weaponViewTemplate, GetNode());
        // Switches the copy on even if the template is kept inactive in the scene.
        node->SetActive(true);
        // Asks for the interface and not for one card class, so a template may carry any component
        // that implements it. A template without one is a setup error and throws.
        auto view = node->GetComponent<IWeaponView>();
        if (!view) throw engine::Error("a weapon grid's template has no weapon card");
        view->Init(item);
        auto rect = node->GetComponent<engine::RectTransform>();
        // The index is read before the view is appended: the first card goes to cell 0, the second
        // to cell 1. Swapping the two lines would shift every card by one.
        simpleGrid->SetCellContent(static_cast<int>(views.size()), rect);
        views.push_back(view);
        return rect;
    };
    // Cells are keyed by weapon tag, so a tag listed twice gets two cards but the map keeps the
    // later cell.
    for (const auto& weapon : weapons)
        if (weapon) weaponCells[weapon->UniqueTag()] = place(equipment.GetWeaponForTag(weapon->UniqueTag()));
    // Locked cells come after the weapons and carry a null item, which a WeaponView shows as its
    // buy-more look. They are not in the map and cannot be looked up by tag.
    for (int i = 0; i < lockedWeapons; ++i)
        place(nullptr);
}

engine::Ref<engine::RectTransform> WeaponGrid::GetWeaponCell(const std::string& weaponTag) const {
    const auto found = weaponCells.find(weaponTag);
    // Throws for an unknown tag instead of returning an empty reference, so ask only for weapons
    // that were passed to the last Init.
    if (found == weaponCells.end()) throw engine::KeyError("no weapon '" + weaponTag + "' in the grid");
    return found->second;
}

}  // namespace game
