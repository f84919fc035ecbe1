/*
 * Runs the character carousel of the home base, the skin list and the rank details opened from it,
 * and the thumbnails and rows these are built of. `CharacterSwitchDialog::SetData` fills two
 * parallel lists, the characters shown and their thumbnails, and every move then goes through
 * `Goto`, which slides the row, picks the buttons, fills the texts and swaps the model standing in
 * the base. Browsing changes that model but not the account's chosen character: `OnSelect` writes
 * the choice, and `OnClose` brings the chosen one back. The two inner dialogs receive their
 * subject inside a `std::any`, and the skin list's `Result` decides whether the carousel closes
 * behind it.
 */
#include "frontend/home_base/character_switch.h"

#include "account/account.h"
#include "account/inventories/character_inventory.h"
#include "account/user_account.h"
#include "actors/abilities/player_ability.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/general_rarity.h"
#include "core/data/perks.h"
#include "core/data/worlds.h"
#include "core/localization/loc_man.h"
#include "core/util.h"
#include "effects/powerups/powerup.h"
#include "engine/base/errors.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/tween.h"
#include "flow/camera/camera_follower.h"
#include "flow/manager/game_manager.h"
#include "frontend/home_base/character_upgrade_panel.h"
#include "frontend/home_base/home_base_exit.h"
#include "frontend/main_panel.h"
#include "levelgen/base_tile.h"
#include "levelgen/level_tile.h"
#include "levelgen/room_generator.h"
#include "levelgen/shops/world_shop.h"
#include "player/player_controller.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dynamic_ui.h"
#include "ui/panels/tab_switcher.h"
#include "ui/shop/shop_panel.h"
#include "ui/tooltips/tooltips.h"
#include "ui/tutorial/tutorial_cutout.h"
#include "ui/widgets/ui_sounds.h"

#include <algorithm>
#include <any>
#include <optional>
#include <variant>

