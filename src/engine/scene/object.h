#pragma once
#include "engine/base/errors.h"

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

namespace engine {

class Object;

namespace detail {
struct SlotEntry {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

/// Every object's slot; slot 0 is never used (the first object puts its empty entry in), so an
/// empty reference finds nothing. Here, so that a reference finds its object without a call: a
/// frame follows many thousands of them.
struct SlotTable {
    std::vector<SlotEntry> entries;
    std::vector<std::uint32_t> free;
};

/// The one table, set up before any code runs, so that reading it checks no guard, and never torn
/// down, so that an object that outlives the others at exit still finds it.
union SlotTableHolder {
    SlotTable table;
    constexpr SlotTableHolder() : table() {}
    ~SlotTableHolder() {}
};
inline constinit SlotTableHolder slots;

inline SlotTable& Slots() {
    return slots.table;
}
}  // namespace detail

/// Anything that lives in a scene or a content store and is referred to by `Ref`: nodes,
/// components and assets. Each object holds a slot in one table; a `Ref` names the slot and the
/// generation it had, so a reference to a destroyed object finds nothing instead of freed memory.
class Object : public std::enable_shared_from_this<Object> {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    std::uint32_t Slot() const { return slot; }
    std::uint32_t Generation() const { return generation; }
    /// True once `Destroy` was called on it, before it is gone at the end of the frame.
    bool IsDestroying() const { return destroying; }
    /// The exact class's registered name, or a compiler's name for unregistered ones.
    virtual std::string ClassName() const;

    /// The object in this slot of this generation, or nullptr.
    static Object* Find(std::uint32_t slot, std::uint32_t generation) {
        const auto& entries = detail::Slots().entries;
        if (slot >= entries.size()) return nullptr;
        const detail::SlotEntry& entry = entries[slot];
        return entry.generation == generation ? entry.object : nullptr;
    }

protected:
    /// Frees the slot: every Ref to this object is false from now on.
    void ReleaseSlot();
    bool destroying = false;

private:
    friend class Application;
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

template <typename T>
class Pin;

/// A weak handle to a scene object: false once the object is gone; `->` on it then throws.
/// Two references are equal when they find the same object, so a dead one equals none.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(const T* object) {
        if (object) {
            slot = object->Slot();
            generation = object->Generation();
        }
    }
    template <typename U>
        requires std::is_convertible_v<U*, T*>
    Ref(const Ref<U>& other) : Ref(other.Get()) {}

    /// The object, or nullptr when it is gone. Use it for the call at hand, never store it.
    T* Get() const {
        Object* found = Object::Find(slot, generation);
        return found ? static_cast<T*>(found) : nullptr;
    }
    T* operator->() const { return &**this; }
    T& operator*() const {
        T* object = Get();
        if (!object) throw NullReferenceError(slot ? "the object was destroyed" : "the reference is empty");
        return *object;
    }
    explicit operator bool() const { return Get() != nullptr; }
    /// True while the object is there and nobody has called `Destroy` on it: what a game rule means
    /// by a target that is still alive.
    bool IsAlive() const {
        T* object = Get();
        return object && !object->IsDestroying();
    }

    template <typename U>
    bool operator==(const Ref<U>& other) const {
        return static_cast<const void*>(Get()) == static_cast<const void*>(other.Get());
    }
    bool operator==(std::nullptr_t) const { return Get() == nullptr; }
    bool operator==(const T* other) const { return Get() == other; }

    /// The raw slot and generation, for hashing and for remapping copies.
    std::uint32_t Slot() const { return slot; }
    std::uint32_t Generation() const { return generation; }

    /// A dynamic cast: the same object as a U, or an empty reference.
    template <typename U>
    Ref<U> As() const {
        return Ref<U>(dynamic_cast<U*>(Get()));
    }

private:
    std::uint32_t slot = 0;
    std::uint32_t generation = 0;
};

/// Keeps an object's memory, and so its plain fields, readable after it was destroyed: a dialog's
/// result, a dead boss's last position. It does not keep the object alive in its scene.
template <typename T>
class Pin {
public:
    Pin() = default;
    explicit Pin(const Ref<T>& ref) {
        if (T* object = ref.Get()) held = std::static_pointer_cast<T>(object->shared_from_this());
    }
    T* operator->() const {
        if (!held) throw NullReferenceError("the pin holds nothing");
        return held.get();
    }
    T& operator*() const { return *operator->(); }
    explicit operator bool() const { return held != nullptr; }
    /// True while the object is still in its scene.
    bool IsAlive() const { return held && Object::Find(held->Slot(), held->Generation()) != nullptr; }
    Ref<T> GetRef() const { return Ref<T>(held.get()); }

private:
    std::shared_ptr<T> held;
};

}  // namespace engine

/// Agrees with `==`: references to one object hash alike, and every dead one hashes as none does.
template <typename T>
struct std::hash<engine::Ref<T>> {
    std::size_t operator()(const engine::Ref<T>& ref) const {
        if (!ref) return 0;
        return std::hash<std::uint64_t>()((std::uint64_t(ref.Slot()) << 32) | ref.Generation());
    }
};
