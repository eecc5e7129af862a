/*
 * Checks that loading assets refuses files and image paths that lead out of the asset folder, and
 * things that are not regular files, while links and relative paths that stay inside still work.
 * Each refusal case starts from a folder that loads, spoils one thing in it, and expects a
 * DataError with the file, the place in it and a part of the message. The real file system is
 * used, so symlinks and FIFOs are genuine ones.
 */
#include "engine/EngineTypes.h"
#include "engine/core/TextFile.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/DataError.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Sprite.h"
#include "tests/support/TempDir.h"

#include <SDL.h>
#include <SDL_image.h>
#include <filesystem>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// The smallest table type that satisfies the Spawns.json written by Folders.
struct Spawns {
    std::vector<int32_t> data;
    static void Declare(engine::RecordFields<Spawns>& fields) { fields.Field("data", &Spawns::data); }
};

// A 4 x 4 PNG, written where given.
void WritePng(const fs::path& file) {
    // Saving a PNG does not create missing folders, so they have to exist first.
    fs::create_directories(file.parent_path());
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_RGBA32);
    IMG_SavePNG(surface, file.c_str());
    SDL_FreeSurface(surface);
}

// Builds an atlas with one frame, "Dot", that covers the whole 4 x 4 image. The path goes into the
// JSON text as it is, so it must not contain characters that JSON would need escaped.
std::string Atlas(const std::string& image) {
    return R"({"image": ")" + image + R"(", "frames": {"Dot": {"x": 0, "y": 0, "w": 4, "h": 4}}})";
}

// An asset folder and, beside it, a folder the game's data must never reach.
struct Folders {
    // Must stay the first member: the two paths below are initialised from it, and members are
    // initialised in the order they are declared.
    testing_support::TempDir root;
    fs::path assets = root / "assets";
    fs::path outside = root / "elsewhere";

    Folders() {
        // A valid table for the type that Load registers, so that an error can only come from what
        // a case changes afterwards.
        root.Write("assets/tables/Spawns.json", R"({"data": [1, 2]})");
        root.Write("elsewhere/Outside.json", R"({"name": "Outside"})");
        // The outside image really exists. A refusal therefore shows that the place was judged,
        // not that a file was missing.
        WritePng(outside / "secret.png");
    }
    // Link is the name below the asset folder, and its parent folders are made on demand. The file
    // system stores the target as written and would resolve a relative one from the link's own
    // folder, so callers pass full paths built from this struct's members.
    void Link(const fs::path& target, const std::string& link) const {
        fs::create_directories((assets / link).parent_path());
        fs::create_symlink(target, assets / link);
    }
    // Builds a new registry and database on each call, so nothing is carried over. Types, loaders
    // and the table are registered before LoadAll, which is the step that reads the folder and may
    // throw.
    void Load() const {
        engine::TypeRegistry types;
        engine::RegisterEngineTypes(types);
        engine::AssetDatabase database(types, {assets});
        engine::AddEngineAssetLoaders(database);
        database.RegisterTable<Spawns>("Spawns");
        database.LoadAll();
    }
};

struct AssetPathCase {
    const char* name;
    // Runs after the Folders constructor and before Load, so it can add to the valid folder or
    // replace parts of it.
    std::function<void(const Folders&)> make;
    const char* errorFile; // below the asset folder
    // The JSON pointer inside that file, such as "/image". It is empty when the file or folder
    // itself is refused, because nothing in it was read.
    const char* path;
    const char* message;
};

// GoogleTest finds this by its name and uses it to print the parameter; otherwise a failure would
// show the raw bytes of the struct.
void PrintTo(const AssetPathCase& c, std::ostream* out) {
    *out << c.name;
}

class AssetsOutsideTheirFolder : public testing::TestWithParam<AssetPathCase> {};

TEST_P(AssetsOutsideTheirFolder, AreRefusedNamingTheFileAndWhatIsWrong) {
    const AssetPathCase& c = GetParam();
    Folders folders;
    c.make(folders);
    try {
        folders.Load();
        FAIL() << "no error for " << c.name;
    } catch (const engine::DataError& error) {
        // The error must name the path inside the asset folder, as the game's author sees it, and
        // not the target a link leads to.
        EXPECT_EQ(error.File(), (folders.assets / c.errorFile).string()) << error.what();
        EXPECT_EQ(error.Path(), c.path) << error.what();
        EXPECT_NE(std::string(error.what()).find(c.message), std::string::npos) << error.what();
    }
}

