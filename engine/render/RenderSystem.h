#pragma once

#include "engine/core/Result.h"
#include "engine/core/WorldSystem.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

class Camera;
class Renderer2D;
class RenderDevice;
class ScreenLayer;
class SpriteMask;

// Draws the world once a frame: every active camera in order of depth (clearing the screen first when
// it clears), each with the renderers of the layers it shows and the canvases drawn with it, sorted
// by sorting layer, sorting order and distance; then the screen-space overlays. Cameras, renderers,
// masks and canvases add themselves while they are active. Without a device (a headless run that
// takes no screenshot) nothing is drawn, but cameras still answer.
class RenderSystem final : public WorldSystem {
public:
    void SetDevice(RenderDevice* device) { m_device = device; }
    RenderDevice* Device() const { return m_device; }

    void Render(World& world) override;
    // Draws the current state without presenting it (for screenshots); false without a device.
    bool Draw(World& world);
    // Draws the current state and writes it to a PNG file; an error saying why when it cannot.
    Outcome SaveScreenshot(World& world, const std::filesystem::path& file);

    void AddCamera(Camera& camera);
    void RemoveCamera(Camera& camera);
    Camera* MainCamera() const;

    void AddRenderer(Renderer2D& renderer);
    void RemoveRenderer(Renderer2D& renderer);
    void AddMask(SpriteMask& mask);
    void RemoveMask(SpriteMask& mask);
    // The masks a camera shows, for masked sprites.
    std::vector<SpriteMask*> MasksSeenBy(const Camera& camera) const;
    void AddScreenLayer(ScreenLayer& layer);
    void RemoveScreenLayer(ScreenLayer& layer);

private:
    template <class T> struct Entry {
        T* item;
        uint64_t sequence;
    };

    void DrawCamera(const Camera& camera);

    RenderDevice* m_device = nullptr;
    uint64_t m_sequence = 0;
    std::vector<Camera*> m_cameras;
    std::vector<Entry<Renderer2D>> m_renderers;
    std::vector<SpriteMask*> m_masks;
    std::vector<Entry<ScreenLayer>> m_layers;
};

} // namespace engine
