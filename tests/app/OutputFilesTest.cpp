/*
 * Tests the check that runs over the output options before anything is written. The fixture lays
 * out a folder with player files, a recording and a script, and points the options at it. One
 * table sets two options or files on a collision course and expects a refusal; a second gives a
 * single target that cannot take output. The plain tests cover the exact message, the combinations
 * that must pass, and the player's default folder.
 */
#include "app/OutputFiles.h"

#include "tests/support/EnvScope.h"
#include "tests/support/ResultChecks.h"
#include "tests/support/TempDir.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace {

using testing_support::ErrorText;
using testing_support::Succeeded;

using testing_support::TempDir;

// A folder with a player's files and a few others, as the options below name them.
class OutputFiles : public testing::Test {
protected:
    // GoogleTest builds a new fixture for each test, so the files and options a case changes do
    // not carry over to the next.
    OutputFiles() {
        folder.Write("d/saveDataZelk.json", R"({"m_boxCount":500})");
        folder.Write("d/profile.json", "{}");
        folder.Write("d/playtime.json", "{}");
        folder.Write("c/preferences.json", "{}");
        folder.Write("mine.rec", "{\"replay\":1}\n");
        folder.Write("script.txt", "1 key Return\n");
        // The save, profile and play-time record are looked for in the data folder and the
        // preferences in the config folder, which is why the files above are split between d and
        // c.
        options.dataDir = folder / "d";
        options.configDir = folder / "c";
    }

    TempDir folder;
    app::LaunchOptions options;
};

// One pair of options or files that lead to the same file.
struct Clash {
    const char* name;
    // Changes the options and may also create links or folders on disk; it runs before the check.
    std::function<void(app::LaunchOptions&, const TempDir&)> set;
    const char* message; // a part of the refusal
};

class OutputClash : public OutputFiles, public testing::WithParamInterface<Clash> {};

TEST_P(OutputClash, IsRefusedNamingBothFiles) {
    GetParam().set(options, folder);
    // The check gets the options alone, so whatever it knows of the links and folders it must find
    // on disk.
    const engine::Outcome checked = app::CheckOutputFiles(options);
    ASSERT_FALSE(checked);
    EXPECT_NE(checked.error().find(GetParam().message), std::string::npos) << checked.error();
}

// The cases go from equal paths to names that differ but meet in one file: a dot segment, a parent
// segment, a symbolic link, a link to a file not made yet, and a hard link. Comparing the path
// strings would catch the first kind and miss the rest.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputClash,
    testing::Values(
        Clash{"EventsOverTheSave", [](auto& o, auto& f) { o.eventsFile = f / "d/saveDataZelk.json"; },
              "is the same file as the save file"},
        Clash{"LogOverThePreferences", [](auto& o, auto& f) { o.logFile = f / "c/preferences.json"; },
              "is the same file as the preferences"},
        Clash{"RecordOverTheProfile", [](auto& o, auto& f) { o.recordFile = f / "d/profile.json"; },
              "is the same file as the sign-in profile"},
        Clash{"ScreenshotOverThePlayTimeRecord",
              [](auto& o, auto& f) { o.screenshot = f / "d/playtime.json"; },
              "is the same file as the play-time record"},
        Clash{"ASaveNotWrittenYet",
              [](auto& o, auto& f) {
                  // The new data folder holds no save yet, so there is no file to compare with;
                  // the clash must be found from the path where the save would go.
                  o.eventsFile = f / "fresh/saveDataZelk.json";
                  std::filesystem::create_directory(f / "fresh");
                  o.dataDir = f / "fresh";
              },
              "the save file"},
        Clash{"EventsOverTheReplay",
              [](auto& o, auto& f) {
                  o.replayFile = f / "mine.rec";
                  o.eventsFile = f / "mine.rec";
              },
              "is the same file as --replay"},
        Clash{"LogOverTheReplay",
              [](auto& o, auto& f) {
                  o.replayFile = f / "mine.rec";
                  // The extra "./" makes the strings differ while the file is the same.
                  o.logFile = f / "./mine.rec";
              },
              "is the same file as --replay"},
        Clash{"ScreenshotOverTheInput",
              [](auto& o, auto& f) {
                  o.inputScript = f / "script.txt";
                  o.screenshot = f / "script.txt";
              },
              "is the same file as --input"},
        Clash{"TwoOutputs",
              [](auto& o, auto& f) {
                  o.recordFile = f / "out.rec";
                  // Resolves to out.rec once sub exists, which the next line but one sees to.
                  // Neither output exists yet.
                  o.eventsFile = f / "sub/../out.rec";
                  std::filesystem::create_directory(f / "sub");
              },
              "is the same file as --events" /* checked after it */},
        Clash{"ThroughALink",
              [](auto& o, auto& f) {
                  // Writing to the link would write through it into the save.
                  std::filesystem::create_symlink(f / "d/saveDataZelk.json", f / "link");
                  o.eventsFile = f / "link";
              },
              "is the same file as the save file"},
        Clash{"ThroughALinkToAFileNotMadeYet",
              [](auto& o, auto& f) {
                  // A relative link target counts from the link's own folder, so this leads to
                  // out.rec beside it. That file does not exist, so the link has to be followed by
                  // name.
                  std::filesystem::create_symlink("out.rec", f / "dangling");
                  o.recordFile = f / "out.rec";
                  o.logFile = f / "dangling";
              },
              "is the same file as --log"},
        Clash{"ThroughAHardLink",
              [](auto& o, auto& f) {
                  // Both names are equal entries for one file and neither leads to the other, so
                  // following links reveals nothing; the match shows only in the identity of the
                  // file itself.
                  std::filesystem::create_hard_link(f / "d/saveDataZelk.json", f / "hard");
                  o.logFile = f / "hard";
              },
              "is the same file as the save file"}),
    [](const auto& tested) { return std::string(tested.param.name); });

