#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"

namespace game {

// The player of one sound-effect entry: a child of the sound manager with its own audio source.
class SFXItem : public engine::Component {
public:
    engine::Ref<engine::AudioSource> m_audioSource;

    void OnCreate() override;
    void Setup() {}
};

} // namespace game
