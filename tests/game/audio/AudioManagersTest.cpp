/*
 * Plays sound effects and music through the two managers and checks what the silent backend
 * recorded. The fixture sets the volumes, loads a one-object scene and fetches both managers from
 * it. Tests then compare two views of the backend: History, which keeps each play that was
 * started, and SoundingCount, which tells how many are still going. Effects take their volume when
 * they start, while music goes on following its setting.
 */
#include "engine/core/Log.h"
#include "engine/data/Json.h"
#include "engine/scene/SceneManager.h"
#include "game/audio/BGMManager.h"
#include "game/audio/SFXManager.h"
#include "game/persistence/GameSettings.h"
#include "tests/support/TestGame.h"

#include <gtest/gtest.h>
#include <map>
#include <set>

namespace {

using game::GameSettings;

// The sound managers as the start-up scene makes them, on the game's real tables and clips, playing
// into the silent backend.
constexpr const char* kScene = R"({"objects": [{
  "name": "Sound",
  "components": [
    {"type": "SFXManager", "m_sfxData": "SFXData", "m_sfxItemPrefab": "SFXItem"},
    {"type": "AudioSource", "m_loop": true},
    {"type": "BGMManager", "m_bgmData": "BGMData"}
  ]}]})";

class AudioManagers : public ::testing::Test {
protected:
    // The volumes are set before the scene loads, so the managers start with known values. An
    // effect setting of 1 leaves each entry's own volume unchanged.
    AudioManagers() {
        Settings().m_sfxVolume = 1.0f;
        Settings().m_bgmVolume = 0.5f;
        game.Assets().AddScene("Sound", engine::ParseJson(kScene, "Sound"));
        engine::SceneManager::Of(game.World()).LoadSceneNow("Sound");
        engine::SceneObject* object = game.World().Find("Sound");
        sounds = object->GetComponent<game::SFXManager>();
        music = object->GetComponent<game::BGMManager>();
    }
    GameSettings& Settings() { return GameSettings::Of(game.World()); }
    // Plays come in the order they were started, so back() is the latest one.
    const std::vector<engine::SilentAudioBackend::Played>& Played() { return game.Audio().History(); }

    testing_support::TestGame game;
    game::SFXManager* sounds = nullptr;
    game::BGMManager* music = nullptr;
};

TEST_F(AudioManagers, EveryEntryHasAPlayerOfItsOwn) {
    ASSERT_NE(sounds->m_sfxData, nullptr);
    ASSERT_EQ(sounds->m_sfxItems.size(), sounds->m_sfxData->data.size());
    for (const auto& item : sounds->m_sfxItems) {
        ASSERT_TRUE(item);
        // The players hang below the manager's own transform. They are checked without running a
        // frame, since a sound may be asked for straight after the load.
        EXPECT_EQ(item->GetTransform().Parent(), &sounds->GetTransform());
        EXPECT_TRUE(item->m_audioSource) << "usable at once";
    }
}

TEST_F(AudioManagers, OneShotsOverlapOthersCutTheirLastPlayOff) {
    sounds->PlaySFX("Box");
    sounds->PlaySFX("Box");
    EXPECT_EQ(game.Audio().SoundingCount(), 2u) << "a one-shot entry overlaps";
    sounds->PlaySFX("Charge");
    sounds->PlaySFX("Charge");
    EXPECT_EQ(game.Audio().SoundingCount(), 3u) << "the second Charge cut the first off";
    sounds->PlaySFX("Laser_Warn");
    EXPECT_EQ(game.Audio().SoundingCount(), 4u) << "another entry never cuts Charge off";
    // The history also counts the Charge that was cut off: two Box, two Charge and one Laser_Warn
    // make five starts, of which four still sound. No frame runs in between, so none of them ends
    // by itself.
    EXPECT_EQ(Played().size(), 5u);
}

