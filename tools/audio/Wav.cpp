/*
 * Turns floating-point samples into 16-bit PCM and wraps that in a WAV file built in memory.
 * normaliseToPcm16 sets the level, encodeWav puts a 44-byte header before the samples, and
 * writeWav saves the encoded bytes.
 */
#include "audio/Wav.h"

#include "audio/Tone.h"
#include "common/SourceError.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>

namespace dreamarena::tools {

namespace {

// Low byte first, as WAV requires, whatever the byte order of the machine: 0x1234 becomes 34 12.
void put16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFFU));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8U));
}

void put32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    put16(bytes, static_cast<std::uint16_t>(value & 0xFFFFU));
    put16(bytes, static_cast<std::uint16_t>(value >> 16U));
}

// The array type accepts only literals of four characters plus the terminating zero, which is not
// written.
void putTag(std::vector<std::uint8_t>& bytes, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

} // namespace

std::vector<std::int16_t> normaliseToPcm16(const std::vector<double>& samples, double peakDecibels) {
    double loudest = 0.0;
    for (double sample : samples) {
        loudest = std::max(loudest, std::abs(sample));
    }
    // Silence and empty input have no peak to scale, and the gain below would divide by zero.
    if (loudest == 0.0) {
        return {};
    }
    // At -3 dB the target is about 0.708, so a loudest sample of 2.0 gives a gain of 0.354 and
    // ends up at 23197.
    const double gain = std::pow(10.0, peakDecibels / 20.0) / loudest;
    std::vector<std::int16_t> pcm;
    pcm.reserve(samples.size());
    for (double sample : samples) {
        pcm.push_back(
            static_cast<std::int16_t>(std::clamp(std::lround(sample * gain * 32767.0), -32767L, 32767L)));
    }
    return pcm;
}

std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& pcm) {
    constexpr std::uint16_t channels = 1;
    constexpr std::uint16_t bitsPerSample = 16;
    constexpr std::uint16_t blockAlign = channels * bitsPerSample / 8;
    const auto dataSize = static_cast<std::uint32_t>(pcm.size() * blockAlign);

    std::vector<std::uint8_t> bytes;
    bytes.reserve(44 + dataSize);
    putTag(bytes, "RIFF");
    // The RIFF size leaves out its own tag and size field, 8 of the 44 header bytes.
    put32(bytes, 36 + dataSize);
    putTag(bytes, "WAVE");
    putTag(bytes, "fmt ");
    put32(bytes, 16);
    put16(bytes, 1); // PCM
    put16(bytes, channels);
    put32(bytes, sampleRate);
    // Bytes per second: 44100 * 2 = 88200.
    put32(bytes, sampleRate * blockAlign);
    put16(bytes, blockAlign);
    put16(bytes, bitsPerSample);
    putTag(bytes, "data");
    put32(bytes, dataSize);
    for (std::int16_t sample : pcm) {
        // The cast keeps the two's complement bits, so -1 is stored as FF FF.
        put16(bytes, static_cast<std::uint16_t>(sample));
    }
    return bytes;
}

void writeWav(const std::vector<std::int16_t>& pcm, const std::filesystem::path& path) {
    // A bare file name has no parent, and there is no folder to create.
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    std::vector<std::uint8_t> bytes = encodeWav(pcm);
    std::ofstream stream(path, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open leaves the stream in a failed state, so this check catches that as well.
    if (!stream) {
        throw SourceError(fmt::format("{}: cannot write file", path.string()));
    }
}

} // namespace dreamarena::tools
