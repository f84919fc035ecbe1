#pragma once
#include "core/scene_util.h"
#include "flow/level/interactables/loot_chest.h"
#include "flow/manager/game_component.h"
#include "flow/manager/game_speed.h"

#include <cstdint>
#include <vector>

namespace engine {
class DateTime;
class Node;
}  // namespace engine

namespace game {

class HomeBaseTile;
class UserAccount;

/// A home-base panel of the view that the rules open and close: the marketplace, the barn, the
/// daily chest and the rain over the crops. While it shows, it holds the game.
class HomeBasePanel : public GameComponent, public IGameSpeedControl {
public:
    static void Describe(engine::TypeInfo<HomeBasePanel>&) {}
    bool SingleInstance() const override { return true; }
    virtual void Show(bool active) = 0;
    /// Shown or on its way in.
    bool IsShown() const;
    bool IsControllingGameSpeed() const override;
    float TargetedGameSpeed() const override { return 0; }
};

/// The plots of the crop tile as the account keeps them: one value a plot, the minute of the
/// account's clock at which its crop was sown (minutes since 2020-01-01, universal time). A crop
/// is ripe once `growMinutes` have passed since; harvesting sows it again at once, and a crop left
/// ripe waits as it is, so that a week away ripens each crop once. A clock set back leaves the
/// sowing where it was: the crop waits for the clock to come round again, and a clock turned back
/// and forward ripens nothing twice. Only a sowing more than a month ahead, made while the clock
/// was far ahead and since put right, counts as sown now.
class FarmPlots {
public:
    static constexpr std::int32_t PutRightMinutes = 30 * 24 * 60;
    static std::int32_t Minute(const engine::DateTime& utc);
    /// The sowing minutes of `count` plots, read from the tile and settled against now: missing
    /// or broken plots are sown now, and so are those sown more than a month ahead. Written back
    /// when changed.
    static std::vector<std::int32_t> Settle(HomeBaseTile& tile, int count, std::int32_t now);
    static bool IsRipe(std::int32_t sown, std::int32_t now, std::int32_t growMinutes) {
        return now - sown >= growMinutes;
    }
    /// Harvests every ripe plot and sows it again; returns how many were ripe.
    static int Harvest(HomeBaseTile& tile, int count, std::int32_t now, std::int32_t growMinutes);
    /// Makes every plot ripe now (the rain).
    static void Ripen(HomeBaseTile& tile, int count, std::int32_t now, std::int32_t growMinutes);
};

/// The home base's farm: how crops grow and sell, and where the camera looks at the farm's
/// popups.
class FarmManager : public GameComponent {
public:
    static void Describe(engine::TypeInfo<FarmManager>& type);
    bool SingleInstance() const override { return true; }
    /// The scene's farm, or none.
    static engine::Ref<FarmManager> Instance();

    std::vector<PositionRotation> entryKeyframesPopup;
    /// Minutes from sowing to a ripe crop.
    std::int32_t growMinutes = 240;
    /// Corn that one ripe plot gives.
    std::int32_t cornPerPlot = 3;
    /// Dukats the marketplace pays for one corn.
    std::int32_t cornPrice = 5;
    /// Dukats in the daily chest.
    std::int32_t dailyChestDukats = 60;

    /// Sells every corn of the wallet for dukats; returns the dukats paid, saved with the wallet.
    int SellCorn(UserAccount& account) const;
    /// Moves the barn's crop stocks into the wallet's crops; returns how many moved.
    static int EmptyBarn(UserAccount& account);
    /// The barn stocks corn on the account's clock while it and the corn field are both open: one
    /// step of income for the field. Saved when it changes.
    static void UpdateBarnIncome(UserAccount& account, const HomeBaseTile& cornField);
};

/// The home base's daily chest: the player who stands at it is asked whether to open it. The
/// account holds a few a day; the first of a day opens at once, the others for an advertisement.
class DailyLootChest : public LootChest {
public:
    static void Describe(engine::TypeInfo<DailyLootChest>&) {}
    bool SingleInstance() const override { return true; }
    static constexpr int ChestsPerDay = 3;

    bool CanCurrentlyBeUsed(PlayerController& player, bool attempted) override;
    void InternalActivate(PlayerController& player) override;
    /// Uses one of the account's daily chests, saves the account and opens the chest.
    void Open();
    void Close() {}
    /// None of the day's chests is used yet.
    static bool FirstOfDay(const UserAccount& account);

protected:
    void EndOpening() override;
};

}  // namespace game