namespace game {

ENGINE_REGISTER(UICharacterThumbnailPrefab, engine::Component);
ENGINE_REGISTER(CharacterSwitchDialog, GenericDialog);
ENGINE_REGISTER(CharacterSkinItem, engine::Component);
ENGINE_REGISTER(CharacterLevelStatItem, engine::Component);
ENGINE_REGISTER(CharacterLevelInfoItem, engine::Component);
ENGINE_REGISTER(CharacterInfoDialog, GenericDialog);
ENGINE_REGISTER(CharacterLevelProgression, engine::Component);
ENGINE_REGISTER(CharacterSkinSelectDialog, GenericDialog);

namespace {

/// The id of the row's slide to another character, and its length in seconds.
constexpr const char* kCycling = "IsCycling";
// `CycleList` and `GotoIndex` drop their input for as long as this slide runs.
constexpr float kCycleLength = 0.15f;
/// Seconds past the dialog's own showing before its body comes up.
constexpr float kSlideInPause = 0.1f;
/// Seconds the character takes to turn back as the carousel closes.
constexpr float kTurnBackLength = 0.25f;

/// What the carousel shows of a character's ability, read from its look's player controller.
struct AbilityLook {
    std::string icon, name;
    glm::vec4 color{1, 1, 1, 1};
};

// Reads the ability from the loaded template's root without placing the character in the scene. An
// empty or missing template, a root without a player controller and a controller without an
// ability all give `nullopt`, so callers need a look for "no ability".
std::optional<AbilityLook> AbilityOf(const CharacterItem& character) {
    const std::string path = "templates/" + character.visualTemplate;
    if (character.visualTemplate.empty() || !engine::Content::Exists(path)) return std::nullopt;
    const auto look = engine::Content::LoadTemplate(path);
    const auto controller = look && look->root ? look->root->GetComponent<PlayerController>() : nullptr;
    const auto ability = controller ? controller->Ability() : nullptr;
    if (!ability) return std::nullopt;
    return AbilityLook{ability->icon, ability->Name, ability->bgdColor};
}

// Reading can write: a flag that is missing or not a string is stored as "false" and the account
// is saved, so the next read finds it. Before the account is initialized the answer is false and
// nothing is stored.
bool InfoFlag(const char* key) {
    if (!Account::IsAccountInitialized()) return false;
    Json& info = Account::MyAccount().UserInfoData;
    auto found = info.find(key);
    if (found == info.end() || !found->is_string()) {
        info[key] = "false";
        Account::SaveMyAccount();
        return false;
    }
    return Util::ParseBool(found->get_ref<const std::string&>());
}

/// A character always has its own default look, whether or not the skin record lists it.
bool OwnsSkin(const UserAccount& account, const std::string& character, const std::string& skin) {
    if (account.SkinInventory->HasSkin(character, skin)) return true;
    auto item = DataManager::Instance().Characters().Get(character);
    return item && item->defaultSkin == skin;
}

// Accepts a null node, which is what lets the optional template fields be passed in unchecked, and
// calls `SetActive` only on a real change.
void SetShown(const engine::Ref<engine::Node>& node, bool shown) {
    if (node && node->ActiveSelf() != shown) node->SetActive(shown);
}

}  // namespace

void UICharacterThumbnailPrefab::Describe(engine::TypeInfo<UICharacterThumbnailPrefab>& type) {
    // Both icons are required because `SetIcons` dereferences them without a check; `FX` and
    // `TapButton` may be left out, since they are reached through `SetShown` only.
    type.Field("Unlocked", &UICharacterThumbnailPrefab::Unlocked).Required();
    type.Field("Locked", &UICharacterThumbnailPrefab::Locked).Required();
    type.Field("IsSelected", &UICharacterThumbnailPrefab::IsSelected).Required();
    type.Field("FX", &UICharacterThumbnailPrefab::FX);
    type.Field("UnlockedIcon", &UICharacterThumbnailPrefab::UnlockedIcon).Required();
    type.Field("LockedIcon", &UICharacterThumbnailPrefab::LockedIcon).Required();
    type.Field("TapButton", &UICharacterThumbnailPrefab::TapButton);
    type.Field("HighlightScale", &UICharacterThumbnailPrefab::HighlightScale);
    type.Field("sizeBackup", &UICharacterThumbnailPrefab::sizeBackup);
    type.Handler("OnTap", &UICharacterThumbnailPrefab::OnTap);
}

// Leaves the highlight effect off whatever the thumbnail's place, so a caller that changes the
// state of the current thumbnail has to run `HighlightSwitch` after it, as `OnClickUnlock` does.
void UICharacterThumbnailPrefab::SetState(bool unlocked, bool isCurrent) {
    SetShown(Unlocked, unlocked);
    SetShown(Locked, !unlocked);
    SetShown(FX, false);
    SetSelected(isCurrent);
}

void UICharacterThumbnailPrefab::SetSelected(bool isCurrent) {
    SetShown(IsSelected, isCurrent);
}

void UICharacterThumbnailPrefab::SetIcons(const std::string& unlocked, const std::string& locked) {
    UnlockedIcon->icon = unlocked;
    LockedIcon->icon = locked;
}

// The place among the siblings is taken as the index in the carousel. This holds as long as the
// container has thumbnails alone under it, in the order of `shown`; `OnTap` relies on the same
// rule.
void UICharacterThumbnailPrefab::HighlightSwitch(int current) {
    const bool highlighted = Owner().SiblingIndex() == current;
    const float scale = highlighted ? HighlightScale : 1;
    Owner().SetLocalScale({scale, scale, scale});
    SetShown(FX, highlighted);
}

// The node's active state doubles as the record of ownership: `Goto` chooses between the select
// and unlock buttons by it instead of asking the inventory again.
bool UICharacterThumbnailPrefab::ShowsUnlocked() const {
    return Unlocked && Unlocked->ActiveSelf();
}

void UICharacterThumbnailPrefab::OnTap() {
    if (dialog) dialog->GotoIndex(Owner().SiblingIndex());
}

void CharacterSwitchDialog::Describe(engine::TypeInfo<CharacterSwitchDialog>& type) {
    using T = CharacterSwitchDialog;
    type.Field("UIContainer", &T::UIContainer);
    type.Field("CharacterContainer", &T::CharacterContainer).Required();
    type.Field("UIPrefab", &T::UIPrefab).Required();
    type.Field("CharacterName", &T::CharacterName).Required();
    type.Field("CharacterLevel", &T::CharacterLevel).Required();
    type.Field("CharacterShardsTxt", &T::CharacterShardsTxt).Required();
    type.Field("CharacterShardsSlider", &T::CharacterShardsSlider).Required();
    type.Field("SelectButton", &T::SelectButton).Required();
    type.Field("UnlockButton", &T::UnlockButton).Required();
    type.Field("SelectButtonText", &T::SelectButtonText).Required();
    type.Field("SwitchButtons", &T::SwitchButtons);
    type.Field("AbilityIcon", &T::AbilityIcon).Required();
    type.Field("AbilityPlate", &T::AbilityPlate);
    type.Field("AbilityName", &T::AbilityName).Required();
    type.Field("WeaponIcon", &T::WeaponIcon).Required();
    type.Field("WeaponPlate", &T::WeaponPlate);
    type.Field("WeaponName", &T::WeaponName).Required();
    type.Field("closeButton", &T::closeButton);
    type.Field("equipmentButton", &T::equipmentButton);
    type.Field("skinDialog", &T::skinDialog).Required();
    type.Field("infoDialog", &T::infoDialog).Required();
    type.Field("progressions", &T::progressions);
    type.Field("thumbnailStep", &T::thumbnailStep).NonZero();
    type.Handler("CycleLeft", &T::CycleLeft);
    type.Handler("CycleRight", &T::CycleRight);
    type.Handler("OnSelect", &T::OnSelect);
    type.Handler("OnClickUnlock", &T::OnClickUnlock);
    type.Handler("OnClose", &T::OnClose);
    type.Handler("OnSkins", &T::OnSkins);
    type.Handler("OnInfo", &T::OnInfo);
    type.Handler("OnEquipment", &T::OnEquipment);
}

// Turned true by a successful unlock in `OnClickUnlock`. Until then `PopulateUI` leads with a
// fixed character and `FirstTimeLock` may hold the player on the unlock button.
bool CharacterSwitchDialog::HasFinishedFTUE() {
    return InfoFlag("CharFTUE");
}

// Turned true by an unlock as well, but also by merely closing the carousel in `OnClose`.
bool CharacterSwitchDialog::HasFinishedFTUE2() {
    return InfoFlag("CharFTUE2");
}

// Gives an empty string when there is nothing to name, and the caller then shows no tooltip. World
// numbers count from 1 while the list counts from 0: a `minWorldUnlocked` of 3 names `worlds[2]`,
// and 0 gives index -1 and so the empty string.
std::string CharacterSwitchDialog::UnlockHint(const CharacterItem& character) {
    if (character.uniqueTag == "lisanga") return "Check how to unlock her in the achievements";
    const auto& worlds = DataManager::Instance().ProgressionWorlds();
    const int index = character.minWorldUnlocked - 1;
    // A world outside the progression worlds names nothing to complete.
    if (index < 0 || index >= static_cast<int>(worlds.Count())) return {};
    return "Complete the " + worlds[static_cast<std::size_t>(index)]->Loc().Name() + " to unlock";
}

// The pointer is borrowed from `shown`, which `PopulateUI` clears and refills. It is null when the
// carousel is empty, so each handler tests it before use.
CharacterItem* CharacterSwitchDialog::Shown() const {
    if (currentIndex < 0 || currentIndex >= static_cast<int>(shown.size())) return nullptr;
    return shown[static_cast<std::size_t>(currentIndex)].get();
}

// The rotation is read before anything else because `PopulateUI` ends in `Goto(0)`, which may
// already replace the player character. Whatever `dismissable` says, the base class is given
// false.
void CharacterSwitchDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                                    DialogValue customData, DialogValue forwardData,
                                    DialogCallback callback) {
    // The character turns to the view while the carousel is open, and back when it closes.
    if (auto manager = GameManager::GetInstance())
        if (auto player = manager->PlayerCharacter()) backupRotation = player->GetNode()->WorldRotation();
    PopulateUI();
    UpdateButtonStates();
    ShowBaseButtons(false);
    if (auto manager = GameManager::GetInstance())
        if (auto camera = manager->CameraController()) {
            // Set only once a camera was found, and after `PopulateUI`: a model swapped while the
            // list is being filled leaves the camera alone, and the two calls below aim it once at
            // the character that ended up there.
            viewing = true;
            camera->EnableUICamera();
            camera->LookAtUICamera();
        }
    SlideIn();
    GenericDialog::SetData(title, text, false, std::move(customData), std::move(forwardData),
                           std::move(callback));
}

