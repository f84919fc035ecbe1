/*
 * Keeps a label showing the price of a reroll. The text is written at start, when the panel is
 * shown and after a talent upgrade, and all three paths go through WritePrice.
 */
#include "frontend/daily/reroll_button.h"

#include "account/account.h"
#include "account/inventories/talents.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "engine/content/content.h"
#include "engine/content/type_info.h"
#include "engine/gui/text.h"
#include "ui/dynamic_ui.h"

#include <string>

namespace game {

void RerollButton::Describe(engine::TypeInfo<RerollButton>& type) {
    type.Field("UI", &RerollButton::UI);
    type.Field("text", &RerollButton::text);
    type.Handler("Show", &RerollButton::Show);
    type.Handler("Cancel", &RerollButton::Cancel);
}

void RerollButton::OnCreate() {
    userAccount = Account::IsAccountInitialized() ? &Account::MyAccount() : nullptr;
}

void RerollButton::OnStart() {
    // Comes before the account check because WritePrice also retries the lookup that may have
    // found no account at creation.
    WritePrice();
    if (!userAccount || !userAccount->Talents) return;
    const engine::Ref<RerollButton> self(this);
    // The handler holds a Ref and tests it, so an upgrade reported while the button is being
    // destroyed is ignored.
    upgrades = userAccount->Talents->OnTalentUpgrade.Subscribe([self](ITalent& talent) {
        if (self && !self->IsDestroying()) self->OnTalentUpgrade(talent);
    });
}

void RerollButton::OnDestroy() {
    upgrades = {};
}

int RerollButton::RerollPrice(const UserAccount& account) {
    const int row = account.PlayerUpgradeLevel() - 1;
    // Whole-number division drops the remainder: a cost of 255 gives 25. Upgrade level 1 reads row
    // 0.
    return DataManager::Instance().GetTalentUpgradePriceFor(row) / 10;
}

void RerollButton::WritePrice() {
    if (!userAccount) OnCreate();
    if (text && userAccount) text->text = std::to_string(RerollPrice(*userAccount));
}

void RerollButton::Show() {
    WritePrice();
    if (UI) UI->Show();
}

void RerollButton::Cancel() {
    if (UI) UI->Hide();
}

void RerollButton::OnTalentUpgrade(ITalent&) {
    WritePrice();
}

ENGINE_REGISTER(RerollButton, engine::Component);

}  // namespace game
