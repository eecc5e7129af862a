#include "engine/render/FontLocator.h"

#include "engine/core/Log.h"

#include <memory>
#include <string>

#ifdef __EMSCRIPTEN__
namespace engine {

// The browser has no fontconfig and no installed fonts: the page's data brings one face that covers
// Latin and Chinese, cut to the characters the game can show (the web build's data puts it here).
std::optional<FontFace> FindFontFor(std::string_view, char32_t) {
    return FontFace{"/share/dreamarena/fonts/wqy-microhei.ttf", 0};
}

} // namespace engine
#else
#include <fontconfig/fontconfig.h>

namespace engine {

namespace {
std::optional<FontFace> Search(std::string_view language, char32_t probe) {
    const std::string query = ":lang=" + std::string(language);
    std::unique_ptr<FcPattern, decltype(&FcPatternDestroy)> pattern(
        FcNameParse(reinterpret_cast<const FcChar8*>(query.c_str())), FcPatternDestroy);
    if (!pattern) {
        return std::nullopt;
    }
    FcConfigSubstitute(nullptr, pattern.get(), FcMatchPattern);
    FcDefaultSubstitute(pattern.get());
    FcResult result = FcResultNoMatch;
    // Sorted candidates: the first that has the character wins, since the best match may not.
    std::unique_ptr<FcFontSet, decltype(&FcFontSetDestroy)> fonts(
        FcFontSort(nullptr, pattern.get(), FcFalse, nullptr, &result), FcFontSetDestroy);
    if (fonts) {
        for (int i = 0; i < fonts->nfont; ++i) {
            FcPattern* font = fonts->fonts[i];
            FcCharSet* characters = nullptr;
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) != FcResultMatch ||
                FcCharSetHasChar(characters, static_cast<FcChar32>(probe)) == FcFalse ||
                FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) {
                continue;
            }
            FcPatternGetInteger(font, FC_INDEX, 0, &index);
            return FontFace{reinterpret_cast<const char*>(file), index};
        }
    }
    Log::Error("No installed font has U+{:04X} for \"{}\"; install fonts-wqy-microhei or pass --font",
               static_cast<uint32_t>(probe), language);
    return std::nullopt;
}
} // namespace

std::optional<FontFace> FindFontFor(std::string_view language, char32_t probe) {
    if (FcInit() == FcFalse) {
        Log::Error("fontconfig cannot start; no font for the UI");
        return std::nullopt;
    }
    auto face = Search(language, probe);
    // The one question is answered; fontconfig's caches are not needed after it.
    FcFini();
    return face;
}

} // namespace engine
#endif
