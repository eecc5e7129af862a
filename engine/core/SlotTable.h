#pragma once

#include <cassert>
#include <cstdint>
#include <utility>
#include <vector>

namespace engine {

// Names an entry of a SlotTable: slot index + 1 (zero means none) and the slot's generation. A freed
// slot bumps its generation, so a handle to a removed entry never finds anything again, even after
// the slot is reused. Tag keeps the handles of different tables apart.
template <class Tag> struct Handle {
    uint32_t slot = 0;
    uint32_t generation = 0;

    constexpr bool IsNone() const { return slot == 0; }
    constexpr bool operator==(const Handle&) const = default;

    // One integer, for a place that can hold nothing else (Box2D's user data).
    constexpr uint64_t Encode() const { return (static_cast<uint64_t>(generation) << 32) | slot; }
    static constexpr Handle Decode(uint64_t value) {
        return {static_cast<uint32_t>(value & 0xFFFFFFFFu), static_cast<uint32_t>(value >> 32)};
    }
};

// Values addressed by generational handles: objects, routines and colliders each keep theirs in one.
// Freed slots are reused, last freed first. Everything runs on the main thread.
template <class T, class Tag = T> class SlotTable {
public:
    using Id = Handle<Tag>;

    Id Insert(T value) {
        uint32_t index;
        if (!m_free.empty()) {
            index = m_free.back();
            m_free.pop_back();
        } else {
            index = static_cast<uint32_t>(m_slots.size());
            m_slots.emplace_back();
        }
        Slot& slot = m_slots[index];
        slot.value = std::move(value);
        slot.used = true;
        return Id{index + 1, slot.generation};
    }

    // Frees the entry; a handle that no longer finds anything is ignored.
    void Erase(Id id) {
        Slot* slot = SlotOf(id);
        if (slot == nullptr) {
            return;
        }
        slot->value = T{};
        slot->used = false;
        ++slot->generation;
        m_free.push_back(id.slot - 1);
    }

    // The entry's value, or none once it has been erased.
    T* Find(Id id) {
        Slot* slot = SlotOf(id);
        return slot != nullptr ? &slot->value : nullptr;
    }
    const T* Find(Id id) const { return const_cast<SlotTable*>(this)->Find(id); }

    // Calls fn(value) for every entry in use, in slot order.
    template <class Fn> void ForEach(Fn&& fn) {
        for (Slot& slot : m_slots) {
            if (slot.used) {
                fn(slot.value);
            }
        }
    }

private:
    struct Slot {
        T value{};
        uint32_t generation = 1;
        bool used = false;
    };

    Slot* SlotOf(Id id) {
        if (id.IsNone() || id.slot > m_slots.size()) {
            return nullptr;
        }
        Slot& slot = m_slots[id.slot - 1];
        return slot.used && slot.generation == id.generation ? &slot : nullptr;
    }

    std::vector<Slot> m_slots;
    std::vector<uint32_t> m_free;
};

} // namespace engine