// Moves the body in from below and hands over to `FirstTimeLock` when it has arrived, so that the
// tutorial points at a button that no longer moves. Without a container there is nothing to move
// and the lock comes at once.
void CharacterSwitchDialog::SlideIn() {
    if (!UIContainer) {
        FirstTimeLock();
        return;
    }
    const float showLength = UI ? UI->DefaultShowLength : 0.0f;
    const engine::Ref<engine::RectTransform> body = UIContainer;
    const float rest = body->anchoredPosition.y;
    // Falls back on `sizeDelta` when the rectangle reports no height; with a height of 0 the body
    // would start at its resting place and no slide would be seen.
    const float height = body->Size().y > 0 ? body->Size().y : body->sizeDelta.y;
    // Starts one body height under the laid-out place: with a rest of 20 and a height of 800 the
    // slide runs from -780 up to 20. The offset is applied now, so the body is out of place during
    // the delay too.
    body->anchoredPosition.y = rest - height;
    // The tween can finish after the dialog is gone, so its callbacks hold references and test
    // them at each call instead of capturing `this`.
    const engine::Ref<CharacterSwitchDialog> self(this);
    // The delay is counted from this call: with a show length of 0.3 the body waits 0.4 seconds
    // and moves for 0.3, arriving after 0.7. Unscaled time keeps it moving when the game's time
    // scale is changed.
    engine::Tweens::To<float>([body] { return body ? body->anchoredPosition.y : 0.0f; },
                              [body](const float& y) {
                                  if (body) body->anchoredPosition.y = y;
                              },
                              rest, showLength, body)
        ->SetEase(engine::Ease::OutBack)
        ->SetDelay(showLength + kSlideInPause)
        ->SetUnscaled()
        ->OnComplete([self] {
            if (self) self->FirstTimeLock();
        });
}

// Acts only while a free character waits to be unlocked and none was unlocked here before. It
// takes away every way out but the unlock button; `OnClickUnlock` shows the close button, the
// equipment button and the taps again, and the arrows return through `UpdateButtonStates`.
void CharacterSwitchDialog::FirstTimeLock() {
    if (!hasUnlockedNewCharacter || HasFinishedFTUE()) return;
    for (const auto& button : SwitchButtons)
        SetShown(button, false);
    SetShown(closeButton, false);
    SetShown(equipmentButton, false);
    for (const auto& thumbnail : thumbnails)
        SetShown(thumbnail->TapButton, false);
    StartRoutine(PointAtUnlock());
}

engine::Routine CharacterSwitchDialog::PointAtUnlock() {
    // The step is a local of the coroutine and so lives in its frame, which keeps it valid across
    // the wait below.
    TutorialCutout::Step step;
    step.mode = CutoutMode::AcceptOnlyInside;
    step.showPointer = true;
    step.blackoutAlpha = 0.6f;
    co_await TutorialCutout::ShowAndWait(UnlockButton, step);
    co_await engine::RealSeconds(0.3);
}

// Hiding remembers the main panel only if it was active, so showing never turns on a panel that
// something else had hidden. The reference is cleared afterwards, which makes a second call with
// true do nothing; `OnClose` followed by `OnDestroy` makes just that pair of calls.
void CharacterSwitchDialog::ShowBaseButtons(bool shown) {
    if (!shown) {
        auto panel = TabSwitcher::GetPanel<MainPanel>();
        if (!panel || !panel->GetNode()->ActiveSelf()) return;
        hiddenPanel = panel->GetNode();
        hiddenPanel->SetActive(false);
        return;
    }
    if (hiddenPanel) hiddenPanel->SetActive(true);
    hiddenPanel = {};
}

void CharacterSwitchDialog::OnDestroy() {
    // Covers a dialog destroyed without `OnClose`, after which the main panel would otherwise stay
    // hidden.
    ShowBaseButtons(true);
    GenericDialog::OnDestroy();
}

// Rebuilds the carousel from the account. `thumbnails` and `shown` grow together, one entry each
// per character, and a character passed over enters neither, so one index serves both.
void CharacterSwitchDialog::PopulateUI() {
    for (const auto& thumbnail : thumbnails)
        if (thumbnail) engine::Destroy(thumbnail->GetNode());
    thumbnails.clear();
    shown.clear();
    auto& account = Account::MyAccount();
    auto& inventory = *account.CharacterInventory;
    // The carousel leads with blade until a character was unlocked here, then with the active one.
    auto& list = DataManager::Instance().Characters().ItemList;
    const std::string lead = HasFinishedFTUE() ? inventory.GetSelectedCharacter() : std::string("blade");
    // `list` is a reference to the data manager's own list, so the new order stays there after the
    // dialog closes. The partition is stable: with blade leading, {a, blade, c} becomes {blade, a,
    // c}. A lead that is not in the list changes nothing.
    std::stable_partition(list.begin(), list.end(), [&](const auto& c) { return c && c->uniqueTag == lead; });
    currentIndex = 0;
    currentSelectedCharacterIndex = 0;
    hasUnlockedNewCharacter = false;
    // Assumes the character standing in the base is the selected one. `SwitchModel` compares with
    // this tag, so opening on the selected character causes no swap.
    modelTag = inventory.GetSelectedCharacter();
    for (const auto& character : list) {
        if (!character) continue;
        const bool owned = inventory.HasCharacter(character->uniqueTag);
        // Characters sold in the shop appear here only once owned. Because of such gaps the
        // indices below count entries of `shown`, not of `list`.
        if (!owned && character->showInShop) continue;
        const bool active = character->uniqueTag == inventory.GetSelectedCharacter();
        // The character is appended further down, so the present size is the index it will get.
        if (active) currentSelectedCharacterIndex = static_cast<int>(shown.size());
        // Not owned, free of charge and available: such a character is what `FirstTimeLock` waits
        // for.
        if (!owned && character->price.Amount() <= 0 && character->IsAvailable(account))
            hasUnlockedNewCharacter = true;
        auto node = engine::Instantiate(*UIPrefab, CharacterContainer->GetNode());
        auto thumbnail = node->GetComponent<UICharacterThumbnailPrefab>();
        if (!thumbnail)
            throw engine::Error("a character thumbnail's template has no UICharacterThumbnailPrefab");
        thumbnail->dialog = engine::Ref<CharacterSwitchDialog>(this);
        thumbnail->SetState(owned, active);
        thumbnail->SetIcons(character->alternateIcon, character->alternateIcon);
        // Thumbnails stand one step apart, the first at 0: with a step of 200 the third is at 400.
        // `Goto` moves the container by the same step the other way.
        if (auto rect = node->GetComponent<engine::RectTransform>())
            rect->anchoredPosition = {thumbnailStep * static_cast<float>(shown.size()), 0};
        node->SetActive(true);
        thumbnails.push_back(thumbnail);
        shown.push_back(character);
    }
    // The lower bound of 0 matters for an empty carousel: it keeps the range given to `std::clamp`
    // in `Goto` and `GotoIndex` from being reversed, which would be undefined.
    maxIndex = std::max(0, static_cast<int>(shown.size()) - 1);
    // Comes last because it reads both lists, `maxIndex` and the index of the selected character.
    Goto(0);
}

