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
    testing_support::TempDir dir;
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_FillRect(surface, nullptr, SDL_MapRGBA(surface->format, 200, 40, 90, 255));
    IMG_SavePNG(surface, (dir / "small.png").c_str());
    SDL_FreeSurface(surface);
    return engine::ReadTextFile(dir / "small.png").value_or("");
}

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

const char* const kAtlas = R"({"image": "pics.png", "frames": {"Dot": {"x": 0, "y": 0, "w": 4, "h": 4}}})";

struct BrokenMedia {
    const char* name;
    std::vector<std::pair<std::string, std::string>> files;
    const char* errorFile; // the file the error must name, below the folder
    const char* path;
    const char* message;
};

void PrintTo(const BrokenMedia& c, std::ostream* out) {
    *out << c.name;
}

class BrokenMediaFiles : public testing::TestWithParam<BrokenMedia> {};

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
        // Music is listed after the sounds; a clip of the same name never replaces one.
        BrokenMedia{"ClipNamedTwice",
                    {{"sounds/Hit.wav", Wav(64, 64)}, {"music/Hit.wav", Wav(64, 64)}},
                    "music/Hit.wav",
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
    engine::TypeRegistry types;
    engine::RegisterEngineTypes(types);
    engine::AssetDatabase assets(types, {dir.Path()});
    engine::AddEngineAssetLoaders(assets);
    assets.LoadAll();
    ASSERT_NE(assets.Find<engine::Sprite>("Dot"), nullptr);
    ASSERT_NE(assets.Find<engine::AudioClip>("Hit"), nullptr);
    EXPECT_DOUBLE_EQ(assets.Find<engine::AudioClip>("Hit")->seconds, 0.1);
}

} // namespace
