/*
 * Opens a list of chests one after another, pays out their gifts and ends in a recap of all the
 * loot, which the player can double for gems. BeforeActivation copies the list and resets the
 * visit, and ShowChest brings in the next chest or, after the last, the recap. Taps go through
 * OnClickChestArea: the first one on a chest pays all of it at once in OpenChest, and the cards
 * then only show what was already given. ChestToOpen and Items hold the current positions, both
 * starting at -1. The flags recapShown, doubled and leaving keep late taps and routines from
 * acting twice.
 */
#include "frontend/chests/chest_open_panel.h"

#include "account/account.h"
#include "account/inventories/equipment_inventory.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "core/data/data_manager.h"
#include "core/data/equipment.h"
#include "core/data/general_rarity.h"
#include "core/data/shop_indices.h"
#include "core/localization/loc_man.h"
#include "engine/animation/animator.h"
#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/canvas.h"
#include "engine/gui/graphic.h"
#include "engine/gui/layout.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "engine/scene/tween.h"
#include "frontend/chests/chest_open_animation_event.h"
#include "frontend/chests/loot_card.h"
#include "services/analytics.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/panels/tab_switcher.h"
#include "ui/widgets/ui_sounds.h"

#include <glm/gtc/quaternion.hpp>

#include <algorithm>

