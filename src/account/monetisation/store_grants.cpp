// What a store purchase gives: the product's rewards and its owned mark go into the account
// together and are saved at once, before the screens hear of the purchase.
#include "account/account.h"
#include "account/monetisation/ad_rules.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/game_products.h"
#include "engine/base/log.h"
#include "services/iap_manager.h"

namespace game {
namespace {

void GrantStoreProduct(const std::string& productId) {
    if (!Account::IsAccountInitialized()) return;
    UserAccount& account = Account::MyAccount();
    if (auto product = DataManager::Instance().Products().GetProduct(productId))
        for (const auto& gift : product->buyRewards)
            if (gift.ClaimWithNoExpiration(account) != GiftItem::ClaimStatus::OK)
                engine::LogWarning("[IAP] A reward of '{}' could not be given: {}", productId,
                                   gift.ToString());
    GameProducts::MarkPurchased(account, productId);
    Account::SaveMyAccount();
}

[[maybe_unused]] const bool kGrant = IAPManager::SetGranter(&GrantStoreProduct);

}  // namespace
}  // namespace game
