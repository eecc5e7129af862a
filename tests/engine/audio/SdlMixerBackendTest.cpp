/*
 * Runs the audio backend against the real SDL_mixer and checks which voices sound, at what volume,
 * and which one gives way when channels run out. The fixture opens the backend and loads one WAV
 * clip, and its tests first assert that the backend opened. They act through the voice ids that
 * Play returns and ask the mixer's own channels where the backend's answer is not enough. The last
 * test stays outside the fixture because it needs a driver name that fails.
 */
#include "engine/audio/SdlMixerBackend.h"

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "tests/support/EnvScope.h"

#include <SDL_mixer.h>
#include <gtest/gtest.h>

namespace {

using engine::SdlMixerBackend;

// The real mixer on SDL's dummy audio device, which plays in real time without a sound card.
class Mixer : public ::testing::Test {
protected:
    // Members with initialisers are built before this body runs, so the dummy driver is already
    // selected when Open starts.
    Mixer() {
        backend = SdlMixerBackend::Open();
        clip = engine::AudioClip::FromWavFile("Title", std::filesystem::path(DREAMARENA_GENERATED_DIR) /
                                                           "music/Title.wav");
    }

    // Mix_Playing gives 1 or 0 for a single channel, so the sum is the number of busy channels.
    static int PlayingChannels() {
        int playing = 0;
        for (int i = 0; i < SdlMixerBackend::kChannels; ++i) {
            playing += Mix_Playing(i);
        }
        return playing;
    }

    testing_support::EnvScope driver{"SDL_AUDIODRIVER", "dummy"};
    std::unique_ptr<SdlMixerBackend> backend;
    std::unique_ptr<engine::AudioClip> clip;
};

TEST_F(Mixer, VoicesOverlapAndStopOneByOne) {
    ASSERT_TRUE(backend);
    const auto first = backend->Play(*clip, 1.0f, false);
    const auto second = backend->Play(*clip, 1.0f, false);
    EXPECT_TRUE(backend->IsPlaying(first));
    EXPECT_TRUE(backend->IsPlaying(second));
    EXPECT_EQ(PlayingChannels(), 2);
    backend->Stop(first);
    EXPECT_FALSE(backend->IsPlaying(first));
    EXPECT_TRUE(backend->IsPlaying(second));
    backend->Stop(first); // again: harmless
    EXPECT_FALSE(backend->IsPlaying(0));
}

TEST_F(Mixer, VolumeMapsToTheMixersScaleAndFollowsChanges) {
    ASSERT_TRUE(backend);
    // Looping, so the voice cannot run out before the checks. It is the only voice, so the scan
    // finds its channel.
    const auto voice = backend->Play(*clip, 0.5f, true);
    int channel = -1;
    for (int i = 0; i < SdlMixerBackend::kChannels; ++i) {
        if (Mix_Playing(i) != 0) {
            channel = i;
        }
    }
    ASSERT_GE(channel, 0);
    // Passing -1 only asks for the volume. Half of the mixer's full 128 is 64.
    EXPECT_EQ(Mix_Volume(channel, -1), 64);
    backend->SetVolume(voice, 2.0f);
    EXPECT_EQ(Mix_Volume(channel, -1), MIX_MAX_VOLUME) << "clamped to full";
    backend->SetVolume(voice, 0.0f);
    EXPECT_EQ(Mix_Volume(channel, -1), 0);
}

TEST_F(Mixer, WhenEveryChannelIsBusyTheOldestOneShotMakesWay) {
    ASSERT_TRUE(backend);
    const auto loop = backend->Play(*clip, 1.0f, true);
    const auto oldest = backend->Play(*clip, 1.0f, false);
    // Starts at 2 because the loop and the oldest one-shot already hold two channels.
    for (int i = 2; i < SdlMixerBackend::kChannels; ++i) {
        backend->Play(*clip, 1.0f, false);
    }
    const auto newest = backend->Play(*clip, 1.0f, false);
    EXPECT_TRUE(backend->IsPlaying(newest));
    EXPECT_FALSE(backend->IsPlaying(oldest));
    EXPECT_TRUE(backend->IsPlaying(loop)) << "music is never taken over";
}

TEST_F(Mixer, AllChannelsLoopingRefusesANewVoice) {
    ASSERT_TRUE(backend);
    for (int i = 0; i < SdlMixerBackend::kChannels; ++i) {
        backend->Play(*clip, 1.0f, true);
    }
    // With no one-shot to replace, Play returns 0, the id that stands for no voice.
    EXPECT_EQ(backend->Play(*clip, 1.0f, false), 0u);
}

TEST(MixerWithoutDevice, OpeningFailsQuietlyWithAReason) {
    const testing_support::EnvScope driver("SDL_AUDIODRIVER", "no-such-driver");
    engine::LogCapture log;
    EXPECT_EQ(SdlMixerBackend::Open(), nullptr);
    EXPECT_TRUE(log.ContainsError("No sound"));
}

} // namespace
