#pragma once

#include <filesystem>

namespace engine {

// The length in seconds of the Ogg Vorbis stream in file, read from its headers alone: the sample
// rate from the identification header on the first page, the number of samples from the position
// of the last page, which must end the file. Throws DataError naming the file when it is not Ogg
// Vorbis or is cut short.
double OggVorbisSeconds(const std::filesystem::path& file);

} // namespace engine
