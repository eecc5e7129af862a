/*
 * Checks how screenshots are named, written and reported. One test calls the naming function on
 * its own; the others run a whole game on the title scene and take the picture either through the
 * F12 key or by calling TakeInto with a chosen folder. They then compare three places that must
 * agree: the folder on disk, the message on the screen and the captured log. The failing cases
 * also require that nothing half written stays behind and that the game can run on.
 */
#include "game/ui/ScreenshotTaker.h"

#include "engine/core/Log.h"
#include "engine/core/TextFile.h"
#include "engine/core/World.h"
#include "tests/support/EnvScope.h"
#include "tests/support/FileSizeLimit.h"
#include "tests/support/PresentationGame.h"
#include "tests/support/TempDir.h"

#include <cstring>
#include <gtest/gtest.h>

namespace {

using game::ScreenshotTaker;
using testing_support::TempDir;

// std::tm counts years from 1900 and months from 0, so At(2026, 3, 4, ...) stores 126 and 2. The
// remaining fields, such as the weekday, stay zero.
std::tm At(int year, int month, int day, int hour, int minute, int second) {
    std::tm time{};
    time.tm_year = year - 1900;
    time.tm_mon = month - 1;
    time.tm_mday = day;
    time.tm_hour = hour;
    time.tm_min = minute;
    time.tm_sec = second;
    return time;
}

TEST(ScreenshotName, IsTheTimeAndNeverAFileThatIsThere) {
    TempDir folder;
    const std::tm time = At(2026, 3, 4, 5, 6, 7);
    const auto name = [&] { return ScreenshotTaker::FreeFileName(folder.Path(), "dreamarena", time); };
    EXPECT_EQ(name(), folder / "dreamarena-20260304-050607.png");
    folder.Write("dreamarena-20260304-050607.png", "a");
    EXPECT_EQ(name(), folder / "dreamarena-20260304-050607-2.png");
    folder.Write("dreamarena-20260304-050607-2.png", "b");
    // The link's target does not exist, and a check that follows links would call the name free.
    // The picture would then be written through the link to "nowhere", so -3 has to count as taken
    // and -4 comes next.
    std::filesystem::create_symlink(folder / "nowhere", folder / "dreamarena-20260304-050607-3.png");
    EXPECT_EQ(name(), folder / "dreamarena-20260304-050607-4.png") << "not through a dangling link either";
    EXPECT_EQ(ScreenshotTaker::FreeFileName(folder.Path(), "dreamarena", At(2026, 12, 31, 23, 59, 58)),
              folder / "dreamarena-20261231-235958.png");
}

testing_support::PresentationGame::Options Drawn(bool draw) {
    testing_support::PresentationGame::Options options;
    options.draw = draw;
    return options;
}

class ScreenshotKey : public ::testing::Test {
protected:
    // Whether the game draws is fixed when it is constructed, so the choice is passed through
    // Drawn in the initialiser list. A derived fixture can thus turn drawing off.
    explicit ScreenshotKey(bool draw = true) : game(Drawn(draw)) {
        game.StartIn("Title");
        game.Frames(2);
    }
    // Looked up anew on each call and dereferenced without a check, so it needs the scene that the
    // constructor started.
    ScreenshotTaker& Taker() {
        return *game.World().Find("GameManager")->GetComponentInChildren<ScreenshotTaker>(true);
    }
    const engine::Text& Message() { return *Taker().m_message; }

    testing_support::PresentationGame game;
};

TEST_F(ScreenshotKey, F12WritesAPngIntoThePicturesFolderAndSaysWhere) {
    TempDir home;
    home.Write(".config/user-dirs.dirs", "XDG_PICTURES_DIR=\"$HOME/Shots\"\n");
    engine::LogCapture log;
    // A short showing, so that watching it end takes few drawn frames.
    Taker().m_seconds = 0.5f;
    {
        testing_support::EnvScope homeVariable("HOME", home.Path().c_str());
        // Without XDG_CONFIG_HOME the configuration folder is $HOME/.config, where the
        // user-dirs.dirs above was written. A value from the developer's own session would lead to
        // another file.
        testing_support::EnvScope configVariable("XDG_CONFIG_HOME", nullptr);
        game.Input().KeyDown(SDL_SCANCODE_F12);
        game.Frames(1);
        // The key is released and a second frame run while both variables are still replaced, so
        // the picture cannot land in the real home folder.
        game.Input().KeyUp(SDL_SCANCODE_F12);
        game.Frames(1);
    }

    ASSERT_TRUE(std::filesystem::is_directory(home / "Shots")) << "made when missing";
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(home / "Shots")) {
        files.push_back(entry.path());
    }
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(files[0].filename().string().starts_with("dreamarena-")) << files[0];
    // A PNG file starts with the byte 0x89 followed by the letters PNG, so the comparison skips
    // the first byte.
    EXPECT_EQ(engine::ReadTextFile(files[0])->substr(1, 3), "PNG");
    EXPECT_TRUE(Message().GetObject().IsActiveSelf());
    EXPECT_EQ(Message().m_text, "Screenshot saved to " + files[0].string());
    EXPECT_EQ(log.Lines().back().text, "Screenshot saved to " + files[0].string());

