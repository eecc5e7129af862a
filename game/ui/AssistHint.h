#pragma once

#include "engine/core/Component.h"

namespace game {

// On the game-over screen's line about the assist options (a text): the first game over of a player
// who uses none of them shows it, and from then on it stays hidden, because the screen stores
// "assistHintShown" at once.
class AssistHint : public engine::Component {
public:
    void OnEnable() override;
};

} // namespace game
