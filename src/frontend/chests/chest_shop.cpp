/*
 * Shows the chest entries of the shop, the free gold and silver chest buttons and the inbox
 * button, and leads the player from each to the opening screen. A bought or free chest is appended
 * to the account's inbox and saved before it is handed over; a chest opened with a key is one
 * already waiting there. ChestHandOver is the shared last step: it finds waiting chests and passes
 * a queue to ChestOpenPanel. The account is the state they share, so conditions checked for
 * display are checked again at the moment of paying or claiming.
 */
#include "frontend/chests/chest_shop.h"

#include "account/account.h"
#include "account/progress/daily_rewards.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/data/data_manager.h"
#include "core/localization/loc_man.h"
#include "core/util_time.h"
#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/rect_transform.h"
#include "engine/gui/selectable.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "frontend/chests/chest_open_panel.h"
#include "services/ad_manager.h"
#include "ui/dialogs/dialog_manager.h"
#include "ui/money/amount_views.h"
#include "ui/panels/tab_switcher.h"
#include "ui/shop/shop_panel.h"
#include "ui/widgets/glow.h"
#include "ui/widgets/ui_sounds.h"

#include <algorithm>

namespace game {

ENGINE_REGISTER(ChestShopView, engine::Component);
ENGINE_REGISTER(FreeGoldChestButton, engine::Component);
ENGINE_REGISTER(FreeSilverChestButton, engine::Component);
ENGINE_REGISTER(ChestInboxButton, engine::Component);

namespace {

// Sets the flag and refreshes at once so the button's look follows it. A null button is ignored.
void SetInteractable(const engine::Ref<engine::Button>& button, bool interactable) {
    if (!button) return;
    button->interactable = interactable;
    button->Refresh();
}

std::string Upper(std::string text) {
    // The character passes through unsigned char because std::toupper is undefined for negative
    // values, which a plain char can hold for bytes outside ASCII.
    std::ranges::transform(text, text.begin(),
                           [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
    return text;
}

// Matches an id against the four chest type names without regard to case; the index of the
// matching name is the enum value, so the order of ChestTypeNames must follow ChestType. An id
// that matches none gives nullopt, and the caller chooses the fallback.
std::optional<MetaChest::ChestType> ParseType(const std::string& id) {
    const std::string upper = Upper(id);
    for (int type = 0; type < 4; ++type)
        if (Upper(GiftItem::ChestTypeNames[type]) == upper) return static_cast<MetaChest::ChestType>(type);
    return std::nullopt;
}

/// A free chest: filled when it is opened, at the player's progress of now.
MetaChest FreeChest(const UserAccount& account, MetaChest::ChestType type) {
    MetaChest chest;
    chest.Type = type;
    chest.Defered = true;
    chest.Progression = ProgressionSnapshot::CreateFor(account);
    return chest;
}

}  // namespace

// Replaces the panel's queue, then switches to it. The order matters: the panel takes its queue
// from ChestsToOpen, so it must be filled before the switch. Without a panel nothing happens, and
// as the callers here pass chests that are already in the saved inbox, such a chest simply stays
// there.
void ChestHandOver::Open(std::vector<MetaChest> chests) {
    auto panel = TabSwitcher::GetPanel<ChestOpenPanel>();
    if (!panel) return;
    panel->ChestsToOpen = std::move(chests);
    TabSwitcher::Switch<ChestOpenPanel>();
}

// Returns a parsed copy of the earliest stored chest of the type and leaves the inbox as it is. An
// entry that fails to parse is skipped, so one unreadable chest does not hide the ones after it.
std::optional<MetaChest> ChestHandOver::FirstInInbox(const UserAccount& account, MetaChest::ChestType type) {
    for (const Json& stored : account.ChestInbox) {
        try {
            MetaChest chest = MetaChest::FromJson(stored);
            if (chest.Type == type) return chest;
        } catch (const std::exception&) {
        }
    }
    return std::nullopt;
}

// Ties the members to the names the engine looks them up by. The fields without Required may be
// null, and the code below tests each of them before use; a new optional field needs the same
// test.
void ChestShopView::Describe(engine::TypeInfo<ChestShopView>& type) {
    using T = ChestShopView;
    type.Field("nameLabel", &T::nameLabel).Required();
    type.Field("nameOutline", &T::nameOutline);
    type.Field("descriptionLabel", &T::descriptionLabel).Required();
    type.Field("descriptionOutline", &T::descriptionOutline);
    type.Field("chestImg", &T::chestImg).Required();
    type.Field("keyImage", &T::keyImage);
    type.Field("priceLabel", &T::priceLabel).Required();
    type.Field("moneyPriceObj", &T::moneyPriceObj).Required();
    type.Field("keyPriceObj", &T::keyPriceObj).Required();
    type.Field("moneyAmountOutline", &T::moneyAmountOutline);
    type.Field("keyPriceOutline", &T::keyPriceOutline);
    type.Field("keyAmountOutline", &T::keyAmountOutline);
    type.Field("backgroundImg", &T::backgroundImg);
    type.Field("priceTagImg", &T::priceTagImg);
    type.Field("wiggle", &T::wiggle);
    type.Field("notEnoughGemsDialog", &T::notEnoughGemsDialog);
    type.Handler("OnClick", &T::OnClick);
}

// Fills the entry from its descriptor and decides whether it shows a key or a price. It also sets
// chestType and hasKey, which OnClick and GiveChest rely on, so it has to run before a click is
// handled. Without a descriptor the entry keeps what it showed.
void ChestShopView::pullData() {
    const auto* descriptor = MyItem();
    if (!descriptor) return;
    nameLabel->text = descriptor->LocName();
    descriptionLabel->text = descriptor->LocDescription();
    for (const auto& outline :
         {nameOutline, descriptionOutline, moneyAmountOutline, keyPriceOutline, keyAmountOutline})
        if (outline) outline->outlineColor = descriptor->outlineColor;
    priceLabel->SetAmount(descriptor->price);
    // An empty sprite name keeps the picture already set, here and for the background.
    if (priceTagImg && !descriptor->priceTagSprite.empty()) priceTagImg->icon = descriptor->priceTagSprite;
    if (backgroundImg && !descriptor->bgdSprite.empty()) backgroundImg->icon = descriptor->bgdSprite;
    chestImg->icon = descriptor->chestSprite;
    if (keyImage) keyImage->icon = descriptor->keyInSprite;
    // An id that names no known type is treated as a Common chest.
    chestType = ParseType(descriptor->id).value_or(MetaChest::ChestType::Common);
    // A key is nothing more than a chest of this type waiting in the inbox. The account check
    // comes first, since MyAccount is only asked once the account is initialized.
    hasKey = Account::IsAccountInitialized() &&
             ChestHandOver::FirstInInbox(Account::MyAccount(), chestType).has_value();
    if (wiggle) wiggle->SetEnabled(hasKey);
    moneyPriceObj->SetActive(!hasKey);
    keyPriceObj->SetActive(hasKey);
}

// Prepares the chest for this click, then takes one of three ways: with a key it opens straight
// away, with enough money it asks first, and otherwise it reports the shortage. The prepared chest
// waits in the member until GiveChest uses it, so the dialog's answer needs no data of its own.
void ChestShopView::OnClick() {
    const auto* descriptor = MyItem();
    if (!descriptor) return;
    const std::string typeName = Upper(MetaChestUtil::TypeName(chestType));
    engine::LogInfo("On chest click: {}", typeName);
    UISounds::PlayClick();
    UserAccount& account = Account::MyAccount();
    MetaChest made;
    made.Type = chestType;
    made.Defered = true;
    // The player's progress is captured at the click, not when the dialog is answered.
    made.Progression = ProgressionSnapshot::CreateFor(account);
    made.SpecialTag = "ShopChest_" + MetaChestUtil::TypeName(chestType);
    chest = made;
    if (hasKey) {
        GiveChest();
    } else if (account.Wallet->HasAmount(descriptor->price)) {
        engine::LogInfo("Question for chest: {}", typeName);
        // The dialog answers later, so the callback holds this reference and tests it before
        // calling back into the entry.
        engine::Ref<ChestShopView> self(this);
        DialogManager::ShowPositiveQuestion(
            "", LocMan::Get("GEN_BUY_DIALOG_MESSAGE"), true, {}, {},
            [self](DialogResult result, const DialogValue& customResult, const DialogValue& forwardData) {
                if (self) self->QuestionDialogCallback(result, customResult, forwardData);
            });
    } else {
        engine::LogInfo("Not enough gems for chest: {}", typeName);
        NotEnoughGems();
    }
}

// Any result other than Yes leaves the wallet and the inbox untouched.
void ChestShopView::QuestionDialogCallback(DialogResult result, const DialogValue&, const DialogValue&) {
    if (result == DialogResult::Yes) GiveChest();
}

void ChestShopView::NotEnoughGems() {
    UISounds::PlayError();
    if (notEnoughGemsDialog) DialogManager::ShowDialog(*notEnoughGemsDialog, "", "", true, {}, {}, {});
}

// Opens a waiting chest or completes the purchase. The prepared chest doubles as a one-time pass:
// both successful ways reset it before handing over, so a repeated call returns at the first check
// and cannot charge twice.
void ChestShopView::GiveChest() {
    const auto* descriptor = MyItem();
    if (!descriptor || !chest) return;
    UserAccount& account = Account::MyAccount();
    const std::string typeName = Upper(MetaChestUtil::TypeName(chestType));
    if (hasKey) {
        auto waiting = ChestHandOver::FirstInInbox(account, chestType);
        if (!waiting) {
            // The key was opened elsewhere since the entry looked: show the price again and
            // neither open nor charge anything.
            pullData();
            return;
        }
        chest.reset();
        // The chest is not removed from the inbox here; ChestOpenPanel does that at the first tap,
        // so a player who leaves before tapping still has the key.
        ChestHandOver::Open({*waiting});
        return;
    }
    // The balance is tested again because it may have changed while the question was on screen.
    if (!account.Wallet->HasAmount(descriptor->price)) {
        NotEnoughGems();
        return;
    }
    engine::LogInfo("Give chest: {}", typeName);
    engine::LogInfo("Pre purchase gems: {}", (*account.Wallet)[Currency::Gem()]);
    engine::LogInfo("Purchased chest: {}, for {} gems", typeName, descriptor->price.Amount());
    // Paid and put in the inbox in one save: a relaunch finds both or neither.
    account.Wallet->RemoveAmount(descriptor->price, "buy_chest");
    account.ChestInbox.push_back(chest->ToJson());
    account.Counters().IncrementIntCounter("shop.chests.bought." + MetaChestUtil::TypeName(chestType));
    Account::SaveMyAccount();
    // Copied before the reset, which destroys the member's value. The copy equals the chest just
    // stored, which lets the opening screen find it in the inbox.
    MetaChest bought = *chest;
    chest.reset();
    ChestHandOver::Open({bought});
}

void FreeGoldChestButton::Describe(engine::TypeInfo<FreeGoldChestButton>& type) {
    type.Field("Text1", &FreeGoldChestButton::Text1).Required();
    type.Field("Text2", &FreeGoldChestButton::Text2).Required();
    type.Field("ChestButton", &FreeGoldChestButton::ChestButton).Required();
    type.Field("Content", &FreeGoldChestButton::Content);
    type.Field("FreebiesRect", &FreeGoldChestButton::FreebiesRect);
    type.Handler("OnClaim", &FreeGoldChestButton::OnClaim);
}

// Shows either the claim offer or the days left, and fits the area's height to whether Content is
// visible.
void FreeGoldChestButton::Refresh() {
    if (!Account::IsAccountInitialized()) return;
    const bool claimable = Account::MyAccount().FreeChests.CanClaimGold();
    if (claimable) {
        Text1->text = "FREE WEEKLY";
        Text2->text = "GOLD CHEST";
    } else {
        Text1->text = "GOLD CHEST IN";
        const auto left =
            FreeChestsAccount::TimeLeftForClaim(Account::MyAccount().FreeChests.GetGoldChestNextClaimTime());
        // Days are rounded up and never fall below 1: six days and one hour left shows "7 DAYS",
        // exactly two days shows "2 DAYS", and the last minutes show "1 DAYS".
        Text2->text = fmt::format(
            "{} DAYS", std::max<std::int64_t>(1, (left.Ticks() + engine::TimeSpan::TicksPerDay - 1) /
                                                     engine::TimeSpan::TicksPerDay));
    }
    SetInteractable(ChestButton, claimable);
    if (Content) Content->SetActive(claimable);
    if (FreebiesRect) FreebiesRect->sizeDelta.y = claimable ? 720.f : 500.f;
}

// Claims the weekly chest, which is of type Rare. The claim time and the chest go into the same
// save, so the week cannot be stored as used without the chest it paid for.
void FreeGoldChestButton::OnClaim() {
    UserAccount& account = Account::MyAccount();
    // A second tap before the button greys out finds the week already used.
    if (!account.FreeChests.CanClaimGold()) return;
    account.FreeChests.GoldChestLastClaimTime = Util::LocalTime();
    MetaChest chest = FreeChest(account, MetaChest::ChestType::Rare);
    account.ChestInbox.push_back(chest.ToJson());
    Account::SaveMyAccount();
    Refresh();
    ChestHandOver::Open({chest});
}

void FreeSilverChestButton::Describe(engine::TypeInfo<FreeSilverChestButton>& type) {
    type.Field("Text1", &FreeSilverChestButton::Text1).Required();
    type.Field("Text2", &FreeSilverChestButton::Text2).Required();
    type.Field("ChestButton", &FreeSilverChestButton::ChestButton).Required();
    type.Field("WiggleAnimation", &FreeSilverChestButton::WiggleAnimation);
    type.Field("ItemsToDisable", &FreeSilverChestButton::ItemsToDisable);
    type.Handler("OnClaim", &FreeSilverChestButton::OnClaim);
}

// Checks about once a second instead of every frame, enough for a countdown in seconds. Unscaled
// time keeps it running when the game's time scale is slowed or paused.
void FreeSilverChestButton::OnUpdate() {
    sinceCheck += engine::Time::UnscaledDelta();
    if (sinceCheck < 1) return;
    sinceCheck = 0;
    CheckTime();
}

void FreeSilverChestButton::CheckTime() {
    if (!Account::IsAccountInitialized()) return;
    const auto& chests = Account::MyAccount().FreeChests;
    // A running ad counts as not claimable, which keeps the button grey until the ad reports back.
    const bool claimable = chests.CanClaimSilver() && !waitingForAd;
    SetInteractable(ChestButton, claimable);
    if (WiggleAnimation) WiggleAnimation->SetEnabled(claimable);
    for (const auto& graphic : ItemsToDisable)
        if (graphic) graphic->color = claimable ? glm::vec4(1) : glm::vec4(0.5f, 0.5f, 0.5f, 1);
    if (claimable) {
        Text1->text = "FREE DAILY";
        Text2->text = "SILVER CHEST";
        return;
    }
    Text1->text = "NEXT CHEST IN";
    const auto left = FreeChestsAccount::TimeLeftForClaim(chests.GetSilverChestNextClaimTime());
    const std::int64_t seconds = left.Ticks() / engine::TimeSpan::TicksPerSecond;
    // Hours are not wrapped at 24, minutes and seconds are wrapped at 60: 3725 seconds gives 1, 62
    // % 60 = 2 and 5, shown as "01:02:05".
    Text2->text = fmt::format("{:02}:{:02}:{:02}", seconds / 3600, seconds / 60 % 60, seconds % 60);
}

// Plays a rewarded ad with the sound muted and grants a Common chest only if it was completed. The
// flag is raised before CheckTime so that the button greys out at once and a second tap returns at
// the first line.
void FreeSilverChestButton::OnClaim() {
    if (waitingForAd || !Account::MyAccount().FreeChests.CanClaimSilver()) return;
    waitingForAd = true;
    CheckTime();
    // The game's own volume comes back afterwards, muted or not.
    const float volume = engine::AudioListener::Volume();
    engine::AudioListener::SetVolume(0);
    engine::Ref<FreeSilverChestButton> self(this);
    AdManager::Instance().ShowRewardedAd(
        [self, volume](AdShowResult result) {
            // The volume is restored before anything else, so every outcome brings the sound back,
            // even when the button is gone.
            engine::AudioListener::SetVolume(volume);
            if (self) self->waitingForAd = false;
            if (result != AdShowResult::Completed) {
                DialogManager::ShowMessage(LocMan::Get("ERROR"), LocMan::Get("ERR_ADS_UNAVAILABLE"));
                if (self) self->CheckTime();
                return;
            }
            UserAccount& account = Account::MyAccount();
            // The claim is tested again because time has passed since the tap. From here on the
            // work is on the account, so the player gets the chest even if self is empty.
            if (!account.FreeChests.CanClaimSilver()) return;
            account.FreeChests.SilverChestLastClaimTime = Util::LocalTime();
            MetaChest chest = FreeChest(account, MetaChest::ChestType::Common);
            account.ChestInbox.push_back(chest.ToJson());
            Account::SaveMyAccount();
            if (self) self->CheckTime();
            ChestHandOver::Open({chest});
        },
        "convertcoins");
}

void ChestInboxButton::Describe(engine::TypeInfo<ChestInboxButton>& type) {
    type.Field("Content", &ChestInboxButton::Content).Required();
    type.Field("CountLabel", &ChestInboxButton::CountLabel).Required();
    type.Field("ChestIcon", &ChestInboxButton::ChestIcon);
    type.Field("ClickSound", &ChestInboxButton::ClickSound);
    type.Field("shopTab", &ChestInboxButton::shopTab);
    type.Handler("OnClick", &ChestInboxButton::OnClick);
}

void ChestInboxButton::OnEnable() {
    lastClear = !DialogManager::AnyVisible();
}

// Visibility is set every frame because dialogs come and go without the count changing; the label
// and icon are redone only when the count differs from the last one seen.
void ChestInboxButton::OnUpdate() {
    if (!Account::IsAccountInitialized()) return;
    const auto& inbox = Account::MyAccount().ChestInbox;
    const int count = static_cast<int>(inbox.size());
    Content->SetActive(count > 0 && !DialogManager::AnyVisible());
    if (count == lastCount) return;
    // Stored before the icon is looked up, so a first entry that fails to parse is tried once per
    // change of count and not every frame. The icon then stays as it was.
    lastCount = count;
    CountLabel->text = std::to_string(count);
    if (count == 0 || !ChestIcon) return;
    try {
        const MetaChest first = MetaChest::FromJson(inbox.front());
        if (const auto* look = DataManager::Instance().Chests().GetChest(MetaChestUtil::TypeName(first.Type)))
            ChestIcon->icon = look->chestSprite;
    } catch (const std::exception&) {
    }
}

// Leads to the shop's chest section and opens nothing itself. The shop is scrolled to the section
// before the tab transition starts, and an empty inbox gives only the error sound.
void ChestInboxButton::OnClick() {
    if (!Account::IsAccountInitialized() || Account::MyAccount().ChestInbox.empty()) {
        UISounds::PlayError();
        return;
    }
    if (ClickSound)
        UISounds::Play(ClickSound);
    else
        UISounds::PlayClick();
    engine::LogInfo("Go to chests!");
    if (auto shop = TabSwitcher::GetPanel<ShopPanel>())
        shop->ForceSwitchToOffers(shop->titleChests, 0, 0.25f, 0);
    if (TabSwitcher* tabs = TabSwitcher::Instance()) tabs->TransitionToPanel(shopTab);
}

}  // namespace game
