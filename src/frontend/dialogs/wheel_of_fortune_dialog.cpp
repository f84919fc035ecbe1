/*
 * Runs a prize wheel whose first spin is free and whose next one costs a rewarded ad. PrepareData
 * resets the dialog and has SetWheelItems draw the prizes; a spin then passes through OnSpinDone
 * and FlyPrize, which unlocks the claim button, and OnClickClaim hands the prize over through
 * Grant. A string key ties these steps together: it names a prize in WheelItems, marks a wheel
 * piece and waits in SelectedKey until claimed. The closed flag makes the dialog end once, either
 * through OnClose or through Complete.
 */
#include "frontend/dialogs/wheel_of_fortune_dialog.h"

#include "account/account.h"
#include "account/inventories/item_inventory.h"
#include "account/user_account.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/gift_item.h"
#include "core/data/items.h"
#include "core/data/perks.h"
#include "core/localization/loc_man.h"
#include "effects/pickups/pickup_pools.h"
#include "effects/powerups/powerup.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/routine.h"
#include "engine/scene/time.h"
#include "flow/manager/game_manager.h"
#include "flow/manager/game_registry.h"
#include "flow/session/play_session.h"
#include "frontend/end_game/fortune_wheel.h"
#include "meta/gift_display.h"
#include "player/player_controller.h"
#include "services/ad_manager.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/money/flying_coins.h"
#include "ui/tooltips/tooltips.h"
#include "ui/widgets/ui_sounds.h"

#include <algorithm>

