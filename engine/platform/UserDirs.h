#pragma once

#include <filesystem>
#include <optional>
#include <string_view>

namespace engine {

// The user's own folders as xdg-user-dirs records them in $XDG_CONFIG_HOME/user-dirs.dirs (default
// ~/.config/user-dirs.dirs), lines such as
//
//     XDG_PICTURES_DIR="$HOME/Pictures"
//
// where a value is "$HOME/..." or an absolute path, in double quotes, with \" \\ and \$ escaped.
struct UserDirs {
    // The folder a line of text sets for name ("XDG_PICTURES_DIR"); none when no line sets it or its
    // value is neither below $HOME nor absolute (the rules allow nothing else) or holds a NUL byte.
    static std::optional<std::filesystem::path> Parse(std::string_view text, std::string_view name,
                                                      const std::filesystem::path& home);
    // The pictures folder: from user-dirs.dirs, else ~/Pictures. Reads HOME and XDG_CONFIG_HOME.
    static std::filesystem::path Pictures();
    // The documents folder: from user-dirs.dirs, else ~/Documents.
    static std::filesystem::path Documents();

private:
    // The folder user-dirs.dirs sets for name, else fallback below HOME.
    static std::filesystem::path Folder(std::string_view name, std::string_view fallback);
};

} // namespace engine
