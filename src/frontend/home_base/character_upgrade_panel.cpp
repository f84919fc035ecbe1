/*
 * Runs the equipment tab of the home base: a pool of item cards, a row of equipment slots, a popup
 * for one owned item, and a character preview that shows what is worn. On activation the panel
 * refreshes the preview, the slots, the cards and the upgrade badges; a tap on a card or slot then
 * fills the popup through OnItemClick. Equipping or upgrading from there changes the inventory,
 * saves the account and refreshes the affected views. popupEntry carries the chosen item between
 * those taps, and two onboarding flags decide which tutorial cut-out comes next. A wrapper panel
 * passes activation on to this one, and a small dialog explains a refused upgrade and leads to the
 * shop.
 */
#include "frontend/home_base/character_upgrade_panel.h"

#include "account/account.h"
#include "account/inventories/character_inventory.h"
#include "account/inventories/equipment_inventory.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/general_rarity.h"
#include "core/localization/loc_man.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/graphics/mesh_renderer.h"
#include "engine/gui/canvas.h"
#include "engine/gui/events.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/gui/theme.h"
#include "engine/gui/theme_style.h"
#include "engine/scene/application.h"
#include "engine/scene/input.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/manager/game_manager.h"
#include "frontend/home_base/home_base_ui.h"
#include "frontend/onboarding/onboarding_dialogs.h"
#include "player/player_controller.h"
#include "player/worn_looks.h"
#include "services/analytics.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dynamic_ui.h"
#include "ui/layout/layout_helpers.h"
#include "ui/money/amount_views.h"
#include "ui/panels/tab_switcher.h"
#include "ui/shop/shop_panel.h"
#include "ui/tutorial/tutorial_cutout.h"
#include "ui/weapons/weapon_views.h"
#include "ui/widgets/enhanced_button.h"
#include "ui/widgets/ui_sounds.h"

#include <boost/describe/enum_to_string.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <regex>

namespace game {

ENGINE_REGISTER(CharacterUpgradeCard, engine::Component);
ENGINE_REGISTER(CharacterUpgradePanel, APanel);
ENGINE_REGISTER(EquipmentPanel, APanel);
ENGINE_REGISTER(EquipmentPanelItemsMissingDialog, GenericDialog);

namespace {

/// The equipment of the first onboarding's second step.
constexpr const char* kSecondOnboardingItem = "head-resistance-common";

// Null until the account is initialized, so callers test the pointer before use. It is fetched
// anew in each method rather than stored; the account keeps ownership.
EquipmentInventory* Inventory() {
    return Account::IsAccountInitialized() ? Account::MyAccount().EquipmentInventory.get() : nullptr;
}

// Skips an empty reference, which lets optional scene nodes and the results of ChildOf be passed
// in without a test.
void SetActive(const engine::Ref<engine::Node>& node, bool active) {
    if (node) node->SetActive(active);
}

// Gives an empty reference for a missing node or an index past the last child, so a card or slot
// built with fewer children loses that part instead of failing.
engine::Ref<engine::Node> ChildOf(const engine::Ref<engine::Node>& node, std::size_t index) {
    return node && index < node->ChildCount() ? node->Child(index) : engine::Ref<engine::Node>();
}

// Indexes the name table by the enum's value, so the table's order must follow the enum. The
// result doubles as the slot node's name, by which OnToggleSlot finds the slot again.
std::string SlotTypeName(EquipmentSlotType slot) {
    return EquipmentInventory::SlotNames[static_cast<std::size_t>(slot)];
}

/// The first role that names the rarity in lower case, or empty.
std::string RoleFor(const std::vector<std::string>& roles, GeneralRarity rarity) {
    // The match is by substring and the first hit wins, so list order matters when one rarity name
    // sits inside another: looking for "common" would also accept an "uncommon" role placed
    // earlier in the list.
    const std::string name = LowerCase(GeneralRarityUtil::Name(rarity));
    for (const auto& role : roles)
        if (role.find(name) != std::string::npos) return role;
    return {};
}

void ApplyRole(engine::Node& node, const std::string& role) {
    // An empty role, as RoleFor gives when nothing matches, leaves the node with the look it
    // already had.
    if (!role.empty()) engine::ApplyThemeRole(node, role, engine::Theme::Current());
}

/// A greyed look that follows a button's pressability: its canvas group fades it.
void SetGreyed(const engine::Ref<engine::Button>& button, bool greyed) {
    if (!button) return;
    // The fade needs a canvas group on the button's own node; without one the button keeps its
    // full strength. This is only a look and does not stop presses, which SetInteractable governs.
    if (auto group = button->Owner().GetComponent<engine::CanvasGroup>()) group->alpha = greyed ? 0.5f : 1;
}

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (!button) return;
    button->interactable = interactable;
    button->Refresh();
}

/// The shine of a popup button: its child named "shine", when it has one.
void SetShine(const engine::Ref<engine::Button>& button, bool on) {
    if (button)
        if (auto shine = button->Owner().Find("shine")) shine->SetActive(on);
}

void ReportStep(const char* step) {
    if (Account::IsAccountInitialized()) AnalyticsManager::EV_OnboardingStep(Account::MyAccount(), step);
}

// The settings shared by the cut-outs of this panel, so the steps for the cards and for the
// popup's buttons look and take input alike.
TutorialCutout::Step OnboardingStep() {
    TutorialCutout::Step step;
    step.mode = CutoutMode::AcceptOnlyInside;
    step.showPointer = true;
    step.pointerDistance = 0;
    step.playErrorIfMissed = false;
    step.ovalShape = false;
    step.blackoutAlpha = 0.6f;
    return step;
}

engine::Routine Wait(float seconds) {
    // Counts unscaled time, so a paused or slowed game does not stretch the wait. The time is
    // checked once per frame, so the wait can run over by part of a frame; zero or a negative
    // length returns without giving up a frame.
    for (float passed = 0; passed < seconds;) {
        co_await engine::NextFrame();
        passed += engine::Time::UnscaledDelta();
    }
}

}  // namespace

// --- CharacterUpgradeCard ---

void CharacterUpgradeCard::Describe(engine::TypeInfo<CharacterUpgradeCard>& type) {
    // The fields without Required are touched only through SetActive, which accepts an empty
    // reference. The required ones, apart from Info, are dereferenced directly, so making one
    // optional means adding a null test where it is used.
    type.Field("BG", &CharacterUpgradeCard::BG).Required();
    type.Field("CardIcon", &CharacterUpgradeCard::CardIcon).Required();
    type.Field("Title", &CharacterUpgradeCard::Title).Required();
    type.Field("TotalCount", &CharacterUpgradeCard::TotalCount).Required();
    type.Field("CurrentCount", &CharacterUpgradeCard::CurrentCount).Required();
    type.Field("Level", &CharacterUpgradeCard::Level).Required();
    type.Field("Rarity", &CharacterUpgradeCard::Rarity).Required();
    type.Field("LevelSlider", &CharacterUpgradeCard::LevelSlider).Required();
    type.Field("FX", &CharacterUpgradeCard::FX);
    type.Field("OnUpgradeFX", &CharacterUpgradeCard::OnUpgradeFX);
    type.Field("Info", &CharacterUpgradeCard::Info).Required();
    type.Field("LevelUp", &CharacterUpgradeCard::LevelUp);
    type.Handler("OnClickUpgrade", &CharacterUpgradeCard::OnClickUpgrade);
    type.Handler("OnEquip", &CharacterUpgradeCard::OnEquip);
    type.Handler("OnUnequip", &CharacterUpgradeCard::OnUnequip);
}

