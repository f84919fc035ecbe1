/*
 * Keeps statistics as typed counters in a tree made from dotted tags, loads them from a JSON store
 * and writes them back. Each prefix of a tag has a counter of its own, and a value put into a
 * counter is combined into its ancestors too, so reading a total needs no walk. The methods of
 * Counters that put values create missing counters through Obtain and pass the value on to the
 * secondary counters. Changes stay in memory until a write-back. The counters point to the store,
 * so it has to outlive them.
 */
#include "account/progress/counters.h"

#include "engine/base/errors.h"
#include "engine/base/log.h"

#include <charconv>
#include <unordered_set>

namespace game {
namespace {

const char* TypeName(StatCounter::ValueType type) {
    switch (type) {
        case StatCounter::ValueType::Integer:
            return "Integer";
        case StatCounter::ValueType::Float:
            return "Float";
        case StatCounter::ValueType::Bool:
            return "Bool";
    }
    return "?";
}

// Empty pieces are kept: "a..b" gives "a", "" and "b", and an empty text gives one empty piece.
// The result therefore has at least one element, which TraverseNodeSum relies on when it takes the
// last step.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> pieces;
    std::size_t start = 0;
    for (;;) {
        auto end = text.find(separator, start);
        pieces.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return pieces;
        start = end + 1;
    }
}

int ParseEnumField(const std::string& text, int count, const std::string& storeTag) {
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text has to be a number, so an empty text or "1x" is refused here, while "-1"
    // parses and fails the range check below.
    if (error != std::errc() || end != text.data() + text.size())
        throw engine::FormatError("Input string was not in a correct format: '" + text + "'");
    // Stored data names the kinds by number: one outside the list is no counter of ours.
    if (value < 0 || value >= count)
        throw engine::FormatError("Stat counter '" + storeTag + "' has invalid store format");
    return value;
}

// Builds "type|meaning|combine|tag", the property name that the loading constructor takes apart
// again. The kinds are stored as numbers, so renumbering an enum would make stored counters load
// as another kind.
std::string MakeStoreTag(StatCounter::ValueType type, StatCounter::SemanticHint meaning,
                         StatCounter::CombineType combine, const std::string& tag) {
    return fmt::format("{}|{}|{}|{}", static_cast<int>(type), static_cast<int>(meaning),
                       static_cast<int>(combine), tag);
}

}  // namespace

StatCounter::StatCounter(Json& store, const std::string& storeTag, const Json& stored, bool daily)
    : store(&store), daily(daily), storeTag(storeTag) {
    auto pieces = Split(storeTag, '|');
    // A tag that itself contains "|" would give more than four pieces and could not be loaded
    // again.
    if (pieces.size() != 4)
        throw engine::FormatError("Stat counter '" + storeTag + "' has invalid store format");
    // The counts passed here bound the stored numbers, so a value added to one of these enums
    // needs a higher count.
    type = static_cast<ValueType>(ParseEnumField(pieces[0], 3, storeTag));
    meaning = static_cast<SemanticHint>(ParseEnumField(pieces[1], 3, storeTag));
    combine = static_cast<CombineType>(ParseEnumField(pieces[2], 4, storeTag));
    uniqueTag = pieces[3];
    // Comes last because the type decides how the stored value is read.
    ReadValue(stored);
}

// Makes a counter without looking into the store; Obtain and PutCounter read a stored value
// afterwards.
StatCounter::StatCounter(Json& store, std::string tag, bool daily, ValueType type, SemanticHint meaning,
                         CombineType combine)
    : store(&store), daily(daily), uniqueTag(std::move(tag)), type(type), meaning(meaning), combine(combine) {
    // Uses the member because the parameter has been moved from.
    storeTag = MakeStoreTag(type, meaning, combine, uniqueTag);
}

void StatCounter::ReadFromStore(const Json* stored) {
    if (stored) ReadValue(*stored);
}

