#pragma once

#include "engine/audio/AudioBackend.h"
#include "engine/audio/AudioClip.h"
#include "engine/core/Component.h"
#include "engine/data/Declarations.h"

#include <vector>

namespace engine {

// A player of clips on a scene object: one main voice (clip, volume, loop; Play restarts it) and any
// number of overlapping one-shots. Everything it plays stops when it is disabled. Without an
// AudioSystem in the world it stays silent.
class AudioSource : public Component {
public:
    const AudioClip* m_clip = nullptr;
    float m_volume = 1.0f;
    bool m_loop = false;
    bool m_playOnAwake = false;

    static void DeclareFields(ComponentFields<AudioSource>& fields);

    void Play();
    void Stop();
    // Starts clip over whatever sounds, at m_volume × volumeScale; later volume changes leave it alone.
    void PlayOneShot(const AudioClip& clip, float volumeScale = 1.0f);
    bool IsPlaying() const;
    // Changes the main voice's volume, also while it sounds.
    void SetVolume(float volume);

    void OnEnable() override;
    void OnDisable() override;

private:
    AudioBackend* Backend() const;

    AudioBackend::Voice m_voice = 0;
    std::vector<AudioBackend::Voice> m_oneShots;
};

} // namespace engine