namespace game {

ENGINE_REGISTER(ChestOpenPanel, APanel);

namespace {

// The shared id by which the glow tweens of all recap cards are stopped together.
constexpr const char* WaveTween = "Wave";

void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (!button) return;
    button->interactable = interactable;
    button->Refresh();
}

/// A view that fades out and stops taking taps, or comes in and takes them once it is shown.
void Fade(const engine::Ref<engine::CanvasGroup>& group, bool open, float seconds = 0.2f) {
    if (!group) return;
    // Taps are shut off in both directions first, so a view that is half faded never reacts.
    group->interactable = false;
    if (open) {
        // A finished fade-out leaves the node inactive, so it must be switched on again before it
        // can fade in.
        group->GetNode()->SetActive(true);
        group->alpha = 0;
    }
    // The callbacks run after this function has returned, so they need a reference of their own.
    // They test it each time because the view may be gone by then.
    engine::Ref<engine::CanvasGroup> held = group;
    engine::Tweens::Value(
        group->alpha, open ? 1.f : 0.f, seconds,
        [held](float alpha) {
            if (held) held->alpha = alpha;
        },
        held)
        ->SetUnscaled()
        ->OnComplete([held, open] {
            if (!held) return;
            if (open)
                held->interactable = true;
            else
                held->GetNode()->SetActive(false);
        });
}

/// A card's rarity line: none for plain things.
std::string RarityText(int rarity) {
    const auto general = static_cast<GeneralRarity>(rarity);
    return general == GeneralRarity::None ? "" : GeneralRarityUtil::Name(general);
}

/// Equipment goes by its name in the player's language; the rest as the resolver names it.
std::string CardTitle(const GiftItem& gift, const std::string& name) {
    // If the index has no such equipment, the title falls through to the name handed in.
    if (gift.GiftType == GiftItem::Type::EquipmentCard || gift.GiftType == GiftItem::Type::Weapon)
        if (auto item = DataManager::Instance().Equipment().Get(gift.TagData)) return item->UIName();
    auto& items = DataManager::Instance().Items();
    // An item without a name key also keeps the name handed in.
    if (gift.GiftType == GiftItem::Type::Item && items.ItemExists(gift.TagData))
        if (auto item = items.GetItem(gift.TagData, false); item && !item->nameKey.empty())
            return item->UIName();
    return name;
}

std::string Lower(std::string text) {
    // The parameter is an unsigned char because std::tolower is undefined for negative values
    // other than EOF, which a plain char can hold.
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

}  // namespace

void ChestOpenPanel::Describe(engine::TypeInfo<ChestOpenPanel>& type) {
    using T = ChestOpenPanel;
    type.Field("AnimationEventTrigger", &T::AnimationEventTrigger).Required();
    type.Field("LootCardsRecapSound", &T::LootCardsRecapSound);
    type.Field("OnClickTapToContinue", &T::OnClickTapToContinue);
    type.Field("OnLootScreenAppear", &T::OnLootScreenAppear);
    type.Field("ChestIncoming", &T::ChestIncoming);
    type.Field("ChestAnimator", &T::ChestAnimator).Required();
    type.Field("LootRecapUI", &T::LootRecapUI).Required();
    type.Field("ChestOpenUI", &T::ChestOpenUI).Required();
    type.Field("ChestImage", &T::ChestImage).Required();
    type.Field("ChestNumberText", &T::ChestNumberText).Required();
    type.Field("ChestArea", &T::ChestArea).Required();
    type.Field("LootPrefab", &T::LootPrefab).Required();
    type.Field("CardParent", &T::CardParent).Required();
    type.Field("LootRecapContainer", &T::LootRecapContainer).Required();
    type.Field("LootRecapPrefab", &T::LootRecapPrefab).Required();
    type.Field("NoThanksButton", &T::NoThanksButton).Required();
    type.Field("DoubleGemAmount", &T::DoubleGemAmount).Required();
    type.Field("DoubleButton", &T::DoubleButton).Required();
    type.Field("NoGemsPrefab", &T::NoGemsPrefab);
    type.Field("LootRecapWaveDelay", &T::LootRecapWaveDelay);
    type.Field("TapToOpenText", &T::TapToOpenText);
    type.Handler("OnClickChestArea", &T::OnClickChestArea);
    type.Handler("OnClickDouble", &T::OnClickDouble);
    type.Handler("OnBackToPrevPanel", &T::OnBackToPrevPanel);
    type.Handler("OnClickToShop", &T::OnClickToShop);
    type.Handler("ShowUI", &T::ShowUI);
    type.Handler("EnableCardPop", &T::EnableCardPop);
}

void ChestOpenPanel::BeforeActivation(const engine::Ref<APanel>& oldPanel, PanelSwitchMode) {
    ChestAnimator->GetNode()->SetActive(false);
    UserAccount& account = Account::MyAccount();
    // From here on the panel works on its own copy, so a change to the public list during the
    // visit has no effect on it.
    chestsToOpen = ChestsToOpen;
    storedForms.clear();
    for (auto& chest : chestsToOpen) {
        // The stored form is taken before Prepare, which may change the chest. OpenChest compares
        // this form with the inbox, and a prepared chest might no longer match.
        storedForms.push_back(chest.ToJson());
        chest.Prepare(account);
    }
    // One entry for each chest: OpenChest fills the inner lists and sets the flags at the same
    // index.
    cards.assign(chestsToOpen.size(), {});
    opened.assign(chestsToOpen.size(), false);
    WeaponStatus.clear();
    recapShown = doubled = leaving = false;
    IsChestOpening = false;
    chestSpeed = 1;
    SetInteractable(ChestArea, false);
    SetInteractable(DoubleButton, true);
    NoThanksButton->interactable = true;
    Fade(LootRecapUI, false);
    Fade(ChestOpenUI, true);
    // ShowChest raises this before use, so -1 makes the first chest number 0.
    ChestToOpen = -1;
    prevPanel = oldPanel;
}

void ChestOpenPanel::AfterActivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    // The animator's node was switched off before the activation, so it has to be active again
    // before ShowChest sets its parameters and plays its state.
    ChestAnimator->GetNode()->SetActive(true);
    ShowChest();
}

void ChestOpenPanel::BeforeDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    // The onboarding step holds for one visit only.
    onboarding = 0;
}

