#pragma once

namespace engine {

class TypeRegistry;

// The UI toolkit's components that data files may name.
void RegisterUiTypes(TypeRegistry& types);

} // namespace engine
