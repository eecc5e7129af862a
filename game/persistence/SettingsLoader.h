#pragma once

#include "engine/core/Component.h"

namespace game {

// Loads the settings and the player's key and pad-button choices when its object is created. The
// window already opened in the stored display mode; from here on the settings follow the display's
// mode and store each switch.
class SettingsLoader : public engine::Component {
public:
    void OnCreate() override;
};

} // namespace game