// The value counts as present only once it was read in full. A value of the wrong kind is logged
// and does not stop the rest of the store from loading.
void StatCounter::ReadValue(const Json& stored) {
    const auto* found = &stored;
    try {
        switch (type) {
            case ValueType::Bool:
                bVal = found->get<bool>();
                break;
            case ValueType::Float: {
                if (!found->is_number()) throw engine::FormatError("the value is not a number");
                // Held within the range of a float before the cast, so a stored 1e300 becomes
                // 3.4e38 and not infinity.
                fVal = static_cast<float>(std::clamp(found->get<double>(), -3.4e38, 3.4e38));
                break;
            }
            case ValueType::Integer: {
                if (!found->is_number_integer()) throw engine::FormatError("the value is not an integer");
                auto wide = found->get<std::int64_t>();
                // An unsigned value above the signed 64-bit range would turn negative in the line
                // above, so large unsigned ones are set to the maximum here. A stored 3000000000
                // loads as 2147483647.
                if (found->is_number_unsigned() && found->get<std::uint64_t>() > INT32_MAX) wide = INT32_MAX;
                iVal = static_cast<std::int32_t>(std::clamp<std::int64_t>(wide, INT32_MIN, INT32_MAX));
                break;
            }
        }
        hasValue = true;
    } catch (const std::exception& error) {
        engine::LogError("Value for '{}' counter couldn't be loaded: {}\n", uniqueTag, error.what());
    }
}

std::int32_t StatCounter::IntValue() const {
    if (type != ValueType::Integer)
        throw engine::Error(std::string("Can't access IntValue when counter is of type ") + TypeName(type));
    return iVal;
}

float StatCounter::FloatValue() const {
    if (type != ValueType::Float)
        throw engine::Error(std::string("Can't access FloatValue when counter is of type ") + TypeName(type));
    return fVal;
}

bool StatCounter::BoolValue() const {
    if (type != ValueType::Bool)
        throw engine::Error(std::string("Can't access BoolValue when counter is of type ") + TypeName(type));
    return bVal;
}

// Walks from this counter up to the top of its tag, and each counter combines the value by its own
// rule. Adding 5 to "a.b.c" also adds 5 to "a.b" and "a" where those add. The value is marked
// present only after it was applied, so that the rule can tell a first value from a later one.
template <typename T, typename Apply>
void StatCounter::Put(T value, ValueType expected, const char* name, Apply apply) {
    for (StatCounter* counter = this; counter; counter = counter->parent) {
        if (counter->type != expected)
            throw engine::Error(
                fmt::format("Can't put {} value when counter is of type {}", name, TypeName(counter->type)));
        apply(*counter, value);
        counter->hasValue = true;
    }
}

void StatCounter::PutValue(std::int32_t value) {
    Put(value, ValueType::Integer, "integer", [](StatCounter& c, std::int32_t v) {
        switch (c.combine) {
            case CombineType::Overwrite:
                c.iVal = v;
                break;
            case CombineType::Add:
                // Added as unsigned numbers because signed overflow is undefined: INT32_MAX plus 1
                // wraps to INT32_MIN.
                c.iVal = static_cast<std::int32_t>(static_cast<std::uint32_t>(c.iVal) +
                                                   static_cast<std::uint32_t>(v));
                break;
            case CombineType::Minimum:
                // A first value is taken as it is. Compared with the initial 0, a first value of
                // 42 would lose and the minimum would stay at 0.
                c.iVal = c.hasValue ? std::min(c.iVal, v) : v;
                break;
            case CombineType::Maximum:
                c.iVal = c.hasValue ? std::max(c.iVal, v) : v;
                break;
        }
    });
}

void StatCounter::PutValue(float value) {
    Put(value, ValueType::Float, "float", [](StatCounter& c, float v) {
        switch (c.combine) {
            case CombineType::Overwrite:
                c.fVal = v;
                break;
            case CombineType::Add:
                c.fVal = c.fVal + v;
                break;
            case CombineType::Minimum:
                c.fVal = c.hasValue ? std::min(c.fVal, v) : v;
                // For a best time, 30.5 is taken first, 28.0 then replaces it and a later 31.0
                // changes nothing.
                break;
            case CombineType::Maximum:
                c.fVal = c.hasValue ? std::max(c.fVal, v) : v;
                break;
        }
    });
}

