/*
 * Runs the shop page, which shows one of two sections, offers or equipment, in a single shared
 * scroller. The belt and weapon grids are built when the panel is instantiated, while packs,
 * chests, key counts and passes are refreshed before each activation. A request to open the shop
 * at a certain place is kept as a flag and a bookmark until the panel is active, then carried out
 * by switching the section, rebuilding the layout and scrolling to the bookmark. The section has
 * to change first, because the scrolling code works on whatever content the scroller holds at that
 * moment. Account data is read only after a test that the account is initialized.
 */
#include "ui/shop/shop_panel.h"

#include "account/account.h"
#include "account/gifts/meta_chest.h"
#include "account/inventories/item_inventory.h"
#include "account/progress/user_history.h"
#include "account/user_account.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/shop_indices.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/layout.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/scroll_rect.h"
#include "engine/gui/selectable.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "player/weapons/weapon_controller.h"
#include "services/analytics.h"
#include "services/iap_manager.h"
#include "services/outside_services.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/items/item_views.h"
#include "ui/panels/mini_tabs.h"
#include "ui/panels/tab_switcher.h"
#include "ui/shop/pack_entries.h"
#include "ui/shop/shop_lists.h"
#include "ui/shop/skin_entries.h"
#include "ui/tutorial/tutorial_cutout.h"
#include "ui/weapons/weapon_views.h"
#include "ui/widgets/ui_sounds.h"

#include <algorithm>

namespace game {

namespace {

// Compared with the tab switcher's active panel index to tell whether the shop is open now, so it
// must equal the shop's position among the tabs.
constexpr int ShopPanelIndex = 4;
/// The header height that a full last row of a belt grid no longer needs.
constexpr float BeltRowCompensation = 320;
// The shop's weapon cards: two to a row, this far apart.
constexpr int WeaponColumns = 2;
constexpr float WeaponSpacing = 12;
constexpr const char* StoreTermsPage = "https://deadacre.example/store-terms";
constexpr const char* PrivacyPage = "https://deadacre.example/privacy";

/// Whether the account's chest inbox holds a chest of that type.
int CountInbox(const UserAccount& account, MetaChest::ChestType type) {
    // The result is a number: CountKeys shows it as a key amount, and ChestOnboarding only tests
    // that it is above zero. The try block sits inside the loop so that one unreadable entry is
    // skipped and the rest still count; with three stored chests, one of them damaged and two of
    // the wanted type, the result is 2.
    int count = 0;
    for (const auto& stored : account.ChestInbox) {
        try {
            if (MetaChest::FromJson(stored).Type == type) ++count;
        } catch (const std::exception&) {
            // A damaged chest is no key.
        }
    }
    return count;
}

// Finds the chest type of a shop entry from its id, first with the parser and then by comparing
// names without regard to case. An id that matches neither way gives an empty result, which
// callers must test before use.
std::optional<MetaChest::ChestType> ChestTypeOf(const ChestShopDescriptor& chest) {
    const auto parsed = GiftItem::ParseChestType(chest.id);
    if (parsed) return static_cast<MetaChest::ChestType>(*parsed);
    std::string lower = chest.id;
    // The cast to unsigned char is needed because std::tolower is undefined for negative values,
    // which a plain char can hold for non-ASCII bytes.
    for (char& c : lower)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    // The loop index itself becomes the enum value, so the first four names must stand in the same
    // order as the values of MetaChest::ChestType.
    for (int type = 0; type < 4; ++type) {
        std::string name = GiftItem::ChestTypeNames[type];
        for (char& c : name)
            c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == lower) return static_cast<MetaChest::ChestType>(type);
    }
    return std::nullopt;
}

/// The first button inside a node, itself included.
engine::Ref<engine::Button> FirstButton(engine::Node& node) {
    // The search goes depth first: a node's own button wins over those of its children, and an
    // earlier child's whole subtree is searched before the next child. A tree without a button
    // gives an empty reference.
    if (auto button = node.GetComponent<engine::Button>()) return button;
    for (std::size_t i = 0; i < node.ChildCount(); ++i)
        if (auto found = FirstButton(*node.Child(i))) return found;
    return {};
}

/// A move between the shop's pages reads as a move from the shop to itself.
void Navigation(const APanel& shop, const char* page) {
    // The account is passed as null until it is initialized, so moves made before then are
    // reported too.
    AnalyticsManager::EV_NavigationTracker(Account::IsAccountInitialized() ? &Account::MyAccount() : nullptr,
                                           shop.PanelKey(), shop.PanelKey(), page);
}

}  // namespace