void CharacterUpgradeCard::SetData(const std::shared_ptr<EquipmentItem>& shown, int currentCount,
                                   int totalCount, bool isSelected, int level) {
    // The item is stored even when null, so that Item() does not keep naming the previous
    // equipment. A null item stops here and leaves the card's visible content as it was.
    item = shown;
    if (!shown) return;
    // The plate role is built from the lower-case rarity name, so the theme needs one "plate."
    // role per rarity. The displayed rarity text is localized separately and plays no part in
    // choosing the role.
    SetData(shown->icon, "plate." + LowerCase(GeneralRarityUtil::Name(shown->rarity)),
            GeneralRarityUtil::Localize(shown->rarity), shown->UIName(), currentCount, totalCount, isSelected,
            level);
}

void CharacterUpgradeCard::SetData(const std::string& cardItem, const std::string& cardType,
                                   const std::string& cardRarity, const std::string& cardTitle,
                                   int currentCount, int totalCount, bool, int level) {
    SetActive(OnUpgradeFX, false);
    // A level of -1 marks an item the player holds cards for but does not own: the info part and
    // the slider go away. Other levels arrive here already raised by one for display.
    SetActive(Info, level != -1);
    ApplyRole(BG->Owner(), cardType);
    CardIcon->icon = cardItem;
    CardIcon->preserveAspect = true;
    CardIcon->SetEnabled(true);
    Title->text = cardTitle;
    cardLevel = level;
    TotalCount->text = std::to_string(totalCount);
    CurrentCount->text = std::to_string(currentCount);
    Level->text = "Level " + std::to_string(level);
    LevelSlider->Owner().SetActive(level != -1);
    LevelSlider->minValue = 0;
    // The range is set before the value, so the count is placed on this item's scale and not on
    // that of the item the card showed before. A negative requirement becomes an empty range.
    LevelSlider->maxValue = static_cast<float>(std::max(totalCount, 0));
    LevelSlider->SetValue(static_cast<float>(currentCount), false);
    Rarity->text = UpperCase(cardRarity);
    // Filling a card switches its shine off, so a caller that wants it on has to do so after
    // SetData, as ShowList does.
    SetActive(FX, false);
}

void CharacterUpgradeCard::EnableCard() {
    // A card has two faces: child 0 is the front with the item, child 1 the "more" face. The last
    // child of the front is the lock cover, so a node added to the front must go before it. The
    // three state methods set both faces because ShowList reuses cards between states.
    auto front = ChildOf(GetNode(), 0);
    SetActive(front, true);
    SetActive(ChildOf(GetNode(), 1), false);
    if (front && front->ChildCount() > 0) front->Child(front->ChildCount() - 1)->SetActive(false);
    // Undoes what LockCard did to this label; without it a reused card would show an owned item
    // with no level.
    Level->Owner().SetActive(true);
}

void CharacterUpgradeCard::DisableCard() {
    // Turns the card to its "more" face. The lock cover is switched off as well, so it is not left
    // on when the front is shown again.
    auto front = ChildOf(GetNode(), 0);
    SetActive(front, false);
    SetActive(ChildOf(GetNode(), 1), true);
    if (front && front->ChildCount() > 0) front->Child(front->ChildCount() - 1)->SetActive(false);
}

void CharacterUpgradeCard::LockCard() {
    // Shows the front with the lock cover over it and hides the level, since an item not yet owned
    // has none.
    auto front = ChildOf(GetNode(), 0);
    SetActive(front, true);
    if (front && front->ChildCount() > 0) front->Child(front->ChildCount() - 1)->SetActive(true);
    SetActive(ChildOf(GetNode(), 1), false);
    Level->Owner().SetActive(false);
}

void CharacterUpgradeCard::OnClickUpgrade() {
    // The callback may be empty: ShowList clears it on the cards it fills, and the press then does
    // nothing.
    if (OnUpgrade) OnUpgrade();
}

void CharacterUpgradeCard::OnEquip() {
    // Locked cards have an empty callback, which is what makes a tap on them do nothing.
    if (OnClick) OnClick();
}

void CharacterUpgradeCard::OnUnequip() {
    SetActive(FX, false);
}

// --- CharacterUpgradePanel ---

void CharacterUpgradePanel::Describe(engine::TypeInfo<CharacterUpgradePanel>& type) {
    type.Field("OnUpgradeSound", &CharacterUpgradePanel::OnUpgradeSound);
    type.Field("OnEquipSound", &CharacterUpgradePanel::OnEquipSound);
    type.Field("tabSwitcher", &CharacterUpgradePanel::tabSwitcher);
    // The subscene and playerCharacter are optional. Without a playerCharacter, Preview falls back
    // to the character in the base and ShowPreviewLook builds a copy of its look on previewStand.
    type.Field("subscene", &CharacterUpgradePanel::subscene);
    type.Field("playerCharacter", &CharacterUpgradePanel::playerCharacter);
    type.Field("playerStats", &CharacterUpgradePanel::playerStats);
    type.Field("infoContainer", &CharacterUpgradePanel::infoContainer).Required();
    type.Field("infoPrefab", &CharacterUpgradePanel::infoPrefab).Required();
    type.Field("CardPrefab", &CharacterUpgradePanel::CardPrefab).Required();
    type.Field("ItemContainer", &CharacterUpgradePanel::ItemContainer).Required();
    // Indexed by the value of EquipmentSlotType, so the scene must list the slots in enum order.
    // Within a slot, child 0 is the name, 1 the icon, 2 the upgrade badge and 3 the equip effect.
    type.Field("EquipmentSlots", &CharacterUpgradePanel::EquipmentSlots).Required();
    type.Field("UpgradeGems", &CharacterUpgradePanel::UpgradeGems).Required();
    type.Field("RotateSensitivity", &CharacterUpgradePanel::RotateSensitivity);
    type.Field("SlowRotateSensitivity", &CharacterUpgradePanel::SlowRotateSensitivity);
    type.Field("SkinSelectionDialogue", &CharacterUpgradePanel::SkinSelectionDialogue).Required();
    type.Field("NotEnoughtRequiredItemsDialog", &CharacterUpgradePanel::NotEnoughtRequiredItemsDialog)
        .Required();
    type.Field("PopupCardBG", &CharacterUpgradePanel::PopupCardBG).Required();
    type.Field("PopupHeader", &CharacterUpgradePanel::PopupHeader).Required();
    type.Field("PopupRarity", &CharacterUpgradePanel::PopupRarity).Required();
    type.Field("PopupIcon", &CharacterUpgradePanel::PopupIcon).Required();
    type.Field("EquipButton", &CharacterUpgradePanel::EquipButton).Required();
    type.Field("UpgradeButton", &CharacterUpgradePanel::UpgradeButton).Required();
    type.Field("Popup", &CharacterUpgradePanel::Popup).Required();
    type.Field("PopupItemSlider", &CharacterUpgradePanel::PopupItemSlider).Required();
    type.Field("PopupLevel", &CharacterUpgradePanel::PopupLevel).Required();
    type.Field("PopupCurrentSliderCount", &CharacterUpgradePanel::PopupCurrentSliderCount).Required();
    // SlotBGs and PopUpBGs are lists of theme roles searched by rarity name through RoleFor, while
    // LockedBG and EmptyBG are single roles applied as they stand.
    type.Field("SlotBGs", &CharacterUpgradePanel::SlotBGs);
    type.Field("PopUpBGs", &CharacterUpgradePanel::PopUpBGs);
    type.Field("LockedBG", &CharacterUpgradePanel::LockedBG);
    type.Field("EmptyBG", &CharacterUpgradePanel::EmptyBG);
    type.Field("SortType", &CharacterUpgradePanel::SortType).Required();
    type.Field("PopupLevelUpIcon", &CharacterUpgradePanel::PopupLevelUpIcon);
    type.Field("OnEquipFX", &CharacterUpgradePanel::OnEquipFX);
    type.Field("OnUpgradeFX", &CharacterUpgradePanel::OnUpgradeFX);
    type.Field("SortOrder", &CharacterUpgradePanel::SortOrder);
    type.Field("onboardingEquipmentBtn", &CharacterUpgradePanel::onboardingEquipmentBtn);
    type.Field("equipmentOnboarding", &CharacterUpgradePanel::equipmentOnboarding);
    type.Field("previewStand", &CharacterUpgradePanel::previewStand);
    type.Field("previewDrag", &CharacterUpgradePanel::previewDrag);
    type.Handler("OnEndDrag", &CharacterUpgradePanel::OnEndDrag);
    type.Handler("OnClickSkins", &CharacterUpgradePanel::OnClickSkins);
    type.Handler("OnClickSort", &CharacterUpgradePanel::OnClickSort);
    type.Handler("OnClickPlusIcon", &CharacterUpgradePanel::OnClickPlusIcon);
    type.Handler("ClosePopUp", &CharacterUpgradePanel::ClosePopUp);
    type.Handler("UpgradeRefresh", &CharacterUpgradePanel::UpgradeRefresh);
    type.Handler("Update3D", &CharacterUpgradePanel::Update3D);
    type.Handler("OnEquipClick", &CharacterUpgradePanel::OnEquipClick);
    type.Handler("OnUpgradeClick", &CharacterUpgradePanel::OnUpgradeClick);
    type.Handler("OnBack", &CharacterUpgradePanel::OnBack);
}

