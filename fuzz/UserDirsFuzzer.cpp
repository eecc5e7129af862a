// The user's folders file (~/.config/user-dirs.dirs, where screenshots find the pictures folder):
// any content gives no folder from the file or an absolute one, and the game always has a folder.
#include "engine/platform/UserDirs.h"
#include "fuzz/FuzzSupport.h"

#include <cstdlib>

namespace {
const std::filesystem::path kHome = "/home/fuzz";
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    ::setenv("HOME", kHome.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", fuzzing::Scratch().Path().c_str(), 1);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text = fuzzing::AsText(data, size);
    const auto parsed = engine::UserDirs::Parse(text, "XDG_PICTURES_DIR", kHome);
    if (parsed && !parsed->is_absolute()) {
        __builtin_trap();
    }
    fuzzing::Fresh("user-dirs.dirs", text);
    const std::filesystem::path pictures = engine::UserDirs::Pictures();
    if (pictures != parsed.value_or(kHome / "Pictures")) {
        __builtin_trap(); // the file read from disk says what its text says
    }
    return 0;
}
