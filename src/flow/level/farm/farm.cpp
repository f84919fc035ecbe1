/*
 * Runs the farm's economy: crops ripen by a stored minute count, corn sells for dukats, the barn's
 * stock moves to the wallet and the daily chest pays out. FarmPlots keeps no state of its own;
 * Harvest and Ripen both pass the tile through Settle before they rewrite its list. The wallet,
 * income and chest changes are made on the account first and saved after. A chest's use starts
 * with a popup, and the count falls only in Open.
 */
#include "flow/level/farm/farm.h"

#include "account/account.h"
#include "account/progress/home_base_progress.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/currency.h"
#include "engine/animation/animator.h"
#include "engine/base/date_time.h"
#include "engine/base/log.h"
#include "engine/content/type_info.h"
#include "flow/manager/game_manager.h"

#include <algorithm>
#include <limits>

namespace game {

namespace {

// The minute count starts here, so that centuries of minutes fit in the stored values.
const engine::DateTime FarmEpoch(2020, 1, 1, engine::DateTimeKind::Utc);

}  // namespace

bool HomeBasePanel::IsShown() const {
    const IUIElement* element = UI();
    return element && element->IsShowingOrShown() && Owner().ActiveInHierarchy();
}

bool HomeBasePanel::IsControllingGameSpeed() const {
    const IUIElement* element = UI();
    return element && element->IsVisible() && Owner().ActiveInHierarchy();
}

std::int32_t FarmPlots::Minute(const engine::DateTime& utc) {
    // Whole minutes only: 90 seconds after the epoch gives 1. Times before the epoch become 0, so
    // the result is never negative, which Settle relies on.
    const std::int64_t minutes = (utc - FarmEpoch).Ticks() / engine::TimeSpan::TicksPerMinute;
    return static_cast<std::int32_t>(
        std::clamp<std::int64_t>(minutes, 0, std::numeric_limits<std::int32_t>::max()));
}

std::vector<std::int32_t> FarmPlots::Settle(HomeBaseTile& tile, int count, std::int32_t now) {
    std::vector<std::int32_t> plots = tile.DataFarmList.value_or(std::vector<int>{});
    // Compared before the resize, which would hide the difference. A tile with no list yet counts
    // as an empty one.
    bool changed = static_cast<int>(plots.size()) != count;
    plots.resize(static_cast<std::size_t>(std::max(count, 0)), now);
    // PutRightMinutes is 43200: a sowing 43200 minutes ahead stays and one 43201 ahead is reset.
    // Negative values are caught first, so with now at 0 or more the subtraction cannot overflow.
    for (auto& sown : plots)
        if (sown < 0 || sown - now > PutRightMinutes) {
            sown = now;
            changed = true;
        }
    if (changed) tile.SaveDataList(plots);
    return plots;
}

// Returns plots, not corn, and leaves the wallet alone. With now at 1000 and growMinutes at 240, a
// plot sown at 760 is ripe and one sown at 761 is not.
int FarmPlots::Harvest(HomeBaseTile& tile, int count, std::int32_t now, std::int32_t growMinutes) {
    auto plots = Settle(tile, count, now);
    int ripe = 0;
    for (auto& sown : plots)
        if (IsRipe(sown, now, growMinutes)) {
            sown = now;
            ++ripe;
        }
    if (ripe > 0) tile.SaveDataList(plots);
    return ripe;
}

void FarmPlots::Ripen(HomeBaseTile& tile, int count, std::int32_t now, std::int32_t growMinutes) {
    auto plots = Settle(tile, count, now);
    // Only ever moves a sowing back: with now at 1000 and growMinutes at 240, 900 becomes 760
    // while 500 stays. The floor of 0 matters because Settle takes a negative value as broken and
    // sows the plot again.
    for (auto& sown : plots)
        sown = std::min(sown, std::max(now - growMinutes, 0));
    tile.SaveDataList(plots);
}

void FarmManager::Describe(engine::TypeInfo<FarmManager>& type) {
    type.Field("entryKeyframesPopup", &FarmManager::entryKeyframesPopup);
    type.Field("growMinutes", &FarmManager::growMinutes).NonZero();
    type.Field("cornPerPlot", &FarmManager::cornPerPlot).NonZero();
    type.Field("cornPrice", &FarmManager::cornPrice).NonZero();
    type.Field("dailyChestDukats", &FarmManager::dailyChestDukats);
}

engine::Ref<FarmManager> FarmManager::Instance() {
    auto registry = GameRegistry::GetInstance();
    return registry ? registry->GetGameComponent<FarmManager>() : engine::Ref<FarmManager>{};
}

int FarmManager::SellCorn(UserAccount& account) const {
    if (!account.Wallet) return 0;
    const Currency& corn = Currency::CropsCorn();
    const std::int32_t held = (*account.Wallet)[corn];
    if (held <= 0) return 0;
    // Multiplied in 64 bits and capped, so that a huge stock cannot overflow the 32-bit amount.
    // Seven corn at a price of 5 pay 35.
    const std::int64_t paid = std::min<std::int64_t>(static_cast<std::int64_t>(held) * cornPrice,
                                                     std::numeric_limits<std::int32_t>::max());
    account.Wallet->RemoveAmount(corn, held, "marketplace");
    account.Wallet->AddAmount(Currency::Dukat(), static_cast<std::int32_t>(paid), "marketplace");
    account.Counters().IncrementIntCounter("meta.base.corn_sold", held);
    // Saved once corn, dukats and counter have all changed, so that this save holds the whole
    // sale.
    Account::SaveMyAccount();
    return static_cast<int>(paid);
}

int FarmManager::EmptyBarn(UserAccount& account) {
    if (!account.Wallet) return 0;
    int moved = 0;
    const std::pair<const Currency*, const Currency*> stocks[] = {
        {&Currency::CropsStockCorn(), &Currency::CropsCorn()},
        {&Currency::CropsStockTomato(), &Currency::CropsTomato()},
        {&Currency::CropsStockPumpkin(), &Currency::CropsPumpkin()}};
    for (const auto& [stock, crop] : stocks) {
        // Read before the stock is set to 0, since the same amount goes to the crop. The returned
        // sum mixes the crops: 2 corn and 3 tomatoes give 5.
        const std::int32_t held = (*account.Wallet)[*stock];
        if (held <= 0) continue;
        account.Wallet->UpdateAmount(*stock, 0, true);
        account.Wallet->AddAmount(*crop, held, "barn");
        moved += held;
    }
    if (moved > 0) Account::SaveMyAccount();
    return moved;
}

void FarmManager::UpdateBarnIncome(UserAccount& account, const HomeBaseTile& cornField) {
    if (!account.HomeBaseProgress) return;
    auto barn =
        account.HomeBaseProgress->GetTile(HomeBaseProgress::BARN_TILE_X, HomeBaseProgress::BARN_TILE_Y);
    // A missing barn tile counts as closed, and income falls back to 0 if either tile is below
    // LEVEL_1.
    const bool stocking = barn && barn->State >= HomeBaseTile::TileState::LEVEL_1 &&
                          cornField.State >= HomeBaseTile::TileState::LEVEL_1;
    const int income = stocking ? 1 : 0;
    // Leaving here when nothing changed spares a save on each call.
    if (account.IncomeCorn == income) return;
    account.IncomeCorn = income;
    Account::SaveMyAccount();
}

bool DailyLootChest::FirstOfDay(const UserAccount& account) {
    return account.DailyChestAvailableCount >= ChestsPerDay;
}

bool DailyLootChest::CanCurrentlyBeUsed(PlayerController& player, bool attempted) {
    return LootChest::CanCurrentlyBeUsed(player, attempted) &&
           Account::MyAccount().DailyChestAvailableCount > 0;
}

void DailyLootChest::InternalActivate(PlayerController&) {
    if (auto manager = Manager()) manager->OpenPopUpDailyChest(*this);
}

void DailyLootChest::Open() {
    auto& account = Account::MyAccount();
    // The count is checked again, since it may have run out after the chest was activated; the
    // chest is then made usable again.
    if (account.DailyChestAvailableCount <= 0) {
        ResetInteractability(true);
        return;
    }
    // Spent and saved before the lid moves, so leaving during the animation does not bring the
    // chest back.
    --account.DailyChestAvailableCount;
    Account::SaveMyAccount();
    auto farm = FarmManager::Instance();
    // Without a farm in the scene the chest still opens, with 0 dukats.
    SetDrops(nullptr, nullptr, farm ? farm->dailyChestDukats : 0, 0, 0);
    PlaySounds(lidOpenSound);
    if (lidAnimator) lidAnimator->SetBool("Open", true);
    StartRoutine(AnimateOpen({}));
}

void DailyLootChest::EndOpening() {
    // The lid falls back a moment later, and the next of the day's chests waits in it.
    engine::Ref<DailyLootChest> self(this);
    // The chest is passed as a parameter because a coroutine copies its parameters into its own
    // frame; a capture would die with the temporary lambda at the first wait. It is tested after
    // each wait, as the chest may be destroyed meanwhile.
    StartRoutine([](engine::Ref<DailyLootChest> chest) -> engine::Routine {
        co_await engine::Seconds(2);
        if (!chest) co_return;
        co_await chest->CloseChest(chest->openingLength);
        if (chest) chest->ResetInteractability(true);
    }(self));
}

ENGINE_REGISTER(HomeBasePanel, GameComponent);
ENGINE_REGISTER(FarmManager, GameComponent);
ENGINE_REGISTER(DailyLootChest, LootChest);

}  // namespace game
