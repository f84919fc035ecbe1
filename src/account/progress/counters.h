#pragma once
#include "account/storage/storage_provider.h"

#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

namespace game {

/// One statistics counter, addressed by a dotted tag ("wallet.gem.earned"). Every prefix of a tag
/// is a counter too, combining what is put into the counters below it.
class StatCounter {
public:
    enum class ValueType { Integer = 0, Float = 1, Bool = 2 };
    enum class SemanticHint { Quantity = 0, Time = 1, Percentage = 2 };
    enum class CombineType { Overwrite = 0, Add = 1, Minimum = 2, Maximum = 3 };

    /// From a store property name "type|meaning|combine|tag" and its stored value; throws for
    /// another form of name.
    StatCounter(Json& store, const std::string& storeTag, const Json& stored, bool daily);
    StatCounter(Json& store, std::string tag, bool daily, ValueType type, SemanticHint meaning,
                CombineType combine);

    const std::string& UniqueTag() const { return uniqueTag; }
    const std::string& StoreTag() const { return storeTag; }
    ValueType Type() const { return type; }
    SemanticHint Meaning() const { return meaning; }
    CombineType Combine() const { return combine; }
    bool HasValue() const { return hasValue; }
    bool IsDaily() const { return daily; }
    StatCounter* Parent() const { return parent; }

    std::int32_t IntValue() const;
    float FloatValue() const;
    bool BoolValue() const;

    /// Combines the value into this counter and each of its ancestors.
    void PutValue(std::int32_t value);
    void PutValue(float value);
    void PutValue(bool value);
    /// Writes the value into the store object (nothing without a value).
    void WriteBack();
    /// Zeroes the value. A `Minimum` counter instead loses its value and its stored property,
    /// since no later time could beat a zero.
    void Reset();

private:
    friend class Counters;
    void ReadFromStore(const Json* stored);
    void ReadValue(const Json& stored);
    template <typename T, typename Apply>
    void Put(T value, ValueType expected, const char* name, Apply apply);

    Json* store;
    bool daily = false;
    std::string uniqueTag;
    std::string storeTag;
    ValueType type = ValueType::Integer;
    SemanticHint meaning = SemanticHint::Quantity;
    CombineType combine = CombineType::Add;
    bool hasValue = false;
    bool bVal = false;
    float fVal = 0;
    std::int32_t iVal = 0;
    StatCounter* parent = nullptr;
};

/// A tree of counters over one JSON store object: the account's lifetime counters, which repeat
/// every write into the daily tree, and the daily counters, cleared at each daily reset.
class Counters {
public:
    /// A pattern over dotted tags whose segments may be "*" or "[a|b]".
    class Expression {
    public:
        enum class SegmentType { Exact = 0, Wildcard = 1, Group = 2 };
        struct Segment {
            explicit Segment(const std::string& source);
            bool Accepts(const std::string& tag) const;
            SegmentType Type;
            std::set<std::string> Group;
            std::string ExactValue;
        };
        explicit Expression(const std::string& text);
        std::vector<Segment> Segments;
    };

    /// Loads every counter of the store and creates the world-time counters.
    Counters(Json& store, bool daily, Counters* secondaryCounter,
             const std::vector<std::string>& difficulties, const std::vector<std::string>& worlds);
    ~Counters();
    Counters(const Counters&) = delete;
    Counters& operator=(const Counters&) = delete;

    void IncrementIntCounter(const std::string& path, std::int32_t amount = 1);
    void PutNewTime(const std::string& path, float time);
    void AddTime(const std::string& path, float time);
    StatCounter* GetCounter(const std::string& path, bool skipIfNoValue = false) const;
    std::int32_t EvaluateSum(const std::string& expression) const;
    /// Rebuilds the store objects of this tree and the secondary one from their counters, in the
    /// counters' order; a stored value that could not be read stays as it was.
    void WriteBack();
    void Clear();
    std::size_t Size() const { return allCounters.size(); }

private:
    struct Node {
        std::string tag;
        std::vector<std::unique_ptr<Node>> children;
        std::map<std::string, Node*, std::less<>> byTag;
        StatCounter* leaf = nullptr;
    };
    StatCounter& Obtain(const std::string& path, StatCounter::ValueType type,
                        StatCounter::SemanticHint meaning, StatCounter::CombineType combine);
    void PutCounter(std::unique_ptr<StatCounter> counter);
    void WriteBackThis();
    void ReadStored(StatCounter& counter) const;
    /// The store's properties while the tree is read from it.
    std::unordered_map<std::string, const Json*>* loading = nullptr;
    std::int32_t TraverseNodeSum(const Node& root, const Expression& expression, std::size_t step) const;

    Json& store;
    bool daily;
    Counters* secondaryCounter = nullptr;
    std::vector<std::unique_ptr<StatCounter>> owned;
    std::vector<StatCounter*> allCounters;
    std::map<std::string, StatCounter*, std::less<>> byTag;
    Node tree;
};

}  // namespace game
