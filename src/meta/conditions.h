#pragma once
#include <memory>
#include <string>
#include <vector>

namespace game {

class UserAccount;

/// What an achievement or a quest waits on, as a count: how far the account has come and how far
/// it must, so that a row can show it as a bar.
class ICondition {
public:
    virtual ~ICondition() = default;
    virtual int CompletionState(const UserAccount& account) const = 0;
    virtual int CompletionMax() const = 0;
};

/// A condition that says its progress in words where a bar tells nothing ("Clear the Outskirts").
class ICustomDescription {
public:
    virtual ~ICustomDescription() = default;
    virtual std::string CustomDescription() const = 0;
};

using ConditionList = std::vector<std::shared_ptr<const ICondition>>;

namespace IConditionUtils {
bool IsCompleted(const ICondition& condition, const UserAccount& account);
/// The sum of the conditions' maxima; 0 for none.
int RequiredCount(const ConditionList& conditions);
/// The sum of their states, each capped at its maximum, so that one far past its goal does not
/// fill the bar for another.
int CompletedCount(const ConditionList& conditions, const UserAccount& account);
/// The condition's own text when it has one, else "".
std::string CustomDescriptionOf(const ICondition& condition);
}  // namespace IConditionUtils

/// A sum of the account's counters (or of today's) that must reach a target.
class CounterCondition : public ICondition {
public:
    CounterCondition(std::string expression, int target, bool daily = false)
        : expression(std::move(expression)), target(target), daily(daily) {}
    int CompletionState(const UserAccount& account) const override;
    int CompletionMax() const override { return target; }
    const std::string& Expression() const { return expression; }

private:
    std::string expression;
    int target;
    bool daily;
};

/// A world cleared at a difficulty: done or not, so it tells itself in words.
class WorldCompletedCondition : public ICondition, public ICustomDescription {
public:
    WorldCompletedCondition(int difficulty, std::string world, std::string worldName)
        : difficulty(difficulty), world(std::move(world)), worldName(std::move(worldName)) {}
    int CompletionState(const UserAccount& account) const override;
    int CompletionMax() const override { return 1; }
    std::string CustomDescription() const override;

private:
    int difficulty;
    std::string world;
    std::string worldName;
};

}  // namespace game
