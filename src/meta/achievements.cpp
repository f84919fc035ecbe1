/*
 * Builds an account's achievement catalogue and tells which entries are shown, completed or ready
 * to claim. The constructor fills the list in a fixed order, which CheckOne then walks one entry a
 * call to find something to announce. Claim hands out the gifts and records the tag in the
 * account's ClaimedAchievements, and that same list answers whether a reward was taken. Entries
 * hold a plain pointer to the account, so the account must outlive them.
 */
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

std::shared_ptr<const ICondition> CounterAtLeast(std::string expression, int count) {
    return std::make_shared<CounterCondition>(std::move(expression), count);
}

std::shared_ptr<const ICondition> WorldCompleted(int difficulty, std::string world, std::string name) {
    return std::make_shared<WorldCompletedCondition>(difficulty, std::move(world), std::move(name));
}

// A null condition counts as met, and so does an empty list. That is why an achievement without
// availability conditions is shown from the start.
bool AllMet(const ConditionList& conditions, const UserAccount& account) {
    return std::ranges::all_of(conditions, [&](const auto& condition) {
        return !condition || IConditionUtils::IsCompleted(*condition, account);
    });
}

}  // namespace

Achievement::Achievement(UserAccount& account, std::string tag, Category kind, SortCategory sort,
                         std::string title, int medals, int gems, ConditionList completion,
                         ConditionList availability, std::string iconTag)
    : kind(kind),
      sort(sort),
      title(std::move(title)),
      IconTag(std::move(iconTag)),
      account(&account),
      tag(std::move(tag)),
      completion(std::move(completion)),
      availability(std::move(availability)) {
    // An amount of 0 or less adds no gift, so a claim has no empty rewards to hand out.
    if (medals > 0) GiftRewards.emplace_back(GiftItem::Type::Medals, "", medals);
    if (gems > 0) GiftRewards.emplace_back(GiftItem::Type::Gems, "achievement", gems);
}

// A reward counts as taken when either this tag or its partner's is recorded. After a claim of
// one, the other answers true although its own tag is not in the list.
bool Achievement::IsRewardClaimed() const {
    const auto& claimed = account->ClaimedAchievements;
    auto has = [&](const std::string& name) {
        return std::find(claimed.begin(), claimed.end(), name) != claimed.end();
    };
    return has(tag) || (!sharedRewardTag.empty() && has(sharedRewardTag));
}

bool Achievement::IsAvailable() const {
    return AllMet(availability, *account);
}

// An achievement with an empty tag does not complete, whatever its conditions say.
bool Achievement::IsCompleted() const {
    return !tag.empty() && AllMet(completion, *account);
}

// Refuses a second claim, since the recorded tag makes IsRewardClaimed true. Only its own tag is
// recorded; a partner finds it through sharedRewardTag. The account is not saved here.
bool Achievement::Claim() {
    if (!IsAvailable() || !IsCompleted() || IsRewardClaimed()) return false;
    for (const auto& gift : GiftRewards)
        gift.ClaimWithNoExpiration(*account);
    account->ClaimedAchievements.push_back(tag);
    return true;
}