    // With the key-up frame these make 27 frames, or 0.45 s at 60 frames a second, which is just
    // inside the 0.5 s set above. Four more make 31 frames, about 0.52 s, which is past it.
    game.Frames(26);
    EXPECT_TRUE(Message().GetObject().IsActiveSelf()) << "still shown 0.45 s after";
    game.Frames(4);
    EXPECT_FALSE(Message().GetObject().IsActiveSelf()) << "gone once its time is up";
}

TEST_F(ScreenshotKey, AFolderThatCannotBeMadeSaysWhyAndTheGameGoesOn) {
    TempDir dir;
    // A plain file in the place of the parent folder makes creating "Shots" fail for any user,
    // while a permission would not stop root.
    dir.Write("Pictures", "a file where the folder should be");
    engine::LogCapture log;
    EXPECT_FALSE(Taker().TakeInto(dir / "Pictures" / "Shots"));
    EXPECT_TRUE(log.ContainsError("Screenshot not saved: cannot make the folder"));
    EXPECT_TRUE(Message().GetObject().IsActiveSelf());
    EXPECT_TRUE(Message().m_text.starts_with("Screenshot not saved: cannot make the folder"))
        << Message().m_text;
    game.Frames(5);
    EXPECT_FALSE(game.Game().App().QuitRequested());
}

TEST_F(ScreenshotKey, AWriteThatFailsIsSaidOnScreenAndLeavesNoFile) {
    TempDir dir;
    engine::LogCapture log;
    std::optional<std::filesystem::path> written;
    {
        // The limit lasts only for the shot itself, so the checks and their output afterwards are
        // not subject to it.
        testing_support::FileSizeLimit full;
        written = Taker().TakeInto(dir.Path());
    }
    EXPECT_FALSE(written);
    EXPECT_TRUE(Message().GetObject().IsActiveSelf());
    EXPECT_TRUE(Message().m_text.starts_with("Screenshot not saved: ")) << Message().m_text;
    // The reason is compared with strerror's text because its wording belongs to the C library.
    EXPECT_NE(Message().m_text.find(std::strerror(EFBIG)), std::string::npos) << Message().m_text;
    EXPECT_TRUE(std::filesystem::is_empty(dir.Path())) << "no part of a picture is left";
}

TEST_F(ScreenshotKey, AFailureShowsAShortenedNameAndLogsItWhole) {
    TempDir dir;
    dir.Write("Pictures", "a file where the folder should be");
    // The name is far too long to show, and its parent is a plain file as well, so the folder
    // cannot be made. The log must carry all 100,000 letters while the message stays under 300
    // bytes.
    const std::filesystem::path folder = dir / "Pictures" / std::string(100'000, 'a') / "Shots";
    engine::LogCapture log;
    EXPECT_FALSE(Taker().TakeInto(folder));
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_NE(log.Errors()[0].find(folder.string()), std::string::npos) << "the log keeps the whole name";
    const std::string& shown = Message().m_text;
    EXPECT_LT(shown.size(), 300u);
    EXPECT_TRUE(shown.starts_with("Screenshot not saved: cannot make the folder /")) << shown;
    // The cut is marked by an ellipsis after the leading slash. What follows it is the tail of the
    // path, so the last folder and the reason in brackets stay readable.
    EXPECT_NE(shown.find("\u2026aaaa"), std::string::npos) << shown;
    EXPECT_NE(shown.find("aaaa/Shots ("), std::string::npos)
        << "the end of the name and the reason: " << shown;
    game.Frames(2);
}

TEST_F(ScreenshotKey, AFolderNameWithANulByteIsSaidSo) {
    TempDir dir;
    engine::LogCapture log;
    // The explicit length of 4 keeps the NUL and the b. Built from the literal alone, the string
    // would end at "/a", which is a valid name.
    EXPECT_FALSE(Taker().TakeInto(dir.Path().string() + std::string("/a\0b", 4)));
    EXPECT_TRUE(log.ContainsError("the pictures folder's name holds a NUL byte"));
}

class ScreenshotKeyHeadless : public ScreenshotKey {
protected:
    ScreenshotKeyHeadless() : ScreenshotKey(false) {}
};

TEST_F(ScreenshotKeyHeadless, NothingDrawnIsAFailureThatTouchesNoFolder) {
    TempDir dir;
    engine::LogCapture log;
    // The folder does not exist beforehand, so its absence below shows that the check for a drawn
    // picture comes before any folder is made.
    EXPECT_FALSE(Taker().TakeInto(dir / "Pictures"));
    EXPECT_TRUE(log.ContainsError("Screenshot not saved: nothing is drawn in this run"));
    EXPECT_FALSE(std::filesystem::exists(dir / "Pictures"));
}

} // namespace