namespace game {

ENGINE_REGISTER(WheelOfFortuneDialog, GenericDialog);

void WheelOfFortuneDialog::Describe(engine::TypeInfo<WheelOfFortuneDialog>& type) {
    type.Field("WheelStart", &WheelOfFortuneDialog::WheelStart);
    type.Field("WheelReward", &WheelOfFortuneDialog::WheelReward);
    type.Field("DukatIcon", &WheelOfFortuneDialog::DukatIcon);
    type.Field("GemIcon", &WheelOfFortuneDialog::GemIcon);
    // The required fields are used without null checks, while the two sounds above are tested
    // before they play.
    type.Field("SpinButton", &WheelOfFortuneDialog::SpinButton).Required();
    type.Field("ClaimButton", &WheelOfFortuneDialog::ClaimButton).Required();
    type.Field("CloseButton", &WheelOfFortuneDialog::CloseButton).Required();
    type.Field("StatusText", &WheelOfFortuneDialog::StatusText).Required();
    type.Field("FortuneIcon", &WheelOfFortuneDialog::FortuneIcon).Required();
    type.Field("InformationIcon", &WheelOfFortuneDialog::InformationIcon).Required();
    type.Field("AdIcon", &WheelOfFortuneDialog::AdIcon).Required();
    type.Field("SpinText", &WheelOfFortuneDialog::SpinText).Required();
    type.Field("wheel", &WheelOfFortuneDialog::wheel).Required();
    type.Handler("OnClickSpinForMore", &WheelOfFortuneDialog::OnClickSpinForMore);
    type.Handler("OnClickClaim", &WheelOfFortuneDialog::OnClickClaim);
    type.Handler("OnClose", &WheelOfFortuneDialog::OnClose);
    type.Handler("OnClickInformation", &WheelOfFortuneDialog::OnClickInformation);
    type.Handler("Complete", &WheelOfFortuneDialog::Complete);
}

namespace {

// Range leaves out its upper bound, so this gives 0 to 99, and both ">= 50" and "< 50" are even
// chances.
int Draw100() {
    return engine::Application::Current().GetRandom().Range(0, 100);
}

// The list must not be empty, as there would be no element to return. The result refers into the
// list, so the list has to outlive its use.
template <typename List>
auto PickAny(const List& list) -> decltype(*list.begin()) {
    auto it = list.begin();
    std::advance(it, engine::Application::Current().GetRandom().Range(0, static_cast<int>(list.size())));
    return *it;
}

// These keys must match the ones SetWheelItems gives to perks. A perk under a key not named here
// would fall through every branch of Grant and not be given.
bool IsPerkKey(const std::string& key) {
    return key == "HealPerk" || key == "CommonPerk" || key == "CommonPerk2" || key == "RarePerk";
}

bool IsDukatKey(const std::string& key) {
    return key == "Dukats" || key == "Dukats2" || key == "Dukats3";
}

// Falls back to the player's own account when there is no session or the session carries none.
UserAccount& AccountOf(const std::shared_ptr<PlaySession>& session) {
    return session && session->Account ? *session->Account : Account::MyAccount();
}

// Turns the dukat, gem and card prizes into gifts, so that Grant and GetDetails treat them alike.
// Both the key and the stored type must fit; perks, powerups, items and a null card give nullopt,
// and the caller handles them itself.
std::optional<GiftItem> GiftFor(const std::string& key, const WheelOfFortuneDialog::Prize& prize) {
    if (IsDukatKey(key))
        if (const int* amount = std::get_if<int>(&prize)) {
            // The wallet reports where its dukats came from, as it does for the gems.
            GiftItem gift(GiftItem::Type::Currency, Currency::Dukat().Key, *amount);
            gift.Message = "wheel_of_fortune";
            return gift;
        }
    if (key == "Gems")
        if (const int* amount = std::get_if<int>(&prize))
            return GiftItem(GiftItem::Type::Gems, Currency::Gem().Key, *amount);
    if (key == "Card")
        if (const auto* card = std::get_if<std::shared_ptr<EquipmentItem>>(&prize); card && *card)
            return GiftItem(GiftItem::Type::EquipmentCard, (*card)->UniqueTag(), 1);
    return std::nullopt;
}

}  // namespace

// Visibility and interactability are separate, which lets OnClickClaim leave its button on screen
// but dead.
void WheelOfFortuneDialog::Show(const engine::Ref<engine::Button>& button, bool visible, bool interactable) {
    if (!button) return;
    button->GetNode()->SetActive(visible);
    button->interactable = interactable;
    button->Refresh();
}

// Runs for the first wheel and again from OnClickClaim for the next one, so it has to undo
// whatever a finished spin left behind. It always marks the wheel as free; the caller changes that
// afterwards.
void WheelOfFortuneDialog::PrepareData(const WorldServiceRequest& given) {
    request = given;
    IsFree = true;
    run = Session ? CurrentRun::Handle(*Session, this) : RunHandle();
    auto* spinRect = SpinText->GetNode()->GetComponent<engine::RectTransform>().Get();
    // Zero means "not saved yet". The position is kept only the first time, before x is set to 0
    // below, so that a later call does not overwrite it with the moved one.
    if (SpinTextOriginalPosition == glm::vec3(0) && spinRect)
        SpinTextOriginalPosition = glm::vec3(spinRect->anchoredPosition, 0);
    StatusText->text = SpinPrompt;
    StatusText->GetNode()->SetActive(true);
    Show(SpinButton, true, true);
    Show(ClaimButton, false, true);
    Show(CloseButton, false, CloseButton->interactable);
    AdIcon->SetActive(false);
    InformationIcon->SetActive(false);
    FortuneIcon->GetNode()->SetActive(false);
    if (spinRect) spinRect->anchoredPosition.x = 0;
    // An empty key means there is nothing to claim, and OnClickClaim refuses it.
    SelectedKey.clear();
    SetWheelItems();
    // The wheel keeps this callback, so it holds a Ref that can be tested instead of a bare this,
    // in case the dialog is gone when the wheel stops.
    engine::Ref<WheelOfFortuneDialog> self(this);
    wheel->OnSpinDone = [self](const engine::Ref<PieceObject>& piece) {
        if (self) self->OnSpinDone(piece);
    };
    wheel->IsEndGame = false;
    wheel->Init();
}

// Collects ordinary prizes, shuffles them and keeps at most five, then adds one premium prize.
// Dukats, and gems on the premium side, are always candidates, so the wheel gets at least two keys
// even without a session, perks or items.
void WheelOfFortuneDialog::SetWheelItems() {
    std::vector<std::pair<std::string, Prize>> common;
    std::vector<const PerkDescriptor*> eligible;
    if (Session)
        for (const PerkDescriptor* perk : Session->GetAllEligiblePerks())
            if (perk) eligible.push_back(perk);
    std::vector<const PerkDescriptor*> healing, commonPerks, rarePerks;
    // The tests are independent, so a healing perk that is also common goes into both lists and
    // can be offered under two keys.
    for (const PerkDescriptor* perk : eligible) {
        if (perk->IsHealingPerk()) healing.push_back(perk);
        if (perk->rarity == PerkRarity::Common) commonPerks.push_back(perk);
        if (perk->rarity == PerkRarity::Rare) rarePerks.push_back(perk);
    }
    if (!healing.empty()) common.emplace_back("HealPerk", PickAny(healing));
    const bool twoPerks = Draw100() >= 50;
    // Takes the first and second perks in the session's order rather than random ones, so the
    // variety here depends on that order. The common items below are picked the same way.
    if (!commonPerks.empty()) common.emplace_back("CommonPerk", commonPerks[0]);
    if (twoPerks && commonPerks.size() > 1) common.emplace_back("CommonPerk2", commonPerks[1]);
    auto& powerups = PowerupIndex::Instance();
    if (auto powerup = powerups.GetRandomPowerup()) common.emplace_back("PowerUp", powerup);
    if (Draw100() >= 50)
        if (auto powerup = powerups.GetRandomPowerup()) common.emplace_back("PowerUp2", powerup);
    common.emplace_back("Dukats", 200);
    if (Draw100() >= 50) common.emplace_back("Dukats2", 300);
    auto& items = DataManager::Instance().Items();
    const auto& commonItems = items.GetItemsOfRarity(ItemRarity::Common);
    const bool twoItems = Draw100() >= 50;
    if (!commonItems.empty()) common.emplace_back("CommonConsumable", commonItems[0]);
    if (twoItems && commonItems.size() > 1) common.emplace_back("CommonConsumable2", commonItems[1]);

    auto& random = engine::Application::Current().GetRandom();
    std::vector<std::string> keys;
    for (const auto& [key, prize] : common)
        keys.push_back(key);
    // Walks back from the end and swaps each place with a random one at or before it, so every
    // order is equally likely. The cut to five comes after the shuffle; of up to nine candidates
    // any may drop out, the dukats included.
    for (std::size_t i = keys.size(); i > 1; --i)
        std::swap(keys[i - 1], keys[static_cast<std::size_t>(random.Range(0, static_cast<int>(i)))]);
    if (keys.size() > 5) keys.resize(5);

    std::vector<std::pair<std::string, Prize>> premium;
    // An even chance of 30 or 20 gems.
    premium.emplace_back("Gems", Draw100() < 50 ? 30 : 20);
    if (!rarePerks.empty()) premium.emplace_back("RarePerk", PickAny(rarePerks));
    std::vector<std::shared_ptr<Powerup>> cool;
    for (const auto& powerup : powerups.powerups)
        if (powerup && powerup->cool) cool.push_back(powerup);
    if (!cool.empty()) premium.emplace_back("CoolPowerUp", PickAny(cool));
    const auto& rareItems = items.GetItemsOfRarity(ItemRarity::Rare);
    if (!rareItems.empty()) premium.emplace_back("RareConsumable", PickAny(rareItems));
    premium.emplace_back("Dukats3", 500);
    const auto& cards = DataManager::Instance().Equipment().ItemList;
    if (!cards.empty()) premium.emplace_back("Card", PickAny(cards));
    // Added after the shuffle and the cut, so the premium prize is never dropped and is always the
    // last key. Each premium candidate is equally likely: one in six when all six are present.
    keys.push_back(PickAny(premium).first);

    SelectedKeys = keys;
    // Holds every candidate, not only those on the wheel, so the lookup of a selected key below
    // always succeeds. The entries can be moved out because keys already has its own copies of the
    // names.
    WheelItems.clear();
    for (auto& entry : common)
        WheelItems.insert(std::move(entry));
    for (auto& entry : premium)
        WheelItems.insert(std::move(entry));
    // Stops at the shorter of the two, so neither surplus keys nor surplus pieces are read out of
    // range.
    for (std::size_t i = 0; i < SelectedKeys.size() && i < wheel->PiecesOfWheel.size(); ++i)
        Dress(*wheel, i, SelectedKeys[i], WheelItems.at(SelectedKeys[i]), DukatIcon, GemIcon);
}

// Writes the key along with the picture, because the key is what identifies the prize once the
// wheel stops. A perk pointer is used unchecked and must not be null, which SetWheelItems ensures
// by skipping null perks; a null powerup, item or card just gets an empty icon.
void WheelOfFortuneDialog::Dress(FortuneWheelManager& wheel, std::size_t index, const std::string& key,
                                 const Prize& prize, const std::string& dukatIcon,
                                 const std::string& gemIcon) {
    PieceFeatures& piece = wheel.PiecesOfWheel[index];
    piece.Key = key;
    std::visit(
        [&](const auto& value) {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, int>) {
                piece.Icon = key == "Gems" ? gemIcon : dukatIcon;
            } else if constexpr (std::is_same_v<V, const PerkDescriptor*>) {
                piece.Icon = value->icon;
                // Only perks bring a background colour; pieces with other prizes keep the one they
                // have.
                piece.backgroundColor = value->color;
            } else {
                piece.Icon = value ? value->icon : std::string();
            }
        },
        prize);
}

