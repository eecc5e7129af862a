// Checks the game's own art and sound sources: they must build, and they must provide every name the
// game asks for, at sensible sizes and lengths.

#include "atlas/AtlasSource.h"
#include "audio/MusicTrack.h"
#include "audio/SoundEffect.h"
#include "common/TextFile.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <map>
#include <string>

namespace tools {
namespace {

const std::filesystem::path kAssetDirectory = DREAMARENA_ASSET_DIR;

// Maps each frame name to its frame across the given atlases. The map holds plain pointers into
// their frame vectors, so the atlases must outlive it and must not be changed while it is in use.
// If a name occurred twice, the later frame would silently replace the earlier one.
std::map<std::string, const AtlasFrame*> FrameIndex(const std::vector<AtlasSource>& atlases) {
    std::map<std::string, const AtlasFrame*> index;
    for (const AtlasSource& atlas : atlases) {
        for (const AtlasFrame& frame : atlas.frames) {
            index[frame.name] = &frame;
        }
    }
    return index;
}

// Both art tests read the same atlases, loaded once for the whole suite, so a test that changed
// them would change what the next one sees.
class ShippedArt : public testing::Test {
protected:
    static void SetUpTestSuite() {
        atlases = new std::vector<AtlasSource>{LoadAtlasDirectory(kAssetDirectory / "art/ui"),
                                               LoadAtlasDirectory(kAssetDirectory / "art/game")};
        // Has to run before a test calls FrameIndex, which would otherwise hide one of two frames
        // that share a name.
        RequireUniqueNames(*atlases);
    }
    static void TearDownTestSuite() {
        delete atlases;
        atlases = nullptr;
    }

    static std::vector<AtlasSource>* atlases;
};

// A static data member that is not inline needs this definition outside the class. It stays null
// until SetUpTestSuite runs.
std::vector<AtlasSource>* ShippedArt::atlases = nullptr;

TEST_F(ShippedArt, ProvidesEverySpriteTheGameUses) {
    auto index = FrameIndex(*atlases);
    const char* required[] = {
        // ui
        "Button_Normal", "Button_Highlighted", "Button_Pressed", "Button_Disabled", "Panel", "Frame",
        "Toggle_Box", "Toggle_Check", "Slider_Track", "Slider_Fill", "Slider_Handle", "Joystick_Base",
        "Joystick_Knob", "Crosshair", "Compass_Arrow", "Cooldown_Ring", "BossBar_Frame", "BossBar_Fill",
        "Icon_Life", "Icon_Lock", "Icon_Box", "Logo", "Title_Backdrop",
        // game: characters
        "Player_Down_0", "Player_Up_0", "Player_Right_0", "Player_Left_0", "Angel_0", "Devil_0", "Fireball_0",
        "Pellik_0", "Listener_0", "Octopus_0", "Tobbin_0", "Quillet_0", "Chaser_0", "Grallo_0", "Ombrin_0",
        "Tessik_0", "Snowman_0", "Umbrella_0", "Dragonmute_0",
        // game: shots and effects
        "Bullet_Player", "Bullet_Enemy", "Orb_Enemy", "Shot_Piercing", "Shot_Bouncing", "Shot_Slug", "Bone",
        "Explosion_0", "Swing_Arc", "Laser_Beam", "Laser_Warning", "Mine_Unarmed", "Mine_Armed_0", "Box_0",
        "Portal_0", "Mist", "Particle_Shine", "Particle_Spark", "Particle_Smoke", "Particle_Teleport",
        "Particle_Reflect",
        // game: stages and pickups
        "Wall_Stage_0", "Wall_Stage_1", "Wall_Stage_2", "Floor_Stage_0_0", "Floor_Stage_1_0",
        "Floor_Stage_2_0", "Thumb_Stage_0", "Thumb_Stage_1", "Thumb_Stage_2", "Weapon_Pistol", "Weapon_Auto",
        "Weapon_Spread", "Weapon_Magnifier", "Weapon_Bone", "Weapon_Bomb", "Weapon_Mine", "Weapon_Sword",
        "Weapon_Cannon", "Weapon_Ricochet"};
    for (const char* name : required) {
        // count() looks a name up without adding it, and EXPECT carries on after a miss, so one
        // run lists every absent sprite.
        EXPECT_TRUE(index.count(name)) << name;
    }
    // operator[] adds a null pointer for a name it can't find, so the ASSERT below has to stop the
    // test before the image is read.
    const AtlasFrame* backdrop = index["Title_Backdrop"];
    ASSERT_NE(backdrop, nullptr);
    EXPECT_EQ(backdrop->image.Width(), 240);
    EXPECT_EQ(backdrop->image.Height(), 108);
    for (const char* boss : {"Grallo_0", "Ombrin_0", "Tessik_0", "Snowman_0", "Umbrella_0"}) {
        ASSERT_TRUE(index.count(boss)) << boss;
        // Only the longer side counts: a 20 by 40 picture gives 40 and passes, while 20 by 30
        // gives 30 and fails.
        int side = std::max(index[boss]->image.Width(), index[boss]->image.Height());
        EXPECT_GE(side, 32) << boss;
        EXPECT_LE(side, 48) << boss;
    }
}

TEST_F(ShippedArt, TilesAreFullyOpaqueSoTheyTileWithoutGaps) {
    auto index = FrameIndex(*atlases);
    for (const auto& [name, frame] : index) {
        // rfind with position 0 can only match at the start, so this is a prefix test:
        // "Floor_Stage_0_0" gives 0 and stays, while "Thumb_Stage_0" fails both and is skipped.
        if (name.rfind("Floor_", 0) != 0 && name.rfind("Wall_", 0) != 0) {
            continue;
        }
        bool opaque = std::all_of(frame->image.Pixels().begin(), frame->image.Pixels().end(),
                                  [](const Rgba& p) { return p.a == 255; });
        EXPECT_TRUE(opaque) << name;
    }
}

// Takes only entries directly in the folder whose extension is exactly ".json". If the folder
// doesn't exist, directory_iterator throws, which fails the calling test.
std::vector<std::filesystem::path> Sources(const std::filesystem::path& folder) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() == ".json") {
            files.push_back(entry.path());
        }
    }
    // directory_iterator promises no order, so without sorting the failures could be listed
    // differently from one machine to another.
    std::sort(files.begin(), files.end());
    return files;
}

