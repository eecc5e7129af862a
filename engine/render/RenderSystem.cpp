/*
 * Keeps the lists of active cameras, renderers, masks and screen layers and draws a frame from
 * them. Objects register themselves through the Add and Remove methods, and the lists hold plain
 * pointers, so each object must be removed before it dies. Draw sizes the screen, prepares the
 * layers, lets DrawCamera sort and draw what belongs to each camera, and finishes with the
 * overlays. Render then presents the result, while SaveScreenshot writes it to a file instead.
 */
#include "engine/render/RenderSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/DrawContext.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Screen.h"
#include "engine/render/ScreenLayer.h"
#include "engine/render/SpriteMask.h"

#include <algorithm>
#include <tuple>

namespace engine {

namespace {
template <class List, class T> void EraseItem(List& list, T* item) {
    std::erase_if(list, [item](const auto& entry) { return entry.item == item; });
}

bool DrawsFirst(const Camera* a, const Camera* b) {
    return a->m_depth < b->m_depth;
}
} // namespace

// The place is found from m_depth at the time of adding, so a new depth takes effect only after
// removing and adding again. Adding a camera twice leaves it where it is.
void RenderSystem::AddCamera(Camera& camera) {
    if (std::find(m_cameras.begin(), m_cameras.end(), &camera) == m_cameras.end()) {
        // Kept in drawing order; equal depths keep the order they came in.
        m_cameras.insert(std::upper_bound(m_cameras.begin(), m_cameras.end(), &camera, DrawsFirst), &camera);
    }
}

void RenderSystem::RemoveCamera(Camera& camera) {
    std::erase(m_cameras, &camera);
}

// The first tagged camera in drawing order wins; with none tagged, the one of lowest depth stands
// in. Null only when no camera is active.
Camera* RenderSystem::MainCamera() const {
    for (Camera* camera : m_cameras) {
        if (camera->GetObject().CompareTag("MainCamera")) {
            return camera;
        }
    }
    return m_cameras.empty() ? nullptr : m_cameras.front();
}

// Adding again takes a fresh sequence number, which moves the renderer behind its equals and so
// draws it over them. Layers share the counter, so no two entries tie.
void RenderSystem::AddRenderer(Renderer2D& renderer) {
    EraseItem(m_renderers, &renderer);
    m_renderers.push_back({&renderer, m_sequence++});
}

void RenderSystem::RemoveRenderer(Renderer2D& renderer) {
    EraseItem(m_renderers, &renderer);
}

void RenderSystem::AddMask(SpriteMask& mask) {
    if (std::find(m_masks.begin(), m_masks.end(), &mask) == m_masks.end()) {
        m_masks.push_back(&mask);
    }
}

void RenderSystem::RemoveMask(SpriteMask& mask) {
    std::erase(m_masks, &mask);
}

std::vector<SpriteMask*> RenderSystem::MasksSeenBy(const Camera& camera) const {
    std::vector<SpriteMask*> seen;
    for (SpriteMask* mask : m_masks) {
        if (camera.m_cullingMask.Contains(mask->GetObject().Layer())) {
            seen.push_back(mask);
        }
    }
    return seen;
}

void RenderSystem::AddScreenLayer(ScreenLayer& layer) {
    EraseItem(m_layers, &layer);
    m_layers.push_back({&layer, m_sequence++});
}

void RenderSystem::RemoveScreenLayer(ScreenLayer& layer) {
    EraseItem(m_layers, &layer);
}

void RenderSystem::Render(World& world) {
    if (Draw(world)) {
        m_device->Present();
    }
}

bool RenderSystem::Draw(World& world) {
    if (m_device == nullptr) {
        return false;
    }
    // Set before PrepareLayer, so that layouts work with the size of the device being drawn to.
    if (Screen* screen = world.GetSystem<Screen>()) {
        screen->SetSize(m_device->Width(), m_device->Height());
    }
    // Layouts first: they may move what the cameras' sorting looks at.
    for (const auto& entry : std::vector(m_layers)) {
        entry.item->PrepareLayer();
    }
    // Without a camera nothing else would clear the output, and overlays would land on the
    // previous picture.
    if (m_cameras.empty()) {
        m_device->Clear({0, 0, 0, 1});
    }
    // Runs over a copy, so a camera added or removed while drawing does not invalidate the loop.
    for (const Camera* camera : std::vector(m_cameras)) {
        DrawCamera(*camera);
    }
    std::vector<Entry<ScreenLayer>> overlays;
    for (const auto& entry : m_layers) {
        if (entry.item->LayerCamera() == nullptr) {
            overlays.push_back(entry);
        }
    }
    // The stable sort leaves equal overlays in the order they were added.
    std::stable_sort(overlays.begin(), overlays.end(), [](const auto& a, const auto& b) {
        return std::tuple(a.item->SortingLayerIndex(), a.item->SortingOrder()) <
               std::tuple(b.item->SortingLayerIndex(), b.item->SortingOrder());
    });
    const DrawContext overlayContext{
        *m_device, nullptr, {static_cast<float>(m_device->Width()), static_cast<float>(m_device->Height())}};
    for (const auto& entry : overlays) {
        entry.item->DrawLayer(overlayContext);
    }
    return true;
}

void RenderSystem::DrawCamera(const Camera& camera) {
    if (camera.m_clearFlags == Camera::ClearFlags::SolidColor) {
        m_device->Clear(camera.m_backgroundColor);
    }
    struct Item {
        int layer;
        int order;
        float distance;
        uint64_t sequence;
        Renderer2D* renderer;
        ScreenLayer* screenLayer;
    };
    // Distance is measured along z only: with the camera at -10, a renderer at 0 is 10 away.
    const float eyeZ = camera.GetTransform().Position().z;
    std::vector<Item> items;
    items.reserve(m_renderers.size());
    for (const auto& entry : m_renderers) {
        const SceneObject& object = entry.item->GetObject();
        if (camera.m_cullingMask.Contains(object.Layer())) {
            items.push_back({entry.item->m_sortingLayer.index, entry.item->m_sortingOrder,
                             object.GetTransform().Position().z - eyeZ, entry.sequence, entry.item, nullptr});
        }
    }
    for (const auto& entry : m_layers) {
        if (entry.item->LayerCamera() == &camera) {
            items.push_back({entry.item->SortingLayerIndex(), entry.item->SortingOrder(),
                             entry.item->LayerDistance(), entry.sequence, nullptr, entry.item});
        }
    }
    // Negating the distance puts farther items first: 10 and 4 compare as -10 and -4, so the
    // nearer one is drawn last, on top. The sequence settles what remains.
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        return std::tuple(a.layer, a.order, -a.distance, a.sequence) <
               std::tuple(b.layer, b.order, -b.distance, b.sequence);
    });
    const DrawContext context{
        *m_device, &camera, {static_cast<float>(m_device->Width()), static_cast<float>(m_device->Height())}};
    for (const Item& item : items) {
        if (item.renderer != nullptr) {
            item.renderer->Draw(context);
        } else {
            item.screenLayer->DrawLayer(context);
        }
    }
}

// Saves before any Present, while the drawn picture is still the current output.
Outcome RenderSystem::SaveScreenshot(World& world, const std::filesystem::path& file) {
    if (!Draw(world)) {
        return Unexpected("nothing is drawn in this run");
    }
    return m_device->SavePng(file);
}

} // namespace engine