// Ignores clicks while an ad or a spin is running. Both buttons are hidden, so the player can
// neither spin again nor leave until the spin or the ad has been dealt with.
void WheelOfFortuneDialog::OnClickSpinForMore() {
    if (closed || adPending || wheel->IsSpinning() || !SpinButton->interactable) return;
    Show(SpinButton, false, false);
    Show(CloseButton, false, false);
    StatusText->text = "See!?";
    if (IsFree) {
        Spin();
        return;
    }
    adPending = true;
    // The game is muted during the ad, and the old volume travels with the callback so that it can
    // be put back.
    const float volume = engine::AudioListener::Volume();
    engine::AudioListener::SetVolume(0);
    const engine::Ref<WheelOfFortuneDialog> self(this);
    AdManager::Instance().ShowRewardedAd(
        [self, volume](AdShowResult result) {
            // Comes before the check on self, so the sound returns even if the dialog has gone in
            // the meantime.
            engine::AudioListener::SetVolume(volume);
            if (self) self->AdAnswered(result);
        },
        AdPlacement);
}

// The pending flag is cleared first, since a failed ad must allow another try. If the run has
// ended meanwhile, the dialog completes without a spin. Only Completed earns the spin; any other
// result shows the error.
void WheelOfFortuneDialog::AdAnswered(AdShowResult result) {
    adPending = false;
    if (closed) return;
    if (RunGone()) {
        Complete();
        return;
    }
    if (result == AdShowResult::Completed) {
        Spin();
        return;
    }
    DialogManager::ShowMessage(LocMan::Get("ERROR"), LocMan::Get("ERR_ADS_UNAVAILABLE"));
    // The paid spin can be tried again, or the wheel left.
    Show(SpinButton, true, true);
    Show(CloseButton, true, true);
}

