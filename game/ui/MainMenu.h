#pragma once

#include "engine/ui/Text.h"
#include "game/ui/Menu.h"

namespace game {

// The title screen's menu: starts the title music, shows the lifetime number of boxes collected, and
// offers leaving the game.
class MainMenu : public Menu {
public:
    std::string m_bgmName;
    engine::Ref<engine::Text> m_boxCount;

    static void DeclareFields(engine::ComponentFields<MainMenu>& fields);
    static void DeclareActions(engine::ComponentActions<MainMenu>& actions);

    void Start() override;
    void ExitGame();
};

} // namespace game
