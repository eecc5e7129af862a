#pragma once

#include "engine/core/Component.h"
#include "engine/data/ComponentActions.h"

namespace game {

// The brand scene's hand-over: loads "StartUp" in the background, switching when it is ready.
class Brand : public engine::Component {
public:
    static constexpr const char* kNextScene = "StartUp";

    static void DeclareActions(engine::ComponentActions<Brand>& actions);

    void NextScene();
};

} // namespace game
