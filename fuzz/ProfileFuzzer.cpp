// The remembered sign-in read from its file: a profile is either taken, with the file left as it was,
// or refused, with the file kept aside byte for byte; never lost, never half taken.
#include "engine/core/TextFile.h"
#include "fuzz/FuzzSupport.h"
#include "game/services/DesktopLoginService.h"
#include "game/services/MainThreadQueue.h"
#include "tests/support/TestGame.h"

#include <filesystem>

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzing::QuietLog();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static testing_support::TestGame game;
    const std::string_view text = fuzzing::AsText(data, size);
    const auto file = fuzzing::Fresh(game::DesktopLoginService::kProfileFile, text);
    game::MainThreadQueue queue;
    game::DesktopLoginService login(game.World(), file.parent_path(), queue);
    login.Initialize({});
    const auto token = login.CurrentAccessToken();
    const auto profile = login.CurrentProfile();
    queue.RunPending();
    if (!token->Done() || !profile->Done() || token->Succeeded() != profile->Succeeded()) {
        __builtin_trap(); // both answers come, and agree
    }
    int kept = 0;
    for (const auto& entry : std::filesystem::directory_iterator(file.parent_path())) {
        if (entry.path() != file) {
            ++kept;
            if (engine::ReadTextFile(entry.path()) != text) {
                __builtin_trap(); // a refused profile is kept as it was
            }
        }
    }
    if (token->Succeeded()) {
        if (token->Value().empty() || profile->Value().empty() || kept != 0 ||
            engine::ReadTextFile(file) != text) {
            __builtin_trap(); // a taken profile has its id and token, and its file stays
        }
    } else if (kept != 1 || std::filesystem::exists(file)) {
        __builtin_trap();
    }
    return 0;
}
