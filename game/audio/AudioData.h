#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/data/Declarations.h"

#include <string>
#include <vector>

namespace game {

// Sound effects by name: alternative clips, a loudness and whether plays overlap.
struct SFXData {
    struct SFXDataEntry {
        std::string m_name;
        std::vector<const engine::AudioClip*> m_audioClips;
        float m_volume = 0.0f;
        bool m_oneShot = false;

        static void Declare(engine::RecordFields<SFXDataEntry>& fields);
    };

    std::vector<SFXDataEntry> data;

    static void Declare(engine::RecordFields<SFXData>& fields);
};

// Music tracks by name.
struct BGMData {
    struct BGMDataEntry {
        std::string m_name;
        const engine::AudioClip* m_AudioClip = nullptr;

        static void Declare(engine::RecordFields<BGMDataEntry>& fields);
    };

    std::vector<BGMDataEntry> data;

    static void Declare(engine::RecordFields<BGMData>& fields);
};

} // namespace game
