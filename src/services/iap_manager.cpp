#include "services/iap_manager.h"

#include "services/outside_services.h"

namespace game {

IAPManager* IAPManager::Instance() {
    static IAPManager manager;
    return OutsideServices::Current().store ? &manager : nullptr;
}

bool IAPManager::IsInitialized() const {
    const auto& store = OutsideServices::Current().store;
    return store && store->IsInitialized();
}

}  // namespace game
