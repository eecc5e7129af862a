#pragma once

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

namespace engine {

class AssetDatabase;

// A sound, loaded from a WAV or an Ogg Vorbis file. Backends keep their decoded form in `decoded`.
struct AudioClip {
    static constexpr std::string_view kAssetKind = "audio clip";

    std::string name;
    std::filesystem::path file;
    double seconds = 0.0;
    // The backend's own decoded form, made on first play (clips are shared, read-only assets).
    mutable std::shared_ptr<void> decoded;

    // Reads the clip's header; throws DataError when the file is not a PCM WAV file.
    static std::unique_ptr<AudioClip> FromWavFile(std::string name, const std::filesystem::path& file);
    // Reads the clip's headers; throws DataError when the file is not Ogg Vorbis or is cut short.
    static std::unique_ptr<AudioClip> FromOggVorbisFile(std::string name, const std::filesystem::path& file);
};

// Adds every sounds/*.wav, sounds/*.ogg, music/*.wav and music/*.ogg found in the database's folders
// as a clip named after the file (the browser's data carries its music as Ogg Vorbis, which is far
// smaller to download).
void LoadAudioClips(AssetDatabase& assets);

} // namespace engine