void ShopPanel::Describe(engine::TypeInfo<ShopPanel>& type) {
    // ShowSection dereferences the scroller and both content references without a test, which is
    // why these three are required. Optional references are tested before the code below uses
    // them.
    type.Field("scroller", &ShopPanel::scroller).Required();
    type.Field("offersContent", &ShopPanel::offersContent);
    type.Field("tabbedContent", &ShopPanel::tabbedContent);
    type.Field("IAPContent", &ShopPanel::IAPContent).Required();
    type.Field("equipmentContent", &ShopPanel::equipmentContent).Required();
    type.Field("silverKeyAmount", &ShopPanel::silverKeyAmount);
    type.Field("goldKeyAmount", &ShopPanel::goldKeyAmount);
    type.Field("topTabSwitcher", &ShopPanel::topTabSwitcher);
    type.Field("titleGems", &ShopPanel::titleGems);
    type.Field("titleChests", &ShopPanel::titleChests);
    type.Field("titleDrones", &ShopPanel::titleDrones);
    type.Field("titleItems", &ShopPanel::titleItems);
    type.Field("titleSubs", &ShopPanel::titleSubs);
    type.Field("titleSkins", &ShopPanel::titleSkins);
    type.Field("titleDukats", &ShopPanel::titleDukats);
    type.Field("characterSkinList", &ShopPanel::characterSkinList);
    type.Field("starterPackView", &ShopPanel::starterPackView);
    type.Field("humblePackView", &ShopPanel::humblePackView);
    type.Field("gemPacks", &ShopPanel::gemPacks);
    type.Field("dukatPacks", &ShopPanel::dukatPacks);
    type.Field("chestList", &ShopPanel::chestList);
    type.Field("vipPass", &ShopPanel::vipPass);
    type.Field("silverPass", &ShopPanel::silverPass);
    type.Field("claimedFreeStarterPackDialog", &ShopPanel::claimedFreeStarterPackDialog);
    type.Field("chestChancesInfoDialog", &ShopPanel::chestChancesInfoDialog);
    type.Field("itemsGrid", &ShopPanel::itemsGrid);
    type.Field("turretsGrid", &ShopPanel::turretsGrid);
    type.Field("weaponGrid", &ShopPanel::weaponGrid);
    type.Field("switchTime", &ShopPanel::switchTime);
    type.Handler("OnSwitchToGems", &ShopPanel::OnSwitchToGems);
    type.Handler("OnSwitchToEquipment", &ShopPanel::OnSwitchToEquipment);
    type.Handler("OnSwitchShop", &ShopPanel::OnSwitchShop);
    type.Handler("OnChestChancesInfo", &ShopPanel::OnChestChancesInfo);
    type.Handler("OnTermsAndConditions", &ShopPanel::OnTermsAndConditions);
    type.Handler("OnPrivacyPolicy", &ShopPanel::OnPrivacyPolicy);
    type.Handler("OnRestorePurchases", &ShopPanel::OnRestorePurchases);
    type.Handler("OnBack", &ShopPanel::OnBack);
}

// Only stores the request; AfterActivation carries it out, so call this before the shop becomes
// active. A step above zero also makes ChestOnboarding point at a chest the player can open.
void ShopPanel::ForceSwitchToOffers(engine::Ref<engine::RectTransform> bookmark, float, float time,
                                    int step) {
    forceSwitchOffers = true;
    offersBookmark = std::move(bookmark);
    onboarding = step;
    switchTime = time;
}

// Switches at once when the shop is the active tab. Otherwise the request waits for
// AfterActivation, which slides for switchTime and not for the time given here.
void ShopPanel::ForceSwitchToGems(engine::Ref<engine::RectTransform> bookmark, float, float time) {
    offersBookmark = std::move(bookmark);
    auto* tabs = TabSwitcher::Instance();
    if (tabs && tabs->ActivePanelIndex() == ShopPanelIndex)
        DoForceSwitchToGems(time);
    else
        forceSwitchOffers = true;
}

// Always waits for the next activation, even when the shop is already open.
void ShopPanel::ForceSwitchToEquipment(engine::Ref<engine::RectTransform> bookmark, float) {
    forceSwitchEquipment = true;
    equipmentBookmark = std::move(bookmark);
}

void ShopPanel::GoToGems() {
    ForceSwitchToGems(titleGems, 0, 0);
    if (scroller) scroller->SetNormalizedPosition({0, scroller->NormalizedPosition().y});
}

void ShopPanel::GoToDukats() {
    ForceSwitchToGems(titleDukats, 0, 0);
}

