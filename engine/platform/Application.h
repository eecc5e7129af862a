#pragma once

#include "engine/platform/AppPaths.h"
#include "engine/platform/Preferences.h"

#include <functional>
#include <optional>
#include <string>

namespace engine {

// The platform services the game asks for: its version string, its folders, the stored preferences,
// quitting, the frame-rate cap and whether the game fills the display. That last is the one truth
// about the display mode: every way of switching (a key, a settings box, a reset) sets it here, the
// window follows it, and a window manager's own switch is taken back into it.
class Application {
public:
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

    // Full screen or a window; a change is passed to the listener at once (the game stores it there).
    void SetFullScreen(bool fullScreen) {
        if (fullScreen == m_fullScreen) {
            return;
        }
        m_fullScreen = fullScreen;
        if (m_fullScreenListener) {
            m_fullScreenListener(fullScreen);
        }
    }
    bool FullScreen() const { return m_fullScreen; }
    // The one listener to changes of the display mode; a later one replaces it.
    void SetFullScreenListener(std::function<void(bool)> listener) {
        m_fullScreenListener = std::move(listener);
    }

private:
    std::string m_version;
    AppPaths m_paths;
    Preferences m_preferences;
    bool m_quitRequested = false;
    std::optional<std::string> m_failure;
    int m_targetFrameRate = 0;
    bool m_fullScreen = false;
    std::function<void(bool)> m_fullScreenListener;
};

} // namespace engine
