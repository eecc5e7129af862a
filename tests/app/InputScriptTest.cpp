/*
 * Checks the input script from both ends: a valid script played through a world and its input
 * system, and faulty scripts refused with a message that points at the mistake. Both go through a
 * helper that writes the text to a temporary file, because scripts are loaded by path.
 */
#include "app/InputScript.h"

#include "engine/core/TextFile.h"
#include "engine/core/World.h"
#include "engine/input/InputSystem.h"
#include "tests/support/ResultChecks.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

using testing_support::Succeeded;

engine::Result<app::InputScript> Load(const std::string& text) {
    // The process id in the name keeps test processes that run at the same time from overwriting
    // each other's script.
    const auto path =
        std::filesystem::temp_directory_path() / ("input-script-" + std::to_string(getpid()) + ".txt");
    EXPECT_TRUE(Succeeded(engine::WriteFileAtomically(path, text)));
    auto script = app::InputScript::Load(path);
    std::filesystem::remove(path);
    return script;
}

TEST(InputScript, PlaysKeysForOneFrameAndTextAtTheirFrames) {
    auto script = Load("# comment\n\n1 key Return\n2 text Añ a\n");
    ASSERT_TRUE(script) << script.error();
    engine::World world;
    engine::InputSystem& input = world.AddSystem<engine::InputSystem>();
    app::InputScript& player = world.AddSystem<app::InputScript>(std::move(*script));
    input.AddSource(player.Source());
    // The script's frame N reaches the game in the frame after the one it was queued in.
    std::vector<std::string> seen;
    for (int frame = 0; frame < 5; ++frame) {
        world.RunFrame(1.0f / 60.0f);
        seen.push_back(std::string(input.GetKey(SDL_SCANCODE_RETURN) ? "held " : "") + input.TextTyped());
    }
    // Counting from 0, the key of script frame 1 shows at index 2 and the text of frame 2 at index
    // 3. By then "held " is gone, which proves the key was down for a single frame.
    EXPECT_EQ(seen, (std::vector<std::string>{"", "", "held ", "Añ a", ""}));
}

TEST(InputScript, ABadLineIsNamedByItsNumber) {
    // Each pair is a script and a part of the message it must cause. The last script ends in the
    // lone byte 0xE9, which in UTF-8 can only begin a three-byte character, so the text is
    // invalid.
    for (const auto& [text, message] : std::vector<std::pair<std::string, std::string>>{
             {"1 key Return\nx key A\n", "line 2"},
             {"1 key NoSuchKey\n", "no key is named \"NoSuchKey\""},
             {"5 key A\n3 key B\n", "line 2: the frames must not go back"},
             {"1 jump\n", "line 1"},
             // A frame that a stream would wrap round to a run's far future, never pressed.
             {"-5 key W\n", "line 1: \"-5\" is not a frame number"},
             {"+5 key W\n", "line 1: \"+5\" is not a frame number"},
             {"99999999999999999999 key W\n", "is not a frame number"},
             {"1 text ok\n2 text caf\xe9\n", "line 2: the text is not valid UTF-8"}}) {
        const auto script = Load(text);
        ASSERT_FALSE(script) << text;
        EXPECT_NE(script.error().find(message), std::string::npos) << script.error();
    }
    const auto missing = app::InputScript::Load("/nonexistent/script.txt");
    ASSERT_FALSE(missing);
    EXPECT_NE(missing.error().find("cannot be read"), std::string::npos);
}

} // namespace
