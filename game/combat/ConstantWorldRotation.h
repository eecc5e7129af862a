#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vec.h"
#include "engine/data/Declarations.h"

namespace game {

// Spins its object at constant rates in world space, whatever its parent does. Euler angles in
// degrees; the game is 2D, so only the z parts turn the object.
class ConstantWorldRotation : public engine::Component {
public:
    engine::Vec3 euler;
    engine::Vec3 rotationSpeed;
    // Rotation accumulated so far; kept across deactivation.
    engine::Vec3 addedRotation;

    static void DeclareFields(engine::ComponentFields<ConstantWorldRotation>& fields);

    void Update() override;
};

} // namespace game
