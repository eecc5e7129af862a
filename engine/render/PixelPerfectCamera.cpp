/*
 * Works out how many whole times the reference resolution fits into the screen.
 */
#include "engine/render/PixelPerfectCamera.h"

#include "engine/core/World.h"
#include "engine/data/FieldCodec.h"
#include "engine/data/TypeRegistry.h"
#include "engine/render/Screen.h"

#include <algorithm>

namespace engine {

void PixelPerfectCamera::DeclareFields(ComponentFields<PixelPerfectCamera>& fields) {
    fields.Field("m_assetsPPU", &PixelPerfectCamera::m_assetsPPU)
        .Field("m_refResolutionX", &PixelPerfectCamera::m_refResolutionX)
        .Field("m_refResolutionY", &PixelPerfectCamera::m_refResolutionY);
}

int PixelPerfectCamera::PixelRatio() const {
    const Screen* screen = GetWorld().GetSystem<Screen>();
    // Also keeps the divisions below from dividing by zero.
    if (screen == nullptr || m_refResolutionX <= 0 || m_refResolutionY <= 0) {
        return 1;
    }
    // Integer division drops the remainder and the tighter axis decides: 1000 x 720 over 320 x 180
    // gives 3 and 4, so 3.
    return std::max(1, std::min(screen->Width() / m_refResolutionX, screen->Height() / m_refResolutionY));
}

} // namespace engine
