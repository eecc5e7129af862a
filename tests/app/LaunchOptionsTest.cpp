/*
 * Runs the command-line parser on made-up argument lists and checks what it returns and prints.
 * The Parse helper builds the argv array and captures the output; a table of refused command lines
 * and a few single tests use it. A result takes one of three forms here: options present, no
 * options with exit code 2 for a mistake, or no options with exit code 0 for help and version.
 */
#include "app/LaunchOptions.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Gives the parser's result and, if errors is not null, what it wrote to stderr.
app::ParseResult Parse(std::vector<std::string> arguments, std::string* errors = nullptr) {
    // The program name takes argv[0], as in a real start. It is inserted before the pointers below
    // are taken, since an insertion may move the strings they point into.
    arguments.insert(arguments.begin(), "dreamarena");
    std::vector<char*> argv;
    for (std::string& argument : arguments) {
        argv.push_back(argument.data());
    }
    // Both streams are captured so that help, version and error texts stay out of the test's own
    // output; the stdout text is then dropped. Each capture has to be ended by its matching
    // GetCaptured call before the next Parse can start one.
    testing::internal::CaptureStderr();
    testing::internal::CaptureStdout();
    auto result = app::ParseCommandLine(static_cast<int>(argv.size()), argv.data(), "1.2.3");
    testing::internal::GetCapturedStdout();
    const std::string stderrText = testing::internal::GetCapturedStderr();
    if (errors != nullptr) {
        *errors = stderrText;
    }
    return result;
}

// One command line that must be refused, given without the program name.
struct BadOption {
    // Becomes the last part of the test's name, so GoogleTest needs it to be unique and made of
    // letters, digits and underscores.
    const char* name;
    std::vector<std::string> arguments;
    const char* message; // a part of what stderr must say
};

class RefusedOption : public testing::TestWithParam<BadOption> {};

TEST_P(RefusedOption, ExitsTwoWithAMessage) {
    std::string errors;
    const auto result = Parse(GetParam().arguments, &errors);
    // A refusal shows in three places: no options, exit code 2 and a message on stderr. The
    // message is matched in part, so the wording around it may change.
    EXPECT_FALSE(result.options);
    EXPECT_EQ(result.exitCode, 2);
    EXPECT_NE(errors.find(GetParam().message), std::string::npos) << errors;
}

// The numbers sit just past a limit or would pass if they wrapped: 18446744073709551617 is 2^64 +
// 1 and would become 1 in 64 bits, and 4294967296 is 2^32 and would become 0 in 32 bits, both
// within range. Negative values are joined with an equals sign so that the minus is not read as
// the start of another option. __FILE__ serves as a replay path that exists, which leaves the
// clash of options as the reason for the refusal.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedOption,
    testing::Values(
        BadOption{"UnknownOption", {"--no-such-option"}, "--no-such-option"},
        BadOption{"FramesInExponentForm",
                  {"--frames", "1e20"},
                  "\"1e20\" is not a whole number from 1 to 1000000000"},
        BadOption{"FramesZero", {"--frames", "0"}, "from 1 to 1000000000"},
        BadOption{"FramesAboveTheLimit", {"--frames", "1000000001"}, "from 1 to 1000000000"},
        BadOption{"FramesBeyondSixtyFourBits", {"--frames", "18446744073709551617"}, "not a whole number"},
        BadOption{"FramesNegative", {"--frames=-3"}, "not a whole number"},
        BadOption{"FramesFraction", {"--frames", "2.5"}, "not a whole number"},
        BadOption{"SeedEmpty", {"--seed", ""}, "\"\" is not a whole number from 0 to 4294967295"},
        BadOption{"SeedBeyondThirtyTwoBits", {"--seed", "4294967296"}, "from 0 to 4294967295"},
        BadOption{"SeedWithSpace", {"--seed", " 7"}, "not a whole number"},
        BadOption{"FrameRateAboveTheLimit", {"--frame-rate", "1001"}, "from 0 to 1000"},
        BadOption{"FrameRateNegative", {"--frame-rate=-1"}, "not a whole number"},
        BadOption{"DataDirEmpty", {"--data-dir", ""}, "--data-dir: the name is empty"},
        BadOption{"ConfigDirEmpty", {"--config-dir", ""}, "--config-dir: the name is empty"},
        BadOption{"LogEmpty", {"--log", ""}, "--log: the name is empty"},
        BadOption{"EventsEmpty", {"--events", ""}, "--events: the name is empty"},
        BadOption{"ScreenshotEmpty", {"--screenshot", ""}, "--screenshot: the name is empty"},
        BadOption{
            "SceneAsAPath", {"--scene", "../../x"}, "no scene named \"../../x\"; the scenes are Brand,"},
        BadOption{"SceneFileName", {"--scene", "Title.json"}, "no scene named \"Title.json\""},
        BadOption{"SceneInsideTheScenesFolder", {"--scene", "../scenes/Title"}, "no scene named"},
        BadOption{"SceneEmpty", {"--scene", ""}, "no scene named \"\""},
        BadOption{"WindowedAndFullScreen", {"--windowed", "--fullscreen"}, "excludes"},
        // The recording names its start scene, as it does with --scene.
        BadOption{"ReplayWithAStage", {"--replay", __FILE__, "--stage", "1"}, "excludes"},
        BadOption{"FontIsADevice",
                  {"--font", "/dev/zero"},
                  "--font: \"/dev/zero\" is a device, not a regular file"},
        BadOption{"InputIsAFolder", {"--input", "/"}, "--input: \"/\" is a folder, not a file"},
        BadOption{"ReplayMissing", {"--replay", "/no/such.rec"}, "--replay: \"/no/such.rec\" does not exist"},
        // Output mistakes stop the program before anything runs, as bad options do.
        BadOption{"LogInAMissingFolder", {"--log", "/no/such/x.log"}, "the folder /no/such does not exist"},
        BadOption{"EventsIntoAFolder",
                  {"--events", "/"},
                  "--events: \"/\" cannot be written: a folder, not a file"},
        BadOption{"UntilEventWithoutEvents", {"--until-event", "boss_killed"}, "requires --events"},
        BadOption{
            "UntilEventEmpty", {"--events", "e", "--until-event", ""}, "--until-event: the name is empty"}),
    [](const testing::TestParamInfo<BadOption>& tested) { return std::string(tested.param.name); });

