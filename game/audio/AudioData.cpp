/*
 * Binds the members of the sound and music records to the field names used in their data. Each
 * table is a single "data" list, and the entry type's own Declare describes its elements.
 */
#include "game/audio/AudioData.h"

#include "engine/data/AssetCodecs.h"

namespace game {

void SFXData::SFXDataEntry::Declare(engine::RecordFields<SFXDataEntry>& fields) {
    fields.Field("m_name", &SFXDataEntry::m_name)
        .Field("m_audioClips", &SFXDataEntry::m_audioClips)
        .Field("m_volume", &SFXDataEntry::m_volume)
        .Field("m_oneShot", &SFXDataEntry::m_oneShot);
}

void SFXData::Declare(engine::RecordFields<SFXData>& fields) {
    fields.Field("data", &SFXData::data);
}

void BGMData::BGMDataEntry::Declare(engine::RecordFields<BGMDataEntry>& fields) {
    // The capital A in m_AudioClip is part of the field name, unlike m_audioClips in the sound
    // entries.
    fields.Field("m_name", &BGMDataEntry::m_name).Field("m_AudioClip", &BGMDataEntry::m_AudioClip);
}

void BGMData::Declare(engine::RecordFields<BGMData>& fields) {
    fields.Field("data", &BGMData::data);
}

} // namespace game
