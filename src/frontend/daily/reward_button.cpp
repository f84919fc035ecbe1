/*
 * Chooses the icon and caption of a button each time it is enabled, by whether the player is still
 * shown rewarded advertisements.
 */
#include "frontend/daily/reward_button.h"

#include "account/account.h"
#include "account/monetisation/ad_rules.h"
#include "core/localization/loc_man.h"
#include "engine/content/type_info.h"
#include "engine/gui/graphic.h"
#include "engine/gui/text.h"
#include "services/iap_manager.h"

namespace game {

ENGINE_REGISTER(RewardButton, engine::Component);

void RewardButton::Describe(engine::TypeInfo<RewardButton>& type) {
    using T = RewardButton;
    type.Field("rewardButtonImage", &T::rewardButtonImage).Required();
    type.Field("tvSprite", &T::tvSprite);
    type.Field("vipSprite", &T::vipSprite);
    type.Field("generalText", &T::generalText);
    type.Field("label", &T::label);
}

// Until both are ready the look stays as it was, and the next enabling tries again.
void RewardButton::SetupInfo() {
    // The look waits until the store knows what the player bought.
    if (!IAPManager::HasInitializedInstance() || !Account::IsAccountInitialized()) return;
    const bool ads = AdRules::ShowRewarded(Account::MyAccount());
    if (label) label->text = ads ? LocMan::Get(generalText) : "FREE";
    // Used without a check because Describe marks the image as required, while the label may be
    // absent.
    rewardButtonImage->icon = ads ? tvSprite : vipSprite;
}

}  // namespace game
