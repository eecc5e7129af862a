/*
 * Joins the entered keys and indices into a JSON pointer, empty at the root.
 */
#include "engine/data/DecodeContext.h"

namespace engine {

std::string DecodeContext::Path() const {
    std::string path;
    for (const std::string& part : m_path) {
        path += '/';
        path += part;
    }
    return path;
}

} // namespace engine