// Compares the file name without its extension, so "Box" matches Box.json but not Box_2.json.
bool HasSource(const std::vector<std::filesystem::path>& files, const std::string& name) {
    return std::any_of(files.begin(), files.end(), [&](const auto& file) { return file.stem() == name; });
}

TEST(ShippedSounds, EveryEffectIsShortAndPeaksBelowFullScale) {
    auto files = Sources(kAssetDirectory / "sounds/effects");
    for (const char* name : {"Box",
                             "Relive",
                             "General_Hit",
                             "General_Reflect",
                             "General_Ricochet",
                             "Fire_Enemy",
                             "Quillet_Idle",
                             "Charge",
                             "Teleport",
                             "UI_Button",
                             "Fire_Pistol",
                             "Fire_Auto",
                             "Fire_Spread",
                             "Fire_Laser",
                             "Fire_Bone",
                             "Fire_Bomb",
                             "Fire_Mine",
                             "Mine_Arm",
                             "Explosion",
                             "Laser_Warn",
                             "Laser_Fire",
                             "Enemy_Death_1",
                             "Enemy_Death_2",
                             "Enemy_Death_3",
                             "Player_Hurt",
                             "Player_Death",
                             "Boss_Death",
                             "Portal_Open",
                             "Win",
                             "Game_Over"}) {
        EXPECT_TRUE(HasSource(files, name)) << name;
    }
    // Goes over every file found, not just the names above, so an extra effect has to meet the
    // same limits.
    for (const auto& file : files) {
        std::string name = file.stem().string();
        std::vector<std::int16_t> pcm =
            RenderSoundEffect(ParseSoundEffect(ReadTextFile(file), file.string()), name);
        double seconds = static_cast<double>(pcm.size()) / kSampleRate;
        EXPECT_GE(seconds, 0.05) << name;
        EXPECT_LE(seconds, 1.0) << name;
        int peak = 0;
        for (std::int16_t s : pcm) {
            // Widened to int because the lowest sample, -32768, has the magnitude 32768, which
            // doesn't fit in 16 bits.
            peak = std::max(peak, std::abs(static_cast<int>(s)));
        }
        // The limit is 3 dB below full scale: 10^(-3/20) is about 0.708, which times 32767 is
        // about 23197.3. That is cut to 23197 and one is added, so a peak of 23198 passes and
        // 23199 fails.
        EXPECT_LE(peak, static_cast<int>(32767 * std::pow(10.0, -3.0 / 20.0)) + 1) << name;
    }
}

TEST(ShippedSounds, EveryMusicTrackLoopsForTwentyToFortySeconds) {
    auto files = Sources(kAssetDirectory / "sounds/music");
    for (const char* name : {"Title", "Stage_0", "Stage_1", "Stage_2", "Boss"}) {
        EXPECT_TRUE(HasSource(files, name)) << name;
    }
    for (const auto& file : files) {
        // The track is only parsed here, not rendered. At 0.125 s per step, for example, 20 to 40
        // s means 160 to 320 steps.
        MusicTrack track = ParseMusicTrack(ReadTextFile(file), file.string());
        EXPECT_GE(track.Seconds(), 20.0) << file.stem();
        EXPECT_LE(track.Seconds(), 40.0) << file.stem();
    }
}

} // namespace
} // namespace tools
