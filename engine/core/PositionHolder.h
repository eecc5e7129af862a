#pragma once

#include "engine/core/Vec.h"

#include <cstdint>

namespace engine {

// Keeps the world position of root objects that it moves in bulk (the physics world's shot path moves
// tens of thousands of shots a step from its own arrays). While a transform is held (Transform::Hold),
// its x and y are read from and written to the holder, so the holder's walk never touches the objects;
// the holder is told when the object's scale or layer changes, which it must look at again.
class PositionHolder {
public:
    virtual ~PositionHolder() = default;

    virtual Vec2 HeldPosition(uint32_t slot) const = 0;
    // Game code moved the object.
    virtual void MoveHeld(uint32_t slot, Vec2 position) = 0;
    // The object's scale or layer changed, or its transform was let go of (it got a parent).
    virtual void HeldChanged(uint32_t slot) = 0;
    // Grows each time the holder moves what it holds: a held transform's version includes it.
    virtual uint64_t Moves() const = 0;
};

} // namespace engine