std::string CharacterUpgradePanel::SplitTypeName(const std::string& type) {
    // Strips spaces from both ends. Text of nothing but spaces has no first character to keep and
    // gives an empty string, which also keeps npos out of the substr arithmetic.
    auto trim = [](const std::string& text) {
        const auto first = text.find_first_not_of(' ');
        if (first == std::string::npos) return std::string();
        return text.substr(first, text.find_last_not_of(' ') - first + 1);
    };
    // The first pass puts a space before each capital followed by a small letter, the second
    // before a pair of capitals. "MainWeapon" becomes " Main Weapon" and is trimmed to "Main
    // Weapon"; "MyHUD" is untouched inside by the first pass and becomes "My HUD" in the second.
    // Trimming between the passes removes the space put before the first word.
    const std::string words = trim(std::regex_replace(type, std::regex("([A-Z][a-z])"), " $1"));
    return trim(std::regex_replace(words, std::regex("([A-Z][A-Z])"), " $1"));
}

std::string CharacterUpgradePanel::SlotName(EquipmentSlotType slot) {
    const std::string type = SlotTypeName(slot);
    // The key is the type name in capitals, so MainWeapon looks up EQUIPMENT_SLOT_NAME_MAINWEAPON.
    // A result containing "!!! " is taken as a missing translation, and the split type name is
    // shown instead.
    const std::string localized = LocMan::Get("EQUIPMENT_SLOT_NAME_" + UpperCase(type));
    return localized.find("!!! ") == std::string::npos ? localized : SplitTypeName(type);
}

std::vector<std::shared_ptr<OwnedEquipment>> CharacterUpgradePanel::SortedEntries(int sortOrder) {
    std::vector<std::shared_ptr<OwnedEquipment>> entries;
    const auto* inventory = Inventory();
    if (!inventory) return entries;
    // Entries without a definition are dropped here, so the sorting below and ShowList can
    // dereference the definition without testing it.
    for (EquipmentSlotType slot : EquipmentSlotTypeUtil::Slots())
        for (const auto& owned : inventory->GetOwnedItemsOfType(slot))
            if (owned && owned->definition) entries.push_back(owned);
    // Any non-zero order groups by slot, higher enum values first, then by higher level. Zero puts
    // the higher rarity first, then the higher level. The sort is stable, so entries equal in both
    // keep the order in which they were gathered, slot by slot, and cards do not change places
    // between refreshes.
    if (sortOrder != 0)
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            if (a->definition->targetSlot != b->definition->targetSlot)
                return a->definition->targetSlot > b->definition->targetSlot;
            return a->level > b->level;
        });
    else
        std::stable_sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) {
            if (a->definition->rarity != b->definition->rarity)
                return a->definition->rarity > b->definition->rarity;
            return a->level > b->level;
        });
    return entries;
}

PlayerController* CharacterUpgradePanel::Preview() const {
    // The panel's own character comes first. The result can be null when there is neither that nor
    // a player in the base, so callers test it.
    if (playerCharacter) return playerCharacter.Get();
    // Without a preview scene of its own, the character standing in the base is the one shown.
    if (auto manager = GameManager::GetInstance())
        if (auto player = manager->PlayerCharacter()) return player.Get();
    return nullptr;
}

void CharacterUpgradePanel::SetOnboaring(bool equipIntro) {
    // Sets exactly one of the two introductions. It has to be called before the panel is
    // activated, because AfterActivation reads the flags and AfterDeactivation clears them.
    onboardingEquiping = equipIntro;
    onboardingUpgrade = !equipIntro;
}

void CharacterUpgradePanel::Instantiate() {
    APanel::Instantiate();
    panelTransform = RectTransform();
    // A tap on a slot opens what it holds.
    slotClicks.clear();
    // The handlers keep this reference instead of a bare this and test it on each call, so a press
    // that comes when the panel is gone is ignored.
    const engine::Ref<CharacterUpgradePanel> self(this);
    for (const auto& slot : EquipmentSlots)
        if (auto button = slot ? slot->GetComponent<engine::Button>() : engine::Ref<engine::Button>())
            slotClicks.push_back(button->onClick.AddListener([self, slot] {
                if (self) self->OnToggleSlot(slot);
            }));
    // A drag across the preview turns the character by the pointer's sideways movement.
    dragListeners.clear();
    if (previewDrag) {
        dragListeners.push_back(previewDrag->onDrag.Subscribe([self](engine::PointerEventData&) {
            if (self) self->OnDrag(engine::Input::GetAxis("Mouse X"));
        }));
        dragListeners.push_back(previewDrag->onEndDrag.Subscribe([self](engine::PointerEventData&) {
            if (self) self->OnEndDrag();
        }));
    }
    // The subscene is switched on just for one update of the preview and then off again;
    // BeforeActivation turns it on when the panel is really shown.
    SetActive(subscene, true);
    Update3D();
    SetActive(subscene, false);
}