void ChestOpenPanel::ShowChest() {
    // Items is the index of the card last revealed, so -1 means none yet.
    Items = -1;
    // With two chests, ChestToOpen 0 leads on to chest 1, and at 1 the test 2 >= 2 brings the
    // recap. An empty list goes to the recap at once.
    if (ChestToOpen + 1 >= static_cast<int>(chestsToOpen.size())) {
        Fade(ChestOpenUI, false);
        SetLootRecapUIData();
        UISounds::Play(OnLootScreenAppear);
        Fade(LootRecapUI, true);
        recapShown = true;
        Account::SaveMyAccount();
        return;
    }
    if (TapToOpenText) TapToOpenText->SetActive(true);
    ++ChestToOpen;
    // Closed to taps while the chest comes in. EnableAfter, started at the end, opens it again
    // after a second.
    SetInteractable(ChestArea, false);
    const MetaChest& chest = chestsToOpen[static_cast<std::size_t>(ChestToOpen)];
    const auto* look = DataManager::Instance().Chests().GetChest(MetaChestUtil::TypeName(chest.Type));
    // A type that the index does not know still gets a general chest icon.
    ChestImage->icon = look ? look->chestSprite : "icons/chest";
    ChestImage->color =
        GeneralRarityUtil::GetColor(static_cast<GeneralRarity>(MetaChestUtil::ToGeneralRarity(chest.Type)));
    // Taps may have sped up the chest before, and each new one starts at normal speed.
    chestSpeed = 1;
    ChestAnimator->SetEnabled(true);
    ChestAnimator->speed = chestSpeed;
    ChestAnimator->SetInteger("ChestKind", static_cast<std::int32_t>(chest.Type));
    ChestAnimator->SetBool("Open", false);
    // The index starts at 0 and the number shown at 1.
    ChestNumberText->text = fmt::format("{0}#{1}", LocMan::Get("CHEST_PANEL_TEXT3"), ChestToOpen + 1);
    if (ChestToOpen > 0) {
        // The chest before leaves, and this one comes in after it.
        ChestAnimator->SetTrigger("Hide");
        UISounds::Play(ChestIncoming);
    } else {
        // The first chest of a visit comes in from the start, whatever the last visit left.
        ChestAnimator->ResetTrigger("Hide");
        ChestAnimator->ResetTrigger("HalfOpen");
        ChestAnimator->Play("Incoming");
    }
    StartRoutine(EnableAfter(ChestArea, 1));
}

engine::Routine ChestOpenPanel::EnableAfter(engine::Ref<engine::Button> button, float seconds) {
    // The button is a by-value parameter, so the coroutine keeps its own reference across the
    // wait.
    co_await engine::Seconds(seconds);
    SetInteractable(button, true);
}

void ChestOpenPanel::OnClickChestArea() {
    // Ignores taps before the first chest is up and once the recap shows.
    if (ChestToOpen < 0 || ChestToOpen >= static_cast<int>(chestsToOpen.size()) || recapShown) return;
    // While a card is on its way, a tap reveals nothing but adds 0.1 to the speed: 1, 1.1, 1.2 and
    // so on up to MaxSpeed. The card out now gets the same speed as the chest, so that both stay
    // in step.
    if (IsChestOpening) {
        if (chestSpeed < MaxSpeed) chestSpeed = std::min(MaxSpeed, chestSpeed + 0.1f);
        ChestAnimator->speed = chestSpeed;
        if (InstantiatedPrefab)
            if (auto cardAnimator = InstantiatedPrefab->GetNode()->GetComponent<engine::Animator>())
                cardAnimator->speed = chestSpeed;
        return;
    }
    // The first tap on a chest both pays it out and goes on to its first card.
    if (!opened[static_cast<std::size_t>(ChestToOpen)]) OpenChest();
    const MetaChest& chest = chestsToOpen[static_cast<std::size_t>(ChestToOpen)];
    // With three gifts, Items 2 means the last card is out, and 3 >= 3 finishes the chest on the
    // next tap. A chest without gifts finishes on its first tap.
    if (Items + 1 >= static_cast<int>(chest.Items.size())) {
        FinishChest();
        return;
    }
    RevealNextItem();
}

