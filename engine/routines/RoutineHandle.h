#pragma once

#include <cstdint>

namespace engine {

// Names a timed routine: slot index + 1 and generation. Stopping a routine that already ended, or
// whose slot has been reused since, does nothing.
class RoutineHandle {
public:
    RoutineHandle() = default;
    RoutineHandle(uint32_t slot, uint32_t generation) : m_slot(slot), m_generation(generation) {}

    bool IsNone() const { return m_slot == 0; }
    uint32_t Slot() const { return m_slot; }
    uint32_t Generation() const { return m_generation; }
    bool operator==(const RoutineHandle&) const = default;

private:
    uint32_t m_slot = 0;
    uint32_t m_generation = 0;
};

} // namespace engine
