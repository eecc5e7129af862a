/*
 * Keeps a renderer listed with the world's RenderSystem while it is enabled, and settles its
 * sorting layer index when it is created.
 */
#include "engine/render/Renderer2D.h"

#include "engine/core/World.h"
#include "engine/data/AssetDatabase.h"
#include "engine/render/RenderSystem.h"

namespace engine {

void Renderer2D::OnCreate() {
    if (!GetWorld().HasAssets()) {
        return;
    }
    const auto* table = GetWorld().Assets().Find<SortingLayerTable>(SortingLayerTable::kAssetName);
    // With the table {"Back", "Default"}, an untouched renderer moves from index 0 to 1. An
    // unknown name or a missing table leaves the index as it was.
    const int index = table != nullptr ? table->IndexOf(m_sortingLayer.name) : -1;
    if (index >= 0) {
        m_sortingLayer.index = index;
    }
}

void Renderer2D::OnEnable() {
    if (RenderSystem* render = GetWorld().GetSystem<RenderSystem>()) {
        render->AddRenderer(*this);
    }
}

void Renderer2D::OnDisable() {
    if (RenderSystem* render = GetWorld().GetSystem<RenderSystem>()) {
        render->RemoveRenderer(*this);
    }
}

} // namespace engine
