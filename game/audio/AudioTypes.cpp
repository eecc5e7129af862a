/*
 * Registers the audio components and the two audio tables, along with the checks that run when the
 * tables load.
 */
#include "game/audio/AudioTypes.h"

#include "engine/data/AssetDatabase.h"
#include "game/audio/AudioData.h"
#include "game/audio/AudioNameChecks.h"
#include "game/audio/BGMManager.h"
#include "game/audio/SFXItem.h"
#include "game/audio/SFXManager.h"

namespace game {

namespace {
// SFXManager::PlaySFX dereferences the clip it picks at random without a null test, so it relies
// on this check. One empty clip among three fails the entry, even though the other two could play.
// A table with no entries passes.
void CheckSounds(const SFXData& sounds, engine::DecodeContext& context) {
    auto scope = context.Enter("data");
    for (size_t i = 0; i < sounds.data.size(); ++i) {
        auto entry = context.Enter(i);
        const auto& clips = sounds.data[i].m_audioClips;
        if (clips.empty() || std::find(clips.begin(), clips.end(), nullptr) != clips.end()) {
            context.Fail("sound \"" + sounds.data[i].m_name + "\" needs at least one clip and no empty ones");
        }
    }
}
} // namespace

void RegisterAudioTypes(engine::TypeRegistry& types) {
    types.Register<SFXManager>("SFXManager");
    types.Register<SFXItem>("SFXItem");
    types.Register<BGMManager>("BGMManager");
}

void RegisterAudioTables(engine::AssetDatabase& assets) {
    assets.RegisterTable<SFXData>("SFXData", CheckSounds);
    assets.RegisterTable<BGMData>("BGMData");
    // Added as a database check because it compares StageData with BGMData, which a check on one
    // table could not do.
    assets.AddCheck(CheckAudioNames);
}

} // namespace game
