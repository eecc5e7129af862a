#pragma once

#include <optional>
#include <string>

namespace testing_support {

// Sets an environment variable (or removes it, for a null value) until the scope ends, then puts the
// old value back.
class EnvScope {
public:
    EnvScope(const char* name, const char* value);
    ~EnvScope();
    EnvScope(const EnvScope&) = delete;
    EnvScope& operator=(const EnvScope&) = delete;

private:
    std::string m_name;
    std::optional<std::string> m_old;
};

} // namespace testing_support
