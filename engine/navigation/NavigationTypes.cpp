/*
 * Lists NavMeshAgent in the type registry under the name "NavMeshAgent", with no other effect.
 */
#include "engine/navigation/NavigationTypes.h"

#include "engine/data/TypeRegistry.h"
#include "engine/navigation/NavMeshAgent.h"

namespace engine {

void RegisterNavigationTypes(TypeRegistry& types) {
    types.Register<NavMeshAgent>("NavMeshAgent");
}

} // namespace engine