// Fills the panel for the character shown, owned or not. It runs on each move and again after an
// unlock, when rank and shards have changed under the same index.
void CharacterSwitchDialog::SetCharacterData() {
    CharacterItem* c = Shown();
    if (!c) return;
    auto& account = Account::MyAccount();
    auto& inventory = *account.CharacterInventory;
    const auto level = inventory.GetCharacter(c->uniqueTag);
    const int shards = level ? inventory.GetCharacterShards(c->uniqueTag).value_or(0) : 0;
    // Stored ranks count from 0 and an absent value means not owned. An owned character at stored
    // rank 2 asks for the shards of rank 3 and is labelled 3; one not owned asks for those of rank
    // 0 and is labelled 0.
    const int required = c->GetShardsRequiredFor(level ? *level + 1 : 0);
    const int rank = level ? *level + 1 : 0;
    CharacterName->text = c->UIName();
    CharacterLevel->text = LocMan::Format("WARP_RANK_ANNOUNCE", rank);
    CharacterShardsTxt->text = std::to_string(shards) + "/" + std::to_string(required);
    // 5 shards of 20 fill a quarter of the bar, and 30 of 20 are held at a full one. A requirement
    // of 0 is caught first, so nothing is divided by it.
    CharacterShardsSlider->fillAmount =
        required > 0 ? std::clamp(static_cast<float>(shards) / required, 0.0f, 1.0f) : 0;
    // A character whose next rank needs no shards (its last rank reached) shows no shard count.
    CharacterShardsTxt->GetNode()->SetActive(required > 0);
    if (auto bar = CharacterShardsSlider->GetNode()->Parent()) bar->SetActive(required > 0);
    // The ranks that offer a choice, up to the last but one; rows left over are hidden.
    std::size_t next = 0;
    // With a `maxLevel` of 10 the last rank looked at is index 8, or less where the progression is
    // shorter. The cast to int comes before the subtraction, so an empty progression gives -1 and
    // no pass of the loop.
    const int last = std::min(c->maxLevel - 2, static_cast<int>(c->progression.size()) - 1);
    for (int rank = 0; rank <= last && next < progressions.size(); ++rank) {
        // Only ranks with a real choice use up a row: for choice counts of 1, 2, 1 and 2, ranks 1
        // and 3 go to the first and second row.
        if (c->progression[static_cast<std::size_t>(rank)].choices.size() <= 1) continue;
        if (const auto& row = progressions[next++]) {
            row->SetUI(*c, rank);
            SetShown(row->GetNode(), true);
        }
    }
    for (; next < progressions.size(); ++next)
        if (progressions[next]) SetShown(progressions[next]->GetNode(), false);
    // Without an ability the icon and name are emptied and the plate turns white, so nothing of
    // the previous character stays on the panel.
    const auto ability = AbilityOf(*c);
    AbilityIcon->icon = ability ? ability->icon : std::string();
    AbilityName->text = ability ? ability->name : std::string();
    if (AbilityPlate) AbilityPlate->color = ability ? ability->color : glm::vec4(1);
    if (auto weapon = DataManager::Instance().Equipment().Get(c->defaultWeapon)) {
        // The alternate icon is preferred, and the ordinary one stands in when a weapon has none.
        WeaponIcon->icon = weapon->alternateIcon.empty() ? weapon->icon : weapon->alternateIcon;
        WeaponName->text = weapon->Loc().Name();
        if (WeaponPlate) WeaponPlate->color = GeneralRarityUtil::GetColor(weapon->rarity);
    } else {
        WeaponIcon->icon.clear();
        WeaponName->text.clear();
    }
}

// Compares the place shown with the place selected. `SwitchButtons` is read by order: entry 0
// leads toward the start and is hidden on the first character, entry 1 toward the end and is
// hidden on the last.
void CharacterSwitchDialog::UpdateButtonStates() {
    const bool selected = currentIndex == currentSelectedCharacterIndex;
    SelectButtonText->text = selected ? "SELECTED" : "SELECT";
    SelectButton->interactable = !selected;
    if (!SwitchButtons.empty()) SetShown(SwitchButtons[0], currentIndex != 0);
    if (SwitchButtons.size() > 1) SetShown(SwitchButtons[1], currentIndex != maxIndex);
}

// The one way to another character; an index out of range is clamped, so a step past either end
// stays where it is. It checks neither for a running slide nor for an unchanged index, which is
// left to `CycleList` and `GotoIndex`.
void CharacterSwitchDialog::Goto(int index) {
    currentIndex = std::clamp(index, 0, maxIndex);
    // The row slides to the new character; further moves wait until it is there.
    engine::Ref<engine::RectTransform> container = CharacterContainer;
    // The container moves against the index: with a step of 200, character 2 is reached at x =
    // -400. The id given to the tween is what the callers look for to tell that a slide is under
    // way.
    engine::Tweens::To<float>([container] { return container ? container->anchoredPosition.x : 0.0f; },
                              [container](const float& x) {
                                  if (container) container->anchoredPosition.x = x;
                              },
                              -thumbnailStep * static_cast<float>(currentIndex), kCycleLength, container)
        ->SetUnscaled()
        ->SetId(kCycling);
    for (const auto& thumbnail : thumbnails)
        if (thumbnail) thumbnail->HighlightSwitch(currentIndex);
    // The range test serves the empty carousel, where index 0 has no thumbnail; it then counts as
    // not unlocked.
    const bool unlocked = currentIndex < static_cast<int>(thumbnails.size()) &&
                          thumbnails[static_cast<std::size_t>(currentIndex)]->ShowsUnlocked();
    SetShown(SelectButton->GetNode(), unlocked);
    SetShown(UnlockButton->GetNode(), !unlocked);
    UpdateButtonStates();
    SetCharacterData();
    // The model follows the browsing for characters not owned too, so a locked one can be looked
    // at before it is unlocked.
    if (CharacterItem* c = Shown()) SwitchModel(c->uniqueTag);
}

// Swaps the model only when the tag differs from the one standing, and needs a game manager.
// `modelTag` has to change together with the swap, or `OnClose` could not tell whether the
// selected character must be brought back.
void CharacterSwitchDialog::SwitchModel(const std::string& tag) {
    auto manager = GameManager::GetInstance();
    if (!manager || modelTag == tag) return;
    modelTag = tag;
    manager->SwitchPlayerCharacter(tag, true);
    // The view follows the new character, which turns to it.
    if (auto camera = manager->CameraController(); camera && viewing) {
        camera->EnableUICamera();
        camera->LookAtUICamera();
    }
}

void CharacterSwitchDialog::CycleList(int dir) {
    // A move during a slide is dropped, not queued, so rapid clicks advance one character per
    // finished slide.
    if (engine::Tweens::IsTweening(kCycling)) return;
    UISounds::PlayClick();
    Goto(currentIndex + dir);
}

