#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"

namespace game {

// Shows "v" and the application's version in the text element on its own object.
class VersionDisplay : public engine::Component {
public:
    engine::Ref<engine::Text> text;

    void OnCreate() override;
};

} // namespace game