void ChestOpenPanel::OpenChest() {
    const auto index = static_cast<std::size_t>(ChestToOpen);
    // Set before anything is paid, so a further tap on this chest does not come here again.
    opened[index] = true;
    UserAccount& account = Account::MyAccount();
    const MetaChest& chest = chestsToOpen[index];
    // Only a chest that the inbox still holds pays out: one opened before, on a screen that was
    // left or by a stale button, is not opened again.
    auto& inbox = account.ChestInbox;
    // Each stored entry is parsed and written out again, so it is compared in the same form as
    // storedForms. Of two identical chests only the first match is taken, and the other remains
    // for its own opening.
    const auto found = std::ranges::find_if(inbox, [&](const Json& stored) {
        try {
            return MetaChest::FromJson(stored).ToJson() == storedForms[index];
        } catch (const std::exception&) {
            // A damaged entry counts as no match and does not stop the search.
            return false;
        }
    });
    // Noted before the erase, which makes the iterator invalid.
    const bool removed = found != inbox.end();
    if (removed) inbox.erase(found);
    engine::LogInfo("Chest is removed: {}", removed ? "True" : "False");
    auto& shown = cards[index];
    // Cards are built even when nothing is paid, because the reveal and the recap look them up by
    // chest and gift index.
    for (const GiftItem& gift : chest.Items) {
        Card card;
        // Read before the claim below, so that the previous quantity is the one from before this
        // gift.
        card.data = GiftClaimerButton::GetDataForGift(account, gift, false);
        // The claim happens inside this condition and its place matters: it must come after the
        // test of removed, so that nothing is paid twice, and before the type test, or gifts other
        // than currency would never be claimed. Only the cashflow event is limited to currency.
        if (removed && gift.ClaimWithNoExpiration(account) == GiftItem::ClaimStatus::OK &&
            gift.GiftType == GiftItem::Type::Currency)
            if (const Currency* currency = Currency::GetByKey(gift.TagData))
                AnalyticsManager::EV_WalletCashflow(gift.Quantity, *currency, chest.SpecialTag,
                                                    AnalyticsManager::SessionOf::Tracked);
        if (account.EquipmentInventory) {
            // Runs after the claim, so that equipment which this very gift brought can be found as
            // new. The upgrade test below counts on the same order.
            for (const auto& item : account.EquipmentInventory->CheckForNewEquipment(true))
                if (item && item->UniqueTag() == gift.TagData) card.isNew = true;
            if (gift.GiftType == GiftItem::Type::EquipmentCard)
                if (auto item = DataManager::Instance().Equipment().Get(gift.TagData))
                    card.upgradable = account.EquipmentInventory->CanUpgradeEquipment(*item);
        }
        shown.push_back(std::move(card));
    }
    // A chest that was not in the inbox changes no counters and causes no save.
    if (!removed) return;
    const std::string typeName = MetaChestUtil::TypeName(chest.Type);
    // The first counter grows by the number of gifts, the second by one chest: a chest of five
    // adds 5 and 1. Their keys differ also in the type name, which is in lower case only in the
    // second.
    account.Counters().IncrementIntCounter("meta.chestOpen." + typeName,
                                           static_cast<std::int32_t>(chest.Items.size()));
    account.Counters().IncrementIntCounter("meta.chest-open." + Lower(typeName));
    // One save covers the chest's removal, its gifts and the counters, so they are stored
    // together.
    Account::SaveMyAccount();
}

void ChestOpenPanel::FinishChest() {
    engine::LogInfo("chestsToOpen.Count : {} ChestToOpen : {}", chestsToOpen.size(), ChestToOpen);
    const MetaChest& chest = chestsToOpen[static_cast<std::size_t>(ChestToOpen)];
    // Must come before ShowChest, which moves ChestToOpen on to the next chest.
    AnalyticsManager::EV_ChestOpen(chest);
    ClearItems();
    ShowChest();
}

