#include "engine/audio/OggVorbisLength.h"

#include "engine/data/DataError.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

namespace engine {

namespace {
// An Ogg page: "OggS", version, flags, granule position (8), serial (4), sequence (4), checksum (4),
// segment count, then that many segment sizes and the segments themselves.
constexpr size_t kPageHeader = 27;
constexpr size_t kLargestPage = kPageHeader + 255 + 255 * 255;
// Vorbis identification packet: 1, "vorbis", version (4), channels (1), sample rate (4), ...
constexpr size_t kIdentification = 30;

uint64_t ReadLittleEndian(const unsigned char* p, int bytes) {
    uint64_t value = 0;
    for (int i = bytes - 1; i >= 0; --i) {
        value = value << 8 | p[i];
    }
    return value;
}

bool IsPageStart(const unsigned char* p) {
    return std::memcmp(p, "OggS", 4) == 0 && p[4] == 0;
}
} // namespace

double OggVorbisSeconds(const std::filesystem::path& file) {
    auto fail = [&](const std::string& why) -> double { throw DataError(file.string(), "", why); };
    std::error_code sizeError;
    const auto fileSize = std::filesystem::file_size(file, sizeError);
    if (sizeError) {
        return fail("cannot be read: " + sizeError.message());
    }
    std::ifstream in(file, std::ios::binary);
    unsigned char first[kPageHeader];
    if (!in.read(reinterpret_cast<char*>(first), sizeof first) || !IsPageStart(first)) {
        return fail("not an Ogg file");
    }
    const uint64_t serial = ReadLittleEndian(first + 14, 4);
    in.ignore(first[26]);
    unsigned char id[kIdentification];
    if (!in.read(reinterpret_cast<char*>(id), sizeof id) || id[0] != 1 ||
        std::memcmp(id + 1, "vorbis", 6) != 0) {
        return fail("Ogg file holds no Vorbis stream");
    }
    const uint64_t rate = ReadLittleEndian(id + 12, 4);
    if (id[11] == 0 || rate == 0) {
        return fail("Vorbis header names no channels or no sample rate");
    }

    // The last page is within the file's last largest page; the one that ends exactly at the end of
    // the file is it (a run of "OggS" inside audio data ends elsewhere).
    const auto tailSize = static_cast<size_t>(std::min<uintmax_t>(fileSize, kLargestPage));
    std::string tail(tailSize, '\0');
    in.seekg(static_cast<std::streamoff>(fileSize - tailSize));
    if (!in.read(tail.data(), static_cast<std::streamsize>(tailSize))) {
        return fail("cannot be read to its end");
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(tail.data());
    for (size_t at = tail.rfind("OggS"); at != std::string::npos;
         at = at == 0 ? std::string::npos : tail.rfind("OggS", at - 1)) {
        const unsigned char* page = bytes + at;
        if (tailSize - at < kPageHeader || !IsPageStart(page) || ReadLittleEndian(page + 14, 4) != serial ||
            tailSize - at < kPageHeader + page[26]) {
            continue;
        }
        size_t length = kPageHeader + page[26];
        for (size_t segment = 0; segment < page[26]; ++segment) {
            length += page[kPageHeader + segment];
        }
        if (at + length != tailSize) {
            continue;
        }
        const uint64_t samples = ReadLittleEndian(page + 6, 8);
        if (samples == UINT64_MAX) {
            return fail("Ogg file's last page gives no sample position");
        }
        return static_cast<double>(samples) / static_cast<double>(rate);
    }
    return fail("Ogg file does not end with a whole page of its stream (truncated?)");
}

} // namespace engine
