/*
 * Finds the user's pictures and documents folders. Folder works out the configuration folder from
 * the environment, reads user-dirs.dirs there and gives the text to Parse, which goes through it
 * line by line. When the file cannot be read or sets no usable value, the fallback name below the
 * home folder is returned. Nothing here creates the folder or checks that it exists.
 */
#include "engine/platform/UserDirs.h"

#include "engine/core/TextFile.h"

#include <cstdlib>
#include <string>

namespace engine {

namespace {
// Carriage returns count as blanks, so lines ending in CR LF parse like the others.
std::string_view Trimmed(std::string_view text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string_view::npos) {
        return {};
    }
    const size_t last = text.find_last_not_of(" \t\r");
    return text.substr(first, last - first + 1);
}

// The characters between the double quotes, unescaped; none when the value is not quoted.
std::optional<std::string> Unquoted(std::string_view value) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"') {
        return std::nullopt;
    }
    std::string text;
    for (size_t i = 1; i + 1 < value.size(); ++i) {
        // A backslash is dropped and the character after it is taken literally. The bound keeps an
        // escape from reaching the closing quote: a lone backslash just before that quote stays in
        // the text.
        if (value[i] == '\\' && i + 2 < value.size()) {
            ++i;
        }
        text += value[i];
    }
    return text;
}

// An unset, empty or relative HOME gives the current folder.
std::filesystem::path Home() {
    const char* home = std::getenv("HOME");
    return home != nullptr && home[0] == '/' ? home : ".";
}
} // namespace

std::optional<std::filesystem::path> UserDirs::Parse(std::string_view text, std::string_view name,
                                                     const std::filesystem::path& home) {
    std::optional<std::filesystem::path> found;
    while (!text.empty()) {
        const size_t end = text.find('\n');
        const std::string_view line = Trimmed(text.substr(0, end));
        // A last line without a newline is still read: substr took everything up to the end, and
        // emptying text here ends the loop.
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
        const size_t equals = line.find('=');
        if (line.empty() || line.front() == '#' || equals == std::string_view::npos ||
            Trimmed(line.substr(0, equals)) != name) {
            continue;
        }
        const std::optional<std::string> value = Unquoted(Trimmed(line.substr(equals + 1)));
        // A NUL byte would cut the name short where the system reads it: no path can hold one.
        if (!value || value->find('\0') != std::string::npos) {
            continue;
        }
        constexpr std::string_view kHome = "$HOME";
        // The name must end right after $HOME or go on with a slash, so "$HOMEWORK/a" is not taken
        // for the home folder. "$HOME" and "$HOME/" both give home itself.
        if (value->starts_with(kHome) && (value->size() == kHome.size() || (*value)[kHome.size()] == '/')) {
            const std::string below = value->substr(kHome.size());
            found = below.find_first_not_of('/') == std::string::npos ? home : home / below.substr(1);
        } else if (!value->empty() && value->front() == '/') {
            found = std::filesystem::path(*value);
        }
        // A later line sets the name again, as the shell that reads this file would take it.
    }
    // A later line with an unusable value is skipped and leaves the folder found earlier in place.
    return found;
}

std::filesystem::path UserDirs::Folder(std::string_view name, std::string_view fallback) {
    const std::filesystem::path home = Home();
    const char* configHome = std::getenv("XDG_CONFIG_HOME");
    // Testing the first character for a slash turns down an empty value as well as a relative one.
    const std::filesystem::path config =
        configHome != nullptr && configHome[0] == '/' ? std::filesystem::path(configHome) : home / ".config";
    if (const auto text = ReadTextFile(config / "user-dirs.dirs")) {
        if (auto folder = Parse(*text, name, home)) {
            return *folder;
        }
    }
    return home / fallback;
}

std::filesystem::path UserDirs::Pictures() {
    return Folder("XDG_PICTURES_DIR", "Pictures");
}

std::filesystem::path UserDirs::Documents() {
    return Folder("XDG_DOCUMENTS_DIR", "Documents");
}

} // namespace engine