void CharacterSwitchDialog::GotoIndex(int index) {
    if (engine::Tweens::IsTweening(kCycling)) return;
    // Clamped before the comparison, so a tap on the thumbnail already shown makes neither a sound
    // nor a slide.
    const int target = std::clamp(index, 0, maxIndex);
    if (target == currentIndex) return;
    UISounds::PlayClick();
    Goto(target);
}

// Makes the character shown the account's choice. One that is not owned is passed over silently,
// which `OnSkins` relies on: with a locked character on view, the skin list opens for the one
// selected before.
void CharacterSwitchDialog::OnSelect() {
    CharacterItem* c = Shown();
    if (!c || !Account::MyAccount().CharacterInventory->HasCharacter(c->uniqueTag)) return;
    UISounds::PlayClick();
    currentSelectedCharacterIndex = currentIndex;
    for (std::size_t i = 0; i < thumbnails.size(); ++i)
        thumbnails[i]->SetSelected(static_cast<int>(i) == currentSelectedCharacterIndex);
    Account::MyAccount().CharacterInventory->SetCharacter(c->uniqueTag);
    Account::SaveMyAccount();
    UpdateButtonStates();
}

// Either explains why the character is not to be had yet, changing nothing, or adds it to the
// account and brings the open carousel up to date. The new character is not selected by this; that
// still takes `OnSelect`.
void CharacterSwitchDialog::OnClickUnlock() {
    CharacterItem* c = Shown();
    if (!c) return;
    UISounds::PlayClick();
    auto& account = Account::MyAccount();
    if (!c->IsAvailable(account)) {
        const std::string hint = UnlockHint(*c);
        if (!hint.empty())
            if (auto rect = UnlockButton->Owner().GetComponent<engine::RectTransform>())
                TooltipManager::ShowTitleTooltip(*rect, "", hint);
        return;
    }
    // A character that needs no shards is unlocked from an empty entry of them. The shards that
    // rank 0 needs, the character and both flags are saved together.
    auto& characters = *account.CharacterInventory;
    if (c->GetShardsRequiredFor(0) <= 0 && !characters.GetCharacterShards(c->uniqueTag))
        characters.AddCharacterShards(c->uniqueTag, 0, false);
    if (!characters.AddCharacter(c->uniqueTag, 0, false)) {
        UISounds::PlayError();
        return;
    }
    // The flags are set only after the character was really added, so a failed unlock leaves the
    // first-time steps in force.
    account.UserInfoData["CharFTUE"] = "true";
    account.UserInfoData["CharFTUE2"] = "true";
    Account::SaveMyAccount();
    // Gives back what `FirstTimeLock` hid. In a carousel that was never locked these calls change
    // nothing.
    SetShown(closeButton, true);
    SetShown(equipmentButton, true);
    for (const auto& each : thumbnails)
        SetShown(each->TapButton, true);
    auto& thumbnail = thumbnails[static_cast<std::size_t>(currentIndex)];
    // `SetState` marks the thumbnail as unlocked, which `Goto` reads on later visits, but it also
    // switches the effect off; the highlight is therefore set again right after.
    thumbnail->SetState(true, currentIndex == currentSelectedCharacterIndex);
    thumbnail->HighlightSwitch(currentIndex);
    EnablePlayButtonAfterFTUE();
    SetShown(UnlockButton->GetNode(), false);
    SetShown(SelectButton->GetNode(), true);
    UpdateButtonStates();
    SetCharacterData();
}

// Shows the play button only if the fixed map cell below carries a `WeaponShop` and its tile is
// past `LOCKED`; if anything on the way to that answer is missing, the button stays as it is.
void CharacterSwitchDialog::EnablePlayButtonAfterFTUE() {
    auto manager = GameManager::GetInstance();
    auto generator = manager ? manager->Generator() : engine::Ref<RoomGenerator>{};
    // The bounds are tested before `Map` is asked for the cell. A missing manager also ends here,
    // as it leaves the generator null, so `manager` can be used unchecked further down.
    if (!generator || !generator->OnMap(49, 52)) return;
    const LevelTile& cell = generator->Map(49, 52);
    const bool dealer =
        std::any_of(cell.Components.begin(), cell.Components.end(),
                    [](const auto& component) { return component && component.template As<WeaponShop>(); });
    auto tile =
        cell.TileObject ? cell.TileObject.As<BaseTileDescriptor>() : engine::Ref<BaseTileDescriptor>{};
    if (!dealer || !tile || tile->TileState <= HomeBaseTile::TileState::LOCKED) return;
    if (auto button = manager->GetGameComponent<PlayButton>()) button->GetNode()->SetActive(true);
}

// The order counts: the selected character is put back while `viewing` is still set, then the
// camera is released, and the player is fetched only after the swap, so that the turn is applied
// to the character that remains.
void CharacterSwitchDialog::OnClose() {
    UISounds::PlayClick();
    auto& account = Account::MyAccount();
    account.UserInfoData["CharFTUE2"] = "true";
    Account::SaveMyAccount();
    // Browsing without selecting keeps the character that was active.
    if (currentSelectedCharacterIndex < static_cast<int>(shown.size()))
        SwitchModel(shown[static_cast<std::size_t>(currentSelectedCharacterIndex)]->uniqueTag);
    // From here on a swap of the model no longer pulls the camera to the character.
    viewing = false;
    if (auto manager = GameManager::GetInstance()) {
        if (auto camera = manager->CameraController()) camera->DisableUICamera();
        if (auto player = manager->PlayerCharacter())
            engine::Tweens::Rotate(player->GetNode(), backupRotation, kTurnBackLength)->SetUnscaled();
    }
    ShowBaseButtons(true);
    Close(true);
}

void CharacterSwitchDialog::OnEquipment() {
    // The character screen covers the base: the carousel closes first, keeping its choice.
    OnClose();
    EquipmentPanel::Open();
}

void CharacterSwitchDialog::OnSkins() {
    UISounds::PlayClick();
    // The skins are those of the character played: the one shown becomes it first when owned.
    if (currentIndex != currentSelectedCharacterIndex) OnSelect();
    const engine::Ref<CharacterSwitchDialog> self(this);
    // The account travels as a `UserAccount*` inside a `std::any`. The receiver casts to exactly
    // that type, so the pointer type given here and the one asked for there must stay the same.
    DialogManager::ShowDialog(*skinDialog, "", "", false, DialogValue(std::any(&Account::MyAccount())), {},
                              [self](DialogResult result, const DialogValue&, const DialogValue&) {
                                  // Gone to the shop's skins: the carousel closes behind the list.
                                  if (result == DialogResult::Yes && self) self->OnClose();
                              });
}