void ChestOpenPanel::RevealNextItem() {
    IsChestOpening = true;
    if (TapToOpenText) TapToOpenText->SetActive(false);
    ++Items;
    ChestAnimator->SetEnabled(true);
    // Has to run before InstantiatedPrefab is set again, or the old card would stay on the screen
    // with nothing pointing to it.
    ClearItems();
    const auto chestIndex = static_cast<std::size_t>(ChestToOpen);
    const MetaChest& chest = chestsToOpen[chestIndex];
    const auto item = static_cast<std::size_t>(Items);
    const GiftItem& gift = chest.Items[item];
    // Valid because OpenChest added one card for each gift, in the same order.
    const Card& shown = cards[chestIndex][item];
    auto node = engine::Instantiate(*LootPrefab, CardParent->GetNode());
    // The card stays hidden, with its animator off, until EnableCardPop is called at the right
    // moment of the chest's animation.
    node->SetActive(false);
    InstantiatedPrefab = node->GetComponent<LootItemCard>();
    InstantiatedPrefab->ChestPanel = engine::Ref<ChestOpenPanel>(this);
    if (auto cardAnimator = node->GetComponent<engine::Animator>()) {
        cardAnimator->SetEnabled(false);
        cardAnimator->speed = ChestAnimator->speed;
    }
    FillCard(*InstantiatedPrefab, gift, shown);
    // Kept for the recap, which looks up by tag whether a thing was new when revealed.
    WeaponStatus.emplace_back(gift.TagData, shown.isNew);
    // The lid goes up for the first card and lets each card after out of the open chest.
    ChestAnimator->SetBool("Open", true);
    // In a chest of three, the first card only sets Open, the second also triggers HalfOpen, and
    // the third adds the next-card sound.
    if (Items >= 1) ChestAnimator->SetTrigger("HalfOpen");
    if (Items >= 2) AnimationEventTrigger->OnNextCardReveal();
    AnimationEventTrigger->IsFirstCard = Items == 0;
    AnimationEventTrigger->IsLastCard = Items + 1 == static_cast<int>(chest.Items.size());
    InstantiatedPrefab->SetAnimationData();
}

void ChestOpenPanel::FillCard(LootItemCard& card, const GiftItem& gift, const Card& shown) const {
    const GiftDisplayData& data = shown.data;
    // Only equipment cards climb levels: other loot shows neither a level nor a progress bar.
    const bool levelled = gift.GiftType == GiftItem::Type::EquipmentCard;
    // Other loot passes -1 for the level limit and 0 for the level. Levels are stored from 0 and
    // shown from 1. With 4 owned before and 3 in the gift, the card gets a total of 7 and a
    // previous count of 4.
    card.SetData(gift, GiftIcon(gift), data.background, RarityText(data.rarity), CardTitle(gift, data.name),
                 data.quantity, levelled ? data.nextLevelLimit : -1, data.imageScale,
                 data.previousQuantity + data.quantity, data.previousQuantity, shown.isNew,
                 levelled ? data.currentLevel + 1 : 0, shown.upgradable);
}

void ChestOpenPanel::EnableCardPop() {
    // Does nothing when no card is waiting, for example after ClearItems.
    if (!InstantiatedPrefab) return;
    InstantiatedPrefab->GetNode()->SetActive(true);
    if (auto cardAnimator = InstantiatedPrefab->GetNode()->GetComponent<engine::Animator>())
        cardAnimator->SetEnabled(true);
}

void ChestOpenPanel::PlayRecapSound() {
    UISounds::Play(LootCardsRecapSound);
}

void ChestOpenPanel::ClearItems() {
    // The card animations are stopped before their card is destroyed. The reference is emptied at
    // the end, so a second call finds nothing to remove.
    LootItemCard::KillAnims();
    if (!InstantiatedPrefab) return;
    InstantiatedPrefab->Hide();
    engine::Destroy(InstantiatedPrefab->GetNode());
    InstantiatedPrefab = {};
}