Achievements::Achievements(UserAccount& account) {
    using K = Achievement::Category;
    using S = Achievement::SortCategory;
    // Appends one achievement, so right after a call list.back() is the new entry. The linking of
    // the first world's pair below depends on this.
    auto add = [&](std::string tag, K kind, S sort, std::string title, int medals, int gems,
                   ConditionList when, ConditionList after = {}, std::string icon = "") {
        list.push_back(std::make_unique<Achievement>(account, std::move(tag), kind, sort, std::move(title),
                                                     medals, gems, std::move(when), std::move(after),
                                                     std::move(icon)));
    };
    // The run counts deaths under "actions.", and kills under "kills." + difficulty + "." + world
    // + "." + kind.
    add("death-1", K::Gameplay, S::Slaying, "Die for the first time", 1, 5,
        {CounterAtLeast("actions.*.*.death", 1)}, {}, "tombstone");
    // Each tier of kills shows once the one before it is reached.
    int previousKills = 0;
    // Gems are a fiftieth of the kills: 2, 20 and 200. The 1000 tier appears after 100 kills and
    // the 10000 tier after 1000.
    for (int kills : {100, 1000, 10000}) {
        ConditionList after;
        if (previousKills > 0) after.push_back(CounterAtLeast("kills.*.*.*", previousKills));
        add("kills-" + std::to_string(kills), K::Gameplay, S::Slaying,
            "Kill " + std::to_string(kills) + " zombies", 1, kills / 50,
            {CounterAtLeast("kills.*.*.*", kills)}, std::move(after), "shambling-zombie");
        previousKills = kills;
    }
    add("talents-1", K::Metagame, S::Engagement, "Upgrade a talent", 1, 5,
        {CounterAtLeast("meta.talentUpgrades.*", 1)}, {}, "upgrade");
    add("tiles-5", K::Metagame, S::Engagement, "Unlock 5 home-base tiles", 1, 10,
        {CounterAtLeast("meta.base.tile_unlock", 5)}, {}, "corn");
    add("spend-1000", K::Metagame, S::Looting, "Spend 1000 dukats", 1, 10,
        {CounterAtLeast("wallet.dukat.spent", 1000)}, {}, "two-coins");

    const auto& required = DataManager::Instance().Worlds().RequiredProgressionWorlds();
    // The index d is itself the difficulty passed to the conditions, while the lower-case name
    // serves only the tag. Changing a name changes the tags, and claims already recorded under the
    // old ones would no longer match.
    for (std::size_t d = 0; d < DifficultyNames.size(); ++d) {
        auto difficulty = Lower(DifficultyNames[d]);
        for (int32_t w = 0; w < required.Count(); ++w) {
            const auto& world = required[w]->Tag;
            // The reward grows with the world's place and the difficulty: the second world (w = 1)
            // at the third level (d = 2) pays 10 * 2 * 3 = 60 gems.
            int gems = 10 * (w + 1) * (static_cast<int>(d) + 1);
            const auto& name = required[w]->Name;
            // A harder level of a world shows once the world is cleared on the level below.
            ConditionList after;
            if (d > 0) after.push_back(WorldCompleted(static_cast<int>(d) - 1, world, name));
            add(world + "-" + difficulty + "-completed", K::Gameplay, S::World, "Complete " + name, 1, gems,
                {WorldCompleted(static_cast<int>(d), world, name)}, std::move(after), "laurels");
            // The onboarding names the first world's normal completion, which still pays once.
            if (w == 0 && d == 0) {
                // Refers to the achievement and not to its slot in the list. The add below may
                // make the vector move its pointers, but the object stays where it is.
                auto& own = *list.back();
                add("world1-normal-completed", K::Gameplay, S::World, "Complete the first world", 1, gems,
                    {WorldCompleted(0, world, name)}, {}, "laurels");
                // The link is set on both sides, so the reward is spent whichever of the two is
                // claimed first.
                own.sharedRewardTag = list.back()->UniqueTag();
                list.back()->sharedRewardTag = own.UniqueTag();
            }
        }
    }
}

// Compares tags from the front and answers null when none matches. The list keeps ownership of
// what is returned.
Achievement* Achievements::Get(const std::string& tag) {
    for (auto& achievement : list)
        if (achievement->UniqueTag() == tag) return achievement.get();
    return nullptr;
}

// Puts the achievements that can be claimed now in front of the rest. Both groups keep the
// catalogue's order.
std::vector<Achievement*> Achievements::GetAchievements(Achievement::SortCategory sort) {
    std::vector<Achievement*> found, rest;
    for (auto& achievement : list) {
        if (achievement->sort != sort) continue;
        (achievement->IsAvailable() && achievement->IsCompleted() && !achievement->IsRewardClaimed() ? found
                                                                                                     : rest)
            .push_back(achievement.get());
    }
    found.insert(found.end(), rest.begin(), rest.end());
    return found;
}

Achievement* Achievements::CheckOne(int kindMask) {
    if (list.empty()) return nullptr;
    // The turn advances before the look-up, so the first call checks index 1 and index 0 comes
    // after the wrap: three entries go 1, 2, 0.
    robin = (robin + 1) % list.size();
    auto& achievement = *list[robin];
    // The categories are single bits, so a mask of 3 accepts both. An entry of another category
    // still uses up its turn.
    if ((static_cast<int>(achievement.kind) & kindMask) == 0) return nullptr;
    // Growing the flags keeps those already set and gives new entries false.
    announced.resize(list.size());
    if (announced[robin] || !achievement.IsAvailable() || !achievement.IsCompleted() ||
        achievement.IsRewardClaimed())
        return nullptr;
    announced[robin] = true;
    return &achievement;
}

void UserAccount::MakeAchievements() {
    // A new catalogue starts its turn and its announcements afresh, so a completed but unclaimed
    // achievement can be answered again. Claims survive, because they are kept on the account.
    achievements = std::make_shared<game::Achievements>(*this);
}

}  // namespace game