TEST(LaunchOptions, AcceptsTheBoundsAndTheSceneList) {
    // 1000000000 frames and seed 4294967295 are the highest values accepted, and frame rate 0 the
    // lowest; the table above holds the values one step beyond the two upper limits. The events
    // file is there because --until-event is refused without one.
    const auto result =
        Parse({"--frames", "1000000000", "--seed", "4294967295", "--scene", "Dream_1", "--data-dir", "d",
               "--headless", "--events", "e", "--until-event", "win", "--frame-rate", "0"});
    ASSERT_TRUE(result.options);
    EXPECT_EQ(result.options->frames, 1'000'000'000u);
    EXPECT_EQ(result.options->seed, 4294967295u);
    EXPECT_EQ(result.options->scene, "Dream_1");
    EXPECT_EQ(result.options->dataDir, std::filesystem::path("d"));
    EXPECT_EQ(result.options->untilEvent, "win");
    EXPECT_EQ(result.options->frameRate, 0u);
}

TEST(LaunchOptions, TheNoviceBotIsABotAndNeverPartOfAReplay) {
    // The one flag must switch on both fields, so code that only asks whether a bot plays needs no
    // second check for the novice.
    const auto novice = Parse({"--autoplay-novice"});
    ASSERT_TRUE(novice.options);
    EXPECT_TRUE(novice.options->autoplay);
    EXPECT_TRUE(novice.options->autoplayNovice);
    const auto practised = Parse({"--autoplay"});
    ASSERT_TRUE(practised.options);
    // The plain bot leaves the novice field off, so the two can be told apart.
    EXPECT_FALSE(practised.options->autoplayNovice);
    std::string errors;
    // Only the exit code of this temporary result is needed; the message comes back through
    // errors.
    EXPECT_EQ(Parse({"--autoplay-novice", "--replay", __FILE__}, &errors).exitCode, 2);
    EXPECT_NE(errors.find("excludes"), std::string::npos) << errors;
    // Emptied so that the next check cannot pass on the text of the previous call.
    errors.clear();
    EXPECT_EQ(Parse({"--hard", "--replay", __FILE__}, &errors).exitCode, 2) << "the recording says how hard";
    EXPECT_NE(errors.find("excludes"), std::string::npos) << errors;
}

TEST(LaunchOptions, HelpAndVersionExitZero) {
    // These flags give no options either, so a caller must go by the exit code to tell a finished
    // request from a mistake.
    for (const char* flag : {"--help", "--version"}) {
        const auto result = Parse({flag});
        EXPECT_FALSE(result.options) << flag;
        EXPECT_EQ(result.exitCode, 0) << flag;
    }
}

} // namespace
