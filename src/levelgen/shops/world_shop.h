#pragma once
#include "flow/manager/game_component.h"
#include "flow/manager/game_speed.h"
#include "flow/session/current_run.h"
#include "levelgen/shops/world_service.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace game {

class EquipmentItem;
class GameItem;
class GameProduct;
class PerkDescriptor;
class Powerup;
class Talent;
class UserAccount;
template <typename T>
class WorldShop;

/// The overlay that shows a shop's offer and takes the payment: one per kind of offer in a scene.
/// It holds the game while it is open, and locks the shop after a sale.
template <typename T>
class ShopPicker : public GameComponent, public IGameSpeedControl {
public:
    bool SingleInstance() const override { return true; }
    /// Shows what the shop offers the run; false when it shows nothing.
    virtual bool Show(PlaySession& session, WorldShop<T>& shop) = 0;
    bool IsPicked() const { return picked; }
    bool IsControllingGameSpeed() const override {
        const IUIElement* element = UI();
        return element && element->IsVisible() && Owner().ActiveInHierarchy();
    }
    float TargetedGameSpeed() const override { return IsControllingGameSpeed() ? 0.0f : 1.0f; }

protected:
    bool picked = false;
};

/// A booth that offers the run one item, or one set of items, through the picker of its kind.
/// The offer is made at the first visit of a run and shown again unchanged at every later visit.
template <typename T>
class WorldShop : public WorldService {
public:
    using Item = T;
    using Picker = ShopPicker<T>;

    /// The offer made to the run, or nothing before its first visit.
    const T* GetItemFor(const PlaySession& session) const {
        for (const auto& [run, item] : preparedItems)
            if (run.Reads(&session)) return &item;
        return nullptr;
    }

protected:
    void InternalAwake() override {
        WorldService::InternalAwake();
        NotifyShopSpawned();
    }
    /// Makes the shop's record and hands it to the run, which counts every shop generated.
    virtual void NotifyShopSpawned() { RegisterTracker(TrackerType()); }
    virtual std::string TrackerType() const = 0;
    /// Makes the offer for the run; false when there is nothing to offer.
    virtual bool PrepareItem(PlaySession& session) = 0;

    void OnActivate(PlaySession& session, engine::Ref<Actor>) override {
        if (GetItemFor(session) || PrepareItem(session)) EnterShop(session);
    }
    void Store(PlaySession& session, T item) {
        std::erase_if(preparedItems,
                      [&](const auto& entry) { return !entry.first || entry.first.Reads(&session); });
        preparedItems.emplace_back(CurrentRun::Handle(session, this), std::move(item));
    }
    void Forget() { preparedItems.clear(); }

private:
    void RegisterTracker(const std::string& type);
    void EnterShop(PlaySession& session);

    std::vector<std::pair<RunHandle, T>> preparedItems;
};

/// The home base's shop of gem packs and offers: the whole product list.
class IAPShop : public WorldShop<std::vector<std::shared_ptr<GameProduct>>> {
public:
    static void Describe(engine::TypeInfo<IAPShop>&) {}

protected:
    std::string TrackerType() const override { return "IAP_shop"; }
    bool PrepareItem(PlaySession& session) override;
};

/// Sells the run one perk it may take.
class PerkShop : public WorldShop<std::shared_ptr<PerkDescriptor>> {
public:
    static void Describe(engine::TypeInfo<PerkShop>&) {}
    /// Set by the tutorial: its picker then offers no advertisement re-roll.
    bool Onboarding = false;
    /// Forgets every offer and prepares the tutorial's perk for the run.
    void SetOnboarding(PlaySession& session);

protected:
    std::string TrackerType() const override { return "perk_shop"; }
    bool PrepareItem(PlaySession& session) override;
};

/// Offers a strong perk or a healing one.
class PerkOrHealShop
    : public WorldShop<std::pair<std::shared_ptr<PerkDescriptor>, std::shared_ptr<PerkDescriptor>>> {
public:
    static void Describe(engine::TypeInfo<PerkOrHealShop>&) {}

protected:
    std::string TrackerType() const override { return "perk_shop"; }
    bool PrepareItem(PlaySession& session) override;
};

/// Sells one of the cool powerups, taken in turn.
class PowerupShop : public WorldShop<std::shared_ptr<Powerup>> {
public:
    static void Describe(engine::TypeInfo<PowerupShop>&) {}

protected:
    std::string TrackerType() const override { return "powerup_shop"; }
    bool PrepareItem(PlaySession& session) override;
};

/// A vending machine's offer for one run: a belt item of each kind it stocks, and which kind is
/// on special offer (0 food, 1 potion, 2 turret or drone), perhaps for an advertisement.
struct VendingMachineData {
    static constexpr float adCostItemChance = 0.1f;
    /// Keeps the items and draws the offer from the engine's random source.
    explicit VendingMachineData(std::vector<std::shared_ptr<GameItem>> items);
    VendingMachineData(std::vector<std::shared_ptr<GameItem>> items, int32_t offerIndex, bool adOffer)
        : PreparedItems(std::move(items)), OfferIndex(offerIndex), AdOffer(adOffer) {}

    std::vector<std::shared_ptr<GameItem>> PreparedItems;
    int32_t OfferIndex = 0;
    bool AdOffer = false;
};

/// Sells the run belt items: one food, one potion and one turret or drone, drawn at its first
/// visit. It is never locked.
class VendingMachineShop : public WorldShop<VendingMachineData> {
public:
    static void Describe(engine::TypeInfo<VendingMachineShop>&) {}

protected:
    std::string TrackerType() const override { return "vending_machine"; }
    bool PrepareItem(PlaySession& session) override;
};

/// The home base's talent trainer: its picker chooses the talent itself, so nothing is prepared.
class TalentShop : public WorldShop<std::shared_ptr<Talent>> {
public:
    static void Describe(engine::TypeInfo<TalentShop>&) {}

protected:
    std::string TrackerType() const override { return "talent_shop"; }
    bool PrepareItem(PlaySession&) override { return true; }
    void OnActivate(PlaySession& session, engine::Ref<Actor>) override;
};

/// The home base's weapon dealer: the main weapons the account may already use.
class WeaponShop : public WorldShop<std::vector<std::shared_ptr<EquipmentItem>>> {
public:
    static void Describe(engine::TypeInfo<WeaponShop>&) {}
    /// The offer for an account: weapons reached by its furthest world, in index order, without
    /// the ability weapons; a weapon sold in the shop only once owned.
    static std::vector<std::shared_ptr<EquipmentItem>> OfferFor(const UserAccount& account);

protected:
    std::string TrackerType() const override { return "weapon_shop"; }
    bool PrepareItem(PlaySession& session) override;
};

}  // namespace game
