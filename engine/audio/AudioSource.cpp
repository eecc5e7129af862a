/*
 * Plays clips for a scene object through the world's audio backend, which is looked up anew on
 * each call. The main voice is a handle that Play replaces and Stop clears; one-shots are kept in
 * a list so that OnDisable can stop them too. Starting a sound needs a backend and an active,
 * enabled component.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/World.h"
#include "engine/data/AssetCodecs.h"
#include "engine/data/TypeRegistry.h"

namespace engine {

void AudioSource::DeclareFields(ComponentFields<AudioSource>& fields) {
    fields.Field("m_clip", &AudioSource::m_clip)
        .Field("m_volume", &AudioSource::m_volume)
        .Field("m_loop", &AudioSource::m_loop)
        .Field("m_playOnAwake", &AudioSource::m_playOnAwake);
}

AudioBackend* AudioSource::Backend() const {
    AudioSystem* audio = GetWorld().GetSystem<AudioSystem>();
    return audio != nullptr ? &audio->Backend() : nullptr;
}

void AudioSource::Play() {
    AudioBackend* backend = Backend();
    if (backend == nullptr || m_clip == nullptr || !IsActiveAndEnabled()) {
        return;
    }
    // Must come before the handle is overwritten, or a looping voice could no longer be stopped
    // from here.
    if (m_voice != 0) {
        backend->Stop(m_voice);
    }
    m_voice = backend->Play(*m_clip, m_volume, m_loop);
}

void AudioSource::Stop() {
    if (AudioBackend* backend = Backend(); backend != nullptr && m_voice != 0) {
        backend->Stop(m_voice);
    }
    m_voice = 0;
}

void AudioSource::PlayOneShot(const AudioClip& clip, float volumeScale) {
    AudioBackend* backend = Backend();
    if (backend == nullptr || !IsActiveAndEnabled()) {
        return;
    }
    // Drops the voices that have ended, so the list does not grow with every shot.
    std::erase_if(m_oneShots, [backend](AudioBackend::Voice voice) { return !backend->IsPlaying(voice); });
    m_oneShots.push_back(backend->Play(clip, m_volume * volumeScale, false));
}

bool AudioSource::IsPlaying() const {
    const AudioBackend* backend = Backend();
    return backend != nullptr && m_voice != 0 && backend->IsPlaying(m_voice);
}

void AudioSource::SetVolume(float volume) {
    // Kept even when nothing sounds, so the next Play starts at this volume.
    m_volume = volume;
    if (AudioBackend* backend = Backend(); backend != nullptr && m_voice != 0) {
        backend->SetVolume(m_voice, volume);
    }
}

void AudioSource::OnEnable() {
    if (m_playOnAwake) {
        Play();
    }
}

void AudioSource::OnDisable() {
    AudioBackend* backend = Backend();
    if (backend == nullptr) {
        return;
    }
    Stop();
    for (AudioBackend::Voice voice : m_oneShots) {
        backend->Stop(voice);
    }
    m_oneShots.clear();
}

} // namespace engine
