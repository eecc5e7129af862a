#include "game/persistence/ReplayStart.h"

#include "engine/platform/Preferences.h"

#include <gtest/gtest.h>

namespace {

using game::ReplayStart;

// The settings a run carries come back on the watching machine as the recording machine had them:
// whole numbers, fractions and texts alike, and only the ones that change play.
TEST(ReplayStartSettings, CarryEveryPlaySettingAsStoredAndNothingElse) {
    engine::Preferences recorded;
    recorded.SetInt("gamepad", 1);
    recorded.SetFloat("screenShake", 0.25f);
    recorded.SetString("language", "zh-Hans");
    recorded.SetString("binding.fire.key", "Space");
    recorded.SetFloat("assistInvulnerability", 0.5f);
    recorded.SetFloat("assistGameSpeed", 0.8f);
    recorded.SetInt("assistExtraLives", 2);
    recorded.SetFloat("sfxVolume", 0.1f);

    std::vector<ReplayStart::Preference> settings = ReplayStart::PlaySettings(recorded);
    // A recording made elsewhere may name any key: only play settings are taken from it.
    ReplayStart::Preference foreign;
    foreign.m_key = "sfxVolume";
    foreign.m_number = 0.9;
    settings.push_back(foreign);

    engine::Preferences watching;
    ReplayStart::StoreSettings(settings, watching);

    EXPECT_EQ(watching.GetInt("gamepad", 0), 1);
    EXPECT_FLOAT_EQ(watching.GetFloat("screenShake", 1.0f), 0.25f);
    EXPECT_EQ(watching.GetString("language"), "zh-Hans");
    EXPECT_EQ(watching.GetString("binding.fire.key"), "Space");
    EXPECT_FLOAT_EQ(watching.GetFloat("assistInvulnerability", 0.0f), 0.5f);
    EXPECT_FLOAT_EQ(watching.GetFloat("assistGameSpeed", 1.0f), 0.8f);
    EXPECT_EQ(watching.GetInt("assistExtraLives", 0), 2);
    EXPECT_FALSE(watching.HasKey("sfxVolume"));
}

} // namespace
