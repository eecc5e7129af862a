/*
 * Turns a sound name into a play on that sound's own audio source. OnCreate builds one item per
 * table entry in table order, and PlaySFX uses the entry's index to find its item, so the two
 * lists must keep the same order.
 */
#include "game/audio/SFXManager.h"

#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/data/AssetCodecs.h"
#include "engine/data/TypeRegistry.h"
#include "game/persistence/GameSettings.h"

namespace game {

void SFXManager::DeclareFields(engine::ComponentFields<SFXManager>& fields) {
    fields.Field("m_sfxData", &SFXManager::m_sfxData).Field("m_sfxItemPrefab", &SFXManager::m_sfxItemPrefab);
}

void SFXManager::OnCreate() {
    m_sfxItems.clear();
    // Without the table or the prefab the item list stays empty, and PlaySFX later finds no source
    // and returns.
    if (m_sfxData == nullptr || m_sfxItemPrefab == nullptr) {
        return;
    }
    for (size_t i = 0; i < m_sfxData->data.size(); ++i) {
        engine::SceneObject& item =
            GetWorld().Instantiate(*m_sfxItemPrefab, GetTransform().Position(), 0.0f, &GetObject());
        // Every entry gets a slot, with no test for a missing SFXItem, since skipping one would
        // shift all later sounds onto the wrong player.
        m_sfxItems.emplace_back(item.GetComponent<SFXItem>());
    }
}

void SFXManager::PlaySFX(std::string_view name) {
    // A static empty list lets the reference below bind without a copy, and sends a missing table
    // down the unknown-name path.
    static const std::vector<SFXData::SFXDataEntry> kNoEntries;
    const auto& entries = m_sfxData != nullptr ? m_sfxData->data : kNoEntries;
    size_t index = 0;
    while (index < entries.size() && entries[index].m_name != name) {
        ++index;
    }
    if (index == entries.size()) {
        engine::Log::Error("No SFXDataEntry corresponding to {}", name);
        return;
    }
    const SFXData::SFXDataEntry& entry = entries[index];
    SFXItem* item = index < m_sfxItems.size() ? m_sfxItems[index].Get() : nullptr;
    engine::AudioSource* source = item != nullptr ? item->m_audioSource.Get() : nullptr;
    if (source == nullptr || entry.m_audioClips.empty()) {
        return; // the tables are checked at load to give every entry a clip
    }
    // The upper bound has to be exclusive: with three clips the valid picks are 0 to 2. The early
    // return above rules out an empty range.
    const auto pick = GetWorld().GetRandom().Range(0, static_cast<int32_t>(entry.m_audioClips.size()));
    const engine::AudioClip& clip = *entry.m_audioClips[static_cast<size_t>(pick)];
    // A setting of 0.5 and an entry volume of 0.8 give 0.4. It is worked out once per play, not
    // every frame as for music.
    const float volume = GameSettings::Of(GetWorld()).m_sfxVolume * entry.m_volume;
    if (entry.m_oneShot) {
        source->PlayOneShot(clip, volume);
    } else {
        source->Stop();
        source->m_clip = &clip;
        source->SetVolume(volume);
        source->Play();
    }
}

} // namespace game
