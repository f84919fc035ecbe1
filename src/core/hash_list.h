#pragma once
#include "engine/base/errors.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace game {

/// Anything addressed by a unique tag: a lower-case text such as "frag-grenade".
class IUniqueTag {
public:
    virtual ~IUniqueTag() = default;
    virtual std::string UniqueTag() const = 0;
};

namespace hash_list_detail {
template <typename T>
concept PointerLike = requires(const T& value) {
    value->UniqueTag();
    static_cast<bool>(value);
};
}  // namespace hash_list_detail

/// The tag of an element held by value or by pointer.
template <typename T>
std::string TagOf(const T& element) {
    if constexpr (hash_list_detail::PointerLike<T>)
        return element ? std::string(element->UniqueTag()) : std::string();
    else
        return std::string(element.UniqueTag());
}

/// An ordered list that is also a dictionary by each element's unique tag: the account's
/// inventories, the worlds, counter trees. Adding an element whose tag is present replaces it in
/// place; removing renumbers the elements behind it.
template <typename T>
class HashList {
public:
    HashList() = default;
    template <typename Range>
    explicit HashList(const Range& items) {
        AddRange(items);
    }

    int32_t Count() const { return static_cast<int32_t>(list.size()); }
    bool Empty() const { return list.empty(); }

    const T& operator[](int32_t position) const { return list[Checked(position)]; }
    /// Replaces the element at the position; its tag moves to the new element's.
    void Set(int32_t position, T value) {
        size_t at = Checked(position);
        std::string oldTag = TagOf(list[at]);
        std::string newTag = TagOf(value);
        if (oldTag != newTag) {
            if (indices.contains(newTag))
                throw engine::Error("An element with the tag '" + newTag + "' is already in the list");
            indices.erase(oldTag);
            indices.emplace(newTag, position);
        }
        list[at] = std::move(value);
    }
    const T& At(std::string_view key) const {
        auto found = indices.find(std::string(key));
        if (found == indices.end())
            throw engine::KeyError("No element with the tag '" + std::string(key) + "'");
        return list[static_cast<size_t>(found->second)];
    }
    /// Adds the value under its own tag when the key is missing, else stores it at the key's place.
    void Set(std::string_view key, T value) {
        auto found = indices.find(std::string(key));
        if (found == indices.end())
            Add(std::move(value));
        else
            list[static_cast<size_t>(found->second)] = std::move(value);
    }
    const T& Last() const {
        if (list.empty()) throw engine::IndexError("The list is empty");
        return list.back();
    }
    const T& First() const {
        if (list.empty()) throw engine::IndexError("The list is empty");
        return list.front();
    }
    const std::vector<T>& ListView() const { return list; }
    auto begin() const { return list.begin(); }
    auto end() const { return list.end(); }

    void Add(T item) {
        std::string tag = TagOf(item);
        auto found = indices.find(tag);
        if (found != indices.end()) {
            list[static_cast<size_t>(found->second)] = std::move(item);
            return;
        }
        indices.emplace(std::move(tag), static_cast<int32_t>(list.size()));
        list.push_back(std::move(item));
    }
    template <typename Range>
    void AddRange(const Range& items) {
        for (const auto& item : items)
            Add(item);
    }
    bool Remove(const T& item) { return RemoveKey(TagOf(item)); }
    bool RemoveKey(std::string_view key) {
        auto found = indices.find(std::string(key));
        if (found == indices.end()) return false;
        int32_t removed = found->second;
        indices.erase(found);
        list.erase(list.begin() + removed);
        for (auto& [tag, position] : indices)
            if (position > removed) --position;
        return true;
    }
    void Clear() {
        list.clear();
        indices.clear();
    }
    int32_t IndexOf(const T& item) const { return IndexOfKey(TagOf(item)); }
    int32_t IndexOfKey(std::string_view key) const {
        auto found = indices.find(std::string(key));
        return found == indices.end() ? -1 : found->second;
    }
    bool ContainsKey(std::string_view key) const { return indices.contains(std::string(key)); }
    bool Contains(const T& item) const { return ContainsKey(TagOf(item)); }
    /// The element under the tag, or nullptr.
    const T* Find(std::string_view key) const {
        auto found = indices.find(std::string(key));
        return found == indices.end() ? nullptr : &list[static_cast<size_t>(found->second)];
    }
    T GetValueOrDefault(std::string_view key) const {
        const T* found = Find(key);
        return found ? *found : T{};
    }

private:
    size_t Checked(int32_t position) const {
        if (position < 0 || position >= Count())
            throw engine::IndexError("Position " + std::to_string(position) + " is outside the list of " +
                                     std::to_string(list.size()));
        return static_cast<size_t>(position);
    }

    std::unordered_map<std::string, int32_t> indices;
    std::vector<T> list;
};

/// An item paired with a level or a quantity; the unique forms are keyed by the item's tag.
template <typename T>
struct LevelOf {
    T Item{};
    int32_t Level = 0;
};
template <typename T>
struct QuantityOf {
    T Item{};
    int32_t Quantity = 0;
};
template <typename T>
struct UniqueLevelOf : LevelOf<T> {
    std::string UniqueTag() const { return TagOf(this->Item); }
};
template <typename T>
struct UniqueQuantityOf : QuantityOf<T> {
    std::string UniqueTag() const { return TagOf(this->Item); }
};

/// An index of data assets found by unique tag through a map built on first use. A duplicate tag
/// is a fault of the content: building the map throws.
template <typename T>
class GenericDataIndex {
public:
    virtual ~GenericDataIndex() = default;

    /// The asset with that tag, or nullptr.
    T Get(std::string_view tag) {
        CheckInit();
        auto found = map->find(std::string(tag));
        return found == map->end() ? T{} : found->second;
    }
    bool Has(std::string_view tag) {
        CheckInit();
        return map->contains(std::string(tag));
    }
    void CheckInit() {
        if (!map) CreateMap();
    }
    void CreateMap() {
        map.emplace();
        for (const auto& item : ItemList) {
            std::string tag = TagOf(item);
            if (!map->emplace(tag, item).second)
                throw engine::Error("Two entries share the unique tag '" + tag + "'");
        }
        InitializeData();
    }

    /// Adds an entry after the index was read (tools and tests): found by its tag from now on, and
    /// lists derived from the index are built again on their next use.
    void Add(T item) {
        ItemList.push_back(std::move(item));
        map.reset();
    }

    std::vector<T> ItemList;

protected:
    virtual void InitializeData() {}

private:
    std::optional<std::unordered_map<std::string, T>> map;
};

}  // namespace game
