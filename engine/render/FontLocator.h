#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// A font file and the face inside it (collections such as .ttc hold several).
struct FontFace {
    std::filesystem::path file;
    int index = 0;
};

// Asks fontconfig for a face for a language and checks that it really has a given character:
// fontconfig always answers with some font, a Latin one when nothing fits. None (with the reason
// logged) when no installed face has the character.
std::optional<FontFace> FindFontFor(std::string_view language, char32_t probe);

} // namespace engine