void WheelOfFortuneDialog::Spin() {
    if (WheelStart) UISounds::Play(WheelStart);
    wheel->TurnWheel();
}

void WheelOfFortuneDialog::OnSpinDone(const engine::Ref<PieceObject>& piece) {
    if (closed || !piece) return;
    engine::LogInfo("Claimed");
    StatusText->text = "See!?";
    StatusText->GetNode()->SetActive(true);
    auto icon = FortuneIcon->GetNode();
    // Saved once, before the icon is moved onto the piece, because FlyPrize uses it as the place
    // to fly back to.
    if (OriginalPos == glm::vec3(0)) OriginalPos = icon->WorldPosition();
    if (piece->Icon) {
        // The piece's own icon is hidden and the large one takes its picture and place, so the
        // prize seems to lift off the wheel.
        piece->Icon->GetNode()->SetActive(false);
        FortuneIcon->icon = piece->Icon->icon;
        icon->SetWorldPosition(piece->Icon->GetNode()->WorldPosition());
    }
    FortuneIcon->preserveAspect = true;
    icon->SetActive(true);
    StartRoutine(FlyPrize(engine::Ref<WheelOfFortuneDialog>(this), piece->Key));
}

// Takes self and key by value, because the routine runs on after OnSpinDone has returned and
// references could dangle. The dialog may disappear during any wait, so self is tested again after
// each one.
engine::Routine WheelOfFortuneDialog::FlyPrize(engine::Ref<WheelOfFortuneDialog> self, std::string key) {
    co_await engine::RealSeconds(1);
    if (!self) co_return;
    self->StatusText->GetNode()->SetActive(false);
    const glm::vec3 from = self->FortuneIcon->GetNode()->WorldPosition();
    for (float t = 0; self && t < 1;) {
        co_await engine::NextFrame();
        if (!self) co_return;
        // Unscaled time, so the flight takes about one second even if the game is slowed or
        // paused. At t 0.5 the icon is halfway, and the cap at 1 ends it on OriginalPos.
        t = std::min(1.0f, t + engine::Time::UnscaledDelta());
        self->FortuneIcon->GetNode()->SetWorldPosition(from + (self->OriginalPos - from) * t);
    }
    if (!self || self->closed) co_return;
    // The button and the key are set together after the landing, so nothing can be claimed while
    // the icon is still flying.
    Show(self->ClaimButton, true, true);
    self->InformationIcon->SetActive(true);
    self->SelectedKey = key;
    if (self->WheelReward) UISounds::Play(self->WheelReward);
}