TEST_F(OutputFiles, TheMessageNamesTheOptionTheFileAndTheOtherFile) {
    options.eventsFile = folder / "d/saveDataZelk.json";
    const std::string save = (folder / "d/saveDataZelk.json").string();
    // The whole message is compared here, while the table above checks parts, so a change of
    // wording must be made in this test too.
    EXPECT_EQ(ErrorText(app::CheckOutputFiles(options)), "--events \"" + save +
                                                             "\" is the same file as the save file \"" +
                                                             save + "\"; give another file");
}

TEST_F(OutputFiles, DifferentFilesAndDevNullPass) {
    // The file does not exist yet, which is the normal state of an output and no reason to refuse.
    options.eventsFile = folder / "events.jsonl";
    options.logFile = folder / "d/game.log"; // beside the save, not over it
    // The null device passes as a recording or a log, though the table below refuses it for a
    // screenshot.
    options.recordFile = "/dev/null";
    options.replayFile = folder / "mine.rec";
    EXPECT_TRUE(Succeeded(app::CheckOutputFiles(options)));
    // Log and recording now name the same path, which would be a clash for an ordinary file.
    options.logFile = "/dev/null"; // thrown away twice is harmless
    EXPECT_TRUE(Succeeded(app::CheckOutputFiles(options)));
}

TEST_F(OutputFiles, ThePlayersOwnFilesAreKeptWhenNoFolderIsGiven) {
    // A bot or a replay without folders plays in a temporary one, but the player's files stay theirs.
    testing_support::EnvScope data("XDG_DATA_HOME", (folder / "xdg").c_str());
    // XDG_DATA_HOME, set above, moves the default data folder into the test's folder, so this file
    // takes the place of the player's own save.
    folder.Write("xdg/dreamarena/saveDataZelk.json", "{}");
    // With no data folder given and a bot playing, the check must still compare against the
    // default save and not just against the folder of this run.
    options.dataDir.reset();
    options.autoplay = true;
    options.eventsFile = folder / "xdg/dreamarena/saveDataZelk.json";
    const engine::Outcome checked = app::CheckOutputFiles(options);
    ASSERT_FALSE(checked);
    EXPECT_NE(checked.error().find("the save file"), std::string::npos) << checked.error();
}

// One output path that must be refused for what it is, whatever the other options say.
struct BadTarget {
    const char* name;
    // Creates what the case needs in the folder and gives the path to try.
    std::function<std::filesystem::path(const TempDir&)> make;
    bool screenshot; // given as --screenshot, else as --log
    const char* message;
};

class OutputTarget : public OutputFiles, public testing::WithParamInterface<BadTarget> {};

TEST_P(OutputTarget, IsRefusedBeforeAnythingIsOpened) {
    const std::filesystem::path path = GetParam().make(folder);
    (GetParam().screenshot ? options.screenshot : options.logFile) = path;
    // The target is the only output set, so a refusal cannot come from a clash with another
    // output.
    const engine::Outcome checked = app::CheckOutputFiles(options);
    ASSERT_FALSE(checked);
    EXPECT_NE(checked.error().find(GetParam().message), std::string::npos) << checked.error();
}

// The kinds of target are a pipe, devices, a folder, a path whose folder is missing, and a path
// that runs through a regular file. The null device appears with the screenshot flag set, since as
// a log it is accepted.
INSTANTIATE_TEST_SUITE_P(
    Cases, OutputTarget,
    testing::Values(
        BadTarget{"Fifo",
                  [](const TempDir& f) {
                      ::mkfifo((f / "fifo").c_str(), 0600);
                      // Opening a pipe for writing normally waits for a reader. None comes here,
                      // so a check that opened its target in that way would hang instead of
                      // failing.
                      return f / "fifo";
                  },
                  false, "a FIFO (named pipe), not a regular file"},
        BadTarget{"Device", [](const TempDir&) { return std::filesystem::path("/dev/full"); }, false,
                  "a device, not a regular file"},
        BadTarget{"DevNullAsAPicture", [](const TempDir&) { return std::filesystem::path("/dev/null"); },
                  true, "a device, not a regular file"},
        BadTarget{"Folder", [](const TempDir& f) { return f / "d"; }, false, "a folder, not a file"},
        BadTarget{"MissingFolder", [](const TempDir& f) { return f / "no/such/x.log"; }, true,
                  "/no/such does not exist"},
        BadTarget{"FileAsFolder", [](const TempDir& f) { return f / "mine.rec/x.log"; }, false,
                  "not a folder"}),
    [](const auto& tested) { return std::string(tested.param.name); });

} // namespace
