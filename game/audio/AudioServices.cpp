/*
 * Lets game code play audio by name with only a World in hand. Each call finds the player afresh
 * through the world's game manager and forwards to it, or reports the missing service. No pointer
 * is kept between calls, so a player that has gone is noticed at the next one.
 */
#include "game/audio/AudioServices.h"

#include "engine/core/World.h"
#include "game/audio/BGMManager.h"
#include "game/audio/SFXManager.h"
#include "game/core/GameManager.h"
#include "game/core/GameServices.h"

#include <string>

namespace game {

namespace {
constexpr std::string_view kSoundPlayer = "sound player (GameManager m_sfxManager)";
constexpr std::string_view kMusicPlayer = "music player (GameManager m_bgmManager)";

// Either link may be empty, the game manager itself or its reference to the player; both cases
// come back as null and are reported alike.
SFXManager* SoundPlayer(engine::World& world) {
    const GameManager* manager = GameManager::Of(world).m_game.Get();
    return manager != nullptr ? manager->m_sfxManager.Get() : nullptr;
}

BGMManager* MusicPlayer(engine::World& world) {
    const GameManager* manager = GameManager::Of(world).m_game.Get();
    return manager != nullptr ? manager->m_bgmManager.Get() : nullptr;
}
} // namespace

void PlaySFX(engine::World& world, std::string_view name) {
    if (SFXManager* sounds = SoundPlayer(world)) {
        sounds->PlaySFX(name);
    } else {
        // The view is copied into a string because the message is built by concatenation; this
        // happens only when the player is missing.
        ReportMissingService(world, kSoundPlayer, "sound \"" + std::string(name) + "\"");
    }
}

void PlayBGM(engine::World& world, std::string_view name) {
    if (BGMManager* music = MusicPlayer(world)) {
        music->PlayBGM(name);
    } else {
        ReportMissingService(world, kMusicPlayer, "music \"" + std::string(name) + "\"");
    }
}

void StopBGM(engine::World& world) {
    if (BGMManager* music = MusicPlayer(world)) {
        music->Stop();
    } else {
        ReportMissingService(world, kMusicPlayer, "stopping the music");
    }
}

} // namespace game
