/*
 * Runs the home base's interface root and its header. Both components put themselves into one
 * shared slot when they are created and leave it when they are destroyed, so static calls from
 * elsewhere reach them without holding a reference. The root compares the pause state on each
 * frame to book visits and sessions in the account's history, while a routine ticks the account
 * once a second. The header passes the front panel's wish on to its visuals, controls and medal
 * strip, and its buttons lead to dialogs, the yard's shop or the shop tab.
 */
#include "frontend/home_base/home_base_ui.h"

#include "account/account.h"
#include "account/progress/user_history.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "engine/audio/haptics.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/selectable.h"
#include "engine/scene/application.h"
#include "engine/scene/node.h"
#include "engine/scene/scene.h"
#include "flow/manager/game_manager.h"
#include "flow/manager/game_registry.h"
#include "flow/session/current_run.h"
#include "flow/startup/lifecycle.h"
#include "frontend/achievements/achievements_panel.h"
#include "frontend/game_menu.h"
#include "levelgen/room_generator.h"
#include "levelgen/shops/world_shop.h"
#include "services/iap_manager.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/dynamic_ui.h"
#include "ui/panels/tab_switcher.h"
#include "ui/shop/shop_panel.h"
#include "ui/widgets/ui_sounds.h"

namespace game {

ENGINE_REGISTER(HomeBaseUI, engine::Component);
ENGINE_REGISTER(FrontendHeader, GameComponent);

namespace {

// Either reference may be empty, so readers test it before use.
struct RootSlot {
    engine::Ref<HomeBaseUI> root;
    engine::Ref<FrontendHeader> header;
};

// The public lookups ask Application::Exists before they come here, since the slot is kept with
// the application.
RootSlot& Roots() {
    return engine::AppStatic<RootSlot>();
}

}  // namespace

void HomeBaseUI::Describe(engine::TypeInfo<HomeBaseUI>& type) {
    type.Field("UI", &HomeBaseUI::UI);
    type.Field("checkSessionStart", &HomeBaseUI::checkSessionStart);
    type.Handler("OpenMenu", &HomeBaseUI::OpenMenu);
    type.Field("achievementsDialog", &HomeBaseUI::achievementsDialog);
    type.Handler("OnAchievements", &HomeBaseUI::OnAchievements);
}

bool HomeBaseUI::Initialized() {
    return engine::Application::Exists() && Roots().root;
}

HomeBaseUI* HomeBaseUI::GetInstance() {
    if (!engine::Application::Exists()) return nullptr;
    return Roots().root.Get();
}

// The newest root takes the slot even when an older one still holds it; OnDestroy allows for that.
void HomeBaseUI::OnCreate() {
    Roots().root = engine::Ref<HomeBaseUI>(this);
}

void HomeBaseUI::OnDestroy() {
    // Only the holder empties the slot. If a new root is created before the old one is destroyed,
    // the old one finds another in its place and leaves it there.
    if (Roots().root.Get() == this) Roots().root = {};
}

void HomeBaseUI::OnStart() {
    StartRoutine(PeriodicChecks());
    // The start of the component counts as the first visit; later visits are booked on resume in
    // OnUpdate.
    Account::MyAccount().UserHistory->HomeBaseEntered();
}

// Compares the pause state with the one last seen, so each pause or resume is booked once and not
// on every frame it lasts. A pause ends both the session and the visit; a resume begins a visit at
// once but only marks the session start as waiting.
void HomeBaseUI::OnUpdate() {
    if (!Account::IsAccountInitialized()) return;
    UserAccount& account = Account::MyAccount();
    if (const bool paused = Lifecycle::IsPaused(); paused != wasPaused) {
        wasPaused = paused;
        if (paused) {
            if (account.UserHistory) {
                account.UserHistory->SessionEnd();
                account.UserHistory->HomeBaseLeft();
            }
        } else {
            checkSessionStart = true;
            if (account.UserHistory) account.UserHistory->HomeBaseEntered();
        }
        Account::SaveMyAccount();
    }
    // The flag stays set from frame to frame until the purchase manager has an initialized
    // instance, so a session start is booked late rather than lost.
    if (checkSessionStart && IAPManager::HasInitializedInstance()) {
        if (account.UserHistory) account.UserHistory->CheckForSessionStart();
        checkSessionStart = false;
    }
}

// Checks first and waits afterwards, so the first check does not lag a second behind. The loop has
// no end of its own.
engine::Routine HomeBaseUI::PeriodicChecks() {
    for (;;) {
        Account::MyAccount().CheckForUpdates();
        co_await engine::RealSeconds(1);
    }
}

void HomeBaseUI::Show() {
    if (UI) UI->Show();
}

void HomeBaseUI::Hide() {
    if (UI) UI->Hide();
}

// Without a dialog template the button does nothing, not even the click sound.
void HomeBaseUI::OnAchievements() {
    if (!achievementsDialog) return;
    DialogManager::ShowDialog(*achievementsDialog, "", "", true, {}, {}, {});
    UISounds::PlayClick();
}

void HomeBaseUI::OpenMenu() {
    if (auto manager = GameRegistry::GetInstance())
        if (auto menu = manager->GetGameComponent<GameMenu>()) menu->ShowInHomeBase();
}

void FrontendHeader::Describe(engine::TypeInfo<FrontendHeader>& type) {
    type.Field("MyUI", &FrontendHeader::MyUI).Required();
    type.Field("InteractiveVisuals", &FrontendHeader::InteractiveVisuals);
    type.Field("InteractiveControls", &FrontendHeader::InteractiveControls);
    type.Field("AchievementsPanel", &FrontendHeader::AchievementsPanel);
    type.Field("refillEnergyDialog", &FrontendHeader::refillEnergyDialog);
    type.Handler("BuyEnergy", &FrontendHeader::BuyEnergy);
    type.Handler("BuyGems", &FrontendHeader::BuyGems);
    type.Handler("BuyDukats", &FrontendHeader::BuyDukats);
    type.Field("dailyQuestsDialog", &FrontendHeader::dailyQuestsDialog);
    type.Handler("OnQuestsClick", &FrontendHeader::OnQuestsClick);
}

void FrontendHeader::OnQuestsClick() {
    // The order matters: the account is asked for its season only once it is known to be
    // initialized.
    if (!dailyQuestsDialog || !Account::IsAccountInitialized() || !Account::MyAccount().SeasonActive()) {
        UISounds::PlayError();
        return;
    }
    UISounds::PlayClick();
    DialogManager::ShowDialog(*dailyQuestsDialog, "", "", false, {}, {}, {});
}

// Returns the registered header, or finds it by its path in the active scene and remembers it. The
// search serves calls that come before InternalAwake; when it fails, the slot stays empty and the
// next call searches again.
engine::Ref<FrontendHeader> FrontendHeader::Instance() {
    if (!engine::Application::Exists()) return {};
    auto& slot = Roots().header;
    if (!slot)
        if (auto node = engine::Application::Current().ActiveScene().Find(Path))
            slot = node->GetComponent<FrontendHeader>();
    return slot;
}

// The hook captures no header and goes through the static ApplyState. It may therefore outlive
// this header: it then reaches the next one, or does nothing.
void FrontendHeader::InternalAwake() {
    Roots().header = engine::Ref<FrontendHeader>(this);
    // The panel switcher hands the header each panel's wish.
    PanelSwitcher::ApplyHeaderState = [](UIDisplayState wanted) { ApplyState(wanted); };
}

void FrontendHeader::InternalDestroy() {
    if (Roots().header.Get() == this) Roots().header = {};
}

void FrontendHeader::ApplyState(UIDisplayState wanted) {
    if (auto header = Instance()) header->ApplyDisplayState(wanted);
}

void FrontendHeader::Show() {
    if (auto header = Instance()) header->MyUI->Show();
}

void FrontendHeader::Hide() {
    if (auto header = Instance()) header->MyUI->Hide();
}

void FrontendHeader::InstantShow() {
    if (auto header = Instance()) header->MyUI->InstantShow();
}

void FrontendHeader::InstantHide() {
    if (auto header = Instance()) header->MyUI->InstantHide();
}

// Visible and Hidden both leave the visuals and controls enabled, so a header that was hidden
// comes back ready for use. Disabled switches them off but still shows the header, through the
// else branch below.
void FrontendHeader::ApplyDisplayState(UIDisplayState wanted) {
    state = wanted;
    const bool enabled = wanted != UIDisplayState::Disabled;
    for (const auto& visual : InteractiveVisuals)
        if (visual) visual->SetActive(enabled);
    for (const auto& control : InteractiveControls)
        if (control) {
            control->interactable = enabled;
            control->Refresh();
        }
    if (wanted == UIDisplayState::Hidden)
        MyUI->Hide();
    else
        MyUI->Show();
    if (AchievementsPanel) AchievementsPanel->ApplyDisplayState(wanted);
}

void FrontendHeader::BuyEnergy() {
    engine::Haptics::Play(engine::HapticPreset::Selection);
    UISounds::PlayClick();
    Wallet& wallet = *Account::MyAccount().Wallet;
    // The click is answered in any case, but the dialog opens only below the limit: with a limit
    // of 20, a wallet of 19 opens it and one of 20 does not.
    if (refillEnergyDialog && wallet[Currency::Energy()] < Wallet::GetCurrentLimitFor(&Currency::Energy()))
        DialogManager::ShowDialog(*refillEnergyDialog, "", "", true, {}, {}, {});
}

void FrontendHeader::BuyGems() {
    engine::Haptics::Play(engine::HapticPreset::Selection);
    UISounds::PlayClick();
    // The yard's mailbox sells the gem packs; a base without it sends the player to the shop's gems.
    if (OpenProductShop()) return;
    if (auto shop = TabSwitcher::GetPanel<ShopPanel>()) shop->GoToGems();
    TabSwitcher::Switch<ShopPanel>();
}

// Needs a game manager, a session and a room generator whose map covers the product tile. The
// first shop among the tile's components is entered.
bool FrontendHeader::OpenProductShop() {
    auto manager = Manager();
    PlaySession* session = GameManager::Session();
    if (!manager || !session) return false;
    auto rooms = manager->Generator<RoomGenerator>();
    // OnMap is asked first, so GetTile is called only for a tile that the map holds.
    if (!rooms || !rooms->OnMap(ProductShopTile.x, ProductShopTile.y)) return false;
    for (const auto& component : rooms->GetTile(ProductShopTile.x, ProductShopTile.y).Components)
        if (auto shop = component.As<IAPShop>()) {
            manager->NotifyShopEnter<IAPShop::Picker, WorldShop<IAPShop::Item>>(*session, *shop);
            // The answer keeps BuyGems from switching to the shop tab as well.
            return true;
        }
    return false;
}

// Goes straight to the shop tab, without trying the yard's shop as BuyGems does. The section is
// chosen before the switch.
void FrontendHeader::BuyDukats() {
    engine::Haptics::Play(engine::HapticPreset::Selection);
    UISounds::PlayClick();
    if (auto shop = TabSwitcher::GetPanel<ShopPanel>()) shop->GoToDukats();
    TabSwitcher::Switch<ShopPanel>();
}

}  // namespace game
