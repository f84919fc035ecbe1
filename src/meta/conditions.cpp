/*
 * Measures how far an account has come on one condition or a list of them, as counts to set
 * against a maximum. The helpers work through the ICondition interface and skip null entries in
 * lists. The conditions keep no progress of their own: each call reads the counters or the cleared
 * worlds from the account.
 */
#include "meta/conditions.h"

#include "account/progress/counters.h"
#include "account/user_account.h"
#include "core/data/data_manager.h"

#include <algorithm>

namespace game {

bool IConditionUtils::IsCompleted(const ICondition& condition, const UserAccount& account) {
    return condition.CompletionState(account) >= condition.CompletionMax();
}

int IConditionUtils::RequiredCount(const ConditionList& conditions) {
    int sum = 0;
    for (const auto& condition : conditions)
        if (condition) sum += condition->CompletionMax();
    return sum;
}

int IConditionUtils::CompletedCount(const ConditionList& conditions, const UserAccount& account) {
    int sum = 0;
    // With targets 10 and 5 and states 25 and 2, the sum is 10 + 2 = 12 of 15. The inner max keeps
    // the upper bound from falling below 0, which std::clamp does not allow.
    for (const auto& condition : conditions)
        if (condition)
            sum +=
                std::clamp(condition->CompletionState(account), 0, std::max(0, condition->CompletionMax()));
    return sum;
}

std::string IConditionUtils::CustomDescriptionOf(const ICondition& condition) {
    // A cast across to an unrelated interface: it gives null, and so an empty text, when the
    // condition's class does not also implement ICustomDescription.
    const auto* described = dynamic_cast<const ICustomDescription*>(&condition);
    return described ? described->CustomDescription() : std::string();
}

int CounterCondition::CompletionState(const UserAccount& account) const {
    auto& counters = const_cast<UserAccount&>(account);
    return daily ? counters.DailyCounters().EvaluateSum(expression)
                 : counters.Counters().EvaluateSum(expression);
}

int WorldCompletedCondition::CompletionState(const UserAccount& account) const {
    return account.IsWorldCompleted(difficulty, world) ? 1 : 0;
}

std::string WorldCompletedCondition::CustomDescription() const {
    std::string level = difficulty >= 0 && difficulty < static_cast<int>(DifficultyNames.size())
                            ? DifficultyNames[static_cast<std::size_t>(difficulty)]
                            : "";
    // Starts at 1 to leave the first letter as it is, so "HARD" would read "Hard". The unsigned
    // char cast matters because tolower is undefined for negative values.
    for (std::size_t i = 1; i < level.size(); ++i)
        level[i] = static_cast<char>(std::tolower(static_cast<unsigned char>(level[i])));
    return "Clear " + worldName + (level.empty() ? "" : " on " + level);
}

}  // namespace game
