#pragma once

namespace engine {

class TypeRegistry;

// Registers the navigation components: NavMeshAgent.
void RegisterNavigationTypes(TypeRegistry& types);

} // namespace engine
