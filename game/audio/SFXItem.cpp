/*
 * Finds its object's audio source at creation for SFXManager to use.
 */
#include "game/audio/SFXItem.h"

#include "engine/core/SceneObject.h"

namespace game {

void SFXItem::OnCreate() {
    m_audioSource = GetComponent<engine::AudioSource>();
}

} // namespace game