void CharacterSkinItem::Describe(engine::TypeInfo<CharacterSkinItem>& type) {
    type.Field("portrait", &CharacterSkinItem::portrait).Required();
    type.Field("lockIcon", &CharacterSkinItem::lockIcon).Required();
    type.Field("checkCircle", &CharacterSkinItem::checkCircle).Required();
    type.Field("skinName", &CharacterSkinItem::skinName).Required();
    type.Handler("OnClick", &CharacterSkinItem::OnClick);
}

void CharacterSkinItem::SetSkin(std::shared_ptr<CharacterSkin> shown,
                                engine::Ref<CharacterSkinSelectDialog> dialog) {
    skin = std::move(shown);
    parentDialog = std::move(dialog);
    // Fills the item right away, so an item needs no further call before it is shown;
    // `CharacterSkinSelectDialog::OnSelect` calls the same method again later.
    pullData();
}

void CharacterSkinItem::pullData() {
    if (!skin) return;
    auto& account = Account::MyAccount();
    auto& skins = *account.SkinInventory;
    const std::string& played = account.CharacterInventory->GetSelectedCharacter();
    const bool owned = OwnsSkin(account, played, skin->SkinTag);
    portrait->icon = skin->SkinPortrait;
    // A skin not owned stays readable at half opacity under its lock.
    portrait->color.w = owned ? 1.0f : 0.5f;
    skinName->text = skin->Loc().Name();
    SetShown(lockIcon->GetNode(), !owned);
    // Both the character and the skin must match, so a skin active for another character gets no
    // check mark here, even under an equal tag.
    SetShown(checkCircle, skins.ActiveCharacter == played && skins.ActiveSkin == skin->SkinTag);
}

// An owned skin is put on and the list stays open. For one not owned, the shop opens on its skins
// and the list closes, taking the carousel with it.
void CharacterSkinItem::OnClick() {
    if (!skin) return;
    auto& account = Account::MyAccount();
    auto& skins = *account.SkinInventory;
    const std::string& played = account.CharacterInventory->GetSelectedCharacter();
    if (OwnsSkin(account, played, skin->SkinTag)) {
        // The skins chosen from are those of the character played.
        if (!skins.HasSkin(played, skin->SkinTag)) skins.AddSkin(played, skin->SkinTag, false);
        skins.ActiveCharacter = played;
        skins.SetSkin(skin->SkinTag);
        Account::SaveMyAccount();
        UISounds::PlayClick();
        // The dialog refreshes the whole row, because the check mark also has to leave the item
        // that had it.
        if (parentDialog) parentDialog->OnSelect();
        return;
    }
    // A skin not owned is sold in the shop.
    if (auto shop = TabSwitcher::GetPanel<ShopPanel>()) shop->ForceSwitchToEquipment(shop->titleSkins, 0);
    TabSwitcher::Switch<ShopPanel>(0.3f);
    if (parentDialog) {
        // Set before closing: `Yes` is the answer on which the carousel's callback in `OnSkins`
        // closes the carousel as well.
        parentDialog->Result = DialogResult::Yes;
        parentDialog->Close(true);
    }
}

void CharacterSkinSelectDialog::Describe(engine::TypeInfo<CharacterSkinSelectDialog>& type) {
    using T = CharacterSkinSelectDialog;
    type.Field("skinList", &T::skinList).Required();
    type.Field("skinItem", &T::skinItem).Required();
    type.Field("BuyMoreButton", &T::BuyMoreButton);
    type.Field("itemStep", &T::itemStep).NonZero();
    type.Handler("OnClose", &T::OnClose);
    type.Handler("OnClickUnlockMore", &T::OnClickUnlockMore);
}

void CharacterSkinSelectDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                                        DialogValue customData, DialogValue forwardData,
                                        DialogCallback callback) {
    // The list is the skins of an account's character: it opens for nothing else.
    const auto* value = std::get_if<std::any>(&customData);
    // The pointer form of `any_cast` gives null for another type instead of throwing, so wrong
    // data and a null account both end in the error below.
    UserAccount* const* given = value ? std::any_cast<UserAccount*>(value) : nullptr;
    if (!given || !*given) throw engine::Error(LocMan::Get("SKIN_SELECT_ERROR"));
    // `given` points into `customData`, which is moved away in the next statement, so the account
    // has to be copied out before that.
    CurrentAccount = *given;
    GenericDialog::SetData(title, text, false, std::move(customData), std::move(forwardData),
                           std::move(callback));
    for (const auto& item : items)
        if (item) engine::Destroy(item->GetNode());
    items.clear();
    auto& account = *CurrentAccount;
    const std::string played = account.CharacterInventory->GetSelectedCharacter();
    bool anyNotOwned = false;
    // A character without a skin list gives null here, and the dialog then opens with an empty
    // row.
    if (const auto* list = DataManager::Instance().CharacterSkins().GetFor(played))
        for (const auto& skin : *list) {
            const bool owned = OwnsSkin(account, played, skin->SkinTag);
            // Skins held back until owned are left out before they are counted, so they alone do
            // not bring up the button for more skins.
            if (!owned && !skin->ShowIfNotOwned) continue;
            anyNotOwned = anyNotOwned || !owned;
            auto node = engine::Instantiate(*skinItem, skinList->GetNode());
            auto item = node->GetComponent<CharacterSkinItem>();
            if (!item) throw engine::Error("a skin item's template has no CharacterSkinItem");
            // Items stand at multiples of the step, and after the loop the row is shifted back by
            // half its length: with a step of 100 and three items at 0, 100 and 200 it moves to
            // -100. The `max` there keeps the unsigned count of an empty list from wrapping below
            // zero.
            if (auto rect = node->GetComponent<engine::RectTransform>())
                rect->anchoredPosition = {itemStep * static_cast<float>(items.size()), 0};
            item->SetSkin(skin, engine::Ref<CharacterSkinSelectDialog>(this));
            items.push_back(item);
        }
    // The row stands in the middle of the list.
    skinList->anchoredPosition.x =
        -itemStep * static_cast<float>(std::max<std::size_t>(items.size(), 1) - 1) / 2;
    SetShown(BuyMoreButton, anyNotOwned);
}

void CharacterSkinSelectDialog::OnSelect() {
    for (const auto& item : items)
        if (item) item->pullData();
    // The character in the base puts the skin on, unless the carousel shows another one than the
    // character played: the skins listed are the played one's, which wears it when it stands again.
    const auto& account = Account::MyAccount();
    if (auto manager = GameManager::GetInstance())
        if (auto player = manager->PlayerCharacter();
            player && player->uniqueTag == account.CharacterInventory->GetSelectedCharacter())
            player->ApplySkin(account.SkinInventory->ActiveSkin);
}

void CharacterSkinSelectDialog::OnClose() {
    UISounds::PlayClick();
    // `No` leaves the carousel open, since its callback reacts to `Yes` alone.
    Result = DialogResult::No;
    Close(true);
}