void ChestOpenPanel::SetLootRecapUIData() {
    // Kept off at first so that a tap meant for the last card does not buy anything. It comes on
    // after one second.
    SetInteractable(DoubleButton, false);
    // OnClickDouble charges this same value, so the price paid is the price shown.
    requiredGems = DoublingPrice;
    ClearRecap();
    DoubleGemAmount->text = std::to_string(requiredGems);
    StartRoutine(FadeInNoThanks());
    std::size_t total = 0;
    for (const auto& chest : chestsToOpen)
        total += chest.Items.size();
    // Spreads the starts of the cards over one second whatever their number: ten cards start 0.1
    // apart, the last at 0.9. Without loot the division is skipped.
    const float step = total > 0 ? 1.f / static_cast<float>(total) : 0;
    const float cardScale = FitRecap(total);
    int k = 0;
    for (std::size_t c = 0; c < chestsToOpen.size(); ++c)
        for (std::size_t i = 0; i < chestsToOpen[c].Items.size(); ++i, ++k) {
            auto node = engine::Instantiate(*LootRecapPrefab, LootRecapContainer->GetNode());
            node->SetActive(true);
            auto card = node->GetComponentInChildren<LootItemCard>(true);
            if (!card) continue;
            card->ChestPanel = engine::Ref<ChestOpenPanel>(this);
            // If no card was stored at this place, an empty one is shown instead of reading past
            // the list.
            Card shown = c < cards.size() && i < cards[c].size() ? cards[c][i] : Card{};
            // Goes by the tag over the whole visit, so if the same thing came out twice and was
            // new the first time, both recap cards are marked new.
            shown.isNew = std::ranges::any_of(WeaponStatus, [&](const auto& status) {
                return status.first == chestsToOpen[c].Items[i].TagData && status.second;
            });
            FillCard(*card, chestsToOpen[c].Items[i], shown);
            card->GetNode()->SetLocalScale(glm::vec3(cardScale));
            card->ShowRecap(static_cast<float>(k) * step);
        }
    StartRoutine(EnableAfter(DoubleButton, 1));
    if (LootRecapContainer->GetNode()->ChildCount() > 0) StartRoutine(Wave());
}

float ChestOpenPanel::FitRecap(std::size_t total) {
    // Three columns, their cards as large as the rows of the whole loot allow above the offer.
    auto grid = LootRecapContainer->GetNode()->GetComponent<engine::GridLayout>();
    // Without a grid to arrange, the cards take their full recap width.
    if (!grid) return RecapCardWidth / LootCardWidth;
    // The recap's room at the reference size: the screen less its margins, the title and the offer.
    const glm::vec2 room{672, 820};
    constexpr int columns = 3;
    // Rounds up: seven cards give (7 + 2) / 3 = 3 rows. At least one row is assumed, so the
    // division below never meets 0.
    const auto rows = std::max<std::size_t>(1, (total + columns - 1) / columns);
    // Rows of height h with gaps s between them fill the room when rows * h + (rows - 1) * s =
    // room.y, which gives h = (room.y + s) / rows - s. With three rows and a gap of 10 that is 830
    // / 3 - 10, about 267. Dividing by the aspect turns the height into a width.
    const float byHeight =
        ((room.y + grid->spacing.y) / static_cast<float>(rows) - grid->spacing.y) / LootCardAspect;
    const float width = std::min({RecapCardWidth, byHeight});
    grid->columns = columns;
    grid->cellSize = {width, width * LootCardAspect};
    // The cards are built at LootCardWidth, so the caller needs this scale to fit them into the
    // cells.
    return width / LootCardWidth;
}

engine::Routine ChestOpenPanel::FadeInNoThanks() {
    NoThanksButton->GetNode()->SetActive(true);
    // Unseen and closed to taps for 0.75 seconds. The fade then takes half a second more before
    // the button reacts.
    NoThanksButton->interactable = false;
    NoThanksButton->alpha = 0;
    co_await engine::Seconds(0.75);
    Fade(NoThanksButton, true, 0.5f);
}

engine::Routine ChestOpenPanel::Wave() {
    // Each recap card in turn glows a little, round and round while the recap shows.
    while (recapShown) {
        const auto container = LootRecapContainer->GetNode();
        // The child count is read anew at each step, because ClearRecap may remove the cards
        // during a wait.
        for (std::size_t i = 0; i < container->ChildCount(); ++i) {
            auto card = container->Child(i)->GetComponentInChildren<LootItemCard>(true);
            engine::Ref<engine::CanvasGroup> group = card ? card->Cg : engine::Ref<engine::CanvasGroup>();
            // Fades to 0.7 and back in two halves, which together last as long as the wait below,
            // so the next card starts when this one is done.
            if (group)
                engine::Tweens::Value(
                    1, 0.7f, LootRecapWaveDelay / 2,
                    [group](float alpha) {
                        if (group) group->alpha = alpha;
                    },
                    group)
                    ->SetLoops(2, engine::LoopType::Yoyo)
                    ->SetId(WaveTween);
            co_await engine::Seconds(LootRecapWaveDelay);
            if (!recapShown) co_return;
        }
        // Gives up control at least once a round. With an empty container the loop would otherwise
        // never suspend.
        co_await engine::NextFrame();
    }
}

