/*
 * Turns a script of timed key presses and typed text into a list of steps, then feeds them to the
 * injected input source frame by frame. Load checks the whole script first, so one bad line gives
 * an error and no steps at all. BeginFrame relies on the frame order that Load enforces: it walks
 * the list once with a cursor and does not look back. It has to run once a frame, because the
 * frame count advances only there.
 */
#include "app/InputScript.h"

#include "engine/core/TextFile.h"
#include "engine/core/Utf8.h"

#include <SDL_keyboard.h>
#include <charconv>
#include <fmt/format.h>
#include <sstream>

namespace app {

engine::Result<InputScript> InputScript::Load(const std::filesystem::path& file) {
    const auto text = engine::ReadTextFile(file);
    if (!text) {
        return engine::Unexpected(fmt::format("{} cannot be read", file.string()));
    }
    InputScript script;
    std::istringstream lines(*text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        if (line.empty() || line[0] == '#') {
            continue;
        }
        std::istringstream words(line);
        Step step;
        std::string frame;
        std::string action;
        std::string argument;
        if (words >> frame >> action) {
            // Takes the rest of the line, not one word, so that "12 key Left Shift" keeps the
            // whole name "Left Shift".
            std::getline(words >> std::ws, argument);
        }
        // Plain digits: a stream would read "-5" as a frame far beyond any run.
        const char* frameEnd = frame.data() + frame.size();
        const auto parsed = std::from_chars(frame.data(), frameEnd, step.frame);
        // A line of spaces gets past the blank-line test and is refused here, with an empty frame.
        if (frame.empty() || frame.find_first_not_of("0123456789") != std::string::npos ||
            parsed.ec != std::errc{} || parsed.ptr != frameEnd) {
            return engine::Unexpected(
                fmt::format("{} line {}: \"{}\" is not a frame number (a whole number from 0)", file.string(),
                            number, frame));
        }
        // Equal frames are in order, so several steps can share one.
        const bool ordered = script.m_steps.empty() || script.m_steps.back().frame <= step.frame;
        if (action == "key" && !argument.empty()) {
            step.isKey = true;
            step.key = SDL_GetScancodeFromName(argument.c_str());
            if (step.key == SDL_SCANCODE_UNKNOWN) {
                return engine::Unexpected(
                    fmt::format("{} line {}: no key is named \"{}\"", file.string(), number, argument));
            }
        } else if (action == "text" && !argument.empty()) {
            if (!engine::IsValidUtf8(argument)) {
                return engine::Unexpected(
                    fmt::format("{} line {}: the text is not valid UTF-8", file.string(), number));
            }
            step.text = argument;
        } else {
            return engine::Unexpected(
                fmt::format("{} line {}: expected \"FRAME key NAME\" or \"FRAME text CHARACTERS\"",
                            file.string(), number));
        }
        if (!ordered) {
            return engine::Unexpected(
                fmt::format("{} line {}: the frames must not go back", file.string(), number));
        }
        script.m_steps.push_back(std::move(step));
    }
    return script;
}

void InputScript::BeginFrame(engine::World&) {
    // Releases come before new presses, so a key scripted for frames 3 and 4 goes up and down
    // again at frame 4 and counts as two presses.
    for (const int key : m_held) {
        m_input.KeyUp(static_cast<SDL_Scancode>(key));
    }
    m_held.clear();
    for (; m_next < m_steps.size() && m_steps[m_next].frame <= m_frame; ++m_next) {
        const Step& step = m_steps[m_next];
        if (step.isKey) {
            m_input.KeyDown(static_cast<SDL_Scancode>(step.key));
            m_held.push_back(step.key);
        } else {
            m_input.Text(step.text);
        }
    }
    ++m_frame;
}

} // namespace app
