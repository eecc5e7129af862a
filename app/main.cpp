/*
 * Runs the program from command line to exit code: it opens the log file if one was asked for,
 * then hands a GameHost to the platform's frame loop. A command line that yields no options ends
 * with the parser's own code, and a log that cannot be opened ends with 2. Otherwise the result
 * stays 1 until Finish replaces it.
 */
#include "app/GameHost.h"
#include "app/LaunchOptions.h"
#include "engine/core/Log.h"
#include "engine/core/LogFile.h"
#include "engine/platform/Platform.h"

#include <exception>
#include <memory>

int main(int argc, char** argv) {
    const auto parsed = app::ParseCommandLine(argc, argv, DREAMARENA_VERSION);
    if (!parsed.options) {
        return parsed.exitCode;
    }
    engine::LogFile logFile;
    if (parsed.options->logFile) {
        if (const engine::Outcome opened = logFile.Open(*parsed.options->logFile); !opened) {
            engine::Log::Error("Cannot write the log to {}: {}", parsed.options->logFile->string(),
                               opened.error());
            return 2;
        }
    }
    // Shared with the frame loop's end, which in the browser comes after this function returned.
    auto code = std::make_shared<int>(1);
    try {
        auto host = std::make_shared<app::GameHost>(*parsed.options);
        if (host->Start()) {
            // Both callbacks hold the host, which keeps it alive for as long as the loop keeps
            // them.
            engine::Platform::RunFrameLoop([host] { return host->RunOneFrame(); },
                                           [host, code] { *code = host->Finish(); });
        }
    } catch (const std::exception& error) {
        engine::Log::Error("Dream Arena stopped: {}", error.what());
    }
    if (const engine::Outcome closed = logFile.Close(); !closed) {
        engine::Log::Error("The log {} was not written whole: {}", parsed.options->logFile->string(),
                           closed.error());
        return 1;
    }
    return *code;
}
