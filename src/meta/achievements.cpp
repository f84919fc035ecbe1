#include "meta/achievements.h"

#include "account/progress/counters.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"
#include "core/data/worlds.h"

#include <algorithm>

namespace game {
namespace {

std::string Lower(std::string text) {
    for (auto& c : text)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

Achievement::Condition CounterAtLeast(std::string expression, int count) {
    return [expression = std::move(expression), count](const UserAccount& account) {
        return const_cast<UserAccount&>(account).Counters().EvaluateSum(expression) >= count;
    };
}

Achievement::Condition WorldCompleted(int difficulty, std::string world) {
    return [difficulty, world = std::move(world)](const UserAccount& account) {
        return account.IsWorldCompleted(difficulty, world);
    };
}

}  // namespace

Achievement::Achievement(UserAccount& account, std::string tag, Kind kind, Sort sort, std::string title,
                         int medals, int gems, std::vector<Condition> completion)
    : kind(kind),
      sort(sort),
      title(std::move(title)),
      account(&account),
      tag(std::move(tag)),
      completion(std::move(completion)) {
    if (medals > 0) GiftRewards.emplace_back(GiftItem::Type::Medals, "", medals);
    if (gems > 0) GiftRewards.emplace_back(GiftItem::Type::Gems, "achievement", gems);
}

bool Achievement::IsRewardClaimed() const {
    const auto& claimed = account->ClaimedAchievements;
    auto has = [&](const std::string& name) {
        return std::find(claimed.begin(), claimed.end(), name) != claimed.end();
    };
    return has(tag) || (!sharedRewardTag.empty() && has(sharedRewardTag));
}

bool Achievement::IsCompleted() const {
    return !tag.empty() && std::all_of(completion.begin(), completion.end(),
                                       [&](const Condition& met) { return met(*account); });
}

bool Achievement::Claim() {
    if (!IsCompleted() || IsRewardClaimed()) return false;
    for (const auto& gift : GiftRewards)
        gift.ClaimWithNoExpiration(*account);
    account->ClaimedAchievements.push_back(tag);
    return true;
}

Achievements::Achievements(UserAccount& account) {
    using K = Achievement::Kind;
    using S = Achievement::Sort;
    auto add = [&](std::string tag, K kind, S sort, std::string title, int medals, int gems,
                   std::vector<Achievement::Condition> when) {
        list.push_back(std::make_unique<Achievement>(account, std::move(tag), kind, sort, std::move(title),
                                                     medals, gems, std::move(when)));
    };
    // The run counts deaths under "actions.", and kills under "kills." + difficulty + "." + world
    // + "." + kind.
    add("death-1", K::Gameplay, S::Slaying, "Die for the first time", 1, 5,
        {CounterAtLeast("actions.*.*.death", 1)});
    for (int kills : {100, 1000, 10000})
        add("kills-" + std::to_string(kills), K::Gameplay, S::Slaying,
            "Kill " + std::to_string(kills) + " zombies", 1, kills / 50,
            {CounterAtLeast("kills.*.*.*", kills)});
    add("talents-1", K::Metagame, S::Collecting, "Upgrade a talent", 1, 5,
        {CounterAtLeast("meta.talentUpgrades.*", 1)});
    add("tiles-5", K::Metagame, S::Collecting, "Unlock 5 home-base tiles", 1, 10,
        {CounterAtLeast("meta.base.tile_unlock", 5)});
    add("spend-1000", K::Metagame, S::Spending, "Spend 1000 dukats", 1, 10,
        {CounterAtLeast("wallet.dukat.spent", 1000)});

    const auto& required = DataManager::Instance().Worlds().RequiredProgressionWorlds();
    for (std::size_t d = 0; d < DifficultyNames.size(); ++d) {
        auto difficulty = Lower(DifficultyNames[d]);
        for (int32_t w = 0; w < required.Count(); ++w) {
            const auto& world = required[w]->Tag;
            int gems = 10 * (w + 1) * (static_cast<int>(d) + 1);
            add(world + "-" + difficulty + "-completed", K::Gameplay, S::World,
                "Complete " + required[w]->Name, 1, gems, {WorldCompleted(static_cast<int>(d), world)});
            // The onboarding names the first world's normal completion, which still pays once.
            if (w == 0 && d == 0) {
                auto& own = *list.back();
                add("world1-normal-completed", K::Gameplay, S::World, "Complete the first world", 1, gems,
                    {WorldCompleted(0, world)});
                own.sharedRewardTag = list.back()->UniqueTag();
                list.back()->sharedRewardTag = own.UniqueTag();
            }
        }
    }
}

Achievement* Achievements::Get(const std::string& tag) {
    for (auto& achievement : list)
        if (achievement->UniqueTag() == tag) return achievement.get();
    return nullptr;
}

std::vector<Achievement*> Achievements::GetAchievements(Achievement::Sort sort) {
    std::vector<Achievement*> found, rest;
    for (auto& achievement : list) {
        if (achievement->sort != sort) continue;
        (achievement->IsCompleted() && !achievement->IsRewardClaimed() ? found : rest)
            .push_back(achievement.get());
    }
    found.insert(found.end(), rest.begin(), rest.end());
    return found;
}

Achievement* Achievements::CheckOne(int kindMask) {
    if (list.empty()) return nullptr;
    robin = (robin + 1) % list.size();
    auto& achievement = *list[robin];
    if ((static_cast<int>(achievement.kind) & kindMask) == 0) return nullptr;
    announced.resize(list.size());
    if (announced[robin] || !achievement.IsCompleted() || achievement.IsRewardClaimed()) return nullptr;
    announced[robin] = true;
    return &achievement;
}

void UserAccount::MakeAchievements() {
    achievements = std::make_shared<game::Achievements>(*this);
}

}  // namespace game
