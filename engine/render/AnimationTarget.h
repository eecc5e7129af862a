#pragma once

#include "engine/core/Vec.h"

namespace engine {

struct Sprite;

// What an animator on the same object drives: the shown sprite and the colour. Sprite renderers and
// UI images are animation targets.
class AnimationTarget {
public:
    virtual ~AnimationTarget() = default;

    virtual void SetAnimatedSprite(const Sprite* sprite) = 0;
    virtual void SetAnimatedColor(Color color) = 0;
};

} // namespace engine
