/*
 * Gathers the names in a function-local list, which exists by the first DeclareCodeName call,
 * whatever order the namespace-scope constants initialise in.
 */
#include "game/core/CodeNames.h"

namespace game {

namespace {
std::vector<CodeName>& Declared() {
    static std::vector<CodeName> names;
    return names;
}
} // namespace

std::string DeclareCodeName(NameTable table, std::string_view name) {
    Declared().push_back({table, std::string(name)});
    return std::string(name);
}

const std::vector<CodeName>& CodeNames() {
    return Declared();
}

} // namespace game
