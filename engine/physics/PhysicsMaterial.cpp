/*
 * Declares the two surface values as data fields, each under its own member name.
 */
#include "engine/physics/PhysicsMaterial.h"

#include "engine/data/FieldCodec.h"

namespace engine {

void PhysicsMaterial::Declare(RecordFields<PhysicsMaterial>& fields) {
    fields.Field("m_friction", &PhysicsMaterial::m_friction)
        .Field("m_bounciness", &PhysicsMaterial::m_bounciness);
}

} // namespace engine
