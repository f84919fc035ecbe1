#include "account/account.h"
#include "account/inventories/character_inventory.h"
#include "account/inventories/item_inventory.h"
#include "account/monetisation/ad_rules.h"
#include "account/progress/counters.h"
#include "account/user_account.h"
#include "account/wallet.h"
#include "core/data/characters.h"
#include "core/data/data_manager.h"
#include "core/data/items.h"
#include "core/data/shop_indices.h"
#include "core/data/worlds.h"
#include "core/util.h"
#include "core/util_time.h"
#include "engine/base/errors.h"

// The rules of the designers' data that read or change the player's account: declared with the
// data, kept here beside the state they join.

namespace game {
namespace {

/// The difficulty whose world progress unlocks the characters that need no shards.
constexpr int NormalDifficulty = 0;

}  // namespace

int32_t WorldDescriptor::StageCount() const {
    return StageCountFor(Account::IsAccountInitialized() ? Account::MyAccount().OnboardingVariant() : 0);
}

bool WorldIndex::CanGetBaseReward(const WorldDescriptor& world, int32_t excludedCompletions) {
    if (!world.LimitedDaily) return true;
    // The wildcard tag sums the completions of every difficulty; a literal lookup found nothing
    // and let the limit pass.
    int32_t completions =
        Account::MyAccount().DailyCounters().EvaluateSum("world.*." + world.Tag + ".completed");
    return CanGetBaseRewardWith(world, completions - excludedCompletions);
}

bool CharacterItem::IsAvailable(const UserAccount& account) const {
    int32_t ownedShards = account.CharacterInventory->GetCharacterShards(uniqueTag).value_or(0);
    auto& worlds = DataManager::Instance().Worlds();
    std::optional<int32_t> latestIndex;
    bool latestCompleted = false;
    if (auto latest = account.GetLatestUnlockedWorld(NormalDifficulty)) {
        latestIndex = latest->ProgressionIndex;
        latestCompleted = account.IsWorldCompleted(NormalDifficulty, latest->Tag);
    }
    return IsAvailableWith(ownedShards, latestIndex, latestCompleted, worlds.ProgressionWorlds().Count());
}

std::shared_ptr<CharacterItem> CharacterIndex::GetRandomCharacter(const UserAccount& account,
                                                                  FastRandom* rnd) {
    std::vector<std::string> ownedTags;
    for (const auto& character : ItemList)
        if (account.CharacterInventory->HasCharacter(character->uniqueTag))
            ownedTags.push_back(character->uniqueTag);
    return GetRandomCharacterOf(ownedTags, rnd);
}

bool DailyRewardsIndex::ClaimReward(int32_t index, int32_t count) const {
    if (index < 0 || index >= static_cast<int32_t>(dailyRewards.size()))
        throw engine::IndexError(fmt::format("No daily reward at {}", index));
    const RewardIndex& row = dailyRewards[static_cast<size_t>(index)];
    if (row.key == "gem") {
        for (int32_t i = 0; i < count; ++i)
            Account::MyAccount().Wallet->AddAmount(Currency::Gem(), row.amount, "daily_reward");
        return true;
    }
    auto item = DataManager::Instance().Items().GetItem(row.key, true);
    if (!item) return false;
    // The additions are not checked: a full stock takes nothing and the reward track still moves on.
    auto& inventory = Account::MyAccount().ItemInventory;
    for (int32_t i = 0; i < count; ++i)
        if (inventory) inventory->AddItem(*item, row.amount, false);
    return true;
}

bool DailyUpdateReward::IsAvailable(const UserAccount& account) const {
    return IsAvailableWith(GameProducts::IsOwned(account, gameProductId));
}

void Util::SaveAccount() {
    Account::SaveMyAccount();
}

}  // namespace game
