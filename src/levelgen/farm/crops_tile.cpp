/*
 * Keeps the crop plots' look and harvest in step with the account's record of the tile. Each
 * method fetches that record afresh and, without one, does nothing. ShowPlots compares the sown
 * minutes with the clock, at awake and then about once a second, and switches each plot's two
 * children. The player's collider leads to HarvestRipe, which saves, throws out corn and redraws;
 * if it gathered nothing, the panel for growing crops opens. The two shops only pass their
 * activation on to the manager.
 */
#include "levelgen/farm/crops_tile.h"

#include "account/account.h"
#include "account/progress/home_base_progress.h"
#include "account/user_account.h"
#include "effects/pickups/pickup_pools.h"
#include "engine/base/date_time.h"
#include "engine/content/type_info.h"
#include "engine/scene/node.h"
#include "engine/scene/time.h"
#include "flow/level/farm/farm.h"
#include "flow/level/level_ender.h"
#include "flow/manager/game_manager.h"

#include <algorithm>

namespace game {

namespace {

// How far a furrow runs to each side of its middle, along the tile's x.
constexpr float FurrowHalfLength = 2.7f;

std::int32_t NowMinute() {
    return FarmPlots::Minute(engine::DateTime::UtcNow());
}

// Without a farm manager a crop takes 240 minutes, so ripeness can still be worked out.
std::int32_t GrowMinutes() {
    auto farm = FarmManager::Instance();
    return farm ? farm->growMinutes : 240;
}

}  // namespace

void CropsTile::Describe(engine::TypeInfo<CropsTile>& type) {
    type.Field("crops", &CropsTile::crops).Required();
    type.Field("tileX", &CropsTile::tileX);
    type.Field("tileY", &CropsTile::tileY);
}

// The pointer owns nothing, so callers use it within one call and don't store it. It is null while
// the account has no home-base progress.
HomeBaseTile* CropsTile::Record() const {
    auto& account = Account::MyAccount();
    if (!account.HomeBaseProgress) return nullptr;
    return account.HomeBaseProgress->GetTile(tileX, tileY).get();
}

void CropsTile::InternalAwake() {
    ShowPlots();
}

void CropsTile::InternalUpdate() {
    // The crops ripen on the clock, which a glance a second follows.
    refresh -= engine::Time::UnscaledDelta();
    if (refresh > 0) return;
    // Set, not added to: a frame of five seconds brings one refresh, not five in a row. As
    // `refresh` starts at 0, the first update draws at once.
    refresh = 1;
    ShowPlots();
}

int CropsTile::RipeCount() const {
    HomeBaseTile* tile = Record();
    if (!tile) return 0;
    const std::int32_t now = NowMinute(), grow = GrowMinutes();
    int ripe = 0;
    for (std::int32_t sown : FarmPlots::Settle(*tile, static_cast<int>(crops.size()), now))
        if (FarmPlots::IsRipe(sown, now, grow)) ++ripe;
    return ripe;
}

void CropsTile::ShowPlots() {
    HomeBaseTile* tile = Record();
    if (!tile) return;
    // Runs at each refresh, so this component drives the barn's income too, not only the plots'
    // look.
    FarmManager::UpdateBarnIncome(Account::MyAccount(), *tile);
    const std::int32_t now = NowMinute(), grow = GrowMinutes();
    const auto plots = FarmPlots::Settle(*tile, static_cast<int>(crops.size()), now);
    for (std::size_t i = 0; i < crops.size() && i < plots.size(); ++i) {
        if (!crops[i]) continue;
        const bool ripe = FarmPlots::IsRipe(plots[i], now, grow);
        if (auto growing = crops[i]->Find("growing")) growing->SetActive(!ripe);
        if (auto grown = crops[i]->Find("ripe")) grown->SetActive(ripe);
    }
}

int CropsTile::HarvestRipe(glm::vec3 near) {
    HomeBaseTile* tile = Record();
    if (!tile || tile->State < HomeBaseTile::TileState::LEVEL_1) return 0;
    const std::int32_t now = NowMinute(), grow = GrowMinutes();
    // Read before Harvest changes the record: the loop below decides from these earlier minutes
    // which plots throw corn.
    const auto before = FarmPlots::Settle(*tile, static_cast<int>(crops.size()), now);
    const int ripe = FarmPlots::Harvest(*tile, static_cast<int>(crops.size()), now, grow);
    // Leaves before the save, so walking over unripe plots writes nothing.
    if (ripe == 0) return 0;
    Account::SaveMyAccount();
    auto farm = FarmManager::Instance();
    const std::int32_t perPlot = farm ? farm->cornPerPlot : 1;
    for (std::size_t i = 0; i < crops.size() && i < before.size(); ++i) {
        if (!crops[i] || !FarmPlots::IsRipe(before[i], now, grow) || !GMgr || !GMgr->CropsPickupPool)
            continue;
        glm::vec3 at = crops[i]->WorldPosition();
        // A plot at x = 10 reaches from 7.3 to 12.7: a harvester at 11 gets the corn at 11, one at
        // 14 gets it at 12.7.
        at.x = std::clamp(near.x, at.x - FurrowHalfLength, at.x + FurrowHalfLength);
        GMgr->CropsPickupPool->SpawnCrops(at + glm::vec3(0, 0.6f, 0), perPlot);
    }
    ShowPlots();
    return ripe;
}

void CropsTile::RainOnCrops() {
    HomeBaseTile* tile = Record();
    if (!tile) return;
    FarmPlots::Ripen(*tile, static_cast<int>(crops.size()), NowMinute(), GrowMinutes());
    Account::SaveMyAccount();
    ShowPlots();
}

void CropsTile::OnTriggerEnter(engine::Collider& other) {
    auto manager = Manager();
    if (!manager || !IsPlayerCharacterCollider(*manager, other)) return;
    HomeBaseTile* tile = Record();
    // HarvestRipe also answers 0 for a locked tile; without this test the panel would open there.
    if (!tile || tile->State < HomeBaseTile::TileState::LEVEL_1) return;
    if (HarvestRipe(other.Owner().WorldPosition()) == 0) manager->OpenPopUpGrowCrops();
}

void MarketPlaceShop::OnActivate(PlaySession&, engine::Ref<Actor>) {
    if (auto manager = Manager()) manager->OpenMarketplaceIndicatorPanel();
}

void BarnShop::OnActivate(PlaySession&, engine::Ref<Actor>) {
    if (auto manager = Manager()) manager->OpenBarnIndicatorPanel();
}

ENGINE_REGISTER(CropsTile, GameComponent);
ENGINE_REGISTER(MarketPlaceShop, WorldService);
ENGINE_REGISTER(BarnShop, WorldService);

}  // namespace game
