// dreamarena_audio: renders sound effect and music sources from assets/sounds to WAV files.
//
//   dreamarena_audio sound <definition.json> --output <name.wav>
//   dreamarena_audio music <track.json> --output <name.wav>
//
// The sound's name, which seeds its noise, is the source file name without ".json".

#include "audio/MusicTrack.h"
#include "audio/SoundEffect.h"
#include "audio/Wav.h"
#include "common/SourceError.h"
#include "common/TextFile.h"

#include <CLI/CLI.hpp>
#include <cstdio>
#include <filesystem>
#include <fmt/format.h>

int main(int argc, char** argv) {
    using namespace tools;

    CLI::App app{"Renders synthesised sound effects and music loops to 16-bit mono 44.1 kHz WAV files."};
    app.require_subcommand(1);
    std::filesystem::path source;
    std::filesystem::path output;
    for (CLI::App* command : {app.add_subcommand("sound", "Render a sound effect definition"),
                              app.add_subcommand("music", "Render one loop of a music track")}) {
        command->add_option("source", source, "Source .json file")->required()->check(CLI::ExistingFile);
        command->add_option("-o,--output", output, "WAV file to write")->required();
    }
    CLI11_PARSE(app, argc, argv);

    try {
        std::string name = source.stem().string();
        std::string text = ReadTextFile(source);
        std::vector<std::int16_t> pcm;
        if (app.got_subcommand("sound")) {
            pcm = RenderSoundEffect(ParseSoundEffect(text, source.string()), name);
        } else {
            pcm = RenderMusicTrack(ParseMusicTrack(text, source.string()), name);
        }
        WriteWav(pcm, output);
    } catch (const SourceError& error) {
        fmt::print(stderr, "error: {}\n", error.what());
        return 1;
    } catch (const std::filesystem::filesystem_error& error) {
        fmt::print(stderr, "error: {}\n", error.what());
        return 1;
    }
    return 0;
}
