#pragma once

namespace engine {

class TypeRegistry;

// The input components that data files may name.
void RegisterInputTypes(TypeRegistry& types);

} // namespace engine
