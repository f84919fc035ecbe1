#pragma once
#include "engine/base/errors.h"

#include <fmt/format.h>

#include <functional>
#include <initializer_list>
#include <list>
#include <unordered_map>
#include <utility>
#include <vector>

namespace engine {

/// A dictionary that remembers the order in which its keys were first added: belt lists, saved
/// counters and wallets are written and shown in that order. Lookups hash the key; erasing keeps
/// the order of the rest, and iterators to other entries stay valid through inserts and erases.
template <typename K, typename V, typename Hash = std::hash<K>, typename Equal = std::equal_to<K>>
class OrderedMap {
public:
    using value_type = std::pair<const K, V>;
    using Entries = std::list<value_type>;
    using iterator = typename Entries::iterator;
    using const_iterator = typename Entries::const_iterator;

    OrderedMap() = default;
    OrderedMap(std::initializer_list<value_type> values) {
        for (const auto& [key, value] : values)
            Insert(key, value);
    }
    OrderedMap(const OrderedMap& other) : entries(other.entries) { Reindex(); }
    OrderedMap& operator=(const OrderedMap& other) {
        if (this != &other) {
            entries = other.entries;
            Reindex();
        }
        return *this;
    }
    // Moving a list keeps its nodes, so the index stays valid.
    OrderedMap(OrderedMap&& other) noexcept = default;
    OrderedMap& operator=(OrderedMap&& other) noexcept = default;

    std::size_t Size() const { return entries.size(); }
    bool Empty() const { return entries.empty(); }
    void Clear() {
        index.clear();
        entries.clear();
    }

    bool Contains(const K& key) const { return index.contains(key); }
    /// The value under the key; throws KeyError when there is none.
    V& At(const K& key) { return const_cast<V&>(std::as_const(*this).At(key)); }
    const V& At(const K& key) const {
        auto found = index.find(key);
        if (found == index.end()) throw KeyError(MissingKeyMessage(key));
        return found->second->second;
    }
    /// The value under the key, added with its default value at the end when missing.
    V& operator[](const K& key) { return TryEmplace(key).first->second; }
    /// The value, or nullptr when there is none.
    V* Find(const K& key) {
        auto found = index.find(key);
        return found == index.end() ? nullptr : &found->second->second;
    }
    const V* Find(const K& key) const { return const_cast<OrderedMap&>(*this).Find(key); }
    /// The value, or the fallback when there is none.
    V GetOr(const K& key, V fallback) const {
        const V* found = Find(key);
        return found ? *found : std::move(fallback);
    }

    /// Adds the key at the end, or replaces the value of a present key in its place.
    iterator Insert(const K& key, V value) {
        auto [at, added] = TryEmplace(key);
        at->second = std::move(value);
        return at;
    }
    /// Adds the key at the end with a default value unless present; says whether it was added.
    std::pair<iterator, bool> TryEmplace(const K& key) {
        auto found = index.find(key);
        if (found != index.end()) return {found->second, false};
        entries.emplace_back(std::piecewise_construct, std::forward_as_tuple(key), std::forward_as_tuple());
        auto last = std::prev(entries.end());
        try {
            index.emplace(key, last);
        } catch (...) {
            entries.pop_back();
            throw;
        }
        return {last, true};
    }
    /// Removes the key; says whether it was there.
    bool Erase(const K& key) {
        auto found = index.find(key);
        if (found == index.end()) return false;
        entries.erase(found->second);
        index.erase(found);
        return true;
    }
    /// Removes the entry and gives the one after it, for erasing while walking.
    iterator Erase(const_iterator at) {
        index.erase(at->first);
        return entries.erase(at);
    }

    /// The keys in insertion order.
    std::vector<K> Keys() const {
        std::vector<K> keys;
        keys.reserve(entries.size());
        for (const auto& entry : entries)
            keys.push_back(entry.first);
        return keys;
    }
    /// The values in insertion order.
    std::vector<V> Values() const {
        std::vector<V> values;
        values.reserve(entries.size());
        for (const auto& entry : entries)
            values.push_back(entry.second);
        return values;
    }

    iterator begin() { return entries.begin(); }
    iterator end() { return entries.end(); }
    const_iterator begin() const { return entries.begin(); }
    const_iterator end() const { return entries.end(); }

    /// Equal when both hold the same keys with equal values in the same order.
    bool operator==(const OrderedMap& other) const { return entries == other.entries; }

private:
    void Reindex() {
        index.clear();
        for (auto it = entries.begin(); it != entries.end(); ++it)
            index.emplace(it->first, it);
    }
    static std::string MissingKeyMessage(const K& key) {
        if constexpr (fmt::is_formattable<K>::value)
            return fmt::format("the key '{}' is not present", key);
        else
            return "the key is not present";
    }

    Entries entries;
    std::unordered_map<K, iterator, Hash, Equal> index;
};

}  // namespace engine
