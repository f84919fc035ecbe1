/*
 * Announces the chests that wait in the account's inbox and leads to the shop where they are
 * opened. SetData reads the inbox, fills the label and icons from it and counts the showing, or
 * starts a routine that closes the dialog when no readable chest is left. The player then leaves
 * through OnClaim or OnClose, and both send the outcome through Report, which reads the inbox
 * again. The onboarding step, given as custom data, decides which controls show and is passed on
 * to the shop.
 */
#include "frontend/chests/chest_claim_dialog.h"

#include "account/account.h"
#include "account/gifts/meta_chest.h"
#include "account/progress/counters.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/shop_indices.h"
#include "engine/audio/audio_clip.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "engine/scene/node.h"
#include "engine/scene/routine.h"
#include "services/analytics.h"
#include "ui/panels/tab_switcher.h"
#include "ui/shop/shop_panel.h"
#include "ui/widgets/ui_sounds.h"

#include <optional>
#include <string>

namespace game {

namespace {

/// The waiting chests that can be read; a damaged one is no chest.
std::vector<MetaChest> Waiting(const UserAccount& account) {
    // Keeps the inbox order, so the first entry here is the first readable one stored. An entry
    // that fails to parse is left out of this list but stays in the inbox.
    std::vector<MetaChest> chests;
    for (const auto& stored : account.ChestInbox) {
        try {
            chests.push_back(MetaChest::FromJson(stored));
        } catch (const std::exception&) {
        }
    }
    return chests;
}

}  // namespace

void ChestClaimDialog::Describe(engine::TypeInfo<ChestClaimDialog>& type) {
    // Only the label is required. The icons, the close button and the pointer may be absent, which
    // is why SetData tests each before using it.
    type.Field("chestIcon", &ChestClaimDialog::chestIcon);
    type.Field("keyIcon", &ChestClaimDialog::keyIcon);
    type.Field("chestLabel", &ChestClaimDialog::chestLabel).Required();
    type.Field("closeBtnObj", &ChestClaimDialog::closeBtnObj);
    type.Field("pointerObj", &ChestClaimDialog::pointerObj);
    type.Field("ChestAudio", &ChestClaimDialog::ChestAudio);
    type.Handler("OnClaim", &ChestClaimDialog::OnClaim);
    type.Handler("OnClose", &ChestClaimDialog::OnClose);
}

std::string ChestClaimDialog::KeysToUse(int chests) {
    return std::string("KEY") + (chests > 1 ? "s" : "") + " TO USE";
}

void ChestClaimDialog::SetData(const std::string& title, const std::string& text, bool,
                               DialogValue customData, DialogValue forwardData, DialogCallback callback) {
    // The step is copied out before customData is moved into the base call, since the pointer
    // looks into it. No integer means 0, which is no onboarding.
    const std::int32_t* step = DialogValueAs<std::int32_t>(customData);
    onboarding = step ? *step : 0;
    GenericDialog::SetData(title, text, false, std::move(customData), std::move(forwardData),
                           std::move(callback));
    UserAccount& account = Account::MyAccount();
    const auto chests = Waiting(account);
    if (chests.empty()) {
        // Nothing to claim: it goes as soon as the host has taken it in.
        StartRoutine(CloseAtOnce());
        // Leaves before the sound and the counter, so an empty inbox does not count as a popup
        // shown.
        return;
    }
    if (closeBtnObj) closeBtnObj->SetActive(onboarding == 0);
    if (pointerObj) pointerObj->SetActive(onboarding > 0);
    const int count = static_cast<int>(chests.size());
    chestLabel->text = std::to_string(count);
    // The number and the words are two texts: the wording goes into the label's first child, if
    // there is one with a text on it.
    if (chestLabel->GetNode()->ChildCount() > 0)
        if (auto second = chestLabel->GetNode()->Child(0)->GetComponent<engine::UiText>())
            second->text = KeysToUse(count);
    // The icons follow the first waiting chest. If the shop index does not know its type, they
    // stay as they were.
    if (const auto* shown =
            DataManager::Instance().Chests().GetChest(MetaChestUtil::TypeName(chests.front().Type))) {
        if (chestIcon) chestIcon->icon = shown->chestSprite;
        if (keyIcon) keyIcon->icon = shown->keyInSprite;
    }
    UISounds::Play(ChestAudio);
    account.Counters().IncrementIntCounter("chest_popup_nb");
}

engine::Routine ChestClaimDialog::CloseAtOnce() {
    // Waiting one frame lets SetData return to its caller first. This way out calls Close
    // directly, so no refusal is reported.
    co_await engine::NextFrame();
    Close(true);
}

void ChestClaimDialog::OnClaim() {
    // Set before Close, so that the answer is already Yes when the dialog closes.
    Result = DialogResult::Yes;
    Close(true);
    // The shop is told which offers to show before the switch below brings it up.
    if (auto shop = TabSwitcher::GetPanel<ShopPanel>())
        shop->ForceSwitchToOffers(shop->titleChests, 0, onboarding > 0 ? 0.5f : 0.25f, onboarding);
    if (Account::IsAccountInitialized())
        Account::MyAccount().Counters().IncrementIntCounter("chest_popup_validated_nb");
    TabSwitcher::Switch<ShopPanel>();
    Report(true);
}

void ChestClaimDialog::OnClose() {
    Close(true);
    Report(false);
}

void ChestClaimDialog::Report(bool accepted) const {
    if (!Account::IsAccountInitialized()) return;
    // The list is local, and the pointer to its first chest holds only during the call. With no
    // readable chest the event gets null.
    const auto chests = Waiting(Account::MyAccount());
    AnalyticsManager::EV_ChestPopup(Account::MyAccount(), chests.empty() ? nullptr : &chests.front(),
                                    accepted);
}

ENGINE_REGISTER(ChestClaimDialog, GenericDialog);

}  // namespace game
