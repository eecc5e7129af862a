#pragma once

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/data/Declarations.h"
#include "game/audio/AudioData.h"

#include <string_view>

namespace game {

// Plays music by name on the one audio source of its object, at the music volume setting, which it
// follows every frame.
class BGMManager : public engine::Component {
public:
    const BGMData* m_bgmData = nullptr;
    engine::Ref<engine::AudioSource> m_audioSource;

    static void DeclareFields(engine::ComponentFields<BGMManager>& fields);

    void OnCreate() override;
    void Update() override;
    // Starts the named track from its beginning (also when it is the one playing); an unknown name is
    // logged and the current music goes on.
    void PlayBGM(std::string_view name);
    void Stop();
};

} // namespace game
