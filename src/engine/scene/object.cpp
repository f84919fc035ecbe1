#include "engine/scene/object.h"

#include <typeinfo>
#include <vector>

namespace engine {
namespace {

struct SlotEntry {
    Object* object = nullptr;
    std::uint32_t generation = 1;
};

/// Slot 0 is never used, so an empty reference finds nothing.
struct SlotTable {
    std::vector<SlotEntry> entries{SlotEntry{}};
    std::vector<std::uint32_t> free;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() {
    auto& table = Table();
    if (!table.free.empty()) {
        slot = table.free.back();
        table.free.pop_back();
    } else {
        slot = static_cast<std::uint32_t>(table.entries.size());
        table.entries.emplace_back();
    }
    table.entries[slot].object = this;
    generation = table.entries[slot].generation;
}

Object::~Object() {
    ReleaseSlot();
}

void Object::ReleaseSlot() {
    if (slot == 0) return;
    auto& table = Table();
    auto& entry = table.entries[slot];
    if (entry.object == this) {
        entry.object = nullptr;
        ++entry.generation;
        table.free.push_back(slot);
    }
    slot = 0;
}

Object* Object::Find(std::uint32_t slot, std::uint32_t generation) {
    if (slot == 0) return nullptr;
    auto& table = Table();
    if (slot >= table.entries.size()) return nullptr;
    const auto& entry = table.entries[slot];
    return entry.generation == generation ? entry.object : nullptr;
}

}  // namespace engine
