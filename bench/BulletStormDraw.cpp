/*
 * Measures what drawing the bullet storm costs by running the engine's storm with an observer that
 * draws the shots twice after each frame. The first drawing goes through the game's RenderSystem,
 * the second through a plain SDL triangle batch of the same live shots, and each is timed on its
 * own. RunBulletStormDraw opens the window or offscreen target, hands StormPainter to
 * RunBulletStormEngine and summarises both lists of times. FormatBulletStormDraw prints them with
 * the ratio between the two.
 */
#include "bench/BulletStormDraw.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/ObjectPooler.h"

#include <SDL.h>
#include <chrono>
#include <fmt/format.h>
#include <memory>
#include <vector>

namespace bench {

namespace {

using Clock = std::chrono::steady_clock;

// The game's first window on a 1280 x 720 display, and a camera that shows the whole walled arena.
constexpr int kWidth = 1280;
constexpr int kHeight = 720;
// Half the visible height in world units: the arena's 20 plus the wall's thickness of 1.
constexpr float kCameraSize = 21.0f;

double MillisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// Prepare has to run before AfterFrame, as it fills the pointers used there. Those pointers lead
// into a world that lives only as long as RunBulletStormEngine runs; afterwards just the two lists
// of times may be read. The device is borrowed and must outlive the painter.
class StormPainter final : public BulletStormObserver {
public:
    StormPainter(engine::RenderDevice& device, bool presents) : m_device(device), m_presents(presents) {}

    void Prepare(engine::World& world) override {
        world.AddSystem<engine::Screen>(m_device.Width(), m_device.Height());
        m_render = &world.AddSystem<engine::RenderSystem>();
        auto& eye = world.CreateObject("StormCamera", nullptr, false);
        eye.SetTag("MainCamera");
        eye.GetTransform().SetPosition(engine::Vec3{0.0f, 0.0f, -10.0f});
        m_camera = &eye.AddComponent<engine::Camera>();
        m_camera->m_orthographicSize = kCameraSize;
        eye.SetActive(true);
        // Relies on the run having created the object named Stage, with its pooler, before it
        // calls Prepare.
        m_pooler = world.Find("Stage")->GetComponent<game::ObjectPooler>();
    }

    void AfterFrame(engine::World& world) override {
        // Outside the frame the device is off, so the world's own render step draws nothing.
        auto start = Clock::now();
        m_render->SetDevice(&m_device);
        m_render->Draw(world);
        Finish();
        m_render->SetDevice(nullptr);
        m_rendererMs.push_back(MillisecondsSince(start));

        // The world has not moved since the first drawing, so both timings cover the same shots at
        // the same places.
        start = Clock::now();
        DrawBareBatch();
        Finish();
        m_bareMs.push_back(MillisecondsSince(start));
    }

    const std::vector<double>& RendererMs() const { return m_rendererMs; }
    const std::vector<double>& BareMs() const { return m_bareMs; }

private:
    // Ends both kinds of drawing inside their timed span. SDL queues render commands, so without a
    // present or flush part of the work would be left to whichever drawing comes next.
    void Finish() {
        if (m_presents) {
            m_device.Present();
        } else {
            SDL_RenderFlush(m_device.Native());
        }
    }

