/*
 * Maps voice numbers onto SDL_mixer channels. Open starts SDL audio and then the mixer, and the
 * destructor closes them in reverse. Play decodes the clip, picks a channel and records a fresh
 * voice number in that channel's slot. The other voice calls search the slots for the number, so a
 * handle whose slot was cleared or reused finds nothing and has no effect.
 */
#include "engine/audio/SdlMixerBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <algorithm>
#include <cmath>

namespace engine {

namespace {
// Clamps before scaling, so volumes out of range land on the ends: 0.5 gives 64 and 1.7 gives 128.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

Mix_Chunk* Decoded(const AudioClip& clip) {
    if (!clip.decoded) {
        Mix_Chunk* chunk = Mix_LoadWAV(clip.file.c_str());
        if (chunk == nullptr) {
            Log::Error("Cannot decode the sound {}: {}", clip.file.string(), Mix_GetError());
            return nullptr;
        }
        // The deleter travels with the pointer, so the clip can release the chunk without knowing
        // its type. A failed load stores nothing, and the next play tries the file again.
        clip.decoded =
            std::shared_ptr<void>(chunk, [](void* p) { Mix_FreeChunk(static_cast<Mix_Chunk*>(p)); });
    }
    return static_cast<Mix_Chunk*>(clip.decoded.get());
}
} // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::Error("No sound: the audio system cannot start ({})", SDL_GetError());
        return nullptr;
    }
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        Log::Error("No sound: the audio device cannot open ({})", Mix_GetError());
        // Balances the successful SDL_InitSubSystem above, as no backend exists yet whose
        // destructor would do it.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    Mix_AllocateChannels(kChannels);
    auto backend = std::unique_ptr<SdlMixerBackend>(new SdlMixerBackend());
    backend->m_channels.resize(kChannels);
    Log::Info("Sound on {}",
              SDL_GetCurrentAudioDriver() != nullptr ? SDL_GetCurrentAudioDriver() : "an unknown driver");
    return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
    Mix_HaltChannel(-1);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlMixerBackend::ChannelOf(Voice voice) const {
    if (voice == 0) {
        return -1;
    }
    for (size_t i = 0; i < m_channels.size(); ++i) {
        if (m_channels[i].voice == voice) {
            return static_cast<int>(i);
        }
    }
    return -1;
}

// Returns the first channel that is unused or has run out, even if Update has not cleared its slot
// yet. Failing that, it halts the non-looping voice with the lowest startedAt: among starts 7
// (looping), 9 and 8, the channel of 8 is taken. The result is -1 when only loops are left.
int SdlMixerBackend::FreeChannel() {
    int oldest = -1;
    for (size_t i = 0; i < m_channels.size(); ++i) {
        if (m_channels[i].voice == 0 || Mix_Playing(static_cast<int>(i)) == 0) {
            return static_cast<int>(i);
        }
        if (!m_channels[i].loop &&
            (oldest < 0 || m_channels[i].startedAt < m_channels[static_cast<size_t>(oldest)].startedAt)) {
            oldest = static_cast<int>(i);
        }
    }
    if (oldest >= 0) {
        Mix_HaltChannel(oldest);
    }
    return oldest;
}

AudioBackend::Voice SdlMixerBackend::Play(const AudioClip& clip, float volume, bool loop) {
    Mix_Chunk* chunk = Decoded(clip);
    if (chunk == nullptr) {
        return 0;
    }
    const int channel = FreeChannel();
    if (channel < 0) {
        return 0; // every channel holds a looping voice
    }
    Mix_Volume(channel, MixerVolume(volume));
    // The mixer counts repeats after the first pass: -1 repeats forever, 0 plays once.
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::Error("Cannot play {}: {}", clip.name, Mix_GetError());
        return 0;
    }
    const Voice voice = m_next++;
    // Overwriting the slot retires a voice that was taken over: ChannelOf no longer finds its
    // number, so its holder cannot stop or change the new sound.
    m_channels[static_cast<size_t>(channel)] = {voice, loop, m_starts++};
    return voice;
}

void SdlMixerBackend::Stop(Voice voice) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_HaltChannel(channel);
        m_channels[static_cast<size_t>(channel)] = {};
    }
}

void SdlMixerBackend::SetVolume(Voice voice, float volume) {
    const int channel = ChannelOf(voice);
    if (channel >= 0) {
        Mix_Volume(channel, MixerVolume(volume));
    }
}

bool SdlMixerBackend::IsPlaying(Voice voice) const {
    const int channel = ChannelOf(voice);
    return channel >= 0 && Mix_Playing(channel) != 0;
}

void SdlMixerBackend::Update(double) {
    for (size_t i = 0; i < m_channels.size(); ++i) {
        if (m_channels[i].voice != 0 && Mix_Playing(static_cast<int>(i)) == 0) {
            m_channels[i] = {};
        }
    }
}

} // namespace engine
