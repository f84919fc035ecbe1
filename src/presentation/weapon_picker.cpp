/*
 * Runs the weapon choice and the HUD's weapon buttons over the same run and account state. An
 * offer is drawn against the weapons the run carries, put on two cards, and a tap equips the
 * chosen item through the account's inventory and updates the button strip. The strip holds one
 * button per weapon tag and follows the player's shots and reloads. Ammunition comes from the
 * run's session weapons, while ownership, level and the equipped item come from the inventory. The
 * buttons' size tweens share one id, and while one of them runs, selection changes and switches
 * are turned away.
 */
#include "presentation/weapon_picker.h"

#include "account/account.h"
#include "account/inventories/equipment_inventory.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/equipment_traits.h"
#include "core/data/general_rarity.h"
#include "core/localization/loc_man.h"
#include "engine/audio/haptics.h"
#include "engine/base/number_format.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/text.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/tween.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "flow/session/play_session.h"
#include "player/player_controller.h"
#include "player/weapons/weapon_controller.h"

#include <fmt/format.h>

#include <algorithm>
#include <map>

namespace game {

namespace {

// Id shared by the size tweens of all buttons. It doubles as a lock: `UpdateSelection` and
// `SwitchWeapons` do nothing while a tween with this id runs.
constexpr const char* kWeaponSwitch = "WeaponSwitch";

// Null until the account is initialized, so callers must test the result. The pointer is borrowed
// from the account and must not be deleted.
EquipmentInventory* Inventory() {
    if (!Account::IsAccountInitialized()) return nullptr;
    return Account::MyAccount().EquipmentInventory.get();
}

std::shared_ptr<EquipmentItem> ItemFor(const std::string& tag) {
    return DataManager::Instance().Equipment().Get(tag);
}

engine::Object* PlayerObject() {
    auto gmgr = GameRegistry::GetInstance();
    return gmgr ? gmgr->PlayerCharacter().Get() : nullptr;
}

// Accepts an empty node and gives back an empty reference, so callers need a single test for both
// a missing node and a missing text component.
engine::Ref<engine::UiText> TextAt(const engine::Ref<engine::Node>& node) {
    return node ? node->GetComponent<engine::UiText>() : engine::Ref<engine::UiText>();
}

// The magazine count is in green, followed by the total as the run stores it: 12 in the magazine
// and a total of 90 reads "12/90". Nothing is subtracted here, unlike the text `FillCard` builds
// from a weapon's stats.
std::string AmmoText(const SessionWeapon& weapon) {
    return fmt::format("<color=#55FF86>{0}</color>/{1}", weapon.MagAmmoCount, weapon.TotalAmmoCount);
}

/// What each weapon's shots feel like in the hand.
std::optional<engine::HapticPreset> HapticFor(const std::string& tag) {
    // Built once, on the first call, and kept for later ones. A tag missing from the table yields
    // no preset, and `UpdateAmmo` then plays nothing for that weapon.
    static const std::map<std::string, engine::HapticPreset> presets = [] {
        std::map<std::string, engine::HapticPreset> table;
        auto put = [&](engine::HapticPreset preset, std::initializer_list<const char*> tags) {
            for (const char* tag : tags)
                table[tag] = preset;
        };
        put(engine::HapticPreset::Selection, {"uzi", "vector", "mp7"});
        put(engine::HapticPreset::Failure, {"flamethrower"});
        put(engine::HapticPreset::LightImpact,
            {"flintlock", "pistol", "old-machineGun", "machineGun", "glock", "magnum"});
        put(engine::HapticPreset::MediumImpact, {"tesla", "rayGun"});
        put(engine::HapticPreset::HeavyImpact,
            {"buzzsaw-launcher", "shotgun", "shotgun-seawed", "shotgun-bane", "shotgun-super", "crossbow",
             "shotgun-hatfield"});
        put(engine::HapticPreset::RigidImpact, {"bow-mongol", "bow", "grenade-launcher"});
        return table;
    }();
    auto found = presets.find(tag);
    if (found == presets.end()) return std::nullopt;
    return found->second;
}

}  // namespace

// The picker.

void WeaponPicker::Describe(engine::TypeInfo<WeaponPicker>& type) {
    type.Field("CurrentWeapon", &WeaponPicker::CurrentWeapon);
    type.Field("NewWeapon", &WeaponPicker::NewWeapon);
    type.Field("RangeIcon", &WeaponPicker::RangeIcon);
    type.Field("infoRowTemplate", &WeaponPicker::infoRowTemplate);
    type.Field("FX", &WeaponPicker::FX);
    type.Handler("OnCurrentClick", &WeaponPicker::OnCurrentClick);
    type.Handler("OnNewClick", &WeaponPicker::OnNewClick);
}

// Picks the two weapons and leaves the cards to `ShowUI`. Without a run or an inventory it still
// calls `ShowUI`, with nulls, because that marks the offer as picked and whoever waits on
// `IsPicked` can go on.
void WeaponPicker::WeaponOffer(const std::vector<std::pair<int, int>>& drops) {
    PlaySession* session = CurrentRun::Get();
    EquipmentInventory* inventory = Inventory();
    if (!session || !inventory) {
        ShowUI(nullptr, nullptr, std::nullopt);
        return;
    }
    // The draw takes raw pointers, so `keep` holds shared ownership of the same items until this
    // method ends. Dropping `keep` could leave `excluded` pointing at items that no longer exist.
    std::vector<const EquipmentItem*> excluded;
    std::vector<std::shared_ptr<EquipmentItem>> keep;
    for (const SessionWeapon& carried : session->SessionWeapons())
        if (auto item = DataManager::Instance().Equipment().GetWeaponForTag(carried.WeaponTag)) {
            keep.push_back(item);
            excluded.push_back(item.get());
        }
    const auto offers = session->GetWeaponSwitchOffers(1, excluded, &drops, true);
    const EquipmentItem* offered = offers.empty() ? nullptr : offers.front();

    const auto equipped = inventory->GetEquippedItem(EquipmentSlotType::MainWeapon);
    std::shared_ptr<EquipmentItem> compared = equipped ? equipped->definition : nullptr;
    const std::string defaultTag = session->DefaultWeaponTag();
    // The default weapon's card would be hidden, so the offer is compared with the first other
    // weapon carried. With the pistol as default and in hand and a bow also carried, the bow
    // becomes the current card if the account owns it. The search stops at that first other weapon
    // even when it is not owned, and the equipped one then stays.
    if (session->SessionWeapons().size() > 1 && compared && compared->uniqueTag == defaultTag)
        for (const SessionWeapon& carried : session->SessionWeapons())
            if (carried.WeaponTag != defaultTag) {
                if (auto item = DataManager::Instance().Equipment().GetWeaponForTag(carried.WeaponTag))
                    if (inventory->IsOwned(item->uniqueTag)) compared = item;
                break;
            }
    ShowUI(compared.get(), offered, std::nullopt);
}

// Resets the previous offer, decides which cards show, fills them and opens the overlay. `picked`
// turns false only once there is something to choose, and `OnViewClick` turns it true again.
void WeaponPicker::ShowUI(const EquipmentItem* current, const EquipmentItem* weaponChoice,
                          std::optional<SessionWeapon> sessionWeaponChoice) {
    PickedItem = nullptr;
    currentWeapon = current;
    weaponData.clear();
    newSessionWeapon = std::move(sessionWeaponChoice);
    EquipmentInventory* inventory = Inventory();
    // With no weapon to offer there is nothing to put on a card: the caller goes on at once.
    if (!weaponChoice || !inventory) {
        picked = true;
        return;
    }
    picked = false;
    const bool brandNew = Account::MyAccount().BrandNew;
    PlaySession* session = CurrentRun::Get();
    const std::string defaultTag = session ? session->DefaultWeaponTag() : std::string();
    const EquipmentItem* cards[2] = {current, weaponChoice};
    const engine::Ref<engine::RectTransform> places[2] = {CurrentWeapon, NewWeapon};
    // The default weapon's card is hidden, and a brand-new account sees only the offer; but when
    // that leaves no card at all (the default weapon offered to a newcomer who carries another),
    // the offer shows, or the game would wait for good for a tap on nothing.
    bool shown[2];
    // With "pistol" as default, "bow" in hand and "uzi" offered, both cards show. On a brand-new
    // account the bow's card is hidden and the uzi stands alone.
    for (int i = 0; i < 2; ++i)
        shown[i] = cards[i] && cards[i]->uniqueTag != defaultTag && (!brandNew || i == 1);
    if (!shown[0] && !shown[1]) shown[1] = true;
    for (int i = 0; i < 2; ++i) {
        const EquipmentItem* item = cards[i];
        if (!item) {
            // The empty entry keeps `weaponData` in step with the cards. Without it the offer
            // would move to index 0 and a tap on card 1 would find nothing.
            weaponData.emplace_back(nullptr, 0);
            if (places[i]) places[i]->GetNode()->SetActive(false);
            continue;
        }
        // An offered weapon is owned from the moment it is shown, whichever card is kept.
        if (!inventory->IsOwned(item->uniqueTag)) inventory->AddEquipment(*item, false, 0);
        // Looked up after the item was added, so that a weapon new to the account already has its
        // entry. If there is still none, the card falls back to level 0 and the catalogue's item.
        auto owned = inventory->operator[](item->uniqueTag);
        const int level = owned ? owned->level : 0;
        weaponData.emplace_back(owned ? owned->definition : ItemFor(item->uniqueTag), level);
        if (places[i]) FillCard(places[i], *item, level, shown[i]);
    }
    if (NewWeapon) {
        // The x position is stored the first time only. After a lone offer the card stands at 0,
        // and reading it again would lose the place beside the current card.
        if (!offeredX) offeredX = NewWeapon->anchoredPosition.x;
        // Depends on the loop above having already switched the current card on or off.
        const bool alone = !CurrentWeapon || !CurrentWeapon->GetNode()->ActiveSelf();
        NewWeapon->anchoredPosition.x = alone ? 0.0f : *offeredX;
    }
    // Comes after the card was moved, since the glow copies its final position, and it is lit only
    // if the card is really visible in the hierarchy.
    if (FX && NewWeapon) {
        // A glow on the interface sits beside the card, under the same parent.
        if (auto glow = FX->GetComponent<engine::RectTransform>())
            glow->anchoredPosition = NewWeapon->anchoredPosition;
        else
            FX->SetWorldPosition(NewWeapon->GetNode()->WorldPosition());
        FX->SetActive(NewWeapon->GetNode()->ActiveInHierarchy());
    }
    if (IUIElement* ui = UI()) ui->Show(false);
}

// Fills a card even when it is to stay hidden; `active` is applied at the very end. The children
// are found by index, so reordering them in the layout means changing the indices here.
void WeaponPicker::FillCard(const engine::Ref<engine::RectTransform>& card, const EquipmentItem& shown,
                            int level, bool active) {
    auto node = card->GetNode();
    auto& item = const_cast<EquipmentItem&>(shown);
    if (auto image = node->GetComponent<engine::UiImage>())
        image->color = GeneralRarityUtil::GetColor(item.rarity);
    if (auto name = TextAt(node->Child(0))) name->text = item.UIName();
    if (auto picture = node->Child(1)->GetComponent<engine::UiImage>())
        picture->icon = item.alternateIcon.empty() ? item.icon : item.alternateIcon;
    // Levels are stored from zero and shown from one: stored level 0 reads as 1.
    if (auto label = TextAt(node->Child(2)))
        label->text = LocMan::Get("GEN_LEVEL") + " " + std::to_string(level + 1);
    // The first source that knows the weapon wins: the run's own copy, then the session weapon
    // that came with the offer, then the stats for this level. From stats the magazine is taken
    // out of the maximum, so a magazine of 30 and a maximum of 120 read "30/90". A maximum of -1
    // means no limit.
    if (auto ammo = TextAt(node->Child(3)->Child(0))) {
        PlaySession* session = CurrentRun::Get();
        if (const SessionWeapon* carried = session ? session->GetSessionWeapon(item.uniqueTag) : nullptr)
            ammo->text = AmmoText(*carried);
        else if (newSessionWeapon && newSessionWeapon->WeaponTag == item.uniqueTag)
            ammo->text = AmmoText(*newSessionWeapon);
        else if (auto stats = WeaponStatsFor(item.uniqueTag, level))
            ammo->text = stats->maxAmmoAmount == -1 ? std::string("infinite")
                                                    : fmt::format("{0}/{1}", stats->magazineSize,
                                                                  stats->maxAmmoAmount - stats->magazineSize);
        else
            ammo->text = "";
        // An empty pill says nothing: it shows only with a count in it.
        node->Child(3)->SetActive(!ammo->text.empty());
    }
    auto rows = node->Child(node->ChildCount() - 2);
    // Rows of the previous offer go first, or they would pile up. Going from last to first keeps
    // the remaining indices valid, and testing before decrementing lets the unsigned counter stop
    // at zero without wrapping.
    for (std::size_t i = rows->ChildCount(); i-- > 0;)
        engine::Destroy(rows->Child(i));
    auto addRow = [&](const std::string& icon, const std::string& value) {
        if (!infoRowTemplate) return;
        auto row = engine::CopyNode(*infoRowTemplate, rows);
        row->SetActive(true);
        if (auto image = row->Child(0)->GetComponent<engine::UiImage>()) image->icon = icon;
        if (auto text = TextAt(row->Child(1))) text->text = value;
    };
    if (auto weapon = WeaponTemplateFor(item.uniqueTag))
        addRow(RangeIcon, engine::FormatFloat(weapon->range));
    // The reserve shows on the ammunition pill already; a weapon without a magazine (the tesla
    // gun's endless current) has no magazine size to show.
    const auto stats = WeaponStatsFor(item.uniqueTag, level);
    // Without stats the weapon is taken to have a magazine, so its magazine trait still gets a
    // row.
    const bool magazine = !stats || stats->magazineSize > 0;
    // Null traits are skipped. A trait without a label for the current level shows its main label
    // instead.
    for (const auto& trait : item.GatherTraits(level))
        if (trait && !std::dynamic_pointer_cast<WeaponMaxAmmoTrait>(trait) &&
            (magazine || !std::dynamic_pointer_cast<WeaponMagazineTrait>(trait)))
            addRow(trait->MainIcon(), trait->CurrentLevelLabel().value_or(trait->MainLabel()));
    rows->SetActive(rows->ChildCount() > 0);
    node->SetActive(active);
}

// Ignores taps after a choice was made, which keeps a double tap from equipping twice. The sign of
// `index` is tested before the cast, since a negative value would become a huge unsigned one.
void WeaponPicker::OnViewClick(int index) {
    if (picked || index < 0 || static_cast<std::size_t>(index) >= weaponData.size()) return;
    engine::Haptics::Play(engine::HapticPreset::Selection);
    const auto& [chosen, level] = weaponData[static_cast<std::size_t>(index)];
    // A card without a weapon leaves `picked` false, so the offer stays open for another tap.
    if (!chosen) return;
    PlaySession* session = CurrentRun::Get();
    EquipmentInventory* inventory = Inventory();
    // Keeping the current weapon skips all of this and just closes the offer. With no current
    // weapon, whatever was chosen gets equipped.
    if (session && inventory && (!currentWeapon || chosen->uniqueTag != currentWeapon->uniqueTag)) {
        // The offered ammunition is recorded in the run before the weapon is equipped. `carried`
        // is then read between the two steps, so it tells what the run held before `EquipItem` had
        // any effect.
        if (newSessionWeapon) session->UpdatePickedWeapon(*newSessionWeapon);
        const bool carried = session->HasSessionWeapon(chosen->uniqueTag);
        inventory->EquipItem(*chosen, true, true, PlayerObject(), true);
        if (carried)
            if (auto switcher =
                    GMgr ? GMgr->GetGameComponent<WeaponSwitcher>() : engine::Ref<WeaponSwitcher>()) {
                // Without a weapon of its own the offer is one the run carries already: its button
                // shows the run's own ammunition.
                const SessionWeapon* own =
                    newSessionWeapon ? &*newSessionWeapon : session->GetSessionWeapon(chosen->uniqueTag);
                // `AddWeapon` ignores a tag that already has a button, so this is harmless for a
                // weapon already on the strip. A new button starts a size tween, and
                // `UpdateSelection` would return at once if that were still running.
                if (own) switcher->AddWeapon(*own);
                // A button added a moment ago is still settling to its size: the weapon in hand is
                // framed all the same, or the strip would count the rounds of the one put away.
                engine::Tweens::Kill(kWeaponSwitch, true);
                switcher->UpdateSelection(chosen->uniqueTag);
            }
    }
    // Points into an item that `weaponData` keeps alive. The next `ShowUI` clears both, so the
    // pointer must not be held beyond that.
    PickedItem = chosen.get();
    picked = true;
    if (IUIElement* ui = UI()) ui->Hide(false);
}

ENGINE_REGISTER(WeaponPicker, GameComponent);

// A switcher button.

void SwitcherWeaponController::Describe(engine::TypeInfo<SwitcherWeaponController>& type) {
    type.Field("weaponIcon", &SwitcherWeaponController::weaponIcon);
    type.Field("magAmmoLabel", &SwitcherWeaponController::magAmmoLabel);
    type.Field("totalAmmoLabel", &SwitcherWeaponController::totalAmmoLabel);
    type.Field("equippedObj", &SwitcherWeaponController::equippedObj);
    type.Field("rt", &SwitcherWeaponController::rt);
    type.Field("defaultSize", &SwitcherWeaponController::defaultSize);
    type.Field("equippedSize", &SwitcherWeaponController::equippedSize);
    type.Field("defaultPixelsPerUnit", &SwitcherWeaponController::defaultPixelsPerUnit);
    type.Field("equippedPixelsPerUnit", &SwitcherWeaponController::equippedPixelsPerUnit);
    type.Handler("OnClick", &SwitcherWeaponController::OnClick);
}

// Binds a button to its weapon. `WeaponTag` comes from the run's weapon and the picture from the
// equipment item; where either is null, the parts that depend on it keep their earlier values.
void SwitcherWeaponController::SetData(const SessionWeapon* sessionWeapon,
                                       std::shared_ptr<EquipmentItem> eqWeapon, bool isEquipped) {
    // Must precede `SelectionChange`, which starts changing `sizeDelta`. A size of zero counts as
    // unset, and the layout's own size is then taken as the small one.
    if (defaultSize == glm::vec2(0) && rt) defaultSize = rt->sizeDelta;
    EqWeapon = std::move(eqWeapon);
    SelectionChange(isEquipped);
    if (sessionWeapon) WeaponTag = sessionWeapon->WeaponTag;
    if (weaponIcon && EqWeapon) weaponIcon->icon = EqWeapon->icon;
    UpdateAmmo(sessionWeapon);
}

// Besides the labels this drives the weapon's haptics: each call stops what is playing and starts
// the weapon's preset, if it has one. As shots and reloads end up here, it is also what makes them
// felt. With null, labels and haptics are left alone.
void SwitcherWeaponController::UpdateAmmo(const SessionWeapon* sessionWeapon) {
    if (!sessionWeapon) return;
    // A weapon without a magazine (the tesla gun's endless current) has no rounds to count.
    if (magAmmoLabel)
        magAmmoLabel->text =
            sessionWeapon->MagazineSize > 0
                ? fmt::format("{0}/{1}", sessionWeapon->MagAmmoCount, sessionWeapon->MagazineSize)
                : std::string();
    // A negative total stands for an endless reserve.
    if (totalAmmoLabel)
        totalAmmoLabel->text =
            sessionWeapon->TotalAmmoCount < 0 ? "∞" : std::to_string(sessionWeapon->TotalAmmoCount);
    engine::Haptics::Stop();
    if (auto preset = HapticFor(sessionWeapon->WeaponTag)) engine::Haptics::Play(*preset);
}

// Changes the look of this one button and equips nothing. Callers must shrink the old button and
// update `currentWeapon` themselves.
void SwitcherWeaponController::SelectionChange(bool equipped) {
    if (rt) {
        auto rect = rt;
        const glm::vec2 goal = equipped ? equippedSize : defaultSize;
        // Unscaled time lets the button resize while game time is stopped. The callbacks hold
        // their own reference and test it at each step, because the button may be destroyed within
        // the quarter second.
        engine::Tweens::To<glm::vec2>([rect] { return rect ? rect->sizeDelta : glm::vec2(0); },
                                      [rect](const glm::vec2& size) {
                                          if (rect) rect->sizeDelta = size;
                                      },
                                      goal, 0.25f)
            ->SetEase(engine::Ease::InOutBack)
            ->SetUnscaled()
            ->SetId(kWeaponSwitch)
            ->SetTarget(engine::Ref<engine::Object>(rt));
    }
    if (equippedObj) equippedObj->SetActive(equipped);
    // The guard also protects the division. With the default values the selected button gets 5.15
    // / 6.84, about 0.75, and the others get exactly 1.
    if (defaultPixelsPerUnit > 0) {
        const float multiplier =
            (equipped ? equippedPixelsPerUnit : defaultPixelsPerUnit) / defaultPixelsPerUnit;
        const engine::Ref<engine::Node> framed[] = {rt ? rt->GetNode() : engine::Ref<engine::Node>(),
                                                    equippedObj};
        for (const auto& node : framed)
            if (node)
                if (auto image = node->GetComponent<engine::UiImage>())
                    image->pixelsPerUnitMultiplier = multiplier;
    }
}

// Hands the tap to the switcher rather than acting on it, so that the block and the running-tween
// test apply to it.
void SwitcherWeaponController::OnClick() {
    auto gmgr = GameRegistry::GetInstance();
    if (!gmgr) return;
    if (auto switcher = gmgr->GetGameComponent<WeaponSwitcher>())
        switcher->OnViewClick(engine::Ref<SwitcherWeaponController>(this));
}

ENGINE_REGISTER(SwitcherWeaponController, engine::Component);

// The switcher.

void WeaponSwitcher::Describe(engine::TypeInfo<WeaponSwitcher>& type) {
    type.Field("buttonTemplate", &WeaponSwitcher::buttonTemplate);
    type.Field("Container", &WeaponSwitcher::Container);
}

// An empty string means no inventory, nothing equipped or an equipped entry without a definition.
std::string WeaponSwitcher::EquippedTag() {
    EquipmentInventory* inventory = Inventory();
    auto equipped = inventory ? inventory->GetEquippedItem(EquipmentSlotType::MainWeapon) : nullptr;
    return equipped && equipped->definition ? equipped->definition->uniqueTag : std::string();
}

// In stage 0 of the intro the strip is not built. `built` then stays false, and `AddWeapon` does
// nothing.
void WeaponSwitcher::InternalAwake() {
    ResetListeners();
    PlaySession* session = CurrentRun::Get();
    if (session && !(session->IntroMode() && session->Stage == 0)) Show();
}

// Can be called again, for instance once another player object is in place: the old subscriptions
// are dropped first, so a shot never refreshes the strip twice. Without a player it ends with no
// subscriptions.
void WeaponSwitcher::ResetListeners() {
    playerSubscriptions.Clear();
    auto player = GMgr ? GMgr->PlayerCharacter<PlayerController>() : engine::Ref<PlayerController>();
    if (!player) return;
    // The callback tests this reference before using it, in case the player raises an event after
    // the strip is gone.
    engine::Ref<WeaponSwitcher> self(this);
    auto refresh = [self] {
        if (self) self->UpdateWeaponStat();
    };
    playerSubscriptions += player->OnShoot.Subscribe(refresh);
    playerSubscriptions += player->OnReloadEvent.Subscribe(refresh);
}

void WeaponSwitcher::Show() {
    // Has to be set before the loop below, because `AddWeapon` refuses to work on a strip that is
    // not built.
    built = true;
    for (const auto& view : weaponViews)
        if (view) engine::Destroy(view->GetNode());
    // The list is emptied along with the buttons, as `AddWeapon` skips any tag that `ViewFor`
    // still finds.
    weaponViews.clear();
    if (PlaySession* session = CurrentRun::Get())
        for (const SessionWeapon& weapon : session->SessionWeapons())
            AddWeapon(weapon);
}

engine::Ref<SwitcherWeaponController> WeaponSwitcher::ViewFor(const std::string& tag) const {
    for (const auto& view : weaponViews)
        if (view && view->WeaponTag == tag) return view;
    return {};
}

// Keeps one button per tag: a second call for the same weapon changes nothing, not even its
// ammunition. The copy is filled before it is activated, so it doesn't appear with the template's
// contents.
void WeaponSwitcher::AddWeapon(const SessionWeapon& sessionWeapon) {
    if (!built || ViewFor(sessionWeapon.WeaponTag) || !buttonTemplate) return;
    auto node = engine::CopyNode(buttonTemplate->Owner(), Container ? Container->GetNode() : GetNode());
    auto view = node->GetComponent<SwitcherWeaponController>();
    const bool equipped = EquippedTag() == sessionWeapon.WeaponTag;
    view->SetData(&sessionWeapon,
                  DataManager::Instance().Equipment().GetWeaponForTag(sessionWeapon.WeaponTag), equipped);
    node->SetActive(true);
    // `SetData` has already started this button's growth, so what remains is to shrink the
    // previous one and take over `currentWeapon`.
    if (equipped) {
        if (currentWeapon) currentWeapon->SelectionChange(false);
        currentWeapon = view;
    }
    weaponViews.push_back(view);
}

// `view` is a separate reference, so it still leads to the button after its entry is erased. The
// equipped weapon's button is then framed directly through `SelectionChange`, which works even
// while a size tween runs.
void WeaponSwitcher::RemoveWeapon(const std::string& weaponTag) {
    if (auto view = ViewFor(weaponTag)) {
        std::erase(weaponViews, view);
        engine::Destroy(view->GetNode());
    }
    const std::string equipped = EquippedTag();
    for (const auto& view : weaponViews)
        if (view && view->WeaponTag == equipped) {
            view->SelectionChange(true);
            currentWeapon = view;
        }
}

// Moves the frame without equipping anything. A request made during a size tween is dropped, not
// queued, so a caller that needs it to take effect must end the tween first, as `OnViewClick` of
// the picker does.
void WeaponSwitcher::UpdateSelection(const std::string& selectedTag) {
    if (engine::Tweens::IsTweening(kWeaponSwitch)) return;
    const std::string tag = selectedTag.empty() ? EquippedTag() : selectedTag;
    if (currentWeapon) currentWeapon->SelectionChange(false);
    if (auto view = ViewFor(tag)) {
        view->SelectionChange(true);
        currentWeapon = view;
    }
}

// `ignoreBlock` lifts only `ForceBlockSwitching`. An empty view, a running tween and the weapon
// already in hand still end the call.
void WeaponSwitcher::SwitchWeapons(const engine::Ref<SwitcherWeaponController>& view, bool ignoreBlock) {
    if (!view || (ForceBlockSwitching && !ignoreBlock) || engine::Tweens::IsTweening(kWeaponSwitch) ||
        view->WeaponTag == EquippedTag())
        return;
    engine::Haptics::Play(engine::HapticPreset::Selection);
    if (currentWeapon) currentWeapon->SelectionChange(false);
    view->SelectionChange(true);
    currentWeapon = view;
    // The weapon put away keeps its magazine and reserve in the run.
    if (PlaySession* session = CurrentRun::Get())
        if (auto player = GMgr ? GMgr->PlayerCharacter<PlayerController>() : engine::Ref<PlayerController>())
            if (auto held = player->Weapon()) session->UpdatePickedWeapon(SessionWeapon::Of(*held));
    if (EquipmentInventory* inventory = Inventory(); inventory && view->EqWeapon)
        inventory->EquipItem(*view->EqWeapon, true, true, PlayerObject(), true);
}

void WeaponSwitcher::ChangeToDefault() {
    PlaySession* session = CurrentRun::Get();
    if (!session) return;
    // Brings the button being left up to date first, since `currentWeapon` moves to the default
    // weapon's button in the switch below.
    if (currentWeapon) currentWeapon->UpdateAmmo(session->GetSessionWeapon(currentWeapon->WeaponTag));
    // If the default weapon has no button, `ViewFor` gives an empty reference and `SwitchWeapons`
    // returns without a change.
    SwitchWeapons(ViewFor(session->DefaultWeaponTag()), true);
}

// Refreshes the button in hand from the run's record. The event is raised even when there is no
// run or no current button, so listeners can't take it as proof of either.
void WeaponSwitcher::UpdateWeaponStat() {
    PlaySession* session = CurrentRun::Get();
    if (session && currentWeapon)
        currentWeapon->UpdateAmmo(session->GetSessionWeapon(currentWeapon->WeaponTag));
    OnWeaponUpdate.Raise();
}

// Refreshes the buttons in strip order. Each `UpdateAmmo` with a session weapon stops the haptic
// started by the one before, so presets don't overlap.
void WeaponSwitcher::UpdateAllWeapons() {
    PlaySession* session = CurrentRun::Get();
    if (!session) return;
    for (const auto& view : weaponViews)
        if (view) view->UpdateAmmo(session->GetSessionWeapon(view->WeaponTag));
}

ENGINE_REGISTER(WeaponSwitcher, GameComponent);

}  // namespace game
