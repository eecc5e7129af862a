#pragma once

#include <cstdint>

namespace engine {

struct AudioClip;

// Plays clips. The desktop build mixes through SDL_mixer; headless runs and tests use the silent
// backend, which plays nothing but keeps track of what would be sounding.
class AudioBackend {
public:
    using Voice = uint64_t; // 0 is none

    virtual ~AudioBackend() = default;

    virtual Voice Play(const AudioClip& clip, float volume, bool loop) = 0;
    virtual void Stop(Voice voice) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual bool IsPlaying(Voice voice) const = 0;
    // Once a frame, with the real time in seconds.
    virtual void Update(double realTime) = 0;
};

} // namespace engine
