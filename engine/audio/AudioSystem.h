#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/core/WorldSystem.h"

#include <memory>

namespace engine {

// The world's audio: the backend every AudioSource plays through.
class AudioSystem final : public WorldSystem {
public:
    explicit AudioSystem(std::unique_ptr<AudioBackend> backend) : m_backend(std::move(backend)) {}

    AudioBackend& Backend() { return *m_backend; }
    void BeginFrame(World& world) override;

private:
    std::unique_ptr<AudioBackend> m_backend;
};

} // namespace engine