void CharacterUpgradePanel::ShowPreviewLook() {
    // Serves only the setup without an own playerCharacter: it copies the base character's model,
    // animations and worn pieces onto the stand. With its own character the panel has nothing to
    // copy, and without a stand there is nowhere to put the figure.
    if (playerCharacter || !previewStand) return;
    const PlayerController* shown = Preview();
    const engine::Ref<engine::Node> look = shown ? shown->ModelObject() : engine::Ref<engine::Node>();
    const auto model = look ? look->GetComponent<engine::Model>() : engine::Ref<engine::Model>();
    const std::string wanted = model ? model->model : std::string();
    // What the character wears, as it wears it: the pieces with a look, when its skin takes them.
    std::vector<std::pair<bool, std::string>> worn;
    // The main weapon is left out, and a piece counts only if it has both an attachment point and
    // a visual. The flag stored with each visual tells WearLook whether it is a rigid head piece.
    if (shown && shown->SkinSupportsEquipment())
        if (auto* inventory = Inventory())
            for (EquipmentSlotType slot : EquipmentSlotTypeUtil::Slots())
                if (slot != EquipmentSlotType::MainWeapon)
                    if (const auto entry = inventory->GetEquippedItem(slot); entry && entry->definition) {
                        const EquipmentItem& item = *entry->definition;
                        if (item.attachmentPoint != EquipmentAttachmentPoint::None &&
                            !item.VisualTemplate().empty())
                            worn.emplace_back(item.attachmentPoint == EquipmentAttachmentPoint::HeadRigid,
                                              item.VisualTemplate());
                    }
    // UpdateStats calls this after each change, so the figure is rebuilt only if the model or the
    // worn pieces differ. An unchanged figure keeps its turn and its place in the animation. What
    // decides the look must be part of this comparison, or a change in it would not show.
    if (previewFigure && wanted == previewLook && worn == previewWorn) return;
    if (previewFigure) engine::Destroy(previewFigure);
    previewFigure = {};
    // The new look is recorded before the early return below, so with no model to show the stand
    // stays empty and the record matches that.
    previewLook = wanted;
    previewWorn = std::move(worn);
    if (wanted.empty()) return;
    // Made asleep and woken whole, so that the animator finds the model's bones when it starts.
    previewFigure = previewStand->AddChild("figure");
    previewFigure->SetActive(false);
    auto figure = previewFigure->AddComponent<engine::Model>();
    figure->model = wanted;
    // Both model and look are set at this point: wanted is non-empty only when the model was found
    // on the look.
    figure->scale = model->scale;
    figure->castShadows = false;
    if (const auto animator = look->GetComponent<engine::Animator>()) {
        auto moves = previewFigure->AddComponent<engine::Animator>();
        moves->controller = animator->controller;
    }
    previewFigure->SetActive(true);
    // The worn pieces below are attached to this model, so it is built here in case waking the
    // node has not yet loaded its asset.
    if (!figure->Asset()) figure->Build();
    std::vector<engine::Ref<engine::Node>> parts;
    for (const auto& [head, visual] : previewWorn)
        WearLook(head, visual, *previewFigure, *figure, {}, parts);
}

void CharacterUpgradePanel::Update3D() {
    if (!playerCharacter) return;
    playerCharacter->ForceUpdate();
}

void CharacterUpgradePanel::BeforeActivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    engine::LogInfo("BeforeActivation");
    for (const auto& button : {EquipButton, UpgradeButton})
        if (auto enhanced = button->Owner().GetComponent<EnhancedButton>())
            enhanced->AnalyticsTag = "CharacterUpgradePanel";
    // Clears a drag left unfinished when the panel was last hidden; otherwise OnUpdate would keep
    // the idle sway switched off.
    IsDragging = false;
    // The preview is switched on before its look and stats are refreshed, since AfterDeactivation
    // left it off.
    SetActive(subscene, true);
    ShowPreviewLook();
    UpdateStats();
    SetActive(OnEquipFX, false);
    SetActive(OnUpgradeFX, false);
    if (Account::IsAccountInitialized()) {
        const auto& skins = Account::MyAccount().SkinInventory;
        // The skin may have been changed elsewhere while the panel was hidden. Comparing it with
        // the one seen at the last activation avoids reloading the character's settings each time
        // the tab opens.
        if (skins && lastSkin != skins->ActiveSkin) {
            if (playerCharacter) playerCharacter->ReloadSettings();
            lastSkin = skins->ActiveSkin;
        }
    }
    // The slots come before the badges, and the card list is complete before AfterActivation looks
    // in it for the card that the tutorial points at.
    SetSlots();
    ShowList();
    CheckForAnyUpgrades();
}

void CharacterUpgradePanel::SetSlots() {
    const auto* inventory = Inventory();
    for (EquipmentSlotType slot : EquipmentSlotTypeUtil::Slots()) {
        const auto index = static_cast<std::size_t>(slot);
        // A slot type with no node in the scene is skipped, so a shorter EquipmentSlots list is
        // accepted.
        if (index >= EquipmentSlots.size() || !EquipmentSlots[index]) continue;
        auto& node = *EquipmentSlots[index];
        if (auto name = ChildOf(EquipmentSlots[index], 0))
            if (auto text = name->GetComponent<engine::UiText>()) text->text = SlotName(slot);
        // OnToggleSlot compares this name with the type names to learn which slot was tapped.
        // Renaming the node elsewhere would make its taps do nothing.
        node.name = SlotTypeName(slot);
        auto iconNode = ChildOf(EquipmentSlots[index], 1);
        auto icon = iconNode ? iconNode->GetComponent<engine::UiImage>() : engine::Ref<engine::UiImage>();
        // The icon starts hidden and comes back only for an equipped item with a picture, so an
        // emptied slot does not keep its former icon.
        if (icon) icon->SetEnabled(false);
        auto background = node.GetComponent<engine::UiImage>();
        const bool anyOwned = inventory && !inventory->GetOwnedItemsOfType(slot).empty();
        // Owning nothing for the slot locks it: the locked look, and no raycast, so taps pass it
        // by. Owning something without wearing it gives the empty look, which takes taps, though
        // OnToggleSlot then finds nothing to open.
        if (!anyOwned) {
            ApplyRole(node, LockedBG);
            if (background) background->raycastTarget = false;
            continue;
        }
        const auto equipped = inventory->GetEquippedItem(slot);
        if (equipped && equipped->definition && !equipped->definition->icon.empty() && icon) {
            icon->SetEnabled(true);
            icon->icon = equipped->definition->icon;
            ApplyRole(node, RoleFor(SlotBGs, equipped->definition->rarity));
        } else {
            ApplyRole(node, EmptyBG);
        }
        if (background) background->raycastTarget = true;
    }
}

