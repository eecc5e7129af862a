/*
 * Adds up a turn over time and writes the sum as the object's rotation on each frame.
 */
#include "game/combat/ConstantWorldRotation.h"

#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"

namespace game {

void ConstantWorldRotation::DeclareFields(engine::ComponentFields<ConstantWorldRotation>& fields) {
    fields.Field("euler", &ConstantWorldRotation::euler)
        .Field("rotationSpeed", &ConstantWorldRotation::rotationSpeed)
        .Field("addedRotation", &ConstantWorldRotation::addedRotation);
}

void ConstantWorldRotation::Update() {
    addedRotation = addedRotation + rotationSpeed * GetWorld().GetTime().DeltaTime();
    // Set outright and not added to the current rotation: euler.z 30 at 90 degrees a second gives
    // 210 after 2 seconds.
    GetTransform().SetRotation(euler.z + addedRotation.z);
}

} // namespace game
