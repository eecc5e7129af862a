/*
 * Scales floating-point samples to a peak level, packs them into a mono 16-bit WAV image in memory
 * and writes that to disk. Numbers are split into bytes by hand, low byte first as the format
 * demands, so the result does not depend on the machine's byte order.
 */
#include "audio/Wav.h"

#include "audio/Tone.h"
#include "common/SourceError.h"

#include <algorithm>
#include <cmath>
#include <fmt/format.h>
#include <fstream>

namespace tools {

namespace {

void Put16(std::vector<std::uint8_t>& bytes, std::uint16_t value) {
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFFU));
    bytes.push_back(static_cast<std::uint8_t>(value >> 8U));
}

void Put32(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    Put16(bytes, static_cast<std::uint16_t>(value & 0xFFFFU));
    Put16(bytes, static_cast<std::uint16_t>(value >> 16U));
}

// The array of 5 is four letters and the terminator, which is left out; a tag of another length
// does not compile.
void PutTag(std::vector<std::uint8_t>& bytes, const char (&tag)[5]) {
    for (int i = 0; i < 4; ++i) {
        bytes.push_back(static_cast<std::uint8_t>(tag[i]));
    }
}

} // namespace

std::vector<std::int16_t> NormaliseToPcm16(const std::vector<double>& samples, double peakDecibels) {
    double loudest = 0.0;
    for (double sample : samples) {
        loudest = std::max(loudest, std::abs(sample));
    }
    // Silence has no gain that could reach the peak, so the empty result stands for it.
    if (loudest == 0.0) {
        return {};
    }
    // At -3 dB the target is about 0.708, so the loudest sample lands near 23197 whatever its
    // level was before.
    const double gain = std::pow(10.0, peakDecibels / 20.0) / loudest;
    std::vector<std::int16_t> pcm;
    pcm.reserve(samples.size());
    for (double sample : samples) {
        // Clamping comes before the narrowing cast, which would wrap a value out of range, as a
        // peak above 0 dB would give.
        pcm.push_back(
            static_cast<std::int16_t>(std::clamp(std::lround(sample * gain * 32767.0), -32767L, 32767L)));
    }
    return pcm;
}

std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& pcm) {
    constexpr std::uint16_t kChannels = 1;
    constexpr std::uint16_t kBitsPerSample = 16;
    constexpr std::uint16_t kBlockAlign = kChannels * kBitsPerSample / 8;
    const auto dataSize = static_cast<std::uint32_t>(pcm.size() * kBlockAlign);

    std::vector<std::uint8_t> bytes;
    bytes.reserve(44 + dataSize);
    PutTag(bytes, "RIFF");
    // The RIFF size leaves out its own tag and size field: 44 header bytes less 8.
    Put32(bytes, 36 + dataSize);
    PutTag(bytes, "WAVE");
    PutTag(bytes, "fmt ");
    Put32(bytes, 16);
    Put16(bytes, 1); // PCM
    Put16(bytes, kChannels);
    Put32(bytes, kSampleRate);
    // Bytes per second: 44100 * 2 = 88200.
    Put32(bytes, kSampleRate * kBlockAlign);
    Put16(bytes, kBlockAlign);
    Put16(bytes, kBitsPerSample);
    PutTag(bytes, "data");
    Put32(bytes, dataSize);
    for (std::int16_t sample : pcm) {
        // The cast keeps the two's complement bits, so -1 is stored as FF FF.
        Put16(bytes, static_cast<std::uint16_t>(sample));
    }
    return bytes;
}

void WriteWav(const std::vector<std::int16_t>& pcm, const std::filesystem::path& path) {
    if (path.has_parent_path()) {
        std::filesystem::create_directories(path.parent_path());
    }
    std::vector<std::uint8_t> bytes = EncodeWav(pcm);
    std::ofstream stream(path, std::ios::binary);
    stream.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A stream that failed to open stays failed through the write, so one test covers both.
    if (!stream) {
        throw SourceError(fmt::format("{}: cannot write file", path.string()));
    }
}

} // namespace tools
