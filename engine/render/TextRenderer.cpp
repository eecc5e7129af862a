/*
 * Measures, wraps and renders UI text, caching open fonts and finished line textures. BreakLines
 * splits text with the help of FittingStart and Measure, Render turns one line into a texture or
 * returns the cached one, and EndFrame drops those unused for too long. Everything goes through
 * Font, which yields null once m_face is empty. That is the shared "no text" state: Measure then
 * gives 0, LineHeight the pixel size and new lines render as null.
 */
#include "engine/render/TextRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Utf8.h"
#include "engine/render/RenderDevice.h"

namespace engine {

namespace {
// Frames a rendered line is kept after it was last drawn.
constexpr uint64_t kKeepFrames = 300;
} // namespace

std::optional<FontFace> TextRenderer::UiFace(const std::optional<std::filesystem::path>& fontOverride) {
    if (fontOverride) {
        return FontFace{*fontOverride, 0};
    }
    return FindFontFor("zh-cn", U'\u4E2D');
}

// A failure here does not throw: it logs the reason and clears m_face, after which Ready is false
// and the program goes on without text.
TextRenderer::TextRenderer(std::optional<FontFace> face) : m_face(std::move(face)) {
    if (TTF_Init() != 0) {
        Log::Error("SDL_ttf cannot start: {}; the UI shows no text", TTF_GetError());
        m_face.reset();
        return;
    }
    if (m_face) {
        // With an error_code the checks do not throw, so a path that cannot be examined ends in
        // the log message too.
        std::error_code error;
        if (!std::filesystem::is_regular_file(m_face->file, error)) {
            Log::Error("The font {} is {}; the UI shows no text", m_face->file.string(),
                       std::filesystem::exists(m_face->file, error) ? "not a regular file" : "missing");
            m_face.reset();
        } else {
            Log::Info("UI font: {} (face {})", m_face->file.string(), m_face->index);
        }
    }
}

TextRenderer::~TextRenderer() {
    // Textures go first, while their renderer is still expected to exist. Fonts have to be closed
    // before TTF_Quit shuts the library down.
    DropTextures();
    for (auto& [key, font] : m_fonts) {
        TTF_CloseFont(font);
    }
    // False when TTF_Init failed in the constructor, so there is nothing to shut down.
    if (TTF_WasInit() != 0) {
        TTF_Quit();
    }
}

TTF_Font* TextRenderer::Font(int pixelSize, int outline) {
    if (!m_face || pixelSize <= 0) {
        return nullptr;
    }
    // The outline is part of the key because it is a setting of the open font itself: plain and
    // outlined text of one size use two fonts. The map owns them until the destructor.
    const auto key = std::make_pair(pixelSize, outline);
    if (const auto it = m_fonts.find(key); it != m_fonts.end()) {
        return it->second;
    }
    TTF_Font* font = TTF_OpenFontIndex(m_face->file.c_str(), pixelSize, m_face->index);
    if (font == nullptr) {
        Log::Error("Cannot open the font {}: {}; the UI shows no text", m_face->file.string(),
                   TTF_GetError());
        // One failed open turns off text at every size, even those already open, because the check
        // at the top now returns first. It also keeps the error from being logged each frame.
        m_face.reset();
        return nullptr;
    }
    TTF_SetFontOutline(font, outline);
    m_fonts[key] = font;
    return font;
}

int TextRenderer::Measure(std::string_view text, int pixelSize) {
    TTF_Font* font = Font(pixelSize, 0);
    int width = 0;
    if (font != nullptr && !text.empty()) {
        // The view may be a piece of a longer text with no terminator of its own, so SDL_ttf gets
        // a copy.
        TTF_SizeUTF8(font, std::string(text).c_str(), &width, nullptr);
    }
    return width;
}

int TextRenderer::LineHeight(int pixelSize) {
    TTF_Font* font = Font(pixelSize, 0);
    return font != nullptr ? TTF_FontLineSkip(font) : pixelSize;
}

// Finds the longest fitting start by character count, taking it that more characters are never
// narrower. If 10 characters fit, 1, 2, 4 and 8 pass and 16 fails; then 12 fails, 10 passes and 11
// fails, which leaves 10.
size_t TextRenderer::FittingStart(std::string_view text, int pixelSize, int wrapWidth) {
    // Where each character ends, found as far as the search needs.
    std::vector<size_t> ends;
    // Byte offset after the given number of characters, which must be at least 1; a count past the
    // end gives the whole size.
    const auto endAfter = [&](size_t characters) {
        while (ends.size() < characters && (ends.empty() ? 0 : ends.back()) < text.size()) {
            ends.push_back(NextCharacterStart(text, ends.empty() ? 0 : ends.back()));
        }
        return ends.size() >= characters ? ends[characters - 1] : text.size();
    };
    const auto fits = [&](size_t characters) {
        return Measure(text.substr(0, endAfter(characters)), pixelSize) <= wrapWidth;
    };
    // Doubling, then halving: the work follows the length of one line, not of the whole text.
    size_t fitting = 0;
    size_t tooLong = 1;
    for (; fits(tooLong); tooLong *= 2) {
        if (endAfter(tooLong) == text.size()) {
            return text.size();
        }
        fitting = tooLong;
    }
    // Here the first fitting characters are known to fit (or fitting is 0) and the first tooLong
    // are known not to. The loop ends when the two are neighbours.
    while (tooLong - fitting > 1) {
        const size_t middle = fitting + (tooLong - fitting) / 2;
        (fits(middle) ? fitting : tooLong) = middle;
    }
    return fitting == 0 ? 0 : endAfter(fitting);
}

std::vector<std::string> TextRenderer::BreakLines(std::string_view text, int pixelSize, int wrapWidth) {
    std::vector<std::string> lines;
    size_t paragraphStart = 0;
    // The comparison includes the end, so a closing newline gives a last empty line: "a\n" becomes
    // "a" and "". An empty text gives one empty line.
    while (paragraphStart <= text.size()) {
        const size_t newline = text.find('\n', paragraphStart);
        const size_t paragraphEnd = newline == std::string_view::npos ? text.size() : newline;
        std::string_view paragraph = text.substr(paragraphStart, paragraphEnd - paragraphStart);
        bool broken = false;
        // One measure settles the usual paragraph, which fits.
        const bool fitsWhole =
            wrapWidth <= 0 || paragraph.empty() || Measure(paragraph, pixelSize) <= wrapWidth;
        while (!fitsWhole && !paragraph.empty()) {
            // The longest start of the paragraph that fits, ending at a space when there is one.
            size_t fits = FittingStart(paragraph, pixelSize, wrapWidth);
            // The rest fits and is added after the loop as the paragraph's last line.
            if (fits == paragraph.size()) {
                break;
            }
            if (fits == 0) {
                fits = NextCharacterStart(paragraph, 0); // one character wider than the line still goes on it
            }
            // Breaking at a space swallows that one space. For "ab cd ef" with 4 bytes fitting,
            // the cut falls in "cd", so the line is "ab" and the rest "cd ef"; with 5 fitting, the
            // next byte is a space, so "ab cd" stays whole and "ef" follows. Without a space the
            // cut is at the character. resume is at least 1, so each round shortens the paragraph.
            const size_t lastSpace = paragraph.substr(0, fits).rfind(' ');
            size_t cut = fits;
            size_t resume = fits;
            if (lastSpace != std::string_view::npos && fits < paragraph.size() && paragraph[fits] != ' ') {
                cut = lastSpace;
                resume = lastSpace + 1;
            } else if (fits < paragraph.size() && paragraph[fits] == ' ') {
                resume = fits + 1;
            }
            lines.emplace_back(paragraph.substr(0, cut));
            paragraph = paragraph.substr(resume);
            broken = true;
        }
        // An empty line stays (a blank line of the text), but breaking adds none.
        if (!paragraph.empty() || !broken) {
            lines.emplace_back(paragraph);
        }
        if (newline == std::string_view::npos) {
            break;
        }
        paragraphStart = newline + 1;
    }
    return lines;
}

const TextRenderer::Line* TextRenderer::Render(RenderDevice& device, const std::string& line, int pixelSize,
                                               int outline) {
    if (line.empty()) {
        return nullptr;
    }
    if (m_renderer != device.Native()) {
        // A new renderer: the old one took its textures with it when it went.
        m_lines.clear();
        m_renderer = device.Native();
    }
    Key key{line, pixelSize, outline};
    if (const auto it = m_lines.find(key); it != m_lines.end()) {
        // The fresh stamp keeps the line from expiring. The returned pointer leads into the map,
        // whose entries stay put as others are added, so it holds until EndFrame drops the line or
        // the renderer changes.
        it->second.lastUsed = m_frame;
        return &it->second.line;
    }
    TTF_Font* font = Font(pixelSize, outline);
    if (font == nullptr) {
        return nullptr;
    }
    SDL_Surface* surface = TTF_RenderUTF8_Blended(font, line.c_str(), SDL_Color{255, 255, 255, 255});
    if (surface == nullptr) {
        return nullptr;
    }
    Entry entry;
    entry.line.texture = SDL_CreateTextureFromSurface(device.Native(), surface);
    // The size has to be read before the surface is freed.
    entry.line.width = surface->w;
    entry.line.height = surface->h;
    SDL_FreeSurface(surface);
    if (entry.line.texture == nullptr) {
        // Failures are not cached, so the next call for this line tries again.
        return nullptr;
    }
    SDL_SetTextureBlendMode(entry.line.texture, SDL_BLENDMODE_BLEND);
    entry.lastUsed = m_frame;
    return &m_lines.emplace(std::move(key), entry).first->second.line;
}

void TextRenderer::EndFrame() {
    ++m_frame;
    std::erase_if(m_lines, [this](auto& item) {
        // A line last drawn in frame 100 is still kept when m_frame reaches 400 and is destroyed
        // at 401.
        if (m_frame - item.second.lastUsed <= kKeepFrames) {
            return false;
        }
        SDL_DestroyTexture(item.second.line.texture);
        return true;
    });
}

void TextRenderer::DropTextures() {
    for (auto& [key, entry] : m_lines) {
        SDL_DestroyTexture(entry.line.texture);
    }
    m_lines.clear();
}

} // namespace engine
