#pragma once

namespace game {

/// The purchase manager: the store of real-money products as the game's rules ask after it. It
/// exists while the outside services have a store and is initialised once that store is; the
/// desktop's store is ready at once, though it sells nothing, so the player's application
/// sessions are booked there as on a phone. Purchases themselves go through `IStore`.
class IAPManager {
public:
    /// The purchase manager, or nullptr while there is no store.
    static IAPManager* Instance();
    /// Whether a purchase manager exists and its store is initialised.
    static bool HasInitializedInstance() { return Instance() && Instance()->IsInitialized(); }
    bool IsInitialized() const;
};

}  // namespace game