void StatCounter::PutValue(bool value) {
    Put(value, ValueType::Bool, "bool", [](StatCounter& c, bool v) {
        switch (c.combine) {
            case CombineType::Overwrite:
                c.bVal = v;
                break;
            case CombineType::Add:
                // For a bool, adding is an exclusive or: putting true twice gives false.
                c.bVal = c.hasValue ? c.bVal != v : v;
                break;
            case CombineType::Minimum:
                // The minimum of bools is a logical and, so one false holds from then on; the
                // maximum below is a logical or, where one true holds.
                c.bVal = c.hasValue ? c.bVal && v : v;
                break;
            case CombineType::Maximum:
                c.bVal = c.hasValue ? c.bVal || v : v;
                break;
        }
    });
}

// Sets this counter's single property in place, unlike Counters::WriteBackThis, which rebuilds the
// whole store. A float that is infinite or not a number is written as 0, since JSON can hold
// neither.
void StatCounter::WriteBack() {
    if (!hasValue) return;
    switch (type) {
        case ValueType::Integer:
            (*store)[storeTag] = iVal;
            break;
        case ValueType::Float:
            (*store)[storeTag] = std::isfinite(fVal) ? fVal : 0.0f;
            break;
        case ValueType::Bool:
            (*store)[storeTag] = bVal;
            break;
    }
}

// Counters that add, overwrite or take a maximum keep their value mark and go on from zero. A
// minimum has to lose it, because a kept 0 would beat any positive time put later.
void StatCounter::Reset() {
    iVal = 0;
    fVal = 0;
    bVal = false;
    // The store follows at the next write-back, which leaves out counters without a value.
    if (combine == CombineType::Minimum) hasValue = false;
}

Counters::Expression::Segment::Segment(const std::string& source) {
    if (source == "*") {
        Type = SegmentType::Wildcard;
    } else if (source.size() >= 2 && source.front() == '[' && source.back() == ']') {
        Type = SegmentType::Group;
        // "[a|b]" accepts the tags "a" and "b". The empty group "[]" accepts just the empty tag,
        // since splitting an empty text gives one empty piece.
        for (auto& member : Split(source.substr(1, source.size() - 2), '|'))
            Group.insert(member);
    } else {
        Type = SegmentType::Exact;
        ExactValue = source;
    }
}

bool Counters::Expression::Segment::Accepts(const std::string& tag) const {
    switch (Type) {
        case SegmentType::Exact:
            return tag == ExactValue;
        case SegmentType::Wildcard:
            return true;
        case SegmentType::Group:
            return Group.contains(tag);
    }
    return false;
}

// The text is cut at dots before groups are recognized, so a group's members cannot contain a dot.
// "kills.*.[a|b]" gives an exact, a wildcard and a group segment.
Counters::Expression::Expression(const std::string& text) {
    for (auto& piece : Split(text, '.'))
        Segments.emplace_back(piece);
}

Counters::Counters(Json& store, bool daily, Counters* secondaryCounter,
                   const std::vector<std::string>& difficulties, const std::vector<std::string>& worlds)
    : store(store), daily(daily) {
    if (!store.is_object()) throw engine::FormatError("A counter store must be a JSON object");
    std::unordered_map<std::string, const Json*> properties;
    for (const auto& [name, value] : store.items())
        properties.emplace(name, &value);
    // From here until it is cleared at the end, ReadStored looks values up in this index instead
    // of searching the store for each counter. It points into the store, which must not change
    // during that time.
    loading = &properties;
    for (const auto& [name, value] : store.items())
        PutCounter(std::make_unique<StatCounter>(store, name, value, daily));
    for (Counters* trees = this; trees; trees = trees->secondaryCounter)
        for (const auto& difficulty : difficulties) {
            // Only the difficulty is lowered, the world keeps its case: "Hard" and "World1" give
            // "worldTime.hard.World1". The prefixes made on the way are minimum counters too, so
            // "worldTime.hard" holds the best time over its worlds.
            std::string lower = difficulty;
            for (auto& c : lower)
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            for (const auto& world : worlds)
                trees->Obtain("worldTime." + lower + "." + world, StatCounter::ValueType::Float,
                              StatCounter::SemanticHint::Time, StatCounter::CombineType::Minimum);
        }
    this->secondaryCounter = secondaryCounter;
    loading = nullptr;
}

Counters::~Counters() = default;