void CharacterUpgradePanel::ShowList() {
    SortType->text = SortOrder != 0 ? "Type" : "Rarity";
    auto* inventory = Inventory();
    // Cards are hidden and reused, not destroyed. Those beyond the new count stay hidden but still
    // hold their last item, which is why CardButtonFor checks that a card is active.
    for (std::size_t i = 0; i < ItemContainer->ChildCount(); ++i)
        ItemContainer->Child(i)->SetActive(false);
    std::size_t k = 0;
    // Hands out the next card, reusing a child while there is one and making a new one after that.
    // The counter is captured by reference, so owned items, the "more" card and locked items
    // follow one another in a single run.
    auto cardAt = [this, &k]() {
        engine::Ref<engine::Node> node = k < ItemContainer->ChildCount()
                                             ? ItemContainer->Child(k)
                                             : engine::Instantiate(*CardPrefab, ItemContainer);
        ++k;
        node->SetActive(true);
        return node->GetComponent<CharacterUpgradeCard>();
    };
    const engine::Ref<CharacterUpgradePanel> self(this);
    if (inventory) {
        for (const auto& entry : SortedEntries(SortOrder)) {
            auto card = cardAt();
            const auto& item = entry->definition;
            card->Owner().name = item->UIName();
            // The stored level counts from 0 and the shown one from 1. An item stored at level 2
            // reads "Level 3", and its slider measures the cards held against those required for
            // stored level 3.
            card->SetData(item, inventory->GetEquipmentCards(item->uniqueTag),
                          item->GetCardsRequiredFor(entry->level + 1), false, entry->level + 1);
            // The entry is captured by value: the sorted list is a temporary that ends with the
            // loop, and the shared pointer keeps the entry alive until the card gets another
            // callback.
            card->OnClick = [self, entry] {
                if (!self) return;
                UISounds::PlayClick();
                self->OnItemClick(entry);
            };
            card->OnUpgrade = nullptr;
            const bool upgradable = inventory->CanUpgradeEquipment(*item, true);
            // Set after SetData, which turns the shine off. Both marks follow the full test, the
            // same one that decides in OnUpgradeClick whether the upgrade goes through.
            SetActive(card->LevelUp, upgradable);
            SetActive(card->FX, upgradable);
            card->EnableCard();
        }
    }
    // One card between the owned and the locked items shows its "more" face and leads to the
    // shop's chests. It appears even when there is no inventory.
    auto empty = cardAt();
    empty->Owner().name = "more";
    empty->OnClick = [self] {
        if (self) self->OnClickPlusIcon();
    };
    empty->OnUpgrade = nullptr;
    empty->DisableCard();
    Account::SaveMyAccount();
    if (inventory)
        for (EquipmentSlotType slot : EquipmentSlotTypeUtil::Slots())
            for (const auto& item : inventory->GetNotOwnedWithCardsItemsOfType(slot)) {
                auto card = cardAt();
                card->Owner().name = item->UIName();
                // Items with cards but no ownership show their progress towards stored level 0,
                // the first one owned. The -1 hides the level parts, and the empty callbacks make
                // the card deaf to taps.
                card->SetData(item, inventory->GetEquipmentCards(item->uniqueTag),
                              item->GetCardsRequiredFor(0), false, -1);
                card->OnClick = nullptr;
                card->OnUpgrade = nullptr;
                SetActive(card->LevelUp, false);
                card->LockCard();
            }
}

void CharacterUpgradePanel::OnClickSort() {
    UISounds::PlayClick();
    // Flips between 1 (by type) and 0 (by rarity); any other starting value goes to 1 first.
    // ShowList reads the field for both the label and the order.
    SortOrder = SortOrder == 1 ? 0 : 1;
    ShowList();
}

void CharacterUpgradePanel::OnItemClick(const std::shared_ptr<OwnedEquipment>& entry) {
    auto* inventory = Inventory();
    if (!entry || !entry->definition || !inventory) return;
    // OnEquipClick and OnUpgradeClick act on this entry. OnUpgradeClick also passes popupEntry
    // itself back in here to refresh the popup; the assignment is then to itself and changes
    // nothing.
    popupEntry = entry;
    const auto& item = entry->definition;
    SetActive(OnEquipFX, false);
    SetActive(OnUpgradeFX, false);
    // Compares the entry itself, not its tag: the equip button is disabled only when this very
    // entry is the one worn in its slot.
    const bool equipped = inventory->GetEquippedItem(item->targetSlot) == entry;
    SetInteractable(EquipButton, !equipped);
    SetShine(EquipButton, !equipped);
    SetGreyed(EquipButton, !EquipButton->interactable);
    const bool can = inventory->CanUpgradeEquipment(*item, true);
    SetGreyed(UpgradeButton, !can);
    PopupHeader->text = item->UIName();
    PopupIcon->icon = item->icon;
    PopupIcon->preserveAspect = true;
    PopupRarity->text = UpperCase(GeneralRarityUtil::Localize(item->rarity));
    const bool levelled = entry->level != -1;
    PopupItemSlider->Owner().SetActive(levelled);
    PopupLevel->Owner().SetActive(levelled);
    PopupCurrentSliderCount->Owner().SetActive(levelled);
    SetActive(PopupLevelUpIcon, can);
    const int held = inventory->GetEquipmentCards(item->uniqueTag);
    // Level, cards and price refer to the next step. For an entry stored at level 2 the popup
    // reads "Level 3"; with 4 cards held and 10 required for stored level 3, the count reads
    // "4/10".
    const int required = item->GetCardsRequiredFor(entry->level + 1);
    PopupLevel->text = "Level " + std::to_string(entry->level + 1);
    PopupItemSlider->minValue = 0;
    PopupItemSlider->maxValue = static_cast<float>(std::max(required, 0));
    PopupItemSlider->SetValue(static_cast<float>(held), false);
    PopupCurrentSliderCount->text = std::to_string(held) + "/" + std::to_string(required);
    PopupUpgradePrice = item->GetMoneyRequiredFor(entry->level + 1);
    UpgradeGems->SetAmount(PopupUpgradePrice);
    if (Account::IsAccountInitialized()) UpgradeGems->CheckIfSufficientAmount(*Account::MyAccount().Wallet);
    ApplyRole(PopupCardBG->Owner(), RoleFor(PopUpBGs, item->rarity));
    // Greyed while an upgrade is out of reach, yet still pressed: a tap then says what is missing.
    SetInteractable(UpgradeButton, true);
    SetShine(UpgradeButton, can);
    // At its maximum level an item has no next step, so the button disappears altogether instead
    // of turning grey.
    UpgradeButton->Owner().SetActive(entry->level < item->maxLevel);
    UpdateItemInfo(entry);
    // Hides the header while the popup is up. ClosePopUp brings it back, so a new way of closing
    // the popup has to restore it too.
    FrontendHeader::ApplyState(UIDisplayState::Disabled);
    Popup->Show();
    // Started on each opening, including the refresh after an upgrade; outside the onboarding the
    // routine ends at its first test.
    StartRoutine(PopupOnboarding(item->targetSlot));
}

void CharacterUpgradePanel::OnEquipClick() {
    if (!popupEntry || !EquipButton->interactable) return;
    // Disabled before the popup starts to hide, so a second tap during the hide does not equip
    // again. OnItemClick sets the button afresh for the next item.
    SetInteractable(EquipButton, false);
    SetShine(EquipButton, false);
    UISounds::PlayClick();
    // A copy of its own, so the routine keeps this item even if another card is opened, and
    // popupEntry replaced, before the effect plays.
    const auto entry = popupEntry;
    ClosePopUp();
    StartRoutine(EquipFlow(entry));
}

