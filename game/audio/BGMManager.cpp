/*
 * Switches one audio source between the tracks of the music table. The source is looked up once at
 * creation; Update, PlayBGM and Stop then work through that reference and do nothing when it is
 * empty.
 */
#include "game/audio/BGMManager.h"

#include "engine/core/Log.h"
#include "engine/data/AssetCodecs.h"
#include "engine/data/TypeRegistry.h"
#include "game/persistence/GameSettings.h"

namespace game {

void BGMManager::DeclareFields(engine::ComponentFields<BGMManager>& fields) {
    fields.Field("m_bgmData", &BGMManager::m_bgmData);
}

void BGMManager::OnCreate() {
    m_audioSource = GetComponent<engine::AudioSource>();
}

void BGMManager::Update() {
    if (engine::AudioSource* source = m_audioSource.Get()) {
        // PlayBGM sets no volume itself, so this is what applies a changed setting to a track
        // already playing.
        source->SetVolume(GameSettings::Of(GetWorld()).m_bgmVolume);
    }
}

void BGMManager::PlayBGM(std::string_view name) {
    engine::AudioSource* source = m_audioSource.Get();
    if (source == nullptr) {
        return;
    }
    if (m_bgmData != nullptr) {
        for (const auto& entry : m_bgmData->data) {
            // The first entry with the name wins; a later duplicate is never reached.
            if (entry.m_name == name) {
                source->Stop();
                source->m_clip = entry.m_AudioClip;
                source->Play();
                engine::Log::Info("Music \"{}\" plays", name);
                return;
            }
        }
    }
    // A missing table ends here too, with the same message as an unknown name.
    engine::Log::Error("No BGMDataEntry corresponding to {}", name);
}

void BGMManager::Stop() {
    if (engine::AudioSource* source = m_audioSource.Get()) {
        source->Stop();
    }
}

} // namespace game
