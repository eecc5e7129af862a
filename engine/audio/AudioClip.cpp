/*
 * Builds audio clips from files by reading only enough to check the format and work out the
 * length; no samples are decoded here. The WAV reader walks the file's chunks itself, while the
 * Ogg reader leaves the parsing to OggVorbisSeconds. LoadAudioClips runs the reader that fits each
 * file's extension over the asset folders and adds the clips to the database under their file
 * names. A file that a reader rejects raises DataError, which LoadAudioClips lets through, ending
 * the load.
 */
#include "engine/audio/AudioClip.h"

#include "engine/audio/OggVorbisLength.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/AssetFiles.h"
#include "engine/data/DataError.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>
#include <utility>

namespace engine {

namespace {
// Lowest byte first, as WAV stores numbers, whatever the machine's own byte order: 44 AC 00 00
// gives 44100.
uint32_t ReadU32(const unsigned char* p) {
    return static_cast<uint32_t>(p[0]) | static_cast<uint32_t>(p[1]) << 8 |
           static_cast<uint32_t>(p[2]) << 16 | static_cast<uint32_t>(p[3]) << 24;
}
uint16_t ReadU16(const unsigned char* p) {
    return static_cast<uint16_t>(p[0] | p[1] << 8);
}
} // namespace

std::unique_ptr<AudioClip> AudioClip::FromWavFile(std::string name, const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    // Always throws; the return type only lets callers write "return fail(...)" in a function that
    // returns a clip.
    auto fail = [&](const std::string& why) -> std::unique_ptr<AudioClip> {
        throw DataError(file.string(), "", why);
    };
    unsigned char header[12];
    if (!in.read(reinterpret_cast<char*>(header), sizeof header) || std::memcmp(header, "RIFF", 4) != 0 ||
        std::memcmp(header + 8, "WAVE", 4) != 0) {
        return fail("not a WAV file");
    }
    std::error_code sizeError;
    const auto fileSize = std::filesystem::file_size(file, sizeError);
    if (sizeError) {
        return fail("cannot be read: " + sizeError.message());
    }
    uint32_t byteRate = 0;
    // These stay 0 until a format chunk is read, so a data chunk that comes first is rejected by
    // the format test below.
    uint16_t format = 0;
    uint16_t channels = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    // Walk the chunks to the format and the data.
    for (;;) {
        unsigned char chunk[8];
        if (!in.read(reinterpret_cast<char*>(chunk), sizeof chunk)) {
            return fail("WAV file has no data chunk");
        }
        const uint32_t size = ReadU32(chunk + 4);
        // Bytes after this chunk's 8-byte header, since the stream has just read past it.
        const auto left = fileSize - static_cast<uintmax_t>(in.tellg());
        if (std::memcmp(chunk, "fmt ", 4) == 0) {
            unsigned char fmt[16];
            // The lower bound on size also keeps size - sizeof fmt below from wrapping around.
            if (size < sizeof fmt || size > left || !in.read(reinterpret_cast<char*>(fmt), sizeof fmt)) {
                return fail("WAV format chunk is too short");
            }
            format = ReadU16(fmt);
            channels = ReadU16(fmt + 2);
            byteRate = ReadU32(fmt + 8);
            blockAlign = ReadU16(fmt + 12);
            bitsPerSample = ReadU16(fmt + 14);
            // Skips the rest of the chunk and the pad byte that follows an odd size: 18 skips 2
            // bytes, 17 skips 1 + 1.
            in.seekg(static_cast<std::streamoff>(size - sizeof fmt + (size & 1)), std::ios::cur);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            if (format != 1 || byteRate == 0) {
                return fail("WAV file is not uncompressed PCM");
            }
            // One block holds a sample for every channel: 16-bit stereo needs a blockAlign of 2 *
            // (16 / 8) = 4.
            const bool shaped =
                channels >= 1 && channels <= 8 &&
                (bitsPerSample == 8 || bitsPerSample == 16 || bitsPerSample == 24 || bitsPerSample == 32) &&
                blockAlign == channels * (bitsPerSample / 8);
            if (!shaped) {
                return fail("WAV format chunk describes no playable PCM layout");
            }
            if (size > left) {
                return fail("WAV data chunk claims " + std::to_string(size) +
                            " bytes but the file holds only " + std::to_string(left) +
                            " after it (truncated?)");
            }
            auto clip = std::make_unique<AudioClip>();
            clip->name = std::move(name);
            clip->file = file;
            // Data bytes over bytes per second: 352800 / 176400 is 2 seconds. byteRate was checked
            // above to be nonzero.
            clip->seconds = static_cast<double>(size) / byteRate;
            return clip;
        } else {
            if (size > left) {
                return fail("WAV chunk claims more bytes than the file holds (truncated?)");
            }
            in.seekg(static_cast<std::streamoff>(size + (size & 1)), std::ios::cur);
        }
    }
}

std::unique_ptr<AudioClip> AudioClip::FromOggVorbisFile(std::string name, const std::filesystem::path& file) {
    auto clip = std::make_unique<AudioClip>();
    // Throws on an unusable file, so a clip is never returned without a measured length.
    clip->seconds = OggVorbisSeconds(file);
    clip->name = std::move(name);
    clip->file = file;
    return clip;
}

void LoadAudioClips(AssetDatabase& assets) {
    using Reader = std::unique_ptr<AudioClip> (*)(std::string, const std::filesystem::path&);
    // Another format needs just a row here, with a reader of the same signature.
    const std::pair<const char*, Reader> formats[] = {{".wav", &AudioClip::FromWavFile},
                                                      {".ogg", &AudioClip::FromOggVorbisFile}};
    for (const auto& folder : assets.Folders()) {
        for (const char* kind : {"sounds", "music"}) {
            for (const auto& [extension, read] : formats) {
                for (const auto& file : ListAssetFiles(folder, kind, extension)) {
                    // The name drops folder and extension: sounds/hit.wav and music/hit.ogg would
                    // both be "hit".
                    const std::string name = file.stem().string();
                    // One name space for sounds and music, whatever their format, so that a name
                    // always means one clip.
                    assets.AddNamed(name, read(name, file), DecodeContext(file.string(), &assets));
                }
            }
        }
    }
}

} // namespace engine
