/*
 * Hands the world's real time to the backend's Update in BeginFrame.
 */
#include "engine/audio/AudioSystem.h"

#include "engine/core/World.h"

namespace engine {

void AudioSystem::BeginFrame(World& world) {
    m_backend->Update(world.GetTime().RealTime());
}

} // namespace engine
