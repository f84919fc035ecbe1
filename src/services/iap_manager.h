#pragma once

namespace game {

/// The purchase manager of the phone's store. The desktop has no store, so there is no instance
/// and nothing waits on one being initialised; real-money products go through `IStore`.
class IAPManager {
public:
    /// The purchase manager of the scene; none on the desktop.
    static IAPManager* Instance() { return nullptr; }
    /// Whether a purchase manager exists and its store is initialised.
    static bool HasInitializedInstance() { return Instance() && Instance()->IsInitialized(); }
    bool IsInitialized() const { return initialized; }

private:
    bool initialized = false;
};

}  // namespace game
