/*
 * Checks how the pictures folder is read from the user-dirs.dirs format and where that file is
 * looked up. The parameterised cases pass text and a home folder straight to UserDirs::Parse,
 * while the last test goes through Pictures, with temporary folders in HOME and XDG_CONFIG_HOME.
 */
#include "engine/platform/UserDirs.h"

#include "tests/support/EnvScope.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestName.h"

#include <gtest/gtest.h>
#include <optional>
#include <string>

namespace {

struct DirsCase {
    // A view carries its own length, so a case can hold a NUL in the middle.
    std::string_view text;
    // Below the home folder (empty: the home folder itself), or absolute with a leading "/"; none:
    // the line does not count.
    std::optional<std::string> expected;
};

class PicturesLine : public testing::TestWithParam<DirsCase> {};

TEST_P(PicturesLine, IsReadAsXdgUserDirsWritesIt) {
    const std::filesystem::path home = "/home/ana";
    const auto found = engine::UserDirs::Parse(GetParam().text, "XDG_PICTURES_DIR", home);
    if (!GetParam().expected) {
        EXPECT_FALSE(found) << found->string();
        return;
    }
    const std::string& expected = *GetParam().expected;
    ASSERT_TRUE(found);
    // The empty case is kept apart because home / "" gives /home/ana/ with a trailing slash, which
    // does not compare equal to /home/ana.
    EXPECT_EQ(*found, expected.starts_with("/") ? std::filesystem::path(expected)
                                                : (expected.empty() ? home : home / expected));
}

// The last of several matching lines wins, and a value must be quoted and either absolute or begin
// with $HOME/. The 28 counts the whole literal, NUL included; without it the view would end after
// 25 characters.
INSTANTIATE_TEST_SUITE_P(
    Lines, PicturesLine,
    testing::Values(DirsCase{"XDG_PICTURES_DIR=\"$HOME/Pictures\"\n", "Pictures"},
                    DirsCase{"# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                             "XDG_PICTURES_DIR=\"$HOME/Bilder\"\nXDG_VIDEOS_DIR=\"$HOME/Videos\"\n",
                             "Bilder"},
                    DirsCase{"XDG_PICTURES_DIR=\"/srv/photos\"", "/srv/photos"},
                    DirsCase{"XDG_PICTURES_DIR=\"$HOME/\"", ""},
                    DirsCase{"XDG_PICTURES_DIR=\"$HOME/My \\\"Pics\\\"\"", "My \"Pics\""},
                    DirsCase{"  XDG_PICTURES_DIR = \"$HOME/Pictures\"  \r\n", "Pictures"},
                    DirsCase{"XDG_PICTURES_DIR=\"$HOME/a\"\nXDG_PICTURES_DIR=\"$HOME/b\"\n", "b"},
                    DirsCase{"XDG_PICTURES_DIR=\"Pictures\"", std::nullopt},
                    DirsCase{"XDG_PICTURES_DIR=$HOME/Pictures", std::nullopt},
                    DirsCase{"#XDG_PICTURES_DIR=\"$HOME/Pictures\"", std::nullopt},
                    DirsCase{"XDG_PICTURES_DIR=\"$HOMEWORK/x\"", std::nullopt},
                    DirsCase{"XDG_PICTURESQUE_DIR=\"$HOME/x\"", std::nullopt}, DirsCase{"", std::nullopt},
                    // The system would read the name only up to the NUL.
                    DirsCase{std::string_view("XDG_PICTURES_DIR=\"$HOME/a\0b\"", 28), std::nullopt}),
    [](const auto& tested) { return "Case" + std::to_string(tested.index); });

TEST(PicturesFolder, ComesFromTheUserDirsFileElseTheHomesPictures) {
    using testing_support::EnvScope;
    testing_support::TempDir home;
    EnvScope homeVariable("HOME", home.Path().c_str());
    EnvScope relativeConfig("XDG_CONFIG_HOME", "relative/config"); // ignored: not absolute
    // There is no user-dirs.dirs yet, so this is the fallback. The test creates none of the
    // folders it expects, so the answer cannot depend on their being there.
    EXPECT_EQ(engine::UserDirs::Pictures(), home / "Pictures");
    home.Write(".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Fotos\"\n");
    EXPECT_EQ(engine::UserDirs::Pictures(), home / "Fotos");

    testing_support::TempDir config;
    config.Write("user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Elsewhere\"\n");
    EnvScope configVariable("XDG_CONFIG_HOME", config.Path().c_str());
    // The file in the absolute XDG_CONFIG_HOME now wins over the one under .config, and its $HOME
    // still means HOME.
    EXPECT_EQ(engine::UserDirs::Pictures(), home / "Elsewhere");
}

} // namespace