void WheelOfFortuneDialog::OnClickClaim() {
    // A prize is claimed once: the button goes dead before anything is given.
    if (closed || !ClaimButton->interactable || SelectedKey.empty()) return;
    // If the run has ended, the prize is not given and the dialog just completes.
    if (RunGone()) {
        Complete();
        return;
    }
    Show(ClaimButton, ClaimButton->GetNode()->ActiveSelf(), false);
    Show(CloseButton, true, true);
    if (auto* spinRect = SpinText->GetNode()->GetComponent<engine::RectTransform>().Get())
        spinRect->anchoredPosition = glm::vec2(SpinTextOriginalPosition);
    AdIcon->SetActive(true);
    // The key is taken out before granting, so it cannot be used twice. Grant also has to run
    // before PrepareData, which replaces WheelItems with new prizes.
    const std::string key = std::exchange(SelectedKey, std::string());
    if (!Grant(key)) engine::LogWarning("The wheel landed on '{}', which it does not hold", key);
    // Still describes the spin just claimed: a paid one ends the dialog, a free one lays out a
    // second wheel.
    if (!IsFree) {
        OnClose();
        return;
    }
    if (request) PrepareData(*request);
    // These lines must follow PrepareData, which marks the wheel as free and hides the ad icon and
    // the close button.
    IsFree = false;
    AdIcon->SetActive(true);
    Show(CloseButton, true, true);
}

