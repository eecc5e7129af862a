#pragma once

#include "engine/core/Ref.h"
#include "engine/data/Declarations.h"
#include "game/ui/Menu.h"

namespace engine {
class SceneObject;
class Text;
} // namespace engine

namespace game {

// The screen after the win zone is reached. Opening it adds the run's boxes to the lifetime count,
// opens the next of the first stages, unlocks at most one newly earned weapon and writes the save
// file; the hi-score records stay as they are.
class GameWinMenu : public Menu {
public:
    engine::Ref<engine::Text> m_titleLabel;
    engine::Ref<engine::SceneObject> m_NewWeaponDisplay;
    engine::Ref<engine::Text> m_unlockedWeaponLabel;

    static void DeclareFields(engine::ComponentFields<GameWinMenu>& fields);

    void OnEnable() override;
};

} // namespace game