void ShopPanel::GoToFreebiez() {
    engine::LogInfo("Scroll to freebiez!");
    // The empty bookmark means that the switch itself does not scroll, so the position is set
    // directly afterwards.
    ForceSwitchToGems({}, 0, 0);
    if (scroller) scroller->SetNormalizedPosition({scroller->NormalizedPosition().x, 0});
}

engine::Routine ShopPanel::StartOnboardingForWeapons(std::shared_ptr<engine::Template> dialog) {
    if (!dialog) co_return;
    DialogValue cell;
    if (weaponGrid) {
        try {
            // A failed lookup of the cell is caught and logged, and the dialog then opens with an
            // empty value, so the onboarding goes on without a weapon to show.
            cell = std::any(weaponGrid->GetWeaponCell("shotgun"));
        } catch (const std::exception& error) {
            engine::LogWarning("The weapon onboarding finds no shotgun: {}", error.what());
        }
    }
    auto shown = DialogManager::ShowDialog(*dialog, "", "", true, cell, {}, {});
    co_await WaitForDialog(shown);
}

void ShopPanel::Instantiate() {
    APanel::Instantiate();
    SetShopBeltItems();
    SetShopWeapons();
    if (Account::IsAccountInitialized())
        slotIncreases = Account::MyAccount().ItemInventory->OnSlotIncrease.Subscribe([this] {
            if (!Account::MyAccount().ItemInventory->CanAddMoreSlots()) SetShopBeltItems();
        });
    CheckBadgeState();
}

void ShopPanel::OnDestroy() {
    // Both callbacks capture this panel, so the subscriptions are dropped here, before the panel
    // is gone.
    slotIncreases = {};
    purchases = {};
}

void ShopPanel::BeforeActivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    auto& data = DataManager::Instance();
    if (gemPacks) gemPacks->Set(data.GemPacks().gemPacks);
    if (dukatPacks) dukatPacks->Set(data.DukatPacks().dukatPacks);
    if (chestList) chestList->SetFromCatalogue();
    if (starterPackView) starterPackView->SetPack();
    if (humblePackView) humblePackView->SetPack();
    CountKeys();
    if (characterSkinList) characterSkinList->Set(data.CharacterSkins().ShopSkins());
    // A world reached or a weapon bought elsewhere since the last visit changes what a card sells.
    if (weaponGrid)
        for (const auto& view : weaponGrid->Views())
            if (view && view->Item()) view->Init(view->Item());
    if (vipPass) vipPass->SetInfo(false);
    if (silverPass) silverPass->SetInfo(false);
    // Purchases are listened to only while the shop is open: BeforeDeactivation drops this
    // subscription, and assigning a new one here replaces any that is left.
    if (auto* store = IAPManager::Instance())
        purchases = store->OnProductPurchased.Subscribe(
            [this](const std::string& id, bool success) { OnProductPurchased(id, success); });
    // Paired with EquipmentShopLeft in BeforeDeactivation.
    if (Account::IsAccountInitialized()) Account::MyAccount().UserHistory->EquipmentShopEntered();
}

void ShopPanel::CountKeys() {
    if (!Account::IsAccountInitialized()) return;
    const auto& account = Account::MyAccount();
    // Silver keys are the Common chests in the inbox and gold keys the Rare ones; no separate key
    // count is read.
    if (silverKeyAmount) silverKeyAmount->SetKeyAmount(CountInbox(account, MetaChest::ChestType::Common));
    if (goldKeyAmount) goldKeyAmount->SetKeyAmount(CountInbox(account, MetaChest::ChestType::Rare));
}

void ShopPanel::AfterActivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    // Opening the shop clears the badge. It is worked out afresh in AfterDeactivation.
    badgeState = false;
    // Offers are tested first, so they win when both requests are pending.
    if (forceSwitchOffers)
        DoForceSwitchToGems(switchTime);
    else if (forceSwitchEquipment)
        DoForceSwitchToEquipment(switchTime);
}

void ShopPanel::BeforeDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    if (Account::IsAccountInitialized()) Account::MyAccount().UserHistory->EquipmentShopLeft();
    purchases = {};
}

void ShopPanel::AfterDeactivation(const engine::Ref<APanel>&, PanelSwitchMode) {
    CheckBadgeState();
    // The player may leave in the middle of the onboarding, so the cutout and the input blocker
    // are removed here and the step is reset; otherwise they could outlast the visit.
    TutorialCutout::ForceStop();
    if (auto* tabs = TabSwitcher::Instance()) tabs->TurnOffOnboardingBlocker();
    onboarding = 0;
}

