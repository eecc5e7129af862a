#pragma once

#include "engine/render/FontLocator.h"

#include <SDL.h>
#include <SDL_ttf.h>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

namespace engine {

class RenderDevice;

// Text for the UI through SDL_ttf in one face that covers Latin and Chinese (found through fontconfig,
// or the file given with --font). Lines are broken by width at spaces, or between any two characters
// where a line has none (Chinese has no spaces). Rendered lines are white textures (tinted when drawn),
// kept while they are used and dropped a few seconds after they last were. The textures belong to the
// device's renderer: the text renderer goes before the device does.
class TextRenderer {
public:
    struct Line {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };

    explicit TextRenderer(std::optional<FontFace> face);
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    // The face found for the UI: the override when given, else a face with U+4E2D.
    static std::optional<FontFace> UiFace(const std::optional<std::filesystem::path>& fontOverride);

    bool Ready() const { return m_face.has_value(); }
    // The lines of text at pixelSize, broken to fit wrapWidth pixels (0: only at newlines).
    std::vector<std::string> BreakLines(std::string_view text, int pixelSize, int wrapWidth);
    int LineHeight(int pixelSize);
    int Measure(std::string_view text, int pixelSize);
    // One line rendered white, with an outline of outline pixels around the glyphs when above 0; none
    // when the font is missing or the line is empty.
    const Line* Render(RenderDevice& device, const std::string& line, int pixelSize, int outline);
    // Once a frame: forgets lines not drawn for a while.
    void EndFrame();

private:
    using Key = std::tuple<std::string, int, int>;
    struct Entry {
        Line line;
        uint64_t lastUsed = 0;
    };

    TTF_Font* Font(int pixelSize, int outline);
    // The bytes of the longest start of text, whole characters, that fits wrapWidth (0: not even the
    // first character does).
    size_t FittingStart(std::string_view text, int pixelSize, int wrapWidth);
    void DropTextures();

    std::optional<FontFace> m_face;
    std::map<std::pair<int, int>, TTF_Font*> m_fonts;
    std::map<Key, Entry> m_lines;
    const SDL_Renderer* m_renderer = nullptr;
    uint64_t m_frame = 0;
};

} // namespace engine