    // Every live shot's sprite as two triangles of one list, drawn with one call per texture.
    void DrawBareBatch() {
        m_device.Clear(m_camera->m_backgroundColor);
        // Pixels per world unit: 720 / 42, about 17.1. The camera stands over the world's origin,
        // so the origin maps to the middle of the target, and the corner (10, 5) lands at about
        // (811, 274). The y axis is flipped because SDL counts rows downwards.
        const float ppu = static_cast<float>(m_device.Height()) / (2.0f * kCameraSize);
        const float halfWidth = static_cast<float>(m_device.Width()) * 0.5f;
        const float halfHeight = static_cast<float>(m_device.Height()) * 0.5f;
        m_vertices.clear();
        m_indices.clear();
        // The batch's texture decides when to draw, while the last sprite and its texture save a
        // lookup for each shot that repeats the sprite before it.
        SDL_Texture* batchTexture = nullptr;
        const engine::Sprite* lastSprite = nullptr;
        const engine::RenderDevice::Texture* texture = nullptr;
        for (const auto& pool : m_pooler->m_pools) {
            for (const auto& instance : pool.m_pool) {
                if (!instance || !instance->GetObject().IsActiveInHierarchy()) {
                    continue;
                }
                const auto* sprite = instance->GetObject().GetComponent<engine::SpriteRenderer>();
                if (sprite == nullptr || sprite->m_sprite == nullptr) {
                    continue;
                }
                if (sprite->m_sprite != lastSprite) {
                    lastSprite = sprite->m_sprite;
                    texture = m_device.TextureOf(*lastSprite);
                }
                if (texture == nullptr) {
                    continue;
                }
                // The collected triangles belong to the old texture and must be drawn before the
                // switch. A texture that comes back after another one starts a new call. On the
                // very first shot there is nothing collected, and Flush draws nothing.
                if (texture->texture != batchTexture) {
                    Flush(batchTexture);
                    batchTexture = texture->texture;
                }
                const SDL_Color tint = engine::ToSdlColor(sprite->m_color);
                const auto corners = sprite->WorldCorners();
                constexpr engine::Vec2 kFractions[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
                // Taken before the four corners are added, so it is the index of this shot's first
                // corner. The second shot of a batch starts at 4, and its triangles are 4, 5, 6
                // and 4, 6, 7.
                const int first = static_cast<int>(m_vertices.size());
                for (size_t i = 0; i < 4; ++i) {
                    m_vertices.push_back(
                        {{corners[i].x * ppu + halfWidth, halfHeight - corners[i].y * ppu},
                         tint,
                         engine::RenderDevice::SpriteUv(*lastSprite, *texture, kFractions[i])});
                }
                for (const int corner : {0, 1, 2, 0, 2, 3}) {
                    m_indices.push_back(first + corner);
                }
            }
        }
        // Draws the last batch, which no change of texture has flushed.
        Flush(batchTexture);
    }

    void Flush(SDL_Texture* texture) {
        if (!m_vertices.empty()) {
            SDL_RenderGeometry(m_device.Native(), texture, m_vertices.data(),
                               static_cast<int>(m_vertices.size()), m_indices.data(),
                               static_cast<int>(m_indices.size()));
        }
        // Vertices and indices are emptied together, since the indices count from the start of the
        // vertex list. The vectors keep their capacity for the next batch.
        m_vertices.clear();
        m_indices.clear();
    }

    engine::RenderDevice& m_device;
    bool m_presents;
    engine::RenderSystem* m_render = nullptr;
    engine::Camera* m_camera = nullptr;
    const game::ObjectPooler* m_pooler = nullptr;
    std::vector<SDL_Vertex> m_vertices;
    std::vector<int> m_indices;
    std::vector<double> m_rendererMs;
    std::vector<double> m_bareMs;
};

// SDL's video for the run's window, and the window itself.
struct WindowTarget {
    SDL_Window* window = nullptr;
    // The object is created only after SDL's video has started, so the quit here always pairs with
    // a successful start. The window is still null when opening it failed.
    ~WindowTarget() {
        if (window != nullptr) {
            SDL_DestroyWindow(window);
        }
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
    }
};

} // namespace

engine::Result<BulletStormDrawResult> RunBulletStormDraw(int emitters, int frames, DrawTarget target) {
    // Declared before the device so that it is destroyed after it: the renderer must be gone
    // before its window is.
    std::unique_ptr<WindowTarget> window;
    std::unique_ptr<engine::RenderDevice> device;
    try {
        if (target == DrawTarget::Window) {
            if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
                return engine::Unexpected(std::string("no display: ") + SDL_GetError());
            }
            // From here on every return, also the one for a window that fails to open, shuts the
            // video down again.
            window = std::make_unique<WindowTarget>();
            window->window = SDL_CreateWindow("Dream Arena bullet storm", SDL_WINDOWPOS_UNDEFINED,
                                              SDL_WINDOWPOS_UNDEFINED, kWidth, kHeight, SDL_WINDOW_SHOWN);
            if (window->window == nullptr) {
                return engine::Unexpected(std::string("cannot open a window: ") + SDL_GetError());
            }
            device = engine::RenderDevice::CreateForWindow(window->window, false);
        } else {
            device = engine::RenderDevice::CreateOffscreen(kWidth, kHeight);
        }
    } catch (const std::exception& failure) {
        return engine::Unexpected(failure.what());
    }
    // Outside the try block, so an exception thrown during the storm itself reaches the caller
    // instead of becoming an error result.
    StormPainter painter(*device, target == DrawTarget::Window);
    BulletStormDrawResult result;
    result.storm = RunBulletStormEngine(emitters, frames, &painter);
    result.renderer = Summarise(painter.RendererMs());
    result.bare = Summarise(painter.BareMs());
    result.driver = device->DriverName();
    result.width = device->Width();
    result.height = device->Height();
    return result;
}

std::string FormatBulletStormDraw(const BulletStormDrawResult& result) {
    // Both lines repeat the figures of the one storm run; only the name and the draw times differ.
    auto line = [&](const std::string& impl, const FrameStats& draw) {
        return fmt::format("{} draw_ms_mean={:.3f} draw_ms_p99={:.3f}", FormatBulletStorm(impl, result.storm),
                           draw.mean, draw.p99);
    };
    // The ratios divide the renderer's time by the batch's: a mean of 1.2 ms against 0.8 ms prints
    // 1.50.
    return fmt::format("{}\n{}\nbullet-storm-draw-ratio emitters={} renderer_over_bare_mean={:.2f} "
                       "renderer_over_bare_p99={:.2f} driver={} target={}x{}",
                       line("engine", result.renderer), line("bare-draw", result.bare), result.storm.emitters,
                       result.renderer.mean / result.bare.mean, result.renderer.p99 / result.bare.p99,
                       result.driver, result.width, result.height);
}

} // namespace bench