engine::Routine CharacterUpgradePanel::EquipFlow(std::shared_ptr<OwnedEquipment> entry) {
    // Waits for a share of the popup's hide time, so the effect and the change of slot are seen as
    // the popup clears. The entry is a by-value parameter because a reference could dangle once
    // the routine is suspended.
    co_await Wait(Popup->DefaultHideLength * EffectDelayShare);
    SetActive(OnEquipFX, true);
    UISounds::Play(OnEquipSound);
    OnItemEquip(entry);
    if (entry && entry->definition) {
        const auto index = static_cast<std::size_t>(entry->definition->targetSlot);
        if (index < EquipmentSlots.size()) ShowSlotOnEquipFX(EquipmentSlots[index]);
    }
}

void CharacterUpgradePanel::OnItemEquip(const std::shared_ptr<OwnedEquipment>& entry) {
    auto* inventory = Inventory();
    if (!entry || !entry->definition || !inventory) return;
    const auto& item = entry->definition;
    const auto index = static_cast<std::size_t>(item->targetSlot);
    // Updates the one slot directly instead of running SetSlots over all of them. Its raycast
    // needs no change, since a slot with an owned item already takes taps.
    if (auto slot = index < EquipmentSlots.size() ? EquipmentSlots[index] : engine::Ref<engine::Node>()) {
        if (auto iconNode = ChildOf(slot, 1))
            if (auto icon = iconNode->GetComponent<engine::UiImage>()) {
                icon->SetEnabled(true);
                icon->icon = item->icon;
            }
        ApplyRole(*slot, RoleFor(SlotBGs, item->rarity));
    }
    // The order matters: the item is equipped first, so that the save stores it and UpdateStats
    // and the badges read the new equipment.
    inventory->EquipItem(*item, true, false, Preview(), false);
    Account::SaveMyAccount();
    UpdateStats();
    CheckForAnyUpgrades();
    if (onboardingEquiping) StartRoutine(AfterOnboardingEquip(item->targetSlot));
}

void CharacterUpgradePanel::ShowSlotOnEquipFX(const engine::Ref<engine::Node>& slot) {
    // Walks through all slots, so the effect on the slot equipped before goes off as the new one
    // comes on.
    for (const auto& each : EquipmentSlots)
        SetActive(ChildOf(each, 3), each == slot);
}

void CharacterUpgradePanel::OnUpgradeClick() {
    auto* inventory = Inventory();
    if (!popupEntry || !inventory) return;
    const auto& item = popupEntry->definition;
    // Worked out again from the entry's present level, since the refusal below compares the wallet
    // with this price.
    PopupUpgradePrice = item->GetMoneyRequiredFor(popupEntry->level + 1);
    const bool can = inventory->CanUpgradeEquipment(*item, true);
    if (!can) {
        UISounds::PlayClick();
        // The refusal splits the test in two, the conditions without the wallet and the wallet
        // alone, so the dialog can name what is missing. The button stays pressable when greyed
        // just to reach this branch.
        const bool conditions = inventory->CanUpgradeEquipment(*item, false);
        const bool wallet = Account::MyAccount().Wallet->HasAmount(PopupUpgradePrice);
        DialogManager::ShowDialog(
            *NotEnoughtRequiredItemsDialog, "", "", false, {},
            DialogValue(EquipmentPanelItemsMissingDialog::ReasonCode(conditions, wallet)), {}, true);
        return;
    }
    // One transaction: the price, the cards and the level, saved together.
    inventory->IncreaseLevel(*item);
    Account::SaveMyAccount();
    CheckForAnyUpgrades();
    ShowList();
    UpdateStats();
    // Asked again after the level rose. If another upgrade is possible, the popup is refilled and
    // the sound plays with no delay; if not, the popup closes and the sound and effect wait for a
    // share of its hide time.
    const bool again = inventory->CanUpgradeEquipment(*item, true);
    float delay = 0;
    if (!again) {
        delay = Popup->DefaultHideLength * EffectDelayShare;
        ClosePopUp();
    } else {
        // The popup stays open and shows the new level.
        OnItemClick(popupEntry);
    }
    StartRoutine(UpgradeEffects(delay, !again));
    if (onboardingUpgrade) StartRoutine(AfterOnboardingUpgrade());
}

engine::Routine CharacterUpgradePanel::UpgradeEffects(float delay, bool last) {
    if (delay > 0) co_await Wait(delay);
    UISounds::Play(OnUpgradeSound);
    // The effect belongs to the last upgrade in a row, when the popup gives way; while it stays
    // open only the sound plays.
    if (last) SetActive(OnUpgradeFX, true);
}

void CharacterUpgradePanel::ClosePopUp() {
    UISounds::PlayClick();
    FrontendHeader::ApplyState(UIDisplayState::Visible);
    Popup->Hide();
}

void CharacterUpgradePanel::UpdateItemInfo(const std::shared_ptr<OwnedEquipment>& entry) {
    // Rows made by the previous call go first, newest to oldest. The loop below then clears
    // whatever else the container holds, counting down so that the indices still to come stay
    // valid if a destroyed child leaves the list at once.
    for (auto it = traitRows.rbegin(); it != traitRows.rend(); ++it)
        if (*it) engine::Destroy(*it);
    traitRows.clear();
    for (std::size_t i = infoContainer->GetNode()->ChildCount(); i-- > 0;)
        engine::Destroy(infoContainer->GetNode()->Child(i));
    // A null entry is a valid way to empty the list, which UpgradeRefresh uses when there is no
    // inventory.
    if (!entry || !entry->definition) return;
    // A level of -1 is read as 0, so an item without a level still lists its traits.
    for (const auto& trait : entry->definition->GatherTraits(std::max(entry->level, 0))) {
        auto row = engine::Instantiate(*infoPrefab, infoContainer->GetNode());
        if (auto display = row->GetComponent<EquipmentTraitDisplay>()) {
            display->SetMyItem(trait);
            display->RefreshData();
        }
        row->SetActive(true);
        traitRows.push_back(row);
    }
}

void CharacterUpgradePanel::UpgradeRefresh() {
    const auto* inventory = Inventory();
    UpdateItemInfo(inventory ? (*inventory)[lastSelectedItem] : nullptr);
}

void CharacterUpgradePanel::CheckForAnyUpgrades() {
    const auto* inventory = Inventory();
    for (EquipmentSlotType slot : EquipmentSlotTypeUtil::Slots()) {
        const auto index = static_cast<std::size_t>(slot);
        if (index >= EquipmentSlots.size()) continue;
        bool badge = false;
        if (inventory)
            for (const auto& owned : inventory->GetOwnedItemsOfType(slot))
                if (inventory->GetEquippedItem(slot) == owned &&
                    inventory->CanUpgradeEquipment(*owned->definition, true))
                    badge = true;
        SetActive(ChildOf(EquipmentSlots[index], 2), badge);
    }
}

