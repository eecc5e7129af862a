/*
 * Simulates playback with a clock instead of sound: Play works out when a voice would end, and
 * Update moves the clock and drops the voices whose end has come. Between updates time stands
 * still, so even a zero-length clip counts as playing until the next Update.
 */
#include "engine/audio/SilentAudioBackend.h"

#include "engine/audio/AudioClip.h"

#include <limits>

namespace engine {

AudioBackend::Voice SilentAudioBackend::Play(const AudioClip& clip, float volume, bool loop) {
    const Voice voice = m_next++;
    // A 2-second clip started at 10.0 ends at 12.0, and the first Update at 12.0 or later drops
    // it.
    const double end = loop ? std::numeric_limits<double>::infinity() : m_now + clip.seconds;
    m_voices[voice] = {end, volume};
    m_history.push_back({voice, clip.name, volume, loop, m_now});
    return voice;
}

void SilentAudioBackend::Stop(Voice voice) {
    m_voices.erase(voice);
}

void SilentAudioBackend::SetVolume(Voice voice, float volume) {
    if (auto it = m_voices.find(voice); it != m_voices.end()) {
        it->second.volume = volume;
    }
}

bool SilentAudioBackend::IsPlaying(Voice voice) const {
    return m_voices.contains(voice);
}

float SilentAudioBackend::VolumeOf(Voice voice) const {
    const auto it = m_voices.find(voice);
    return it != m_voices.end() ? it->second.volume : -1.0f;
}

void SilentAudioBackend::Update(double realTime) {
    m_now = realTime;
    std::erase_if(m_voices, [this](const auto& entry) { return entry.second.endsAt <= m_now; });
}

} // namespace engine
