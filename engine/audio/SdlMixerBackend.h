#pragma once

#include "engine/audio/AudioBackend.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

// Plays clips through SDL_mixer: every voice on a mixer channel of its own (32 of them), so one-shots
// overlap; looping voices repeat the whole clip. Clips are decoded on first play and kept with the
// clip. When every channel is busy, a new voice takes over the channel of the oldest voice that does
// not loop. Volumes 0..1 map to the mixer's 0..128.
class SdlMixerBackend final : public AudioBackend {
public:
    static constexpr int kChannels = 32;

    // Opens the audio device; none (with the reason logged) when there is no usable device, and the
    // game then runs silently.
    static std::unique_ptr<SdlMixerBackend> Open();
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    Voice Play(const AudioClip& clip, float volume, bool loop) override;
    void Stop(Voice voice) override;
    void SetVolume(Voice voice, float volume) override;
    bool IsPlaying(Voice voice) const override;
    void Update(double realTime) override;

private:
    struct Channel {
        Voice voice = 0;
        bool loop = false;
        uint64_t startedAt = 0; // order of starts, for taking over the oldest
    };

    SdlMixerBackend() = default;
    int ChannelOf(Voice voice) const;
    int FreeChannel();

    std::vector<Channel> m_channels;
    Voice m_next = 1;
    uint64_t m_starts = 0;
};

} // namespace engine