void CharacterUpgradePanel::OnToggleSlot(const engine::Ref<engine::Node>& slot) {
    UISounds::PlayClick();
    const auto* inventory = Inventory();
    if (!slot || !inventory) return;
    // Finds the type through the node's name, as SetSlots wrote it. A slot with nothing equipped
    // plays the click and opens no popup.
    for (EquipmentSlotType type : EquipmentSlotTypeUtil::Slots())
        if (slot->name == SlotTypeName(type)) {
            if (auto equipped = inventory->GetEquippedItem(type)) OnItemClick(equipped);
            return;
        }
}

void CharacterUpgradePanel::UpdateStats() {
    auto* preview = Preview();
    if (preview) {
        // The steps build on each other: old effects go before the stats are read, and healing
        // comes after, so that it fills up to the new maximum health. Without a playerCharacter
        // this acts on the character standing in the base itself.
        preview->ForceClearAllEffects();
        preview->ReadStats(false, true);
        preview->Heal(preview->MaxHealth(), false, false);
        preview->ReadEquipmentVisuals();
    }
    if (playerStats) {
        if (preview) playerStats->PlayerController = engine::Ref<Actor>(preview);
        playerStats->SetValues();
    }
    // Comes last, because it copies the look of the character that was just refreshed.
    ShowPreviewLook();
}

void CharacterUpgradePanel::TurnCharacter(float degrees) {
    // Turns the panel's own character, or else the stand, so the character in the base keeps its
    // facing while its copy is turned.
    const engine::Ref<engine::Node> turned =
        playerCharacter ? engine::Ref<engine::Node>(&playerCharacter->Owner()) : previewStand;
    if (!turned) return;
    auto& node = *turned;
    // Multiplying from the left turns about the parent's vertical axis, so the figure stays
    // upright on its turntable even if it is tilted itself.
    node.SetLocalRotation(glm::angleAxis(glm::radians(degrees), glm::vec3(0, 1, 0)) * node.LocalRotation());
}

void CharacterUpgradePanel::OnUpdate() {
    Update3D();
    // The sway needs two directions to swap between and rests during a drag; with fewer entries
    // the figure stands still.
    if (IsDragging || RotateSide.size() < 2) return;
    // Read before the swap, so the frame that ends a period still turns the old way and the new
    // direction begins on the next one.
    const float side = RotateSide[0];
    if (AccumulatedTime >= SwayPeriod) {
        AccumulatedTime = 0;
        std::swap(RotateSide[0], RotateSide[1]);
    }
    AccumulatedTime += engine::Time::UnscaledDelta();
    TurnCharacter(side * SlowRotateSensitivity);
}

void CharacterUpgradePanel::OnDrag(float horizontalMovement) {
    IsDragging = true;
    // The sign is reversed: a pointer movement of 2 to the right turns the figure by -2 times the
    // sensitivity about the vertical axis.
    TurnCharacter(-horizontalMovement * RotateSensitivity);
}

void CharacterUpgradePanel::OnClickSkins() {
    if (!Account::IsAccountInitialized()) return;
    UISounds::PlayClick();
    const auto& account = Account::MyAccount();
    // The skin worn before the dialog, kept by value for the callback. If it is unchanged on
    // closing, the preview is left alone.
    const std::string before = account.SkinInventory ? account.SkinInventory->ActiveSkin : "";
    const engine::Ref<CharacterUpgradePanel> self(this);
    DialogManager::ShowDialog(
        *SkinSelectionDialogue, "", "", false, {}, DialogValue(before),
        [self, before](DialogResult, const DialogValue&, const DialogValue&) {
            if (!self || !Account::IsAccountInitialized()) return;
            const auto& skins = Account::MyAccount().SkinInventory;
            if (!skins || skins->ActiveSkin == before) return;
            if (self->playerCharacter)
                self->playerCharacter->ApplySkin(skins->ActiveSkin);
            else
                self->ShowPreviewLook();
        },
        true);
}

void CharacterUpgradePanel::OnClickPlusIcon() {
    UISounds::PlayClick();
    // The section is chosen before the tab switches, so the shop already heads for the chests as
    // it comes into view. Without a shop panel only the switch is requested.
    if (auto shop = TabSwitcher::GetPanel<ShopPanel>())
        shop->ForceSwitchToOffers(shop->titleChests, 0, 0.15f, 0);
    TabSwitcher::Switch<ShopPanel>();
}

void CharacterUpgradePanel::OnBack() {
    UISounds::PlayClick();
    if (auto* tabs = TabSwitcher::Instance()) tabs->TransitionToPanel(0);
}

void CharacterUpgradePanel::AfterActivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    if (!OnboardingInProcess() || !Account::IsAccountInitialized()) return;
    const auto* inventory = Inventory();
    // The tutorial begins with the player's first weapon and moves to the second item once that
    // step is done: the weapon equipped when learning to equip, or at its maximum level when
    // learning to upgrade. Without an active card for the target, no step is shown.
    std::string target = Account::MyAccount().FirstWeaponKey;
    if (inventory && onboardingEquiping && inventory->IsEquipped(target)) target = kSecondOnboardingItem;
    if (inventory && onboardingUpgrade && inventory->IsMaxLevel(target)) target = kSecondOnboardingItem;
    if (auto button = CardButtonFor(target)) StartRoutine(FirstOnboardingStep(button));
}

engine::Ref<engine::Button> CharacterUpgradePanel::CardButtonFor(const std::string& tag) const {
    for (std::size_t i = 0; i < ItemContainer->ChildCount(); ++i) {
        auto child = ItemContainer->Child(i);
        auto card = child->GetComponent<CharacterUpgradeCard>();
        // Hidden cards are skipped because a pooled card keeps the item it last showed. Without
        // that test the tutorial could point at a card nobody sees.
        if (child->ActiveSelf() && card && card->Item() && card->Item()->uniqueTag == tag)
            return child->GetComponent<engine::Button>();
    }
    return {};
}

engine::Routine CharacterUpgradePanel::FirstOnboardingStep(engine::Ref<engine::Button> card) {
    co_await Wait(0.15f);
    // The cut-out stays where it is put: the card must have stopped moving with the sliding tab.
    co_await engine::Until([] {
        TabSwitcher* tabs = TabSwitcher::Instance();
        return !tabs || !tabs->IsInTransition();
    });
    co_await engine::NextFrame();
    if (onboardingEquiping) ReportStep("equip_tut");
    if (onboardingUpgrade) ReportStep("upgrade_tut");
    // The card is tested again, since several frames have passed since the routine received it.
    if (card) TutorialCutout::ShowFor(*card, {}, OnboardingStep());
}

engine::Routine CharacterUpgradePanel::PopupOnboarding(EquipmentSlotType slot) {
    if (!OnboardingInProcess()) co_return;
    // The cut-out is placed around a button of the popup, so it waits until the popup has finished
    // appearing; a popup still moving would leave it in the wrong place.
    while (Popup && !Popup->IsShown())
        co_await engine::NextFrame();
    const auto* inventory = Inventory();
    // The upgrade step is shown only until the first upgrade of any equipment. The popup also
    // reopens after an upgrade, and this test keeps the pointer from coming back then.
    if (onboardingUpgrade && inventory && !inventory->HasUpgradedAnyEquipment()) {
        TutorialCutout::ShowFor(*UpgradeButton, {}, OnboardingStep());
    } else if (onboardingEquiping) {
        (void)slot;
        TutorialCutout::ShowFor(*EquipButton, {}, OnboardingStep());
    }
}

