/*
 * Finds its own object's audio source at creation, for SFXManager to play through.
 */
#include "game/audio/SFXItem.h"

namespace game {

void SFXItem::OnCreate() {
    m_audioSource = GetComponent<engine::AudioSource>();
}

} // namespace game