void ChestOpenPanel::ClearRecap() {
    // The glow is stopped first, so that no tween works on a card while it is being destroyed.
    engine::Tweens::Kill(WaveTween);
    const auto container = LootRecapContainer->GetNode();
    // Ends only because Destroy is expected to take the child out of its parent at once. A removal
    // put off to a later frame would keep this loop running.
    while (container->ChildCount() > 0)
        engine::Destroy(container->Child(container->ChildCount() - 1));
}

void ChestOpenPanel::OnClickDouble() {
    if (!recapShown || doubled || leaving) return;
    UserAccount& account = Account::MyAccount();
    // The payment comes first: if it fails, nothing is claimed and the offer stays open for
    // another try.
    if (!account.Wallet->PayAmount(Currency::Gem(), requiredGems, "buy_double_chest_reward")) {
        if (NoGemsPrefab)
            DialogManager::ShowDialog(*NoGemsPrefab, "", "", false, {}, {},
                                      [](DialogResult result, const DialogValue&, const DialogValue&) {
                                          if (result == DialogResult::Yes) engine::Tweens::Kill(WaveTween);
                                      });
        else
            UISounds::PlayError();
        return;
    }
    // Set right after the payment, so that a second tap cannot pay again.
    doubled = true;
    SetInteractable(DoubleButton, false);
    NoThanksButton->interactable = false;
    for (const auto& chest : chestsToOpen)
        for (const GiftItem& gift : chest.Items)
            gift.ClaimWithNoExpiration(account);
    // Saves the payment and the second set of gifts in one step.
    Account::SaveMyAccount();
    const auto container = LootRecapContainer->GetNode();
    // Starts the effect card by card, 0.05 seconds apart, so the tenth one begins at 0.45.
    for (std::size_t i = 0; i < container->ChildCount(); ++i)
        if (auto card = container->Child(i)->GetComponentInChildren<LootItemCard>(true))
            card->ShowDoubleFX(static_cast<float>(i) * 0.05f);
    StartRoutine(LeaveAfterDoubling());
}

engine::Routine ChestOpenPanel::LeaveAfterDoubling() {
    // Leaves time for the effects. If the player has gone to the shop meanwhile, the leaving flag
    // makes the call below do nothing.
    co_await engine::Seconds(3);
    OnBackToPrevPanel();
}

void ChestOpenPanel::OnBackToPrevPanel() {
    if (leaving) return;
    engine::Tweens::Kill("DisableControl");
    UISounds::Play(OnClickTapToContinue);
    Leave(prevPanel);
}

void ChestOpenPanel::OnClickToShop() {
    if (leaving) return;
    UISounds::PlayClick();
    // The shop panel is the tab before this one.
    TabSwitcher* tabs = TabSwitcher::Instance();
    const int self = tabs ? tabs->GetLocalPanelIndex(engine::Ref<APanel>(this)) : -1;
    // At index 0 or without a switcher there is no tab before this one. The flag then stays false,
    // so the other ways out still work.
    if (tabs && self > 0) {
        leaving = true;
        recapShown = false;
        ClearRecap();
        tabs->TransitionToPanel(self - 1);
    }
}

void ChestOpenPanel::Leave(const engine::Ref<APanel>& panel) {
    // Stays set until the next BeforeActivation, so each visit is left only once. Clearing
    // recapShown also lets the Wave routine end.
    leaving = true;
    recapShown = false;
    ClearRecap();
    TabSwitcher* tabs = TabSwitcher::Instance();
    if (!tabs) return;
    // Without a previous panel it goes to the first tab.
    if (panel)
        tabs->TransitionToPanel(panel);
    else
        tabs->TransitionToPanel(0);
}

}  // namespace game
