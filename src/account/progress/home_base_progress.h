#pragma once
#include "account/storage/storage_provider.h"
#include "core/currency.h"
#include "engine/base/event.h"

#include <array>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace game {

class Counters;

/// One tile of the home-base grid: discovered, unlocked and upgraded with dukats.
class HomeBaseTile {
public:
    enum class TileState { UNDISCOVERED = -1, LOCKED = 0, LEVEL_1 = 1, LEVEL_2 = 2, LEVEL_3 = 3 };

    HomeBaseTile(int x, int y, TileState state, int progressionIndex, std::optional<MoneyAmount> price,
                 std::optional<std::vector<int>> farmData, int hcReward);

    std::string UniqueTag() const { return std::to_string(X) + "_" + std::to_string(Y); }
    void CalculateTilePrice();
    void UpgradeTile(game::Counters* counters);
    void SetTileState(TileState state);
    void UpdatePrice(int amount);
    void SaveDataList(std::vector<int> data) { DataFarmList = std::move(data); }

    engine::Event<TileState> OnUpgrade;
    std::optional<MoneyAmount> Price;
    int X = 0, Y = 0;
    int HCReward = 0;
    TileState State = TileState::UNDISCOVERED;
    int ProgressIndex = 0;
    std::optional<std::vector<int>> DataFarmList;
};

/// The account's record of the home-base grid of 100 by 100 tiles, created on first access from
/// the designers' tables. The tiles that matter for progress are saved.
class HomeBaseProgress {
public:
    static constexpr int GridSize = 100;
    static constexpr int STARTING_PATH_TILE_X = 53, STARTING_PATH_TILE_Y = 51;
    static constexpr int BARN_TILE_X = 56, BARN_TILE_Y = 58;
    static constexpr int MaxFarmValues = 125;

    HomeBaseProgress();

    /// The tile at a position, created on first access; none outside the grid or where the table
    /// has no tile.
    std::shared_ptr<HomeBaseTile> GetTile(int x, int y);
    std::shared_ptr<HomeBaseTile> AddTile(int x, int y, HomeBaseTile::TileState state,
                                          std::optional<MoneyAmount> price,
                                          std::optional<std::vector<int>> farmData);
    int GetTileReward(int x, int y) const;
    void UpgradeTile(int x, int y);
    void UpdateTileState(int x, int y, HomeBaseTile::TileState state);
    bool CanUpgrade(const HomeBaseTile& tile);
    static int GetProgressionIndex(int x, int y);
    const std::vector<std::shared_ptr<HomeBaseTile>>& ImportantTiles() const { return savedTiles; }

    Json ToJson() const;
    /// Tiles outside the grid are logged and skipped; a tile without its position or state, or
    /// with an unknown currency, throws.
    static std::shared_ptr<HomeBaseProgress> FromJson(const Json& json);

    int MaxBaseProgression = 0;
    /// Where a tile's first unlock is counted; set by the account.
    game::Counters* counters = nullptr;

private:
    std::shared_ptr<HomeBaseTile> Saved(int x, int y) const;
    void Place(const std::shared_ptr<HomeBaseTile>& tile);

    std::map<std::string, std::array<int, 3>> baseTileRewards;
    std::vector<std::shared_ptr<HomeBaseTile>> savedTiles;
    std::array<std::unique_ptr<std::array<std::shared_ptr<HomeBaseTile>, GridSize>>, GridSize> tileMap;
};

}  // namespace game