void ShopPanel::ShowSection(bool offers) {
    IAPContent->GetNode()->SetActive(offers);
    equipmentContent->GetNode()->SetActive(!offers);
    // The scroller must follow the visible section, since SnapTo and Slide move the content it
    // refers to.
    scroller->content = offers ? IAPContent : equipmentContent;
}

// The flag is cleared first so that the next activation does not repeat the switch. Tab 0 stands
// for the offers and tab 1 for the equipment.
void ShopPanel::DoForceSwitchToGems(float time) {
    forceSwitchOffers = false;
    ShowSection(true);
    if (topTabSwitcher && !topTabSwitcher->tabs.empty()) topTabSwitcher->OnTab(topTabSwitcher->tabs[0]);
    if (offersBookmark) SnapTo(offersBookmark, time);
    // Started on every forced switch to the offers, but without a pending step it only holds the
    // blocker for a quarter of a second.
    StartRoutine(ChestOnboarding());
}

void ShopPanel::DoForceSwitchToEquipment(float time) {
    forceSwitchEquipment = false;
    ShowSection(false);
    if (topTabSwitcher && topTabSwitcher->tabs.size() > 1) topTabSwitcher->OnTab(topTabSwitcher->tabs[1]);
    if (equipmentBookmark) SnapTo(equipmentBookmark, time);
}

void ShopPanel::SnapTo(const engine::Ref<engine::RectTransform>& bookmark, float time) {
    // The section may have been switched on just now, so its corners are valid only after the
    // layout is rebuilt.
    engine::RebuildLayout();
    auto content = scroller->content;
    auto view =
        scroller->viewport ? scroller->viewport : scroller->Owner().GetComponent<engine::RectTransform>();
    if (!content || !view) return;
    const auto contentCorners = content->WorldCorners();
    const float worldHeight = contentCorners[1].y - contentCorners[0].y;
    // Both heights are divisors, here and in the scale below, so content without height is left
    // where it is.
    if (worldHeight == 0 || content->Size().y == 0) return;
    // Screen pixels per unit of the content's own space.
    const float scale = worldHeight / content->Size().y;
    const float viewTop = view->WorldCorners()[1].y;
    const float markTop = bookmark->WorldCorners()[1].y;
    const float room = std::max(0.0f, content->Size().y - view->Size().y);
    // Moves the content until the bookmark's top meets the view's top, without scrolling past
    // either end. With a content height of 2000 that covers 1000 pixels, the scale is 0.5; a view
    // top at 900 and a mark at 600 lie 300 pixels apart, which is 600 units. From position 100 the
    // target is 700, and a view height of 800 allows up to 1200.
    const float target = std::clamp(content->anchoredPosition.y + (viewTop - markTop) / scale, 0.0f, room);
    // Both the scroller's own movement and an earlier slide are stopped, since either would keep
    // changing the position that is set next.
    scroller->StopMovement();
    slide.Stop();
    if (time <= 0) {
        content->anchoredPosition.y = target;
        return;
    }
    slide = StartRoutine(Slide(content->anchoredPosition.y, target, time));
}

engine::Routine ShopPanel::Slide(float from, float to, float time) {
    // Moves linearly in unscaled time, so a paused or slowed game clock does not hold it up. From
    // 100 to 700 in 0.5 seconds, the position after 0.25 seconds is 400.
    for (float t = 0; t < time; t += engine::Time::UnscaledDelta()) {
        if (scroller && scroller->content)
            scroller->content->anchoredPosition.y = from + (to - from) * (t / time);
        co_await engine::NextFrame();
    }
    // The loop ends before t reaches the full time, so the exact target is set here.
    if (scroller && scroller->content) scroller->content->anchoredPosition.y = to;
}

engine::Routine ShopPanel::ChestOnboarding() {
    auto* tabs = TabSwitcher::Instance();
    if (tabs) tabs->TurnOnOnboardingBlocker();
    co_await engine::Seconds(0.25f);
    if (onboarding > 0) {
        if (HandChestOnboarding) HandChestOnboarding(onboarding);
        co_await engine::Seconds(0.75f);
        // The blocker goes before the cutout appears, because the player has to be able to press
        // the button it points at.
        if (tabs) tabs->TurnOffOnboardingBlocker();
        engine::Ref<engine::Button> keyed;
        if (chestList && Account::IsAccountInitialized())
            for (const auto& entry : chestList->ItemControllers()) {
                if (!entry || !entry->MyItem()) continue;
                const auto type = ChestTypeOf(*entry->MyItem());
                // Picks the first chest in list order whose type has at least one entry in the
                // inbox.
                if (type && CountInbox(Account::MyAccount(), *type) > 0) {
                    keyed = FirstButton(entry->Owner());
                    break;
                }
            }
        // With no such chest, or while the tabs are moving to another panel, the step is dropped
        // without a cutout.
        if (!keyed || (tabs && tabs->IsInTransition())) {
            onboarding = 0;
        } else {
            co_await TutorialCutout::ShowAndWait(keyed, {.pointerDistance = 0, .blackoutAlpha = 0.6f});
            onboarding = 0;
        }
    }
    if (tabs) tabs->TurnOffOnboardingBlocker();
    co_await engine::NextFrame();
}