engine::Routine CharacterUpgradePanel::AfterOnboardingUpgrade() {
    // Cleared first, so that a further upgrade does not start this routine again.
    onboardingUpgrade = false;
    Popup->Hide();
    co_await Wait(1);
    if (!Account::IsAccountInitialized()) co_return;
    const int variant = Account::MyAccount().GetSavedInt("onboarding");
    // In onboarding variants 1 and 2 the upgrade lesson leads on to equipping: the cut-out moves
    // to the second item's card, and the flag makes the next popup point at its equip button.
    // Other variants end here.
    if (variant == 1 || variant == 2) {
        if (auto button = CardButtonFor(kSecondOnboardingItem))
            TutorialCutout::ShowFor(*button, {}, OnboardingStep());
        ReportStep("equip_tut");
        onboardingEquiping = true;
    }
}

engine::Routine CharacterUpgradePanel::AfterOnboardingEquip(EquipmentSlotType slot) {
    Popup->Hide();
    co_await Wait(1);
    if (!Account::IsAccountInitialized()) co_return;
    const int variant = Account::MyAccount().GetSavedInt("onboarding");
    // In other variants, equipping the main weapon leaves the flag set and points at the second
    // item. When that one, which is not a main weapon, is equipped, this test ends the lesson.
    // Variants 1 and 2 end after any equip.
    if (variant == 1 || variant == 2 || slot != EquipmentSlotType::MainWeapon) {
        onboardingEquiping = false;
        co_return;
    }
    if (auto button = CardButtonFor(kSecondOnboardingItem))
        TutorialCutout::ShowFor(*button, {}, OnboardingStep());
    ReportStep("second_equip_tut");
}

void CharacterUpgradePanel::BeforeDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    // Goes through ClosePopUp so the header is restored; a popup left open would keep it hidden on
    // the next tab.
    if (Popup && Popup->IsShowingOrShown()) ClosePopUp();
}

void CharacterUpgradePanel::AfterDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    // Leaving the tab ends the introduction, so a later ordinary visit shows no cut-outs unless
    // SetOnboaring is called again.
    onboardingEquiping = false;
    onboardingUpgrade = false;
    SetActive(subscene, false);
}

void CharacterUpgradePanel::OnDestroy() {
    slotClicks.clear();
    dragListeners.clear();
    traitRows.clear();
}

// --- EquipmentPanel ---

void EquipmentPanel::Describe(engine::TypeInfo<EquipmentPanel>& type) {
    type.Field("equipmentPanelSwitcher", &EquipmentPanel::equipmentPanelSwitcher).Required();
    type.Field("characterUpgradePanel", &EquipmentPanel::characterUpgradePanel).Required();
}

void EquipmentPanel::Open() {
    UISounds::PlayClick();
    TabSwitcher::Switch<EquipmentPanel>();
}

void EquipmentPanel::BeforeActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode mode) {
    // Must be worked out before CheckInit, which shows the first inner panel; afterwards the
    // switcher would no longer look unused.
    const bool fresh =
        !equipmentPanelSwitcher->HasActiveTransitions() && !equipmentPanelSwitcher->ActivePanel();
    equipmentPanelSwitcher->CheckInit();
    if (fresh) {
        // The inner switcher's first showing hid the header: the tab's own wish counts.
        if (PanelSwitcher::ApplyHeaderState) PanelSwitcher::ApplyHeaderState(HeaderState());
    }
    // If another inner panel is showing, the switcher moves back to the first one. If the first is
    // already there no transition takes place, so its refresh is called by hand; without that call
    // it would show stale slots and cards.
    if (equipmentPanelSwitcher->ActivePanelIndex() != 0)
        equipmentPanelSwitcher->TransitionToPanel(0, 0);
    else
        characterUpgradePanel->BeforeActivation(oldPanel, mode);
}

void EquipmentPanel::AfterDeactivation(const engine::Ref<APanel>& nextPanel, PanelSwitchMode mode) {
    // The inner switcher does not change panels when the whole tab closes, so the call is passed
    // on by hand to switch off the preview and end the onboarding.
    characterUpgradePanel->AfterDeactivation(nextPanel, mode);
}

// --- EquipmentPanelItemsMissingDialog ---

void EquipmentPanelItemsMissingDialog::Describe(engine::TypeInfo<EquipmentPanelItemsMissingDialog>& type) {
    type.Field("DialogContainer", &EquipmentPanelItemsMissingDialog::DialogContainer).Required();
    type.Handler("OnClose", &EquipmentPanelItemsMissingDialog::OnClose);
    type.Handler("OnClickGetMore", &EquipmentPanelItemsMissingDialog::OnClickGetMore);
}

int EquipmentPanelItemsMissingDialog::ReasonCode(bool conditionsHold, bool walletHoldsPrice) {
    // Four outcomes: 0 when only the conditions fail, 1 when only the money is missing, 2 when
    // both are, and -1 when nothing is. SetData and OnClickGetMore branch on these numbers, so the
    // three have to change together.
    if (!conditionsHold) return walletHoldsPrice ? 0 : 2;
    return walletHoldsPrice ? -1 : 1;
}

void EquipmentPanelItemsMissingDialog::SetData(const std::string& title, const std::string& text, bool,
                                               DialogValue custom, DialogValue forward,
                                               DialogCallback callback) {
    // Read before forward is moved into the base call below. If the value holds no int, the type
    // keeps what it had.
    if (const int* code = DialogValueAs<int>(forward)) DialogueType = *code;
    for (std::size_t i = 0; i < DialogContainer->ChildCount(); ++i)
        DialogContainer->Child(i)->SetActive(false);
    // Child 0 explains missing cards and child 1 missing money. When both are missing (2) the
    // cards come first; any other code shows neither text.
    const int shown = DialogueType == 1 ? 1 : (DialogueType == 0 || DialogueType == 2 ? 0 : -1);
    if (shown >= 0) SetActive(ChildOf(DialogContainer, static_cast<std::size_t>(shown)), true);
    // The caller's dismissable value is ignored and false passed on, so the dialog is never handed
    // on as dismissable.
    GenericDialog::SetData(title, text, false, std::move(custom), std::move(forward), std::move(callback));
}

void EquipmentPanelItemsMissingDialog::OnClose() {
    Result = DialogResult::No;
    UISounds::PlayClick();
    Close(true);
}

void EquipmentPanelItemsMissingDialog::OnClickGetMore() {
    Result = DialogResult::No;
    UISounds::PlayClick();
    Close(true);
    // Leads to what the dialog said was missing: the chests for 0 and 2, the dukats for 1. Any
    // other type opens the shop without choosing a section.
    if (auto shop = TabSwitcher::GetPanel<ShopPanel>()) {
        if (DialogueType == 0 || DialogueType == 2)
            shop->ForceSwitchToOffers(shop->titleChests, 0, 0.15f, 0);
        else if (DialogueType == 1)
            shop->ForceSwitchToOffers(shop->titleDukats, 0, 0.15f, 0);
    }
    TabSwitcher::Switch<ShopPanel>();
}

}  // namespace game