// Walks down the tag and fills each node on the way that has no counter yet. Placing
// "kills.boss.red" in an empty tree makes counters for "kills", "kills.boss" and the full tag. If
// the last node is already taken, the given counter is destroyed on return.
void Counters::PutCounter(std::unique_ptr<StatCounter> counter) {
    auto segments = Split(counter->UniqueTag(), '.');
    Node* current = &tree;
    std::string path;
    for (std::size_t i = 0; i < segments.size(); ++i) {
        if (!path.empty()) path += '.';
        path += segments[i];
        Node* child;
        if (auto found = current->byTag.find(segments[i]); found != current->byTag.end()) {
            child = found->second;
        } else {
            current->children.push_back(std::make_unique<Node>());
            child = current->children.back().get();
            child->tag = segments[i];
            // Children are held by unique pointers, so this plain pointer stays valid when the
            // vector of children grows.
            current->byTag.emplace(segments[i], child);
        }
        if (!child->leaf) {
            std::unique_ptr<StatCounter> received;
            // The given counter is moved only at the last segment, so the earlier rounds can still
            // read its kinds for the prefixes.
            if (i + 1 == segments.size())
                received = std::move(counter);
            else {
                received = std::make_unique<StatCounter>(store, path, daily, counter->Type(),
                                                         counter->Meaning(), counter->Combine());
                // A prefix takes over the kinds of the counter that brought it in and reads its
                // own stored value at once. If its stored property comes later in the load, the
                // node is already taken and that counter is dropped, so its value has to be here
                // by then.
                ReadStored(*received);
            }
            // The round before has made sure that the node above holds a counter. This link is
            // what StatCounter::Put follows upwards.
            if (i > 0) received->parent = current->leaf;
            child->leaf = received.get();
            // A tag stored twice under two kinds keeps the first.
            byTag.emplace(received->UniqueTag(), received.get());
            // Counters are listed in the order they were made, a prefix before what lies below it,
            // and are written back in that order.
            allCounters.push_back(received.get());
            owned.push_back(std::move(received));
        }
        current = child;
    }
}

void Counters::ReadStored(StatCounter& counter) const {
    if (loading) {
        // The search uses the full store tag, kinds included, so a value stored for the same path
        // under other kinds is not picked up.
        auto found = loading->find(counter.StoreTag());
        counter.ReadFromStore(found == loading->end() ? nullptr : found->second);
        return;
    }
    auto found = store.find(counter.StoreTag());
    counter.ReadFromStore(found == store.end() ? nullptr : &*found);
}

StatCounter& Counters::Obtain(const std::string& path, StatCounter::ValueType type,
                              StatCounter::SemanticHint meaning, StatCounter::CombineType combine) {
    // An existing counter is returned with the kinds it has; the ones asked for matter only when
    // it is created. Putting a value of another type into it then throws.
    if (auto found = byTag.find(path); found != byTag.end()) return *found->second;
    auto counter = std::make_unique<StatCounter>(store, path, daily, type, meaning, combine);
    ReadStored(*counter);
    PutCounter(std::move(counter));
    // Looked up again because ownership went into the tree with the call above.
    if (auto found = byTag.find(path); found != byTag.end()) return *found->second;
    throw engine::Error("Counter '" + path + "' could not be placed");
}

void Counters::IncrementIntCounter(const std::string& path, std::int32_t amount) {
    Obtain(path, StatCounter::ValueType::Integer, StatCounter::SemanticHint::Quantity,
           StatCounter::CombineType::Add)
        .PutValue(amount);
    // The secondary counters repeat the whole step on their own tree and pass it on to theirs, if
    // they have one.
    if (secondaryCounter) secondaryCounter->IncrementIntCounter(path, amount);
}

// Keeps the smallest time put under the path, where AddTime sums them up.
void Counters::PutNewTime(const std::string& path, float time) {
    Obtain(path, StatCounter::ValueType::Float, StatCounter::SemanticHint::Time,
           StatCounter::CombineType::Minimum)
        .PutValue(time);
    if (secondaryCounter) secondaryCounter->PutNewTime(path, time);
}

void Counters::AddTime(const std::string& path, float time) {
    Obtain(path, StatCounter::ValueType::Float, StatCounter::SemanticHint::Time,
           StatCounter::CombineType::Add)
        .PutValue(time);
    if (secondaryCounter) secondaryCounter->AddTime(path, time);
}

