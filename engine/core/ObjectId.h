#pragma once

#include <cstdint>
#include <vector>

namespace engine {

class SceneObject;

// Identity of a scene object: slot index + 1 (zero means none) and the slot's generation. A freed slot
// bumps its generation, so an id of a torn-down object never resolves again, even after the slot is
// reused by a new object.
struct ObjectId {
    uint32_t slot = 0;
    uint32_t generation = 0;

    constexpr bool IsNone() const { return slot == 0; }
    constexpr bool operator==(const ObjectId&) const = default;
};

// The process-wide table that ids resolve through. It only maps ids to live objects; worlds own the
// objects. Everything runs on the main thread.
class ObjectTable {
public:
    static ObjectId Register(SceneObject* object);
    static void Release(ObjectId id);
    static SceneObject* Resolve(ObjectId id);

private:
    struct Slot {
        SceneObject* object = nullptr;
        uint32_t generation = 1;
    };
    static std::vector<Slot>& Slots();
    static std::vector<uint32_t>& FreeSlots();
};

} // namespace engine
