/*
 * Gives an object a slot in the shared table at construction and takes it back on release, so that
 * references can tell a live object from a gone one.
 */
#include "engine/scene/object.h"

#include <typeinfo>
#include <vector>

namespace engine {
namespace {

detail::SlotTable& Table() {
    return detail::Slots();
}

}  // namespace

Object::Object() {
    auto& table = Table();
    if (table.entries.empty()) table.entries.emplace_back();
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
        // A Ref made at generation 1 misses once the entry stands at 2, even after the slot is
        // reused.
        ++entry.generation;
        table.free.push_back(slot);
    }
    slot = 0;
}

}  // namespace engine
