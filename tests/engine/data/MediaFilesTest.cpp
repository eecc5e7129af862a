/*
 * Builds small PNG, WAV and Ogg files in memory, writes them to a temporary folder and has an
 * AssetDatabase load that folder. The byte builders stack up: PutU16 and PutU32 append numbers,
 * Wav and OggPage lay out containers with them, and VorbisStart and OggVorbis join pages into a
 * stream. The BrokenMedia cases pair such files with the DataError that LoadAll must throw, and
 * the last test checks what the database finds after a load that succeeds. In both tests the
 * engine's types and asset loaders are registered before LoadAll runs.
 */
#include "engine/EngineTypes.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/TextFile.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataError.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A 4 x 4 PNG, made by the same library the game reads pictures with.
std::string SmallPng() {
    // The picture takes the way through a real file because IMG_SavePNG is given a path; the bytes
    // read back can then be cut short or stored under another name. When the file cannot be read
    // the result is an empty string.
    testing_support::TempDir dir;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 40, 90, 255));
    IMG_SavePNG(surface, (dir / "small.png").c_str());
    SDL_FreeSurface(surface);
    return engine::ReadTextFile(dir / "small.png").value_or("");
}

// Appends value lowest byte first, the order WAV and Ogg use, whatever the byte order of the
// machine: 22050 is 0x5622 and becomes 22 56 00 00.
void PutU32(std::string& bytes, uint32_t value) {
    for (int i = 0; i < 4; ++i) {
        bytes += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

void PutU16(std::string& bytes, uint16_t value) {
    bytes += static_cast<char>(value & 0xff);
    bytes += static_cast<char>(value >> 8);
}

// A mono 16-bit PCM WAV whose data chunk says declaredBytes and holds actualBytes.
std::string Wav(uint32_t declaredBytes, uint32_t actualBytes) {
    std::string bytes = "RIFF";
    // The RIFF size counts what comes after its own field: 4 bytes of "WAVE", 24 of the format
    // chunk, 8 of the data chunk's header, then the samples. It follows actualBytes, so a false
    // declaredBytes is a lie of the data chunk alone.
    PutU32(bytes, 36 + actualBytes);
    bytes += "WAVEfmt ";
    PutU32(bytes, 16);
    PutU16(bytes, 1);         // PCM
    PutU16(bytes, 1);         // channels
    PutU32(bytes, 22050);     // sample rate
    PutU32(bytes, 22050 * 2); // byte rate
    PutU16(bytes, 2);         // block align
    PutU16(bytes, 16);        // bits per sample
    bytes += "data";
    PutU32(bytes, declaredBytes);
    bytes.append(actualBytes, '\0');
    return bytes;
}

// One Ogg page of stream 7 holding body (up to 255 bytes, one segment) at granule position granule.
std::string OggPage(uint64_t granule, const std::string& body) {
    // The explicit length keeps the two zero bytes (version and flags), at which a plain C string
    // would end. With the fields below, the header is 28 bytes long before body starts.
    std::string bytes("OggS\0\0", 6);
    PutU32(bytes, static_cast<uint32_t>(granule));
    PutU32(bytes, static_cast<uint32_t>(granule >> 32));
    PutU32(bytes, 7); // stream serial number
    PutU32(bytes, 0); // page sequence number
    PutU32(bytes, 0); // checksum: not read for the length
    bytes += '\1';
    bytes += static_cast<char>(body.size());
    return bytes + body;
}

// The first page of a mono Vorbis stream at rate samples a second.
std::string VorbisStart(uint32_t rate) {
    // The identification packet comes to 30 bytes, so this page is 58 bytes long with its header.
    // The OggCutInItsFirstPage case keeps 40 of them, which ends the file just before the sample
    // rate.
    std::string id = "\1vorbis";
    PutU32(id, 0); // version
    id += '\1';    // channels
    PutU32(id, rate);
    PutU32(id, 0); // bit rates: maximum, nominal, minimum
    PutU32(id, 0);
    PutU32(id, 0);
    id += "\xb8\1"; // block sizes, framing
    return OggPage(0, id);
}

// A 22050 Hz Vorbis stream whose last page says samples; that page's audio holds "OggS" as a
// decoy page start.
std::string OggVorbis(uint64_t samples) {
    // Granule positions count samples, so 44100 at 22050 Hz makes two seconds. Taken for a page,
    // the decoy would have 'c' bytes where the serial number belongs, 0x63636363 instead of the
    // stream's 7.
    return VorbisStart(22050) + OggPage(samples / 2, std::string(40, 'a')) +
           OggPage(samples, std::string(20, 'b') + "OggS" + std::string(60, 'c'));
}

// The frame covers exactly the 4 x 4 picture of SmallPng, and the image is named relative to the
// atlas's own folder.
const char* const kAtlas = R"({"image": "pics.png", "frames": {"Dot": {"x": 0, "y": 0, "w": 4, "h": 4}}})";

struct BrokenMedia {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    const char* errorFile; // the file the error must name, below the folder
    // A JSON pointer to the place inside errorFile, empty when the error concerns the file as a
    // whole.
    const char* path;
    const char* message;
};

// GoogleTest finds this overload by argument lookup and prints the case's name with it, instead of
// the raw bytes of the struct.
void PrintTo(const BrokenMedia& c, std::ostream* out) {
    *out << c.name;
}

class BrokenMediaFiles : public testing::TestWithParam<BrokenMedia> {};

// FAIL leaves the test at once when LoadAll returns normally. File and path have to match exactly,
// while the message need only contain the expected piece, so a case can leave out text that
// depends on the temporary folder.
TEST_P(BrokenMediaFiles, StopTheLoadNamingTheFile) {
    const BrokenMedia& c = GetParam();
    testing_support::TempDir dir;
    for (const auto& [file, bytes] : c.files) {
        dir.Write(file, bytes);
    }
    engine::TypeRegistry types;
    engine::RegisterEngineTypes(types);
    engine::AssetDatabase assets(types, {dir.Path()});
    engine::AddEngineAssetLoaders(assets);
    try {
        assets.LoadAll();
        FAIL() << "no error for " << c.name;
    } catch (const engine::DataError& error) {
        EXPECT_EQ(error.File(), (dir / c.errorFile).string()) << error.what();
        EXPECT_EQ(error.Path(), c.path) << error.what();
        EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
}

// The lambda at the end turns each name into part of a test name, so names must be unique and made
// of letters, digits or underscores. The frame outside its image starts at x 2 and is 4 wide, so
// it would need 6 columns of 4. The WAV cut to 30 bytes has 10 of the 16 bytes of its format
// chunk. The messages on taken names stop at "in " because the temporary folder's path would come
// next.
INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenMediaFiles,
    testing::Values(
        BrokenMedia{"TruncatedPng",
                    {{"atlases/pics.json", kAtlas},
                     {"atlases/pics.png", SmallPng().substr(0, SmallPng().size() / 2)}},
                    "atlases/pics.png",
                    "",
                    "cannot be decoded"},
        BrokenMedia{"NotAPicture",
                    {{"atlases/pics.json", kAtlas}, {"atlases/pics.png", "GIF89a"}},
                    "atlases/pics.png",
                    "",
                    "cannot be decoded"},
        BrokenMedia{"FrameOutsideItsImage",
                    {{"atlases/pics.json",
                      R"({"image": "pics.png", "frames": {"Dot": {"x": 2, "y": 0, "w": 4, "h": 4}}})"},
                     {"atlases/pics.png", SmallPng()}},
                    "atlases/pics.json",
                    "/frames/Dot",
                    "outside its 4 x 4 image"},
        BrokenMedia{"WavDataSizeLies",
                    {{"sounds/Hit.wav", Wav(0xfffffff0u, 64)}},
                    "sounds/Hit.wav",
                    "",
                    "claims 4294967280 bytes but the file holds only 64"},
        BrokenMedia{"TruncatedWav",
                    {{"sounds/Hit.wav", Wav(4000, 4000).substr(0, 1000)}},
                    "sounds/Hit.wav",
                    "",
                    "truncated"},
        BrokenMedia{"WavCutInItsHeader",
                    {{"music/Song.wav", Wav(4000, 4000).substr(0, 30)}},
                    "music/Song.wav",
                    "",
                    "format chunk is too short"},
        BrokenMedia{
            "OggThatIsNot", {{"music/Song.ogg", Wav(64, 64)}}, "music/Song.ogg", "", "not an Ogg file"},
        BrokenMedia{"OggWithoutVorbis",
                    {{"music/Song.ogg", OggPage(0, "OpusHead") + OggPage(960, "data")}},
                    "music/Song.ogg",
                    "",
                    "holds no Vorbis stream"},
        BrokenMedia{"VorbisWithoutSampleRate",
                    {{"music/Song.ogg", VorbisStart(0) + OggPage(960, "data")}},
                    "music/Song.ogg",
                    "",
                    "no sample rate"},
        BrokenMedia{"TruncatedOgg",
                    {{"music/Song.ogg", OggVorbis(44100).substr(0, OggVorbis(44100).size() - 10)}},
                    "music/Song.ogg",
                    "",
                    "does not end with a whole page of its stream (truncated?)"},
        BrokenMedia{"OggCutInItsFirstPage",
                    {{"music/Song.ogg", OggVorbis(44100).substr(0, 40)}},
                    "music/Song.ogg",
                    "",
                    "holds no Vorbis stream"},
        // Music is listed after the sounds; a clip of the same name never replaces one.
        BrokenMedia{"ClipNamedTwice",
                    {{"sounds/Hit.wav", Wav(64, 64)}, {"music/Hit.wav", Wav(64, 64)}},
                    "music/Hit.wav",
                    "",
                    "the name \"Hit\" is taken by another audio clip, in "},
        BrokenMedia{"ClipNamedTwiceInTwoFormats",
                    {{"music/Hit.wav", Wav(64, 64)}, {"music/Hit.ogg", OggVorbis(44100)}},
                    "music/Hit.ogg",
                    "",
                    "the name \"Hit\" is taken by another audio clip, in "},
        BrokenMedia{
            "SpriteNamedTwice",
            {{"atlases/a.json", kAtlas}, {"atlases/b.json", kAtlas}, {"atlases/pics.png", SmallPng()}},
            "atlases/b.json",
            "/frames/Dot",
            "the name \"Dot\" is taken by another sprite, in "}),
    [](const testing::TestParamInfo<BrokenMedia>& param) { return std::string(param.param.name); });

TEST(MediaFiles, WholeFilesLoad) {
    testing_support::TempDir dir;
    dir.Write("atlases/pics.json", kAtlas);
    dir.Write("atlases/pics.png", SmallPng());
    dir.Write("sounds/Hit.wav", Wav(4410, 4410));
    dir.Write("music/Song.ogg", OggVorbis(44100));
    engine::TypeRegistry types;
    engine::RegisterEngineTypes(types);
    engine::AssetDatabase assets(types, {dir.Path()});
    engine::AddEngineAssetLoaders(assets);
    assets.LoadAll();
    ASSERT_NE(assets.Find<engine::Sprite>("Dot"), nullptr);
    ASSERT_NE(assets.Find<engine::AudioClip>("Hit"), nullptr);
    // 4410 bytes at 22050 * 2 bytes a second last 0.1 seconds.
    EXPECT_DOUBLE_EQ(assets.Find<engine::AudioClip>("Hit")->seconds, 0.1);
    ASSERT_NE(assets.Find<engine::AudioClip>("Song"), nullptr);
    EXPECT_DOUBLE_EQ(assets.Find<engine::AudioClip>("Song")->seconds, 2.0);
}

} // namespace
