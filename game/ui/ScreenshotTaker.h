#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextKey.h"

#include <ctime>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace game {

// Saves a screenshot when the player presses m_key (F12), in any scene: a PNG of what the screen
// shows, into the pictures folder (xdg-user-dirs', else ~/Pictures; made when missing), named
// "<m_namePrefix>-YYYYMMDD-HHMMSS.png" after the local time, with "-2", "-3"... added rather than
// writing over a file. Where it went, or why it could not be written, shows on screen for m_seconds
// (real time, so also while paused) and goes to the log; a failure never stops the game.
class ScreenshotTaker : public engine::Component {
public:
    std::string m_key = "F12";
    std::string m_namePrefix = "dreamarena";
    engine::Ref<engine::Text> m_message;
    float m_seconds = 4.0f;
    // The message after a screenshot ({0} the file written) and after a failure ({0} the reason).
    engine::TextKey m_savedText;
    engine::TextKey m_failedText;

    static void DeclareFields(engine::ComponentFields<ScreenshotTaker>& fields);

    void Update() override;
    // Takes a screenshot into folder now and says how it went; the file written, or none.
    std::optional<std::filesystem::path> TakeInto(const std::filesystem::path& folder);

    // The first name of the time's screenshots that no file in folder has yet; none when even the
    // last numbered one is taken.
    static std::optional<std::filesystem::path> FreeFileName(const std::filesystem::path& folder,
                                                             std::string_view prefix, const std::tm& time);

private:
    void Say(const engine::TextKey& key, std::string detail);

    float m_shownFor = 0.0f;
};

} // namespace game
