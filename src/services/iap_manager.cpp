/*
 * Answers questions about products and carries out purchases through the store held by
 * OutsideServices, looking it up anew on each call. A purchase runs from the store's result to the
 * granter, then to the event and last to the caller's callback.
 */
#include "services/iap_manager.h"

#include "engine/base/log.h"
#include "services/outside_services.h"

namespace game {

namespace {

IAPManager::Granter granter = nullptr;

}  // namespace

// The object outlives a missing store, so event subscribers remain when one returns. Callers must
// check for null.
IAPManager* IAPManager::Instance() {
    static IAPManager manager;
    return OutsideServices::Current().store ? &manager : nullptr;
}

bool IAPManager::SetGranter(Granter grant) {
    granter = grant;
    return true;
}

bool IAPManager::IsInitialized() const {
    const auto& store = OutsideServices::Current().store;
    return store && store->IsInitialized();
}

std::string IAPManager::GetLocalizedProductPrice(const std::string& productId) const {
    const auto& store = OutsideServices::Current().store;
    // An unready store and a product without a price both give an empty string.
    return store && store->IsInitialized() ? store->LocalizedPrice(productId).value_or("") : "";
}

bool IAPManager::IsSubscribed(const std::string& productId) const {
    const auto& store = OutsideServices::Current().store;
    return store && store->IsSubscribed(productId);
}

void IAPManager::BuyProduct(const std::string& productId, std::function<void(bool)> done) {
    const auto& store = OutsideServices::Current().store;
    // Shared by the early failure and the store's answer, so listeners hear of both.
    auto finish = [this, productId, done = std::move(done)](bool success) {
        OnProductPurchased.Raise(productId, success);
        if (done) done(success);
    };
    if (!store || !store->IsInitialized()) {
        engine::LogWarning("[IAP] The store is not ready; '{}' was not bought", productId);
        finish(false);
        return;
    }
    store->BuyProduct(productId, OnceCallback<PurchaseResult>(
                                     [productId, finish](PurchaseResult result) {
                                         const bool success = result == PurchaseResult::Purchased;
                                         // The grant comes first, so listeners already see the
                                         // product's contents.
                                         if (success && granter) granter(productId);
                                         finish(success);
                                     },
                                     PurchaseResult::Failed));
}

void IAPManager::RestorePurchases() {
    engine::LogInfo("[IAP] Restoring purchases is not available on this platform");
}

}  // namespace game