// The first three cases lead an atlas image outside, the next four link whole files or folders
// from outside, and the last three put a folder or a FIFO where a file belongs.
INSTANTIATE_TEST_SUITE_P(
    Cases, AssetsOutsideTheirFolder,
    testing::Values(
        AssetPathCase{"AtlasImageByAbsolutePath",
                      [](const Folders& f) {
                          f.root.Write("assets/atlases/pics.json",
                                       Atlas((f.outside / "secret.png").string()));
                      },
                      "atlases/pics.json", "/image", "must be a path relative to"},
        AssetPathCase{"AtlasImageClimbingOut",
                      [](const Folders& f) {
                          // Taken from assets/atlases, the first ".." gives assets and the second
                          // the root, so the path ends at the existing elsewhere/secret.png.
                          f.root.Write("assets/atlases/pics.json", Atlas("../../elsewhere/secret.png"));
                      },
                      "atlases/pics.json", "/image", "leads outside the asset folder"},
        AssetPathCase{"AtlasImageThroughALinkOut",
                      [](const Folders& f) {
                          // The image path "away/secret.png" has no ".." and is not absolute. Only
                          // following the link reveals that it leaves the folder, so a check of
                          // the text alone would let it through.
                          f.Link(f.outside, "atlases/away");
                          f.root.Write("assets/atlases/pics.json", Atlas("away/secret.png"));
                      },
                      "atlases/pics.json", "/image", "leads outside the asset folder"},
        AssetPathCase{
            "TemplateLinkedFromOutside",
            [](const Folders& f) { f.Link(f.outside / "Outside.json", "templates/enemies/Outside.json"); },
            "templates/enemies/Outside.json", "", "leads outside the asset folder"},
        AssetPathCase{"TemplateFolderLinkedFromOutside",
                      [](const Folders& f) { f.Link(f.outside, "templates/more"); }, "templates/more", "",
                      "leads outside the asset folder"},
        AssetPathCase{"SceneLinkedFromOutside",
                      [](const Folders& f) { f.Link(f.outside / "Outside.json", "scenes/Arena.json"); },
                      "scenes/Arena.json", "", "leads outside the asset folder"},
        AssetPathCase{"TableLinkedFromOutside",
                      [](const Folders& f) {
                          // The constructor already wrote this file, and a symlink cannot be
                          // created under a name that is taken.
                          fs::remove(f.assets / "tables/Spawns.json");
                          f.Link(f.outside / "Outside.json", "tables/Spawns.json");
                      },
                      "tables/Spawns.json", "", "leads outside the asset folder"},
        AssetPathCase{"TableThatIsAFolder",
                      [](const Folders& f) {
                          // With the file still there, create_directories could not make a folder
                          // of that name.
                          fs::remove(f.assets / "tables/Spawns.json");
                          fs::create_directories(f.assets / "tables/Spawns.json");
                      },
                      "tables/Spawns.json", "", "cannot be read: a folder, not a file"},
        AssetPathCase{"TableThatIsAFifo",
                      [](const Folders& f) {
                          fs::remove(f.assets / "tables/Spawns.json");
                          // Opening a FIFO for reading normally waits for a writer, so the loader
                          // must look at the kind of file before opening it, or this test would
                          // hang. The ASSERT leaves only the lambda, not the test that called it.
                          ASSERT_EQ(::mkfifo((f.assets / "tables/Spawns.json").c_str(), 0644), 0);
                      },
                      "tables/Spawns.json", "", "cannot be read: a FIFO (named pipe), not a regular file"},
        AssetPathCase{"SceneThatIsAFifo",
                      [](const Folders& f) {
                          // The constructor makes no scenes folder, and mkfifo does not create
                          // parents.
                          fs::create_directories(f.assets / "scenes");
                          ASSERT_EQ(::mkfifo((f.assets / "scenes/Arena.json").c_str(), 0644), 0);
                      },
                      "scenes/Arena.json", "", "cannot be read: a FIFO (named pipe), not a regular file"}),
    [](const testing::TestParamInfo<AssetPathCase>& param) { return std::string(param.param.name); });

// The counterpart to the refusals: a ".." or a symlink is fine as long as the place it ends at is
// within the asset folder.
TEST(AssetPaths, LinksAndRelativePathsThatStayInsideTheFolderLoad) {
    Folders folders;
    WritePng(folders.assets / "art/pics.png");
    // Relative to the atlas file's own folder: from assets/atlases this leads to
    // assets/art/pics.png.
    folders.root.Write("assets/atlases/pics.json", Atlas("../art/pics.png"));
    folders.root.Write("assets/shared/Inner.json", R"({"name": "Inner"})");
    folders.Link(folders.assets / "shared/Inner.json", "templates/Inner.json");
    engine::TypeRegistry types;
    engine::RegisterEngineTypes(types);
    engine::AssetDatabase database(types, {folders.assets});
    engine::AddEngineAssetLoaders(database);
    database.RegisterTable<Spawns>("Spawns");
    database.LoadAll();
    // Stops the test here on null, since the next check dereferences the sprite.
    ASSERT_NE(database.Find<engine::Sprite>("Dot"), nullptr);
    // Paths compare element by element, so the stored one must have its ".." resolved;
    // "atlases/../art/pics.png" would not be equal.
    EXPECT_EQ(database.Find<engine::Sprite>("Dot")->image, folders.assets / "art/pics.png");
    EXPECT_NE(database.Find<engine::Template>("Inner"), nullptr);
}

} // namespace
