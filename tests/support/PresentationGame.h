#pragma once

#include "engine/core/Vec.h"
#include "engine/input/InjectedInput.h"
#include "engine/render/RenderDevice.h"
#include "engine/ui/Presentation.h"
#include "tests/support/TestGame.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace testing_support {

// A game for presentation tests: a TestGame (the game's real assets, plus any extra folders) with
// rendering, the UI and input on a screen of a chosen size, input injected through the same path a
// player's takes, and, when asked, an offscreen image that every frame is drawn into.
class PresentationGame {
public:
    struct Options {
        int width = 1280;
        int height = 720;
        bool draw = false;
        std::vector<std::filesystem::path> extraAssetFolders;
    };

    PresentationGame() : PresentationGame(Options{}) {}
    explicit PresentationGame(Options options);
    ~PresentationGame();

    TestGame& Game() { return *m_game; }
    engine::World& World() { return m_game->World(); }
    engine::InjectedInput& Input() { return m_input; }
    engine::PresentationSystems& Systems() { return *m_systems; }
    engine::RenderDevice& Device() { return *m_device; }

    void Frames(int count, float frameTime = TestGame::kFrameTime);
    // Builds "StartUp" and then the scene at once, as the command line's --scene does.
    void StartIn(const std::string& scene);
    // The colour of a pixel of the last drawn frame, counted from the screen's bottom-left corner.
    engine::Color PixelAt(int x, int y) const;
    // Where a UI object's rectangle has its centre on the screen.
    static engine::Vec2 CenterOf(engine::SceneObject& object);

private:
    std::unique_ptr<TestGame> m_game;
    engine::InjectedInput m_input;
    std::unique_ptr<engine::RenderDevice> m_device;
    std::unique_ptr<engine::PresentationSystems> m_systems;
};

// Writes atlases/solid.png and atlases/solid.json below folder: "Solid" (8 x 8 opaque white) and
// "SolidLeft" (8 x 8, its left half opaque white, its right half clear), at 8 pixels per unit.
void WriteSolidAtlas(const std::filesystem::path& folder);

} // namespace testing_support
