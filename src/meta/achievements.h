#pragma once
#include "core/data/gift_item.h"
#include "meta/conditions.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace game {

class UserAccount;

/// One achievement of the account: conditions over the account's statistics or progress, with
/// medals and gems for a reward, claimed once. It stays hidden ("???") until its availability
/// conditions hold, and cannot be claimed before.
class Achievement {
public:
    enum class Category { Gameplay = 1, Metagame = 2 };
    enum class SortCategory { Slaying = 0, Looting = 1, Engagement = 2, World = 3 };

    Achievement(UserAccount& account, std::string tag, Category kind, SortCategory sort, std::string title,
                int medals, int gems, ConditionList completion, ConditionList availability = {},
                std::string iconTag = "");

    const std::string& UniqueTag() const { return tag; }
    UserAccount* Account() const { return account; }
    bool IsRewardClaimed() const;
    bool IsAvailable() const;
    bool IsCompleted() const;
    bool IsSingleCondition() const { return completion.size() == 1; }
    const ICondition* FirstCompletionCondition() const {
        return completion.empty() ? nullptr : completion.front().get();
    }
    const ConditionList& CompletionConditions() const { return completion; }
    /// Claims the rewards once it is available and completed; answers whether it did.
    bool Claim();

    Category kind;
    SortCategory sort;
    std::string title;
    std::string IconTag;
    std::vector<GiftItem> GiftRewards;
    /// Another achievement's tag for the same reward, or "": a claim of either claims both.
    std::string sharedRewardTag;

private:
    UserAccount* account;
    std::string tag;
    ConditionList completion;
    ConditionList availability;
};

/// The account's achievement catalogue: some in every category, and one per world and difficulty
/// level ("<world>-<difficulty>-completed"), whose claim pays the world's first completion.
class Achievements {
public:
    explicit Achievements(UserAccount& account);
    Achievement* Get(const std::string& tag);
    std::vector<Achievement*> GetAchievements(Achievement::SortCategory sort);
    /// Checks one achievement a call, in turn; answers it the first time it is found completed and
    /// unclaimed.
    Achievement* CheckOne(int kindMask);
    std::size_t Count() const { return list.size(); }
    /// The achievement at a place of the catalogue's order, or nullptr past its end.
    Achievement* At(std::size_t index) const { return index < list.size() ? list[index].get() : nullptr; }

private:
    std::vector<std::unique_ptr<Achievement>> list;
    std::size_t robin = 0;
    /// The achievements that `CheckOne` has answered, by their place in the list.
    std::vector<bool> announced;
};

}  // namespace game