void ShopPanel::CheckBadgeState() {
    // Once set, the badge stays until AfterActivation clears it, even if its cause has gone in the
    // meantime.
    if (badgeState || !Account::IsAccountInitialized()) return;
    const auto& account = Account::MyAccount();
    badgeState = !account.UserHistory->WelcomeGiftCollected || account.UserHistory->DailyAdGemsCollected ||
                 !account.ChestInbox.empty();
}

void ShopPanel::SetShopBeltItems() {
    if (itemsGrid) itemsGrid->Init(ItemView::ItemViewType::ShopItem, {});
    if (turretsGrid) turretsGrid->Init(ItemView::ItemViewType::ShopTurret, {});
    // This method runs again when slots increase, and the flag keeps the headers from being
    // shortened twice.
    if (itemCompensation || !Account::IsAccountInitialized()) return;
    if (!Account::MyAccount().ItemInventory->CanAddMoreSlots()) {
        // Items stand three to a row, so a remainder of 0 means a full last row: 6 items shorten
        // the header by 320, while 7 leave it as it is. An empty grid also has remainder 0.
        if (itemsGrid && titleItems && itemsGrid->GameItems().size() % 3 == 0) {
            titleItems->sizeDelta.y -= BeltRowCompensation;
            itemCompensation = true;
        }
        if (turretsGrid && titleDrones && turretsGrid->GameItems().size() % 3 == 0) {
            titleDrones->sizeDelta.y -= BeltRowCompensation;
            itemCompensation = true;
        }
    }
    engine::RebuildLayout();
}

void ShopPanel::SetShopWeapons() {
    if (!weaponGrid) return;
    // Entries that are null or have no weapon template are left out, so the grid can hold fewer
    // cards than the catalogue lists.
    std::vector<engine::Ref<WeaponController>> weapons;
    for (const auto& entry : DataManager::Instance().Weapons().ShopWeapons())
        if (auto weapon = entry ? WeaponTemplateFor(entry->uniqueTag) : engine::Ref<WeaponController>())
            weapons.push_back(weapon);
    weaponGrid->Init(weapons, WeaponColumns, 0, WeaponSpacing);
    engine::RebuildLayout();
}

void ShopPanel::OnSwitchToGems() {
    UISounds::PlayClick();
    ShowSection(true);
    Navigation(*this, "offers");
}

void ShopPanel::OnSwitchToEquipment() {
    UISounds::PlayClick();
    ShowSection(false);
    Navigation(*this, "equipment");
}

void ShopPanel::OnSwitchShop() {
    UISounds::PlayClick();
    // Toggles by the current state of the offers: if they are showing, the equipment comes up, and
    // the other way round.
    ShowSection(!IAPContent->GetNode()->ActiveSelf());
}

void ShopPanel::OnChestChancesInfo() {
    if (chestChancesInfoDialog) DialogManager::ShowDialog(*chestChancesInfoDialog, "", "", false, {}, {}, {});
}

void ShopPanel::OnTermsAndConditions() {
    OutsideServices::Current().extras->OpenPage(StoreTermsPage);
}

void ShopPanel::OnPrivacyPolicy() {
    OutsideServices::Current().extras->OpenPage(PrivacyPage);
}

void ShopPanel::OnRestorePurchases() {
    if (auto* store = IAPManager::Instance()) store->RestorePurchases();
}

void ShopPanel::OnBack() {
    UISounds::PlayClick();
    if (auto* tabs = TabSwitcher::Instance()) tabs->TransitionToPanel(0);
}

void ShopPanel::OnProductPurchased(const std::string& productId, bool success) {
    // Only ids that begin with "product" are reported here, for failed purchases as well as
    // successful ones, since the outcome is passed along.
    if (productId.starts_with("product")) AnalyticsManager::EV_IAP_GEMS(productId, 0, success);
}

ENGINE_REGISTER(ShopPanel, APanel);

}  // namespace game
