/*
 * Sets or removes an environment variable for an object's lifetime, then restores its former value
 * or absence.
 */
#include "tests/support/EnvScope.h"

#include <cstdlib>

namespace testing_support {

EnvScope::EnvScope(const char* name, const char* value) : m_name(name) {
    if (const char* old = std::getenv(name)) {
        // Copied at once, since setenv may invalidate the pointer from getenv.
        m_old = old;
    }
    if (value != nullptr) {
        setenv(name, value, 1);
    } else {
        unsetenv(name);
    }
}

EnvScope::~EnvScope() {
    if (m_old) {
        setenv(m_name.c_str(), m_old->c_str(), 1);
    } else {
        unsetenv(m_name.c_str());
    }
}

} // namespace testing_support