void CharacterSkinSelectDialog::OnClickUnlockMore() {
    UISounds::PlayClick();
    if (auto shop = TabSwitcher::GetPanel<ShopPanel>()) shop->ForceSwitchToEquipment(shop->titleSkins, 0);
    TabSwitcher::Switch<ShopPanel>();
    // As from a skin not owned: the carousel gives way to the shop too.
    Result = DialogResult::Yes;
    Close(true);
}

void CharacterSwitchDialog::OnInfo() {
    CharacterItem* c = Shown();
    if (!c) return;
    UISounds::PlayClick();
    // The `std::any` holds a `CharacterItem*`, the exact type that `CharacterInfoDialog::SetData`
    // casts to. The item is lent, not copied.
    DialogManager::ShowDialog(*infoDialog, "", "", false, std::any(c), {}, {});
}

void CharacterLevelStatItem::Describe(engine::TypeInfo<CharacterLevelStatItem>& type) {
    type.Field("icon", &CharacterLevelStatItem::icon).Required();
    type.Field("background", &CharacterLevelStatItem::background).Required();
    type.Field("nameLabel", &CharacterLevelStatItem::nameLabel).Required();
    type.Field("disabledColor", &CharacterLevelStatItem::disabledColor);
}

// On false the icon and label are left untouched; `SetData` has emptied them beforehand.
bool CharacterLevelStatItem::ShowAbility(const CharacterItem& character) {
    const auto ability = AbilityOf(character);
    if (!ability) return false;
    icon->icon = ability->icon;
    nameLabel->text = ability->name;
    return true;
}

// Returns whether there is anything to show, and the caller hides the place otherwise. Level 0 is
// the start, before any progression entry, and level n reads entry n - 1.
bool CharacterLevelStatItem::SetData(CharacterItem& character, int level, int node, bool reached) {
    // Emptied first because the return value at the end is judged by these two: an id that nothing
    // is found for leaves both empty and so hides the place.
    icon->icon.clear();
    nameLabel->text.clear();
    if (level == 0) {
        // The start: the weapon the character's runs begin with, then its ability.
        if (node != 0) return ShowAbility(character);
        auto weapon = DataManager::Instance().Equipment().Get(character.defaultWeapon);
        if (!weapon) return false;
        icon->icon = weapon->alternateIcon.empty() ? weapon->icon : weapon->alternateIcon;
        nameLabel->text = weapon->Loc().Name();
        return true;
    }
    // Level 3 reads `progression[2]`. A negative level turns into a huge unsigned number and is
    // refused by the size test.
    const auto rank = static_cast<std::size_t>(level - 1);
    if (rank >= character.progression.size()) return false;
    const auto& choices = character.progression[rank].choices;
    // A rank may grant fewer than the row has room for.
    if (node < 0 || static_cast<std::size_t>(node) >= choices.size()) return false;
    const auto& choice = choices[static_cast<std::size_t>(node)];
    using Type = CharacterItem::ProgressType;
    // `data` is an id whose meaning depends on the type: it is looked up among perks, powerups or
    // equipment accordingly.
    switch (choice.type) {
        case Type::STARTING_PERK:
        case Type::PERK:
            if (auto perk = DataManager::Instance().Perks().GetPerk(choice.data)) {
                icon->icon = perk->icon;
                nameLabel->text = perk->Loc().Name();
            }
            break;
        case Type::STARTING_POWERUP:
            if (auto powerup = PowerupIndex::Instance().GetPowerup(choice.data)) {
                icon->icon = powerup->icon;
                nameLabel->text = powerup->Loc().Name();
            }
            break;
        case Type::STARTING_SECOND_WEAPON:
            if (auto weapon = DataManager::Instance().Equipment().Get(choice.data)) {
                icon->icon = weapon->alternateIcon.empty() ? weapon->icon : weapon->alternateIcon;
                nameLabel->text = weapon->Loc().Name();
            }
            break;
        case Type::NONE:
            break;
    }
    // Nothing sets these colors back, so this suits a row made fresh for one character, as
    // `CharacterInfoDialog` makes them. Level 0 has returned earlier, so the starting weapon and
    // ability keep their colors even for a character not owned.
    if (!reached) {
        // The plate greys; the icon on it fades, so that it still shows on the grey.
        background->color = disabledColor;
        icon->color = {1, 1, 1, 0.45f};
    }
    // A grant of nothing, or of what the game does not know, shows nothing.
    return !icon->icon.empty() || !nameLabel->text.empty();
}

void CharacterLevelInfoItem::Describe(engine::TypeInfo<CharacterLevelInfoItem>& type) {
    type.Field("background", &CharacterLevelInfoItem::background).Required();
    type.Field("levelLabel", &CharacterLevelInfoItem::levelLabel).Required();
    type.Field("disabledColor", &CharacterLevelInfoItem::disabledColor);
    type.Field("disabledLevelColor", &CharacterLevelInfoItem::disabledLevelColor);
    type.Field("defaultObj", &CharacterLevelInfoItem::defaultObj);
    type.Field("oneStatObj", &CharacterLevelInfoItem::oneStatObj);
    type.Field("choiceStatsObj", &CharacterLevelInfoItem::choiceStatsObj);
}

// Shows one rank of the character, using one of three groups: the start, a single grant or a
// choice.
void CharacterLevelInfoItem::SetUI(CharacterItem& character, int level) {
    const auto owned = Account::MyAccount().CharacterInventory->GetCharacter(character.uniqueTag);
    // The absent value is tested apart from the number, because rank 0 is a real rank: a character
    // not owned has not reached even level 0. One owned at rank 2 has reached levels 0 to 2, and
    // level 3, labelled 4, is greyed.
    const bool reached = owned && *owned >= level;
    levelLabel->text = LocMan::Format("WARP_RANK_ANNOUNCE", level + 1);
    if (!reached) {
        background->color = disabledColor;
        levelLabel->color = disabledLevelColor;
    }
    for (const auto& group : {defaultObj, oneStatObj, choiceStatsObj})
        SetShown(group, false);
    engine::Ref<engine::Node> shownGroup = defaultObj;
    if (level > 0) {
        const auto rank = static_cast<std::size_t>(level - 1);
        const std::size_t choices =
            rank < character.progression.size() ? character.progression[rank].choices.size() : 0;
        // Two or more grants take the choice group; one or none takes the single group, whose
        // place stays hidden if there is nothing to fill it.
        shownGroup = choices > 1 ? choiceStatsObj : oneStatObj;
    }
    if (!shownGroup) return;
    // A single grant fills only the first place of its row.
    const std::size_t places = shownGroup == oneStatObj ? 1 : shownGroup->ChildCount();
    // Counts only children that are stat items, so a decoration between them takes no place: with
    // stat, divider, stat the second stat is given node 1.
    int node = 0;
    for (std::size_t i = 0; i < shownGroup->ChildCount(); ++i) {
        auto stat = shownGroup->Child(i)->GetComponent<CharacterLevelStatItem>();
        if (!stat) continue;
        const bool filled =
            static_cast<std::size_t>(node) < places && stat->SetData(character, level, node, reached);
        SetShown(stat->GetNode(), filled);
        ++node;
    }
    SetShown(shownGroup, true);
}

