#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

namespace tools {

// Scales samples so the loudest one sits at peakDecibels below full scale and converts them to
// 16-bit PCM; being normalised, the result never clips. Returns nothing for pure silence.
std::vector<std::int16_t> NormaliseToPcm16(const std::vector<double>& samples, double peakDecibels);

// A mono, 16-bit, 44100 Hz RIFF/WAVE file.
std::vector<std::uint8_t> EncodeWav(const std::vector<std::int16_t>& pcm);
void WriteWav(const std::vector<std::int16_t>& pcm, const std::filesystem::path& path);

} // namespace tools
