#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

namespace detail {
/// What a subscription needs of its event: a way to remove its handler.
class EventSlotsBase {
public:
    virtual ~EventSlotsBase() = default;
    virtual void Remove(std::uint64_t id) = 0;
};

template <typename... Args>
class EventSlots final : public EventSlotsBase {
public:
    struct Entry {
        std::uint64_t id;
        std::function<void(Args...)> handler;
        bool removed = false;
    };
    void Remove(std::uint64_t id) override {
        for (auto it = entries.begin(); it != entries.end(); ++it)
            if ((*it)->id == id && !(*it)->removed) {
                (*it)->removed = true;
                // While the event is raised the list keeps its places; the raise drops it after.
                if (raising > 0)
                    ++removedCount;
                else
                    entries.erase(it);
                return;
            }
    }
    void RemoveAll() {
        for (auto& entry : entries)
            entry->removed = true;
        if (raising > 0)
            removedCount = entries.size();
        else
            entries.clear();
    }
    /// Ends a raise; the outermost one takes out the handlers removed meanwhile.
    void EndRaise() {
        if (--raising > 0 || removedCount == 0) return;
        std::erase_if(entries, [](const std::unique_ptr<Entry>& entry) { return entry->removed; });
        removedCount = 0;
    }
    std::size_t Count() const { return entries.size() - removedCount; }

    /// Each on the heap, so that one keeps its place while a handler adds others.
    std::vector<std::unique_ptr<Entry>> entries;
    std::uint64_t nextId = 1;
    /// How many raises of this event are running (a handler may raise it again).
    int raising = 0;
    /// Removed handlers still in `entries` until the raise ends.
    std::size_t removedCount = 0;
};
}  // namespace detail

/// Owns one handler on one event: the handler is removed when this is destroyed or reset. An
/// event that dies first leaves the subscription harmless.
class Subscription {
public:
    Subscription() = default;
    Subscription(std::weak_ptr<detail::EventSlotsBase> slots, std::uint64_t id)
        : slots(std::move(slots)), id(id) {}
    Subscription(Subscription&& other) noexcept { *this = std::move(other); }
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            slots = std::move(other.slots);
            id = other.id;
            other.id = 0;
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }

    void Reset() {
        if (auto held = slots.lock()) held->Remove(id);
        slots.reset();
        id = 0;
    }
    explicit operator bool() const { return id != 0 && !slots.expired(); }

private:
    std::weak_ptr<detail::EventSlotsBase> slots;
    std::uint64_t id = 0;
};

/// Keeps many subscriptions and ends them together, with its owner.
class Subscriptions {
public:
    void Add(Subscription subscription) { held.push_back(std::move(subscription)); }
    Subscriptions& operator+=(Subscription subscription) {
        Add(std::move(subscription));
        return *this;
    }
    void Clear() { held.clear(); }
    std::size_t Size() const { return held.size(); }

private:
    std::vector<Subscription> held;
};

/// A synchronous event: handlers run in the order they subscribed. A handler may add or remove
/// handlers, itself too, while the event is raised: one removed before its turn does not run,
/// one added does not run until the next raise. Whatever a handler throws goes on to the caller.
template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    /// A copy starts without handlers: they belong to the original's owner.
    Event(const Event&) : Event() {}
    Event& operator=(const Event&) { return *this; }
    Event(Event&&) noexcept = default;
    Event& operator=(Event&&) noexcept = default;

    /// Adds a handler for as long as the returned subscription lives.
    [[nodiscard]] Subscription Subscribe(Handler handler) {
        return Subscription(slots, AddEntry(std::move(handler)));
    }
    /// Adds a handler for as long as the event lives (for handlers that die with the event).
    void SubscribeForever(Handler handler) { AddEntry(std::move(handler)); }

    void Raise(Args... args) {
        if (slots->Count() == 0) return;
        auto keep = slots;  // a handler may destroy the event's owner
        // Nothing is copied: removals wait until the raise ends, and the handlers added meanwhile
        // sit past `count`.
        const std::size_t count = keep->entries.size();
        ++keep->raising;
        struct EndRaise {
            detail::EventSlots<Args...>& slots;
            ~EndRaise() { slots.EndRaise(); }
        } end{*keep};
        for (std::size_t i = 0; i < count; ++i) {
            // No entry leaves the list while it is raised, so a handler that removes itself while
            // it runs lives to its end.
            Entry& entry = *keep->entries[i];
            if (!entry.removed) entry.handler(args...);
        }
    }
    void operator()(Args... args) { Raise(args...); }
    std::size_t HandlerCount() const { return slots->Count(); }
    bool Empty() const { return slots->Count() == 0; }
    void Clear() { slots->RemoveAll(); }

private:
    using Entry = typename detail::EventSlots<Args...>::Entry;

    std::uint64_t AddEntry(Handler handler) {
        auto entry = std::make_unique<Entry>();
        const std::uint64_t id = entry->id = slots->nextId++;
        entry->handler = std::move(handler);
        slots->entries.push_back(std::move(entry));
        return id;
    }

    std::shared_ptr<detail::EventSlots<Args...>> slots = std::make_shared<detail::EventSlots<Args...>>();
};

}  // namespace engine
