#pragma once

#include "engine/core/Component.h"
#include "engine/data/Declarations.h"
#include "game/core/CodeNames.h"
namespace game {

// The brand scene's hand-over: loads "StartUp" in the background, switching when it is ready.
class Brand : public engine::Component {
public:
    static inline const std::string kNextScene = DeclareCodeName(NameTable::Scene, "StartUp");

    static void DeclareActions(engine::ComponentActions<Brand>& actions);

    void NextScene();
};

} // namespace game
