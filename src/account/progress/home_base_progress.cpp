/*
 * Keeps the grid of home-base tiles with their upgrade states and prices, and stores tiles as
 * JSON. Tiles are created on demand by GetTile or loaded by FromJson, and both go through AddTile,
 * which derives the progression index and reward from data tables. The grid and the saved list
 * share the same tile objects; tiles with a progression index of 0 or less live in the grid alone.
 * MaxBaseProgression rises as tiles are unlocked and helps decide which undiscovered tiles open
 * up.
 */
#include "account/progress/home_base_progress.h"

#include "account/progress/counters.h"
#include "core/data/data_manager.h"
#include "core/json_read.h"
#include "engine/base/errors.h"
#include "engine/base/log.h"

namespace game {
namespace {

bool InGrid(int x, int y) {
    return x >= 0 && x < HomeBaseProgress::GridSize && y >= 0 && y < HomeBaseProgress::GridSize;
}

int TilePrice(int index) {
    const auto& prices = DataManager::GetTable("home-tile-price");
    if (prices.RowCount() == 0) return 0;
    // Clamps so that an index past the table costs the last row's price: with 10 rows, index 12
    // reads row 9.
    return prices.GetInt("tile price", std::clamp(index, 0, prices.RowCount() - 1));
}

}  // namespace

HomeBaseTile::HomeBaseTile(int x, int y, TileState state, int progressionIndex,
                           std::optional<MoneyAmount> price, std::optional<std::vector<int>> farmData,
                           int hcReward)
    : X(x),
      Y(y),
      HCReward(hcReward),
      State(state),
      ProgressIndex(progressionIndex),
      DataFarmList(std::move(farmData)) {
    // A tile with index 0 needs no unlocking, so it begins at LEVEL_1 even when passed in as
    // locked or undiscovered.
    if (progressionIndex == 0 && (state == TileState::LOCKED || state == TileState::UNDISCOVERED))
        State = TileState::LEVEL_1;
    // A negative state without a price stays unpriced here; UpgradeTile or SetTileState can fill
    // it in later.
    if (static_cast<int>(state) >= 0 && !price)
        CalculateTilePrice();
    else
        Price = price;
}

void HomeBaseTile::CalculateTilePrice() {
    Price = MoneyAmount(TilePrice(ProgressIndex), Currency::Dukat());
}

void HomeBaseTile::UpgradeTile(game::Counters* counters) {
    if (State == TileState::LEVEL_3) throw engine::Error("Tile " + UniqueTag() + " is at its highest level");
    State = static_cast<TileState>(static_cast<int>(State) + 1);
    OnUpgrade(State);
    if (!Price) CalculateTilePrice();
    // Counts only the step into LEVEL_1; later upgrades add nothing, and a null counters pointer
    // skips the count.
    if (State == TileState::LEVEL_1 && counters) counters->IncrementIntCounter("meta.base.tile_unlock");
}

// Sets the state directly, without the OnUpgrade call or the unlock count of UpgradeTile, and
// keeps an existing price.
void HomeBaseTile::SetTileState(TileState state) {
    State = state;
    if (!Price && static_cast<int>(state) >= 0) CalculateTilePrice();
}

void HomeBaseTile::UpdatePrice(int amount) {
    if (!Price) throw engine::NullReferenceError("Tile " + UniqueTag() + " has no price");
    Price = MoneyAmount(amount, Price->GetCurrency());
}

HomeBaseProgress::HomeBaseProgress() {
    const auto& rewards = DataManager::GetTable("base-hc-rewards");
    for (int32_t row = 0; row < rewards.RowCount() && row < 200; ++row) {
        int x = rewards.GetInt("x", row), y = rewards.GetInt("y", row);
        // The first row whose x is not positive ends the list, so rows after it are not read.
        if (x <= 0) break;
        baseTileRewards[std::to_string(x) + "_" + std::to_string(y)] = {x, y,
                                                                        rewards.GetInt("hc_reward", row)};
    }
}

// x picks the row and y the column. An x past the last row reuses that row, a y outside the
// columns gives 0, and an empty table gives -1, which GetTile takes as no tile.
int HomeBaseProgress::GetProgressionIndex(int x, int y) {
    const auto& table = DataManager::GetTable("base-progression");
    if (table.RowCount() == 0) return -1;
    int32_t columns = static_cast<int32_t>(table.ColumnNames().size());
    if (y < 0 || y >= columns) return 0;
    return table.GetInt(std::clamp(x, 0, table.RowCount() - 1), y);
}

int HomeBaseProgress::GetTileReward(int x, int y) const {
    auto found = baseTileRewards.find(std::to_string(x) + "_" + std::to_string(y));
    return found == baseTileRewards.end() ? 0 : found->second[2];
}

void HomeBaseProgress::Place(const std::shared_ptr<HomeBaseTile>& tile) {
    auto& column = tileMap[static_cast<std::size_t>(tile->X)];
    // Columns are allocated on first use. X and Y must already lie inside the grid, since nothing
    // checks them here.
    if (!column) column = std::make_unique<std::array<std::shared_ptr<HomeBaseTile>, GridSize>>();
    (*column)[static_cast<std::size_t>(tile->Y)] = tile;
}

std::shared_ptr<HomeBaseTile> HomeBaseProgress::AddTile(int x, int y, HomeBaseTile::TileState state,
                                                        std::optional<MoneyAmount> price,
                                                        std::optional<std::vector<int>> farmData) {
    if (!InGrid(x, y)) throw engine::IndexError(fmt::format("Tile {}_{} is outside the home base", x, y));
    int index = GetProgressionIndex(x, y);
    auto tile =
        std::make_shared<HomeBaseTile>(x, y, state, index, price, std::move(farmData), GetTileReward(x, y));
    // Only tiles with a positive index are saved. Replacing an entry with the same coordinates
    // keeps one per position, so ToJson writes no duplicates.
    if (index > 0) {
        auto same = std::find_if(savedTiles.begin(), savedTiles.end(),
                                 [&](const auto& saved) { return saved->X == x && saved->Y == y; });
        if (same != savedTiles.end())
            *same = tile;
        else
            savedTiles.push_back(tile);
    }
    if (static_cast<int>(state) > 0 && index > MaxBaseProgression) MaxBaseProgression = index;
    Place(tile);
    return tile;
}

std::shared_ptr<HomeBaseTile> HomeBaseProgress::GetTile(int x, int y) {
    if (!InGrid(x, y)) return nullptr;
    // A tile already placed is returned as it stands, without working out its state again.
    if (const auto& column = tileMap[static_cast<std::size_t>(x)])
        if (auto tile = (*column)[static_cast<std::size_t>(y)]) return tile;
    int index = GetProgressionIndex(x, y);
    if (index == -1) return nullptr;
    auto tile =
        AddTile(x, y, index == 0 ? HomeBaseTile::TileState::LEVEL_1 : HomeBaseTile::TileState::UNDISCOVERED,
                std::nullopt, std::nullopt);
    // AddTile has already placed the tile, which matters because CanUpgrade calls GetTile on the
    // neighbours and they may ask for this one in turn; finding it in the grid ends the recursion.
    if (index != 0 && CanUpgrade(*tile)) tile->SetTileState(HomeBaseTile::TileState::LOCKED);
    return (*tileMap[static_cast<std::size_t>(x)])[static_cast<std::size_t>(y)];
}

bool HomeBaseProgress::CanUpgrade(const HomeBaseTile& tile) {
    if (tile.State != HomeBaseTile::TileState::UNDISCOVERED)
        return tile.State != HomeBaseTile::TileState::LEVEL_3;
    const std::array<std::pair<int, int>, 4> neighbours = {
        {{tile.X, tile.Y + 1}, {tile.X, tile.Y - 1}, {tile.X - 1, tile.Y}, {tile.X + 1, tile.Y}}};
    for (const auto& [x, y] : neighbours) {
        auto neighbour = GetTile(x, y);
        // An undiscovered tile needs a neighbour with a state above 0 and overall progress at most
        // one step behind its own index: index 5 needs a MaxBaseProgression of at least 4.
        // Neighbours off the grid come back null and are passed over.
        if (neighbour && static_cast<int>(neighbour->State) > 0 &&
            MaxBaseProgression >= tile.ProgressIndex - 1)
            return true;
    }
    return false;
}

std::shared_ptr<HomeBaseTile> HomeBaseProgress::Saved(int x, int y) const {
    for (const auto& tile : savedTiles)
        if (tile->X == x && tile->Y == y) return tile;
    // Tiles with index 0 or less are not in the list, so UpgradeTile and UpdateTileState throw for
    // them, as for tiles not yet created.
    throw engine::KeyError(fmt::format("No saved tile {}_{}", x, y));
}

void HomeBaseProgress::UpgradeTile(int x, int y) {
    auto tile = Saved(x, y);
    tile->UpgradeTile(counters);
    Place(tile);
    if (tile->ProgressIndex > MaxBaseProgression && static_cast<int>(tile->State) > 0)
        MaxBaseProgression = tile->ProgressIndex;
}

void HomeBaseProgress::UpdateTileState(int x, int y, HomeBaseTile::TileState state) {
    auto tile = Saved(x, y);
    tile->SetTileState(state);
    Place(tile);
}

Json HomeBaseProgress::ToJson() const {
    Json tiles = Json::array();
    for (const auto& tile : savedTiles) {
        Json entry = {{"x", tile->X},
                      {"y", tile->Y},
                      {"currency", tile->Price ? tile->Price->CurrencyKey() : ""},
                      {"price", tile->Price ? tile->Price->Amount() : 0},
                      {"state", static_cast<int>(tile->State)}};
        if (tile->DataFarmList)
            for (std::size_t i = 0; i < tile->DataFarmList->size(); ++i)
                entry["farmData" + std::to_string(i)] = (*tile->DataFarmList)[i];
        tiles.push_back(std::move(entry));
    }
    return Json{{"tiles", std::move(tiles)}};
}

// Wrongly shaped data throws and abandons the whole load, while a tile with a position or state
// out of range is logged and skipped.
std::shared_ptr<HomeBaseProgress> HomeBaseProgress::FromJson(const Json& json) {
    auto record = std::make_shared<HomeBaseProgress>();
    if (json.is_null() || (json.is_object() && json.empty())) return record;
    if (!json.is_object()) throw engine::FormatError("A stored home base must be a JSON object");
    const auto& tiles = json.contains("tiles") ? json["tiles"] : Json::array();
    if (!tiles.is_array()) throw engine::FormatError("Stored home-base tiles are not a list");
    for (const auto& tile : tiles) {
        if (!tile.is_object()) throw engine::FormatError("A stored home-base tile is not a JSON object");
        for (const char* key : {"x", "y", "state"})
            if (!tile.contains(key))
                throw engine::KeyError(std::string("A stored home-base tile lacks \"") + key + "\"");
        int x = ReadInt32(tile["x"]), y = ReadInt32(tile["y"]);
        if (!InGrid(x, y)) {
            engine::LogError("Deserialization error: home-base tile {}_{} lies outside the grid, skipped", x,
                             y);
            continue;
        }
        int state = ReadInt32(tile["state"]);
        if (state < -1 || state > 3) {
            engine::LogError("Deserialization error: home-base tile {}_{} has no state {}, skipped", x, y,
                             state);
            continue;
        }
        auto key = ReadMember(tile, "currency", ReadString, std::string());
        std::optional<MoneyAmount> price;
        if (!key.empty()) {
            const auto* currency = Currency::GetByKey(key);
            if (!currency)
                throw engine::FormatError("A stored home-base tile is priced in no currency: " + key);
            price = MoneyAmount(ReadMember(tile, "price", ReadInt32, 0), *currency);
        }
        std::optional<std::vector<int>> farm;
        // farmData0 marks that a list exists; ToJson writes no such key for an empty list, which
        // therefore reads back as none.
        if (tile.contains("farmData0")) {
            farm.emplace();
            for (int i = 0; i < MaxFarmValues; ++i)
                if (auto found = tile.find("farmData" + std::to_string(i)); found != tile.end())
                    farm->push_back(ReadInt32(*found));
        }
        // Index, reward and MaxBaseProgression are not stored; AddTile works them out again from
        // the current tables. A repeated position replaces the earlier tile.
        record->AddTile(x, y, static_cast<HomeBaseTile::TileState>(state), price, std::move(farm));
    }
    return record;
}

}  // namespace game
