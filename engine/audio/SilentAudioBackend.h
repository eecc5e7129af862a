#pragma once

#include "engine/audio/AudioBackend.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Plays nothing, but tracks which voices would still sound (by the clips' lengths) and records every
// start, so tests can hear what the game played.
class SilentAudioBackend final : public AudioBackend {
public:
    struct Played {
        Voice voice;
        std::string clip;
        float volume;
        bool loop;
        double at;
    };

    Voice Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;
    void Update(double realTime) override;

    const std::vector<Played>& History() const { return m_history; }
    // The volume of a voice that is sounding, or -1.
    float VolumeOf(Voice voice) const;
    size_t SoundingCount() const { return m_voices.size(); }

private:
    struct Sounding {
        double endsAt; // infinity for a loop
        float volume;
    };

    double m_now = 0.0;
    Voice m_next = 1;
    std::unordered_map<Voice, Sounding> m_voices;
    std::vector<Played> m_history;
};

} // namespace engine