void CharacterLevelProgression::Describe(engine::TypeInfo<CharacterLevelProgression>& type) {
    using T = CharacterLevelProgression;
    type.Field("progressionRect", &T::progressionRect).Required();
    type.Field("progressionBackground", &T::progressionBackground).Required();
    type.Field("lockObj", &T::lockObj).Required();
    type.Field("requirementTxt", &T::requirementTxt).Required();
    type.Field("secondChoiceUI", &T::secondChoiceUI).Required();
    type.Field("firstChoiceBackground", &T::firstChoiceBackground).Required();
    type.Field("firstChoiceIcon", &T::firstChoiceIcon).Required();
    type.Field("secondChoiceIcon", &T::secondChoiceIcon).Required();
    type.Field("disableColor", &T::disableColor);
    type.Field("sizeDiff", &T::sizeDiff);
    type.Handler("OnClick", &T::OnClick);
}

// Finds the icon of one choice of this row's rank and hides the image if there is none. An index
// or rank out of range, an unknown id and a `NONE` grant all end as an empty icon.
bool CharacterLevelProgression::SetChoiceImage(engine::UiImage& image, int index) {
    image.icon.clear();
    const CharacterItem::CharacterProgressionNode* choice = nullptr;
    if (character && level >= 0 && static_cast<std::size_t>(level) < character->progression.size()) {
        const auto& choices = character->progression[static_cast<std::size_t>(level)].choices;
        if (index >= 0 && static_cast<std::size_t>(index) < choices.size())
            choice = &choices[static_cast<std::size_t>(index)];
    }
    if (choice) {
        using Type = CharacterItem::ProgressType;
        switch (choice->type) {
            case Type::STARTING_PERK:
            case Type::PERK:
                if (auto perk = DataManager::Instance().Perks().GetPerk(choice->data))
                    image.icon = perk->icon;
                break;
            case Type::STARTING_SECOND_WEAPON:
                if (auto weapon = DataManager::Instance().Equipment().Get(choice->data))
                    image.icon = weapon->icon;
                break;
            case Type::STARTING_POWERUP:
                if (auto powerup = PowerupIndex::Instance().GetPowerup(choice->data))
                    image.icon = powerup->icon;
                break;
            case Type::NONE:
                break;
        }
    }
    // A rank with fewer choices than the row has icons hides those left over.
    SetShown(image.GetNode(), !image.icon.empty());
    return !image.icon.empty();
}

// Rows are reused from character to character. An open row is closed first through `OnClick`,
// which gives the rectangle its size back; that has to happen before `locked` may be set, since a
// locked row ignores the click.
void CharacterLevelProgression::SetUI(CharacterItem& shown, int rank) {
    // The row is shown again for the next character: what the last one left is undone first.
    if (open) OnClick();
    // The colors are reset only if the last use greyed them, so an unlocked row's colors are not
    // touched.
    if (locked) {
        progressionBackground->color = glm::vec4(1);
        firstChoiceBackground->color = glm::vec4(1);
        firstChoiceIcon->color = glm::vec4(1);
        locked = false;
    }
    SetShown(lockObj, false);
    requirementTxt->text.clear();
    character = &shown;
    // Here the rank indexes the progression directly, and `SetChoiceImage` reads both fields, so
    // they are set before the two calls below.
    level = rank;
    SetChoiceImage(*firstChoiceIcon, 0);
    SetChoiceImage(*secondChoiceIcon, 1);
    const auto owned = Account::MyAccount().CharacterInventory->GetCharacter(shown.uniqueTag);
    // A character not owned is treated as being at rank 0. For one at rank 2 the row of rank 2
    // returns here, while that of rank 3 is greyed and its requirement names 4, as the text counts
    // from 1.
    if (owned.value_or(0) >= level) return;
    progressionBackground->color = disableColor;
    firstChoiceBackground->color = disableColor;
    firstChoiceIcon->color = disableColor;
    requirementTxt->text = LocMan::Format("PROGRESSION_CHOICE_LEVEL_REQUIREMENT", level + 1);
    SetShown(lockObj, true);
    locked = true;
}

// Opens or closes the row. The size change is relative, so opening and closing must strictly
// alternate; `open` sees to that, and two openings in a row would apply `sizeDiff` twice.
void CharacterLevelProgression::OnClick() {
    if (locked) return;
    if (!open) {
        // Nothing to open on a rank without a second choice.
        if (!secondChoiceIcon->GetNode()->ActiveSelf()) return;
        progressionRect->sizeDelta -= sizeDiff;
        secondChoiceUI->Show();
        open = true;
    } else {
        progressionRect->sizeDelta += sizeDiff;
        secondChoiceUI->Hide();
        open = false;
    }
}

void CharacterInfoDialog::Describe(engine::TypeInfo<CharacterInfoDialog>& type) {
    type.Field("levelInfoTemp", &CharacterInfoDialog::levelInfoTemp).Required();
    type.Field("contentRect", &CharacterInfoDialog::contentRect).Required();
    type.Handler("OnClose", &CharacterInfoDialog::OnClose);
}

// Builds the rows before the base class takes over, since the character is read from `customData`,
// which is then moved. Data of another type or a null character gives a dialog without rows.
void CharacterInfoDialog::SetData(const std::string& title, const std::string& text, bool dismissable,
                                  DialogValue customData, DialogValue forwardData, DialogCallback callback) {
    const auto* any = std::get_if<std::any>(&customData);
    auto* const* character = any ? std::any_cast<CharacterItem*>(any) : nullptr;
    if (character && *character) {
        CharacterItem& c = **character;
        // The upper bound is included because level 0 is the start: a progression of 5 entries
        // makes 6 rows, the last one reading entry 4.
        for (int level = 0; level <= static_cast<int>(c.progression.size()); ++level) {
            auto node = engine::Instantiate(*levelInfoTemp, contentRect->GetNode());
            if (auto row = node->GetComponent<CharacterLevelInfoItem>()) row->SetUI(c, level);
            // Activated after `SetUI`, so the row is already filled when it comes up.
            node->SetActive(true);
        }
    }
    GenericDialog::SetData(title, text, false, std::move(customData), std::move(forwardData),
                           std::move(callback));
}

}  // namespace game
