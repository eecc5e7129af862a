/*
 * Constructs the application; m_paths must stay declared before m_preferences, because the
 * initialiser of m_preferences reads it.
 */
#include "engine/platform/Application.h"

namespace engine {

Application::Application(std::string version, AppPaths paths)
    : m_version(std::move(version)), m_paths(std::move(paths)),
      m_preferences(m_paths.config / kPreferencesFile) {}

} // namespace engine
