/*
 * Looks up sound and music names in their tables while data loads, so that a misspelt name is
 * reported before anything tries to play it. The first three functions serve single component
 * fields, and the last covers whole tables and the names used in code.
 */
#include "game/audio/AudioNameChecks.h"

#include "game/audio/AudioData.h"
#include "game/core/GameDataChecks.h"

namespace game {

void SoundName(const std::string& name, engine::DecodeContext& context) {
    RequireEntry<SFXData>(name, "SFXData", "sound", context);
}

void SoundNames(const std::vector<std::string>& names, engine::DecodeContext& context) {
    RequireEntries<SFXData>(names, "SFXData", "sound", context);
}

void MusicName(const std::string& name, engine::DecodeContext& context) {
    RequireEntry<BGMData>(name, "BGMData", "music track", context);
}

void CheckAudioNames(const engine::AssetDatabase& assets) {
    const auto* stages = assets.Find<StageData>("StageData");
    const auto* music = assets.Find<BGMData>("BGMData");
    // Without either table only the stage check is skipped; the code-name checks below still run.
    if (stages != nullptr && music != nullptr) {
        engine::DecodeContext context = assets.TableContext("StageData");
        auto data = context.Enter("data");
        for (size_t i = 0; i < stages->data.size(); ++i) {
            auto position = context.Enter(i);
            // The scope objects must stay alive until Fail, as they make up the reported place:
            // the third stage's fault is at data, 2, m_bgm.
            auto field = context.Enter("m_bgm");
            const std::string& track = stages->data[i].m_bgm;
            // An empty track name gets no exemption here and is looked up like any other.
            if (FindEntry(*music, track) == nullptr) {
                context.Fail("no music track named \"" + track + "\" in BGMData");
            }
        }
    }
    RequireCodeNames<SFXData>(assets, NameTable::Sound, "SFXData", "sound");
    RequireCodeNames<BGMData>(assets, NameTable::Music, "BGMData", "music track");
}

} // namespace game
