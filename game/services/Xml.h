#pragma once

#include "engine/core/Component.h"

#include <filesystem>

namespace game {

// Writes the small fixed file "link.xml" into the game's data folder on its first frame, once: an
// existing file is left as it is, and a folder that cannot be written is logged and otherwise ignored.
class Xml : public engine::Component {
public:
    static constexpr const char* kFileName = "link.xml";

    void Start() override;

    // Writes the file into the folder unless it exists; false (logged) when it cannot be written.
    static bool WriteOnce(const std::filesystem::path& folder);
};

} // namespace game