// Tries the prize as a gift, a perk, a powerup and then an item. False means the key is unknown or
// something needed is missing, such as a session for a perk or a player for a powerup; the caller
// only logs it.
bool WheelOfFortuneDialog::Grant(const std::string& key) {
    const auto found = WheelItems.find(key);
    if (found == WheelItems.end()) return false;
    const Prize& prize = found->second;
    if (auto gift = GiftFor(key, prize)) {
        gift->ClaimTo(AccountOf(Session));
        CoinLauncher::LaunchGift(*gift, ClaimButton->GetNode()->WorldPosition());
        return true;
    }
    if (IsPerkKey(key)) {
        const auto* perk = std::get_if<const PerkDescriptor*>(&prize);
        if (!perk || !*perk || !Session) return false;
        engine::Ref<GameManager> manager = Player ? Player->Manager() : GameManager::GetInstance();
        Session->AddPerk(**perk, manager.Get(), true, false);
        return true;
    }
    if (const auto* powerup = std::get_if<std::shared_ptr<Powerup>>(&prize)) {
        if (!*powerup || !Player) return false;
        Player->HandlePowerupPickup(*powerup, "wheel_of_fortune", 0);
        return true;
    }
    if (const auto* item = std::get_if<std::shared_ptr<GameItem>>(&prize)) {
        if (!*item) return false;
        UserAccount& account = AccountOf(Session);
        // An item goes into the inventory only if there is one and it has room for it.
        if (account.ItemInventory && account.ItemInventory->CanEquipNotYetOwnedItem(**item, 1)) {
            account.ItemInventory->AddItem(**item, 1);
            return true;
        }
        // No room in the belt: the item lies at the player's feet instead of being lost.
        auto registry = GameRegistry::GetInstance();
        if (registry && registry->ItemPool && Player)
            registry->ItemPool->SpawnItems(Player->GetNode()->WorldPosition(), {*item}, 1);
        return true;
    }
    return false;
}

// The way out by the player's choice: unlike Complete, it locks the service and reports Close
// rather than Yes. Whichever of the two runs first sets closed, and the other then does nothing.
void WheelOfFortuneDialog::OnClose() {
    if (closed) return;
    closed = true;
    Result = DialogResult::Close;
    if (Service) Service->Lock();
    Close(true);
}

void WheelOfFortuneDialog::Complete() {
    if (closed) return;
    closed = true;
    Result = DialogResult::Yes;
    Close(true);
}

void WheelOfFortuneDialog::OnClickInformation() {
    UISounds::PlayClick();
    const auto [title, description] = GetDetails();
    const auto rect = InformationIcon->GetComponent<engine::RectTransform>();
    if (rect && TooltipManager::Find())
        TooltipManager::ShowTitleTooltip(*rect, title, description, PointyPanel::Orientation::Top);
}

// Looks up the prize waiting in SelectedKey and gives two empty strings when there is none.
std::pair<std::string, std::string> WheelOfFortuneDialog::GetDetails() const {
    std::pair<std::string, std::string> details;
    const auto found = WheelItems.find(SelectedKey);
    if (found == WheelItems.end()) return details;
    const Prize& prize = found->second;
    // A card is left out although it has a gift form, so the code below describes it by the
    // equipment's own name and text.
    if (auto gift = GiftFor(SelectedKey, prize); gift && SelectedKey != "Card") {
        GiftClaimerButton::GetTitleAndDescription(*gift, details.first, details.second);
        return details;
    }
    std::visit(
        [&](const auto& value) {
            using V = std::decay_t<decltype(value)>;
            if constexpr (std::is_same_v<V, const PerkDescriptor*>) {
                // The perk's texts come from the entry the data manager holds under the same tag;
                // if it has none, they stay empty.
                auto perk = value ? DataManager::Instance().Perks().GetPerk(value->UniqueTag()) : nullptr;
                if (perk) details = {perk->Loc().Name(), perk->Loc().Description()};
            } else if constexpr (!std::is_same_v<V, int>) {
                if (value) details = {value->Loc().Name(), value->Loc().Description()};
            }
        },
        prize);
    return details;
}

}  // namespace game
