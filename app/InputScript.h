#pragma once

#include "engine/core/Result.h"
#include "engine/core/WorldSystem.h"
#include "engine/input/InjectedInput.h"

#include <filesystem>
#include <string>
#include <vector>

namespace app {

// Input read from a small text file and played through the game's input path, for runs without a
// player (end-to-end tests): one step a line, "FRAME key NAME" presses a key for one frame (SDL's key
// names, such as Return or Escape) and "FRAME text CHARACTERS" types text, at the start of that frame
// (counted from 0). Blank lines and lines starting with '#' are skipped.
class InputScript final : public engine::WorldSystem {
public:
    // The script, or an error naming the file and line of what is wrong.
    static engine::Result<InputScript> Load(const std::filesystem::path& file);

    engine::InjectedInput& Source() { return m_input; }
    void BeginFrame(engine::World&) override;

private:
    struct Step {
        uint64_t frame = 0;
        bool isKey = false;
        int key = 0;
        std::string text;
    };

    std::vector<Step> m_steps;
    size_t m_next = 0;
    // Keys pressed in the last frame, let go in this one.
    std::vector<int> m_held;
    uint64_t m_frame = 0;
    engine::InjectedInput m_input;
};

} // namespace app
