#include "engine/render/Renderer2D.h"

#include "engine/core/World.h"
#include "engine/render/RenderSystem.h"

namespace engine {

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
