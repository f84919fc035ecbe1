#pragma once
#include "engine/base/event.h"

#include <functional>
#include <string>

namespace game {

/// The purchase manager: the store of real-money products as the game's rules ask after it. It
/// exists while the outside services have a store and is initialised once that store is; the
/// desktop's store is ready at once, though it sells nothing, so the player's application
/// sessions are booked there as on a phone. Purchases themselves go through `IStore`.
class IAPManager {
public:
    /// Gives the player what a store product holds; the account installs it.
    using Granter = void (*)(const std::string& productId);

    /// The purchase manager, or nullptr while there is no store.
    static IAPManager* Instance();
    /// Whether a purchase manager exists and its store is initialised.
    static bool HasInitializedInstance() { return Instance() && Instance()->IsInitialized(); }
    static bool SetGranter(Granter granter);
    bool IsInitialized() const;
    /// Whether the store has answered whether it is there; the desktop's answers at once.
    bool FinishedInitializing() const { return true; }
    /// The store's price of a product in the player's money, or empty while it has none.
    std::string GetLocalizedProductPrice(const std::string& productId) const;
    bool IsSubscribed(const std::string& productId) const;
    /// Asks the store for the product. A purchase is granted before anyone hears of it; a failed
    /// one takes and grants nothing, and the store tells the player why. `done` hears the result
    /// after `OnProductPurchased`.
    void BuyProduct(const std::string& productId, std::function<void(bool success)> done = {});
    /// Only logs where the store cannot restore.
    void RestorePurchases();

    engine::Event<const std::string&, bool> OnProductPurchased;
};

}  // namespace game
