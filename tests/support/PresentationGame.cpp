/*
 * Runs a test game with input, rendering and UI systems attached, and lets tests load scenes,
 * inject input and read back drawn pixels. The world is built first, the systems are added to it,
 * and an offscreen device is connected only when drawing is asked for. Teardown runs the other
 * way, with the device released last. A helper writes a tiny atlas whose pixels are known exactly.
 */
#include "tests/support/PresentationGame.h"

#include "engine/core/SceneObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/TextRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/ui/RectTransform.h"

#include <SDL_image.h>
#include <fstream>
#include <optional>
#include <stdexcept>

namespace testing_support {

namespace {
// Asking fontconfig takes a while; every test gets the same answer.
const std::optional<engine::FontFace>& UiFace() {
    static const std::optional<engine::FontFace> face = engine::TextRenderer::UiFace(std::nullopt);
    return face;
}
} // namespace

PresentationGame::PresentationGame(Options options) {
    auto folders = TestGame::GameAssetFolders();
    // Extra folders are appended, so the game's own asset folders keep their place at the front of
    // the list.
    folders.insert(folders.end(), options.extraAssetFolders.begin(), options.extraAssetFolders.end());
    m_game = std::make_unique<TestGame>(folders);
    m_systems = std::make_unique<engine::PresentationSystems>(
        engine::PresentationSystems::AddTo(World(), options.width, options.height, UiFace()));
    m_systems->input.AddSource(m_input);
    if (options.draw) {
        m_device = engine::RenderDevice::CreateOffscreen(options.width, options.height);
        m_systems->render.SetDevice(m_device.get());
    }
}

PresentationGame::~PresentationGame() {
    // The world's texts hold textures of the device.
    m_systems.reset();
    m_game.reset();
    m_device.reset();
}

void PresentationGame::Frames(int count, float frameTime) {
    m_game->Frames(count, frameTime);
}

void PresentationGame::StartIn(const std::string& scene) {
    // StartUp is loaded before the requested scene, so whatever it sets up comes first.
    engine::SceneManager::Of(World()).LoadSceneNow("StartUp");
    engine::SceneManager::Of(World()).LoadSceneNow(scene);
}

engine::Color PresentationGame::PixelAt(int x, int y) const {
    if (!m_device) {
        throw std::logic_error("this game draws nothing");
    }
    // Callers count y upwards from the bottom, while SDL counts rows down from the top. At height
    // 100, y 0 reads row 99 and y 99 reads row 0.
    const SDL_Rect pixel{x, m_device->Height() - 1 - y, 1, 1};
    uint32_t value = 0;
    SDL_RenderReadPixels(m_device->Native(), &pixel, SDL_PIXELFORMAT_ARGB8888, &value, 4);
    // ARGB8888 holds alpha in the top byte, then red, green and blue. The value 0x80ff0000 gives
    // red 1, green and blue 0, and alpha 128/255, about 0.5.
    auto channel = [value](int shift) { return static_cast<float>((value >> shift) & 0xffu) / 255.0f; };
    return {channel(16), channel(8), channel(0), channel(24)};
}

engine::Vec2 PresentationGame::CenterOf(engine::SceneObject& object) {
    auto* rect = object.GetComponent<engine::RectTransform>();
    if (rect == nullptr) {
        throw std::logic_error(object.Name() + " is no UI element");
    }
    return rect->ScreenCenter();
}

void WriteSolidAtlas(const std::filesystem::path& folder) {
    std::filesystem::create_directories(folder / "atlases");
    SDL_Surface* image = SDL_CreateRGBSurfaceWithFormat(0, 16, 8, 32, SDL_PIXELFORMAT_ARGB8888);
    auto* pixels = static_cast<uint32_t*>(image->pixels);
    for (int y = 0; y < 8; ++y) {
        for (int x = 0; x < 16; ++x) {
            // Columns 0-7: "Solid"; 8-11 the opaque half of "SolidLeft", 12-15 its clear half.
            pixels[y * (image->pitch / 4) + x] = x < 12 ? 0xffffffffu : 0x00000000u;
        }
    }
    IMG_SavePNG(image, (folder / "atlases" / "solid.png").c_str());
    SDL_FreeSurface(image);
    // At 8 pixels per unit, each 8 by 8 frame is one unit wide and high.
    std::ofstream(folder / "atlases" / "solid.json")
        << R"({"image": "solid.png", "pixelsPerUnit": 8, "frames": {
              "Solid": {"x": 0, "y": 0, "w": 8, "h": 8},
              "SolidLeft": {"x": 8, "y": 0, "w": 8, "h": 8}}})";
}

} // namespace testing_support