TEST_F(AudioManagers, VolumeIsTheSettingTimesTheEntrysAtTheStart) {
    struct Case {
        const char* name; // entry volumes: Enemy_Death 0.5 (one-shot), Charge 0.7 (cut off)
        float setting;
        float volume;
    };
    // The expected volume is a product: 0.5 x 0.5 = 0.25 for Enemy_Death and 0.5 x 0.7 = 0.35 for
    // Charge. A setting of 0 still starts a play, at volume 0.
    const Case cases[] = {{"Enemy_Death", 0.5f, 0.25f}, {"Enemy_Death", 0.0f, 0.0f}, {"Charge", 0.5f, 0.35f}};
    for (const Case& c : cases) {
        Settings().m_sfxVolume = c.setting;
        sounds->PlaySFX(c.name);
        EXPECT_FLOAT_EQ(Played().back().volume, c.volume) << c.name << " at " << c.setting;
    }
    // This is the Charge from the last case. If it followed the setting up to 1, it would be at
    // 0.7 after the next frame.
    const auto playing = Played().back().voice;
    Settings().m_sfxVolume = 1.0f;
    game.Frames(1);
    EXPECT_FLOAT_EQ(game.Audio().VolumeOf(playing), 0.35f) << "a sound that plays keeps its volume";
}

TEST_F(AudioManagers, UnknownNamesAreLoggedAndPlayNothing) {
    engine::LogCapture log;
    sounds->PlaySFX("Kazoo");
    music->PlayBGM("Title");
    music->PlayBGM("Polka");
    EXPECT_TRUE(log.ContainsError("No SFXDataEntry corresponding to Kazoo"));
    EXPECT_TRUE(log.ContainsError("No BGMDataEntry corresponding to Polka"));
    // The one play is Title; neither unknown name added to the history.
    ASSERT_EQ(Played().size(), 1u);
    EXPECT_TRUE(game.Audio().VolumeOf(Played().back().voice) >= 0.0f) << "the title music goes on";
}

// An even choice among three clips gives each about 100 of the 300 plays, with a spread of about
// 8. The limit of 50 is therefore far enough away not to fail by chance. Box, with one clip, must
// show all 300.
TEST_F(AudioManagers, EachPlayPicksOneOfTheEntrysClips) {
    std::map<std::string, int> picks;
    for (int i = 0; i < 300; ++i) {
        sounds->PlaySFX("Enemy_Death");
        sounds->PlaySFX("Box");
    }
    for (const auto& played : Played()) {
        ++picks[played.clip];
    }
    EXPECT_EQ(picks["Box"], 300);
    for (const char* clip : {"Enemy_Death_1", "Enemy_Death_2", "Enemy_Death_3"}) {
        // A clip that was never picked reads as 0 here, because the map creates the missing entry,
        // and so fails the check.
        EXPECT_GT(picks[clip], 50) << clip;
    }
}

TEST_F(AudioManagers, MusicRestartsOnItsOwnNameAndFollowsTheVolumeSetting) {
    music->PlayBGM("Title");
    music->PlayBGM("Title");
    ASSERT_EQ(Played().size(), 2u);
    EXPECT_TRUE(Played().back().loop);
    EXPECT_EQ(game.Audio().SoundingCount(), 1u) << "restarted, not layered";
    // Taken from the second play, since the restart ended the first. It starts at the fixture's
    // 0.5 and must drop to 0.2.
    const auto voice = Played().back().voice;
    Settings().m_bgmVolume = 0.2f;
    game.Frames(1);
    EXPECT_FLOAT_EQ(game.Audio().VolumeOf(voice), 0.2f) << "within one frame";
    music->PlayBGM("Boss");
    EXPECT_EQ(Played().back().clip, "Boss");
    EXPECT_EQ(game.Audio().SoundingCount(), 1u);
    music->Stop();
    EXPECT_EQ(game.Audio().SoundingCount(), 0u);
}

} // namespace
