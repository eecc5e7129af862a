#pragma once

#include "engine/core/Component.h"

namespace game {

// Loads the settings and the player's key and pad-button choices when its object is created, and
// sets the display mode from them.
class SettingsLoader : public engine::Component {
public:
    static constexpr int kDisplayWidth = 2400;
    static constexpr int kDisplayHeight = 1080;

    void OnCreate() override;
};

} // namespace game
