#include "engine/core/ObjectId.h"

#include <cassert>

namespace engine {

std::vector<ObjectTable::Slot>& ObjectTable::Slots() {
    static std::vector<Slot> slots;
    return slots;
}

std::vector<uint32_t>& ObjectTable::FreeSlots() {
    static std::vector<uint32_t> free;
    return free;
}

ObjectId ObjectTable::Register(SceneObject* object) {
    auto& slots = Slots();
    auto& free = FreeSlots();
    uint32_t index;
    if (!free.empty()) {
        index = free.back();
        free.pop_back();
    } else {
        index = static_cast<uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].object = object;
    return ObjectId{index + 1, slots[index].generation};
}

void ObjectTable::Release(ObjectId id) {
    auto& slots = Slots();
    assert(!id.IsNone() && id.slot <= slots.size());
    Slot& slot = slots[id.slot - 1];
    assert(slot.generation == id.generation);
    slot.object = nullptr;
    ++slot.generation;
    FreeSlots().push_back(id.slot - 1);
}

SceneObject* ObjectTable::Resolve(ObjectId id) {
    const auto& slots = Slots();
    if (id.IsNone() || id.slot > slots.size()) {
        return nullptr;
    }
    const Slot& slot = slots[id.slot - 1];
    return slot.generation == id.generation ? slot.object : nullptr;
}

} // namespace engine