// Unlike Obtain this creates nothing. A best time that was not set yet exists without a value, and
// skipIfNoValue hides it.
StatCounter* Counters::GetCounter(const std::string& path, bool skipIfNoValue) const {
    auto found = byTag.find(path);
    if (found == byTag.end()) return nullptr;
    if (skipIfNoValue && !found->second->HasValue()) return nullptr;
    return found->second;
}

// Adds up the counters at exactly the depth of the expression. With "kills.boss" at 3 and
// "kills.wolf" at 4, "kills.*" gives 7; counters further down are not added, as their values have
// already gone into these.
std::int32_t Counters::EvaluateSum(const std::string& expression) const {
    return TraverseNodeSum(tree, Expression(expression), 0);
}

std::int32_t Counters::TraverseNodeSum(const Node& root, const Expression& expression,
                                       std::size_t step) const {
    std::size_t last = expression.Segments.size() - 1;
    // Unsigned, so that a large sum wraps in the same way as an adding counter does.
    std::uint32_t sum = 0;
    if (step > last) return 0;
    for (const auto& child : root.children) {
        if (!expression.Segments[step].Accepts(child->tag)) continue;
        // Nodes before the last segment only lead further down. At the last one the counter has to
        // be an integer, or IntValue throws.
        if (step < last)
            sum += static_cast<std::uint32_t>(TraverseNodeSum(*child, expression, step + 1));
        else if (child->leaf)
            sum += static_cast<std::uint32_t>(child->leaf->IntValue());
    }
    return static_cast<std::int32_t>(sum);
}

void Counters::WriteBack() {
    for (Counters* trees = this; trees; trees = trees->secondaryCounter)
        trees->WriteBackThis();
}

void Counters::WriteBackThis() {
    // Rebuilt whole: setting one property of a large ordered object at a time costs a search each.
    std::unordered_map<std::string, Json*> previous;
    // Indexes the old properties so that each counter without a value finds its own without a
    // search through the store.
    for (auto& [name, value] : store.items())
        previous.emplace(name, &value);
    Json rebuilt = Json::object();
    // Appending to the underlying vector does not look for an existing key, which is what makes
    // the rebuild quick. It also means that a name must be appended only once.
    auto& properties = rebuilt.get_ref<Json::object_t&>();
    properties.reserve(allCounters.size());
    std::unordered_set<std::string> claimed;
    for (auto* counter : allCounters) {
        // Claimed even when the counter has no value, or the last loop would take a cleared best
        // time for an untouched property and bring it back.
        claimed.insert(counter->StoreTag());
        if (!counter->HasValue()) {
            // A value that could not be read is kept for a later version to make sense of; a
            // best time that a reset cleared is gone.
            auto found = previous.find(counter->StoreTag());
            if (found != previous.end() && counter->Combine() != StatCounter::CombineType::Minimum)
                properties.emplace_back(counter->StoreTag(), std::move(*found->second));
            continue;
        }
        switch (counter->Type()) {
            case StatCounter::ValueType::Integer:
                properties.emplace_back(counter->StoreTag(), counter->IntValue());
                break;
            case StatCounter::ValueType::Float: {
                float value = counter->FloatValue();
                // JSON has no infinity and no not-a-number, so such a value is stored as 0.
                properties.emplace_back(counter->StoreTag(), std::isfinite(value) ? value : 0.0f);
                break;
            }
            case StatCounter::ValueType::Bool:
                properties.emplace_back(counter->StoreTag(), counter->BoolValue());
                break;
        }
    }
    // A property that no counter took at load (a tag stored twice under two kinds, or one below
    // a prefix of another kind) stays as it was.
    for (auto& [name, value] : store.items())
        if (!claimed.contains(name)) properties.emplace_back(name, std::move(value));
    // Replaced only now, since the index and the loop above still refer to the old properties. The
    // assignment changes the contents and not the address, so pointers to the store stay valid.
    store = std::move(rebuilt);
}

// The tree and its counters stay in place, so references to them remain valid. The secondary
// counters are not cleared, and the store changes only at the next write-back.
void Counters::Clear() {
    for (auto* counter : allCounters)
        counter->Reset();
}

}  // namespace game
