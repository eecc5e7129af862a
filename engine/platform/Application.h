#pragma once

#include "engine/platform/AppPaths.h"
#include "engine/platform/Preferences.h"

#include <optional>
#include <string>

namespace engine {

// The platform services the game asks for: its version string, its folders, the stored preferences,
// quitting, the frame-rate cap and the display mode (applied by the window, when there is one).
class Application {
public:
    struct DisplayMode {
        int width = 0;
        int height = 0;
        bool fullScreen = false;
        bool operator==(const DisplayMode&) const = default;
    };

    // The stored preferences' file in the configuration folder.
    static constexpr const char* kPreferencesFile = "preferences.json";

    Application(std::string version, AppPaths paths);

    const std::string& Version() const { return m_version; }
    const std::filesystem::path& PersistentDataPath() const { return m_paths.persistentData; }
    const std::filesystem::path& ConfigPath() const { return m_paths.config; }
    Preferences& Prefs() { return m_preferences; }

    void Quit() { m_quitRequested = true; }
    bool QuitRequested() const { return m_quitRequested; }
    // Quits because the game cannot go on (a scene it must show cannot be loaded); the program ends
    // with a failure and this reason.
    void Fail(std::string reason) {
        m_failure = std::move(reason);
        m_quitRequested = true;
    }
    const std::optional<std::string>& Failure() const { return m_failure; }

    void SetTargetFrameRate(int framesPerSecond) { m_targetFrameRate = framesPerSecond; }
    int TargetFrameRate() const { return m_targetFrameRate; }

    void SetResolution(int width, int height, bool fullScreen) {
        m_display = DisplayMode{width, height, fullScreen};
    }
    // The last display mode asked for, if any.
    const std::optional<DisplayMode>& RequestedDisplay() const { return m_display; }

private:
    std::string m_version;
    AppPaths m_paths;
    Preferences m_preferences;
    bool m_quitRequested = false;
    std::optional<std::string> m_failure;
    int m_targetFrameRate = 0;
    std::optional<DisplayMode> m_display;
};

} // namespace engine
